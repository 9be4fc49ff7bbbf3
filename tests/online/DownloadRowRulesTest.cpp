// The download row's rules as tables: the pack's state and texts from its
// record entry, the progress text of a tick, the checks before a start, the
// Launch rule, the end of a pause, and the layout numbers of the window.

#include "OnlineTestSupport.h"
#include "app/settings/OutsideXml.h"
#include "online/DownloadLayout.h"
#include "online/DownloadRowRules.h"
#include "online/FreeSpace.h"
#include "online/InstallPlaces.h"

namespace tonequill::test
{
namespace
{

// Reads a literal with parseOutsideXml and keeps only the root. A literal that does not parse is
// reported with its text, but the test goes on with a null pointer: describePack's caller would
// then dereference null, and isNothingInstalled would take it for a missing entry. So keep every
// literal here well formed.
std::unique_ptr<juce::XmlElement> parse (const juce::String& text)
{
    auto parsed = parseOutsideXml (text).root;
    EXPECT_NE (parsed, nullptr) << text;
    return parsed;
}

// Items of 10 and 5.5 MB: 16.12 MB with the margin, shown as 16.
const juce::String twoItemPack = R"(
    <pack name="Strings" displayName="Strings">
      <group dir="library" path="Challenges">
        <item name="Strings" url="https://packs.test/a.zip" size="10"/>
        <item name="Strings Films" url="https://packs.test/b.zip" size="5.5"/>
      </group>
    </pack>)";

// Each row pairs a pack with a record entry and gives what describePack makes of them. The pack's
// sizes get the margin added (10 becomes 10.4, 5.5 becomes 5.72), while the entry's sizes already
// hold it. A recorded item counts even when its group's path is an older one that ends in the same
// folder. A pack without groups is installed when its entry is just as bare, yet not downloaded
// when the entry has a group with no item in it.
TEST (DownloadRowRules, TheStatusRulesGiveTheStateAndItsTexts)
{
    struct
    {
        const char* what;
        const char* pack;    // null: twoItemPack
        const char* entry;   // null: no entry
        PackState state;
        const char* primary;
        const char* secondary;
        const char* barText;
        double progress;
    } cases[] = {
        { "no entry", nullptr, nullptr, PackState::notDownloaded, "download", "", "16 mb", 0.0 },
        { "an entry with nothing installed", nullptr,
          R"(<item name="Strings"><installGroup dir="library" path="Challenges"/></item>)",
          PackState::notDownloaded, "download", "", "16 mb", 0.0 },
        { "partial: I / (I + R)", nullptr,
          R"(<item name="Strings"><installGroup dir="library" path="Challenges">
               <installItem name="Strings" url="https://packs.test/a.zip" size="10.4"/></installGroup></item>)",
          PackState::partial, "continue", "remove", "10 / 16 mb (PAUSED)", 10.4 / (10.4 + 5.7) },
        { "partial with less than a megabyte left: R is 1",
          R"(<pack name="Strings"><group dir="library" path="Challenges">
               <item name="Strings" url="https://packs.test/a.zip" size="10"/>
               <item name="Strings Films" url="https://packs.test/b.zip" size="0.5"/></group></pack>)",
          R"(<item name="Strings"><installGroup dir="library" path="Challenges">
               <installItem name="Strings" url="https://packs.test/a.zip" size="10.4"/></installGroup></item>)",
          PackState::partial, "continue", "remove", "10 / 11 mb (PAUSED)", 10.4 / 11.4 },
        { "installed", nullptr,
          R"(<item name="Strings"><installGroup dir="library" path="Challenges">
               <installItem name="Strings" url="https://packs.test/a.zip" size="10.4"/>
               <installItem name="Strings Films" url="https://packs.test/b.zip" size="5.72"/></installGroup></item>)",
          PackState::installed, "remove", "", "16 mb (INSTALLED)", 0.9999 },
        { "installed, recorded under an older path", nullptr,
          R"(<item name="Strings"><installGroup dir="library" path="Application Support/Resources/Challenges">
               <installItem name="Strings" url="https://packs.test/a.zip" size="10.4"/>
               <installItem name="Strings Films" url="https://packs.test/b.zip" size="5.72"/></installGroup></item>)",
          PackState::installed, "remove", "", "16 mb (INSTALLED)", 0.9999 },
        { "an index pack and an entry without groups", R"(<pack name="Strings"/>)", R"(<item name="Strings"/>)",
          PackState::installed, "remove", "", "0 mb (INSTALLED)", 0.9999 },
        { "an index pack without groups, an entry with one", R"(<pack name="Strings"/>)",
          R"(<item name="Strings"><installGroup dir="library" path="Challenges"/></item>)",
          PackState::notDownloaded, "download", "", "0 mb", 0.0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto pack = parse (c.pack != nullptr ? juce::String (c.pack) : twoItemPack);
        // No entry and an entry without installed items are different inputs with the same
        // outcome, so null is passed on as it is and not replaced by an empty element.
        const auto entry = c.entry != nullptr ? parse (c.entry) : nullptr;
        const auto shown = describePack (*pack, entry.get());
        EXPECT_EQ (shown.state, c.state);
        EXPECT_EQ (shown.primaryCaption, c.primary);
        EXPECT_EQ (shown.secondaryCaption, c.secondary);
        EXPECT_EQ (shown.barText, c.barText);
        // The tolerance is narrow enough to tell a remainder of 5.7 from one of 5.72, which would
        // move the fraction by about 0.0008.
        EXPECT_NEAR (shown.progress, c.progress, 1.0e-6);
        // Only a partial row hands on megabytes it already has. An installed row reports none,
        // although its entry records 16.12.
        EXPECT_EQ (shown.alreadyMegabytes > 0.0f, c.state == PackState::partial);
    }
}

// With run the megabytes of this run and M those still to come, got is run - M, cut to tenths. The
// time left is elapsed * M / got: 88.6 s * 8 / 12 is 59 seconds. From 60 seconds on the text gives
// whole minutes plus one, so 60 seconds read as 2 Min and 1140 seconds as 20 Min. A partial row
// adds what it had before: the text uses its whole megabytes (10 + 6.0 = 16.0), the bar the exact
// figure (16.4 / 20.4).
TEST (DownloadRowRules, TheProgressTextCountsMegabytesAndTheTimeLeft)
{
    struct
    {
        const char* what;
        ProgressFigures figures;
        // Two flags, because the text can appear without a value for the bar: finishing with no
        // transfer shows its caption and gives no progress.
        bool textShown, progressShown;
        const char* barText;
        double progress;
    } cases[] = {
        // run, already, partial, M, elapsed ms, finishing
        { "a whole number gets .0",       { 20.0f, 0.0f,  false, 8.0f,   88600.0, false }, true,  true,  "12.0 / 20 mb (59 Sec)", 0.6 },
        { "got is truncated to tenths",   { 20.0f, 0.0f,  false, 7.74f,  88600.0, false }, true,  true,  "12.2 / 20 mb (56 Sec)", 12.2 / 20.0 },
        { "60 seconds are 2 minutes",     { 20.0f, 0.0f,  false, 8.0f,   90100.0, false }, true,  true,  "12.0 / 20 mb (2 Min)",  0.6 },
        { "many minutes",                 { 20.0f, 0.0f,  false, 19.0f,  60000.0, false }, true,  true,  "1.0 / 20 mb (20 Min)",  0.05 },
        { "a partial row's A term",       { 10.0f, 10.4f, true,  4.0f,   12000.0, false }, true,  true,  "16.0 / 20 mb (8 Sec)",  16.4 / 20.4 },
        { "got of 0 shows nothing",       { 5.0f,  0.0f,  false, 5.0f,   1000.0,  false }, false, false, "",                      0.0 },
        { "got below 0 shows nothing",    { 5.0f,  0.0f,  false, 6.0f,   1000.0,  false }, false, false, "",                      0.0 },
        { "no transfer shows nothing",    { 5.0f,  0.0f,  false, -1.0f,  1000.0,  false }, false, false, "",                      0.0 },
        { "finishing keeps the value",    { 20.0f, 0.0f,  false, 8.0f,   88600.0, true  }, true,  true,  "FINISHING",             0.6 },
        { "finishing with no transfer",   { 20.0f, 0.0f,  false, -1.0f,  88600.0, true  }, true,  false, "FINISHING",             0.0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto shown = describeProgress (c.figures);
        EXPECT_EQ (shown.textShown, c.textShown);
        EXPECT_EQ (shown.progressShown, c.progressShown);
        // The text and the value are compared only where they are shown. In the other rows the
        // expected columns are fillers, and describeProgress may leave anything there.
        if (c.textShown)
        {
            EXPECT_EQ (shown.barText, c.barText);
        }
        if (c.progressShown)
        {
            EXPECT_NEAR (shown.progress, c.progress, 1.0e-6);
        }
    }

    // M from the snapshot: the bytes still to come and the later jobs.
    EXPECT_FLOAT_EQ (getRemainingMegabytes (true, 3000000, 1000000, 1.5f), 3.5f);
    // The same figures without a transfer give a negative number instead of 3.5, which is
    // 3,000,000 - 1,000,000 bytes as 2 MB plus the 1.5 MB of later jobs. describeProgress takes a
    // negative M as no transfer, as its -1 rows show, so zero would not do here: it would read as
    // everything fetched.
    EXPECT_LT (getRemainingMegabytes (false, 3000000, 1000000, 1.5f), 0.0f);
}

// Adds nothing to OnlineTest; it gives the start checks a suite name of their own on top of the
// shared set-up.
class DownloadStartTest : public OnlineTest {};

// checkStart looks at the disk before the version: the row that fails both is refused for the
// disk. A minimum of 16503 is accepted and 16504 is not, and 16504 is what the message spells as
// 1.6.504.
TEST_F (DownloadStartTest, AStartNeedsTheVersionAndTheSpaceOnEveryVolumeItWritesTo)
{
    // 10 MB into the content folder, 5.5 MB into Documents: 16.1 MB to fetch
    // plus the largest archive, 10.4 MB.
    const auto packText = [] (int minimumVersion)
    {
        // One item goes to each of two install folders, so that either volume can be the one that
        // is short.
        return R"(<pack name="Strings" minimumTonequillVersion=")" + juce::String (minimumVersion) + R"(">
                    <group dir="library" path="Challenges"><item name="Strings" url="https://packs.test/a.zip" size="10"/></group>
                    <group dir="documents" path="Tonequill"><item name="Sheet" url="https://packs.test/b.zip" size="5.5"/></group>
                  </pack>)";
    };
    // The sheet is recorded and the lessons are not, which leaves the content folder as the only
    // place still to be written to.
    const juce::String sheetRecorded = R"(<item name="Strings"><installGroup dir="library" path="Challenges"/>
        <installGroup dir="documents" path="Tonequill"><installItem name="Sheet" url="https://packs.test/b.zip" size="5.72"/></installGroup></item>)";

    // The sum is 16.1 + 10.4 = 26.5 million bytes, with a megabyte as 1,000,000. The free-space
    // figures of the table are chosen around this number, so the test ends here if it changes.
    ASSERT_EQ (getBytesNeededToStart (*parse (packText (0)), nullptr), (juce::int64) 26500000);

    // Half a million bytes to either side of the 26,500,000 needed.
    constexpr juce::int64 below = 26000000, above = 27000000;
    const juce::String diskTitle ("You don't have enough disk space"), versionTitle ("Please update Tonequill");
    const juce::String versionMessage ("You must be running version 1.6.504 or later to start this download");

    struct
    {
        int minimumVersion;
        juce::int64 contentFree, documentsFree;
        bool sheetRecorded;
        bool refused;
        // All three stay empty for a start that is allowed. A refusal for the disk has a title and
        // a reason but no message.
        juce::String title, message, reason;
    } cases[] = {
        { 0,     above, above, false, false, {}, {}, {} },
        { 16503, above, above, false, false, {}, {}, {} },
        { 16504, above, above, false, true,  versionTitle, versionMessage, "invalid version" },
        { 0,     below, above, false, true,  diskTitle, {}, "disk space" },
        { 0,     above, below, false, true,  diskTitle, {}, "disk space" },
        { 16504, below, above, false, true,  diskTitle, {}, "disk space" },
        // Documents is written to no more once its one item is installed.
        { 16503, above, 0,     true,  false, {}, {}, {} },
    };

    const auto documents = getInstallRoot ("documents");
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.minimumVersion) + " " + juce::String (c.contentFree) + " " + juce::String (c.documentsFree));
        // While this object lives, free space is answered by the function given here. It is made
        // anew in each pass, so a row's figures do not reach the next one, and it may capture by
        // reference because the row and the folder outlive it.
        const ScopedFreeSpace space ([&] (const juce::File& folder)
        {
            // The conditional binds looser than the two tests before it: the Documents folder
            // itself and everything below it get documentsFree, any other folder gets contentFree.
            return folder == documents || folder.isAChildOf (documents) ? c.documentsFree : c.contentFree;
        });
        const auto entry = c.sheetRecorded ? parse (sheetRecorded) : nullptr;
        const auto check = checkStart (*parse (packText (c.minimumVersion)), entry.get());
        EXPECT_EQ (check.refused, c.refused);
        EXPECT_EQ (check.title, c.title);
        EXPECT_EQ (check.message, c.message);
        EXPECT_EQ (check.reason, c.reason);
    }
}

// Leaving the Launch item is enough, whether another item follows or none. If the fetch fell
// between two ticks, Launch is never seen as the current name, and launchInstalled together with a
// change of item stands in for it. The pack named The Groundwork is not reached even when both
// signs are there.
TEST (DownloadRowRules, TheLaunchRuleAndTheEndOfAPause)
{
    // previous and current are the item names seen at two ticks in a row; an empty name means that
    // no item is in hand.
    struct { const char* previous; const char* current; bool launchInstalled; const char* pack; bool reached; } cases[] = {
        { "Launch", "Strings Films", false, "Strings",        true },    // the next item started
        { "Launch", "",              false, "Strings",        true },    // the Launch item was the last
        { "Launch", "Launch",        false, "Strings",        false },   // still on it
        { "",       "Launch",        false, "Strings",        false },
        { "Strings", "Strings Films", true, "Strings",        true },    // fetched between two ticks
        { "Strings", "Strings Films", false, "Strings",       false },
        { "Launch", "Strings Films", true,  "The Groundwork", false },
    };
    for (const auto& c : cases)
        EXPECT_EQ (isLaunchReached (c.previous, c.current, c.launchInstalled, c.pack), c.reached)
            << c.previous << " -> " << c.current << " " << c.launchInstalled << " " << c.pack;

    // Half a megabyte installed is an installed item: the entry stays.
    EXPECT_TRUE (isNothingInstalled (nullptr));
    // A group without an installed item counts as nothing, just like a missing entry.
    EXPECT_TRUE (isNothingInstalled (parse (R"(<item name="S"><installGroup dir="library" path="Challenges"/></item>)").get()));
    EXPECT_FALSE (isNothingInstalled (parse (R"(<item name="S"><installGroup dir="library" path="Challenges">
        <installItem name="Small" url="https://packs.test/s.zip" size="0.52"/></installGroup></item>)").get()));
}

TEST (DownloadLayoutNumbers, TheWindowTheListAndItsRows)
{
    using namespace DownloadLayout;

    // 967.2, 977.12, 520 and 500.5 (to even: 500).
    EXPECT_EQ (getListPanelBounds (992, 650, true), juce::Rectangle<int> (9, 69, 967, 520));
    // With the last argument false the panel is 10 wider and the viewport 13; position and height
    // stay the same.
    EXPECT_EQ (getListPanelBounds (992, 650, false), juce::Rectangle<int> (9, 69, 977, 520));
    EXPECT_EQ (getViewportBounds (992, 650, true), juce::Rectangle<int> (17, 78, 972, 500));
    EXPECT_EQ (getViewportBounds (992, 650, false), juce::Rectangle<int> (17, 78, 985, 500));
    // Halves go to the even neighbour. Adding a half and cutting off would give 3 here and still 4
    // for the next line, so the two are checked together.
    EXPECT_EQ (scaled (10, 0.25f), 2);   // 2.5 to even
    EXPECT_EQ (scaled (14, 0.25f), 4);   // 3.5 to even

    EXPECT_EQ (getRowTop (0), 3);
    // Rows repeat every 115 from a first top of 3.
    EXPECT_EQ (getRowTop (1), 118);
    EXPECT_EQ (getRowTop (2), 233);

    // Lines are drawn between rows only, so n rows have n - 1 of them, and none or one have no
    // line. Each lies 3 above the top of the row below it: 115 before 118, 230 before 233.
    EXPECT_TRUE (getSeparatorLines (0).isEmpty());
    EXPECT_TRUE (getSeparatorLines (1).isEmpty());
    EXPECT_EQ (getSeparatorLines (3), juce::Array<int> ({ 115, 230 }));
    // The line ends where the row's buttons do, at 872 + 70.
    EXPECT_EQ (getSeparatorEnd (992), 942);

    const auto row = getRowBounds (992);
    EXPECT_EQ (row.primaryButton, juce::Rectangle<int> (872, 8, 70, 40));
    // The second button begins where the first ends, at 8 + 40, and its label ends at the button's
    // left edge, 572 + 300.
    EXPECT_EQ (row.secondaryButton, juce::Rectangle<int> (872, 48, 70, 40));
    EXPECT_EQ (row.secondaryLabel, juce::Rectangle<int> (572, 56, 300, 24));
    EXPECT_EQ (row.progressBar, juce::Rectangle<int> (687, 16, 180, 20));
}

} // namespace
} // namespace tonequill::test
