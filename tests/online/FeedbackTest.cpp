// The feedback dialog against the local web service: the form as the
// service receives it, what the dialog says of the outcome and which crash
// reports it records; texts that must arrive unchanged; closing during a
// stalled send; and the dialog itself under Xvfb.

#include <gtest/gtest.h>
#include "LocalWebService.h"
#include "ModalDialogDriver.h"
#include "OnlineTestSupport.h"
#include "app/settings/CrashReports.h"
#include "app/settings/OutsideXml.h"
#include "app/settings/SettingsDocuments.h"
#include "online/EmailSender.h"
#include "online/FeedbackWindow.h"
#include "ui/buttons/MyImageButton.h"
#include "ui/fields/MyTextEditor.h"
#include "ui/lookandfeel/SynthLookAndFeel.h"

using namespace tonequill;
using test::LocalWebService;

namespace
{
    // useService writes this address into the settings and kFailed is built from it, so a match on
    // the failure text also shows that the dialog took the address from the settings.
    constexpr const char* kSupport = "help@tonequill.test";
    // The longest submitAndWait will wait. When it runs out, the label's current text is returned,
    // so the caller's comparison fails instead of the test hanging.
    constexpr int kSendTimeoutMs = 15000;

    const juce::String kSent ("Sent!");
    const juce::String kFailed = juce::String ("Connection failed. Please email your message to ") + kSupport + ".";

    // Where the dialog's feedback address leads. With closedPort and with unset nothing may reach
    // the service's log; they differ in that closedPort gives the dialog an address to try, while
    // unset leaves the attribute empty.
    enum class Base { service, closedPort, unset };

    /** What the two commands give the dialog. */
    struct FeedbackRequest
    {
        juce::String title, messageLabelText, emptyMessageHint;
        juce::Colour emptyMessageHintColour;
        juce::Array<juce::File> attachments;
        bool crashReportMode = false;
        juce::String email, lessonReference;
        float score = 0.0f;
        bool scoreMode = false;
    };

    // Returns a bare pointer: the callers put it in a unique_ptr or hand it to a FeedbackWindow.
    // The form and its sender both get the address of request.attachments, which is why the
    // request is taken by reference. Keep it in a local declared before the form, so that it is
    // destroyed after it.
    FeedbackComponent* makeForm (FeedbackRequest& request)
    {
        return new FeedbackComponent (&request.attachments, request.crashReportMode, request.messageLabelText,
                                      request.emptyMessageHint, request.emptyMessageHintColour,
                                      std::make_unique<EmailSender> (request.email, request.lessonReference,
                                                                     &request.attachments, request.score,
                                                                     request.scoreMode));
    }

    // Fixture for the tests that drive FeedbackComponent directly and those that open it in a
    // FeedbackWindow. A test calls useService first, then builds a request, then a form from it,
    // and afterwards compares the label, the service's log and the settings file.
    class FeedbackTest : public test::OnlineTest
    {
    protected:
        const LocalWebService& service = LocalWebService::get();
        SynthLookAndFeel look;

        void SetUp() override
        {
            OnlineTest::SetUp();
            // A fatal failure here makes gtest skip the test body, but TearDown still runs.
            ASSERT_TRUE (service.isRunning()) << service.whyNotRunning();
            juce::LookAndFeel::setDefaultLookAndFeel (&look);
            // useService and crashReportsWithOneSent dereference usersMasterXml without a check,
            // so the settings document must exist before a test body starts.
            ASSERT_TRUE (createSettingsFile());
        }

        void TearDown() override
        {
            // JUCE does not own the default look and feel. It has to be unset here, while the
            // member still exists, or later components would be drawn with a destroyed object.
            juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
            OnlineTest::TearDown();
        }

        /** The feedback service's base for the dialogs made from now on. */
        void useService (Base base, const juce::String& reply = {}, const juce::String& tag = {})
        {
            // Reuses an existing services element, so a second call replaces the attributes
            // instead of adding a second element. This changes the document in memory and does not
            // write the file.
            auto* services = usersMasterXml->getChildByName ("services");
            if (services == nullptr)
                services = usersMasterXml->createNewChildElement ("services");

            // The reply name becomes an option in the base address: "500" gives "reply=500", and
            // no reply gives no option at all.
            const auto options = reply.isEmpty() ? juce::String() : "reply=" + reply;
            services->setAttribute ("feedbackBase", base == Base::service    ? service.base (options, tag)
                                                    : base == Base::closedPort ? service.closedBase (options, tag)
                                                                               : juce::String());
            services->setAttribute ("supportEmail", kSupport);
        }

        // The crash report mode is on even without attachments. The hint stays empty, and for that
        // the dialog is expected to show "Message" in the empty text box.
        static FeedbackRequest feedbackRequest (juce::Array<juce::File> attachments = {})
        {
            FeedbackRequest request;
            request.title = "Send Feedback";
            request.messageLabelText = "Let us know your thoughts! Request features, tell us about bugs, tell us stuff "
                                       "you love, stuff you hate, what you had for breakfast, whatever!";
            request.attachments = attachments;
            request.crashReportMode = true;
            request.email = "ann@example.org";
            return request;
        }

        // Unlike feedbackRequest this needs the fixture, because it writes its two attachments
        // under the test's root. Their order in the array is the order in which they are expected
        // as file0 and file1, and the Presets folder is not part of the posted file name.
        FeedbackRequest scoreRequest (float score)
        {
            FeedbackRequest request;
            request.title = "Send Score";
            request.messageLabelText = "Your patch and score will be sent directly to our developers.\n"
                                       "If you'd like, feel free to add a comment below.";
            request.emptyMessageHint = "(optional)";
            request.emptyMessageHintColour = juce::Colour (0xff808080);
            request.attachments = { writeFile ("Presets/Hidden Bass.xml", "<Tonequill cutoff=\"0.5\"/>"),
                                    writeFile ("userPre.xml", "<Tonequill cutoff=\"0.4\"/>") };
            request.email = "ann@example.org";
            request.lessonReference = "Level 1/Lesson 2/";
            request.score = score;
            request.scoreMode = true;
            return request;
        }

        // The parent folder is made first because the path may name one that does not exist yet,
        // as "Presets/Hidden Bass.xml" does.
        juce::File writeFile (const juce::String& relativePath, const juce::String& text) const
        {
            const auto file = root.getChildFile (relativePath);
            file.getParentDirectory().createDirectory();
            file.replaceWithText (text);
            return file;
        }

        // Gives timers and posted messages their turn. The dialog's progress and result depend on
        // this, so a test that merely slept would see no change.
        static void pump (int milliseconds) { juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds); }

        /** SUBMIT as a click, then the dialog's own polling until it shows a result. */
        static juce::String submitAndWait (FeedbackComponent& form)
        {
            // The handler is called directly and has run by the next line. If the send could not
            // start, isSending() is already false, the loop is skipped and the label is read at
            // once.
            form.buttonClicked (form.submitButton.get());
            const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) kSendTimeoutMs;
            while (form.isSending() && juce::Time::getMillisecondCounter() < end)
                pump (10);
            return form.loadLabel->getText();
        }

        /** The feedback posts the service saw for the tag. */
        juce::Array<juce::var> posts (const juce::String& tag = {}) const
        {
            // A log that is not an array gives an empty result, so callers can compare the size
            // without checking further. Requests to other scripts are left out.
            juce::Array<juce::var> result;
            const auto seen = service.readLog (tag);
            if (auto* entries = seen.getArray())
                for (const auto& entry : *entries)
                    if (entry["path"].toString().endsWith ("/sendFeedback.php"))
                        result.add (entry);
            return result;
        }

        /** A post's fields in order: "name=value", a file as "name=file name|type|content". */
        static juce::StringArray fieldsOf (const juce::var& post)
        {
            // A form-encoded post is read from "form" and a multipart one from "parts", and a
            // missing one adds nothing. A part without a file name is a plain field,
            // "numOfFiles=2"; one with a name becomes
            // "file0=Tonequill_2.crash|text/xml|<crash>Tonequill_2.crash</crash>". Order is kept,
            // because the tests compare whole lists.
            juce::StringArray fields;
            if (auto* form = post["form"].getArray())
                for (const auto& pair : *form)
                    fields.add (pair[0].toString() + "=" + pair[1].toString());
            if (auto* parts = post["parts"].getArray())
                for (const auto& part : *parts)
                    fields.add (part["name"].toString() + "="
                                + (part["filename"].isVoid() ? part["content"].toString()
                                                             : part["filename"].toString() + "|" + part["contentType"].toString()
                                                                   + "|" + part["content"].toString()));
            return fields;
        }

        // Cuts the header's value at the first semicolon, since a multipart type is followed by a
        // boundary that the tests cannot know in advance. The post must have a headers array.
        static juce::String encodingOf (const juce::var& post)
        {
            for (const auto& header : *post["headers"].getArray())
                if (header[0].toString().equalsIgnoreCase ("Content-Type"))
                    return header[1].toString().upToFirstOccurrenceOf (";", false, false);
            return {};
        }

        // Reads the settings file from disk and not the document in memory, so a report counts as
        // recorded once it has been saved. Names from every crashReports element are gathered, so
        // a second list or a duplicate entry would make the comparison fail.
        static juce::StringArray recordedReports()
        {
            juce::StringArray names;
            const auto settings = readOutsideXmlFile (usersMasterFile).root;
            for (auto* list : settings->getChildIterator())
                if (list->getTagName() == "crashReports")
                    for (auto* report : list->getChildIterator())
                        names.add (report->getStringAttribute ("name"));
            return names;
        }

        /** Three crash reports, the first already sent: the two others are attached. */
        juce::Array<juce::File> crashReportsWithOneSent() const
        {
            const auto folder = getCrashReportFolder();
            folder.createDirectory();
            for (auto* name : { "Tonequill_1.crash", "Tonequill_2.crash", "Tonequill_3.crash" })
                folder.getChildFile (name).replaceWithText (juce::String ("<crash>") + name + "</crash>");
            // The first report is marked as sent and the settings are saved before any send. That
            // is why tests of a failed send still expect this one name on disk.
            usersMasterXml->createNewChildElement ("crashReports")->createNewChildElement ("report")
                ->setAttribute ("name", "Tonequill_1.crash");
            writeSettingsFile();
            return collectUnsentCrashReports (folder);
        }
    };

    // The fields expected at the head of a post, in order. The message is empty because the
    // table's cases type nothing. Later tests rely on the same order when they read the address at
    // index 1 and the message at index 2.
    const juce::StringArray kCommonFields { "blank=blank", "email=ann@example.org", "message=", "language=english",
                                            "version=1.6.503" };

    juce::StringArray withCommonFields (juce::StringArray rest)
    {
        auto fields = kCommonFields;
        fields.addArray (rest);
        return fields;
    }
}

//==============================================================================
TEST_F (FeedbackTest, TheServiceGetsTheFormInOrderAndTheDialogReportsTheRealOutcome)
{
    enum class Attach { nothing, crashReports, score };

    // One send and its expected result. An empty fields list means that no post may arrive, and
    // then the encoding is not looked at. The recorded column is not compared for score cases.
    struct Case
    {
        const char* what;
        Attach attach;
        float score;
        Base base;
        const char* reply;
        const char* encoding;
        juce::StringArray fields;
        juce::String shown;
        juce::StringArray recorded;     // "crashReports" afterwards
    };

    const juce::String report2 = "Tonequill_2.crash|text/xml|<crash>Tonequill_2.crash</crash>";
    const juce::String report3 = "Tonequill_3.crash|text/xml|<crash>Tonequill_3.crash</crash>";
    const juce::String hidden = "Hidden Bass.xml|text/xml|<Tonequill cutoff=\"0.5\"/>";
    const juce::String userPatch = "userPre.xml|text/xml|<Tonequill cutoff=\"0.4\"/>";
    const juce::StringArray allReports { "Tonequill_1.crash", "Tonequill_2.crash", "Tonequill_3.crash" };
    const juce::StringArray firstReport { "Tonequill_1.crash" };

    // The score rows fix how the number is written: 85 has no decimals, 85.5 keeps its one, and a
    // third of 100 is cut to 33.3333. The reply rows fix what counts as success: an empty 200
    // does, while a 500 page or the service's own "failed" does not and leaves the two new reports
    // unrecorded.
    const Case cases[] {
        { "no file", Attach::nothing, 0.0f, Base::service, "ok", "application/x-www-form-urlencoded",
          withCommonFields ({ "numOfFiles=0" }), kSent, {} },
        { "two of three crash reports", Attach::crashReports, 0.0f, Base::service, "ok", "multipart/form-data",
          withCommonFields ({ "numOfFiles=2", "file0=" + report2, "file1=" + report3 }), kSent, allReports },
        { "a score of 85", Attach::score, 85.0f, Base::service, "ok", "multipart/form-data",
          withCommonFields ({ "numOfFiles=2", "levelLesson=Level 1/Lesson 2/", "score=85", "file0=" + hidden, "file1=" + userPatch }),
          kSent, {} },
        { "a score of 85.5", Attach::score, 85.5f, Base::service, "ok", "multipart/form-data",
          withCommonFields ({ "numOfFiles=2", "levelLesson=Level 1/Lesson 2/", "score=85.5", "file0=" + hidden, "file1=" + userPatch }),
          kSent, {} },
        { "a score of a third", Attach::score, 100.0f / 3.0f, Base::service, "ok", "multipart/form-data",
          withCommonFields ({ "numOfFiles=2", "levelLesson=Level 1/Lesson 2/", "score=33.3333", "file0=" + hidden, "file1=" + userPatch }),
          kSent, {} },
        { "the service's own failure", Attach::crashReports, 0.0f, Base::service, "failed", "multipart/form-data",
          withCommonFields ({ "numOfFiles=2", "file0=" + report2, "file1=" + report3 }), kFailed, firstReport },
        { "a 500 page", Attach::crashReports, 0.0f, Base::service, "500", "multipart/form-data",
          withCommonFields ({ "numOfFiles=2", "file0=" + report2, "file1=" + report3 }), kFailed, firstReport },
        { "an empty 200", Attach::nothing, 0.0f, Base::service, "empty", "application/x-www-form-urlencoded",
          withCommonFields ({ "numOfFiles=0" }), kSent, {} },
        { "the closed port", Attach::crashReports, 0.0f, Base::closedPort, "ok", "", {}, kFailed, firstReport },
        { "no feedback service", Attach::crashReports, 0.0f, Base::unset, "ok", "", {}, kFailed, firstReport },
    };

    int number = 0;
    for (const auto& c : cases)
    {
        // A tag of its own, "case0", "case1" and so on, goes into the service's address and into
        // the log query, so posts of earlier cases are not counted.
        const auto tag = "case" + juce::String (number++);
        // Nothing may carry over between cases: the second one records all three reports, while
        // later ones expect to find just the first. useService has to follow createSettingsFile,
        // because it writes into the new document.
        releaseSettingsDocuments();
        getCrashReportFolder().deleteRecursively();
        ASSERT_TRUE (createSettingsFile());
        useService (c.base, c.reply, tag);

        auto request = c.attach == Attach::score        ? scoreRequest (c.score)
                     : c.attach == Attach::crashReports ? feedbackRequest (crashReportsWithOneSent())
                                                        : feedbackRequest();
        std::unique_ptr<FeedbackComponent> owned (makeForm (request));
        auto& form = *owned;

        EXPECT_EQ (submitAndWait (form), c.shown) << c.what;

        const auto seen = posts (tag);
        if (c.fields.isEmpty())
        {
            EXPECT_TRUE (seen.isEmpty()) << c.what;
        }
        else
        {
            // Exactly one post, also when the reply is a failure: the dialog must not try again by
            // itself. This is an ASSERT because the next lines index the first entry.
            ASSERT_EQ (seen.size(), 1) << c.what;
            EXPECT_EQ (encodingOf (seen[0]), c.encoding) << c.what;
            EXPECT_EQ (fieldsOf (seen[0]), c.fields) << c.what;
        }

        if (c.attach != Attach::score)
        {
            EXPECT_EQ (recordedReports(), c.recorded) << c.what;
        }
    }
}

TEST_F (FeedbackTest, AFailedSendCanBeTriedAgain)
{
    // With this reply the first post fails and the second succeeds, as the two results below show.
    useService (Base::service, "refusedfirst");
    auto request = feedbackRequest (crashReportsWithOneSent());
    std::unique_ptr<FeedbackComponent> owned (makeForm (request));
    auto& form = *owned;

    EXPECT_EQ (submitAndWait (form), kFailed);
    EXPECT_EQ (recordedReports(), juce::StringArray { "Tonequill_1.crash" });

    // The same form is submitted again, without being rebuilt. It must have returned to a state
    // that accepts a click and must still hold its two attachments, whose names are now added
    // after the first.
    EXPECT_EQ (submitAndWait (form), kSent);
    EXPECT_EQ (recordedReports(), (juce::StringArray { "Tonequill_1.crash", "Tonequill_2.crash", "Tonequill_3.crash" }));
    EXPECT_EQ (posts().size(), 2);
}

TEST_F (FeedbackTest, WithoutAFeedbackServiceTheFailureShowsAtOnce)
{
    useService (Base::unset);
    auto request = feedbackRequest();
    std::unique_ptr<FeedbackComponent> owned (makeForm (request));
    auto& form = *owned;

    form.buttonClicked (form.submitButton.get());

    // There is no pumping between the click and these checks, so the failure must come from the
    // click handler itself, without a worker thread left running.
    EXPECT_FALSE (form.isSending());
    EXPECT_EQ (form.loadLabel->getText(), kFailed);
    EXPECT_FALSE (form.sender->isThreadRunning());
}

TEST_F (FeedbackTest, WhatTheUserTypedArrivesUnchangedAndTheAddressAsOneLine)
{
    useService (Base::service);
    auto request = feedbackRequest();
    // The line break must vanish without a space in its place, which joins the two halves into one
    // line in the expected field below.
    request.email = "ann@example.org\r\nBcc: x@example.org";
    std::unique_ptr<FeedbackComponent> owned (makeForm (request));
    auto& form = *owned;

    // Holds characters that have a meaning in form encoding, such as & = % + and ;, next to text
    // outside ASCII. The explicit UTF-8 pointer is needed because JUCE's plain char constructor is
    // meant for ASCII.
    juce::String message (juce::CharPointer_UTF8 ("Fünf & sechs = 11%? Ñandú, 東京\n"));
    while (message.getNumBytesAsUTF8() < 10 * 1024)
        message << "More of the same, with a + and a ; and a \"quote\".\n";
    form.textBox->setText (message, false);

    ASSERT_EQ (submitAndWait (form), kSent);

    const auto seen = posts();
    ASSERT_EQ (seen.size(), 1);
    const auto fields = fieldsOf (seen[0]);
    EXPECT_EQ (fields[1], "email=ann@example.orgBcc: x@example.org");
    EXPECT_EQ (fields[2], "message=" + message);
    // "message=" is 8 bytes, so the sizes match only if no byte was lost or added, for example by
    // turning line feeds into CR LF pairs.
    EXPECT_EQ (fields[2].getNumBytesAsUTF8(), message.getNumBytesAsUTF8() + 8);
}

TEST_F (FeedbackTest, SubmitIsIgnoredWhileASendRunsAndNeedsAnAddress)
{
    useService (Base::service, "stall");
    auto request = feedbackRequest();
    request.email = {};
    std::unique_ptr<FeedbackComponent> owned (makeForm (request));
    auto& form = *owned;

    // No address: asked for, nothing sent.
    form.buttonClicked (form.submitButton.get());
    ASSERT_EQ (boxes.size(), 1);
    EXPECT_EQ (boxes[0].title, "Please fill in your email so we can respond");
    EXPECT_EQ (boxes[0].yesKeyword, "close");
    EXPECT_EQ (boxes[0].message, "");
    EXPECT_FALSE (form.isSending());

    form.emailText->setText ("ann@example.org", false);
    form.textBox->setText ("first", false);
    form.buttonClicked (form.submitButton.get());
    ASSERT_TRUE (form.isSending());

    // The stalled reply keeps the first send running, so this click arrives in the middle of it.
    // The half second after it gives the first post time to be logged and a wrongly started second
    // one time to appear.
    form.textBox->setText ("second", false);
    form.buttonClicked (form.submitButton.get());
    pump (500);

    // The ignored click must also leave the sender's text alone, since the first send is still
    // under way.
    EXPECT_EQ (form.sender->message, "first");
    const auto seen = posts();
    ASSERT_EQ (seen.size(), 1);
    EXPECT_EQ (fieldsOf (seen[0])[2], "message=first");
}

TEST_F (FeedbackTest, TheProgressRowGrowsOnItsTimerAndNeverPassesForty)
{
    useService (Base::service, "stall");
    auto request = feedbackRequest();
    std::unique_ptr<FeedbackComponent> owned (makeForm (request));
    auto& form = *owned;
    form.buttonClicked (form.submitButton.get());

    // Watch the row more often than it steps, for long enough to see it start again.
    juce::Array<int> lengths;
    const auto end = juce::Time::getMillisecondCounter() + 2000;
    while (juce::Time::getMillisecondCounter() < end)
    {
        pump (5);
        const auto text = form.loadLabel->getText();
        // An empty row passes this check too, so the row may start again from nothing.
        EXPECT_TRUE (text.containsOnly (">")) << text;
        // Only changes are kept, so the list has one entry per step however often the loop looks.
        // A run such as 39, 40, 1 gives a longest row of 40 and one restart.
        if (lengths.isEmpty() || lengths.getLast() != text.length())
            lengths.add (text.length());
    }

    int longest = 0, restarts = 0;
    for (int i = 0; i < lengths.size(); ++i)
    {
        longest = juce::jmax (longest, lengths[i]);
        if (i > 0 && lengths[i] < lengths[i - 1])
            ++restarts;
    }

    // Equality checks both sides: the row reaches its limit and does not go beyond it.
    EXPECT_EQ (longest, FeedbackComponent::kLongestProgressRow);
    EXPECT_GE (restarts, 1);
    EXPECT_GE (lengths.size(), 40) << "one step per tick";
}

TEST_F (FeedbackTest, ClosingDuringAStalledSendCancelsItAndWaitsForTheWorker)
{
    useService (Base::service, "stall");
    auto request = feedbackRequest (crashReportsWithOneSent());
    // Taken after the request was built, because building it saves the settings with the first
    // report in them. Any later write that changes the file would show up in the comparison at the
    // end.
    const auto settingsBefore = usersMasterFile.loadFileAsString();
    juce::uint32 closed = 0;

    {
        // The inner block destroys the window before the time is taken, so the measured time
        // includes any waiting done while it is torn down.
        FeedbackWindow window (request.title, makeForm (request));
        // The driver must exist before showModal(), which does not return until the dialog has
        // closed; its function runs while the dialog is open.
        test::WhileDialogOpen<FeedbackWindow> driver ([this, &closed] (FeedbackWindow& dialog)
        {
            auto& form = *dialog.content;
            form.submitButton->triggerClick();

            // triggerClick() delivers the click through the message loop, so the loop must turn
            // before anything is sent. Waiting for the post in the log makes sure that Escape
            // meets a request the service has already received.
            const auto end = juce::Time::getMillisecondCounter() + 5000;
            while (posts().isEmpty() && juce::Time::getMillisecondCounter() < end)
                pump (20);

            EXPECT_TRUE (form.isSending());
            closed = juce::Time::getMillisecondCounter();
            test::pressEscape (dialog);
        });

        window.showModal();
        EXPECT_TRUE (driver.ran());
        EXPECT_FALSE (window.isVisible());
    }

    // Both values are unsigned, so the difference stays right even if the millisecond counter
    // wraps between them.
    const auto took = juce::Time::getMillisecondCounter() - closed;
    EXPECT_LT (took, 1500u) << "the stalled request was cancelled";
    EXPECT_EQ (posts().size(), 1);
    EXPECT_EQ (usersMasterFile.loadFileAsString(), settingsBefore) << "nothing recorded";
}

TEST_F (FeedbackTest, EscapeClosesTheDialogWhereverTheFocusIs)
{
    useService (Base::unset);
    auto request = feedbackRequest();

    for (const auto* focused : { "none", "emailText", "textBox" })
    {
        FeedbackWindow window (request.title, makeForm (request));
        bool hadFocus = true;
        test::WhileDialogOpen<FeedbackWindow> driver ([&] (FeedbackWindow& dialog)
        {
            auto& form = *dialog.content;
            if (juce::String (focused) == "emailText")
                form.emailText->grabKeyboardFocus();
            else if (juce::String (focused) == "textBox")
                form.textBox->grabKeyboardFocus();
            const auto* focus = juce::Component::getCurrentlyFocusedComponent();
            // Proves that the editor really had the focus when Escape was pressed. A focused text
            // editor sees the key first and could keep it from the window, which is the case this
            // test is about.
            hadFocus = juce::String (focused) == "none" || (focus != nullptr && focus->getName() == focused);
            test::pressEscape (dialog);
        });

        window.showModal();
        EXPECT_TRUE (driver.ran()) << focused;
        EXPECT_TRUE (hadFocus) << focused;
        EXPECT_FALSE (window.isVisible()) << focused;
    }
}

//==============================================================================
TEST_F (FeedbackTest, BothDialogsAsTheyAreShown)
{
    // The score request below has no address and its field is expected to be empty, although the
    // settings hold one. The dialog must therefore show what the request gives it and not fall
    // back on this value.
    usersMasterXml->setAttribute ("email", "ann@example.org");
    useService (Base::unset);

    auto feedback = feedbackRequest();
    auto score = scoreRequest (85.5f);
    score.email = {};

    // Goes over pointers and not copies, because makeForm passes on the address of the request's
    // own attachments.
    for (auto* request : { &feedback, &score })
    {
        FeedbackWindow window (request->title, makeForm (*request));
        test::WhileDialogOpen<FeedbackWindow> driver ([&] (FeedbackWindow& dialog)
        {
            auto& form = *dialog.content;
            EXPECT_EQ (dialog.getName(), request->title);
            // The expected rectangle takes over the form's actual position, so just the size, 500
            // by 303, is tested.
            EXPECT_EQ (form.getBounds(), juce::Rectangle<int> (0, 0, 500, 303).withPosition (form.getPosition()));
            EXPECT_EQ (form.emailText->getText(), request->email);
            EXPECT_EQ (form.messageLabel->getText(), request->messageLabelText);
            EXPECT_EQ (form.textBox->getTextToShowWhenEmpty(), request->scoreMode ? "(optional)" : "Message");
            EXPECT_EQ (form.submitButton->getBounds(), juce::Rectangle<int> (19, 250, 85, 44));
            EXPECT_EQ (form.closeButton->getBounds(), juce::Rectangle<int> (422, 255, 57, 32));
            EXPECT_EQ (form.emailText->getBounds(), juce::Rectangle<int> (19, 50, 250, 23));
            EXPECT_EQ (form.textBox->getBounds(), juce::Rectangle<int> (19, 80, 459, 158));
            EXPECT_EQ (form.background.getBounds(), juce::Rectangle<int> (587, 346));
            EXPECT_EQ (form.textBoxImage.getBounds(), juce::Rectangle<int> (190, 66));
            EXPECT_EQ (form.submitDownImage.getBounds(), juce::Rectangle<int> (85, 44));
            EXPECT_EQ (form.closeDownImage.getBounds(), juce::Rectangle<int> (57, 32));
            EXPECT_EQ (form.loadLabel->getFont().getHeight(), 15.0f);
            EXPECT_EQ (form.loadLabel->findColour (juce::Label::textColourId), juce::Colour (0xff434343));

            // The score has no address: its box, and the status line stays
            // empty. The feedback has one but no service: the failure text.
            form.buttonClicked (form.submitButton.get());

            // Taken after the click, so that the feedback picture includes the failure text. With
            // no service set, that text is there without waiting.
            const auto image = form.createComponentSnapshot (form.getLocalBounds());
            const auto file = juce::File::getCurrentWorkingDirectory().getChildFile ("screenshots")
                                  .getChildFile (request->scoreMode ? "feedback-score.png" : "feedback.png");
            file.getParentDirectory().createDirectory();
            // A JUCE FileOutputStream opens an existing file at its end, so without this the new
            // picture would be written behind the one from an earlier run.
            file.deleteFile();
            juce::FileOutputStream out (file);
            juce::PNGImageFormat().writeImageToStream (image, out);

            // The click is delivered after this function has returned, and closing the dialog then
            // lets showModal() return.
            form.closeButton->triggerClick();
        });

        window.showModal();
        EXPECT_TRUE (driver.ran());
    }

    // Two dialogs were submitted but one box is expected: the score's missing address raises it,
    // while the feedback's failure appears in its label.
    ASSERT_EQ (boxes.size(), 1);
    EXPECT_EQ (boxes[0].title, "Please fill in your email so we can respond");
}
