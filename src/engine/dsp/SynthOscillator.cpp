#include "SynthOscillator.h"

#include <algorithm>
#include <cmath>
#include <juce_core/juce_core.h>
#include "VectorMath.h"
#include "WaveReading.h"
#include "engine/parameters/SynthParameters.h"

namespace tonequill
{

using namespace waveReading;

namespace
{
    constexpr int kTableSize = SynthWavetables::kTableSize;
    constexpr int kTopKey = SynthWavetables::kNumKeys - 1;
    constexpr float kHalfLength = kLength * 0.5f;

    constexpr float kNote0Hz = 8.1757989156f;          // MIDI note 0
    constexpr float kNoteOffset = 21.0f;               // pitch 0 is MIDI note 21
    constexpr float kExpPerSemitone = 0.057762265f;    // ln(2) / 12
    constexpr float kLog2OfE = 1.44269504f;
    constexpr float kLowestPitch = -256.0f;            // pitches are kept in a range that
    constexpr float kHighestPitch = 256.0f;            // the exponent and the key index survive

    constexpr float kEnvPitchSemitones = 36.0f;        // modulation envelope at full amount
    constexpr float kLfoPitchSemitones = 7.0f;
    constexpr float kEnvFmHz = 1700.0f;                // the FM depth's maximum
    constexpr float kMillisecond = 0.001f;
    constexpr float kBendStep = 1.0f / (float) kRampLengthSamples;
    constexpr int kLanes = 4;
    constexpr float kLongestGlide = 1 << 30;          // samples; keeps the counter in range

    /** The table reading of every pitch: increment, key tables and fraction. */
    struct PitchControls
    {
        Float4 increment;
        Int4 tableOffset, nextTableOffset;
        Float4 fraction;
        Int4 silent;
    };

    inline PitchControls getPitchControls (Float4 pitch, float incrementPerHz) noexcept
    {
        PitchControls c;
        pitch = vec::clamp (pitch, kLowestPitch, kHighestPitch);

        // Frequency = 8.1757989156 x e^((a + 21) x ln(2) / 12): MIDI note 0 raised by a + 21 semitones.
        c.increment = vec::exp2 ((pitch + kNoteOffset) * (kExpPerSemitone * kLog2OfE)) * (kNote0Hz * incrementPerHz);

        // Too high to play without aliasing: silence.
        c.silent = c.increment > SynthOscillator::kMaxIncrement;
        c.increment = c.silent ? Float4 {} : c.increment;

        // The key is the pitch truncated toward zero, kept inside the tables; the fraction stays.
        const Int4 whole = vec::toInt (pitch);
        Int4 key = pitch > (float) kTopKey ? Int4 {} + (kTopKey - 1) : whole;
        key = pitch < 0.0f ? Int4 {} : key;
        const Int4 nextKey = key + 1 > kTopKey ? Int4 {} + kTopKey : key + 1;

        const Float4 fraction = pitch - vec::toFloat (whole);
        c.fraction = fraction > 0.0f ? fraction : Float4 {};
        static_assert (kTableSize == 1024 + 1);
        c.tableOffset = (key << 10) + key;             // key x 1025
        c.nextTableOffset = (nextKey << 10) + nextKey;
        return c;
    }

    /** The pulse offset of a width: a fraction of the cycle, kept inside it. */
    inline float pulseOffsetFor (float width) noexcept { return kLength * juce::jlimit (0.0f, 1.0f, width); }

}

//==============================================================================
SynthOscillator::SynthOscillator (int oscillatorNumber, int slot, const SynthWavetables& wavetables)
    : waveBase (wavetables.getBank (SynthWavetables::sawBank)),
      phase ((float) (slot * kTableLength / 4)),
      number (oscillatorNumber),
      tables (wavetables),
      modEnvelopeBuffer (kSilentBlock),
      globalLfoBuffer (kSilentBlock),
      voiceLfoBuffer (kSilentBlock),
      unisonSlot (slot)
{

    level.setImmediately (number == oscillator1 ? 1.0f : 0.0f);

    if (number == subOscillator)
    {
        constexpr int kOctaveDown = -12;
        transposition = kOctaveDown;
        pulseBase = pulseOffset = kHalfLength; // a square
    }

    setSampleRate (kFallbackSampleRate);
}

void SynthOscillator::setSampleRate (double newSampleRate) noexcept
{
    sampleRate = getUsableSampleRate (newSampleRate);
    incrementPerHz = (float) (kTableLength / sampleRate);
    glideSamples = glideMilliseconds * kMillisecond * (float) sampleRate;
    updatePitch();
}

void SynthOscillator::setModulationBuffers (const float* modEnvelope, const float* globalLfo, const float* voiceLfo) noexcept
{
    modEnvelopeBuffer = modEnvelope != nullptr ? modEnvelope : kSilentBlock;
    globalLfoBuffer = globalLfo != nullptr ? globalLfo : kSilentBlock;
    voiceLfoBuffer = voiceLfo != nullptr ? voiceLfo : kSilentBlock;
}

//==============================================================================
void SynthOscillator::setParameter (const SynthParameter& record, bool ramped) noexcept
{
    const float value = record.getValue();
    const int index = record.index;
    const bool mainOscillator = number != subOscillator;
    forgetStandingTable();

    if (index == Param::osc1Wave + number)
    {
        setWave ((int) value);
    }
    else if (mainOscillator && index == Param::osc1Semi + number)
    {
        transposition = (int) value;
        updatePitch();
    }
    else if (mainOscillator && index == Param::osc1Fine + number)
    {
        fine = value;
        updatePitch();
    }
    else if (mainOscillator && index == Param::osc1PW + number)
    {
        pulseWidth.follow (value, ramped);

        if (! ramped)
            pulseBase = pulseOffset = pulseOffsetFor (pulseWidth.current);
    }
    else switch (index)
    {
        case Param::osc1On:
            if (number == oscillator2)
                setOscillator1On (value != 0.0f);
            break;

        case Param::oscMix:
            if (mainOscillator)
                level.follow (number == oscillator1 ? 1.0f - value : value, ramped);
            break;

        case Param::subVol:
            if (number == subOscillator)
                level.follow (value, ramped);
            break;

        case Param::fm:
            if (number == oscillator1)
                fmDepth = value;
            break;

        case Param::sync:
            if (mainOscillator)
            {
                syncOn = value != 0.0f;
                if (! isSyncSlave())
                    crossfade = 0;
            }
            break;

        case Param::ring:
            if (number == oscillator2)
                ringOn = value != 0.0f;
            break;

        case Param::mEnvAmt:      envAmount = value; break;
        case Param::unisonDetune: detune = value; break;

        case Param::porta:
            glideMilliseconds = value;
            glideSamples = value * kMillisecond * (float) sampleRate;
            break;

        default:
            break;
    }
}

void SynthOscillator::setWave (int kind) noexcept
{
    switch (kind)
    {
        case saw:      waveBase = tables.getBank (SynthWavetables::sawBank); break;
        case pulse:    waveBase = tables.getBank (SynthWavetables::sawBank); break;
        case triangle: waveBase = tables.getBank (SynthWavetables::triangleBank); break;
        case sine:     waveBase = tables.getSine(); break;
        default:       return; // 3 and anything else keep the current wave
    }

    wave = kind;
}

void SynthOscillator::setOscillator1On (bool on) noexcept
{
    oscillator1On = on;

    if (! isSyncSlave())
        crossfade = 0;
}

void SynthOscillator::setPhase (float newPhase) noexcept
{
    wrapPhase (newPhase);
    phase = newPhase;
}

//==============================================================================
void SynthOscillator::updatePitch() noexcept
{
    pitch = getFixedPitch() + envPitchTerm + globalLfoTerm + voiceLfoTerm;
    const auto c = getPitchControls (vec::splat (pitch), incrementPerHz);

    increment = c.increment[0];
    tableOffset = c.tableOffset[0];
    nextTableOffset = c.nextTableOffset[0];
    fraction = c.fraction[0];
    forgetStandingTable();

    if (c.silent[0] != 0)
        phase = 0.0f;
}

void SynthOscillator::setBaseNote (int key) noexcept
{
    gliding = false;
    glideOffset = 0.0f;
    baseNote = (float) key;
    updatePitch();
}

void SynthOscillator::startGlide (int targetKey, int previousKey) noexcept
{
    glideTarget = targetKey;
    glideLeft = (int) std::clamp (glideSamples, 0.0f, kLongestGlide);

    if (glideLeft < 1)
    {
        setBaseNote (targetKey);
        return;
    }

    if (! gliding)
    {
        baseNote = (float) previousKey;
        glideOffset = 0.0f;
    }
    else
    {
        baseNote += glideOffset;
        glideOffset = 0.0f;
    }

    glideStep = ((float) targetKey - baseNote) / glideSamples;
    gliding = true;
    updatePitch();
}

void SynthOscillator::finishGlide() noexcept
{
    if (gliding)
        setBaseNote (glideTarget);
}

void SynthOscillator::setPitchBend (float semitones) noexcept
{
    forgetStandingTable();
    bendTarget = semitones;
    bendStep = (semitones - bend) * kBendStep;
    bendLeft = kRampLengthSamples;
    bending = true;
}

void SynthOscillator::updateUnisonDetune() noexcept
{
    // Slots 0 and 1 detune by half the amount up and down, slots 2 and 3 by the whole amount.
    constexpr float kSlotDetune[] = { 0.5f, -0.5f, 1.0f, -1.0f };
    detuneTerm = unisonOn ? detune * kSlotDetune[unisonSlot] : 0.0f;
    updatePitch();
}

void SynthOscillator::routeModEnvPitch (bool on) noexcept
{
    forgetStandingTable();
    envToPitch = on;

    if (! on)
    {
        envPitchTerm = 0.0f;
        updatePitch();
    }
}

void SynthOscillator::routeModEnvFm (bool on) noexcept
{
    forgetStandingTable();
    envToFm = on;

    if (! on)
        envFmTerm = 0.0f;
}

void SynthOscillator::routeLfoPitch (int source, bool on) noexcept
{
    forgetStandingTable();
    if (on)
    {
        (source == globalLfoSource ? globalLfoPitch : voiceLfoPitch) = true;
        return;
    }

    globalLfoPitch = voiceLfoPitch = false;
    globalLfoTerm = voiceLfoTerm = 0.0f;
    updatePitch();
}

void SynthOscillator::routeLfoPulseWidth (int source, bool on) noexcept
{
    forgetStandingTable();
    if (on)
    {
        (source == globalLfoSource ? globalLfoPulseWidth : voiceLfoPulseWidth) = true;
        return;
    }

    globalLfoPulseWidth = voiceLfoPulseWidth = false;
    pulseOffset = pulseBase;
}

//==============================================================================
void SynthOscillator::prepareBlock (OscillatorBlock& block, int numSamples) noexcept
{
    // A prepared block may move the pitch or the pulse width.
    forgetStandingTable();
    preparePitch (block, numSamples);
    block.singleTable = block.steady;

    if (wave == pulse)
    {
        preparePulse (block, numSamples);
        block.singleTable = block.steady && block.steadyPulse;
    }

    if (isFmActive())
        prepareFm (block, numSamples);
}

void SynthOscillator::preparePitch (OscillatorBlock& b, int numSamples) noexcept
{
    if (! isPitchModulated())
    {
        // One table for the whole block: the key's, or the key's and the
        // next key's mixed by the fraction, so that each sample reads one table.
        b.steady = true;
        b.base = getSteadyTable();
        b.anySilent = false;
        return;
    }

    b.steady = false;
    b.base = waveBase;

    // Glide and bend move sample by sample; the rest of the block repeats the last sample.
    alignas (16) float fixedPitch[kMaxSubBlock];

    if (gliding || bending)
    {
        for (int i = 0; i < numSamples; ++i)
        {
            if (gliding)
            {
                glideOffset += glideStep;

                if (--glideLeft <= 0)
                {
                    gliding = false;
                    glideOffset = 0.0f;
                    baseNote = (float) glideTarget;
                }
            }

            if (bending)
            {
                bend += bendStep;

                if (--bendLeft <= 0)
                {
                    bending = false;
                    bend = bendTarget;
                }
            }

            fixedPitch[i] = getFixedPitch();
        }

        std::fill (fixedPitch + numSamples, fixedPitch + kMaxSubBlock, fixedPitch[numSamples - 1]);
    }
    else
    {
        std::fill (fixedPitch, fixedPitch + kMaxSubBlock, getFixedPitch());
    }

    const float envScale = envToPitch ? envAmount * kEnvPitchSemitones : 0.0f;
    const float globalScale = globalLfoPitch ? kLfoPitchSemitones : 0.0f;
    const float voiceScale = voiceLfoPitch ? kLfoPitchSemitones : 0.0f;
    Int4 anySilent {};

    for (int i = 0; i < kMaxSubBlock; i += kLanes)
    {
        const Float4 a = vec::load (fixedPitch + i) + vec::load (modEnvelopeBuffer + i) * envScale
                       + vec::load (globalLfoBuffer + i) * globalScale + vec::load (voiceLfoBuffer + i) * voiceScale;
        const auto c = getPitchControls (a, incrementPerHz);

        vec::store (b.increment + i, c.increment);
        vec::store (b.tableOffset + i, c.tableOffset);
        vec::store (b.nextTableOffset + i, c.nextTableOffset);
        vec::store (b.fraction + i, c.fraction);
        vec::store (b.silent + i, c.silent);
        anySilent |= c.silent;
    }

    b.anySilent = (anySilent[0] | anySilent[1] | anySilent[2] | anySilent[3]) != 0;

    // The terms of the last sample stand until the next block.
    const int last = numSamples - 1;
    envPitchTerm = modEnvelopeBuffer[last] * envScale;
    globalLfoTerm = globalLfoBuffer[last] * globalScale;
    voiceLfoTerm = voiceLfoBuffer[last] * voiceScale;
    pitch = getFixedPitch() + envPitchTerm + globalLfoTerm + voiceLfoTerm;
    increment = b.increment[last];
    tableOffset = b.tableOffset[last];
    nextTableOffset = b.nextTableOffset[last];
    fraction = b.fraction[last];
}

void SynthOscillator::preparePulse (OscillatorBlock& b, int numSamples) noexcept
{
    const bool modulated = globalLfoPulseWidth || voiceLfoPulseWidth;
    const float* lfo = voiceLfoPulseWidth ? voiceLfoBuffer : globalLfoBuffer; // the voice LFO applies last
    b.steadyPulse = ! modulated && ! pulseWidth.isRamping();

    if (pulseWidth.isRamping())
    {
        // A width ramp sets the offset itself while it runs.
        for (int i = 0; i < numSamples; ++i)
        {
            if (pulseWidth.isRamping())
                pulseBase = pulseOffset = pulseOffsetFor (pulseWidth.next());
            else if (modulated)
                pulseOffset = juce::jlimit (0.0f, kLength, kHalfLength * lfo[i] + pulseBase);

            b.pulseOffset[i] = pulseOffset;
        }
    }
    else if (modulated)
    {
        for (int i = 0; i < kMaxSubBlock; i += kLanes)
            vec::store (b.pulseOffset + i, vec::clamp (vec::load (lfo + i) * kHalfLength + pulseBase, 0.0f, kLength));

        pulseOffset = b.pulseOffset[numSamples - 1];
    }
    else if (! b.steady)
    {
        // (a steady pitch reads the standing width from one table: no offsets needed)
        for (int i = 0; i < kMaxSubBlock; ++i)
            b.pulseOffset[i] = pulseOffset;
    }
}

void SynthOscillator::prepareFm (OscillatorBlock& b, int numSamples) noexcept
{
    // Hertz of deviation per unit of oscillator 2, as table positions per sample.
    const float envScale = envToFm ? envAmount * kEnvFmHz : 0.0f;

    for (int i = 0; i < kMaxSubBlock; i += kLanes)
        vec::store (b.fmScale + i, (vec::load (modEnvelopeBuffer + i) * envScale + fmDepth) * incrementPerHz);

    envFmTerm = modEnvelopeBuffer[numSamples - 1] * envScale;
}

//==============================================================================
void SynthOscillator::fillSteadyArrays (OscillatorBlock& b) const noexcept
{
    // Only the sample-by-sample paths read the arrays of a steady block.
    if (! b.steady)
        return;

    std::fill (std::begin (b.increment), std::end (b.increment), increment);
    std::fill (std::begin (b.tableOffset), std::end (b.tableOffset), 0);
    std::fill (std::begin (b.nextTableOffset), std::end (b.nextTableOffset), 0);
    std::fill (std::begin (b.fraction), std::end (b.fraction), 0.0f);

    if (wave == pulse && b.steadyPulse)
        std::fill (std::begin (b.pulseOffset), std::end (b.pulseOffset), pulseOffset);
}

const float* SynthOscillator::getSteadyTable() noexcept
{
    if (wave == sine || wave == noWave)
        return waveBase;

    if (fraction <= 0.0f)
        return waveBase + tableOffset;

    if (mixedBank != waveBase || mixedOffset != tableOffset || mixedFraction != fraction)
    {
        // (1 - F) x T + F x U entry by entry: reading it equals cross-fading two readings.
        const float* t = waveBase + tableOffset;
        const float* u = waveBase + nextTableOffset;
        const float f = fraction;

        for (int i = 0; i < kTableLength; i += kLanes)
            vec::store (mixed + i, vec::load (t + i) * (1.0f - f) + vec::load (u + i) * f);

        mixed[kTableLength] = mixed[0];
        mixedBank = waveBase;
        mixedOffset = tableOffset;
        mixedFraction = fraction;
        ++mixedVersion;
    }

    return mixed;
}

const float* SynthOscillator::getPulseTable (const float* sawTable) noexcept
{
    // P[j] = A[j] - A[j + shift]: the pulse of a standing width is one table as well.
    const int shift = (int) pulseOffset;
    const int version = sawTable == mixed ? mixedVersion : 0;

    if (pulseSource != sawTable || pulseSourceVersion != version || pulseShift != shift)
    {
        for (int j = 0; j < kTableLength; ++j)
            pulseTable[j] = sawTable[j] - sawTable[(j + shift) & (kTableLength - 1)];

        pulseTable[kTableLength] = pulseTable[0];
        pulseSource = sawTable;
        pulseSourceVersion = version;
        pulseShift = shift;
    }

    return pulseTable;
}

void SynthOscillator::startSteadyReading (SteadyReading& r, const OscillatorBlock& b, int numSamples) noexcept
{
    startReading (r, wave == pulse ? getPulseTable (b.base) : b.base, numSamples);
}

const float* SynthOscillator::findStandingTable() noexcept
{
    const float* const table = getSteadyTable();
    return wave == pulse ? getPulseTable (table) : table;
}

void SynthOscillator::startReading (SteadyReading& r, const float* table, int numSamples) noexcept
{
    r.table = table;
    r.phase = phase;
    r.increment = increment;
    r.ramping = level.isRamping();

    if (r.ramping)
        for (int i = 0; i < numSamples; ++i)
            r.gains[i] = level.next();

    r.gain = level.current;
}

void SynthOscillator::finishSteadyReading (const SteadyReading& r) noexcept
{
    phase = r.phase;
    wrapped = r.wrapped;
    lastRaw = r.last;
}

namespace
{
    /** Where each sample of a block reads: table index, fraction and, for the
        pulse, the index of the shifted saw. */
    struct ReadPositions
    {
        alignas (16) int index[kMaxSubBlock];
        alignas (16) float fraction[kMaxSubBlock];
        alignas (16) int shiftedIndex[kMaxSubBlock];
    };

    /** Stores four read positions, brought into the cycle (they are never negative). */
    inline void storePositions (ReadPositions& r, int i, Float4 position) noexcept
    {
        position -= kLength * vec::toFloat (vec::toInt (position * (1.0f / kLength)));
        const Int4 whole = vec::toInt (position);
        vec::store (r.index + i, whole);
        vec::store (r.fraction + i, position - vec::toFloat (whole));
    }

    /** A steady increment: sample i reads at p0 + i x increment. */
    inline void steadyPositions (ReadPositions& r, float p0, float increment) noexcept
    {
        const Float4 lanes { 0.0f, 1.0f, 2.0f, 3.0f };

        for (int i = 0; i < kMaxSubBlock; i += kLanes)
            storePositions (r, i, p0 + (lanes + (float) i) * increment);
    }

    /** Increments that change per sample: sample i reads at p0 plus the increments before it. */
    inline void runningPositions (ReadPositions& r, float p0, const float* increments) noexcept
    {
        const Float4 zero {};
        float carry = p0;

        for (int i = 0; i < kMaxSubBlock; i += kLanes)
        {
            Float4 sums = vec::load (increments + i);
            sums += __builtin_shuffle (zero, sums, Int4 { 0, 4, 5, 6 });
            sums += __builtin_shuffle (zero, sums, Int4 { 0, 1, 4, 5 });   // running sums within the four
            storePositions (r, i, carry + __builtin_shuffle (zero, sums, Int4 { 0, 4, 5, 6 }));
            carry += sums[3];
        }
    }

    /** The shifted saw's index of each sample of a pulse: pulse offset + index, wrapped. */
    inline void pulsePositions (ReadPositions& r, const float* pulseOffsets) noexcept
    {
        for (int i = 0; i < kMaxSubBlock; i += kLanes)
        {
            Int4 m = vec::toInt (vec::load (pulseOffsets + i) + vec::toFloat (vec::load (r.index + i)));
            m = m >= kTableLength ? m - kTableLength : m;
            vec::store (r.shiftedIndex + i, m);
        }
    }
}

template <int waveKind, bool crossfade>
void SynthOscillator::renderBlock (float* buffer, const OscillatorBlock& b, int numSamples) noexcept
{
    ReadPositions r;

    if (b.steady)
        steadyPositions (r, phase, increment);
    else
        runningPositions (r, phase, b.increment);

    if constexpr (waveKind == pulse)
        pulsePositions (r, b.pulseOffset);

    // Without a cross-fade the block reads one table: the steady pitch's, or the sine.
    const float* const base = b.base;
    float s = 0.0f;

    const auto read = [&] (int i) noexcept
    {
        const int n = r.index[i];
        const float x = r.fraction[i];
        const float* t = crossfade ? base + b.tableOffset[i] : base;

        if constexpr (waveKind == pulse)
        {
            const int m = r.shiftedIndex[i];
            const float s0 = t[n] - t[m];
            s = s0 + ((t[n + 1] - t[m + 1]) - s0) * x;

            if constexpr (crossfade)
            {
                const float* u = base + b.nextTableOffset[i];
                const float u0 = u[n] - u[m];
                const float f = b.fraction[i];
                s = s * (1.0f - f) + f * (u0 + ((u[n + 1] - u[m + 1]) - u0) * x);
            }
        }
        else
        {
            s = t[n] + (t[n + 1] - t[n]) * x;

            if constexpr (crossfade)
            {
                const float* u = base + b.nextTableOffset[i];
                const float f = b.fraction[i];
                s = s * (1.0f - f) + f * (u[n] + (u[n + 1] - u[n]) * x);
            }
        }

        return s;
    };

    if (level.isRamping())
    {
        for (int i = 0; i < numSamples; ++i)
            buffer[i] += read (i) * level.next();
    }
    else
    {
        const float gain = level.current;

        for (int i = 0; i < numSamples; ++i)
            buffer[i] += read (i) * gain;
    }

    // The phase after the block: the last read position moved on by its increment.
    const int last = numSamples - 1;
    float p = (float) r.index[last] + r.fraction[last] + (b.steady ? increment : b.increment[last]);
    wrapped = p >= kLength;

    if (wrapped)
        p -= kLength;

    phase = p;
    lastRaw = s;
}

template <int waveKind>
void SynthOscillator::renderWithSilence (OscillatorBlock& b, int numSamples) noexcept
{
    // A pitch beyond the tables' range on some samples holds the phase at 0 there.
    const float* const base = b.base;
    float p = phase;
    bool wrappedNow = wrapped;

    for (int i = 0; i < numSamples; ++i)
    {
        if (b.silent[i] != 0)
            p = 0.0f;

        b.raw[i] = readWaveAt<waveKind, true> (base, b, i, p);
        p += b.increment[i];
        wrappedNow = wrapPhase (p);
    }

    phase = p;
    wrapped = wrappedNow;
    lastRaw = b.raw[numSamples - 1];
}

void SynthOscillator::renderInto (float* buffer, OscillatorBlock& b, int numSamples) noexcept
{
    using Render = void (SynthOscillator::*) (float*, const OscillatorBlock&, int) noexcept;
    using RenderSilence = void (SynthOscillator::*) (OscillatorBlock&, int) noexcept;

    // [wave][cross-fade between keys per sample]
    static constexpr Render renders[4][2] = {
        { &SynthOscillator::renderBlock<saw, false>, &SynthOscillator::renderBlock<saw, true> },
        { &SynthOscillator::renderBlock<pulse, false>, &SynthOscillator::renderBlock<pulse, true> },
        { &SynthOscillator::renderBlock<triangle, false>, &SynthOscillator::renderBlock<triangle, true> },
        { &SynthOscillator::renderBlock<sine, false>, &SynthOscillator::renderBlock<sine, false> }, // one table
    };

    static constexpr RenderSilence withSilence[4] = {
        &SynthOscillator::renderWithSilence<saw>, &SynthOscillator::renderWithSilence<pulse>,
        &SynthOscillator::renderWithSilence<triangle>, &SynthOscillator::renderWithSilence<sine>,
    };

    if (wave == noWave)
    {
        advance (b, numSamples);
        lastRaw = 0.0f;
    }
    else if (b.anySilent)
    {
        (this->*withSilence[waveSlot (wave)]) (b, numSamples);
        addInto (buffer, b, numSamples);
    }
    else if (b.singleTable)
    {
        SteadyReading reading;
        startSteadyReading (reading, b, numSamples);
        addSteadyReadings (buffer, &reading, 1, numSamples);
        finishSteadyReading (reading);
    }
    else
    {
        (this->*renders[waveSlot (wave)][b.steady ? 0 : 1]) (buffer, b, numSamples);
    }
}

void SynthOscillator::advance (const OscillatorBlock& b, int numSamples) noexcept
{
    float p = phase;
    bool wrappedNow = wrapped;

    for (int i = 0; i < numSamples; ++i)
    {
        if (b.anySilent && b.silent[i] != 0)
            p = 0.0f;

        p += b.steady ? increment : b.increment[i];
        wrappedNow = wrapPhase (p);
    }

    phase = p;
    wrapped = wrappedNow;
}

void SynthOscillator::addInto (float* buffer, const OscillatorBlock& b, int numSamples) noexcept
{
    if (level.isRamping())
    {
        for (int i = 0; i < numSamples; ++i)
            buffer[i] += b.raw[i] * level.next();
    }
    else
    {
        const float gain = level.current;

        for (int i = 0; i < numSamples; ++i)
            buffer[i] += b.raw[i] * gain;
    }
}

} // namespace tonequill
