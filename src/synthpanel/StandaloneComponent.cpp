#include "StandaloneComponent.h"

#include "ui/alerts/MyAlertWindow.h"
#include "ui/dialogs/FileDialogs.h"
#include "ui/resources/EmbeddedPictures.h"
#include "PresetDocument.h"

namespace tonequill
{

namespace
{
    const juce::Colour kPresetTextColour { 0xff868686 };

    /** Knobs without notches follow the mouse this slowly (pixels for the whole range). */
    constexpr int kFreeKnobDragSensitivity = 250;

    const juce::Rectangle<int> kHostBounds { 4, 37, SynthHostComponent::kWidth, SynthHostComponent::kHeight };
    const juce::Rectangle<int> kLoadBounds { 400, 518, 57, 32 };
    const juce::Rectangle<int> kSaveBounds { 462, 518, 57, 32 };
    const juce::Rectangle<int> kResetBounds { 7, 518, 57, 32 };
    const juce::Rectangle<int> kCloseBounds { 5, 2, 30, 31 };
    const juce::Rectangle<int> kFixedBounds { 544, 508, 85, 45 };
    const juce::Point<int> kPresetBoxPosition { 206, 520 };
    const juce::Point<int> kUpPosition { 145, 518 };
    const juce::Point<int> kDownPosition { 174, 518 };

    /** The one extension a MIDI file may have: "TUNE.MID" is refused too. */
    const juce::String kMidiExtension (".mid");

    void showPictures (juce::ImageButton& button, const juce::Image& normal, const juce::Image& down,
                       bool rescaleWithButton)
    {
        const auto clear = juce::Colours::transparentBlack;
        button.setImages (false, rescaleWithButton, rescaleWithButton,
                          normal, 1.0f, clear,
                          normal, 1.0f, clear,
                          down, 1.0f, clear);
    }

    /** The file as a MIDI file with its time stamps in seconds, or false when
        it cannot be read as one (or holds no track to play). */
    bool readMidiFile (const juce::File& file, juce::MidiFile& midi)
    {
        juce::FileInputStream stream (file);

        if (! stream.openedOk() || ! midi.readFrom (stream) || midi.getNumTracks() == 0)
            return false;

        midi.convertTimestampTicksToSeconds();
        return true;
    }
}

//==============================================================================
StandaloneComponent::StandaloneComponent (SynthScreenShell& shellToUse)
    : shell (shellToUse),
      host (shellToUse.getSynthHostOwner(), false),
      upImage (EmbeddedPictures::get ("standaloneUp")),
      upDownImage (EmbeddedPictures::get ("standaloneUpDown")),
      downImage (EmbeddedPictures::get ("standaloneDown")),
      downDownImage (EmbeddedPictures::get ("standaloneDownDown")),
      xImage (EmbeddedPictures::get ("standaloneClose")),
      xDownImage (EmbeddedPictures::get ("standaloneCloseDown")),
      loadImage (EmbeddedPictures::get ("standaloneLoad")),
      loadDownImage (EmbeddedPictures::get ("standaloneLoadDown")),
      saveImage (EmbeddedPictures::get ("standaloneSave")),
      saveDownImage (EmbeddedPictures::get ("standaloneSaveDown")),
      resetImage (EmbeddedPictures::get ("standaloneReset")),
      resetDownImage (EmbeddedPictures::get ("standaloneResetDown")),
      presetBoxBackground (EmbeddedPictures::get ("presetBoxBackground")),
      fixedOffImage (EmbeddedPictures::get ("fixedOff")),
      fixedOffDownImage (EmbeddedPictures::get ("fixedOffDown")),
      fixedOnImage (EmbeddedPictures::get ("fixedOn")),
      fixedOnDownImage (EmbeddedPictures::get ("fixedOnDown")),
      presetBoxFace { presetBoxBackground, presetBoxBackground, presetBoxBackground },
      presetBox (&presetBoxFace)
{
    setName ("StandaloneComponent");
    addAndMakeVisible (host);

    addAndMakeVisible (presetBox);
    presetBox.setJustificationType (juce::Justification::centredLeft);
    presetBox.setColour (juce::ComboBox::textColourId, kPresetTextColour);
    presetBox.setMouseClickGrabsKeyboardFocus (false);
    presetBox.setWantsKeyboardFocus (false);

    const struct { MyImageButton& button; const juce::Image& normal; const juce::Image& down; } buttons[] {
        { loadButton, loadImage, loadDownImage },
        { saveButton, saveImage, saveDownImage },
        { resetButton, resetImage, resetDownImage },
        { fixedButton, fixedOnImage, fixedOnDownImage },    // the notches start on
        { upButton, upImage, upDownImage },
        { downButton, downImage, downDownImage },
        { xButton, xImage, xDownImage },
    };

    for (const auto& b : buttons)
    {
        addAndMakeVisible (b.button);
        b.button.addListener (this);
        showPictures (b.button, b.normal, b.down, &b.button != &loadButton);

        if (&b.button != &loadButton && &b.button != &saveButton)
            b.button.setMouseClickGrabsKeyboardFocus (false);
    }

    startTimer (kEnginePollTimer, kEnginePollMs);
}

StandaloneComponent::~StandaloneComponent()
{
    stopTimer (kEnginePollTimer);
}

//==============================================================================
template <typename Chooser>
auto StandaloneComponent::withKeyboardReleased (Chooser&& chooser)
{
    auto& keyboard = *host.controller->keyboard;
    const auto wanted = keyboard.getWantsKeyboardFocus();
    keyboard.setWantsKeyboardFocus (false);
    auto result = chooser();
    keyboard.setWantsKeyboardFocus (wanted);
    return result;
}

void StandaloneComponent::timerCallback (int timerID)
{
    if (timerID != kEnginePollTimer || ! host.loaded.load (std::memory_order_acquire))
        return;

    stopTimer (kEnginePollTimer);
    host.createSynthPanel();

    const juce::String name (kStartPresetName);
    const auto path = presetBox.findPresetPath (name);
    presetBox.currentPresetName = name;
    presetBox.currentPresetPath = path;

    // Without the factory preset the panel keeps its all-zero patch.
    if (juce::File::isAbsolutePath (path) && juce::File (path).existsAsFile())
    {
        host.presetLoader->loadPresetFile (path);
        showPresetName (name);
    }
    else
    {
        showPresetName ("Init");
    }

    setVisible (true);
    ready = true;
    shell.setStatusText (TRANS ("Synth Loaded"), juce::sendNotification);
}

//==============================================================================
void StandaloneComponent::paint (juce::Graphics&)
{
    grabKeyboardFocusIfShowing (host.controller->keyboard.get());
}

void StandaloneComponent::resized()
{
    host.setBounds (kHostBounds);
    loadButton.setBounds (kLoadBounds);
    saveButton.setBounds (kSaveBounds);
    resetButton.setBounds (kResetBounds);
    presetBox.setBounds (getBoundsFromPicture (kPresetBoxPosition.x, kPresetBoxPosition.y, presetBoxBackground));
    xButton.setBounds (kCloseBounds);
    upButton.setBounds (getBoundsFromPicture (kUpPosition.x, kUpPosition.y, upImage));
    downButton.setBounds (getBoundsFromPicture (kDownPosition.x, kDownPosition.y, downImage));
    fixedButton.setBounds (kFixedBounds);
}

bool StandaloneComponent::keyPressed (const juce::KeyPress& key)
{
    if (key == juce::KeyPress (juce::KeyPress::spaceKey) && midiFileLoaded)
    {
        if (host.engine != nullptr)
            host.engine->togglePlayback (false, false);

        return true;
    }

    if (key == juce::KeyPress ('m', juce::ModifierKeys::commandModifier, 0))
    {
        chooseMidiFile();

        // The next Space must reach this screen.
        grabKeyboardFocus();
        return true;
    }

    return false;
}

//==============================================================================
void StandaloneComponent::setKeyboardWantsFocus (bool wants)
{
    host.controller->keyboard->setWantsKeyboardFocus (wants);
}

void StandaloneComponent::refreshSynth()
{
    host.resyncEngine();
}

void StandaloneComponent::loadPresetFile()
{
    if (host.presetLoader == nullptr)
        return;

    grabKeyboardFocusIfShowing (host.controller->keyboard.get());
    withKeyboardReleased ([this] { return host.presetLoader->choosePresetFile(); });
}

bool StandaloneComponent::loadPresetFile (const juce::String& path)
{
    return host.presetLoader != nullptr && host.presetLoader->loadPresetFile (path);
}

void StandaloneComponent::showPresetName (const juce::String& name)
{
    presetBox.boxLabel.setText (name, juce::dontSendNotification);
}

//==============================================================================
void StandaloneComponent::buttonClicked (juce::Button* button)
{
    if (host.presetLoader == nullptr)
        return;

    if (button == &loadButton)
    {
        const auto path = withKeyboardReleased ([this] { return host.presetLoader->choosePresetFile(); });

        if (juce::File::isAbsolutePath (path) && juce::File (path).existsAsFile())
        {
            presetBox.currentPresetPath = path;
            presetBox.currentPresetName = juce::File (path).getFileNameWithoutExtension();
            showPresetName (presetBox.currentPresetName);
        }
    }
    else if (button == &saveButton)
    {
        savePreset();
    }
    else if (button == &resetButton)
    {
        if (host.resetSynth (true))
            showPresetName ("Init");
    }
    else if (button == &upButton || button == &downButton)
    {
        stepPreset (button == &upButton ? -1 : 1);
    }
    else if (button == &fixedButton)
    {
        toggleKnobNotches();
    }
    else if (button == &xButton)
    {
        // A yes goes Home, which deletes this screen: nothing of it may run afterwards.
        shell.confirmLeaveModule ("Are you sure you want to close the synth?", true, true);
    }
}

void StandaloneComponent::stepPreset (int step)
{
    const PresetEntry start { kStartPresetName, presetBox.findPresetPath (kStartPresetName) };
    const auto entry = stepThroughPresets (presetBox.catalogue.list, presetBox.currentPresetPath, step, start);

    showPresetName (entry.name);
    presetBox.currentPresetPath = entry.path;
    presetBox.currentPresetName = entry.name;
    host.presetLoader->loadPresetFile (entry.path);
}

void StandaloneComponent::savePreset()
{
    // Every control is written, whatever its lock.
    const auto attributes = makePanelAttributes (*host.panel);
    const auto file = withKeyboardReleased ([this] {
        return FileDialogs::chooseFileToSave ("Save...", host.presetLoader->userPresetFolder, {}, true);
    });

    if (file != juce::File())
    {
        // The name is used as typed: no extension is added.
        if (file.getParentDirectory().createDirectory().wasOk() && writePresetFile (file, attributes))
        {
            presetBox.currentPresetPath = file.getFullPathName();
            presetBox.currentPresetName = file.getFileNameWithoutExtension();
            showPresetName (presetBox.currentPresetName);
        }
        else
        {
            MyAlertWindow failed (0, TRANS ("The preset could not be saved"), "close",
                                  TRANS ("Tonequill cannot write to") + "\n" + file.getFullPathName() + "\n"
                                      + TRANS ("Please choose another folder."),
                                  nullptr, {});
        }
    }

    // Also after cancelling: the folders may have changed meanwhile.
    presetBox.rescan();
}

void StandaloneComponent::toggleKnobNotches()
{
    auto& panel = *host.panel;
    panel.knobNotches = ! panel.knobNotches;

    for (auto* slider : panel.sliders)
        slider->snapToAllowedValues = panel.knobNotches;

    if (panel.knobNotches)
    {
        panel.setDragSensitivities();
        showPictures (fixedButton, fixedOnImage, fixedOnDownImage, true);
    }
    else
    {
        // The envelope faders keep their own feel.
        for (auto* slider : panel.sliders)
            if (slider->getSliderStyle() != juce::Slider::LinearVertical)
                slider->setMouseDragSensitivity (kFreeKnobDragSensitivity);

        showPictures (fixedButton, fixedOffImage, fixedOffDownImage, true);
    }
}

void StandaloneComponent::chooseMidiFile()
{
    const auto desktop = juce::File::getSpecialLocation (juce::File::userDesktopDirectory);
    const auto file = withKeyboardReleased ([&desktop] {
        return FileDialogs::chooseFileToOpen (TRANS ("Select Midi File..."), desktop);
    });

    if (file == juce::File())
        return;

    if (file.getFileExtension() != kMidiExtension)
    {
        MyAlertWindow refused (0, TRANS ("Invalid File Choice"), "close",
                               TRANS ("Must be a MIDI file with extension \".mid\""),
                               nullptr, "stay");
        return;
    }

    juce::MidiFile midi;

    if (! readMidiFile (file, midi))
    {
        MyAlertWindow unreadable (0, TRANS ("Invalid File Choice"), "close",
                                  TRANS ("This file cannot be read as a MIDI file:") + "\n" + file.getFileName(),
                                  nullptr, "stay");
        return;
    }

    host.loadMidiSequence (midi);

    if (host.engine != nullptr)
        host.engine->playbackAllowed = true;

    midiFileLoaded = true;
}

} // namespace tonequill
