#pragma once

// The component that shows a film: the program's own player view in place of
// juce::VideoComponent, which has no Linux back end. Its operations follow
// JUCE 7's VideoComponent one to one. It paints the current frame fitted with
// its aspect ratio and centred on black, takes no mouse input (clicks reach
// its parent) and shows no controls of its own.
//
// Message thread, except the getters of position, duration, playing, rate,
// volume and end, which any thread may call while the message thread loads,
// seeks, plays or closes. A thread that may outlive the view reads them
// through shareStatus().
//
// The film's own sound is off unless load is asked for it; then the owner
// adds getAudioSource() to its mixer, and takes it out again before the view
// is deleted.

#include <memory>
#include <juce_gui_basics/juce_gui_basics.h>
#include "lessons/video/VideoBackend.h"

namespace tonequill
{

class VideoView : public juce::Component,
                  private juce::Timer
{
public:
    /** A view that plays films with FFmpeg. */
    VideoView();

    /** A view on another back end (tests give it a FakeVideoBackend). */
    explicit VideoView (std::unique_ptr<VideoBackend> backend);

    ~VideoView() override;

    juce::Result load (const juce::File& file, FilmSoundMode sound = FilmSoundMode::off);
    void closeVideo();
    bool isVideoOpen() const noexcept;

    /** Seconds; 0 before a successful load and after closeVideo. */
    double getVideoDuration() const noexcept;
    juce::Rectangle<int> getVideoNativeSize() const noexcept;

    void play();
    void stop();
    bool isPlaying() const noexcept;

    void setPlayPosition (double newPositionSeconds);
    double getPlayPosition() const noexcept;

    void setPlaySpeed (double newSpeed);
    double getPlaySpeed() const noexcept;

    void setAudioVolume (float newVolume);
    float getAudioVolume() const noexcept;

    /** Whether the film has stopped at its end. */
    bool isAtEnd() const noexcept;

    /** The film's own sound, for the owner's mixer. */
    juce::AudioSource& getAudioSource();

    std::shared_ptr<const VideoStatus> shareStatus() const { return backend->shareStatus(); }

    VideoBackend& getBackend() noexcept { return *backend; }

    void paint (juce::Graphics& g) override;

    /** How often the view looks for a new frame. */
    static constexpr int kFrameChecksPerSecond = 60;

private:
    void timerCallback() override;

    std::unique_ptr<VideoBackend> backend;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VideoView)
};

} // namespace tonequill
