#pragma once

// The few pictures a film's decoding thread keeps ahead of the clock, in
// images allocated once at load, and the hand-over of each to the message
// thread.
//
// Each frame is in one place at a time: free (the decoding thread may take it
// and write its pixels), ready (decoded, waiting for its time, in time order)
// or shown (the message thread paints it). Frames move between these places
// under one lock that only the decoding thread and the message thread take,
// and a move is a pointer swap. The pixels of a frame are only touched by the
// thread that holds it, so they need no lock.
//
// A generation number tells the frames of one seek from those of the one
// before: the message thread shows only frames of the generation it asked for.

#include <cstdint>
#include <mutex>
#include <vector>
#include <juce_graphics/juce_graphics.h>

namespace tonequill
{

/** Frame times and the clock come from different sums of ticks; within this
    many seconds two times are the same. The decoder's choice of the frame
    for a seek and the pool's choice of the frame to show both use it. */
inline constexpr double kFrameTimeTolerance = 1.0e-4;

struct FilmFrame
{
    juce::Image image;
    std::uint8_t* pixels = nullptr;   // BGRA rows, held for the image's life
    int lineStride = 0;
    double start = 0.0;               // seconds the frame covers: start <= t < end
    double end = 0.0;
    int generation = -1;
    bool last = false;                // the film's last frame: it also covers its end
};

class FramePool
{
public:
    /** Message thread, while no decoding thread runs: count images of the film's size. */
    void allocate (int count, int width, int height);

    /** Message thread, while no decoding thread runs. */
    void release();

    /** Decoding thread: a free frame to decode into, or null while all are taken. */
    FilmFrame* takeFree();

    /** Decoding thread: a decoded frame of a generation, after every earlier one. */
    void putReady (FilmFrame& frame, int generation);

    /** Decoding thread: a seek makes every waiting frame useless. */
    void discardReady();

    /** Decoding thread: the newest frame of the generation is the film's last. */
    void markLast (int generation);

    /** Message thread: shows the newest frame of the generation whose time
        has come, or the first one after a seek. Frames it passes over go
        back to the decoding thread. Returns whether the frame shown changed. */
    bool showDue (double position, int generation);

    /** Message thread: whether the frame shown is the generation's frame for the position. */
    bool showsFrameFor (double position, int generation) const;

    /** Message thread: the frame shown, or null. */
    const FilmFrame* getShown() const noexcept { return shown; }

    /** Message thread: frames no longer in use by the decoding thread. */
    int getNumFree() const;

private:
    mutable std::mutex lock;
    std::vector<FilmFrame> frames;
    std::vector<FilmFrame*> freeFrames;
    std::vector<FilmFrame*> readyFrames;   // in time order
    FilmFrame* shown = nullptr;
    FilmFrame* newest = nullptr;
};

} // namespace tonequill
