#include "SynthOscillator.h"

#include <algorithm>
#include <cmath>
#include <juce_core/juce_core.h>
#include "PitchLaw.h"
#include "VectorMath.h"
#include "WaveReading.h"

namespace tonequill
{

using namespace waveReading;

namespace
{
    constexpr int kTableSize = SynthWavetables::kTableSize;
    constexpr float kHalfLength = kLength * 0.5f;

    constexpr float kEnvPitchSemitones = 36.0f;        // modulation envelope at full amount
    constexpr float kLfoPitchSemitones = 7.0f;
    constexpr float kEnvFmHz = 1700.0f;                // the FM depth's maximum
    constexpr float kMillisecond = 0.001f;
    constexpr float kBendStep = 1.0f / (float) kRampLengthSamples;
    constexpr int kLanes = 4;
    constexpr float kLongestGlide = 1 << 30;          // samples; keeps the counter in range

    /** The pulse offset of a width: a fraction of the cycle, kept inside it. */
    inline float pulseOffsetFor (float width) noexcept { return kLength * juce::jlimit (0.0f, 1.0f, width); }
}

//==============================================================================
SynthOscillator::SynthOscillator (int oscillatorNumber, int slot, const SynthWavetables& wavetables)
    : waveBase (wavetables.getBank (SynthWavetables::sawBank)),
      phase ((Phase) slot << 30),   // a quarter cycle a slot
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

    // The pitch whose increment reaches the limit of silence, a hundredth of a semitone to spare.
    constexpr double kSpare = 0.01;
    constexpr double kSemitonesPerOctave = 12.0;
    silencePitch = (float) (kSemitonesPerOctave * std::log2 ((double) pitchLaw::kMaxIncrement / ((double) pitchLaw::kNote0Hz * (double) incrementPerHz))
                            - (double) pitchLaw::kNoteOffset - kSpare);
    updatePitch();
}

void SynthOscillator::setModulationBuffers (const float* modEnvelope, const float* globalLfo, const float* voiceLfo) noexcept
{
    modEnvelopeBuffer = modEnvelope != nullptr ? modEnvelope : kSilentBlock;
    globalLfoBuffer = globalLfo != nullptr ? globalLfo : kSilentBlock;
    voiceLfoBuffer = voiceLfo != nullptr ? voiceLfo : kSilentBlock;
}

//==============================================================================
void SynthOscillator::setSemitones (int semitones) noexcept
{
    transposition = semitones;
    updatePitch();
}

void SynthOscillator::setFineTuning (float semitones) noexcept
{
    fine = semitones;
    updatePitch();
}

void SynthOscillator::setPulseWidth (float width, bool ramped) noexcept
{
    forgetStandingTable();
    pulseWidth.follow (width, ramped);

    if (! ramped)
        pulseBase = pulseOffset = pulseOffsetFor (pulseWidth.current);
}

void SynthOscillator::setLevel (float newLevel, bool ramped) noexcept
{
    level.follow (newLevel, ramped);
}

void SynthOscillator::setFmDepth (float hertz) noexcept
{
    forgetStandingTable();
    fmDepth = hertz;
}

void SynthOscillator::setSync (bool on) noexcept
{
    forgetStandingTable();
    syncOn = on;

    if (! isSyncSlave())
        crossfade = 0;
}

void SynthOscillator::setRing (bool on) noexcept
{
    ringOn = on;
}

void SynthOscillator::setGlideTime (float milliseconds) noexcept
{
    glideMilliseconds = milliseconds;
    glideSamples = milliseconds * kMillisecond * (float) sampleRate;
}

void SynthOscillator::setWave (int kind) noexcept
{
    forgetStandingTable();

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
    forgetStandingTable();
    oscillator1On = on;

    if (! isSyncSlave())
        crossfade = 0;
}

void SynthOscillator::setPhase (float newPhase) noexcept
{
    wrapPhase (newPhase);
    phase = phaseAt (newPhase);
}

float SynthOscillator::getPhase() const noexcept
{
    return positionOf (phase);
}

//==============================================================================
void SynthOscillator::updatePitch() noexcept
{
    const float standing = getStandingPitch(), moving = getMovingPitch();
    pitch = standing + moving;
    const auto r = pitchLaw::readingOf (standing, moving, incrementPerHz);

    increment = r.increment;
    tableOffset = r.tableOffset;
    nextTableOffset = r.nextTableOffset;
    fraction = r.fraction;
    forgetStandingTable();

    if (r.silent)
        phase = 0;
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
void SynthOscillator::prepareBlock (OscillatorBlock& block, int numSamples, PitchModulation& modulation, DspCopy copy) noexcept
{
    // A prepared block may move the pitch or the pulse width.
    forgetStandingTable();

    if (isPitchModulated())
    {
        runCopy<PreparePitch> (copy, *this, block, numSamples, modulation);
    }
    else
    {
        // One table for the whole block: the key's, or the key's and the
        // next key's mixed by the fraction, so that each sample reads one table.
        block.steady = true;
        block.base = getSteadyTable();
        block.anySilent = false;
        block.oneKey = true;
    }

    block.singleTable = block.steady;

    if (wave == pulse)
    {
        preparePulse (block, numSamples);
        block.singleTable = block.steady && block.steadyPulse;
    }

    if (isFmActive())
        prepareFm (block, numSamples);
}

template <typename Lanes>
const PitchModulation::Share& SynthOscillator::getModulationShare (PitchModulation& modulation, int numSamples) const noexcept
{
    using V = typename Lanes::Float;
    constexpr int kWidth = Lanes::kWidth;

    const int mix = getModulationMix();
    auto& share = modulation.shares[(size_t) mix];

    if (modulation.isCurrent (share) && share.envelope == modEnvelopeBuffer && share.globalLfo == globalLfoBuffer
        && share.voiceLfo == voiceLfoBuffer && share.envelopeAmount == envAmount)
        return share;

    // The routes' semitones, each sample's in the order of getMovingPitch(), and their factor.
    const float* const envelope = (mix & PitchModulation::envelopeRoute) != 0 ? modEnvelopeBuffer : nullptr;
    const float* const globalLfo = (mix & PitchModulation::globalLfoRoute) != 0 ? globalLfoBuffer : nullptr;
    const float* const voiceLfo = (mix & PitchModulation::voiceLfoRoute) != 0 ? voiceLfoBuffer : nullptr;
    const float amount = envAmount;
    V lowest = vec::splat<V> (pitchLaw::kHighestPitch), highest = vec::splat<V> (pitchLaw::kLowestPitch);

    for (int i = 0; i < numSamples; i += kWidth)
    {
        V m {};

        if (envelope != nullptr)
            m = (vec::load<V> (envelope + i) * amount) * kEnvPitchSemitones;

        if (globalLfo != nullptr)
            m += vec::load<V> (globalLfo + i) * kLfoPitchSemitones;

        if (voiceLfo != nullptr)
            m += vec::load<V> (voiceLfo + i) * kLfoPitchSemitones;

        vec::store (share.semitones + i, m);
        vec::store (share.factors + i, pitchLaw::modulationFactor (m));

        // (samples after the block's last leave the range as it is)
        if (i + kWidth > numSamples)
        {
            const auto inBlock = vec::toInt (vec::ramp<V> ((float) i, 1.0f)) < numSamples;
            m = inBlock ? m : vec::splat<V> (m[0]);
        }

        lowest = vec::min (lowest, m);
        highest = vec::max (highest, m);
    }

    share.lowest = lowest[0];
    share.highest = highest[0];

    for (int k = 1; k < kWidth; ++k)
    {
        share.lowest = std::min (share.lowest, lowest[k]);
        share.highest = std::max (share.highest, highest[k]);
    }

    share.block = modulation.block;
    share.envelope = modEnvelopeBuffer;
    share.globalLfo = globalLfoBuffer;
    share.voiceLfo = voiceLfoBuffer;
    share.envelopeAmount = envAmount;
    return share;
}

bool SynthOscillator::stepGlideAndBend (float* standings, int numSamples) noexcept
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

        standings[i] = getStandingPitch();
    }

    // (vectors that reach past the block's last sample read its standing part there)
    std::fill (standings + numSamples, standings + kMaxSubBlock, standings[numSamples - 1]);
    return true;
}

template <typename Lanes>
void SynthOscillator::preparePitchIn (OscillatorBlock& b, int numSamples, PitchModulation& modulation,
                                      const float* standings, bool moving) noexcept
{
    using V = typename Lanes::Float;
    using I = typename Lanes::Int;
    constexpr int kWidth = Lanes::kWidth;

    b.steady = false;
    b.base = waveBase;

    // (with glide or bend moving: each sample's standing part, and so its increment, its own)
    const bool modulated = envToPitch || globalLfoPitch || voiceLfoPitch;
    const PitchModulation::Share* const share = modulated ? &getModulationShare<Lanes> (modulation, numSamples) : nullptr;

    // (the members as locals, which the block's stores cannot be taken to change)
    const V standingPitch = vec::splat<V> (getStandingPitch());
    const V standingStep = pitchLaw::standingIncrement (standingPitch, incrementPerHz);
    const float perHz = incrementPerHz;
    I anySilent {}, otherKeys {};
    I firstKey {};

    for (int i = 0; i < numSamples; i += kWidth)
    {
        const V standing = moving ? vec::load<V> (standings + i) : standingPitch;
        const V step = moving ? pitchLaw::standingIncrement (standing, perHz) : standingStep;
        const V semitones = share != nullptr ? vec::load<V> (share->semitones + i) : V {};
        const V factor = share != nullptr ? vec::load<V> (share->factors + i) : vec::splat<V> (1.0f);
        const auto c = pitchLaw::controlsOf (standing, semitones, step, factor);

        vec::store (b.increment + i, c.increment);
        vec::store (b.tableOffset + i, c.tableOffset);
        vec::store (b.nextTableOffset + i, c.nextTableOffset);
        vec::store (b.fraction + i, c.fraction);
        vec::store (b.silent + i, c.silent);

        if (i == 0)
            firstKey = I {} + c.tableOffset[0];

        if (i + kWidth <= numSamples)
        {
            anySilent |= c.silent;
            otherKeys |= c.tableOffset != firstKey;
        }
        else
        {
            // (what follows the block's last sample is never read)
            const I inBlock = vec::toInt (vec::ramp<V> ((float) i, 1.0f)) < numSamples;
            anySilent |= c.silent & inBlock;
            otherKeys |= (c.tableOffset != firstKey) & inBlock;
        }
    }

    b.anySilent = vec::anyNonZero (anySilent);
    b.oneKey = ! vec::anyNonZero (otherKeys);

    // The terms of the last sample stand until the next block.
    const int last = numSamples - 1;
    envPitchTerm = envToPitch ? (modEnvelopeBuffer[last] * envAmount) * kEnvPitchSemitones : 0.0f;
    globalLfoTerm = globalLfoPitch ? globalLfoBuffer[last] * kLfoPitchSemitones : 0.0f;
    voiceLfoTerm = voiceLfoPitch ? voiceLfoBuffer[last] * kLfoPitchSemitones : 0.0f;
    pitch = getStandingPitch() + getMovingPitch();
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
            vec::store (mixed() + i, vec::load (t + i) * (1.0f - f) + vec::load (u + i) * f);

        mixed()[kTableLength] = mixed()[0];
        mixedBank = waveBase;
        mixedOffset = tableOffset;
        mixedFraction = fraction;
        ++mixedVersion;
    }

    return mixed();
}

const float* SynthOscillator::getPulseTable (const float* sawTable) noexcept
{
    // P[j] = A[j] - A[j + shift]: the pulse of a standing width is one table as well.
    const int shift = (int) pulseOffset;
    const int version = sawTable == mixed() ? mixedVersion : 0;

    if (pulseSource != sawTable || pulseSourceVersion != version || pulseShift != shift)
    {
        for (int j = 0; j < kTableLength; ++j)
            pulseTable()[j] = sawTable[j] - sawTable[(j + shift) & (kTableLength - 1)];

        pulseTable()[kTableLength] = pulseTable()[0];
        pulseSource = sawTable;
        pulseSourceVersion = version;
        pulseShift = shift;
    }

    return pulseTable();
}

void SynthOscillator::startSteadyReading (SteadyReading& r, const OscillatorBlock& b, int numSamples) noexcept
{
    startReading (r, wave == pulse ? getPulseTable (b.base) : b.base, numSamples);
}

void SynthOscillator::startReading (SteadyReading& r, const float* table, int numSamples) noexcept
{
    r.table = table;
    r.phase = positionOf (phase);
    r.increment = increment;
    r.ramping = level.isRamping();

    if (r.ramping)
        for (int i = 0; i < numSamples; ++i)
            r.gains[i] = level.next();

    r.gain = level.current;
}

const float* SynthOscillator::findStandingTable() noexcept
{
    const float* const table = getSteadyTable();
    return wave == pulse ? getPulseTable (table) : table;
}

namespace
{
    /** The read positions of a block, a vector of samples at a time: each
        sample reads where the phase stands, then the phase moves on by the
        sample's increment in steps. The counts are exact, so running sums
        of the steps give the phases of adding them one by one. */
    template <typename Lanes>
    struct PhaseSteps
    {
        using V = typename Lanes::Float;
        using I = typename Lanes::Int;
        using U = vec::UIntOf<V>;
        static constexpr int kWidth = Lanes::kWidth;

        explicit PhaseSteps (Phase start) noexcept : carry (U {} + start) {}

        /** The phases of samples i to i + kWidth - 1, which move on by the
            given increments (a sample after the block's last steps nothing). */
        U next (V increments, int i, int numSamples) noexcept
        {
            I steps = vec::toInt (increments * kStepsPerPosition);

            if (i + kWidth > numSamples)
                steps = vec::toInt (vec::ramp<V> ((float) i, 1.0f)) < numSamples ? steps : I {};

            return advance ((U) steps);
        }

        /** The same for a vector whose samples all lie in the block. */
        U next (V increments) noexcept
        {
            return advance ((U) vec::toInt (increments * kStepsPerPosition));
        }

        U advance (U steps) noexcept
        {
            lastSteps = steps;
            const U sums = vec::inclusiveSums (lastSteps);
            const U at = carry + (sums - lastSteps);
            carry += vec::broadcastLast (sums);
            return at;
        }

        U next (const float* increments, int i, int numSamples) noexcept
        {
            return next (vec::load<V> (increments + i), i, numSamples);
        }

        /** A vector of phases as whole positions and fractions of one. */
        static void split (U p, I& n, V& x) noexcept
        {
            n = (I) (p >> kFractionBits);
            x = vec::toFloat ((I) (p & kFractionMask)) * kPositionsPerStep;
        }

        U carry;
        U lastSteps {};   // the last vector's steps
    };
}

namespace
{
    /** Ones, a sub-block long: the factor of no modulation. */
    struct UnitBlock
    {
        float values[kMaxSubBlock];
        constexpr UnitBlock() : values {} { for (float& v : values) v = 1.0f; }
    };

    constexpr UnitBlock kUnits;
}

const float* const SynthOscillator::kUnitBlock = kUnits.values;

/** A moving block read from one key pair, its pitches worked out as it
    reads them (the law of pitchLaw::controlsOf() on a key known beforehand). */
struct SynthOscillator::ReadOnOneKey
{
    float* buffer;
    const float* pair;          // the key's entries and their differences to the next key's, interleaved
    const float* semitones;     // the moving part of each sample's pitch
    const float* factors;       // and what it multiplies the increment by
    const float* standings;     // each sample's standing part, while it moves
    const float* gains;         // each sample's level, while it ramps
    float standingIncrement;    // of the standing part, while it stands
    float standing;
    float key;
    float incrementPerHz;
    float gain;
    int numSamples;

    struct Result { Phase phase; bool wrapped; float last, increment, fraction; };

    template <typename Lanes, bool moving, bool ramping>
    Result run (Phase start) const noexcept
    {
        using V = typename Lanes::Float;
        using I = typename Lanes::Int;
        constexpr int kWidth = Lanes::kWidth;

        const V standingPitch = vec::splat<V> (standing);
        const V standingStep = vec::splat<V> (standingIncrement);
        const V keyPitch = vec::splat<V> (key);
        const V standingGain = vec::splat<V> (gain);
        const float perHz = incrementPerHz;
        PhaseSteps<Lanes> steps (start);
        V increments {}, fractions {}, s {};

        // A vector of samples from i on; the block's last one may hold fewer (whole: it does not).
        const auto read = [&] (int i, auto whole) noexcept
        {
            const V standingNow = moving ? vec::load<V> (standings + i) : standingPitch;
            const V step = moving ? pitchLaw::standingIncrement (standingNow, perHz) : standingStep;
            increments = step * vec::load<V> (factors + i);
            fractions = (standingNow + vec::load<V> (semitones + i)) - keyPitch;

            I n;
            V x;
            PhaseSteps<Lanes>::split (whole ? steps.next (increments) : steps.next (increments, i, numSamples), n, x);
            V t0, d0, t1, d1;
            vec::loadQuads (pair, n + n, t0, d0, t1, d1);

            const V t = Lanes::mulAdd (t1 - t0, x, t0);
            const V d = Lanes::mulAdd (d1 - d0, x, d0);
            s = Lanes::mulAdd (fractions, d, t);
            const V level = ramping ? vec::load<V> (gains + i) : standingGain;

            if constexpr (whole)
            {
                vec::store (buffer + i, Lanes::mulAdd (s, level, vec::load<V> (buffer + i)));
            }
            else
            {
                for (int k = 0; i + k < numSamples; ++k)
                    buffer[i + k] = Lanes::mulAdd (s[k], level[k], buffer[i + k]);
            }
        };

        int i = 0;

        for (; i + kWidth <= numSamples; i += kWidth)
            read (i, std::true_type {});

        if (i < numSamples)
            read (i, std::false_type {});

        const int lastLane = (numSamples - 1) & (kWidth - 1);
        const Phase end = steps.carry[0];
        return { end, end < steps.lastSteps[lastLane], s[lastLane], increments[lastLane], fractions[lastLane] };
    }
};

/** What a block read sample by sample takes: the tables (with per-sample
    starts in them, or none), the cross-fade weights, the pulse offsets, the
    increments and the level. */
struct SynthOscillator::MovingRead
{
    const float* key;                 // the key's table, or the bank keyStarts count in
    const float* nextKey;             // the next key's, likewise
    const int* keyStarts;             // per sample, or null: the tables themselves
    const int* nextKeyStarts;
    const float* fractions;           // weights of the next key's table, or null: no cross-fade
    const float* pulseOffsets;        // a pulse read from saw pairs: the shift of the negated saw
    const float* increments;
    const float* gains;               // per sample, or null for the standing gain
    float gain;
};

template <bool starts, bool crossfade, bool pulsePairs>
struct SynthOscillator::ReadMoving
{
    /** Adds the block into buffer from the phase on; returns its last
        sample before the level and leaves the phase after the block. */
    template <typename Lanes>
    static float run (float* buffer, const MovingRead& r, int numSamples, Phase& phase) noexcept
    {
        using V = typename Lanes::Float;
        using I = typename Lanes::Int;
        constexpr int kWidth = Lanes::kWidth;

        const auto readAt = [&] (const float* table, I offset, I n, I m, V x) noexcept
        {
            V a, c;
            vec::loadPairs (table, starts ? offset + n : n, a, c);

            if constexpr (pulsePairs)
            {
                // The pulse is the saw plus the negated saw shifted: A[n] + B[m] = A[n] - A[m].
                V am, cm;
                vec::loadPairs (table, starts ? offset + m : m, am, cm);
                const V s0 = a - am;
                return Lanes::mulAdd ((c - cm) - s0, x, s0);
            }
            else
            {
                return Lanes::mulAdd (c - a, x, a);
            }
        };

        PhaseSteps<Lanes> steps (phase);
        float last = 0.0f;

        for (int i = 0; i < numSamples; i += kWidth)
        {
            I n;
            V x;
            PhaseSteps<Lanes>::split (steps.next (r.increments, i, numSamples), n, x);
            I m {};

            if constexpr (pulsePairs)
            {
                m = vec::toInt (vec::load<V> (r.pulseOffsets + i) + vec::toFloat (n));
                m = m >= SynthWavetables::kTableLength ? m - SynthWavetables::kTableLength : m;
            }

            const I keyStart = starts ? vec::loadInts<I> (r.keyStarts + i) : I {};
            V s = readAt (r.key, keyStart, n, m, x);

            if constexpr (crossfade)
            {
                const I nextStart = starts ? vec::loadInts<I> (r.nextKeyStarts + i) : I {};
                const V u = readAt (r.nextKey, nextStart, n, m, x);
                const V f = vec::load<V> (r.fractions + i);
                s = Lanes::mulAdd (f, u, s * (1.0f - f));
            }

            const V gain = r.gains != nullptr ? vec::load<V> (r.gains + i) : vec::splat<V> (r.gain);

            if (i + kWidth <= numSamples)
            {
                vec::store (buffer + i, Lanes::mulAdd (s, gain, vec::load<V> (buffer + i)));
            }
            else
            {
                for (int k = 0; i + k < numSamples; ++k)
                    buffer[i + k] = Lanes::mulAdd (s[k], gain[k], buffer[i + k]);
            }

            last = s[std::min (kWidth, numSamples - i) - 1];
        }

        phase = steps.carry[0];
        return last;
    }
};

bool SynthOscillator::renderMoving (float* buffer, OscillatorBlock& b, int numSamples, OscillatorScratch& scratch, DspCopy copy) noexcept
{
    return runCopy<RenderMoving> (copy, *this, buffer, b, numSamples, scratch);
}

template <typename Lanes>
bool SynthOscillator::renderMovingIn (float* buffer, OscillatorBlock& b, int numSamples, OscillatorScratch& scratch) noexcept
{
    PitchModulation& modulation = scratch.modulation;
    forgetStandingTable();

    alignas (32) float standings[kMaxSubBlock];
    const bool moving = stepStandingPitch (standings, numSamples);
    const bool modulated = envToPitch || globalLfoPitch || voiceLfoPitch;
    const PitchModulation::Share* const share = modulated ? &getModulationShare<Lanes> (modulation, numSamples) : nullptr;

    if (renderOnOneKeyIn<Lanes> (buffer, numSamples, share, standings, moving, scratch.keyPairs))
        return true;

    preparePitchIn<Lanes> (b, numSamples, modulation, standings, moving);
    b.singleTable = false;

    if (wave == pulse)
        preparePulse (b, numSamples);

    if (b.anySilent)
        return false;

    readMovingIn<Lanes> (buffer, b, numSamples, scratch.keyPairs);
    return true;
}

template <typename Lanes>
bool SynthOscillator::renderOnOneKeyIn (float* buffer, int numSamples, const PitchModulation::Share* share,
                                        const float* standings, bool moving, KeyPairs& pairs) noexcept
{
    if (wave == sine || (wave == pulse && (globalLfoPulseWidth || voiceLfoPulseWidth || pulseWidth.isRamping())))
        return false;

    // The block's range of pitches: every sample on the key of its lowest,
    // within the tables and clear of the limit of silence.
    const float standingNow = getStandingPitch();
    float lowest = standingNow, highest = standingNow;

    if (moving)
    {
        lowest = *std::min_element (standings, standings + numSamples);
        highest = *std::max_element (standings, standings + numSamples);
    }

    const float lowestPitch = lowest + (share != nullptr ? share->lowest : 0.0f);
    const float highestPitch = highest + (share != nullptr ? share->highest : 0.0f);

    if (! (lowestPitch >= 0.0f && highestPitch < (float) pitchLaw::kTopKey && highestPitch < silencePitch)
        || (int) lowestPitch != (int) highestPitch)
        return false;

    const int key = (int) lowestPitch;
    const int keyStart = key * kTableSize;
    const float* const pair = getKeyPair (keyStart, pairs);
    alignas (32) float gains[kMaxSubBlock];
    const bool ramping = level.isRamping();

    if (ramping)
        for (int i = 0; i < numSamples; ++i)
            gains[i] = level.next();

    const ReadOnOneKey read { buffer, pair, share != nullptr ? share->semitones : kSilentBlock,
                              share != nullptr ? share->factors : kUnitBlock, standings, gains,
                              getStandingIncrement (standingNow), standingNow, (float) key, incrementPerHz,
                              level.current, numSamples };
    ReadOnOneKey::Result result;

    if (moving)
        result = ramping ? read.run<Lanes, true, true> (phase) : read.run<Lanes, true, false> (phase);
    else
        result = ramping ? read.run<Lanes, false, true> (phase) : read.run<Lanes, false, false> (phase);

    // Where the block leaves the oscillator: its last sample's reading and terms.
    phase = result.phase;
    wrapped = result.wrapped;
    lastRaw = result.last;
    increment = result.increment;
    fraction = result.fraction;
    tableOffset = keyStart;
    nextTableOffset = keyStart + kTableSize;

    const int lastSample = numSamples - 1;
    envPitchTerm = envToPitch ? (modEnvelopeBuffer[lastSample] * envAmount) * kEnvPitchSemitones : 0.0f;
    globalLfoTerm = globalLfoPitch ? globalLfoBuffer[lastSample] * kLfoPitchSemitones : 0.0f;
    voiceLfoTerm = voiceLfoPitch ? voiceLfoBuffer[lastSample] * kLfoPitchSemitones : 0.0f;
    pitch = getStandingPitch() + getMovingPitch();
    return true;
}

float SynthOscillator::findStandingIncrement (float standing) noexcept
{
    incrementStanding = standing;
    incrementPerHzStanding = incrementPerHz;
    standingStepIncrement = pitchLaw::standingIncrement (vec::splat (standing), incrementPerHz)[0];
    return standingStepIncrement;
}

template <typename Lanes>
void SynthOscillator::readMovingIn (float* buffer, OscillatorBlock& b, int numSamples, KeyPairs& pairs) noexcept
{
    using V = typename Lanes::Float;
    using I = typename Lanes::Int;
    constexpr int kWidth = Lanes::kWidth;

    alignas (32) float gains[kMaxSubBlock];
    const float* levels = nullptr;

    if (level.isRamping())
    {
        for (int i = 0; i < numSamples; ++i)
            gains[i] = level.next();

        levels = gains;
    }

    // The last sample's steps: the phase after them is below them only when they went round the cycle.
    const Phase lastSteps = stepsOf (b.increment[numSamples - 1]);

    if (wave != sine && ! b.steady && b.oneKey && (wave != pulse || b.steadyPulse))
    {
        // One key pair for the whole block: each sample's four entries in one load.
        const float* const pair = getKeyPair (b.tableOffset[0], pairs);
        const float standingGain = level.current;
        PhaseSteps<Lanes> steps (phase);
        float last = 0.0f;

        for (int i = 0; i < numSamples; i += kWidth)
        {
            I n;
            V x;
            PhaseSteps<Lanes>::split (steps.next (b.increment, i, numSamples), n, x);
            V t0, d0, t1, d1;
            vec::loadQuads (pair, n + n, t0, d0, t1, d1);

            const V t = Lanes::mulAdd (t1 - t0, x, t0);
            const V d = Lanes::mulAdd (d1 - d0, x, d0);
            const V s = Lanes::mulAdd (vec::load<V> (b.fraction + i), d, t);
            const V gain = levels != nullptr ? vec::load<V> (levels + i) : vec::splat<V> (standingGain);

            if (i + kWidth <= numSamples)
            {
                vec::store (buffer + i, Lanes::mulAdd (s, gain, vec::load<V> (buffer + i)));
            }
            else
            {
                for (int k = 0; i + k < numSamples; ++k)
                    buffer[i + k] = Lanes::mulAdd (s[k], gain[k], buffer[i + k]);
            }

            last = s[std::min (kWidth, numSamples - i) - 1];
        }

        phase = steps.carry[0];
        lastRaw = last;
    }
    else
    {
        MovingRead r { b.base, b.base, b.tableOffset, b.nextTableOffset, b.fraction, b.pulseOffset,
                       b.increment, levels, level.current };

        if (wave == sine)
        {
            r.key = waveBase;
            lastRaw = ReadMoving<false, false, false>::template run<Lanes> (buffer, r, numSamples, phase);
        }
        else if (b.steady)
        {
            // A pulse of moving width at a steady pitch: one table, the key's or the mixed one.
            lastRaw = ReadMoving<false, false, true>::template run<Lanes> (buffer, r, numSamples, phase);
        }
        else if (wave != pulse)
        {
            lastRaw = ReadMoving<true, true, false>::template run<Lanes> (buffer, r, numSamples, phase);
        }
        else
        {
            lastRaw = ReadMoving<true, true, true>::template run<Lanes> (buffer, r, numSamples, phase);
        }
    }

    wrapped = phase < lastSteps;
}

const float* SynthOscillator::getKeyPair (int keyStart, KeyPairs& pairs) noexcept
{
    const int shift = pairShiftOf();
    KeyPairs::Entry& last = pairs.entries[(size_t) pairHint];

    if (! last.holds (waveBase, keyStart, shift))
        return makeKeyPair (keyStart, shift, pairs);

    last.lastUse = ++pairs.uses;
    return last.table;
}

const float* SynthOscillator::makeKeyPair (int keyStart, int shift, KeyPairs& pairs) noexcept
{
    // Another oscillator of the voice may have made it; if not, it takes
    // the place of the pair used longest ago.
    int chosen = 0;

    for (int e = 0; e < KeyPairs::kEntries; ++e)
    {
        const auto& entry = pairs.entries[(size_t) e];

        if (entry.holds (waveBase, keyStart, shift))
        {
            chosen = e;
            break;
        }

        if (entry.lastUse < pairs.entries[(size_t) chosen].lastUse)
            chosen = e;
    }

    KeyPairs::Entry& entry = pairs.entries[(size_t) chosen];
    pairHint = chosen;
    entry.lastUse = ++pairs.uses;

    if (entry.holds (waveBase, keyStart, shift))
        return entry.table;

    // Q[2j] = T[j], Q[2j + 1] = U[j] - T[j]: the key's table T and how far
    // the next key's U lies from it (for a pulse, each its pulse
    // P[j] = A[j] - A[j + shift]), so that a reading between them is
    // T + f (U - T) at the two entries' interpolations.
    float* const q = entry.table;
    const float* const t = waveBase + keyStart;
    const float* const u = t + kTableSize;

    if (shift >= 0)
    {
        alignas (16) float pulses[2][kTableSize];
        makePulseTable (pulses[0], t, shift);
        makePulseTable (pulses[1], u, shift);

        for (int j = 0; j <= kTableLength; ++j)
        {
            q[2 * j] = pulses[0][j];
            q[2 * j + 1] = pulses[1][j] - pulses[0][j];
        }
    }
    else
    {
        for (int j = 0; j <= kTableLength; ++j)
        {
            q[2 * j] = t[j];
            q[2 * j + 1] = u[j] - t[j];
        }
    }

    entry.bank = waveBase;
    entry.keyStart = keyStart;
    entry.shift = shift;
    return entry.table;
}

void SynthOscillator::makePulseTable (float* destination, const float* saw, int shift) noexcept
{
    // Two runs, so that each reads the saw in order: before and after the shifted entry wraps.
    const int wrapAt = kTableLength - (shift & (kTableLength - 1));

    for (int j = 0; j < wrapAt; ++j)
        destination[j] = saw[j] - saw[j + kTableLength - wrapAt];

    for (int j = wrapAt; j < kTableLength; ++j)
        destination[j] = saw[j] - saw[j - wrapAt];

    destination[kTableLength] = destination[0];
}

template <int waveKind>
void SynthOscillator::renderWithSilence (OscillatorBlock& b, int numSamples) noexcept
{
    // A pitch beyond the tables' range on some samples holds the phase at 0 there.
    const float* const base = b.base;
    Phase p = phase;
    bool wrappedNow = wrapped;

    for (int i = 0; i < numSamples; ++i)
    {
        if (b.silent[i] != 0)
            p = 0;

        b.raw[i] = readWaveAtPhase<waveKind, true> (base, b, i, p);
        const Phase before = p;
        p += stepsOf (b.increment[i]);
        wrappedNow = p < before;
    }

    phase = p;
    wrapped = wrappedNow;
    lastRaw = b.raw[numSamples - 1];
}

void SynthOscillator::renderInto (float* buffer, OscillatorBlock& b, int numSamples, KeyPairs& pairs, DspCopy copy) noexcept
{
    using RenderSilence = void (SynthOscillator::*) (OscillatorBlock&, int) noexcept;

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
        addSteadyReadings (buffer, &reading, 1, numSamples, copy);
        finishSteadyReading (reading);
    }
    else
    {
        // (a pulse of moving width at a steady pitch: its one increment for every sample)
        if (b.steady)
            std::fill (std::begin (b.increment), std::end (b.increment), increment);

        runCopy<ReadMovingBlock> (copy, *this, buffer, b, numSamples, pairs);
    }
}

void SynthOscillator::advance (const OscillatorBlock& b, int numSamples) noexcept
{
    Phase p = phase;
    bool wrappedNow = wrapped;

    for (int i = 0; i < numSamples; ++i)
    {
        if (b.anySilent && b.silent[i] != 0)
            p = 0;

        const Phase before = p;
        p += stepsOf (b.steady ? increment : b.increment[i]);
        wrappedNow = p < before;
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
