#pragma once

// A stand-in for FfmpegVideoBackend in the players' headless tests: it opens
// any existing file as a film without reading it, has no frames and no
// sound, and runs on a clock that the test moves by hand. Its duration is 0
// until the test sets one, as a real film's is until it is known. It keeps
// the same time line as the real back end: seeks clamp, the film stops by
// itself at its end, play at the end does nothing.

#include <vector>
#include "lessons/video/VideoBackend.h"
#include "lessons/video/VideoClock.h"
#include "lessons/video/VideoTimeline.h"

namespace tonequill
{

class FakeVideoBackend final : public VideoBackend
{
public:
    FakeVideoBackend() = default;

    juce::Result load (const juce::File& file, FilmSoundMode sound) override;
    void close() override;
    void play() override;
    void stop() override;
    void setPosition (double seconds) override;
    void setRate (double rate) override;
    void setVolume (float gain) override;
    bool update() override;
    const juce::Image* getCurrentFrame() const override { return nullptr; }
    juce::AudioSource& getAudioSource() override { return silence; }

    /** The film's duration, now and for later loads (0: not known). */
    void setDuration (double seconds);

    /** The picture size the next loads report. */
    void setNativeSize (int width, int height);

    /** The next load fails with this message. */
    void failNextLoad (const juce::String& message);

    /** Moves the clock on and the film with it. */
    void advance (double seconds);

    int getLoadCount() const noexcept { return loads; }
    juce::File getLoadedFile() const { return loadedFile; }
    FilmSoundMode getLoadedSoundMode() const noexcept { return loadedSound; }

    /** Every position asked for, in order, as given (before clamping). */
    const std::vector<double>& getSeeks() const noexcept { return seeks; }

private:
    struct SilentSource final : juce::AudioSource
    {
        void prepareToPlay (int, double) override {}
        void releaseResources() override {}
        void getNextAudioBlock (const juce::AudioSourceChannelInfo& info) override { info.clearActiveBufferRegion(); }
    };

    ManualVideoClock clock;
    VideoTimeline timeline { *status };
    SilentSource silence;
    double duration = 0.0;
    int width = 0, height = 0;
    juce::String nextFailure;
    int loads = 0;
    juce::File loadedFile;
    FilmSoundMode loadedSound = FilmSoundMode::off;
    std::vector<double> seeks;
};

} // namespace tonequill
