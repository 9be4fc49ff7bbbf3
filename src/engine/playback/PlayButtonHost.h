#pragma once

// The screen that hosts an example play button (the Challenge and Quiz
// screens). The synth host keeps a pointer to it; the engine's playback calls
// it, always on the message thread, and relies on no result.

namespace tonequill
{

class PlayButtonHost
{
public:
    virtual ~PlayButtonHost() = default;

    /** True shows the play pictures, false the stop pictures. */
    virtual void setPlaying (bool) {}

    /** The play button's own flag: 1 while an example plays, 0 once it stops. */
    virtual void setPlayButtonFlag (int) {}
};

} // namespace tonequill
