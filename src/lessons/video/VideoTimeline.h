#pragma once

// The film's time line: where it is, whether it plays, and the stop at its
// end. Message thread only; it writes the results into the VideoStatus that
// other threads read.
//
// While the film plays its position moves from an anchor (a position and the
// clock reading when it was taken) at the play rate, or it follows the
// position that another clock (the film's own sound) gives. Every change of
// course (play, seek, rate) takes a new anchor. At the duration the film
// stops by itself with its position exactly at the end; a duration of 0
// means the end is not known yet, and nothing stops the film.

#include "lessons/video/VideoStatus.h"

namespace tonequill
{

class VideoTimeline
{
public:
    explicit VideoTimeline (VideoStatus& statusToWrite) : status (statusToWrite) {}

    /** A film is open: at 0, paused, rate 1. */
    void open (double duration);

    /** No film: every value back to its empty state (rate and volume stay). */
    void close();

    /** Starts the film; does nothing at its end or without a film. */
    void play (double now);

    /** Pauses where the film is. */
    void pause();

    /** Moves to t, clamped to 0 .. duration; the film keeps playing unless t is its end. */
    void seek (double t, double now);

    void setRate (double rate, double now);

    /** The end found by the decoder, when the container's was missing or wrong. */
    void setDuration (double duration);

    /** Moves a playing film along the steady clock. */
    void advance (double now);

    /** Moves a playing film to the position another clock gives. */
    void follow (double position, double now);

    /** Where the steady clock puts a playing film now. */
    double positionAt (double now) const;

private:
    void moveTo (double position);

    VideoStatus& status;
    double anchorPosition = 0.0;
    double anchorTime = 0.0;
};

} // namespace tonequill
