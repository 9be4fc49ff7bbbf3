#pragma once

// What a VideoView plays its film with. FfmpegVideoBackend decodes real
// films; FakeVideoBackend stands in for it in the players' headless tests.
//
// The operations are the message thread's. The status (position, duration,
// playing, rate, at end) is a set of atomics that any thread may read, also
// while the message thread loads, seeks or closes; a thread that may outlive
// the backend keeps it through shareStatus().

#include <memory>
#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_graphics/juce_graphics.h>
#include "lessons/video/VideoStatus.h"

namespace tonequill
{

/** Whether a film's own sound track is decoded. The lesson players leave it
    off: they play a separate sound track, and playing both would double it. */
enum class FilmSoundMode
{
    off,
    on
};

class VideoBackend
{
public:
    virtual ~VideoBackend() = default;

    /** Message thread: closes any film, then opens this one, paused at 0.
        A failure says why in its result and leaves no film open. */
    virtual juce::Result load (const juce::File& file, FilmSoundMode sound) = 0;

    /** Message thread: closes the film; the duration is 0 afterwards. */
    virtual void close() = 0;

    /** Message thread: plays from the position; does nothing at the end. */
    virtual void play() = 0;

    /** Message thread: pauses. */
    virtual void stop() = 0;

    /** Message thread: an exact seek to t, clamped to 0 .. duration. The
        position reads t at once; a playing film goes on playing from t. */
    virtual void setPosition (double seconds) = 0;

    /** Message thread: the play rate (1 is normal speed). */
    virtual void setRate (double rate) = 0;

    /** Message thread: the gain of the film's own sound, 0 to 1. */
    virtual void setVolume (float gain) = 0;

    /** Message thread, on the view's paint timer: moves the film along its
        clock and takes the frame whose time has come. Returns whether the
        frame to show changed. */
    virtual bool update() = 0;

    /** Message thread: the frame to show, or null before the first one. */
    virtual const juce::Image* getCurrentFrame() const = 0;

    /** The film's own sound, for the owner to add to its mixer (the layer opens
        no audio device). Silent unless the film was loaded with its sound on.
        The owner removes it from the mixer before the backend is deleted. */
    virtual juce::AudioSource& getAudioSource() = 0;

    /** Any thread. */
    const VideoStatus& getStatus() const noexcept { return *status; }
    std::shared_ptr<const VideoStatus> shareStatus() const { return status; }

protected:
    std::shared_ptr<VideoStatus> status = std::make_shared<VideoStatus>();
};

} // namespace tonequill
