// The local web service checks itself: each fault mode, index variant and
// upload answer is fetched through juce::URL, so that a broken fixture cannot
// make the online tests pass.

#include <juce_cryptography/juce_cryptography.h>
#include "LocalWebService.h"
#include "OnlineTestSupport.h"
#include "online/PackIndex.h"

namespace tonequill::test
{
namespace
{

// Applied to each request. The stall cases end only when the client gives up, so this must stay
// well below the 10 seconds allowed for the stalled item.
constexpr int kTimeoutMs = 1500;
// Serves twice: appended to a base address it names the item to fetch, and without "items/" it is
// the path below the fixture folder.
const juce::String plainItem ("items/plain/g2i1-Plain-Pack.zip");   // the films: 60 KB, stored entries

// What one request brought back. The defaults describe a request that got no stream, so a refused
// connection needs no separate error value.
struct Fetched
{
    bool opened = false;
    int status = 0;
    // JUCE also reports -1 for an unknown length, so only `opened` tells an answer without a
    // length from no answer.
    juce::int64 announced = -1;
    juce::MemoryBlock body;
    juce::StringPairArray headers;
    double seconds = 0.0;
};

// Blocks until the body ends or the client gives up. With `post` the URL's parameters and uploads
// travel in the request body, otherwise in the address. An HTTP error page still counts as opened,
// and its body is read.
Fetched fetch (const juce::URL& url, const juce::String& extraHeaders = {}, bool post = false)
{
    Fetched result;
    const auto start = juce::Time::getMillisecondCounterHiRes();
    // The options keep pointers into `result`, which must therefore exist before them and stay in
    // place while the stream is created.
    auto options = juce::URL::InputStreamOptions (post ? juce::URL::ParameterHandling::inPostData
                                                       : juce::URL::ParameterHandling::inAddress)
                       .withConnectionTimeoutMs (kTimeoutMs)
                       .withExtraHeaders (extraHeaders)
                       .withStatusCode (&result.status)
                       .withResponseHeaders (&result.headers);
    if (auto stream = url.createInputStream (options))
    {
        result.opened = true;
        // This is the length the service promised, not what arrived; the short and stalled cases
        // rely on the two being kept apart.
        result.announced = stream->getTotalLength();
        stream->readIntoMemoryBlock (result.body);
    }
    // Taken after the body has been read, so that a slow transfer counts as well as a slow
    // connection.
    result.seconds = (juce::Time::getMillisecondCounterHiRes() - start) / 1000.0;
    return result;
}

// A file that cannot be read gives an empty block, not a failure, so callers need a check of their
// own on the size.
juce::MemoryBlock fixtureBytes (const juce::String& item)
{
    juce::MemoryBlock block;
    juce::File (TONEQUILL_WEB_PACKS).getChildFile (item.fromFirstOccurrenceOf ("items/", false, false)).loadFileAsData (block);
    return block;
}

// The stream copies the bytes, so a temporary block may be passed, and the zip owns the stream.
// Bytes that are no archive give a zip with no entries, never a null pointer.
std::unique_ptr<juce::ZipFile> openZip (const juce::MemoryBlock& bytes)
{
    return std::make_unique<juce::ZipFile> (new juce::MemoryInputStream (bytes, true), true);
}

class WebServiceTest : public OnlineTest
{
protected:
    const LocalWebService& service = LocalWebService::get();

    // A fatal failure here keeps the test body from running. Without it, the cases that expect a
    // request to fail would pass with no service at all.
    void SetUp() override
    {
        OnlineTest::SetUp();
        ASSERT_TRUE (service.isRunning()) << service.whyNotRunning();
    }

    // The tag becomes part of the test's prefix and the options follow it: "items=short" with tag
    // "short" asks for /t/<test>-<pid>.short/items=short/items/plain/g2i1-Plain-Pack.zip.
    Fetched item (const juce::String& options, const juce::String& tag, const juce::String& extraHeaders = {})
    {
        return fetch (juce::URL (service.base (options, tag) + "/" + plainItem), extraHeaders);
    }
};

TEST_F (WebServiceTest, ItemsComeWholeOrWithTheFaultAsked)
{
    const auto original = fixtureBytes (plainItem);
    const auto size = (juce::int64) original.getSize();
    // Stops at a missing fixture, whose empty block would equal an empty answer and let the
    // comparisons below pass.
    ASSERT_GT (size, 50000);

    const auto normal = item ("items=normal", "normal");
    EXPECT_EQ (normal.status, 200);
    EXPECT_EQ (normal.announced, size);
    EXPECT_EQ (normal.body, original);

    const auto noLength = item ("items=nolength", "nolength");
    EXPECT_EQ (noLength.announced, -1);
    EXPECT_EQ (noLength.body, original);

    const auto shortBody = item ("items=short", "short");
    EXPECT_EQ (shortBody.announced, size);
    // The promised length is the full one, so comparing it with the bytes received is what reveals
    // the loss.
    EXPECT_LT ((juce::int64) shortBody.body.getSize(), size);

    const auto throttled = item ("items=throttle/rate=8192/interval=50", "throttle");
    EXPECT_EQ (throttled.body, original);
    EXPECT_GT (throttled.seconds, 0.3);

    const auto stalled = item ("items=stall/after=100", "stall");
    EXPECT_EQ (stalled.announced, size);
    // Exactly the bytes sent before the stall are kept; the time limit below shows that the client
    // gave up rather than hung.
    EXPECT_EQ (stalled.body.getSize(), 100u);
    EXPECT_LT (stalled.seconds, 10.0);

    // Both requests need the same tag, because the fault counter belongs to the prefix: the first
    // uses up the failure and the second gets the whole file.
    EXPECT_FALSE (item ("items=failonce", "failonce").opened);
    EXPECT_EQ (item ("items=failonce", "failonce").body, original);

    for (auto* status : { "404", "500" })
    {
        const auto page = item ("items=" + juce::String (status) + "/errlen=321", status);
        EXPECT_EQ (page.status, juce::String (status).getIntValue());
        EXPECT_EQ (page.body.getSize(), 321u);
        EXPECT_TRUE (page.body.toString().startsWith ("<html>"));
    }

    for (auto* redirect : { "redirect301", "redirect302" })
    {
        EXPECT_EQ (item ("items=" + juce::String (redirect), redirect).body, original) << redirect;
        // One entry is the request that was redirected and the other the one that followed it,
        // both under the same prefix.
        EXPECT_EQ (service.readLog (redirect).size(), 2) << redirect;
    }
    EXPECT_FALSE (item ("items=loop", "loop").opened);

    const auto ranged = item ("items=normal", "range", "Range: bytes=10-19");
    EXPECT_EQ (ranged.status, 206);
    // Both ends of a byte range are included, so 10-19 is ten bytes starting at offset 10.
    EXPECT_EQ (ranged.body, juce::MemoryBlock (original.begin() + 10, 10));
    EXPECT_EQ (ranged.headers["Content-Range"], "bytes 10-19/" + juce::String (size));
    EXPECT_EQ (service.readLog ("range")[0]["range"].toString(), "bytes=10-19");

    const auto ignored = item ("items=norange", "norange", "Range: bytes=10-19");
    // A server may ignore a range and answer 200 with the whole file, which a client must not
    // append to what it already has.
    EXPECT_EQ (ignored.status, 200);
    EXPECT_EQ (ignored.body, original);

    // A throttled item resumes like any other, unless it is told to ignore the range.
    const auto throttledRange = item ("items=throttle/rate=65536/interval=10", "throttle-range", "Range: bytes=10-");
    EXPECT_EQ (throttledRange.status, 206);
    // An open range runs to the last byte: of 60000 bytes, "10-" would leave 59990 and be reported
    // as "bytes 10-59999/60000".
    EXPECT_EQ (throttledRange.body, juce::MemoryBlock (original.begin() + 10, original.getSize() - 10));
    EXPECT_EQ (throttledRange.headers["Content-Range"], "bytes 10-" + juce::String (size - 1) + "/" + juce::String (size));

    const auto throttledWhole = item ("items=throttle/range=ignore/rate=65536/interval=10", "throttle-ignore",
                                      "Range: bytes=10-");
    EXPECT_EQ (throttledWhole.status, 200);
    EXPECT_EQ (throttledWhole.body, original);

    const auto other = fetch (juce::URL (service.base ("items=404/only=g1i1-Plain-Pack.zip", "only") + "/" + plainItem));
    EXPECT_EQ (other.body, original);   // the fault is for another archive
}

TEST_F (WebServiceTest, DamagedAndHostileArchivesAreWhatTheyClaim)
{
    const auto original = fixtureBytes (plainItem);

    const auto flipped = item ("items=flip", "flip");
    ASSERT_EQ (flipped.body.getSize(), original.getSize());
    EXPECT_NE (flipped.body, original);
    // The archive still opens with the same number of entries and has the same size, so only the
    // hash comparison exposes the damage.
    EXPECT_EQ (openZip (flipped.body)->getNumEntries(), openZip (original)->getNumEntries());
    EXPECT_NE (juce::SHA256 (flipped.body).toHexString(), juce::SHA256 (original).toHexString());

    const auto truncated = item ("items=truncated", "truncated");
    EXPECT_EQ (truncated.announced, (juce::int64) original.getSize() / 2);
    // A zip's directory stands at its end, so the first half of the file has none and no entry is
    // found.
    EXPECT_EQ (openZip (truncated.body)->getNumEntries(), 0);

    const auto notZip = item ("items=notzip", "notzip");
    EXPECT_EQ (notZip.body.getSize(), original.getSize());
    EXPECT_EQ (openZip (notZip.body)->getNumEntries(), 0);

    // Lists the entry names in archive order and marks symbolic links with " (link)", so that one
    // string comparison checks both name and kind.
    const auto names = [] (const juce::MemoryBlock& bytes)
    {
        juce::StringArray found;
        const auto zip = openZip (bytes);
        for (int i = 0; i < zip->getNumEntries(); ++i)
            found.add (zip->getEntry (i)->filename + (zip->getEntry (i)->isSymbolicLink ? " (link)" : ""));
        return found;
    };
    EXPECT_TRUE (names (item ("items=zipslip", "zipslip").body).contains ("../Escaped.txt"));
    EXPECT_TRUE (names (item ("items=zipabsolute", "zipabsolute").body)[0].startsWith ("/tmp/"));
    EXPECT_TRUE (names (item ("items=zipsymlink", "zipsymlink").body).contains ("Plain Pack/link (link)"));
    for (const auto& name : names (item ("items=macosx", "macosx").body))
        EXPECT_TRUE (name.startsWith ("__MACOSX/")) << name;

    const auto empty = item ("items=emptyzip", "emptyzip");
    // An unreadable archive also shows no entries, so the size check rules out an empty answer.
    EXPECT_GT (empty.body.getSize(), 0u);
    EXPECT_EQ (openZip (empty.body)->getNumEntries(), 0);
}

TEST_F (WebServiceTest, TheIndexVariantsChangeThePackTheyName)
{
    // Asks for the index with a POST, as fetch's last argument says, and parses the answer; the
    // callers check for null before they use the tree.
    const auto index = [this] (const juce::String& options)
    {
        const auto fetched = fetch (juce::URL (service.base (options) + "/scripts/app/infoRetriever.php")
                                        .withParameter ("filePrefix", "downloadAll"), {}, true);
        return parsePackIndex (fetched.body.toString());
    };

    const auto normal = index ("packs=plain,big");
    ASSERT_NE (normal, nullptr);
    ASSERT_EQ (normal->getNumChildElements(), 2);
    // Found by position: the root's second child, then its second child, then the first child of
    // that. The pointer is into the tree `normal` owns.
    const auto* films = normal->getChildElement (1)->getChildElement (1)->getChildElement (0);
    // The item addresses carry the same prefix and options as the index request, so faults asked
    // of the index address also reach the downloads.
    EXPECT_TRUE (getItemUrl (*films).startsWith (service.base ("packs=plain,big") + "/items/plain/"));
    EXPECT_EQ (films->getStringAttribute ("sha256"), juce::SHA256 (fixtureBytes (plainItem)).toHexString());
    EXPECT_EQ (fetch (juce::URL (getItemUrl (*films))).body, fixtureBytes (plainItem));

    // Each row pairs a variant with the property it must show, looked up in the root's first child
    // or the first elements below it.
    struct { const char* variant; std::function<bool (const juce::XmlElement&)> holds; } variants[] = {
        { "groundwork",   [] (auto& r) { return r.getChildElement (0)->getStringAttribute ("name") == "The Groundwork"; } },
        { "minversion",   [] (auto& r) { return r.getChildElement (0)->getIntAttribute ("minimumTonequillVersion") == 16504; } },
        { "spanish",      [] (auto& r) { return r.getChildElement (0)->getStringAttribute ("language") == "spanish"; } },
        { "huge",         [] (auto& r) { return getPackMegabytes (*r.getChildElement (0)) > 9999999.0f; } },
        { "baddir",       [] (auto& r) { return r.getChildElement (0)->getChildElement (0)->getStringAttribute ("dir") == "system"; } },
        { "dotdotpath",   [] (auto& r) { return r.getChildElement (0)->getChildElement (0)->getStringAttribute ("path").startsWith ("../"); } },
        { "absolutepath", [] (auto& r) { return r.getChildElement (0)->getChildElement (0)->getStringAttribute ("path").startsWith ("/"); } },
        { "dotdotname",   [] (auto& r) { return r.getChildElement (0)->getChildElement (0)->getChildElement (0)->getStringAttribute ("name").startsWith ("../"); } },
        { "emptyname",    [] (auto& r) { return r.getChildElement (0)->getChildElement (0)->getChildElement (0)->getStringAttribute ("name").isEmpty(); } },
    };
    for (const auto& v : variants)
    {
        const auto changed = index ("packs=plain/index=" + juce::String (v.variant));
        ASSERT_NE (changed, nullptr) << v.variant;
        EXPECT_TRUE (v.holds (*changed)) << v.variant << "\n" << changed->toString();
    }

    // A redirected POST comes back as a GET, which the index answers too.
    const auto redirected = fetch (juce::URL (service.base ("packs=plain/index=redirect302", "redirect") + "/scripts/app/infoRetriever.php")
                                       .withParameter ("filePrefix", "downloadAll"), {}, true);
    EXPECT_NE (parsePackIndex (redirected.body.toString()), nullptr);
    const auto requests = service.readLog ("redirect");
    // Fatal, because the next line indexes the second entry.
    ASSERT_EQ (requests.size(), 2);
    EXPECT_EQ (requests[1]["method"].toString(), "GET");
}

TEST_F (WebServiceTest, UploadsAreRecordedFieldByFieldAndAnsweredByMode)
{
    // Data to upload makes JUCE send a multipart form, with the parameters ahead of the file. The
    // "&" shows that the text arrives unescaped, and 9 is the length of "<report/>" without its
    // terminator.
    const auto form = juce::URL (service.base ({}, "multipart") + "/sendFeedback.php")
                          .withParameter ("email", "ann@tonequill.test")
                          .withParameter ("message", "Hello & goodbye")
                          .withDataToUpload ("file0", "Tonequill_crash.xml", juce::MemoryBlock ("<report/>", 9), "text/xml");
    EXPECT_EQ (fetch (form, {}, true).body.toString(), "OK");

    const auto parts = service.readLog ("multipart")[0]["parts"];
    ASSERT_EQ (parts.size(), 3);
    EXPECT_EQ (parts[0]["name"].toString(), "email");
    EXPECT_EQ (parts[0]["content"].toString(), "ann@tonequill.test");
    EXPECT_EQ (parts[1]["content"].toString(), "Hello & goodbye");
    EXPECT_EQ (parts[2]["filename"].toString(), "Tonequill_crash.xml");
    EXPECT_EQ (parts[2]["contentType"].toString(), "text/xml");
    EXPECT_EQ (parts[2]["content"].toString(), "<report/>");

    const auto upload = juce::URL (service.base ({}, "form") + "/api/uploadUserFile").withParameter ("v", "1");
    EXPECT_EQ (fetch (upload, {}, true).status, 200);
    // With no file attached the parameters arrive as an ordinary form, logged as name and value
    // pairs: [0][1] is the first pair's value.
    EXPECT_EQ (service.readLog ("form")[0]["form"][0][1].toString(), "1");

    // A null body means that the text is not compared, whereas "" demands an empty one. The status
    // counts only where `opened` is true.
    struct { const char* mode; bool opened; int status; const char* body; } answers[] = {
        { "failed",  true,  200, "Connection failed\n" },
        { "500",     true,  500, nullptr },
        { "empty",   true,  200, "" },
        { "refused", false, 0,   nullptr },
        { "stall",   false, 0,   nullptr },
    };
    for (const auto& a : answers)
    {
        const auto answered = fetch (juce::URL (service.base ("reply=" + juce::String (a.mode), a.mode) + "/sendFeedback.php")
                                         .withParameter ("message", "m"), {}, true);
        // Whether a stream opens before the time-out is left open here, so this row's `opened` and
        // `status` are not compared.
        if (juce::String (a.mode) == "stall")
        {
            EXPECT_TRUE (answered.body.isEmpty()) << a.mode;   // nothing comes before the time-out
            continue;
        }
        EXPECT_EQ (answered.opened, a.opened) << a.mode;
        if (a.opened)
        {
            EXPECT_EQ (answered.status, a.status) << a.mode;
        }
        if (a.body != nullptr)
        {
            EXPECT_EQ (answered.body.toString(), a.body) << a.mode;
        }
    }
}

TEST_F (WebServiceTest, TheProbeAndTheSpecialPorts)
{
    EXPECT_EQ (fetch (juce::URL (service.base() + "/"), {}, true).body.toString(), "OK");
    EXPECT_FALSE (fetch (juce::URL (service.base ("probe=refused") + "/"), {}, true).opened);
    EXPECT_FALSE (fetch (juce::URL (service.closedBase() + "/"), {}, true).opened);
    // The connection itself would succeed; it is the unsigned certificate that makes the client
    // refuse.
    EXPECT_FALSE (fetch (juce::URL (service.secureBase() + "/"), {}, true).opened);
}

} // namespace
} // namespace tonequill::test
