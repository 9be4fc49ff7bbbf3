#pragma once

// The content of the help-video window: one film with its separate sound
// track, a play/stop button (the space bar presses it), a position slider,
// FULL (full screen and back), EXIT and, for a task lesson's film, NEXT
// LESSON. The film plays in a VideoView with its own sound off; the sound
// track is an MP3 beside the film, played by a transport in the owner's mixer
// and kept within 0.1 s of the film, which is the clock. The time updater
// asks for an update every second, which moves the slider and keeps the
// sound in step. Every use of the controls is logged as a usage event.
//
// Full screen: the content leaves its window, goes onto the desktop as the
// kiosk component and covers the display; FULL again, Escape, EXIT and NEXT
// LESSON bring it back into the window first.
//
// Message thread, except the time updater's thread (TimeUpdater.h) and the
// read-ahead thread "audioBuffer", which fills the transport's buffer while
// the audio device's thread pulls it through the mixer.

#include <atomic>
#include <memory>
#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_audio_utils/juce_audio_utils.h>
#include <juce_gui_basics/juce_gui_basics.h>
#include "lessons/help/HelpVideoOwner.h"
#include "lessons/help/TimeUpdater.h"
#include "lessons/video/VideoView.h"
#include "ui/buttons/MyImageButton.h"
#include "ui/buttons/PlayButton.h"

namespace tonequill
{

class HelpVideoWindow;

class HelpVideoComponent : public juce::Component,
                           public juce::Button::Listener,
                           public juce::Slider::Listener,
                           public juce::AsyncUpdater
{
public:
    /** Builds the controls, adds the transport to the owner's mixer and lays
        out at 912 x 650. The film comes with loadVideo. */
    HelpVideoComponent (HelpVideoOwner& owner, HelpVideoWindow& window, const juce::String& title,
                        bool nextLessonMode, std::unique_ptr<VideoBackend> backend);
    ~HelpVideoComponent() override;

    /** Loads a film and its sound track ("Demo.mp4" with "Demo.mp3") and
        plays them. A missing film is reported ("Video is missing") and closes
        the window without playing; a missing sound track is reported ("Audio
        is missing") and closes it too. A sound track no format reads leaves
        the film silent. */
    void loadVideo (const juce::String& filmPath);

    /** Film and sound back to 0, then play as if the button were pressed. */
    void startOver();

    /** Back from full screen into the window, which is modal again. */
    void leaveFullScreen();

    /** Logs "helpVideoExit" with the film's file name, length and position. */
    void logExit();

    //==============================================================================
    void paint (juce::Graphics&) override;
    bool keyPressed (const juce::KeyPress&) override;
    void resized() override;
    void buttonClicked (juce::Button*) override;
    void sliderValueChanged (juce::Slider*) override;

    /** From the time updater: the slider, the sound's place and the end. */
    void handleAsyncUpdate() override;

    //==============================================================================
    static constexpr int kWidth = 912;
    static constexpr int kHeight = 650;
    static constexpr int kVideoHeight = 570;
    static constexpr int kBarHeight = 76;                   // the control bar picture's height
    static constexpr double kSoundDrift = 0.1;              // seconds the sound may stray from the film
    static constexpr int kReadAheadSamples = 44100;

    HelpVideoOwner& owner;
    juce::MixerAudioSource& mixer;
    HelpVideoWindow& window;

    juce::String videoName;     // the file name, without extension, of the film loaded last
    const juce::String title;   // names the film in the button events
    const bool nextLessonMode;
    bool fullScreen = false;

    juce::AudioFormatManager formats;
    juce::TimeSliceThread readAheadThread { "audioBuffer" };
    std::unique_ptr<juce::AudioTransportSource> transport;
    std::unique_ptr<juce::AudioFormatReaderSource> readerSource;

    juce::Rectangle<int> videoArea;
    VideoView video;
    PlayButton playButton { "playButton", true };
    MyImageButton fullButton { "fullButton" };
    MyImageButton exitButton { "exitButton" };
    juce::Slider slider { "helpTimeSlider" };
    MyImageButton nextLessonButton { "nextLessonButton" };
    juce::Label nextLessonLabel { "nextLessonLabel" };

    juce::Image fullImage, fullPressedImage, minImage, minPressedImage, exitImage, exitPressedImage,
        launchImage, launchPressedImage, controlBarImage;

    /** Set by the time updater once it has found the film's length. */
    std::atomic<bool> lengthKnown { false };
    TimeUpdater timeUpdater;

private:
    void enterFullScreen();
    void logButtonEvent (const juce::String& eventName);
    juce::String getEventVideoName() const;
    juce::StringPairArray getTiming (const juce::String& name) const;
    void showMissingFile (const juce::String& boxTitle);
    void detachSoundTrack();

    bool laidOutWithLength = false;     // the layout that follows the length's arrival is done
    bool endReported = false;           // "helpVideoStop" went out for this arrival at the end

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HelpVideoComponent)
};

} // namespace tonequill
