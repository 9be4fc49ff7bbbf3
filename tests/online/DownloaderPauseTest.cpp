// The download thread and its row across threads: a pause and the resume
// of the item in hand, with a service that honours Range and one that does
// not; a stop during the last transfer; destruction during a stalled
// transfer; and the progress snapshot read by another thread meanwhile.

#include <thread>
#include "DownloaderTestSupport.h"

namespace tonequill::test
{
namespace
{

// The names count groups and items from 1, while item(), partOf() and isRecorded() count from 0:
// bigFilms is item (1, 0) and job 1, bigSpanish is item (1, 1) and job 2.
const juce::String bigLessons ("g1i1-Big-Pack.zip"), bigFilms ("g2i1-Big-Pack.zip"), bigSpanish ("g2i2-Big-Pack-Spanish.zip");

/** The Big Pack's films item, a few MB, at about 3 MB/s. */
juce::String throttled (const juce::String& archive)
{
    // 32,768 bytes every 10 ms make about 3.3 million a second. The "only" part leaves the other
    // archives at full speed, so a test waits just for the transfer it wants to interrupt.
    return "items=throttle/only=" + archive + "/rate=32768/interval=10";
}

class DownloaderPauseTest : public DownloaderTest
{
protected:
    /** Starts a run and asks it to stop once the job's transfer has gone past the fraction. */
    juce::String runAndStopAt (int jobIndex, double fraction)
    {
        makeDownloader();
        // Counted before the start, so that waitForStatus waits for this run's status and is not
        // content with one from an earlier run.
        const auto before = row.statuses.size();
        downloader->start();
        // An EXPECT, since a function that returns a value cannot use ASSERT. If the point is not
        // reached, the run is still stopped and waited for.
        EXPECT_TRUE (turnMessageLoopUntil ([&]
        {
            const auto now = downloader->getProgress();
            // The fraction is compared by multiplying, which needs no division by the total. The
            // last condition matters for a fraction of 0: it holds the stop back until the first
            // bytes have come.
            return now.jobIndex == jobIndex && now.transferring && now.totalLength > 0
                   && (double) now.bytesReceived >= fraction * (double) now.totalLength && now.bytesReceived > 0;
        })) << "the transfer did not get there";
        downloader->requestStop();
        return waitForStatus (before);
    }

    /** Every file of the archive's entries is in place with its bytes. */
    void expectInstalledAsTheSource (const juce::String& archive, const juce::File& destination)
    {
        juce::ZipFile zip (juce::File (TONEQUILL_WEB_PACKS).getChildFile ("big").getChildFile (archive));
        // An archive that cannot be opened has no entries, and the loop below would then pass
        // without comparing anything.
        ASSERT_GT (zip.getNumEntries(), 0);
        for (int i = 0; i < zip.getNumEntries(); ++i)
        {
            const auto name = zip.getEntry (i)->filename;
            juce::MemoryBlock installed;
            EXPECT_TRUE (destination.getChildFile (name).loadFileAsData (installed)) << name;
            EXPECT_TRUE (installed == fixtureEntry ("big", archive, name)) << name;
        }
    }

    // The files are found from the downloads folder and the item's address, so a test can look at,
    // or lay down, the same pair that a run uses: the bytes so far and the total they belong to.
    PartFiles partOf (int group, int itemIndex) const
    {
        return PartFiles::of (getDownloadsFolder(), getItemUrl (item (group, itemIndex)));
    }
};

// Both services must end with the same installed files. They differ in the answer to the resumed
// request: 206 continues the part, 200 sends the whole archive again.
TEST_F (DownloaderPauseTest, APausedItemResumesWhereItStopped)
{
    struct { const char* what; const char* range; int resumedStatus; } services[] = {
        { "honoured", "",              206 },
        { "ignored",  "/range=ignore", 200 },
    };

    for (const auto& s : services)
    {
        SCOPED_TRACE (s.what);
        startAfresh (s.what);
        usePack ("big", throttled (bigFilms) + s.range);
        const auto size = juce::File (TONEQUILL_WEB_PACKS).getChildFile ("big").getChildFile (bigFilms).getSize();

        // A paused run also reports "finished"; the missing record of the item is what tells the
        // pause from a completed run.
        EXPECT_EQ (runAndStopAt (1, 1.0 / 3.0), "finished");
        EXPECT_TRUE (isRecorded (0, 0));
        EXPECT_FALSE (isRecorded (1, 0));
        EXPECT_EQ (countGets (bigSpanish), 0);
        const auto part = partOf (1, 0);
        // Read now, because the second run removes the part. The stop takes effect somewhere after
        // a third, so the exact size is known only from the file.
        const auto kept = part.bytes.getSize();
        EXPECT_GT (kept, 0);
        EXPECT_LT (kept, size);
        // The total is kept beside the bytes, so that a later run can tell whether the service
        // still offers the same archive.
        EXPECT_EQ (part.readTotal(), size);
        EXPECT_TRUE (lastRunLog().contains ("break 1"));

        EXPECT_EQ (runOnce(), "finished");
        EXPECT_TRUE (isRecorded (1, 0));
        EXPECT_TRUE (isRecorded (1, 1));
        expectInstalledAsTheSource (bigFilms, juce::File (contentFolder).getChildFile ("Demonstrations"));
        EXPECT_FALSE (part.bytes.exists());
        EXPECT_FALSE (part.total.exists());

        juce::StringArray ranges;
        for (const auto& request : requests())
            if (request["path"].toString().endsWith (bigFilms) && ! request["range"].isVoid())
                ranges.add (request["range"].toString());
        // Only the second request carries a range, and it starts at the first byte not yet held:
        // 1000 bytes kept would ask for "bytes=1000-".
        EXPECT_EQ (ranges, juce::StringArray ({ "bytes=" + juce::String (kept) + "-" }));
        // Two GETs for the ignoring service as well: its 200 answer is used as it is, without a
        // third request.
        EXPECT_EQ (countGets (bigFilms), 2);
        EXPECT_TRUE (lastRunLog().contains ("resume from " + juce::String (kept)));
        EXPECT_TRUE (lastRunLog().contains ("statusCode: " + juce::String (s.resumedStatus)));
    }
}

TEST_F (DownloaderPauseTest, APartTheServiceDoesNotContinueIsFetchedAgainWhole)
{
    // A part whose total is not the service's: the 206 names another total.
    usePack ("plain", "items=normal");
    const juce::File archive (juce::File (TONEQUILL_WEB_PACKS).getChildFile ("plain/g2i1-Plain-Pack.zip"));
    juce::MemoryBlock bytes;
    ASSERT_TRUE (archive.loadFileAsData (bytes));
    const auto part = partOf (1, 0);
    ASSERT_TRUE (getDownloadsFolder().createDirectory());
    // These are the archive's true first 1000 bytes. Only the total, one too large, stands against
    // continuing them.
    ASSERT_TRUE (part.bytes.replaceWithData (bytes.getData(), 1000));
    ASSERT_TRUE (part.writeTotal ((juce::int64) bytes.getSize() + 1));

    EXPECT_EQ (runOnce(), "finished");
    EXPECT_TRUE (isRecorded (1, 0));
    // The first GET asks for the rest and is turned down for its total, the second fetches the
    // whole archive.
    EXPECT_EQ (countGets ("g2i1-Plain-Pack.zip"), 2);
    EXPECT_TRUE (lastRunLog().joinIntoString ("\n").contains ("does not continue the 1000 bytes of " + juce::String ((int) bytes.getSize() + 1)));
    EXPECT_FALSE (part.bytes.exists());
}

// The last position is inclusive, so it must be below the total: 99 would be the highest for 100.
// A single byte, 0-0/1, is the smallest range that is read, and spaces around the text do no harm.
TEST (ContentRange, OnlyAWholeRangeWithinItsTotalIsRead)
{
    struct { const char* text; bool read; juce::int64 first, last, total; } cases[] = {
        { "bytes 100-199/200", true,  100, 199, 200 },
        { " bytes 0-0/1 ",     true,  0,   0,   1 },
        { "bytes 5-4/10",      false, 0,   0,   0 },
        { "bytes 0-10/10",     false, 0,   0,   0 },
        { "bytes */10",        false, 0,   0,   0 },
        { "bytes 0-9/*",       false, 0,   0,   0 },
        { "bytes -1-9/10",     false, 0,   0,   0 },
        { "items 0-9/10",      false, 0,   0,   0 },
        { "",                  false, 0,   0,   0 },
    };
    for (const auto& c : cases)
    {
        juce::int64 first = 0, last = 0, total = 0;
        EXPECT_EQ (parseContentRange (c.text, first, last, total), c.read) << c.text;
        // What the three numbers hold after a refusal is left open.
        if (c.read)
        {
            EXPECT_EQ (first, c.first) << c.text;
            EXPECT_EQ (last, c.last) << c.text;
            EXPECT_EQ (total, c.total) << c.text;
        }
    }
}

TEST_F (DownloaderPauseTest, AStopDuringTheLastTransferLeavesItUnrecorded)
{
    usePack ("big", throttled (bigSpanish));

    // A fraction of 0 stops the run as soon as the last item's first bytes are there.
    EXPECT_EQ (runAndStopAt (2, 0.0), "finished");
    EXPECT_TRUE (isRecorded (0, 0));
    EXPECT_TRUE (isRecorded (1, 0));
    EXPECT_FALSE (isRecorded (1, 1));
    // A stop during the last job must not look like the end of the run; compare the complete run
    // of the snapshot test, where the flag stays set.
    EXPECT_FALSE (downloader->getProgress().finishing);
    EXPECT_FALSE (juce::File (contentFolder).getChildFile ("Demonstrations/Big Pack Spanish").exists());
}

TEST_F (DownloaderPauseTest, DestroyingTheDownloaderDuringAStalledTransferEndsItAtOnce)
{
    usePack ("plain", "items=stall/after=1000/only=g2i1-Plain-Pack.zip");
    makeDownloader();
    downloader->start();
    ASSERT_TRUE (turnMessageLoopUntil ([this] { return countGets ("g2i1-Plain-Pack.zip") == 1; }, 10000));
    // The condition is never true, so this just turns the message loop for 200 ms and gives the
    // transfer time to run into its stall.
    turnMessageLoopUntil ([] { return false; }, 200);

    const auto callsBefore = row.calls;
    const auto start = juce::Time::getMillisecondCounterHiRes();
    downloader.reset();
    const auto took = juce::Time::getMillisecondCounterHiRes() - start;
    // The service sends nothing more, so the destructor has to end the waiting transfer itself;
    // the bound shows that it does not sit out a long timeout.
    EXPECT_LT (took, 1500.0);

    // The run ended through its own way out, and nothing reached the row afterwards.
    EXPECT_EQ (lastRunLog().strings.getLast(), "finish");
    EXPECT_TRUE (lastRunLog().contains ("break 1"));
    // Calls already posted to the message thread would be delivered in this time and show up in
    // the row.
    turnMessageLoopUntil ([] { return false; }, 400);
    EXPECT_EQ (row.calls, callsBefore);
    EXPECT_TRUE (row.statuses.isEmpty());
}

TEST_F (DownloaderPauseTest, TheSnapshotIsReadSafelyWhileTheRunGoesOn)
{
    usePack ("big", "items=throttle/only=" + bigFilms + "/rate=65536/interval=10");
    item (0, 0).setAttribute ("name", "Launch");   // the item the row opens the pack for
    // The entry was made from the pack under its old item name, so it is replaced, and only then
    // is the downloader made from both.
    record->removeEntry (row.entry);
    row.entry = record->createEntry (*pack);
    makeDownloader();
    const int numJobs = downloader->getNumJobs();

    // The reader only counts. The counts are checked on the test's own thread once the reader has
    // been joined.
    std::atomic<bool> done { false };
    std::atomic<int> reads { 0 }, transfers { 0 }, faults { 0 };
    std::thread reader ([&]
    {
        bool launchSeen = false;
        while (! done)
        {
            const auto p = downloader->getProgress();
            const bool inList = p.jobIndex >= 0 && p.jobIndex < numJobs;
            // What must hold in every snapshot: the index runs from -1 to the number of jobs, both
            // ends meaning no item and so no name; a transfer has a known total and no more bytes
            // than that; and launchInstalled, once set, is not taken back.
            if (p.jobIndex < -1 || p.jobIndex > numJobs || (! inList && p.itemName.isNotEmpty())
                || (p.transferring && (p.totalLength <= 0 || p.bytesReceived < 0 || p.bytesReceived > p.totalLength))
                || (launchSeen && ! p.launchInstalled))
                ++faults;
            launchSeen = launchSeen || p.launchInstalled;
            transfers += p.transferring ? 1 : 0;
            ++reads;
            std::this_thread::sleep_for (std::chrono::milliseconds (1));
        }
    });

    const auto before = row.statuses.size();
    downloader->start();
    const auto status = waitForStatus (before);
    // The reader is ended before the checks, because destroying a thread that was not joined ends
    // the whole process.
    done = true;
    reader.join();

    EXPECT_EQ (status, "finished");
    EXPECT_EQ (faults, 0);
    EXPECT_GT (reads, 100);
    EXPECT_GT (transfers, 0);

    // Every recording came, in order, and then the status.
    EXPECT_EQ (row.calls, juce::StringArray ({ "record Launch", "record Big Pack", "record Big Pack Spanish", "status finished" }));

    // After the loop the index is past the end, and no item is named.
    const auto last = downloader->getProgress();
    EXPECT_EQ (last.jobIndex, numJobs);
    EXPECT_TRUE (last.itemName.isEmpty());
    EXPECT_FALSE (last.transferring);
    EXPECT_TRUE (last.launchInstalled);
    EXPECT_TRUE (last.finishing);
}

} // namespace
} // namespace tonequill::test
