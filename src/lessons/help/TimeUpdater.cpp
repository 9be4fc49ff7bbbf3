/*
 * Polls a film's status on a thread of its own and posts updates to the message thread, first when
 * the length arrives and then at intervals until the end.
 */
#include "lessons/help/TimeUpdater.h"

namespace tonequill
{

TimeUpdater::TimeUpdater (std::shared_ptr<const VideoStatus> filmStatus, juce::AsyncUpdater& ownerUpdate,
                          std::atomic<bool>& lengthKnownFlag, int updateMilliseconds)
    : juce::Thread ("Time Updater"),
      status (std::move (filmStatus)),
      update (ownerUpdate),
      lengthKnown (lengthKnownFlag),
      updateInterval (updateMilliseconds)
{
}

TimeUpdater::~TimeUpdater()
{
    stop();
}

void TimeUpdater::startIfStopped()
{
    if (! isThreadRunning())
        startThread();
}

void TimeUpdater::stop()
{
    stopThread (kStopTimeoutMilliseconds);
}

void TimeUpdater::run()
{
    // Each run reads the length afresh: a restart may follow a new film.
    length = 0.0;

    while (length <= 0.0 && ! threadShouldExit())
    {
        wait (kLengthPollMilliseconds);
        length = status->duration.load();
    }

    if (threadShouldExit())
        return;

    // Set before the update is posted, so that its handler already sees the flag.
    lengthKnown = true;
    update.triggerAsyncUpdate();
    bool beforeTheEnd = true;

    while (beforeTheEnd && ! threadShouldExit())
    {
        wait (updateInterval);

        if (threadShouldExit())
            return;

        // Posted before the position is compared, so the pass that finds the end has sent an
        // update too.
        update.triggerAsyncUpdate();
        beforeTheEnd = length > status->position.load();
    }
}

} // namespace tonequill
