// The share link: the page's parameters in order, the identifier against a
// SHA-1 worked out apart, the same identifier for the same user and another
// for another user, and a lesson name that would mean something to a shell
// reaching the browser only percent-encoded.

#include "LessonsTestSupport.h"
#include "app/settings/InstallationValue.h"
#include "lessons/FinishComponent.h"
#include "lessons/ShareLink.h"
#include "ui/dialogs/WebBrowser.h"

namespace tonequill::test
{
namespace
{

// The address is the one RecordingCourseHost starts with, used here without a host.
const juce::URL kSharePage { "https://share.example/scripts/share/share.php" };

// The caller passes four values beside the page, yet five parameters come out: the language is
// "english" without being asked for.
TEST (ShareUrl, HasTheFiveParametersInOrder)
{
    const auto url = makeShareUrl (kSharePage, "twitter", 3, "Saw Wave 2", "0123abcd");

    // StringArray equality compares element by element, so this pins the order as well as the
    // contents. Values come back decoded; the next check reads the encoded form, where a space is
    // "%20" and not "+".
    EXPECT_EQ (url.getParameterNames(), juce::StringArray ({ "site", "score", "lessonName", "language", "identifier" }));
    EXPECT_EQ (url.getParameterValues(), juce::StringArray ({ "twitter", "3", "Saw Wave 2", "english", "0123abcd" }));
    EXPECT_EQ (url.toString (true), "https://share.example/scripts/share/share.php"
                                    "?site=twitter&score=3&lessonName=Saw%20Wave%202&language=english&identifier=0123abcd");
    EXPECT_TRUE (makeShareUrl (juce::URL(), "twitter", 3, "Saw", "id").isEmpty()) << "no page, no address";
}

// The digests are literals, so a mistake in makeShareIdentifier cannot hide by appearing on both
// sides of the comparison.
TEST (ShareIdentifier, IsTheSha1OfTheValueAndTheNameAsTyped)
{
    // Worked out apart: SHA-1 over the UTF-8 bytes of the two texts joined.
    const juce::String value ("00112233445566778899aabbccddeeff");
    EXPECT_EQ (makeShareIdentifier (value, "Anna"), "24d0c0642f249a1ef566b7340cbe9cf391e524cd");
    // The bytes c3 a9 are the accented letter in UTF-8. Hashing one byte per character would give
    // another digest, which a plain name like "Anna" would not reveal.
    EXPECT_EQ (makeShareIdentifier (value, juce::String::fromUTF8 ("Jos\xc3\xa9")), "3987a332b1eb1a8cef447d89e4b4df4293d978cc");
    EXPECT_NE (makeShareIdentifier (value, "Anna"), makeShareIdentifier (value, "anna")) << "not lower-cased";
    // The value counts as much as the name: the same name with another value gets another
    // identifier.
    EXPECT_NE (makeShareIdentifier (value, "Anna"), makeShareIdentifier ("ffeeddccbbaa99887766554433221100", "Anna"));
}

//==============================================================================
const char* const kShareUser = R"(<props username="Anna" currentSection="The Groundwork" currentLevel="1. Sources" currentLesson="Saw">
  <master>
    <section name="The Groundwork">
      <level name="1. Sources" path="01" totalStars="3">
        <lesson name="Saw" path="01" ul="true" finished="false"/>
      </level>
    </section>
  </master>
</props>)";

class SharePanel : public CourseScreenTest
{
protected:
    std::unique_ptr<FinishComponent> panel;
    // Collects the addresses the panel opens, so that a click can be checked by what it recorded.
    std::unique_ptr<ScopedBrowserRecorder> browser;

    void SetUp() override
    {
        // The base creates the host with a reference to *profile before openUser runs, so the user
        // must be opened into that same profile object.
        CourseScreenTest::SetUp();
        createSettings();
        openUser (kShareUser);
        browser = std::make_unique<ScopedBrowserRecorder>();
        panel = std::make_unique<FinishComponent> (*host);
        // The tests expect this score back as the text "2" in the address.
        panel->setScore (2);
    }

    void TearDown() override
    {
        // The panel goes first because it was built on *host, which the base destroys, and the
        // recorder stays in place until no panel is left to click.
        panel.reset();
        browser.reset();
        CourseScreenTest::TearDown();
    }

    /** Clicks a share button as the named user after the named lesson; the address opened, or none. */
    juce::URL share (const juce::String& username, const juce::String& lessonName, bool secondButton = false)
    {
        // Name and lesson are changed in memory only, and before the click, since the address is
        // made from them.
        profile->username = username;
        profile->props->setAttribute ("currentLesson", lessonName);
        // Cleared so that the first entry afterwards belongs to this click, and an empty list
        // means that it opened nothing.
        browser->opened.clear();

        (secondButton ? panel->twitterButton : panel->facebookButton)->triggerClick();
        // triggerClick only posts the click; it is delivered when the message loop runs.
        pump();

        return browser->opened.isEmpty() ? juce::URL() : browser->opened.getFirst();
    }

    static juce::String identifierOf (const juce::URL& url)
    {
        // Found by name, so this does not depend on the parameter order. Without an identifier the
        // index is -1 and the result an empty text.
        return url.getParameterValues()[url.getParameterNames().indexOf ("identifier")];
    }
};

TEST_F (SharePanel, OpensThePageForTheClickedButtonWithTheScoreAndLesson)
{
    const auto first = share ("Anna", "Saw");
    ASSERT_FALSE (first.isEmpty());
    // The positions 0, 1 and 2 are site, score and lessonName, in the order the ShareUrl test pins
    // down.
    EXPECT_EQ (first.getParameterValues()[0], "facebook");
    EXPECT_EQ (first.getParameterValues()[1], "2");
    EXPECT_EQ (first.getParameterValues()[2], "Saw");
    EXPECT_EQ (identifierOf (first), makeShareIdentifier (getInstallationValue(), "Anna"));
    EXPECT_TRUE (first.toString (false).startsWith ("https://share.example/scripts/share/share.php"));

    EXPECT_EQ (share ("Anna", "Saw", true).getParameterValues()[0], "twitter");
}

TEST_F (SharePanel, TheSameUserKeepsOneIdentifierAndTwoUsersHaveTwo)
{
    const auto anna = identifierOf (share ("Anna", "Saw"));
    // SHA-1 gives 20 bytes, written as two hex digits apiece: 40 characters, in lower case.
    EXPECT_EQ (anna.length(), 40);
    EXPECT_TRUE (anna.containsOnly ("0123456789abcdef"));
    // Another lesson leaves the identifier alone: only the user's name and the installation's
    // value enter it.
    EXPECT_EQ (identifierOf (share ("Anna", "Square")), anna);
    EXPECT_NE (identifierOf (share ("Ben", "Saw")), anna);
}

TEST_F (SharePanel, ALessonNameThatMeansSomethingToAShellIsPercentEncoded)
{
    const juce::String name ("Say \"hi\" $(touch /tmp/tq) `id` & 'more'\\ now");
    const auto url = share ("Anna", name);
    ASSERT_FALSE (url.isEmpty());

    const auto text = url.toString (true);
    const auto query = text.fromFirstOccurrenceOf ("?", false, false);

    // Round brackets are legal in an address and mean nothing inside the
    // shell's double quotes; JUCE leaves them as they are.
    for (const auto* raw : { "\"", "$", "`", " ", "'", "\\" })
        EXPECT_FALSE (text.contains (raw)) << "raw " << raw << " in " << text;

    // A raw '&' from the name would split the query into six pieces instead of five.
    EXPECT_EQ (juce::StringArray::fromTokens (query, "&", {}).size(), 5) << "the name's '&' is no separator";
    // The closing '&' in the expected text ties the end of the name to the next parameter, so
    // nothing may be cut off or added there.
    EXPECT_TRUE (text.contains ("lessonName=Say%20%22hi%22%20%24(touch%20%2Ftmp%2Ftq)%20%60id%60%20%26%20%27more%27%5C%20now&"));
    // Decoding gives back the name as it was typed, so the encoding loses nothing.
    EXPECT_EQ (url.getParameterValues()[2], name);
    EXPECT_TRUE (WebBrowser::isSafeToOpen (text));
}

TEST_F (SharePanel, WithoutASharePageNothingOpens)
{
    // Changed after the panel was built, so the panel has to ask the host for the page at the
    // click and not keep an earlier answer.
    host->sharePage = juce::URL();
    EXPECT_TRUE (share ("Anna", "Saw").isEmpty());
}

} // namespace
} // namespace tonequill::test
