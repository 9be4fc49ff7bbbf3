// The download thread against the local web service: the jobs it builds,
// what each kind of faulty item leads to, items installed whole or not at
// all, no connection, and where the items land.

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>
#include "DownloaderTestSupport.h"
#include "app/settings/OutsideXml.h"
#include "online/FreeSpace.h"

namespace tonequill::test
{
namespace
{

// The lessons archive is item (0, 0) of the Plain Pack and the films archive is item (1, 0). Most
// faults are put on the films, so that the lessons show whether the rest of the run carries on.
const juce::String lessonsArchive ("g1i1-Plain-Pack.zip"), filmsArchive ("g2i1-Plain-Pack.zip");

// Paths relative to the fixture's root, as filesWritten() lists them.
const juce::StringArray lessons { "system/Tonequill/Challenges/Plain Pack/01 First Sounds/01 Hello Filter/Index.xml",
                                  "system/Tonequill/Challenges/Plain Pack/Master.xml" };
// The order matters to the test of the failed move: films[0] lies in the lesson folder that gets
// locked, films[1] further up in the pack's folder.
const juce::StringArray films { "system/Tonequill/Demonstrations/Plain Pack/01 First Sounds/01 Hello Filter/Demo.mp4",
                                "system/Tonequill/Demonstrations/Plain Pack/Launch.mp4" };

// Merges the lists of expected files and sorts them, case counting, since the comparison with
// filesWritten() goes by position too.
juce::StringArray joined (std::initializer_list<const juce::StringArray*> parts)
{
    juce::StringArray all;
    for (const auto* part : parts)
        all.addArray (*part);
    all.sort (false);
    return all;
}

/** A folder that refuses new and removed entries while this lives: through
    its permissions, and for root, whom permissions do not stop, through the
    file system's immutable flag. */
class ScopedLockedFolder
{
public:
    // The permissions are changed before the flag is set, because the mode of an immutable folder
    // can no longer be changed. The destructor goes the opposite way.
    explicit ScopedLockedFolder (juce::File folderToLock) : folder (std::move (folderToLock))
    {
        ::chmod (folder.getFullPathName().toRawUTF8(), 0555);
        setImmutable (true);
    }

    ~ScopedLockedFolder()
    {
        // First the flag, then the permissions; the other way round the folder would stay at 0555
        // for root.
        setImmutable (false);
        ::chmod (folder.getFullPathName().toRawUTF8(), 0755);
    }

    // Tries it out by creating a file, since setting the flag can fail without a word, for
    // instance on a file system that does not know it. A probe that could be created is removed
    // again, so the folder's contents stay as they were.
    bool isLocked() const
    {
        const auto probe = folder.getChildFile ("probe");
        if (! probe.create().wasOk())
            return true;
        probe.deleteFile();
        return false;
    }

private:
    void setImmutable (bool on) const
    {
        // For any other user the permissions are enough, and setting the flag takes a privilege
        // such a user normally lacks.
        if (::geteuid() != 0)
            return;
        const int fd = ::open (folder.getFullPathName().toRawUTF8(), O_RDONLY | O_DIRECTORY);
        if (fd < 0)
            return;
        int flags = 0;
        // The current flags are read first and only the one bit is changed, so whatever else is
        // set on the folder survives both the locking and the unlocking.
        if (::ioctl (fd, FS_IOC_GETFLAGS, &flags) == 0)
        {
            flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
            ::ioctl (fd, FS_IOC_SETFLAGS, &flags);
        }
        ::close (fd);
    }

    juce::File folder;
};

//==============================================================================
TEST_F (DownloaderTest, JobsFollowTheIndexInOrderAndTheRecordThroughTheOneMatchingRule)
{
    // The second item has both plain and "Sep" values, and the job is expected to take the latter.
    // The third has the first one's name but lies in another group, so a match by name alone would
    // wrongly count it as installed.
    const auto parsedPack = parseOutsideXml (R"(
        <pack name="Strings">
          <group dir="library" path="Challenges">
            <item name="Strings" url="https://packs.test/a.zip" size="10" sha256="ab12"/>
            <item name="Strings Films" url="https://packs.test/b.zip" urlSep="https://packs.test/b-sep.zip"
                  size="1" sizeSep="2.5" makeDir="More" copyTo="documents" fileExtension="txt"/>
          </group>
          <group dir="documents" path="Tonequill">
            <item name="Strings" url="https://packs.test/c.zip" size="0.5"/>
          </group>
        </pack>)").root;
    // Recorded under an older, longer path: the first item counts as installed.
    const auto parsedEntry = parseOutsideXml (R"(
        <item name="Strings">
          <installGroup dir="library" path="Application Support/Resources/Challenges">
            <installItem name="Strings" url="https://packs.test/a.zip" size="10.4"/>
          </installGroup>
          <installGroup dir="documents" path="Tonequill"/>
        </item>)").root;
    ASSERT_NE (parsedPack, nullptr);
    ASSERT_NE (parsedEntry, nullptr);

    // The jobs expected, in the order of the index across both groups. The size is the index's
    // with the 4 percent margin, so 2.5 gives 2.6; attributes that are absent come out as empty
    // strings.
    struct { const char* name; const char* url; const char* dir; const char* path; const char* makeDir;
             const char* copyTo; const char* extension; const char* sha256; float size; bool installed; } expected[] = {
        { "Strings",       "https://packs.test/a.zip",     "library",   "Challenges", "",     "",          "",    "ab12", 10.0f * 1.04f, true },
        { "Strings Films", "https://packs.test/b-sep.zip", "library",   "Challenges", "More", "documents", "txt", "",     2.5f * 1.04f,  false },
        { "Strings",       "https://packs.test/c.zip",     "documents", "Tonequill",  "",     "",          "",    "",     0.5f * 1.04f,  false },
    };

    // This downloader is never started; buildJobs alone is under test, with the pack and the entry
    // passed in directly.
    Downloader jobsOnly (row);
    jobsOnly.buildJobs (*parsedPack, parsedEntry.get());
    // Ends the test here if the number is off, as the loop asks for jobs 0 to 2.
    ASSERT_EQ (jobsOnly.getNumJobs(), 3);
    for (int i = 0; i < 3; ++i)
    {
        const auto& job = jobsOnly.getJob (i);
        const auto& e = expected[i];
        EXPECT_EQ (job.name, e.name) << i;
        EXPECT_EQ (job.url, e.url) << i;
        EXPECT_EQ (job.dir, e.dir) << i;
        EXPECT_EQ (job.path, e.path) << i;
        EXPECT_EQ (job.makeDir, e.makeDir) << i;
        EXPECT_EQ (job.copyTo, e.copyTo) << i;
        EXPECT_EQ (job.fileExtension, e.extension) << i;
        EXPECT_EQ (job.sha256, e.sha256) << i;
        // Compared exactly: the expected value comes from the same float multiplication.
        EXPECT_EQ (job.sizeMegabytes, e.size) << i;
        EXPECT_EQ (job.alreadyInstalled, e.installed) << i;
    }

    // Without an entry nothing counts as installed, so the first job, installed a moment ago, is
    // to be fetched again.
    jobsOnly.buildJobs (*parsedPack, nullptr);
    EXPECT_EQ (jobsOnly.getNumJobs(), 3);   // rebuilt, not added to
    EXPECT_FALSE (jobsOnly.getJob (0).alreadyInstalled);
}

//==============================================================================
struct FaultCase
{
    const char* what;
    const char* options;       // the service's options; the fault is the films' only, unless allItems
    bool checksum;             // the index keeps the films' "sha256"
    const char* status;
    // A failed item is tried a second time in the same run, which is why most faults show 2.
    int gets;                  // GETs of the counted archive
    bool filmsRecorded;
    // Everything the run leaves on disk, given as pointers to the lists above.
    std::initializer_list<const juce::StringArray*> files;
    const char* logLine;       // a part of a line of the log
    bool allItems = false;     // the fault is every item's, and every item's GETs are counted
    const char* counted = nullptr;   // the archive counted, when not the films'
};

// The GET counts follow from one retry per item. A redirect costs 2 within a single attempt, the
// first address and its target. The loop uses up kMaxRedirects + 1 requests in each of its two
// attempts. A bad install folder or path is refused before any request, hence 0, and there the
// lessons are at fault while the films install. Rows without the checksum let the archive through
// to the checks of the zip itself.
const FaultCase faultCases[] = {
    { "normal",            "items=normal",      true,  "finished",            1, true,  { &lessons, &films }, "uncompressed" },
    { "no length",         "items=nolength",    true,  "finishedWithMissing", 2, false, { &lessons }, "DOWNLOAD FAIL FOR Plain Pack: streamSize is -1 download size is 0" },
    { "short body",        "items=short",       true,  "finishedWithMissing", 2, false, { &lessons }, "download size is" },
    { "404 page",          "items=404/errlen=5000", true, "finishedWithMissing", 2, false, { &lessons }, "DOWNLOAD FAIL FOR Plain Pack: status code 404" },
    { "500 page",          "items=500/errlen=5000", true, "finishedWithMissing", 2, false, { &lessons }, "DOWNLOAD FAIL FOR Plain Pack: status code 500" },
    { "not a zip",         "items=notzip",      false, "finishedWithMissing", 2, false, { &lessons }, "REFUSED Plain Pack: it is not a zip archive" },
    { "flipped, checked",  "items=flip",        true,  "finishedWithMissing", 2, false, { &lessons }, "CHECKSUM FAIL FOR Plain Pack" },
    // Nothing but the checksum can tell a changed byte inside a stored entry.
    { "flipped, unchecked","items=flip",        false, "finished",            1, true,  { &lessons, &films }, "uncompressed" },
    { "truncated",         "items=truncated",   false, "finishedWithMissing", 2, false, { &lessons }, "REFUSED Plain Pack: it is not a zip archive" },
    { "parent entries",    "items=zipslip",     false, "finishedWithMissing", 2, false, { &lessons }, "is not a plain relative name" },
    { "absolute entry",    "items=zipabsolute", false, "finishedWithMissing", 2, false, { &lessons }, "is not a plain relative name" },
    { "link entry",        "items=zipsymlink",  false, "finishedWithMissing", 2, false, { &lessons }, "is a symbolic link" },
    { "empty archive",     "items=emptyzip",    false, "finishedWithMissing", 2, false, { &lessons }, "it holds no files to install" },
    { "only metadata",     "items=macosx",      false, "finishedWithMissing", 2, false, { &lessons }, "it holds no files to install" },
    { "fails once",        "items=failonce",    true,  "finished",            2, true,  { &lessons, &films }, "DOWNLOAD FAIL: no inputstream for Plain Pack" },
    // Two items of one name, in two groups, are each retried.
    { "each fails once",   "items=failonce",    true,  "finished",            4, true,  { &lessons, &films }, "uncompressed", true },
    { "redirect",          "items=redirect302", true,  "finished",            2, true,  { &lessons, &films }, "uncompressed" },
    { "redirect loop",     "items=loop",        true,  "finishedWithMissing", 2 * (Downloader::kMaxRedirects + 1), false, { &lessons }, "DOWNLOAD FAIL: no inputstream for Plain Pack" },
    { "unknown dir",       "index=baddir",      true,  "finishedWithMissing", 0, true,  { &films }, "REFUSED Plain Pack: the install folder \"system\"", false, "g1i1-Plain-Pack.zip" },
    { "parent path",       "index=dotdotpath",  true,  "finishedWithMissing", 0, true,  { &films }, "REFUSED Plain Pack: the path \"../../Outside\"", false, "g1i1-Plain-Pack.zip" },
};

TEST_F (DownloaderTest, EachItemFaultEndsAsItShould)
{
    for (const auto& c : faultCases)
    {
        SCOPED_TRACE (c.what);
        // The case's name becomes part of a folder name, so spaces and commas are replaced:
        // "flipped, checked" turns into "flipped--checked".
        startAfresh (juce::String (c.what).replaceCharacters (" ,", "--"));
        const bool indexVariant = juce::String (c.options).startsWith ("index=");
        // Item faults are narrowed to the films, as in "items=short/only=g2i1-Plain-Pack.zip".
        // Options for the index change the index itself and have no archive to narrow to.
        usePack ("plain", juce::String (c.options) + (c.allItems || indexVariant ? "" : "/only=" + filmsArchive));
        // Done after usePack, which provides the pack, and before the run builds its jobs from it.
        // With the checksum in place a damaged archive would be turned down before anyone opens
        // it.
        if (! c.checksum)
            item (1, 0).removeAttribute ("sha256");

        EXPECT_EQ (runOnce(), c.status);
        // An empty name counts the GETs of all archives, which the case with a fault on every item
        // needs: two items with two attempts each make 4.
        EXPECT_EQ (countGets (c.allItems ? juce::String() : juce::String (c.counted != nullptr ? c.counted : filmsArchive)),
                   c.gets);
        EXPECT_EQ (isRecorded (1, 0), c.filmsRecorded);
        // The whole list is compared, so half an item or a leftover working file would show as
        // well.
        EXPECT_EQ (filesWritten(), joined (c.files));
        EXPECT_TRUE (lastRunLog().joinIntoString ("\n").contains (c.logLine)) << lastRunLog().joinIntoString ("\n");
    }

    // The hostile archives wrote nothing outside their folders either.
    EXPECT_FALSE (juce::File ("/tmp/tonequill-web-symlink").exists());
    // The folder may hold files of other test processes; only names with this process's id count.
    for (const auto& f : juce::File ("/tmp/tonequill-web-absolute").findChildFiles (juce::File::findFiles, false))
        EXPECT_FALSE (f.getFileName().contains ("-" + juce::String ((int) getpid()))) << f.getFullPathName();
}

TEST_F (DownloaderTest, AnItemThatDoesNotFitOnTheDiskIsMissing)
{
    usePack ("plain", "items=normal");
    const auto filmsFolder = juce::File (contentFolder).getChildFile ("Demonstrations");
    // The films' folder and all below it report 1000 bytes, everything else 1 << 30, about a
    // gigabyte. The archive itself therefore arrives without trouble, and the item fails only when
    // it is to be unpacked into its place.
    const ScopedFreeSpace space ([filmsFolder] (const juce::File& folder) { return folder == filmsFolder || folder.isAChildOf (filmsFolder) ? 1000 : 1 << 30; });

    EXPECT_EQ (runOnce(), "finishedWithMissing");
    // The lack of space is handled like any other fault of an item: fetched, refused, fetched once
    // more, then given up.
    EXPECT_EQ (countGets (filmsArchive), 2);
    EXPECT_FALSE (isRecorded (1, 0));
    EXPECT_TRUE (isRecorded (0, 0));
    EXPECT_TRUE (lastRunLog().joinIntoString ("\n").contains ("bytes do not fit in the 1000 bytes free"));
}

TEST_F (DownloaderTest, AnItemRetriedOnceIsNotRetriedByALaterRunOfTheSameDownloader)
{
    usePack ("plain", "items=nolength/only=" + filmsArchive);

    EXPECT_EQ (runOnce(), "finishedWithMissing");
    EXPECT_EQ (countGets (filmsArchive), 2);

    EXPECT_EQ (runOnce(), "finishedWithMissing");
    // One GET more, not two: the downloader remembers across runs that this item has had its
    // retry, and the second run makes a single attempt.
    EXPECT_EQ (countGets (filmsArchive), 3);
    EXPECT_EQ (countGets (lessonsArchive), 1);   // recorded in the first run, skipped in the second
}

//==============================================================================
TEST_F (DownloaderTest, ACorruptArchiveOverAnInstalledItemLeavesItsFilesByteForByte)
{
    for (const auto& film : films)
        ASSERT_TRUE (root.getChildFile (film).getParentDirectory().createDirectory());
    // Each file's text names its own path, so files that ended up swapped would be noticed.
    for (const auto& film : films)
        ASSERT_TRUE (root.getChildFile (film).replaceWithText ("the film installed before, " + film));

    usePack ("plain", "items=truncated/only=" + filmsArchive);
    // Without the checksum the truncated archive gets as far as the zip check, the last step
    // before the installed files could be touched.
    item (1, 0).removeAttribute ("sha256");
    EXPECT_EQ (runOnce(), "finishedWithMissing");

    for (const auto& film : films)
        EXPECT_EQ (root.getChildFile (film).loadFileAsString(), "the film installed before, " + film);
    // The lessons were still installed, and beside the old films there is nothing left over from
    // the failed attempt.
    EXPECT_EQ (filesWritten(), joined ({ &lessons, &films }));
}

TEST_F (DownloaderTest, AMoveThatFailsPutsTheOldTreeBackAndTheItemIsMissing)
{
    for (const auto& film : films)
    {
        ASSERT_TRUE (root.getChildFile (film).getParentDirectory().createDirectory());
        ASSERT_TRUE (root.getChildFile (film).replaceWithText ("old " + film));
    }

    // The film of the lesson folder cannot be replaced; "Launch.mp4", one
    // folder up, is replaced first and must come back.
    usePack ("plain", "items=normal");
    {
        // The lock is released at the end of this block, before the files are examined. It also
        // goes when the test is skipped, so the folder can be cleaned up in either case.
        const ScopedLockedFolder locked (root.getChildFile (films[0]).getParentDirectory());
        if (! locked.isLocked())
            GTEST_SKIP() << "this file system cannot lock a folder";

        // Each attempt gets as far as moving files and has to undo it, so the old tree must come
        // through two rounds of this.
        EXPECT_EQ (runOnce(), "finishedWithMissing");
    }

    // This covers both sides of the undo: films[0] could not be moved at all, films[1] had been
    // replaced already and was put back.
    for (const auto& film : films)
        EXPECT_EQ (root.getChildFile (film).loadFileAsString(), "old " + film);
    EXPECT_FALSE (isRecorded (1, 0));
    EXPECT_EQ (countGets (filmsArchive), 2);
    const auto lines = lastRunLog().joinIntoString ("\n");
    // The log must name the step before the replacing: the old film cannot be set aside, because
    // that takes an entry out of the locked folder.
    EXPECT_TRUE (lines.contains ("Uncompress failed: cannot move " + root.getChildFile (films[0]).getFullPathName() + " aside"))
        << lines;
    EXPECT_EQ (filesWritten(), joined ({ &lessons, &films }));
}

//==============================================================================
TEST_F (DownloaderTest, WithoutAConnectionNothingIsTouched)
{
    usePack ("plain");
    // The run's first contact goes to this address, so it ends at the connection check and does
    // not get to the jobs.
    setenv ("TONEQUILL_INFO_BASE", service.closedBase().toRawUTF8(), 1);

    EXPECT_EQ (runOnce(), "finishedNoInternet");
    // The complete log: no index line, so no job was begun.
    EXPECT_EQ (lastRunLog(), juce::StringArray ({ "run", "bad connection", "finish" }));
    EXPECT_EQ (countGets(), 0);
    // The row hears of the status and of no recording.
    EXPECT_EQ (row.calls, juce::StringArray ({ "status finishedNoInternet" }));
    EXPECT_TRUE (filesWritten().isEmpty()) << filesWritten().joinIntoString ("\n");
}

TEST_F (DownloaderTest, AnItemAlreadyRecordedIsSkippedWithoutAGet)
{
    usePack ("plain");
    makeDownloader();
    // Recorded straight from the downloader's own jobs, without a transfer and without any files
    // on disk. The run goes by the record alone and does not look for the files.
    for (int i = 0; i < downloader->getNumJobs(); ++i)
        ASSERT_TRUE (record->recordDownload (*row.entry, downloader->getJob (i)));

    EXPECT_EQ (runOnce(), "finished");
    // Two lines per job, and nothing about a request or an archive between them.
    EXPECT_EQ (lastRunLog(), juce::StringArray ({ "run", "good connection", "index: 0", "already installed",
                                                  "index: 1", "already installed", "finish" }));
    EXPECT_EQ (countGets(), 0);
    // An item that is skipped is not reported to the row as recorded again.
    EXPECT_EQ (row.calls, juce::StringArray ({ "status finished" }));
}

//==============================================================================
TEST_F (DownloaderTest, MakeDirCopyToAndAnotherFileSystemPlaceTheItems)
{
    // Documents on another file system, when the machine has one: the item
    // is then copied beside its place and renamed, and what it replaces is
    // moved aside beside its place.
    const juce::File otherVolume ("/dev/shm");
    // The process id keeps test runs at the same time out of each other's folder.
    const auto documents = otherVolume.getChildFile ("tonequill-documents-" + juce::String ((int) getpid()));
    // The folder is created only when the other volume exists. Without one the test still runs,
    // with Documents where the fixture puts it, and the same results are expected.
    const bool crossing = otherVolume.isDirectory() && documents.createDirectory().wasOk();
    if (crossing)
        setenv ("TONEQUILL_DOCUMENTS", documents.getFullPathName().toRawUTF8(), 1);

    // An older sheet is there: it is set aside on its own file system and replaced.
    makeFile (getDocumentsFolder().getChildFile ("Tonequill/Cheat Sheet.txt"));

    usePack ("placement");
    EXPECT_EQ (runOnce(), "finished");

    const juce::File content (contentFolder);
    EXPECT_TRUE (content.getChildFile ("Challenges/Placement Pack/Master.xml").existsAsFile());
    // The item is found here and in the system data folder: "copyTo" adds a second place and
    // leaves the first one filled.
    EXPECT_TRUE (content.getChildFile ("Preset Staging/Bank A/Placement Pads/Warm Pad.xml").existsAsFile());
    EXPECT_TRUE (getSystemDataFolder().getChildFile ("Vireon/Presets/Placement Pads/Warm Pad.xml").existsAsFile());
    // The bytes are the archive's, so the older sheet was replaced and not kept.
    EXPECT_EQ (getDocumentsFolder().getChildFile ("Tonequill/Cheat Sheet.txt").loadFileAsString(),
               fixtureEntry ("placement", "g2i1-Cheat-Sheet.zip", "Cheat Sheet.txt").toString());
    // One entry in all, the sheet: neither the copy made beside it nor the older sheet that was
    // set aside may remain.
    EXPECT_EQ (getDocumentsFolder().getChildFile ("Tonequill").findChildFiles (juce::File::findFilesAndDirectories, true).size(), 1);

    const auto lines = lastRunLog();
    const auto staging = content.getChildFile ("Preset Staging").getFullPathName();
    // Two jobs install below the same staging folder. The one with "makeDir" has that folder, Bank
    // A, added to its destination.
    EXPECT_TRUE (lines.contains ("destPath: " + staging + "/"));
    EXPECT_TRUE (lines.contains ("destPath: " + staging + "/Bank A/"));
    EXPECT_TRUE (lines.contains ("copyToPath: " + getSystemDataFolder().getChildFile ("Vireon/Presets").getFullPathName() + "/"));
    EXPECT_TRUE (lines.contains ("copy"));

    if (crossing)
    {
        // The fixture did not choose this folder, so the test removes it and takes back the
        // variable that pointed there.
        documents.deleteRecursively();
        unsetenv ("TONEQUILL_DOCUMENTS");
    }
}

TEST_F (DownloaderTest, ACopyFromAnEmptyPathCopiesOnlyTheItemsOwnFiles)
{
    // Two files that belong to no item of the run. With an empty path the item's destination is
    // the content folder itself, so copying that folder as a whole would carry both along to
    // Documents.
    makeFile (juce::File (contentFolder).getChildFile ("Unrelated.txt"));
    makeFile (juce::File (contentFolder).getChildFile ("Challenges/Other Pack/Master.xml"));

    usePack ("placement");
    // The pads item alone, in a group without a path, copied on to Documents.
    auto* pads = pack->getChildElement (2)->getChildElement (0);
    pads->setAttribute ("copyTo", "documents");
    // Without its own subfolder the item lands right in the content folder, next to the unrelated
    // files.
    pads->removeAttribute ("makeDir");
    auto* group = pack->getChildElement (2);
    group->setAttribute ("path", "");
    // Index 0 twice, because the second group moves up when the first is removed. Only those two
    // are deleted, so the pointers to the third group and its item stay valid.
    pack->removeChildElement (pack->getChildElement (0), true);
    pack->removeChildElement (pack->getChildElement (0), true);
    // The entry has to match the pack as it is now, with its single group and empty path; the old
    // one still listed the removed groups.
    record->removeEntry (row.entry);
    row.entry = record->createEntry (*pack);

    EXPECT_EQ (runOnce(), "finished");
    // The install itself went to the empty path, so the folder copied from really is the content
    // folder.
    EXPECT_TRUE (juce::File (contentFolder).getChildFile ("Placement Pads/Warm Pad.xml").existsAsFile());

    juce::StringArray copied;
    for (const auto& f : getDocumentsFolder().findChildFiles (juce::File::findFiles, true))
        copied.add (f.getRelativePathFrom (getDocumentsFolder()));
    // The exact list: the item's file under its relative path, and neither Unrelated.txt nor the
    // other pack's Master.xml.
    EXPECT_EQ (copied, juce::StringArray ({ "Placement Pads/Warm Pad.xml" }));
}

} // namespace
} // namespace tonequill::test
