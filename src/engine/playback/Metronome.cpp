/*
 * Keeps one audio sample in memory and replays it for incoming note-ons, resampled to the device
 * rate and mixed into what the output already holds. loadSound builds the MetronomeSound; the base
 * synthesiser passes it to the single voice, where startNote fixes the step and envelope that
 * renderNextBlock then advances frame by frame. noteOn stands in front and decides whether a click
 * reaches the voice at all. The playback sample rate must be set before the first note, because
 * startNote divides by it.
 */
#include "Metronome.h"

#include <cmath>
#include <limits>
#include "PlaybackCallbacks.h"
#include "app/settings/ProgramValues.h"

namespace tonequill
{

namespace
{
    const juce::String kWoodblockFileName ("Woodblock.wav");
    const juce::String kWoodblockSoundName ("woodblock");

    // Frames after the sample's end that interpolation may read (kept silent).
    constexpr int kReadAheadFrames = 4;

    // The smaller of the file's length and the time limit: 10 s at 44100 Hz keeps at most 441000
    // frames. The upper clamp leaves space for the read-ahead frames, so adding them cannot
    // overflow an int.
    int framesToKeep (const juce::AudioFormatReader& source, double maxSeconds)
    {
        // Written as a negated comparison so that a NaN rate is refused too.
        if (! (source.sampleRate > 0.0) || source.lengthInSamples <= 0)
            return 0;

        const auto limit = (juce::int64) (maxSeconds * source.sampleRate);
        return (int) juce::jlimit ((juce::int64) 0, (juce::int64) std::numeric_limits<int>::max() - kReadAheadFrames,
                                   juce::jmin (source.lengthInSamples, limit));
    }
}

juce::File getWoodblockFile()
{
    // juce::File expects an absolute path, so any other path gives an empty File, which loadSound
    // then fails to open.
    const auto path = audioFolder + kWoodblockFileName;
    return juce::File::isAbsolutePath (path) ? juce::File (path) : juce::File();
}

//==============================================================================
MetronomeSound::MetronomeSound (const juce::String& soundName, juce::AudioFormatReader& source,
                                const juce::BigInteger& notesToPlay, int rootNote,
                                double attackSeconds, double releaseSeconds, double maxSeconds)
    : name (soundName),
      sourceSampleRate (source.sampleRate),
      notes (notesToPlay),
      midiRootNote (rootNote),
      length (framesToKeep (source, maxSeconds)),
      attackLength (juce::roundToInt (attackSeconds * source.sampleRate)),
      releaseLength (juce::roundToInt (releaseSeconds * source.sampleRate)),
      data (juce::jlimit (1, 2, (int) source.numChannels), length + kReadAheadFrames)
{
    // A new AudioBuffer's samples are uninitialised, and nothing is read into them when length is
    // 0.
    data.clear();

    if (length > 0)
        source.read (&data, 0, length + kReadAheadFrames, 0, true, true);
}

//==============================================================================
bool MetronomeVoice::canPlaySound (juce::SynthesiserSound* sound)
{
    return dynamic_cast<const MetronomeSound*> (sound) != nullptr;
}

void MetronomeVoice::startNote (int midiNoteNumber, float velocity, juce::SynthesiserSound* s, int)
{
    const auto* sound = dynamic_cast<const MetronomeSound*> (s);

    if (sound == nullptr)
        return;

    // Source frames to advance per output sample. The root note of a 44100 Hz sample on a 48000 Hz
    // device gives 1 * 44100 / 48000 = 0.91875; an octave higher doubles it.
    pitchRatio = std::pow (2.0, (midiNoteNumber - sound->midiRootNote) / 12.0)
                    * sound->sourceSampleRate / getSampleRate();
    sourcePosition = 0.0;
    leftGain = rightGain = velocity;
    inRelease = false;

    inAttack = sound->attackLength > 0;
    envelopeLevel = inAttack ? 0.0 : 1.0;
    // Scaled by pitchRatio because the lengths count source frames: an attack of 100 frames at
    // ratio 2 rises by 0.02 per sample and is done after 50 output samples.
    attackIncrement = inAttack ? pitchRatio / sound->attackLength : 0.0;
    releaseIncrement = sound->releaseLength > 0 ? -pitchRatio / sound->releaseLength : 0.0;
}

void MetronomeVoice::stopNote (float, bool allowTailOff)
{
    // A sound without release has an increment of 0 and could never fade out, so it is cut at once
    // even when a tail is allowed.
    if (allowTailOff && releaseIncrement < 0.0)
    {
        inAttack = false;
        inRelease = true;
        return;
    }

    inAttack = inRelease = false;
    clearCurrentNote();
}

void MetronomeVoice::renderNextBlock (juce::AudioBuffer<float>& output, int startSample, int numSamples)
{
    const auto* sound = dynamic_cast<const MetronomeSound*> (getCurrentlyPlayingSound().get());

    if (sound == nullptr)
        return;

    const float* inLeft = sound->data.getReadPointer (0);
    const float* inRight = sound->data.getNumChannels() > 1 ? sound->data.getReadPointer (1) : inLeft;
    float* outLeft = output.getWritePointer (0, startSample);
    float* outRight = output.getNumChannels() > 1 ? output.getWritePointer (1, startSample) : nullptr;

    for (int i = 0; i < numSamples; ++i)
    {
        // Linear interpolation: position 2.25 mixes 0.75 of frame 2 with 0.25 of frame 3. The
        // position never exceeds length here, so p + 1 stays within the read-ahead frames.
        const auto p = (int) sourcePosition;
        const auto a = (float) (sourcePosition - p);
        const auto envelope = (float) envelopeLevel;
        const float l = (inLeft[p] * (1.0f - a) + inLeft[p + 1] * a) * leftGain * gain * envelope;
        const float r = (inRight[p] * (1.0f - a) + inRight[p + 1] * a) * rightGain * gain * envelope;

        if (outRight != nullptr)
        {
            outLeft[i] += l;
            outRight[i] += r;
        }
        else
        {
            outLeft[i] += (l + r) * 0.5f;
        }

        if (inAttack)
        {
            envelopeLevel += attackIncrement;
            if (envelopeLevel >= 1.0)
            {
                envelopeLevel = 1.0;
                inAttack = false;
            }
        }
        else if (inRelease)
        {
            envelopeLevel += releaseIncrement;
            if (envelopeLevel <= 0.0)
            {
                // Frees the voice, so rendering must end here and leave the rest of the block
                // untouched.
                stopNote (0.0f, false);
                return;
            }
        }

        sourcePosition += pitchRatio;

        if (sourcePosition > sound->length)
        {
            stopNote (0.0f, false);
            return;
        }
    }
}

//==============================================================================
Metronome::Metronome (std::atomic<bool>& metronomeOnFlag, std::atomic<bool>& lfoResyncPendingFlag,
                      PlaybackCallbacks& playbackCallbacks)
    : metronomeOn (metronomeOnFlag), lfoResyncPending (lfoResyncPendingFlag), callbacks (playbackCallbacks)
{
    addVoice (new MetronomeVoice());
}

Metronome::~Metronome() = default;

bool Metronome::loadSound (const juce::File& sampleFile)
{
    // Done before the file is opened, so a failed load doesn't leave the previous sound in place.
    clearSounds();

    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    const std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (sampleFile));

    if (reader == nullptr || ! (reader->sampleRate > 0.0) || reader->lengthInSamples <= 0 || reader->numChannels == 0)
        return false;

    juce::BigInteger allNotes;
    allNotes.setRange (0, 128, true);
    addSound (new MetronomeSound (kWoodblockSoundName, *reader, allNotes, kWoodblockRootNote,
                                  0.0, 0.0, kWoodblockMaxSeconds));
    return true;
}

void Metronome::noteOn (int midiChannel, int midiNoteNumber, float velocity)
{
    // The base class's rendering calls this override for each note-on in its MIDI buffer.
    if (metronomeOn.load())
        juce::Synthesiser::noteOn (midiChannel, midiNoteNumber, velocity);

    // Outside the metronomeOn test, so a muted click still re-aligns the LFOs. The request is used
    // up even with LFO sync off, so switching sync on later doesn't trigger a late restart.
    if (lfoResyncPending.load())
    {
        if (callbacks.isLfoSyncOn())
            callbacks.restartAllLfos();

        lfoResyncPending = false;
    }
}

MetronomeVoice* Metronome::getMetronomeVoice() const
{
    return dynamic_cast<MetronomeVoice*> (getVoice (0));
}

void Metronome::setClickGain (float gain)
{
    // The gain is a plain float that renderNextBlock reads under this same lock.
    const juce::ScopedLock sl (lock);

    if (auto* voice = getMetronomeVoice())
        voice->setGain (gain);
}

float Metronome::getClickGain() const
{
    const juce::ScopedLock sl (lock);
    const auto* voice = getMetronomeVoice();
    return voice != nullptr ? voice->getGain() : 0.0f;
}

} // namespace tonequill
