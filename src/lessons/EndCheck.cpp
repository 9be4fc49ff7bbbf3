/*
 * Follows a film in two loops, one polling until its length is known and one triggering player
 * updates until the position comes close to that length.
 */
#include "EndCheck.h"

#include <cmath>
#include "lessons/video/VideoView.h"
#include "MyVideoComponent.h"

namespace tonequill
{

EndCheck::EndCheck (VideoView& videoToWatch, MyVideoComponent& playerToTell)
    : juce::Thread ("Video End Check Thread"),
      video (videoToWatch),
      player (playerToTell)
{
}

EndCheck::~EndCheck()
{
    stopThread (kStopTimeoutMilliseconds);
}

void EndCheck::run()
{
    // A length kept from an earlier run skips this loop.
    while (duration == 0.0f && ! threadShouldExit())
    {
        wait (kLengthPollMilliseconds);
        duration = (float) video.getVideoDuration();
    }

    // Stopped before the film was known: the player is going away.
    if (threadShouldExit())
        return;

    beforeEnd = true;
    player.triggerAsyncUpdate();
    wait (kUpdateMilliseconds);

    while (beforeEnd && ! threadShouldExit())
    {
        wait (kUpdateMilliseconds);
        player.triggerAsyncUpdate();
        beforeEnd = std::abs (video.getPlayPosition() - (double) duration) > kEndTolerance;
    }

    // A stop request also leads here, so a run that is stopped midway sets the flag too unless
    // reportEnd was cleared first.
    if (reportEnd.load())
    {
        player.endReached = 1;
        player.triggerAsyncUpdate();
    }
}

} // namespace tonequill
