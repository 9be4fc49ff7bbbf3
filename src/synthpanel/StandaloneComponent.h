#pragma once

// The standalone synth screen (module kind 5): the synth played freely, with
// the preset browser and its previous and next buttons, LOAD, SAVE and RESET,
// the FIXED switch for the knobs' notches, the close button that leads Home,
// and a MIDI file that Ctrl+M chooses and Space starts and stops.
//
// Lifecycle: the screen is built hidden with its synth host, whose engine is
// built on the host's loader thread; timer 0 polls the host every 60 ms, and
// once the engine is there it builds the panel, loads the factory preset
// "LEAD Cascading Sync" (or shows "Init" without it), shows itself and
// answers isReady. The content component then places and shows it.
//
// Message thread only.

#include <memory>
#include <juce_audio_basics/juce_audio_basics.h>
#include "ui/buttons/MyImageButton.h"
#include "ui/screens/Module.h"
#include "PresetBox.h"
#include "SynthHostComponent.h"
#include "SynthScreenShell.h"

namespace tonequill
{

class StandaloneComponent : public Module,
                            public PresetBoxHost,
                            public juce::Button::Listener,
                            public juce::MultiTimer
{
public:
    /** The factory preset the screen opens with. */
    static constexpr const char* kStartPresetName = "LEAD Cascading Sync";

    /** The shell (the content component) must outlive the screen. */
    explicit StandaloneComponent (SynthScreenShell& shell);
    ~StandaloneComponent() override;

    void paint (juce::Graphics&) override;

    /** Space starts or stops the loaded MIDI file (only once one is loaded);
        Ctrl+M chooses one. Other keys go on to the parents. */
    bool keyPressed (const juce::KeyPress&) override;

    void resized() override;

    //==============================================================================
    // Module
    bool isReady() override { return ready; }
    void setKeyboardWantsFocus (bool wants) override;
    void refreshSynth() override;

    /** The "Open..." chooser of the host's preset loader (the "Load Preset..." command). */
    void loadPresetFile() override;

    void emptyHook() override {}

    //==============================================================================
    /** The preset browser's choice: loaded into the synth; false after the
        "Invalid File Choice" box. */
    bool loadPresetFile (const juce::String& path) override;

    void timerCallback (int timerID) override;
    void buttonClicked (juce::Button*) override;

    /** Ctrl+M: chooses a MIDI file on the Desktop and makes it the sequence
        that Space plays. A file not named ".mid" (exactly) or one that cannot
        be read as a MIDI file is refused with "Invalid File Choice". */
    void chooseMidiFile();

    /** The patch's previous (-1) or next (+1) preset in the browser's list. */
    void stepPreset (int step);

    /** Shows a preset's name in the browser without loading anything. */
    void showPresetName (const juce::String& name);

    juce::MidiKeyboardComponent& getKeyboard() const { return *host.controller->keyboard; }

    //==============================================================================
    SynthScreenShell& shell;
    SynthHostComponent host;

    // The pictures, declared before the controls that show them.
    juce::Image upImage, upDownImage, downImage, downDownImage, xImage, xDownImage;
    juce::Image loadImage, loadDownImage, saveImage, saveDownImage, resetImage, resetDownImage;
    juce::Image presetBoxBackground;
    juce::Image fixedOffImage, fixedOffDownImage, fixedOnImage, fixedOnDownImage;
    PictureSet presetBoxFace;

    PresetBox presetBox;
    MyImageButton loadButton { "loadButton" }, saveButton { "saveButton" }, resetButton { "resetButton" };
    MyImageButton xButton { "xButton" }, upButton { "upButton" }, downButton { "downButton" };
    MyImageButton fixedButton { "fixedButton" };

    bool midiFileLoaded = false;    // a MIDI file was chosen with Ctrl+M: Space plays it from now on
    bool ready = false;             // the panel is built and the first preset loaded

private:
    static constexpr int kEnginePollTimer = 0;
    static constexpr int kEnginePollMs = 60;

    void savePreset();
    void toggleKnobNotches();

    /** Runs a modal chooser with the on-screen keyboard not wanting the
        focus, so that repaints cannot pull the focus back under the chooser. */
    template <typename Chooser>
    auto withKeyboardReleased (Chooser&& chooser);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StandaloneComponent)
};

} // namespace tonequill
