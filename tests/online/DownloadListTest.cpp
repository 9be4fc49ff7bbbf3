// The download window's list and rows against the local web service: the
// rows the index gives, a reply that is not an index, a download from the
// row's button to INSTALLED, a pause and its continuation, and a removal that
// takes exactly what the pack installed.

#include "DownloaderTestSupport.h"
#include "app/settings/ProgramFlags.h"
#include "app/settings/UsageEvents.h"
#include "online/DownloadLayout.h"
#include "online/DownloadWindow.h"
#include "online/PackIndex.h"
#include <map>
#include <stdexcept>
#include "online/InstallPlaces.h"

namespace tonequill::test
{
namespace
{

// The tests turn the message loop by hand, so a row changes during the helpers that run it.
// References handed out by openList, openChangedList and rowOf point into the window and die when
// another list is opened or the test ends.
class DownloadListTest : public DownloaderTest
{
protected:
    // Null until a list has been opened. rowOf and saveScreenshot use it without a check, so an
    // opening must come first.
    std::unique_ptr<DownloadComponent> window;

    void TearDown() override
    {
        // The window and its rows go first, so that none of them is alive while the base fixture
        // takes down its own part.
        window.reset();
        // The tests read an empty name as "no pack can be opened yet", so a name left behind would
        // spoil those checks.
        lastDownloadedPack = {};
        DownloaderTest::TearDown();
    }

    // The options are slash-separated settings that become part of the service's base address, so
    // one string decides which packs the index lists and how the service behaves. The read blocks,
    // and gives an empty string if the address cannot be opened.
    juce::String fetchIndex (const juce::String& options)
    {
        const auto base = service.base (options, tag);
        // The last argument overwrites an earlier value. A test that opens several lists needs
        // this, or the later ones would still point to the first case's options.
        setenv ("TONEQUILL_INFO_BASE", base.toRawUTF8(), 1);
        return juce::URL (base + "/scripts/app/infoRetriever.php").readEntireTextStream();
    }

    DownloadDisplayComponent& openList (const juce::String& options, bool autoStart = false, const juce::String& packToStart = {})
    {
        // The index is fetched and the new window built before the assignment destroys the old
        // one, so during a second opening both exist for a moment.
        window = std::make_unique<DownloadComponent> (fetchIndex (options), autoStart, packToStart);
        return window->getList();
    }

    /** The list of an index changed by the test first. */
    DownloadDisplayComponent& openChangedList (const juce::String& options, const std::function<void (juce::XmlElement&)>& change)
    {
        // The window takes the index as text, so the reply is parsed, changed as a tree and
        // written out again before it is handed over.
        auto changed = parsePackIndex (fetchIndex (options));
        EXPECT_NE (changed, nullptr);
        change (*changed);
        window = std::make_unique<DownloadComponent> (changed->toString(), false, juce::String());
        return window->getList();
    }

    DownloadItemComponent& rowOf (const juce::String& packName)
    {
        auto* found = window->getList().findRow (packName);
        // An ASSERT needs a function that returns void, and this one returns a reference. The
        // exception ends the test with the missing name in its message instead of letting a null
        // row be used.
        if (found == nullptr)
            throw std::runtime_error ("no row for " + packName.toStdString());
        return *found;
    }

    // triggerClick only posts the click, so the loop runs briefly to have it handled before this
    // returns. The tests depend on that: right after a click they check the bar's text or wait for
    // the row to be idle.
    static void click (juce::Button& button)
    {
        // A disabled button ignores a triggered click, and the test would then wait for something
        // that cannot happen. A failure here leaves this helper only, not the calling test.
        ASSERT_TRUE (button.isEnabled()) << button.getName();
        button.triggerClick();
        juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
    }

    /** Waits until the row is idle again, its run, pause or removal over. */
    static bool waitUntilIdle (DownloadItemComponent& packRow)
    {
        return turnMessageLoopUntil ([&packRow]
        {
            // A row that has not started yet meets all of these conditions too. The click must
            // therefore have been handled before the wait begins, or it would end at once and the
            // checks would see the old state.
            return ! packRow.isDownloadRunning() && packRow.primaryButton.isEnabled()
                   && ! packRow.isTimerRunning (DownloadItemComponent::progressTimer)
                   && ! packRow.isTimerRunning (DownloadItemComponent::pauseTimer)
                   && ! packRow.isTimerRunning (DownloadItemComponent::removalTimer);
        }, 60000);
    }

    void saveScreenshot (const juce::String& name)
    {
        // The bar takes up a new value on its own timer.
        turnMessageLoopUntil ([] { return false; }, 100);
        // The pictures go below the directory the tests are run from.
        const auto folder = juce::File::getCurrentWorkingDirectory().getChildFile ("screenshots");
        folder.createDirectory();
        const auto file = folder.getChildFile (name + ".png");
        // A JUCE file stream opens an existing file at its end, so without the deletion a new
        // picture would be appended to the old one's bytes.
        file.deleteFile();
        juce::FileOutputStream out (file);
        juce::PNGImageFormat().writeImageToStream (window->createComponentSnapshot (window->getLocalBounds()), out);
    }
};

TEST_F (DownloadListTest, OneRowPerPackButTheCorePack)
{
    auto& list = openList ("index=groundwork");
    juce::StringArray names;
    for (int i = 0; i < list.getNumRows(); ++i)
        names.add (list.getRow (i)->getPackName());
    EXPECT_FALSE (names.contains ("The Groundwork"));
    // More than one row is needed for the spacing check below to mean anything; with no rows the
    // loops would pass without testing.
    ASSERT_GT (list.getNumRows(), 1);
    EXPECT_EQ (list.getWidth(), DownloadLayout::kWindowWidth);
    EXPECT_EQ (list.getHeight(), list.getNumRows() * DownloadLayout::kRowHeight);
    // The first row starts at 3 and the next ones follow in steps of 115, so row 2 is expected at
    // 3 + 230 = 233.
    for (int i = 0; i < list.getNumRows(); ++i)
        EXPECT_EQ (list.getRow (i)->getY(), 3 + 115 * i);
    EXPECT_FALSE (list.problemLabel.isVisible());

    // Every pack is noted, and the list's log holds the record.
    const auto tracker = record->getFile().loadFileAsString();
    for (const auto& name : names)
        EXPECT_TRUE (tracker.contains ("<pack name=\"" + name + "\"/>")) << name;
    EXPECT_TRUE (getDownloadLogFolder().getChildFile (kDownloadListLogName).loadFileAsString().contains ("DownloadDisplay"));

    // The snapshot covers the window's local bounds, so this size also decides the size of the
    // picture.
    window->setSize (DownloadLayout::kWindowWidth, DownloadLayout::kWindowHeight);
    saveScreenshot ("download-window");
}

TEST_F (DownloadListTest, AReplyThatIsNotAnIndexSaysSoInPlaceOfTheRows)
{
    auto& list = openList ("index=500");
    EXPECT_EQ (list.getNumRows(), 0);
    EXPECT_TRUE (list.problemLabel.isVisible());
    EXPECT_EQ (list.problemLabel.getText(), "There was a problem connecting online");
    // The problem is told inside the list, and no message box comes on top of it.
    EXPECT_TRUE (boxes.isEmpty());
    saveScreenshot ("download-window-problem");
}

TEST_F (DownloadListTest, ARowDownloadsItsPackToInstalledAndRemovesIt)
{
    // It has to exist before the first click, or the start of the download would go unrecorded.
    const ScopedUsageEventRecorder events;
    openList ("packs=plain");
    auto& packRow = rowOf ("Plain Pack");
    EXPECT_EQ (packRow.getState(), PackState::notDownloaded);

    click (packRow.primaryButton);
    // The click has already been handled here, so the text shows the first stage of the run. The
    // close button stays locked from this point until the row is idle again.
    EXPECT_EQ (packRow.progressBar.shownText, "PREPARING");
    EXPECT_FALSE (window->closeButton.isEnabled());
    ASSERT_TRUE (waitUntilIdle (packRow));

    EXPECT_EQ (packRow.getState(), PackState::installed);
    // The pack's size stands in front of this ending, so the test does not tie itself to the
    // number.
    EXPECT_TRUE (packRow.progressBar.shownText.endsWith ("mb (INSTALLED)")) << packRow.progressBar.shownText;
    EXPECT_TRUE (window->closeButton.isEnabled());
    EXPECT_TRUE (lastDownloadedPack.isEmpty());   // it has no item named "Launch"
    // A file called Launch.mp4 has arrived, yet no pack was noted above: the name of the index
    // item counts, not the name of a file inside it.
    EXPECT_TRUE (contentFile ("Demonstrations/Plain Pack/Launch.mp4").existsAsFile());
    EXPECT_TRUE (boxes.isEmpty());
    // One start and one end, in this order, and nothing else up to this point.
    EXPECT_EQ (events.getNames(), juce::StringArray ({ "startDownload", "endDownload" }));

    click (packRow.primaryButton);   // "remove"
    // An installed row already counts as idle, so the test first waits for the removal to show
    // itself and then for its end.
    ASSERT_TRUE (turnMessageLoopUntil ([&packRow] { return packRow.progressBar.shownText == "REMOVING"; }));
    ASSERT_TRUE (waitUntilIdle (packRow));
    EXPECT_EQ (packRow.getState(), PackState::notDownloaded);
    EXPECT_EQ (packRow.getRecordEntry(), nullptr);
    EXPECT_TRUE (lastDownloadedPack.isEmpty());
    // The pack's own folders go, while the Challenges and Demonstrations folders that hold them
    // stay, since other packs can share them.
    EXPECT_FALSE (contentFile ("Challenges/Plain Pack").exists());
    EXPECT_FALSE (contentFile ("Demonstrations/Plain Pack").exists());
    EXPECT_TRUE (contentFile ("Challenges").isDirectory());
    EXPECT_TRUE (contentFile ("Demonstrations").isDirectory());
}

TEST_F (DownloadListTest, ThePackCanBeOpenedOnceItsLaunchItemHasArrived)
{
    // The films item, small enough to arrive between two ticks, named "Launch".
    openChangedList ("packs=plain", [] (juce::XmlElement& changedIndex)
    {
        // From the root this is the first pack, its second group and that group's first item. Only
        // the name changes, so the item's address in the index stays as it was.
        changedIndex.getChildElement (0)->getChildElement (1)->getChildElement (0)->setAttribute ("name", "Launch");
    });
    auto& packRow = rowOf ("Plain Pack");
    click (packRow.primaryButton);
    ASSERT_TRUE (waitUntilIdle (packRow));
    EXPECT_EQ (packRow.getState(), PackState::installed);
    EXPECT_EQ (lastDownloadedPack, "Plain Pack");
}

TEST_F (DownloadListTest, APackShownAsTheCorePackCannotBeStarted)
{
    openChangedList ("packs=plain", [] (juce::XmlElement& changedIndex)
    {
        // The name attribute stays "Plain Pack", so rowOf still finds the row; the display name
        // alone makes it count as the core pack.
        changedIndex.getChildElement (0)->setAttribute ("displayName", "The Groundwork");
    });
    auto& packRow = rowOf ("Plain Pack");
    EXPECT_FALSE (packRow.primaryButton.isEnabled());
    // Switching all buttons off and on again must not enable the core pack's button by accident,
    // while the close button does come back.
    window->setButtonsEnabled (false);
    window->setButtonsEnabled (true);
    EXPECT_FALSE (packRow.primaryButton.isEnabled());
    EXPECT_TRUE (window->closeButton.isEnabled());
}

TEST_F (DownloadListTest, NoConnectionAndMissingItemsAreToldAfterTheRowIsRefreshed)
{
    // Both runs fail, the first for want of a connection and the second with an item missing, and
    // each has its own title.
    struct { const char* options; const char* title; } cases[] = {
        { "packs=plain/probe=refused", "There appears to be a problem connecting to the internet" },
        { "packs=plain/items=nolength/only=g2i1-Plain-Pack.zip", "One or more items in the download didn't make it" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.options);
        // The name is cut down to lower-case letters, so "packs=plain/probe=refused" becomes
        // "packsplainproberefused" and the two cases get different names.
        startAfresh (juce::String (c.options).retainCharacters ("abcdefghijklmnopqrstuvwxyz"));
        // The count below is for this case alone, so a box from the case before must not remain.
        boxes.clear();
        openList (c.options);
        auto& packRow = rowOf ("Plain Pack");
        click (packRow.primaryButton);
        ASSERT_TRUE (waitUntilIdle (packRow));
        ASSERT_EQ (boxes.size(), 1);
        EXPECT_EQ (boxes[0].title, c.title);
        // The status tells that the run is over, not that it succeeded; the state checked next
        // shows that the pack is still incomplete.
        EXPECT_EQ (packRow.getStatus(), "finished");
        EXPECT_NE (packRow.getState(), PackState::installed);
    }
}

TEST_F (DownloadListTest, APauseKeepsWhatArrivedAndContinueFinishesThePack)
{
    openList ("packs=big/items=throttle/only=g2i1-Big-Pack.zip/rate=32768/interval=10");
    auto& packRow = rowOf ("Big Pack");
    click (packRow.primaryButton);

    // The bar moves during the throttled item.
    ASSERT_TRUE (turnMessageLoopUntil ([&packRow] { return packRow.progressBar.shownText.contains (" mb ("); }));
    // One reading could come from a bar that was set once and then stood still. A later, higher
    // value shows that it follows the transfer.
    const auto firstProgress = packRow.progress;
    ASSERT_TRUE (turnMessageLoopUntil ([&packRow, firstProgress] { return packRow.progress > firstProgress; }));
    saveScreenshot ("download-window-progress");

    click (packRow.primaryButton);   // "pause"
    // The button is locked until the pause has taken effect, so a further click cannot be taken
    // for "continue" too early.
    EXPECT_FALSE (packRow.primaryButton.isEnabled());
    // The run may stop before the loop looks at the text again, so a download that has already
    // ended counts as well as the word itself.
    ASSERT_TRUE (turnMessageLoopUntil ([&packRow] { return packRow.progressBar.shownText == "PAUSING" || ! packRow.isDownloadRunning(); }));
    ASSERT_TRUE (waitUntilIdle (packRow));
    EXPECT_EQ (packRow.getState(), PackState::partial);
    EXPECT_TRUE (packRow.secondaryButton.isVisible());
    EXPECT_TRUE (packRow.progressBar.shownText.endsWith ("mb (PAUSED)")) << packRow.progressBar.shownText;
    // The lessons arrived: less than a megabyte, and the entry keeps them.
    ASSERT_NE (packRow.getRecordEntry(), nullptr);
    EXPECT_FALSE (isNothingInstalled (packRow.getRecordEntry()));

    click (packRow.primaryButton);   // "continue"
    ASSERT_TRUE (waitUntilIdle (packRow));
    EXPECT_EQ (packRow.getState(), PackState::installed);
    EXPECT_TRUE (boxes.isEmpty());
}

TEST_F (DownloadListTest, APauseBeforeAnythingArrivedDropsTheEntry)
{
    // The delay keeps the reply back long enough for the second click to come before any item has
    // arrived.
    openList ("packs=plain/delay=1500");
    auto& packRow = rowOf ("Plain Pack");
    click (packRow.primaryButton);
    click (packRow.primaryButton);   // "pause" while PREPARING shows
    ASSERT_TRUE (waitUntilIdle (packRow));
    EXPECT_EQ (packRow.getState(), PackState::notDownloaded);
    EXPECT_EQ (packRow.getRecordEntry(), nullptr);
    // The record is opened afresh here, so the entry must be gone from the file and not just from
    // the row's view of it.
    EXPECT_EQ (DownloadRecord::open()->findEntry ("Plain Pack"), nullptr);
}

TEST_F (DownloadListTest, TheAutomaticStartStartsTheNamedPackOnly)
{
    openList ("packs=plain,extras", true, "Plain Pack");
    auto& packRow = rowOf ("Plain Pack");
    // The start comes by itself some time after the opening. Until then the row looks idle, so
    // waiting for idle alone could end before the download began.
    ASSERT_TRUE (turnMessageLoopUntil ([&packRow] { return packRow.isDownloadRunning(); }, 5000));
    ASSERT_TRUE (waitUntilIdle (packRow));
    EXPECT_EQ (packRow.getState(), PackState::installed);
    EXPECT_EQ (rowOf ("Groundwork Extras").getState(), PackState::notDownloaded);
}

} // namespace
} // namespace tonequill::test

namespace tonequill::test
{
namespace
{

/** A content folder with the core course, two packs of their own, an
    integration pack's lesson inside the core pack, a pack placed with
    `makeDir` and `fileExtension` at the top of the content folder, and the
    user's own file beside a pack's sheet in Documents. */
class DownloadRemovalTest : public OnlineTest
{
protected:
    // Nothing is fetched from these addresses: the packs count as installed because their files
    // are on disk when the list opens. Pack C's item shows how a location is put together: an
    // empty path, the folder "Bank", then "Extra" with "xml" gives Bank/Extra.xml.
    const juce::String index = R"(<packs>
        <pack name="Pack A" displayName="Pack A">
          <group dir="library" path="Challenges"><item name="Pack A" url="https://packs.test/a1.zip" size="1"/></group>
          <group dir="library" path="Demonstrations"><item name="Pack A" url="https://packs.test/a2.zip" size="1"/></group>
        </pack>
        <pack name="Pack B" displayName="Pack B">
          <group dir="library" path="Challenges"><item name="Pack B" url="https://packs.test/b1.zip" size="1"/></group>
          <group dir="documents" path="Tonequill"><item name="B Sheet" fileExtension="txt" url="https://packs.test/b2.zip" size="1"/></group>
        </pack>
        <pack name="Extras" displayName="Extras">
          <group dir="library" path="Challenges/The Groundwork"><item name="Extra Lesson" url="https://packs.test/e1.zip" size="1"/></group>
        </pack>
        <pack name="Pack C" displayName="Pack C">
          <group dir="library" path=""><item name="Extra" makeDir="Bank" fileExtension="xml" url="https://packs.test/c1.zip" size="1"/></group>
        </pack>
      </packs>)";

    // The item "Pack B" is a whole folder, so both files below it belong to the pack. Bank holds a
    // file of Pack C next to a foreign one, which has to survive.
    const juce::StringArray contentFiles { "Challenges/The Groundwork/Master.xml",
                                           "Challenges/The Groundwork/01 Meet the Synth/01 Tour/Index.xml",
                                           "Challenges/The Groundwork/Extra Lesson/Index.xml",
                                           "Challenges/Pack A/Master.xml",
                                           "Challenges/Pack B/Master.xml",
                                           "Challenges/Pack B/01 Level/01 Lesson/Index.xml",
                                           "Demonstrations/Pack A/Launch.mp4",
                                           "Bank/Extra.xml",
                                           "Bank/Someone Else's.xml" };
    const juce::StringArray documentFiles { "Tonequill/My Notes.txt", "Tonequill/B Sheet.txt" };

    std::unique_ptr<DownloadDisplayComponent> list;

    // The files must be in place before a test opens the list, because the opening compares the
    // index with the disk. A failed ASSERT here keeps the test body from running.
    void SetUp() override
    {
        OnlineTest::SetUp();
        for (const auto& f : contentFiles)
            ASSERT_TRUE (writeOwnText (contentFile (f)));
        for (const auto& f : documentFiles)
            ASSERT_TRUE (writeOwnText (getInstallRoot ("documents").getChildFile (f)));
    }

    void TearDown() override
    {
        list.reset();
        OnlineTest::TearDown();
    }

    static bool writeOwnText (const juce::File& file)
    {
        // Each text contains the file's own name, so comparing texts also reveals a file
        // overwritten with another's content.
        return file.getParentDirectory().createDirectory().wasOk() && file.replaceWithText ("the bytes of " + file.getFileName());
    }

    /** Every file under the content folder and Documents with its text. */
    std::map<juce::String, juce::String> allFiles() const
    {
        // A key joins root and relative path, as in "library:Bank/Extra.xml". The download record
        // is left out, since a removal is meant to change it.
        std::map<juce::String, juce::String> files;
        for (const auto* rootName : { "library", "documents" })
        {
            const auto folder = getInstallRoot (rootName);
            for (const auto& f : folder.findChildFiles (juce::File::findFiles, true))
                if (f.getFileName() != "localDownloadRecord.xml")
                    files[juce::String (rootName) + ":" + f.getRelativePathFrom (folder)] = f.loadFileAsString();
        }
        return files;
    }

    void removePack (const juce::String& packName)
    {
        auto* row = list->findRow (packName);
        ASSERT_NE (row, nullptr);
        // On a pack that is not installed the same button would start a download, so the state is
        // checked before the click.
        ASSERT_EQ (row->getState(), PackState::installed) << packName;
        row->primaryButton.triggerClick();   // "remove"
        // Two waits are needed: before the click is handled the timer is not running either, so
        // the second condition alone would hold at once.
        ASSERT_TRUE (turnMessageLoopUntil ([row] { return row->isTimerRunning (DownloadItemComponent::removalTimer); }));
        ASSERT_TRUE (turnMessageLoopUntil ([row] { return ! row->isTimerRunning (DownloadItemComponent::removalTimer); }));
        EXPECT_EQ (row->getState(), PackState::notDownloaded);
    }
};

TEST_F (DownloadRemovalTest, ARemovalDeletesExactlyThePacksOwnItems)
{
    // The files to disappear are written as keys of allFiles. "Extras" has its lesson inside the
    // core pack's folder, so the rest of that folder must remain.
    struct { const char* pack; juce::StringArray gone; } cases[] = {
        { "Pack B", { "library:Challenges/Pack B/Master.xml", "library:Challenges/Pack B/01 Level/01 Lesson/Index.xml",
                      "documents:Tonequill/B Sheet.txt" } },
        { "Extras", { "library:Challenges/The Groundwork/Extra Lesson/Index.xml" } },
        { "Pack C", { "library:Bank/Extra.xml" } },
    };

    // One list serves all the cases, so each removal works on what the ones before it left, as in
    // a single session.
    list = std::make_unique<DownloadDisplayComponent> (index, false, juce::String());
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.pack);
        auto expected = allFiles();
        // erase returns the number of keys removed, so 1 also proves that the file was there
        // before the removal.
        for (const auto& gone : c.gone)
            ASSERT_EQ (expected.erase (gone), 1u) << gone;

        removePack (c.pack);
        // Comparing the whole map catches a foreign file that was deleted, changed or added, not
        // just a pack file left behind.
        EXPECT_EQ (allFiles(), expected);
    }
    EXPECT_TRUE (contentFile ("Challenges").isDirectory());
    EXPECT_TRUE (getInstallRoot ("documents").getChildFile ("Tonequill").isDirectory());

    // Opened again, the removed packs stay removed; Pack A is still installed.
    list = std::make_unique<DownloadDisplayComponent> (index, false, juce::String());
    EXPECT_EQ (list->findRow ("Pack A")->getState(), PackState::installed);
    for (const auto& c : cases)
        EXPECT_EQ (list->findRow (c.pack)->getState(), PackState::notDownloaded) << c.pack;
}

} // namespace
} // namespace tonequill::test
