#pragma once

// One oscillator of a voice's unison slot: oscillator 1, oscillator 2 or the
// sub oscillator an octave below the key. It reads the band-limited table of
// the key its pitch falls on and cross-fades to the next key's table by the
// pitch's fraction. Pitch is transposition + note + fine tuning + modulation
// (modulation envelope, global and voice LFO) + unison detune + glide + bend,
// in semitones above MIDI note 21.
//
// Oscillators 1 and 2 of a slot are partners: 1 can hard-sync 2, 2 can
// frequency-modulate 1 and can be ring-modulated by 1. OscillatorSlot
// renders the three oscillators of a slot, coupled sample by sample where
// the couplings need it.
//
// How a block is read: a pitch that stands for the block reads one table, the
// key's or the two keys' tables mixed by the fraction (made when the pitch
// changes), and a pulse of standing width is itself made into one table, so
// that several samples are read at a time, and the slot's oscillators that
// stand so are read together in one pass (SteadyReading.h). A pitch that
// moves per sample (modulation, glide, bend) is worked out in vectors, its
// phases (exact 32-bit counts) as running sums of the steps, which equal
// stepping sample by sample, and its samples are read and cross-faded
// between both keys' tables in vectors too, from the key's table interleaved
// with its differences to the next key's (for a pulse of standing width, the
// two keys' pulses), which the voice's
// oscillators on that wave, key and width share (KeyPairs). The couplings
// run sample by sample.
//
// Threads: built and given its sample rate and buffers on the loader thread;
// everything else runs on the audio thread and never allocates.

#include <array>
#include <cstdint>
#include "DspBlock.h"
#include "ProcessorCopies.h"
#include "SteadyReading.h"
#include "ParameterRamp.h"
#include "SynthWavetables.h"

namespace tonequill
{

/** How the voice runs an oscillator in a sub-block. */
enum class OscillatorRun
{
    still,    // the phase stands (the oscillator is switched off)
    advance,  // pitch and phase move on, nothing is read or heard
    render    // the wave is read and added into the slot buffer
};

/** Per-sample values of one oscillator for one sub-block, computed before its
    samples are rendered. Scratch memory that the voice lends to its slots. */
struct OscillatorBlock
{
    // A steady block (one table, one increment) fills these only for the sample-by-sample paths.
    alignas (16) float increment[kMaxSubBlock] {};     // table positions per sample
    alignas (16) int tableOffset[kMaxSubBlock] {};     // start of the key's table in the bank
    alignas (16) int nextTableOffset[kMaxSubBlock] {}; // start of the next key's table
    alignas (16) float fraction[kMaxSubBlock] {};      // weight of the next key's table
    alignas (16) float pulseOffset[kMaxSubBlock] {};   // pulse: shift of the negated saw
    alignas (16) float fmScale[kMaxSubBlock] {};       // oscillator 1: phase change per unit of oscillator 2
    alignas (16) float raw[kMaxSubBlock] {};           // the wave read, before the level
    alignas (16) int silent[kMaxSubBlock] {};          // pitch too high: phase held at 0 (non-zero)
    const float* base = nullptr;                        // the offsets count from here
    bool steady = true;                                 // one table and one increment for the block
    bool steadyPulse = true;                            // the pulse offset stands for the block
    bool singleTable = true;                            // each sample reads two entries of one table
    bool anySilent = false;
    bool oneKey = true;                                 // every sample's key is the first one's
};

/** The moving part of pitches that a voice's oscillators share in a block:
    for each mix of modulation routes (modulation envelope, global LFO, voice
    LFO), the semitones they add and the factor they give the increment.
    Made by the first oscillator that asks in a block, from its buffers. */
struct PitchModulation
{
    enum Route { envelopeRoute = 1, globalLfoRoute = 2, voiceLfoRoute = 4, kNumMixes = 8 };

    struct Share
    {
        std::uint32_t block = 0;                // the block it was made for (0: none yet)
        const float* envelope = nullptr;
        const float* globalLfo = nullptr;
        const float* voiceLfo = nullptr;
        float envelopeAmount = 0.0f;
        float lowest = 0.0f, highest = 0.0f;    // the block's least and greatest semitones
        alignas (32) float semitones[kMaxSubBlock] {};
        alignas (32) float factors[kMaxSubBlock] {};
    };

    /** The shares made so far belong to an earlier block. */
    void startBlock() noexcept
    {
        // (once in 2^32 blocks the count comes round: no share may seem current then)
        if (++block == 0)
        {
            for (auto& share : shares)
                share.block = 0;

            block = 1;
        }
    }

    bool isCurrent (const Share& share) const noexcept { return share.block == block; }

    std::array<Share, kNumMixes> shares;
    std::uint32_t block = 1;
};

/** The key pairs a voice's oscillators read while their pitch moves on one
    key: a key's table and its differences to the next key's (for a pulse,
    of their pulses of the standing width) interleaved entry by entry. One pair serves every
    oscillator of the voice on that wave, key and width, so that the unison
    slots read one pair instead of one each; the pair used longest ago makes
    way for a new one. */
struct KeyPairs
{
    static constexpr int kEntries = 16;                             // the keys a voice's three waves cross, with room to spare
    static constexpr int kFloats = 2 * (SynthWavetables::kTableSize + 3);

    struct Entry
    {
        const float* bank = nullptr;    // what the pair was made from
        int keyStart = -1;
        int shift = -1;                 // a pulse's shift, -1 for the wave itself
        std::uint32_t lastUse = 0;
        alignas (32) float table[kFloats] {};

        bool holds (const float* b, int key, int s) const noexcept { return bank == b && keyStart == key && shift == s; }
    };

    std::array<Entry, kEntries> entries;
    std::uint32_t uses = 0;
};

struct OscillatorScratch
{
    OscillatorBlock first, second;
    static constexpr int kMaxReadings = 3;   // a slot's oscillators, read together in one pass
    SteadyReading readings[kMaxReadings];
    PitchModulation modulation;
    KeyPairs keyPairs;
};

class alignas (64) SynthOscillator
{
public:
    enum Number { oscillator1 = 0, oscillator2 = 1, subOscillator = 2 };

    /** The phase: the cycle's 1024 positions as the 2^32 steps of a count (WaveReading.h). */
    using Phase = std::uint32_t;
    static constexpr int kPhaseFractionBits = 22;          // 2^22 steps a position

    /** A position from 0 up to 1024 as a phase (truncated to the nearest step below), and back (rounded to float). */
    static Phase phaseAtPosition (float position) noexcept { return (Phase) (std::int64_t) (position * (float) (1 << kPhaseFractionBits)); }
    static float positionOfPhase (Phase p) noexcept        { return (float) p * (1.0f / (float) (1 << kPhaseFractionBits)); }
    enum Wave { noWave = 0, saw = 1, pulse = 2, triangle = 4, sine = 5 };
    enum LfoSource { globalLfoSource = 0, voiceLfoSource = 1 };

    static constexpr int kCrossfadeSamples = 4;          // after a sync reset
    static constexpr float kMaxIncrement = 200.0f;       // positions per sample; above, silence (pitchLaw's)

    SynthOscillator (int number, int unisonSlot, const SynthWavetables& tables);

    //==============================================================================
    // Set-up, before rendering

    /** Increment per hertz (1024 / rate) and glide length follow the rate; 0 counts as 44,100 Hz. */
    void setSampleRate (double sampleRate) noexcept;

    /** The voice's buffers of kMaxSubBlock samples: modulation envelope, global LFO, voice LFO.
        A null pointer reads silence. */
    void setModulationBuffers (const float* modEnvelope, const float* globalLfo, const float* voiceLfo) noexcept;

    //==============================================================================
    // Audio thread

    /** The wave: 1 saw, 2 pulse, 4 triangle, 5 sine; anything else keeps the wave. */
    void setWave (int kind) noexcept;

    /** Transposition in whole semitones (the sub's octave down is its own). */
    void setSemitones (int semitones) noexcept;

    /** Fine tuning in semitones. */
    void setFineTuning (float semitones) noexcept;

    /** The pulse's width, a fraction of the cycle; ramped: over 1,000 samples. */
    void setPulseWidth (float width, bool ramped) noexcept;

    /** The level the oscillator is heard at; ramped: over 1,000 samples. */
    void setLevel (float level, bool ramped) noexcept;

    /** Oscillator 1: hertz of deviation per unit of oscillator 2. */
    void setFmDepth (float hertz) noexcept;

    /** Oscillators 1 and 2: 1 restarts 2 at each of its cycles. */
    void setSync (bool on) noexcept;

    /** Oscillator 2: multiplied by oscillator 1. */
    void setRing (bool on) noexcept;

    /** Oscillator 2 keeps whether oscillator 1 plays, for its couplings. */
    void setOscillator1On (bool on) noexcept;

    /** The modulation envelope's amount (0 to 1) for its pitch and FM routes. */
    void setEnvelopeAmount (float amount) noexcept { envAmount = amount; }

    /** The unison detune in semitones; updateUnisonDetune() applies it. */
    void setUnisonDetune (float semitones) noexcept { detune = semitones; }

    /** The glide's time in milliseconds. */
    void setGlideTime (float milliseconds) noexcept;

    /** The played key (0 = MIDI note 21), at once; a running glide is dropped. */
    void setBaseNote (int key) noexcept;

    /** Glides from previousKey to targetKey over the porta time; from where a
        running glide has got to when one runs. A porta shorter than one
        sample jumps at once. */
    void startGlide (int targetKey, int previousKey) noexcept;

    /** A running glide ends at its target (the voice ends). */
    void finishGlide() noexcept;

    /** Bends to the given semitones over 1,000 samples. */
    void setPitchBend (float semitones) noexcept;

    void setUnisonOn (bool on) noexcept { unisonOn = on; }

    /** Detune term from the unison setting and the slot: +d/2, -d/2, +d, -d for slots 0 to 3. */
    void updateUnisonDetune() noexcept;

    void routeModEnvPitch (bool on) noexcept;
    void routeModEnvFm (bool on) noexcept;

    /** source: globalLfoSource or voiceLfoSource. Switching either off clears both routes. */
    void routeLfoPitch (int source, bool on) noexcept;
    void routeLfoPulseWidth (int source, bool on) noexcept;

    /** Restarts the phase (table positions; wrapped into the cycle). */
    void setPhase (float newPhase) noexcept;

    //==============================================================================
    float getPhase() const noexcept;           // in positions
    float getIncrement() const noexcept       { return increment; }
    float getPitch() const noexcept           { return pitch; }
    float getLevel() const noexcept           { return level.current; }
    float getPulseOffset() const noexcept     { return pulseOffset; }
    float getLastOutput() const noexcept      { return lastRaw; }
    int getTableKey() const noexcept          { return tableOffset / SynthWavetables::kTableSize; }
    float getKeyFraction() const noexcept     { return fraction; }
    bool isGliding() const noexcept           { return gliding; }
    bool isBending() const noexcept           { return bending; }

    bool isFmActive() const noexcept          { return number == oscillator1 && (fmDepth > 0.0f || envToFm); }
    bool isSyncMaster() const noexcept        { return number == oscillator1 && syncOn; }
    bool isSyncSlave() const noexcept         { return number == oscillator2 && syncOn && oscillator1On; }
    bool isRingActive() const noexcept        { return number == oscillator2 && ringOn && oscillator1On; }

private:
    friend class OscillatorSlot;

    void updatePitch() noexcept;
    bool isPitchModulated() const noexcept { return envToPitch || globalLfoPitch || voiceLfoPitch || gliding || bending; }

    /** The standing part of the pitch: transposition, note, tuning, detune, glide and bend, added in that order. */
    float getStandingPitch() const noexcept { return (float) transposition + baseNote + fine + detuneTerm + glideOffset + bend; }

    /** The moving part: the modulation routes' semitones, added in that order. */
    float getMovingPitch() const noexcept { return envPitchTerm + globalLfoTerm + voiceLfoTerm; }

    int getModulationMix() const noexcept
    {
        return (envToPitch ? PitchModulation::envelopeRoute : 0) | (globalLfoPitch ? PitchModulation::globalLfoRoute : 0)
             | (voiceLfoPitch ? PitchModulation::voiceLfoRoute : 0);
    }

    /** Fills the block's per-sample values for n samples (glide, bend, modulation, pulse width, FM). */
    void prepareBlock (OscillatorBlock& block, int numSamples, PitchModulation& modulation, DspCopy copy) noexcept;
    template <typename Lanes>
    void preparePitchIn (OscillatorBlock& block, int numSamples, PitchModulation& modulation,
                         const float* standings, bool moving) noexcept;

    /** Moves glide and bend on through the block, each sample's standing
        part into standings; false (and nothing written) while neither runs. */
    bool stepStandingPitch (float* standings, int numSamples) noexcept
    {
        return (gliding || bending) && stepGlideAndBend (standings, numSamples);
    }

    bool stepGlideAndBend (float* standings, int numSamples) noexcept;
    template <typename Lanes>
    const PitchModulation::Share& getModulationShare (PitchModulation& modulation, int numSamples) const noexcept;
    void preparePulse (OscillatorBlock& block, int numSamples) noexcept;

    struct PreparePitch
    {
        template <typename Lanes>
        static void run (SynthOscillator& o, OscillatorBlock& b, int numSamples, PitchModulation& modulation) noexcept
        {
            alignas (32) float standings[kMaxSubBlock];
            const bool moving = o.stepStandingPitch (standings, numSamples);
            o.preparePitchIn<Lanes> (b, numSamples, modulation, standings, moving);
        }
    };
    void prepareFm (OscillatorBlock& block, int numSamples) noexcept;

    /** The per-sample arrays of a steady block, for the paths that read them. */
    void fillSteadyArrays (OscillatorBlock& block) const noexcept;

    /** The table a steady pitch reads: the key's, or the mix of the key's
        and the next key's by the fraction (computed when the pitch changes). */
    const float* getSteadyTable() noexcept;

    /** Reads the wave with no coupling to the partner and adds it, times the level, into the buffer. */
    void renderInto (float* buffer, OscillatorBlock& block, int numSamples, KeyPairs& pairs, DspCopy copy) noexcept;

    /** A block whose pitch moves, in one pass: its per-sample pitches, its
        read positions one sample after another, then its samples read in
        vectors and added into the buffer. Returns false, having read
        nothing, when some sample's pitch is too high (the block is then
        prepared for renderInto()). */
    bool renderMoving (float* buffer, OscillatorBlock& block, int numSamples, OscillatorScratch& scratch, DspCopy copy) noexcept;
    template <typename Lanes>
    bool renderMovingIn (float* buffer, OscillatorBlock& block, int numSamples, OscillatorScratch& scratch) noexcept;

    struct RenderMoving
    {
        template <typename Lanes>
        static bool run (SynthOscillator& o, float* buffer, OscillatorBlock& b, int numSamples, OscillatorScratch& scratch) noexcept
        {
            return o.renderMovingIn<Lanes> (buffer, b, numSamples, scratch);
        }
    };

    /** The block read from one key pair, its per-sample pitches worked out as it reads:
        the common case of renderMovingIn(), when the block's pitches all fall on one
        key, none too high, and a pulse's width stands. */
    template <typename Lanes>
    bool renderOnOneKeyIn (float* buffer, int numSamples, const PitchModulation::Share* share,
                           const float* standings, bool moving, KeyPairs& pairs) noexcept;

    /** Reads a block whose pitch or pulse width moves at its positions and adds it into the buffer. */
    struct MovingRead;
    template <bool starts, bool crossfade, bool pulsePairs> struct ReadMoving;
    template <typename Lanes>
    void readMovingIn (float* buffer, OscillatorBlock& block, int numSamples, KeyPairs& pairs) noexcept;

    struct ReadMovingBlock
    {
        template <typename Lanes>
        static void run (SynthOscillator& o, float* buffer, OscillatorBlock& b, int numSamples, KeyPairs& pairs) noexcept
        {
            o.readMovingIn<Lanes> (buffer, b, numSamples, pairs);
        }
    };

    /** The key's table and its differences to the next key's (a pulse: of
        their pulses of the standing width) interleaved, from the voice's
        pairs (made there if none holds them). */
    const float* getKeyPair (int keyStart, KeyPairs& pairs) noexcept;
    const float* makeKeyPair (int keyStart, int shift, KeyPairs& pairs) noexcept;
    int pairShiftOf() const noexcept { return wave == pulse ? (int) pulseOffset : -1; }

    /** The increment of a standing part, kept while it stands. */
    float getStandingIncrement (float standing) noexcept
    {
        return standing == incrementStanding && incrementPerHz == incrementPerHzStanding ? standingStepIncrement
                                                                                         : findStandingIncrement (standing);
    }

    float findStandingIncrement (float standing) noexcept;

    struct ReadOnOneKey;
    static const float* const kUnitBlock;

    static void makePulseTable (float* destination, const float* saw, int shift) noexcept;

    template <int wave>
    void renderWithSilence (OscillatorBlock& block, int numSamples) noexcept;

    /** Whether a prepared block reads one table at one increment throughout,
        so that it can be read in a pass with others (addSteadyReadings). */
    bool readsOneTable (const OscillatorBlock& block) const noexcept
    {
        return wave != noWave && block.singleTable && ! block.anySilent;
    }

    /** The pass's share of such a block (the level's ramp moves on), and where the pass left the oscillator. */
    void startSteadyReading (SteadyReading& reading, const OscillatorBlock& block, int numSamples) noexcept;

    void finishSteadyReading (const SteadyReading& r) noexcept
    {
        phase = phaseAtPosition (r.phase);
        wrapped = r.wrapped;
        lastRaw = r.last;
    }

    /** Whether every block reads one table at one increment as things stand:
        a wave, a pitch without modulation, a standing pulse width and no FM.
        Such a block needs no per-sample values (prepareBlock() would change nothing). */
    bool standsOnOneTable() const noexcept
    {
        return wave != noWave && ! isPitchModulated() && ! isFmActive()
            && (wave != pulse || ! (globalLfoPulseWidth || voiceLfoPulseWidth || pulseWidth.isRamping()));
    }

    /** The table every block reads while the oscillator stands on one
        table, or null when it does not. Worked out once and kept until a
        change from outside or a prepared block forgets it: whatever could
        change the pitch, the wave, the pulse width or whether it stands. */
    const float* getStandingTable() noexcept
    {
        if (standingTable == nullptr && standsOnOneTable())
            standingTable = findStandingTable();

        return standingTable;
    }

    const float* findStandingTable() noexcept;
    void forgetStandingTable() noexcept { standingTable = nullptr; }

    /** Fills a reading of the given table from the phase, increment and level (its ramp moves on). */
    void startReading (SteadyReading& reading, const float* table, int numSamples) noexcept;

    /** The pulse of the standing width read from a saw table as one table, made when either changes. */
    const float* getPulseTable (const float* sawTable) noexcept;

    /** Moves the phase on without reading. */
    void advance (const OscillatorBlock& block, int numSamples) noexcept;

    /** Adds block.raw times the level (ramping) into the buffer (the coupled path). */
    void addInto (float* buffer, const OscillatorBlock& block, int numSamples) noexcept;

    // What a block of a steady pitch reads and writes comes first, in the
    // object's first two cache lines, so that a block touches few lines of
    // each of a voice's many oscillators.
    const float* waveBase;            // the bank (or the sine table) the wave reads
    const float* standingTable = nullptr; // what a standing block reads (getStandingTable)

    Phase phase;
    float increment = 0.0f;
    float lastRaw = 0.0f;
    float fraction = 0.0f;
    int tableOffset = 0;
    int wave = noWave;
    float pulseOffset = 0.0f;

    ParameterRamp level;
    ParameterRamp pulseWidth;
    int crossfade = 0;
    float fmDepth = 0.0f;
    const int number;

    bool wrapped = false;
    bool oscillator1On = true;
    bool syncOn = false;
    bool ringOn = false;
    bool envToPitch = false;
    bool envToFm = false;
    bool globalLfoPitch = false;
    bool voiceLfoPitch = false;
    bool globalLfoPulseWidth = false;
    bool voiceLfoPulseWidth = false;
    bool gliding = false;
    bool bending = false;

    // The rest of the state
    const float* mixedBank = nullptr; // what the cross-faded table was made from
    const float* pulseSource = nullptr; // what the pulse table was made from
    int mixedOffset = -1;
    float mixedFraction = -1.0f;
    int mixedVersion = 0;
    int pulseSourceVersion = -1;
    int pulseShift = -1;
    float incrementStanding = 0.0f;   // the standing part whose increment is kept
    float incrementPerHzStanding = 0.0f;
    float standingStepIncrement = 0.0f;
    float silencePitch = 0.0f;        // a pitch above which some increment may reach silence
    int pairHint = 0;                 // the voice's key pair this one read last

    const SynthWavetables& tables;
    SynthOscillator* partner = nullptr;
    const float* modEnvelopeBuffer;
    const float* globalLfoBuffer;
    const float* voiceLfoBuffer;

    const int unisonSlot;
    float incrementPerHz = 0.0f;
    double sampleRate = kFallbackSampleRate;

    // Pitch terms in semitones
    int transposition = 0;
    float baseNote = 0.0f;
    float fine = 0.0f;
    float envPitchTerm = 0.0f;
    float detuneTerm = 0.0f;
    float globalLfoTerm = 0.0f;
    float voiceLfoTerm = 0.0f;
    float glideOffset = 0.0f;
    float bend = 0.0f;
    float pitch = 0.0f;
    int nextTableOffset = 0;

    float pulseBase = 0.0f;
    float envFmTerm = 0.0f;
    float envAmount = 0.0f;
    float detune = 0.01f;

    float oldPhase = 0.0f;            // the slave's previous waveform after a sync reset

    int glideTarget = 0;
    float glideMilliseconds = 0.0f;
    float glideSamples = 0.0f;
    float glideStep = 0.0f;
    int glideLeft = 0;
    float bendTarget = 0.0f;
    float bendStep = 0.0f;
    int bendLeft = 0;

    bool unisonOn = false;

    // A standing pitch: the cross-faded table, then the pulse of the standing
    // width as one table.
    static constexpr int kStoreHalf = SynthWavetables::kTableSize + 3;
    alignas (16) float tableStore[2 * kStoreHalf] {};

    float* mixed() noexcept      { return tableStore; }
    float* pulseTable() noexcept { return tableStore + kStoreHalf; }
};

//==============================================================================
/** The three oscillators of one unison slot, partners coupled. Audio thread. */
class OscillatorSlot
{
public:
    OscillatorSlot (int unisonSlot, const SynthWavetables& tables);

    SynthOscillator& operator[] (int number) noexcept             { return oscillators[(size_t) number]; }
    const SynthOscillator& operator[] (int number) const noexcept { return oscillators[(size_t) number]; }

    /** Adds numSamples (at most kMaxSubBlock) of oscillator 1, then 2, then the
        sub into slotBuffer, each run as the voice decides. FM, sync and ring
        couple 1 and 2 sample by sample; otherwise each runs alone. sameBlock:
        the scratch's shared modulation belongs to this block already (a
        voice's slots after its first). */
    void render (float* slotBuffer, int numSamples, OscillatorScratch& scratch,
                 OscillatorRun osc1, OscillatorRun osc2, OscillatorRun sub,
                 DspCopy copy = chosenDspCopy(), bool sameBlock = false) noexcept;

    /** Asks for the state that render() reads first (each oscillator's first
        two cache lines) to be fetched, so that the voice can start it a slot ahead. */
    void prefetch() const noexcept
    {
        constexpr int kCacheLine = 64;

        for (const auto& oscillator : oscillators)
        {
            const auto* const state = reinterpret_cast<const char*> (&oscillator);
            __builtin_prefetch (state);
            __builtin_prefetch (state + kCacheLine);
        }
    }

private:
    template <int wave1, int wave2>
    void renderCoupled (OscillatorScratch& scratch, int numSamples, OscillatorRun osc1, OscillatorRun osc2) noexcept;

    std::array<SynthOscillator, 3> oscillators;

public:
    OscillatorSlot (const OscillatorSlot&) = delete;  // the partners point into the slot
    OscillatorSlot& operator= (const OscillatorSlot&) = delete;
};

} // namespace tonequill
