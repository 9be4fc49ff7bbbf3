#include "TonequillAnalyticsDestination.h"

#include <limits>
#include "AnalyticsEventStore.h"

namespace tonequill
{

namespace
{
    constexpr const char* kThreadName = "TonequillAnalyticsThread";

    /** The furthest back a 32-bit millisecond stamp reaches. */
    constexpr juce::int64 kLongestStampAge = std::numeric_limits<juce::uint32>::max();
}

TonequillAnalyticsDestination::TonequillAnalyticsDestination (Options optionsToUse)
    : juce::ThreadedAnalyticsDestination (kThreadName),
      options (std::move (optionsToUse)),
      period (options.initialPeriodMs)
{
    startAnalyticsThread (options.initialPeriodMs);
}

TonequillAnalyticsDestination::~TonequillAnalyticsDestination()
{
    // A last batch may go out meanwhile; not once consent is withdrawn.
    if (! withdrawn)
        juce::Thread::sleep (options.initialPeriodMs);

    // The stream is cancelled first (stopLoggingEvents), so the worker ends
    // by itself within curl's next step: it is waited for, never killed.
    stopAnalyticsThread (-1);

    const std::scoped_lock lock (streamLock);
    stream.reset();
}

//==============================================================================
juce::int64 TonequillAnalyticsDestination::toClockTime (juce::uint32 stamp) const
{
    const auto age = (juce::uint32) (juce::Time::getMillisecondCounter() - stamp);
    return options.clock() - (juce::int64) age;
}

juce::uint32 TonequillAnalyticsDestination::toStamp (juce::int64 clockTime) const
{
    const auto age = juce::jlimit ((juce::int64) 0, kLongestStampAge, options.clock() - clockTime);
    return juce::Time::getMillisecondCounter() - (juce::uint32) age;
}

AnalyticsEntry TonequillAnalyticsDestination::toEntry (const AnalyticsEvent& event) const
{
    return { event.name, event.eventType, toClockTime (event.timestamp), event.userID,
             event.parameters, event.userProperties };
}

//==============================================================================
bool TonequillAnalyticsDestination::logBatchedEvents (const juce::Array<AnalyticsEvent>& events)
{
    std::vector<AnalyticsEntry> entries;
    for (const auto& event : events)
        entries.push_back (toEntry (event));

    const auto body = makeAnalyticsBody (options.trackingKey, entries, options.clock());
    const auto request = options.uploadUrl.withPOSTData (body);

    {
        const std::scoped_lock lock (streamLock);
        if (stopRequested)
            return false;

        stream = std::make_unique<juce::WebInputStream> (request, true);
        stream->withConnectionTimeout (options.timeoutMs);
    }

    // Only this thread replaces the stream, so it may use it outside the
    // lock; stopLoggingEvents only cancels it. JUCE's curl stream reports a
    // connection even when the transfer failed, so the answer must be there
    // too: an HTTP status, without an error.
    const bool sent = stream->connect (nullptr) && ! stream->isError() && stream->getStatusCode() > 0;

    const auto current = period.load();
    const auto next = sent ? options.initialPeriodMs
                           : (current > std::numeric_limits<int>::max() / 2 ? std::numeric_limits<int>::max()
                                                                             : current * 2);
    period = next;
    setBatchPeriod (next);
    return sent;
}

void TonequillAnalyticsDestination::stopLoggingEvents()
{
    const std::scoped_lock lock (streamLock);
    stopRequested = true;

    if (stream != nullptr)
        stream->cancel();
}

void TonequillAnalyticsDestination::withdraw()
{
    withdrawn = true;
    stopLoggingEvents();
}

//==============================================================================
void TonequillAnalyticsDestination::saveUnloggedEvents (const std::deque<AnalyticsEvent>& events)
{
    if (withdrawn)
        return;

    std::vector<AnalyticsEntry> entries;
    for (const auto& event : events)
        entries.push_back (toEntry (event));

    if (! saveAnalyticsEntries (options.storeFile, entries))
        juce::Logger::writeToLog ("The unsent usage events could not be saved to " + options.storeFile.getFullPathName());
}

void TonequillAnalyticsDestination::restoreUnloggedEvents (std::deque<AnalyticsEvent>& queue)
{
    for (auto& entry : restoreAnalyticsEntries (options.storeFile))
    {
        // A stored event without a time takes now.
        const auto stamp = entry.time > 0 ? toStamp (entry.time) : juce::Time::getMillisecondCounter();
        queue.push_back ({ entry.name, entry.type, stamp, entry.parameters, entry.userId, entry.userProperties });
    }
}

} // namespace tonequill
