// The online connector against the local web service: what the service
// receives, what the listener gets for each kind of reply, the label's
// animation and restoration, a second request while one runs, destruction
// mid-request, and requests that must not be made at all.

#include "LocalWebService.h"
#include "OnlineTestSupport.h"
#include "online/OnlineConnector.h"
#include "online/ServiceSettings.h"

namespace tonequill::test
{
namespace
{

// Sends requests through an OnlineConnector and compares what comes back with three records: the
// replies kept by RecordingListener, the message boxes kept by OnlineTest and the requests logged
// by the local service. A test calls connect(), then pumps the message loop with runUntil(), in
// most cases until isIdle() holds, and only then reads the records. The option string given to
// service.base() chooses how the service answers.
struct Reply
{
    juce::String name, text;
};

class RecordingListener : public OnlineConnectorListener
{
public:
    juce::Array<Reply> replies;

    void onlineConnectorFinished (const juce::String& requestName, const juce::String& reply) override
    {
        replies.add ({ requestName, reply });
    }
};

/** Runs the message loop until the condition holds or the time is up. */
bool runUntil (const std::function<bool()>& condition, int timeoutMs = 8000)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
    // The condition is tried before the clock and before any dispatching, so its first call sees
    // the state exactly as connect() left it. The label tests rely on that.
    while (! condition())
    {
        if (juce::Time::getMillisecondCounter() > end)
            return false;
        // Short slices keep this thread's timers and callbacks running and let a condition sample
        // the label between them.
        juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
    }
    return true;
}

juce::URL catalogueRequest (const juce::String& base)
{
    return juce::URL (base + "/scripts/app/infoRetriever.php")
        .withParameter ("filePrefix", "downloadAll")
        .withParameter ("language", "english");
}

class OnlineConnectorTest : public OnlineTest
{
protected:
    const LocalWebService& service = LocalWebService::get();
    juce::Label label;
    RecordingListener listener;
    std::unique_ptr<OnlineConnector> connector;

    void SetUp() override
    {
        OnlineTest::SetUp();
        // A fatal failure here makes GoogleTest skip the test body but still call TearDown(),
        // where resetting an empty connector does no harm.
        ASSERT_TRUE (service.isRunning()) << service.whyNotRunning();
        label.setText ("Ready when you are", juce::dontSendNotification);
        connector = std::make_unique<OnlineConnector> (&label, listener);
    }

    void TearDown() override
    {
        // The connector goes first, while the label, the listener and the alert responder it may
        // still call exist.
        connector.reset();
        // The environment belongs to the whole process. Clearing it here also covers a test that
        // stopped early at an ASSERT.
        unsetenv ("TONEQUILL_SUPPORT_EMAIL");
        unsetenv ("TONEQUILL_INFO_BASE");
        OnlineTest::TearDown();
    }

    // A timeout is recorded as a failure but ends only this helper, so the calling test carries on
    // with its own checks.
    void request (const juce::URL& url, const juce::String& name = "launchDownload")
    {
        connector->connect (url, name);
        ASSERT_TRUE (runUntil ([this] { return connector->isIdle(); })) << "the request did not end";
    }
};

TEST_F (OnlineConnectorTest, TheServiceReceivesAFormEncodedPost)
{
    request (catalogueRequest (service.base ("packs=plain")));

    const auto requests = service.readLog();
    ASSERT_EQ (requests.size(), 1);
    EXPECT_EQ (requests[0]["method"].toString(), "POST");
    EXPECT_EQ (requests[0]["body"].toString(), "filePrefix=downloadAll&language=english");

    juce::StringArray contentTypes;
    // Collects each matching header rather than the first, so a Content-Type sent twice fails the
    // comparison below.
    for (const auto& header : *requests[0]["headers"].getArray())
        if (header[0].toString().equalsIgnoreCase ("Content-Type"))
            contentTypes.add (header[1].toString());
    EXPECT_EQ (contentTypes, juce::StringArray ("application/x-www-form-urlencoded"));

    ASSERT_EQ (listener.replies.size(), 1);
    EXPECT_EQ (listener.replies[0].name, "launchDownload");
    EXPECT_TRUE (listener.replies[0].text.contains ("<pack name=\"Plain Pack\"")) << listener.replies[0].text;
}

struct ReplyCase
{
    // Also the key given to service.base() and readLog(), which keeps each row's request count
    // apart from the others.
    const char* what;
    const char* options;        // nullptr: the closed port
    // When false, exactly one alert box is expected instead of a reply.
    bool listenerCalled;
    const char* replyContains;  // "" for an empty reply
    // A followed redirect counts twice: the redirected request and the one to its target.
    int requestsSeen;           // by the service
};

// A 500 page still counts as a reply. In this table only the body "error" and a failed connection
// lead to the alert.
const ReplyCase replyCases[] = {
    { "an index",                 "packs=plain",                   true,  "<packs>",                     1 },
    { "an empty 200",             "index=empty",                   true,  "",                            1 },
    { "the body \"error\"",       "index=error",                   false, nullptr,                       1 },
    { "a 500 page",               "index=500",                     true,  "<h1>Error 500</h1>",          1 },
    { "a 301 redirect",           "packs=plain/index=redirect301", true,  "<pack name=\"Plain Pack\"", 2 },
    { "a 302 redirect",           "packs=plain/index=redirect302", true,  "<pack name=\"Plain Pack\"", 2 },
    { "a body that is not XML",   "index=notxml",                  true,  "resting",                     1 },
    { "the closed port",          nullptr,                         false, nullptr,                       0 },
};

TEST_F (OnlineConnectorTest, EachKindOfReplyGoesToTheListenerOrTheAlert)
{
    setenv ("TONEQUILL_SUPPORT_EMAIL", "help@tonequill.test", 1);

    for (const auto& c : replyCases)
    {
        // One connector serves all rows, so leftovers from the row before would spoil the counts
        // of one below.
        listener.replies.clear();
        boxes.clear();
        const auto base = c.options != nullptr ? service.base (c.options, c.what) : service.closedBase ({}, c.what);

        request (catalogueRequest (base));

        EXPECT_EQ (label.getText(), "Ready when you are") << c.what;
        EXPECT_EQ (service.readLog (c.what).size(), c.requestsSeen) << c.what;
        if (c.listenerCalled)
        {
            ASSERT_EQ (listener.replies.size(), 1) << c.what;
            EXPECT_TRUE (boxes.isEmpty()) << c.what;
            const auto& text = listener.replies[0].text;
            // Any text contains the empty string, so contains() would prove nothing for the empty
            // 200.
            if (juce::String (c.replyContains).isEmpty())
                EXPECT_TRUE (text.isEmpty()) << c.what << ": " << text;
            else
                EXPECT_TRUE (text.contains (c.replyContains)) << c.what << ": " << text;
        }
        else
        {
            EXPECT_TRUE (listener.replies.isEmpty()) << c.what;
            ASSERT_EQ (boxes.size(), 1) << c.what;
            EXPECT_EQ (boxes[0].title, "There was a problem connecting online");
            EXPECT_EQ (boxes[0].message, "Please try again. If it continues to fail,\ncontact help@tonequill.test.");
            EXPECT_EQ (boxes[0].yesKeyword, "close");
            EXPECT_FALSE (boxes[0].twoButtons);
        }
    }
}

TEST_F (OnlineConnectorTest, AReplyOfErrorAlsoReachesTheListenerWhenAsked)
{
    // With this flag the body "error" gives both the box and the reply; the table above shows the
    // box alone without it.
    connector->notifyOnError = true;
    request (catalogueRequest (service.base ("index=error")));

    EXPECT_EQ (boxes.size(), 1);
    ASSERT_EQ (listener.replies.size(), 1);
    EXPECT_EQ (listener.replies[0].text, "error");
}

TEST_F (OnlineConnectorTest, TheLabelCountsItsStepsInCharactersAndStartsAgainPastTheLimit)
{
    connector->baseText = juce::String::fromUTF8 ("Conexi\xc3\xb3n");   // 8 characters, 9 bytes
    // Room for two steps: 8 characters, then 9, then 10, and a third step would make 11. Counted
    // in bytes, the base would already take 9 and ">>" would never appear.
    connector->defaultMaxLength = 10;
    juce::StringArray seen;

    connector->connect (catalogueRequest (service.base ("index=empty/delay=1500")), "slow");
    // The condition doubles as the sampler. It notes the label before asking isIdle(), so the text
    // restored at the end is recorded too.
    runUntil ([&]
    {
        seen.addIfNotAlreadyThere (label.getText());
        return connector->isIdle();
    });

    const auto base = connector->baseText;
    EXPECT_TRUE (seen.contains (base));
    EXPECT_TRUE (seen.contains (base + ">"));
    EXPECT_TRUE (seen.contains (base + ">>")) << seen.joinIntoString (" | ").toStdString();
    for (const auto& text : seen)
        EXPECT_TRUE (text == "Ready when you are" || (text.startsWith (base) && text.length() <= 10))
            << text;
    EXPECT_EQ (label.getText(), "Ready when you are");
}

TEST_F (OnlineConnectorTest, ABaseTextLongerThanTheLimitIsShownUnchanged)
{
    connector->baseText = "Verbindung wird hergestellt";
    juce::StringArray seen;

    connector->connect (catalogueRequest (service.base ("index=empty/delay=600")), "slow");
    runUntil ([&]
    {
        seen.addIfNotAlreadyThere (label.getText());
        return connector->isIdle();
    });

    // Order matters here. The first sample is taken before any dispatching, so connect() itself
    // must have set the base text, and no step may appear before the old text returns.
    EXPECT_EQ (seen, juce::StringArray ("Verbindung wird hergestellt", "Ready when you are"));
}

TEST_F (OnlineConnectorTest, WithoutALabelTheRequestWorksTheSame)
{
    // The fixture's own connector stays idle, so its label must keep its text throughout.
    OnlineConnector unlabelled (nullptr, listener);
    unlabelled.connect (catalogueRequest (service.base ("index=empty")), "quiet");
    ASSERT_TRUE (runUntil ([&] { return unlabelled.isIdle(); }));

    ASSERT_EQ (listener.replies.size(), 1);
    EXPECT_EQ (listener.replies[0].name, "quiet");
    EXPECT_EQ (label.getText(), "Ready when you are");
}

TEST_F (OnlineConnectorTest, ASecondConnectWhileOneRunsIsIgnored)
{
    connector->connect (catalogueRequest (service.base ("index=empty/delay=1200")), "first");
    // A condition that never holds simply pumps the loop for the given time, here so that the
    // label can move on from its original text.
    runUntil ([] { return false; }, 200);
    const auto animated = label.getText();
    // Had this request run, its "error" body would have raised a box and the service would have
    // logged a second entry.
    connector->connect (catalogueRequest (service.base ("index=error")), "second");

    ASSERT_TRUE (runUntil ([this] { return connector->isIdle(); }));
    // Pumps on after the first request has ended, so that a second one merely put off would show
    // up.
    runUntil ([] { return false; }, 300);

    EXPECT_EQ (service.readLog().size(), 1);
    ASSERT_EQ (listener.replies.size(), 1);
    EXPECT_EQ (listener.replies[0].name, "first");
    EXPECT_TRUE (boxes.isEmpty());
    // Saving the label's text again in the second connect() would bring back the animated text
    // instead.
    EXPECT_EQ (label.getText(), "Ready when you are") << "not the animated " << animated;
}

TEST_F (OnlineConnectorTest, DestroyingTheConnectorCancelsAStalledRequest)
{
    connector->connect (catalogueRequest (service.base ("index=stall")), "stalled");
    // Waits until the service has logged the request, so the destructor meets one that is really
    // under way.
    runUntil ([this] { return service.readLog().size() == 1; }, 3000);

    const auto start = juce::Time::getMillisecondCounterHiRes();
    connector.reset();
    const auto took = juce::Time::getMillisecondCounterHiRes() - start;

    EXPECT_LT (took, 1500.0);
    // Gives any callback still queued the chance to arrive before the records are checked for
    // silence.
    runUntil ([] { return false; }, 400);
    EXPECT_TRUE (listener.replies.isEmpty());
    EXPECT_TRUE (boxes.isEmpty());
}

TEST_F (OnlineConnectorTest, AnUnsetOrRefusedBaseGivesTheAlertWithoutAConnection)
{
    // The service's own address, made unacceptable by a user name before the host.
    const auto hidden = service.base().replace ("http://", "http://someone@");
    // Must be set before load(), which takes the base from it and leaves infoBase empty for an
    // address it refuses.
    setenv ("TONEQUILL_INFO_BASE", hidden.toRawUTF8(), 1);
    const auto settings = ServiceSettings::load();
    ASSERT_TRUE (settings.infoBase.isEmpty());

    connector->connect (settings.getInfoRetrieverUrl(), "launchDownload");
    // Nothing has been dispatched since connect(), so both the refusal and its box must come from
    // within that call.
    EXPECT_TRUE (connector->isIdle());   // at once
    EXPECT_EQ (boxes.size(), 1);

    // Passes the address straight to connect(), without ServiceSettings in between: the connector
    // must refuse the user name by itself.
    connector->connect (catalogueRequest (hidden), "launchDownload");
    EXPECT_EQ (boxes.size(), 2);

    EXPECT_TRUE (listener.replies.isEmpty());
    EXPECT_EQ (label.getText(), "Ready when you are");
    runUntil ([] { return false; }, 200);
    EXPECT_EQ (service.readLog().size(), 0);
}

TEST_F (OnlineConnectorTest, ACertificateNobodySignedIsRefused)
{
    request (catalogueRequest (service.secureBase ("packs=plain")));
    EXPECT_EQ (boxes.size(), 1);
    EXPECT_TRUE (listener.replies.isEmpty());

    // The same refusal is checked on a plain JUCE stream for an archive, without the connector.
    const auto stream = juce::URL (service.secureBase ("packs=plain") + "/items/plain/g1i1-Plain-Pack.zip")
                            .createInputStream (juce::URL::InputStreamOptions (juce::URL::ParameterHandling::inAddress)
                                                    .withConnectionTimeoutMs (3000));
    EXPECT_EQ (stream, nullptr);
    // The TLS handshake fails before any HTTP request is sent, so the log stays empty.
    EXPECT_EQ (service.readLog().size(), 0);
}

} // namespace
} // namespace tonequill::test
