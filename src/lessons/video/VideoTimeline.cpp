/*
 * Works out a film's position as an anchor plus the clock time passed since, times the rate, and
 * writes it to the shared status. Starting, seeking and changing the rate take a new anchor;
 * advance and follow then move a playing film through moveTo, which stops it at a known duration.
 * All readings passed as now must come from one clock, since their differences are what counts.
 */
#include "lessons/video/VideoTimeline.h"
#include <algorithm>

namespace tonequill
{

void VideoTimeline::open (double duration)
{
    status.playing = false;
    status.atEnd = false;
    status.position = 0.0;
    status.duration = std::max (0.0, duration);
    anchorPosition = 0.0;
    status.open = true;
}

void VideoTimeline::close()
{
    status.open = false;
    status.playing = false;
    status.atEnd = false;
    status.position = 0.0;
    status.duration = 0.0;
    status.width = 0;
    status.height = 0;
    anchorPosition = 0.0;
}

void VideoTimeline::play (double now)
{
    if (! status.open || status.atEnd || status.playing)
        return;

    anchorPosition = status.position;
    anchorTime = now;
    status.playing = true;
}

void VideoTimeline::pause()
{
    status.playing = false;
}

void VideoTimeline::seek (double t, double now)
{
    const double duration = status.duration;
    t = std::max (0.0, t);
    if (duration > 0.0)
        t = std::min (t, duration);

    anchorPosition = t;
    anchorTime = now;
    status.position = t;
    // Worked out afresh, so a seek back from the end lets play work again; the film itself stays
    // paused.
    status.atEnd = duration > 0.0 && t >= duration;
    if (status.atEnd)
        status.playing = false;
}

void VideoTimeline::setRate (double rate, double now)
{
    // The time so far counts at the old rate: from 10 s at clock 100, a change to 0.5 at clock 104
    // anchors at 14, and clock 106 gives 15. With the old anchor it would jump back to 13.
    advance (now);
    anchorPosition = status.position;
    anchorTime = now;
    status.rate = rate;
}

void VideoTimeline::setDuration (double duration)
{
    status.duration = duration;
    if (duration > 0.0 && status.position >= duration)
        moveTo (duration);
}

void VideoTimeline::advance (double now)
{
    if (status.playing)
        moveTo (positionAt (now));
}

void VideoTimeline::follow (double position, double now)
{
    if (! status.playing)
        return;

    anchorPosition = position;
    anchorTime = now;
    moveTo (position);
}

double VideoTimeline::positionAt (double now) const
{
    return anchorPosition + (now - anchorTime) * status.rate;
}

void VideoTimeline::moveTo (double position)
{
    const double duration = status.duration;
    if (duration > 0.0 && position >= duration)
    {
        status.position = duration;
        status.atEnd = true;
        status.playing = false;
        return;
    }

    status.position = std::max (0.0, position);
}

} // namespace tonequill
