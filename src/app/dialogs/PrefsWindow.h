#pragma once

// The Preferences dialog: two of the user's own settings, kept in the user
// file. The "Try Again" switch decides whether challenges outside a group
// offer a retry; the response volume is the gain of the sounds that screens
// play after a result, tried out with TEST, which plays the three-star
// response through the content component's mixer. Every change is written
// to the user file at once. A third switch gives or withdraws the consent
// to usage statistics, kept in the settings file (online/UsageStatistics.h).
//
// The caller builds the window on its own stack; the constructor shows it,
// runs its modal loop and returns once it has been closed (CLOSE, the title
// bar's close button or Escape, all alike):
//
//     PrefsWindow prefs (*userProfile, *mixer);
//
// Message thread, apart from the response player, which the audio thread
// pulls through the mixer; the dialog only starts it, rewinds it and sets
// its gain, and takes it out of the mixer before deleting it.

#include <memory>
#include <juce_audio_devices/juce_audio_devices.h>
#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_gui_basics/juce_gui_basics.h>
#include "ui/widgets/PictureSet.h"

namespace tonequill
{

class ChallengeButton;
class DBSlider;
class MyImageButton;
class UserProfile;

class PrefComponent : public juce::Component,
                      public juce::Slider::Listener,
                      public juce::Button::Listener
{
public:
    static constexpr int componentWidth = 400;
    static constexpr int componentHeight = 204;

    /** Shows the user's stored values; the player joins the mixer, which must
        outlive this component. A missing or unreadable response sound is
        reported, and TEST then plays nothing. */
    PrefComponent (UserProfile& user, juce::MixerAudioSource& mixer);
    ~PrefComponent() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void sliderValueChanged (juce::Slider*) override;
    void buttonClicked (juce::Button*) override;

    /** contentFolder + "Audio/Response3Stars.mp3" */
    static juce::File getResponseSoundFile();

    //==============================================================================
    UserProfile& user;
    juce::MixerAudioSource& mixer;

    // The pictures, declared before the controls that point at them.
    juce::Image background;
    PictureSet knobImages;
    juce::Image testImage, testDownImage, closeImage, closeDownImage;

    std::unique_ptr<juce::Label> tryAgainLabel;
    std::unique_ptr<ChallengeButton> tryAgainButton;
    std::unique_ptr<juce::Label> responseVolumeLabel;
    std::unique_ptr<DBSlider> responseVolumeKnob;
    std::unique_ptr<juce::AudioFormatReaderSource> responseReader;     // null without a readable sound
    juce::AudioTransportSource responsePlayer;
    std::unique_ptr<juce::Label> statisticsLabel;
    std::unique_ptr<ChallengeButton> statisticsButton;   // "analyticsButton"
    std::unique_ptr<MyImageButton> testButton;
    std::unique_ptr<MyImageButton> closeButton;

private:
    void openResponseSound();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PrefComponent)
};

class PrefsWindow : public juce::DialogWindow
{
public:
    /** Builds the dialog, runs it modally and returns when it is closed. */
    PrefsWindow (UserProfile& user, juce::MixerAudioSource& mixer);
    ~PrefsWindow() override;

    /** Hides the window, which ends the modal loop; Escape does the same. */
    void closeButtonPressed() override;

    PrefComponent* content = nullptr;   // owned by the window as its content

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PrefsWindow)
};

} // namespace tonequill
