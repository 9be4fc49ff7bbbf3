// The download manager's own folders: where the logs go, the part files'
// names, and what the list clears away when it opens.

#include "OnlineTestSupport.h"
#include "app/settings/OutsideXml.h"
#include "online/DownloadFolders.h"

namespace tonequill::test
{
namespace
{

class DownloadFoldersTest : public OnlineTest {};

TEST_F (DownloadFoldersTest, TheLogsGoToTheDesktopOnlyWhenThereIsOne)
{
    const auto desktop = getDesktopFolder();
    const auto fallback = getUserDataFolder().getChildFile ("Tonequill/Logs");
    // The test's home starts without a desktop, which is the case for the fallback folder.
    ASSERT_FALSE (desktop.exists());
    EXPECT_EQ (getDownloadLogFolder(), fallback);

    // An old log is trimmed to its last 128 KiB when it is opened.
    const auto logFile = fallback.getChildFile (kDownloaderLogName);
    ASSERT_TRUE (fallback.createDirectory());
    // 30000 lines of at least 14 bytes make 420,000 bytes or more, well over the 131,072 that are
    // kept.
    ASSERT_TRUE (logFile.replaceWithText (juce::String::repeatedString ("an older line\n", 30000)));
    openDownloadLog (logFile, "Downloader")->logMessage ("run");

    // The extra 200 bytes leave room for the heading and the new line, which are written after the
    // trimming.
    EXPECT_LE (logFile.getSize(), 128 * 1024 + 200);
    EXPECT_TRUE (logFile.loadFileAsString().contains ("Downloader"));
    EXPECT_TRUE (logFile.loadFileAsString().endsWith ("run\r\n"));
    EXPECT_FALSE (desktop.exists());   // never made for a log

    ASSERT_TRUE (desktop.createDirectory());
    // The folder is chosen anew at each call, so a desktop that appears later is used from then
    // on.
    EXPECT_EQ (getDownloadLogFolder(), desktop);
}

TEST_F (DownloadFoldersTest, APartFileIsNamedByTheSha1OfItsExactAddress)
{
    // This is the well-known SHA-1 test value for "abc", so part files keep their names from one
    // version of the program to the next.
    EXPECT_EQ (PartFiles::nameFor ("abc"), "a9993e364706816aba3e25717850c26c9cd0d89d");
    // The addresses differ only in the case of one letter; they may be different files on a server
    // and must not share a part.
    EXPECT_NE (PartFiles::nameFor ("https://packs.test/Films.zip"), PartFiles::nameFor ("https://packs.test/films.zip"));

    const auto part = PartFiles::of (getDownloadsFolder(), "abc");
    EXPECT_EQ (part.bytes, juce::File (contentFolder).getChildFile (".downloads/a9993e364706816aba3e25717850c26c9cd0d89d.part"));
    EXPECT_EQ (part.total.getFileName(), "a9993e364706816aba3e25717850c26c9cd0d89d.total");
    // Without a .total file the size is unknown, which is given as -1, since 0 could be a real
    // size.
    EXPECT_EQ (part.readTotal(), -1);
    ASSERT_TRUE (part.total.getParentDirectory().createDirectory());
    // The number does not fit in 32 bits, so it shows that sizes over 4 GiB survive the writing
    // and reading.
    ASSERT_TRUE (part.writeTotal (123456789012));
    EXPECT_EQ (part.readTotal(), 123456789012);
}

TEST_F (DownloadFoldersTest, OpeningTheListClearsLeftoversAndThePartsOfItemsNoLongerListed)
{
    const auto index = parseOutsideXml (R"(<packs><pack name="P"><group dir="library" path="Challenges">
        <item name="P" url="https://packs.test/listed.zip" urlSep="https://packs.test/listed-sep.zip"/>
        </group></pack></packs>)").root;
    ASSERT_NE (index, nullptr);

    const auto downloads = getDownloadsFolder();
    // This part belongs to the item's urlSep, not its url, so the clearing has to look at that
    // address too.
    const auto listed = PartFiles::of (downloads, "https://packs.test/listed-sep.zip");
    const auto gone = PartFiles::of (downloads, "https://packs.test/gone.zip");
    // Besides the parts there are two leftover staging folders, which go, and a file that is none
    // of the manager's, which stays.
    for (const auto& f : { listed.bytes, listed.total, gone.bytes, gone.total,
                           downloads.getChildFile ("staging/unpacked/Pack/Master.xml"),
                           downloads.getChildFile ("staging2/old/0"), downloads.getChildFile ("notes.txt") })
        makeFile (f);

    cleanDownloadsFolder (nullptr);   // without an index every part is kept
    EXPECT_TRUE (gone.bytes.exists());
    EXPECT_FALSE (downloads.getChildFile ("staging").exists());

    // With an index, a part stays only if its name comes from a listed address, and its .bytes and
    // .total files share the same fate.
    cleanDownloadsFolder (index.get());
    EXPECT_TRUE (listed.bytes.exists());
    EXPECT_TRUE (listed.total.exists());
    EXPECT_FALSE (gone.bytes.exists());
    EXPECT_FALSE (gone.total.exists());
    EXPECT_FALSE (downloads.getChildFile ("staging2").exists());
    EXPECT_TRUE (downloads.getChildFile ("notes.txt").exists());
}

} // namespace
} // namespace tonequill::test
