/*
 * Runs one synth from its background build to its teardown. The constructor makes the performance
 * strip and starts the loader; the panel and preset loader follow in createSynthPanel, once the
 * loader has published the engine through the loaded flag. From then on this class passes the
 * engine's calls to the panel, strip and owner, and resets the patch, swaps the example sequence
 * or re-applies settings on request. Teardown cuts the engine off from the audio and MIDI
 * callbacks before deleting it.
 */
#include "SynthHostComponent.h"

#include "app/settings/ProgramValues.h"
#include "ui/alerts/MyAlertWindow.h"
#include "PresetDocument.h"

namespace tonequill
{

namespace
{
    const juce::Rectangle<int> kPanelBounds { 0, 0, 645, 376 };
    // The strip starts on the panel's last pixel row, 375, so the two overlap by one pixel. It
    // ends at 375 + 79 = 454, the host's full height.
    const juce::Rectangle<int> kStripBounds { 0, 375, 645, 79 };
    constexpr int kResetPolyVoiceCount = 2;
}

// A device matched by name is still returned by its identifier. With a device named Keys whose
// identifier is id7, a known list of Keys and id7 gives id7 once. Two devices sharing a listed
// name are both returned.
juce::StringArray findKnownMidiInputs (const juce::StringArray& known, const juce::Array<juce::MidiDeviceInfo>& available)
{
    juce::StringArray identifiers;

    for (const auto& entry : known)
        for (const auto& device : available)
            if (device.identifier == entry || device.name == entry)
                identifiers.addIfNotAlreadyThere (device.identifier);

    return identifiers;
}

//==============================================================================
SynthHostComponent::SynthHostComponent (SynthHostOwner& ownerToUse, bool onlyPlaysSequences)
    : juce::Component ("SynthHostComponent"),
      owner (ownerToUse),
      playbackOnly (onlyPlaysSequences),
      deviceManager (ownerToUse.getDeviceManager()),
      mixer (ownerToUse.getMixer())
{
    setVisible (false);

    controller = std::make_unique<ControllerComponent> (
        [this]() -> MySynth* {
            // The flag is tested before the pointer. Until it is true the loader thread may be
            // writing engine, so even the null test must wait for it.
            return loaded.load (std::memory_order_acquire) && engine != nullptr ? engine->getSynth() : nullptr;
        },
        keyboardState);
    addAndMakeVisible (*controller);

    // The loader receives addresses of this object's members, so the destructor has to stop its
    // thread before any of them goes away.
    loader = std::make_unique<SynthAudioSourceLoader> (SynthAudioSourceLoader::Target {
        &deviceManager, &keyboardState, this, &engine, &loaded });
    loader->startThread();
}

SynthHostComponent::~SynthHostComponent()
{
    // A build still running is waited for, never cut short; its engine is
    // released below like any other.
    loader->stopThread (-1);

    if (engine != nullptr)
    {
        // The engine can exist without being in the mixer, when the host is closed after loading
        // but before createSynthPanel.
        if (inMixer)
            mixer.removeInputSource (engine.get());

        // The recorded identifiers are used rather than a fresh device search, so an input
        // unplugged since then is deregistered too. A callback left behind would point into a
        // deleted engine.
        for (const auto& identifier : attachedMidiInputs)
            deviceManager.removeMidiInputDeviceCallback (identifier, &engine->getMidiCollector());

        engine->setHost (nullptr);
    }

    engine.reset();
    presetLoader.reset();
    loader.reset();
    controller.reset();
    panel.reset();
}

//==============================================================================
void SynthHostComponent::createSynthPanel()
{
    if (panel != nullptr || ! loaded.load (std::memory_order_acquire))
        return;

    panel = std::make_unique<SynthComponent> (engine.get());
    addAndMakeVisible (*panel);
    presetLoader = std::make_unique<PresetLoader> (panel.get(), engine.get());

    // Before the engine joins the mixer, whose lock then orders this write
    // before the audio thread's first read.
    if (auto* synth = engine->getSynth())
        synth->midiInputEnabled = hearsMidiFromTheStart;

    // Passing false leaves ownership with the engine pointer here; with true the mixer would
    // delete the engine as well.
    mixer.addInputSource (engine.get(), false);
    inMixer = true;

    if (! playbackOnly)
        attachMidiInputs();

    grabKeyboardFocusIfShowing (controller->keyboard.get());
    engine->renderOn = true;
    // The host may have received its bounds before the panel existed, so the layout is run again
    // to give the panel its size.
    resized();
    setVisible (true);
}

void SynthHostComponent::attachMidiInputs()
{
    if (engine == nullptr)
        return;

    for (const auto& identifier : findKnownMidiInputs (knownMidiInputs, juce::MidiInput::getAvailableDevices()))
    {
        // The device manager replaces an earlier registration of the same pair.
        deviceManager.addMidiInputDeviceCallback (identifier, &engine->getMidiCollector());
        // Attaching can run again after a settings change. Recording each identifier once keeps
        // the destructor's list free of repeats.
        attachedMidiInputs.addIfNotAlreadyThere (identifier);
    }

    restartAudioDevice();
}

void SynthHostComponent::restartAudioDevice()
{
    const auto setup = deviceManager.getAudioDeviceSetup();
    deviceManager.setAudioDeviceSetup (setup, true);
}

void SynthHostComponent::resyncEngine()
{
    if (engine == nullptr || engine->getSynth() == nullptr)
        return;

    // The voice mode is left alone: applying it again would reset the
    // voice allocation of notes being played.
    auto& parameters = engine->getSynth()->getParameters();

    for (int i = 0; i < kNumParameters; ++i)
        if (i != Param::mono && i != Param::legato && i != Param::poly)
            parameters.markChanged (i);

    if (playbackOnly)
        restartAudioDevice();
    else
        attachMidiInputs();
}

// Also returns true when there is no panel yet, and after a missing or corrupt file has been
// reported, so true does not prove that the patch changed.
bool SynthHostComponent::resetSynth (bool askFirst)
{
    if (panel == nullptr || presetLoader == nullptr)
        return true;

    auto* keyboard = controller->keyboard.get();

    // Repaints would pull the focus back to the keyboard while a box is up.
    keyboard->setWantsKeyboardFocus (false);

    // Playback and sounding notes stop before the question appears, and they stay stopped if the
    // user goes back.
    if (engine->playing.load())
        engine->togglePlayback (true, true);

    engine->allSoundOff();

    if (askFirst)
    {
        // Escape counts as "go back": a reset must be chosen.
        bool answer = false;
        // The answer is read on the next line, so the window has to finish inside its constructor.
        // It stays false unless the user confirms.
        MyAlertWindow question (1, TRANS ("Are you sure you'd like to reset?"), "reset", {}, &answer, "go back");

        if (! answer)
        {
            keyboard->setWantsKeyboardFocus (true);
            return false;
        }
    }

    const auto& path = presetLoader->resetFilePath;
    const auto contact = TRANS ("Please contact ") + supportEmailAddress;

    // The path is tested as text first, because a juce::File should be built only from an absolute
    // path.
    if (! juce::File::isAbsolutePath (path) || ! juce::File (path).existsAsFile())
    {
        MyAlertWindow missing (0, TRANS ("Uh Oh! The reset file is missing"), "close", contact, nullptr, "stay");
    }
    else if (const auto root = readPresetFile (juce::File (path)); root == nullptr)
    {
        MyAlertWindow corrupt (0, TRANS ("Cannot reset synth. Reset file is corrupt."), "close", contact, nullptr, "stay");
    }
    else
    {
        // Starting from zeros means that an entry readPatchValues does not fill is 0 rather than
        // indeterminate.
        std::array<float, kNumParameters> values {};
        panel->readPatchValues (*root, values);
        presetLoader->applyPatch (values);
        // Stored after applyPatch, so anything the controls' callbacks recorded while the patch
        // went in is replaced by the file's values. The poly count is reset too; otherwise the
        // next switch to poly would bring back the count from before the reset.
        panel->userValues = values;
        panel->polyVoiceCount = kResetPolyVoiceCount;
    }

    keyboard->setWantsKeyboardFocus (true);
    return true;
}

void SynthHostComponent::loadMidiSequence (const juce::MidiFile& file)
{
    if (engine == nullptr || engine->getSynth() == nullptr)
        return;

    auto& effects = engine->getSynth()->getEffects();
    effects.requestDelayClear();
    effects.requestReverbReset();

    if (engine->playing.load())
        engine->togglePlayback (true, true);

    engine->getPlayback().loadMidiFile (file);

    if (panel != nullptr)
    {
        // The sliders have not moved, so setting them to the same value would notify nobody.
        // Calling the handler directly sends the values to the engine again.
        panel->sliderValueChanged (panel->getSlider (Param::lfoRate));
        panel->sliderValueChanged (panel->getSlider (Param::delayTime));
    }
}

//==============================================================================
bool SynthHostComponent::keyPressed (const juce::KeyPress& key)
{
    // The on-screen keyboard is asked first, and the strip sees only the keys it leaves unused.
    return controller->keyboard->keyPressed (key) || controller->keyPressed (key);
}

void SynthHostComponent::paint (juce::Graphics&)
{
    // Nothing is drawn here. Each repaint is used to give the keyboard the focus back, which is
    // why resetSynth switches its focus off while a window is open.
    grabKeyboardFocusIfShowing (controller->keyboard.get());
}

void SynthHostComponent::resized()
{
    if (panel != nullptr)
        panel->setBounds (kPanelBounds);

    controller->setBounds (kStripBounds);
}

//==============================================================================
void SynthHostComponent::showWheelValue (const juce::String& sliderName, int value)
{
    controller->showWheelValue (sliderName, value);
}

void SynthHostComponent::handleMidiController (int number, int value)
{
    // Audio thread. The panel exists before the engine reaches the mixer and
    // the MIDI inputs, and is deleted only after it has left them.
    if (auto* p = panel.get())
        p->handleMidiController (number, value);
}

void SynthHostComponent::setVelocityColouring (bool on)
{
    // A call ignored here is not kept, so setting the flag later changes nothing until the next
    // call arrives.
    if (followsVelocityColouring)
        controller->keyboard->setVelocityColouring (on);
}

void SynthHostComponent::showStatusMessage (const juce::String&)
{
    // The engine shows no status message of its own: the main window's status
    // line belongs to the content component.
}

void SynthHostComponent::clearStatusMessage()
{
    owner.clearStatusMessage();
}

void SynthHostComponent::resetWheels()
{
    // The pitch wheel rests in the middle of its range and the modulation wheel at the bottom,
    // hence the two different values.
    controller->setWheelValue ("pbSlider", (float) PBSlider::kCentre);
    controller->setWheelValue ("mwSlider", 0.0f);
}

} // namespace tonequill
