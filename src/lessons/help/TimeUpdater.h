#pragma once

// The help-video window's worker: it moves the position slider along. It
// first polls the film until its length is known (every 100 ms), says so
// through the length-known flag and one update, then asks for an update
// every second until the film has reached its end. The play button wakes it
// early, so that the slider follows a press at once.
//
// Its own thread only reads the film's status (kept through a shared pointer,
// so it outlives nothing it reads) and posts the owner's asynchronous update;
// everything else happens in that update on the message thread. The message
// thread starts, wakes and stops it; the owner stops it before it goes.

#include <atomic>
#include <memory>
#include <juce_events/juce_events.h>
#include "lessons/video/VideoStatus.h"

namespace tonequill
{

class TimeUpdater : public juce::Thread
{
public:
    /** The interval between updates is a second; tests give a longer one. */
    TimeUpdater (std::shared_ptr<const VideoStatus> filmStatus, juce::AsyncUpdater& ownerUpdate,
                 std::atomic<bool>& lengthKnownFlag, int updateMilliseconds = kUpdateMilliseconds);
    ~TimeUpdater() override;

    /** Message thread: an update now rather than at the next second. */
    void wake() { notify(); }

    /** Message thread: starts it unless it runs. */
    void startIfStopped();

    /** Message thread: ends it and waits for it (it is waiting on its event,
        so this is prompt). */
    void stop();

    static constexpr int kLengthPollMilliseconds = 100;
    static constexpr int kUpdateMilliseconds = 1000;
    static constexpr int kStopTimeoutMilliseconds = 5000;

private:
    void run() override;

    const std::shared_ptr<const VideoStatus> status;
    juce::AsyncUpdater& update;
    std::atomic<bool>& lengthKnown;
    const int updateInterval;

    double length = 0.0;    // the film's length in seconds; this thread's

    JUCE_DECLARE_NON_COPYABLE (TimeUpdater)
};

} // namespace tonequill
