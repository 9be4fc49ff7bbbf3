#pragma once

// A low-frequency oscillator: the synth's global LFO or a voice's LFO. It
// reads one of the shared LFO tables (wave 2 triangle, 3 falling ramp,
// 4 rising ramp, 5 square) or, for wave 6, holds a random value that is drawn
// at the start of each cycle and glided to over 75 samples. The amount sets
// the depth as its cube, (amount + wheel)^3 at most 1, for a gentle start;
// the mod wheel can add to the amount or to the rate (up to 20 Hz more, the
// increment never above 20 Hz worth).
//
// Threads: setSampleRate before rendering; everything else on the audio
// thread, allocation-free. The random values come from the LFO's own
// generator.

#include <cstdint>
#include "DspBlock.h"
#include "LfoTables.h"
#include "ProcessorCopies.h"
#include "ParameterRamp.h"
#include "RandomSource.h"

namespace tonequill
{

class SynthLFO
{
public:
    static constexpr int kRandomWave = 6;
    static constexpr int kRandomGlideSamples = 75;
    static constexpr float kMaxRateHz = 20.0f;          // the wheel never drives the rate beyond this
    static constexpr float kWheelRateHz = 20.0f;        // rate added by the wheel at full contribution

    explicit SynthLFO (const LfoTables& tables, std::uint32_t randomSeed = 1);

    /** Increment per hertz = 1024 / rate; the wheel's share of the rate is dropped. 0 counts as 44,100 Hz. */
    void setSampleRate (double sampleRate) noexcept;

    /** Restarts the random sequence. */
    void seedRandom (std::uint32_t seed) noexcept { random.seed (seed); }

    //==============================================================================
    // Audio thread

    /** The wave: 1 to 5 a table, 6 random sample-and-hold; anything else keeps the wave. */
    void setWave (int wave) noexcept;

    /** The rate in hertz. */
    void setRate (float hertz) noexcept;

    /** The amount (its cube the depth), ramped over 1,000 samples or at once. */
    void setAmount (float amount, bool ramped) noexcept;

    /** The mod wheel's contribution to the amount or to the rate; ramped over
        1,000 samples (a voice is sounding) or at once. */
    void setWheelAmount (float contribution, bool ramped) noexcept;
    void setWheelRate (float contribution, bool ramped) noexcept;

    /** The wheel's destination moves away from the amount or the rate: its effect ends. */
    void clearWheelAmount() noexcept;
    void clearWheelRate() noexcept;

    /** Where resetPhase starts the cycle: half a cycle and/or a quarter ahead. */
    void setStartOffsets (bool halfCycle, bool quarterCycle) noexcept;
    void resetPhase() noexcept;

    /** numSamples (at most kMaxSubBlock) values from -depth to depth. */
    void render (float* output, int numSamples, DspCopy copy = chosenDspCopy()) noexcept;

    /** Keeps time without rendering: the phase moves numSamples increments on. */
    void advance (int numSamples) noexcept;

    //==============================================================================
    float getPhase() const noexcept      { return phase; }
    float getDepth() const noexcept      { return depth; }
    float getAmount() const noexcept     { return amount.current; }
    float getIncrement() const noexcept  { return increment; }
    float getRate() const noexcept       { return rate; }
    int getWave() const noexcept         { return wave; }

private:
    float depthFor (float amountValue) const noexcept;
    float getWheelAmountShare() const noexcept { return wheelOnAmount ? wheelContribution : 0.0f; }
    float getWheelRateIncrement() const noexcept;
    void moveWheelContribution (float contribution, bool ramped) noexcept;   // at once, or over a ramp
    bool isRamping() const noexcept { return amount.isRamping() || wheelSamplesLeft > 0; }
    void stepRamps() noexcept;
    void drawNextRandom() noexcept;

    template <bool sampleAndHold>
    void renderWith (float* output, int numSamples) noexcept;

    const LfoTables& tables;
    const float* table;
    RandomSource random;

    int wave = LfoTables::flat;
    bool halfCycleStart = false;
    bool quarterCycleStart = false;
    bool wheelOnAmount = false;
    bool wheelOnRate = false;

    float incrementPerHz = 0.0f;
    float maxIncrement = 0.0f;
    float phase = 0.0f;
    ParameterRamp amount;
    float depth = 0.0f;
    float rate = 0.0f;
    float increment = 0.0f;

    float wheelContribution = 0.0f;
    float wheelTarget = 0.0f;
    float wheelStep = 0.0f;
    int wheelSamplesLeft = 0;

    float heldValue = 0.0f;
    float nextValue = 0.0f;
    int glideSamplesLeft = 0;
};

} // namespace tonequill
