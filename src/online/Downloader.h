#pragma once

// The download thread of one row of the download list, "Download Thread".
// It fetches the pack's items one after another, checks each, unpacks it out
// of sight and moves it into place, so that every item is installed whole or
// not at all, and has each installed item recorded.
//
// A run:
//   1. "run", then the reachability probe: a POST to the information base
//      with the service settings' time-out. No answer: "finishedNoInternet",
//      and nothing is touched.
//   2. Each job in order:
//      - one the resolver refuses (or whose address is not a service
//        address) is never fetched: it counts as missing, without a retry,
//        since it would fail the same way again;
//      - one already recorded is skipped;
//      - otherwise its archive is fetched into its part file (ItemTransfer.h,
//        resuming a paused transfer), checked (its "sha256" when the index
//        gives one, then ArchiveCheck.h), installed (ItemInstaller.h), copied
//        on to its `copyTo` folder (a failed copy is logged and ignored) and
//        recorded. A failure anywhere leaves the install folders as they were
//        and is retried once at once; failing again makes the status
//        "finishedWithMissing", and the run goes on. An item retried once is
//        not retried by this object again, in this run or a later one (an
//        item is its group's dir and path with its name: the same name in two
//        groups, as a pack's lessons and its films have, is two items).
//   3. "finished" unless the run set another status; "finish".
//
// Pause: requestStop() signals the thread and cancels the transfer in hand.
// The loop ends with "finished"; the item in hand is not recorded, and its
// part file stays for the next run to resume.
//
// The row: every recording, and then the final status, is posted to the
// message thread in that order through DownloaderOwner, and delivered only
// while both the downloader and its owner still exist; the run is over for
// the row when the status arrives. The row's progress tick reads
// getProgress(), one snapshot taken under a lock, never the jobs or the
// stream.
//
// Destroying the downloader signals the thread, cancels the transfer and
// waits for the thread to end, with no time limit: it is never killed, which
// would end it in the middle of a write (JUCE 7's stopThread kills a thread
// that outlives its time-out). curl notices a cancel within about a second.
//
// The log "TonequillDownloaderLog.txt" (DownloadFolders.h) is opened at the
// start of each run and closed at its end.
//
// Message thread, except run (the download thread) and getProgress (any thread).

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>
#include <juce_core/juce_core.h>
#include "InstallPlaces.h"
#include "ItemTransfer.h"
#include "PackIndex.h"
#include "ServiceSettings.h"

namespace tonequill
{

/** Final statuses of a run. */
inline constexpr const char* kDownloadFinished = "finished";
inline constexpr const char* kDownloadFinishedNoInternet = "finishedNoInternet";
inline constexpr const char* kDownloadFinishedWithMissing = "finishedWithMissing";

/** What the download thread tells its row. Message thread. */
class DownloaderOwner
{
public:
    virtual ~DownloaderOwner() = default;

    /** An item has been installed: record it now (DownloadRecord::recordDownload). */
    virtual void recordDownload (const DownloadJob& job) = 0;

    /** The run is over: one of the final statuses, after the run's last recording. */
    virtual void setDownloadStatus (const juce::String& status) = 0;

private:
    JUCE_DECLARE_WEAK_REFERENCEABLE (DownloaderOwner)
};

/** The figures the row's progress tick reads, as one snapshot. */
struct DownloadProgress
{
    int jobIndex = -1;              // the job in hand; the number of jobs once the loop is over
    juce::String itemName;          // its name; empty outside the list
    bool transferring = false;      // false: no transfer in hand
    juce::int64 bytesReceived = 0;  // of the whole archive, a resumed part included
    juce::int64 totalLength = -1;   // the archive's announced length; -1 when none was given
    float laterMegabytes = 0.0f;    // the sizes of the later jobs still to fetch
    bool finishing = false;         // the last job's archive has arrived and is being installed
    bool launchInstalled = false;   // the item named "Launch" was installed in this run
};

class Downloader : private juce::Thread
{
public:
    explicit Downloader (DownloaderOwner& owner);

    /** Stops the run, if one goes on, and waits for it to end. */
    ~Downloader() override;

    /** Rebuilds the jobs from the index pack: every item of every group in
        order, already installed when the entry (which may be null) records
        it. Only while no run goes on. */
    void buildJobs (const juce::XmlElement& indexPack, const juce::XmlElement* recordEntry);

    int getNumJobs() const noexcept { return (int) jobs.size(); }
    const DownloadJob& getJob (int index) const { return jobs[(size_t) index].job; }

    /** Starts a run with the current service settings; nothing while one goes on. */
    void start();

    /** The pause: the thread stops at its next check, and the transfer in hand is cancelled. */
    void requestStop();

    bool isRunning() const { return isThreadRunning(); }

    DownloadProgress getProgress() const;

    /** Redirects followed for one item. */
    static constexpr int kMaxRedirects = 5;

private:
    struct PlannedJob
    {
        DownloadJob job;
        ItemPlace place;
        juce::String refusal;   // why the job may not be fetched; empty when it may
    };

    enum class Next { goOn, stop };

    void run() override;

    /** True when no run goes on, once an ended run's thread has gone. */
    bool waitForEndedRun();

    Next runJob();
    bool installArchive (const PlannedJob& planned, const juce::File& archive);
    void noteFailedItem();
    void log (const juce::String& line);
    void publishJob();
    void post (std::function<void (DownloaderOwner&)> call);

    juce::WeakReference<DownloaderOwner> ownerReference;
    juce::WeakReference<Downloader> selfReference;

    // Set by start() on the message thread while the thread is stopped.
    ServiceSettings settings;
    juce::File logFile, downloadsFolder;
    std::vector<PlannedJob> jobs;

    // The download thread's own.
    ItemTransfer transfer;
    std::unique_ptr<juce::FileLogger> logger;
    int currentIndex = -1;
    juce::StringArray retriedItems;   // kept for the life of the object
    juce::String status;
    std::atomic<bool> runEnded { true };

    mutable std::mutex progressLock;
    DownloadProgress progress;        // guarded by progressLock

    JUCE_DECLARE_WEAK_REFERENCEABLE (Downloader)
    JUCE_DECLARE_NON_COPYABLE (Downloader)
};

} // namespace tonequill
