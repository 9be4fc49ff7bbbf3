#pragma once

// Plays films with FFmpeg's libraries. load() opens the container on the
// calling thread; each open film then has one decoding thread, which demuxes
// and decodes a few frames ahead (about a quarter of a second) into the
// frame pool's images, and the film's own sound into its FIFO when that is
// on. A paused film decodes nothing beyond the frame for its position; a
// closed film leaves no thread.
//
// The message thread runs everything else: the operations, and update() on
// the view's paint timer, which moves the time line along its clock and takes
// the frame whose time has come. The clock is the film's own sound while it
// plays at rate 1, otherwise a steady clock (a seam for tests) at the rate.
//
// Seeks are exact: the message thread sets the position at once and asks for
// a new generation; the decoding thread goes to the keyframe at or before it
// and drops frames until the one that covers it.

#include <atomic>
#include <memory>
#include <mutex>
#include <juce_core/juce_core.h>
#include "lessons/video/FilmDecoder.h"
#include "lessons/video/FilmSound.h"
#include "lessons/video/FramePool.h"
#include "lessons/video/VideoBackend.h"
#include "lessons/video/VideoClock.h"
#include "lessons/video/VideoTimeline.h"

namespace tonequill
{

class FfmpegVideoBackend final : public VideoBackend,
                                 private juce::Thread
{
public:
    explicit FfmpegVideoBackend (std::shared_ptr<const VideoClock> clock = std::make_shared<SteadyVideoClock>());

    /** Message thread; the owner has taken the audio source out of its mixer. */
    ~FfmpegVideoBackend() override;

    juce::Result load (const juce::File& file, FilmSoundMode sound) override;
    void close() override;
    void play() override;
    void stop() override;
    void setPosition (double seconds) override;
    void setRate (double rate) override;
    void setVolume (float gain) override;
    bool update() override;
    const juce::Image* getCurrentFrame() const override;
    juce::AudioSource& getAudioSource() override { return sound; }
    const FilmSound& getFilmSound() const noexcept { return sound; }

    /** Message thread: updates until the frame for the position is shown;
        false when it is not within the time. */
    bool waitForCurrentFrame (int timeoutMilliseconds);

    /** Message thread: frames shown since the film was loaded. */
    int getFramesShown() const noexcept { return framesShown; }

    /** Message thread: sound packets decoded since the film was loaded. */
    int getSoundPacketsDecoded() const noexcept;

    /** Any thread: whether a decoding thread runs. */
    bool isDecoding() const { return isThreadRunning(); }

private:
    void run() override;
    void requestFrameAt (double seconds);

    std::shared_ptr<const VideoClock> clock;
    VideoTimeline timeline { *status };
    FilmSound sound { *status };
    FramePool pool;
    std::unique_ptr<FilmDecoder> decoder;

    // The seek the message thread asks for, read by the decoding thread.
    std::mutex requestLock;
    int requestedGeneration = 0;
    double requestedPosition = 0.0;

    // Written by the decoding thread when it finds the film's last frame.
    std::atomic<double> foundEnd { -1.0 };
    juce::WaitableEvent frameDelivered;

    // The message thread's.
    int generation = 0;
    int framesShown = 0;
    bool soundWasInCharge = false;
    int soundConfiguration = 0;

    JUCE_DECLARE_NON_COPYABLE (FfmpegVideoBackend)
};

} // namespace tonequill
