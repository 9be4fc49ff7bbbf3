#pragma once

// The one destination of the usage events, which the analytics singleton
// owns once statistics have started (UsageStatistics.h). JUCE's base keeps
// the queue and runs the worker "TonequillAnalyticsThread", which takes up to
// 20 events from the front of the queue every batch period and hands them to
// logBatchedEvents; a batch that fails stays at the front for the next try.
//
// An upload is one POST of makeAnalyticsBody to the statistics service's
// upload address. It has gone out when the service answered at all (its
// status and body are not read). After a success the period is 1000 ms;
// every failure doubles it, up to the largest int.
//
// Times: JUCE stamps an event with its 32-bit millisecond counter, not a
// date. The destination turns a stamp into wall-clock time (the clock, less
// how long ago the counter says the event came) when it uploads or saves an
// event, and a stored time back into a stamp when it restores one, so that
// an event keeps the time it was logged at across runs. (A stamp reaches
// 49 days back at most; older stored events are sent as that old.)
//
// Ending:
//   - at program end the singleton deletes the destination: it waits one
//     initial period for a last batch, then stops the worker, cancelling an
//     upload in progress, and saves what is still queued to the event store;
//   - when the user withdraws consent (withdraw), it stops at once: the
//     upload in progress is cancelled, no new one begins, and nothing is
//     saved; deleting it afterwards neither waits nor saves.
// The worker is never killed: a cancelled upload ends within curl's next
// step (about a second), and the destructor waits for it.
//
// The constructor and destructor run on the message thread;
// logBatchedEvents and restoreUnloggedEvents on the worker; stopLoggingEvents
// and saveUnloggedEvents on the thread that deletes the destination.

#include <atomic>
#include <functional>
#include <mutex>
#include <juce_analytics/juce_analytics.h>
#include "AnalyticsUpload.h"

namespace tonequill
{

class TonequillAnalyticsDestination : public juce::ThreadedAnalyticsDestination
{
public:
    static constexpr int kInitialPeriodMs = 1000;
    static constexpr int kMaximumBatchSize = 20;

    struct Options
    {
        juce::URL uploadUrl;                // {statistics base}/api/uploadUserFile
        juce::String trackingKey;
        juce::File storeFile;               // the unsent events between runs
        int timeoutMs = 10000;
        int initialPeriodMs = kInitialPeriodMs;

        /** Now, in ms since 1970 (UTC). */
        std::function<juce::int64()> clock = [] { return juce::Time::currentTimeMillis(); };
    };

    /** Starts the worker, which first restores the stored events. */
    explicit TonequillAnalyticsDestination (Options options);
    ~TonequillAnalyticsDestination() override;

    int getMaximumBatchSize() override { return kMaximumBatchSize; }
    bool logBatchedEvents (const juce::Array<AnalyticsEvent>& events) override;
    void stopLoggingEvents() override;

    /** Consent withdrawn: stops as stopLoggingEvents does, and nothing
        queued is ever saved. Message thread. */
    void withdraw();

    /** The batch period now, in ms. */
    int getPeriod() const noexcept { return period.load(); }

    /** A stamp as wall-clock time, and back. */
    juce::int64 toClockTime (juce::uint32 stamp) const;
    juce::uint32 toStamp (juce::int64 clockTime) const;

    AnalyticsEntry toEntry (const AnalyticsEvent& event) const;

private:
    void saveUnloggedEvents (const std::deque<AnalyticsEvent>& events) override;
    void restoreUnloggedEvents (std::deque<AnalyticsEvent>& queue) override;

    const Options options;
    std::atomic<int> period;
    std::atomic<bool> withdrawn { false };

    std::mutex streamLock;
    bool stopRequested = false;                     // guarded by streamLock
    std::unique_ptr<juce::WebInputStream> stream;   // guarded by streamLock

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TonequillAnalyticsDestination)
};

} // namespace tonequill
