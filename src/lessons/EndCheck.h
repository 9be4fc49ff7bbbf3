#pragma once

// The demonstration player's worker thread, "Video End Check Thread". It
// waits for the film's length to become known (looking every 100 ms), then
// wakes once a second to have the player bring its slider and its film up to
// date with the sound track, until the film is within 0.1 s of its end; then
// it sets the player's end flag and asks for one more update, which shows the
// end. The player starts it when a film is loaded and again when the user
// leaves the end (start over, a slider move); play and stop wake it at once.
//
// The thread only reads the film's length and position (VideoView's getters
// are safe from any thread), triggers the player's asynchronous update and
// sets the end flag; everything else is the message thread's. The player
// clears reportEnd before it stops the thread on its way out, so a run that
// ends then tells a player that is going away nothing.

#include <atomic>
#include <juce_core/juce_core.h>

namespace tonequill
{

class MyVideoComponent;
class VideoView;

class EndCheck : public juce::Thread
{
public:
    /** Neither is owned; both outlive the thread, which the player stops first. */
    EndCheck (VideoView& video, MyVideoComponent& player);

    /** Waits up to 5 s for a run to end. */
    ~EndCheck() override;

    void run() override;

    VideoView& video;
    MyVideoComponent& player;
    float duration = 0.0f;                  // the film's length, read once; kept from run to run
    bool beforeEnd = false;                 // the running thread's own
    std::atomic<bool> reportEnd { true };   // a finished run sets the player's end flag

    static constexpr int kLengthPollMilliseconds = 100;
    static constexpr int kUpdateMilliseconds = 1000;
    static constexpr double kEndTolerance = 0.1;     // seconds from the end that count as the end
    static constexpr int kStopTimeoutMilliseconds = 5000;

private:
    JUCE_DECLARE_NON_COPYABLE (EndCheck)
};

} // namespace tonequill
