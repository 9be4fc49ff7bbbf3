#pragma once

// The synth a film is made with: the program's own synth host (panel, wheels,
// keyboard and engine) on the program's look-and-feel, with no window and no
// audio device. The panel is painted into images; the engine is pulled
// offline, block by block, for the sound.
//
// Pictures and sound keep apart: the engine gets its notes straight from the
// scene, on their very samples, and never from the on-screen keyboard, whose
// keys are only held down for the pictures.
//
// Everything needs no display: the host is never put on the desktop. One
// thread, the one that made the stage, which must have a message manager.

#include <memory>
#include <vector>
#include <juce_audio_devices/juce_audio_devices.h>
#include "NoteList.h"
#include "synthpanel/SynthHostOwner.h"
#include "ui/lookandfeel/SynthLookAndFeel.h"

namespace tonequill
{

class SynthHostComponent;

class FilmStage : private SynthHostOwner
{
public:
    static constexpr double kSampleRate = 44100.0;
    static constexpr int kNumChannels = 2;

    /** Builds the host and waits for its engine. */
    explicit FilmStage (const juce::File& contentFolder);
    ~FilmStage() override;

    const juce::File& getContentFolder() const noexcept { return contentFolder; }

    /** A file of the content folder by its path relative to it. */
    juce::File getContentFile (const juce::String& relativePath) const;

    /** Puts a preset on the panel and into the engine, as the program loads
        one. Fails, changing nothing, for a file that is missing or no preset. */
    juce::Result setPatch (const juce::String& relativePath);

    /** The name of the patch on the panel: its file's name. */
    juce::String getPatchName() const;

    /** Renders numSamples of the engine into the buffer from startSample,
        playing the notes (their beats are seconds from startSample). Notes
        still sounding from earlier calls ring on. */
    void renderSound (const NoteList& notes, juce::AudioBuffer<float>& buffer, int startSample, int numSamples);

    /** The host, 645 x 454, with its current patch and these keys held down. */
    juce::Image paintHost (const std::vector<int>& heldNotes);

    /** Where something sits on the host's picture: a panel control or caption
        by its name, "panel", "keyboard", "pbSlider" or "mwSlider". Empty when
        there is no such thing. */
    juce::Rectangle<int> findHostPlace (const juce::String& name) const;

private:
    juce::AudioDeviceManager& getDeviceManager() override { return deviceManager; }
    juce::MixerAudioSource& getMixer() override { return mixer; }
    void clearStatusMessage() override {}

    const juce::File contentFolder;
    SynthLookAndFeel lookAndFeel;
    juce::AudioDeviceManager deviceManager;     // never opened
    juce::MixerAudioSource mixer;               // never pulled
    std::unique_ptr<SynthHostComponent> host;
    juce::String patchName;
    juce::AudioBuffer<float> block;

    JUCE_DECLARE_NON_COPYABLE (FilmStage)
};

} // namespace tonequill
