#pragma once

// The player of the course's response sounds (the verdict after a grade or
// an answer, the fanfare at the end), shared by the Challenge and Quiz
// screens. It is an input of the content component's mixer for its whole
// life: it joins the mixer when built and, when destroyed, stops and leaves
// the mixer before anything of it goes, so the mixer never holds a player
// that is gone. One sound file at a time is its source; what a missing or
// unreadable file means to the user is the screen's to say.
//
// Message thread; the audio device's thread renders it through the mixer.

#include <memory>
#include <juce_audio_devices/juce_audio_devices.h>
#include <juce_audio_formats/juce_audio_formats.h>
#include "synthpanel/SynthHostOwner.h"

namespace tonequill
{

class ResponsePlayer : public juce::AudioTransportSource
{
public:
    /** Joins the owner's mixer; the owner must outlive the player. */
    explicit ResponsePlayer (SynthHostOwner& owner);
    ~ResponsePlayer() override;

    enum class Loaded { yes, missing, unreadable };

    /** Stops, lets the last file go, then makes this file the source at the
        gain. A file that does not exist, or that no basic audio format reads,
        leaves the player without a source. */
    Loaded loadFile (const juce::File& file, float newGain);

    /** The loaded sound from its start; with no source nothing sounds. */
    void playFromStart();

    /** Stops a sound that plays. stop() waits for the audio thread to fade it
        out, for up to a second; with no device running no audio thread
        would, so the source is let go at once instead. */
    void stopPlaying();

    /** The loaded file's reader, or null. */
    juce::AudioFormatReaderSource* getReaderSource() const noexcept { return readerSource.get(); }

private:
    juce::MixerAudioSource& mixer;
    juce::AudioDeviceManager& deviceManager;
    juce::AudioFormatManager formats;
    std::unique_ptr<juce::AudioFormatReaderSource> readerSource;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ResponsePlayer)
};

} // namespace tonequill
