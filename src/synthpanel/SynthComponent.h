#pragma once

// The synth panel: one control for every parameter the user may set (68 for
// the 69 parameters; osc1Semi has none) on a 645 x 375 background. Every
// edit goes to the engine through its SynthOwner and is mirrored into the
// user's patch; MIDI controllers move the controls; the lesson code locks
// controls and asks for match marks and hints against the target patch.
//
// The controls are built from the tables in PanelControls.h and placed by
// PanelLayout.h. The member functions are spread over four files: this
// class's own (construction, drawing, layout, look-ups, reading patches), the
// building of the controls, the edit and controller events, and the locks and
// match marks.
//
// Threads: everything runs on the message thread except handleMidiController,
// which the engine calls on the audio thread. It reads only tables fixed at
// construction, the controls' atomic lock states, an atomic copy of their
// visibility and the controller table, and leaves the controller in a
// one-slot mailbox that a message-thread timer applies.

#include <array>
#include <atomic>
#include <memory>
#include <utility>
#include <vector>
#include "challenge/ScoreSheet.h"
#include "engine/parameters/SynthOwner.h"
#include "ui/buttons/MyButton.h"
#include "ui/combos/ComboImageBox.h"
#include "ui/sliders/ValueTextSliders.h"
#include "PanelControls.h"
#include "SynthLabel.h"

namespace tonequill
{

class SynthComponent : public juce::Component,
                       public juce::ComboBox::Listener,
                       public juce::Slider::Listener,
                       public juce::Button::Listener,
                       public RadioButtonPanel,
                       private juce::Timer
{
public:
    /** The owner is not owned and must outlive the panel. */
    explicit SynthComponent (SynthOwner* owner);
    ~SynthComponent() override;

    //==============================================================================
    // Drawing and layout.
    void paint (juce::Graphics&) override;
    void resized() override;

    //==============================================================================
    // Edits, message thread: each reaches the engine, runs its side effects and
    // match check, and is kept in userValues unless the target is shown.
    void comboBoxChanged (juce::ComboBox*) override;
    void sliderValueChanged (juce::Slider*) override;
    void buttonClicked (juce::Button*) override;

    /** Audio thread: a controller the engine does not take itself. When it
        drives a free, visible control it waits in the mailbox, replacing any
        value not yet applied. A learn that is armed binds this controller first. */
    void handleMidiController (int controllerNumber, int value);

    /** Message thread: moves the control of the controller waiting in the
        mailbox, if any, as if the user had; nothing while the target is shown.
        The panel's timer calls it. */
    void applyPendingController();

    /** The waiting pair (controller number, value); (-1, -1) before the first. */
    std::pair<int, int> getPendingController() const;

    //==============================================================================
    // Building, message thread.
    void buildControls();
    void setDragSensitivities();
    void setSkewFactors();

    //==============================================================================
    // Side effects of edits, also used when a patch is applied.
    void selectRadioButton (MyButton* button) override;
    void updateVoiceCountItems (int parameterIndex, float value, juce::NotificationType notification);
    void updatePulseWidthIcon (int parameterIndex, float value);
    void handleComboSideEffects (int parameterIndex, float value);

    //==============================================================================
    // Locks and match marks, message thread.
    void setMatchState (int parameterIndex, bool matched);
    void checkSliderMatch (FixedSlider* slider, int parameterIndex, float value);
    void checkComboMatch (int parameterIndex, float value);
    void checkButtonMatch (int parameterIndex, float value);
    void clearMatchHighlights();

    /** The hint: marks the user's values of every relevant control that
        differs from the target. Fills the sheet's two patches first. */
    void markMismatchedControls (ScoreSheet* sheet);

    /** Forgets the hint's marks: every slider's and combo box's list of
        values marked wrong is emptied, every toggle's marked value is -1. */
    void clearHintMarks();

    /** Every control not locked to the target becomes free and enabled again. */
    void enableUnlockedControls();

    /** The 69 values to grade: userValues, or targetValues for controls locked
        to the target. Entries of parameters without a control are not written. */
    void getUserPatch (float* out) const;

    //==============================================================================
    /** Message thread: values[index] for each of the 68 controls from a
        preset document's root, by the control's identifier, clamped to the
        parameter's accepted range (a missing attribute, or one that is not a
        number, reads as 0 before clamping). Entries of parameters without a
        control are not touched. */
    void readPatchValues (const juce::XmlElement& patch, std::array<float, kNumParameters>& values) const;

    //==============================================================================
    // Look-ups; null when the parameter has no control of that kind.
    FixedSlider* getSlider (int parameterIndex) const noexcept;
    MyComboBox* getComboBox (int parameterIndex) const noexcept;
    MyButton* getToggle (int parameterIndex) const noexcept;
    juce::Component* getControl (int parameterIndex) const noexcept;

    /** A caption by name, or null. */
    SynthLabel* getCaption (const juce::String& name) const;

    /** A control by identifier or a caption by name, or null. */
    juce::Component* findPanelChild (const juce::String& name) const;

    /** The panel's picture for an item of a picture box (its wave), by the
        item's id; null for an item without one. A box refilled with fewer
        items shows the same pictures. */
    const juce::Image* getItemPicture (int parameterIndex, int itemId) const;

    //==============================================================================
    bool matchFeedback = false;     // every edit is compared with targetValues
    bool knobNotches = true;        // the standalone screen's knob-notch switch
    int polyVoiceCount = 2;         // the voice count poly mode restores
    int showingTarget = 0;          // 1 while the target patch is on the panel

    std::array<float, kNumParameters> targetValues {};
    std::array<float, kNumParameters> userValues {};

    SynthOwner* const synthOwner;
    juce::Font headerFont;

    //==============================================================================
    // The pictures, declared before the controls that point at them.
    juce::Image panelBackground;
    PictureSet knobRingsLarge, knobRingsMedium, knobRingsSmall, faderTracks;
    PictureSet comboBackgroundsWide, comboBackgroundsMedium, comboBackgroundsSmall;
    LampPictures toggleLamps;
    juce::Image toggleLampPressed;
    PulseWidthIcons pulseIcons;
    juce::Image sawIcon, sineIcon, triangleIcon, sampleHoldIcon;
    juce::Image fineArcUp, fineArcDown;

private:
    // Every control and caption, in building order; declared before the
    // lists and pointers below, which point into it.
    std::vector<std::unique_ptr<juce::Component>> ownedChildren;

public:
    // The lists, in their fixed orders (not owning).
    juce::Array<FixedSlider*> sliders;
    juce::Array<SynthLabel*> headerCaptions;
    juce::Array<MyComboBox*> comboBoxes;
    juce::Array<MyButton*> toggleButtons;
    juce::Array<MyButton*> lfoModeButtons;      // lfoMono, lfoPoly
    juce::Array<MyButton*> voiceModeButtons;    // mono, legato, poly

    // The controls other code reaches by name (not owning).
    ComboImageBox* osc1Wave = nullptr;
    ComboImageBox* osc2Wave = nullptr;
    MyComboBox* voiceCount = nullptr;
    MyComboBox* velDest = nullptr;
    MyButton* poly = nullptr;
    FixedSlider* oscMix = nullptr;
    FixedSlider* aAmpEnv = nullptr;
    SynthLabel* oscMix1Label = nullptr;         // the ends of oscMix, shown and greyed with it
    SynthLabel* oscMix2Label = nullptr;

private:
    void loadPictures();
    void linkCaptions();
    void fillLists();
    void setRanges();
    void configureSliders();

    void buildCaption (const CaptionRow& row);
    void buildControl (const ControlRow& row);
    const PictureSet* getPictureSet (PanelPictures pictures) const;
    const juce::Image* getWaveIcon (WaveIcon icon) const;

    void timerCallback() override;

    /** Keeps the audio thread's copy of each control's visibility. */
    class VisibilityWatcher : public juce::ComponentListener
    {
    public:
        void watch (juce::Component& control, int parameterIndex);
        void stopWatching();
        void componentVisibilityChanged (juce::Component&) override;

        // audio thread
        bool isShown (int parameterIndex) const noexcept { return shown[(size_t) parameterIndex].load (std::memory_order_relaxed); }

    private:
        std::vector<std::pair<juce::Component*, int>> watched;
        std::array<std::atomic<bool>, kNumParameters> shown {};
    };

    // By parameter index, fixed once built; the audio thread reads them.
    std::array<FixedSlider*, kNumParameters> sliderByIndex {};
    std::array<MyComboBox*, kNumParameters> comboBoxByIndex {};
    std::array<MyButton*, kNumParameters> toggleByIndex {};
    std::array<const std::atomic<int>*, kNumParameters> lockStateByIndex {};
    std::vector<SynthLabel*> captions;
    VisibilityWatcher visibility;

    // The controller mailbox: number and value packed in one word, -1 when empty.
    std::atomic<int> controllerMailbox { -1 };
    std::atomic<bool> controllerWaiting { false };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SynthComponent)
};

} // namespace tonequill
