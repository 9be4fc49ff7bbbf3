#pragma once

// The metronome: a small sampler inside the audio source that plays the
// woodblock click on every beat of example playback.
//
// MetronomeSound holds the sample (read once by the engine loader), and
// MetronomeVoice plays it like the framework's sampler voice at a gain of its
// own. Without a sample the metronome has no sound and its clicks are silent;
// its first click after a restart still re-aligns the synth's LFOs.
//
// Threads: built and given its sound on the loader thread; rendered on the
// audio thread under the synthesiser lock of its juce::Synthesiser base (the
// "metronome's lock"), which setClickGain also takes on the message thread.

#include <atomic>
#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_audio_formats/juce_audio_formats.h>

namespace tonequill
{

class PlaybackCallbacks;

/** The woodblock click's note; the sample sounds at its own pitch there. */
constexpr int kWoodblockRootNote = 74;

/** At most this much of the sample file is kept. */
constexpr double kWoodblockMaxSeconds = 10.0;

/** The voice's output gain until the quiz sets another. */
constexpr float kMetronomeDefaultGain = 0.4f;

/** "Woodblock.wav" in the content folder's "Audio" folder. */
juce::File getWoodblockFile();

class MetronomeSound : public juce::SynthesiserSound
{
public:
    /** Reads up to maxSeconds of the source (at most 2 channels). The source
        must have a positive sample rate. */
    MetronomeSound (const juce::String& soundName, juce::AudioFormatReader& source,
                    const juce::BigInteger& notesToPlay, int rootNote,
                    double attackSeconds, double releaseSeconds, double maxSeconds);

    bool appliesToNote (int midiNoteNumber) override  { return notes[midiNoteNumber]; }
    bool appliesToChannel (int) override              { return true; }

    const juce::String name;
    const double sourceSampleRate;
    const juce::BigInteger notes;
    const int midiRootNote;
    const int length;           // frames
    const int attackLength;     // frames of the source
    const int releaseLength;
    juce::AudioBuffer<float> data;  // length + 4 frames, so that interpolation may read ahead

    JUCE_DECLARE_NON_COPYABLE (MetronomeSound)
};

class MetronomeVoice : public juce::SynthesiserVoice
{
public:
    bool canPlaySound (juce::SynthesiserSound*) override;
    void startNote (int midiNoteNumber, float velocity, juce::SynthesiserSound*, int pitchWheel) override;
    void stopNote (float velocity, bool allowTailOff) override;
    void pitchWheelMoved (int) override {}
    void controllerMoved (int, int) override {}
    void renderNextBlock (juce::AudioBuffer<float>& output, int startSample, int numSamples) override;

    /** Under the metronome's lock. */
    void setGain (float newGain) noexcept   { gain = newGain; }
    float getGain() const noexcept          { return gain; }

private:
    double pitchRatio = 0.0;
    double sourcePosition = 0.0;
    float leftGain = 0.0f, rightGain = 0.0f;
    double envelopeLevel = 0.0, attackIncrement = 0.0, releaseIncrement = 0.0;
    bool inAttack = false, inRelease = false;
    float gain = kMetronomeDefaultGain;
};

class Metronome : public juce::Synthesiser
{
public:
    /** Owns one MetronomeVoice from the start. metronomeOn and lfoResyncPending
        are the audio source's flags. */
    Metronome (std::atomic<bool>& metronomeOn, std::atomic<bool>& lfoResyncPending,
               PlaybackCallbacks& callbacks);
    ~Metronome() override;

    /** Loader thread, before rendering starts: replaces the sound by the sample
        file (notes 0 to 127, root kWoodblockRootNote, at most
        kWoodblockMaxSeconds, no attack, no release). A missing or unreadable
        file leaves the metronome without sound and returns false. */
    bool loadSound (const juce::File& sampleFile);

    /** Audio thread (rendering its clicks): the click sounds only while the
        metronome is on; the first click after a restart re-aligns the LFOs. */
    void noteOn (int midiChannel, int midiNoteNumber, float velocity) override;

    /** The voice's gain, set under the metronome's lock. */
    void setClickGain (float gain);
    float getClickGain() const;

    /** The lock that rendering holds. */
    const juce::CriticalSection& getLock() const noexcept { return lock; }

private:
    /** The first voice, the one the metronome is built with. */
    MetronomeVoice* getMetronomeVoice() const;

    std::atomic<bool>& metronomeOn;
    std::atomic<bool>& lfoResyncPending;
    PlaybackCallbacks& callbacks;

    JUCE_DECLARE_NON_COPYABLE (Metronome)
};

} // namespace tonequill
