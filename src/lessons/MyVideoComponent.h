#pragma once

// The demonstration player of the Lesson and Task screens: a lesson's film
// ("Demo.mp4") in the video layer's view with its own sound off, and beside
// it the separate sound track "DemoAudio.mp3", played by a transport that is
// an input of the content component's mixer for the player's whole life.
// Under the film lie a position slider and the PLAY/STOP button.
//
// The sound is the clock (DemonstrationSync.h): the end check wakes once a
// second and the update that it triggers sets the slider to the sound's
// share, without notification, and moves the film to the sound when they have
// drifted apart. The end check also finds the end of the film; the next
// press of the button then starts over. The shell's status line says
// whether the demonstration plays, and every use of the controls is logged.
//
// Calling order: built hidden, made visible, loadVideo, then clicks, slider
// moves and updates; stop and setVisible (false) when the screen leaves the
// Demonstration; destroyed with its screen, in this order: the transport and
// its read-ahead, the film, then the end check (told not to report first),
// then the children, and a pending update is cancelled.
//
// Message thread, except the end check's own thread, which reads the film's
// position and length and sets endReached. The read-ahead thread "audioBuffer"
// fills the transport's buffer and the audio device's thread pulls it through
// the mixer.

#include <atomic>
#include <functional>
#include <memory>
#include <juce_audio_utils/juce_audio_utils.h>
#include "lessons/video/VideoView.h"
#include "ui/buttons/PlayButton.h"
#include "EndCheck.h"
#include "LessonShell.h"

namespace tonequill
{

class MyVideoComponent : public juce::Component,
                         public juce::Button::Listener,
                         public juce::Slider::Listener,
                         public juce::AsyncUpdater
{
public:
    /** The owner outlives the player. videoTop is the film's y inside the player. */
    MyVideoComponent (LessonShell& owner, int videoTop);
    ~MyVideoComponent() override;

    /** Hiding stops a playing film; the film keeps its place and shrinks to
        100 x 100 while hidden. */
    void setVisible (bool shouldBeVisible) override;

    void paint (juce::Graphics&) override {}
    void resized() override;

    void buttonClicked (juce::Button*) override;

    /** Moves by the user (the player's own updates do not notify). */
    void sliderValueChanged (juce::Slider*) override;

    /** The end check's update: the end, or the slider and the film brought up to the sound. */
    void handleAsyncUpdate() override;

    /** Loads the film and the sound track beside it and starts the end check.
        A path that names no file does nothing at all. */
    void loadVideo (const juce::String& path);

    /** Pauses film and sound when the film plays. The status line and the end check are left alone. */
    void stop();

    /** Back to the start, then a click of the play button, which arrives later. */
    void startOver();

    //==============================================================================
    LessonShell& owner;
    std::unique_ptr<juce::AudioTransportSource> transport;
    std::unique_ptr<juce::TimeSliceThread> readAheadThread;
    std::unique_ptr<juce::AudioFormatReaderSource> readerSource;
    std::unique_ptr<VideoView> video;
    std::unique_ptr<EndCheck> endCheck;
    std::unique_ptr<PlayButton> playButton;
    std::unique_ptr<juce::TextButton> startOverButton;
    std::unique_ptr<juce::Slider> timeSlider;
    int videoTop;
    int videoWidth = 644;
    int videoHeight = 454;
    std::atomic<int> endReached { 0 };      // set by the end check, cleared here

    static constexpr int kReadAheadSamples = 44100;
    static constexpr int kHiddenVideoSize = 100;

    //==============================================================================
    /** Makes the back end of each new player's film. */
    using BackendMaker = std::function<std::unique_ptr<VideoBackend>()>;

    /** While one lives, new players play their films on the back ends it
        makes (tests use FakeVideoBackend); otherwise on FFmpeg. */
    class ScopedBackendMaker
    {
    public:
        explicit ScopedBackendMaker (BackendMaker maker);
        ~ScopedBackendMaker();

    private:
        BackendMaker previous;
        JUCE_DECLARE_NON_COPYABLE (ScopedBackendMaker)
    };

private:
    static BackendMaker& getBackendMaker();

    /** The reader source becomes the transport's source, read ahead on "audioBuffer". */
    void attachSoundTrack();
    void stopSoundTrack();
    bool isDeviceRunning();

    /** The end check runs again when it had found the end. */
    void restartEndCheckIfEnded();

    void setStatus (const char* text);

    /** "pack", "name", "section", "type", "videoLength", "videoPosition"; with
        typeBeforeSection, "type" comes before "section". */
    juce::StringPairArray makeEventParameters (bool typeBeforeSection) const;

    juce::AudioFormatManager formats;
    double soundTrackRate = 0.0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MyVideoComponent)
};

} // namespace tonequill
