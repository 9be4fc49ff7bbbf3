/*
 * Runs a pack's download on a background thread: each item in turn is fetched to a part file,
 * checked, unpacked into place and reported to the owner by a message. The message thread calls
 * buildJobs, then start; both do nothing while a run is under way, because the jobs and settings
 * are read by the thread without a lock. Only `progress` is shared during a run, under
 * progressLock. A failed item is tried once more before the run goes on without it.
 */
#include "Downloader.h"

#include <juce_events/juce_events.h>
#include "ArchiveCheck.h"
#include "DownloadFolders.h"
#include "DownloadRecord.h"
#include "ItemInstaller.h"
#include "ServiceAddress.h"

namespace tonequill
{

namespace
{
    juce::String folderText (const juce::File& folder)
    {
        return folder.getFullPathName() + "/";
    }

    /** An item's identity for the retry rule: items of one name in two groups
        (a pack's lessons and its films) are two items. */
    juce::String retryKey (const DownloadJob& job)
    {
        // The line breaks keep the fields apart: without them "a" + "bc" and "ab" + "c" would give
        // the same key.
        return job.dir + "\n" + job.path + "\n" + job.name;
    }
}

Downloader::Downloader (DownloaderOwner& downloadOwner)
    : juce::Thread ("Download Thread"), ownerReference (&downloadOwner)
{
    // Made here, once, on the message thread: the thread only copies it.
    selfReference = this;
}

Downloader::~Downloader()
{
    // The wait has no time limit, so the stop must be requested first; the thread uses members
    // that go away after this body.
    requestStop();
    waitForThreadToExit (-1);
    jassert (runEnded);
}

bool Downloader::waitForEndedRun()
{
    // A run that has set runEnded touches nothing of ours any more; the
    // thread may still be on its way out for a moment.
    if (! runEnded)
        return false;
    // The thread must be fully gone before start() calls startThread, which does nothing on a
    // thread that is still running.
    waitForThreadToExit (-1);
    return true;
}

// Makes one job per item, in index order. Recorded and refused items stay in the list with their
// mark, and runJob passes over them.
void Downloader::buildJobs (const juce::XmlElement& indexPack, const juce::XmlElement* recordEntry)
{
    jassert (juce::MessageManager::existsAndIsCurrentThread());
    if (! waitForEndedRun())
    {
        jassertfalse;   // the jobs are the running thread's
        return;
    }

    jobs.clear();
    for (auto* group : indexPack.getChildIterator())
    {
        for (auto* item : group->getChildIterator())
        {
            PlannedJob planned { DownloadJob::of (*group, *item), {}, {} };
            auto& job = planned.job;
            job.alreadyInstalled = isItemRecorded (recordEntry, job.dir, job.path, job.name);
            planned.place = resolveItemPlace (job.getAddress());
            planned.refusal = planned.place.refusal;
            // The address is looked at only when the place was accepted, so the first reason found
            // is the one logged.
            if (planned.refusal.isEmpty() && ! isAllowedServiceAddress (job.url))
                planned.refusal = "the address \"" + job.url + "\" is not a service address";
            // `job` refers into `planned`, so it must not be used after this move.
            jobs.push_back (std::move (planned));
        }
    }

    const std::scoped_lock lock (progressLock);
    // Clears the previous run's figures, so that a tick before start() does not show them.
    progress = {};
}

void Downloader::start()
{
    jassert (juce::MessageManager::existsAndIsCurrentThread());
    if (! waitForEndedRun())
        return;

    settings = ServiceSettings::load();
    logFile = getDownloadLogFolder().getChildFile (kDownloaderLogName);
    downloadsFolder = getDownloadsFolder();
    // Must be cleared before the thread starts, or a very short run could set it first and have
    // its mark overwritten here.
    runEnded = false;
    startThread();
}

void Downloader::requestStop()
{
    // The flag goes up before the cancel, so whatever the cancel wakes already finds
    // threadShouldExit() true. This does not wait for the thread; the destructor does.
    signalThreadShouldExit();
    transfer.cancel();
}

DownloadProgress Downloader::getProgress() const
{
    // The whole struct is copied under the lock, so its fields belong to the same moment.
    const std::scoped_lock lock (progressLock);
    return progress;
}

//==============================================================================
void Downloader::run()
{
    logger = openDownloadLog (logFile, "Downloader");
    log ("run");
    // Empty means no trouble so far; it becomes kDownloadFinished at the end unless something else
    // was set, also when the run was stopped.
    status = {};
    currentIndex = -1;
    {
        const std::scoped_lock lock (progressLock);
        progress = {};
    }

    if (transfer.probe (settings.getReachabilityUrl(), settings.timeoutMs, [this] { return threadShouldExit(); }))
    {
        log ("good connection");
        downloadsFolder.createDirectory();

        // The index is a member, not a local, because noteFailedItem steps it back to repeat a
        // job.
        for (currentIndex = 0; currentIndex < (int) jobs.size(); ++currentIndex)
            if (runJob() == Next::stop)
                break;

        // After a full pass over 3 jobs the index is 3, which publishes an empty item name and
        // nothing left to come. After a stop it is still the interrupted job's.
        publishJob();
    }
    else if (threadShouldExit())
    {
        log ("break 2");
    }
    else
    {
        log ("bad connection");
        status = kDownloadFinishedNoInternet;
    }

    if (status.isEmpty())
        status = kDownloadFinished;
    log ("finish");
    logger.reset();

    // Set before the final status is posted, so an owner that starts again on receiving it is not
    // turned away by waitForEndedRun. The status travels as a copy, since a new run clears the
    // member.
    runEnded = true;
    post ([finalStatus = status] (DownloaderOwner& row) { row.setDownloadStatus (finalStatus); });
}

// Only a stopped transfer ends the loop. Refused, recorded and failed items all return goOn, so
// one bad item does not hold up the rest.
Downloader::Next Downloader::runJob()
{
    publishJob();
    const auto& planned = jobs[(size_t) currentIndex];
    const auto& job = planned.job;
    log ("index: " + juce::String (currentIndex));

    if (planned.refusal.isNotEmpty())
    {
        log ("REFUSED " + job.name + ": " + planned.refusal);
        // A refusal would be the same the second time, so it is not retried.
        status = kDownloadFinishedWithMissing;
        return Next::goOn;
    }

    if (job.alreadyInstalled)
    {
        log ("already installed");
        return Next::goOn;
    }

    log ("installing " + job.name + " - " + job.url);
    log ("destPath: " + folderText (job.path.isEmpty() ? planned.place.root : planned.place.root.getChildFile (job.path)));
    log ("destPath: " + folderText (planned.place.destination));

    const auto part = PartFiles::of (downloadsFolder, job.url);
    const auto fetched = transfer.fetch (
        { job.name, juce::URL (job.url), part, settings.timeoutMs, kMaxRedirects },
        [this] (const juce::String& line) { log (line); },
        [this] (juce::int64 received, juce::int64 length)
        {
            const std::scoped_lock lock (progressLock);
            progress.transferring = true;
            progress.bytesReceived = received;
            progress.totalLength = length;
        },
        [this] { return threadShouldExit(); });

    {
        const std::scoped_lock lock (progressLock);
        progress.transferring = false;
    }

    // A stop leaves the part files in place, while the failure below removes them so that the
    // retry starts afresh.
    if (fetched == ItemTransfer::Outcome::stopped)
        return Next::stop;

    if (fetched != ItemTransfer::Outcome::complete)
    {
        part.remove();
        noteFailedItem();
        return Next::goOn;
    }

    if (currentIndex == (int) jobs.size() - 1)
    {
        const std::scoped_lock lock (progressLock);
        progress.finishing = true;
    }

    const bool installed = installArchive (planned, part.bytes);
    // Removed whether or not the install worked, but only now, because installArchive reads the
    // archive from it.
    part.remove();
    if (! installed)
    {
        noteFailedItem();
        return Next::goOn;
    }

    log ("recordDownload");
    // Posted only after the install succeeded, and with its own copy of the job, since the list
    // may be rebuilt before the message arrives. Messages keep their order, so this one precedes
    // the final status.
    post ([job] (DownloaderOwner& row) { row.recordDownload (job); });

    if (job.name == "Launch")
    {
        const std::scoped_lock lock (progressLock);
        progress.launchInstalled = true;
    }
    return Next::goOn;
}

// Goes from checksum to archive check, unpacking and the optional copy. A false from any of the
// first three lets runJob retry the item once.
bool Downloader::installArchive (const PlannedJob& planned, const juce::File& archive)
{
    const auto& job = planned.job;

    log ("memoryinput");
    // An item listed without a checksum skips this test and goes straight to the archive check.
    if (job.sha256.isNotEmpty() && ! matchesSha256 (archive, job.sha256))
    {
        log ("CHECKSUM FAIL FOR " + job.name);
        return false;
    }

    log ("zip");
    const auto check = checkArchive (archive, downloadsFolder, planned.place.destination);
    if (! check.isAccepted())
    {
        log ("REFUSED " + job.name + ": " + check.refusal);
        return false;
    }

    log ("uncompress");
    const auto installed = installCheckedArchive (check, planned.place.destination, downloadsFolder);
    if (! installed.isInstalled())
    {
        log ("Uncompress failed: " + installed.error);
        return false;
    }
    log ("uncompressed");

    if (job.copyTo.isNotEmpty())
    {
        log ("copyToPath: " + folderText (planned.place.copyRoot));
        log ("copy");
        // A failed copy is only logged: the item is in its own place by now, so it still counts as
        // installed and gets recorded.
        if (const auto problem = copyInstalledFiles (installed.files, planned.place.destination, planned.place.copyRoot);
            problem.isNotEmpty())
            log ("copy failed: " + problem);
    }
    return true;
}

void Downloader::noteFailedItem()
{
    const auto key = retryKey (jobs[(size_t) currentIndex].job);
    if (! retriedItems.contains (key))
    {
        retriedItems.add (key);
        // If job 2 fails, the index drops to 1 and the loop's step makes it 2 again. A second
        // failure finds the key in the list, marks the run as incomplete and lets the loop move on
        // to 3.
        --currentIndex;   // the loop's step brings it back to this job
    }
    else
    {
        status = kDownloadFinishedWithMissing;
    }
}

void Downloader::publishJob()
{
    const bool inList = currentIndex >= 0 && currentIndex < (int) jobs.size();

    float later = 0.0f;
    // Sums what is still to fetch after the current job. With sizes 10, 20 and 30, the second
    // already installed, index 0 gives 30. The jobs do not change during a run, so this needs no
    // lock.
    for (auto i = (size_t) juce::jmax (0, currentIndex + 1); i < jobs.size(); ++i)
        if (! jobs[i].job.alreadyInstalled && jobs[i].refusal.isEmpty())
            later += jobs[i].job.sizeMegabytes;

    const std::scoped_lock lock (progressLock);
    progress.jobIndex = currentIndex;
    progress.itemName = inList ? jobs[(size_t) currentIndex].job.name : juce::String();
    progress.transferring = false;
    progress.bytesReceived = 0;
    progress.totalLength = -1;
    progress.laterMegabytes = later;
}

void Downloader::log (const juce::String& line)
{
    // There is no logger outside run(), which opens it at the start and drops it before the run is
    // marked as ended.
    if (logger != nullptr)
        logger->logMessage (line);
}

void Downloader::post (std::function<void (DownloaderOwner&)> call)
{
    // Delivered in the order posted, and only while the downloader (and so
    // the row that owns it) and the owner are still there.
    juce::MessageManager::callAsync ([self = selfReference, row = ownerReference, call = std::move (call)]() mutable
    {
        // Both checks happen on the message thread at delivery. The lambda holds copies rather
        // than `this`, because it can outlive the downloader.
        if (self.get() != nullptr)
            if (auto* owner = row.get())
                call (*owner);
    });
}

} // namespace tonequill
