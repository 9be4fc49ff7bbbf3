/*
 * Produces an LFO's output block by block, either by reading a wave table with linear
 * interpolation or by gliding between random values. The setters turn rate, amount and wheel
 * contribution into two working values, increment and depth, which rendering applies to a phase
 * kept from 0 up to the table length. While a ramp runs, rendering goes sample by sample and
 * recomputes those values as it goes; a table wave with nothing ramping is read in vectors
 * instead. The wheel has a single contribution shared by both destinations, so at most one of its
 * two flags is set at a time.
 */
#include "SynthLFO.h"

#include <algorithm>
#include <cmath>
#include <juce_core/juce_core.h>

namespace tonequill
{

namespace
{
    constexpr float kLength = (float) LfoTables::kTableLength;
    constexpr float kWheelStep = 1.0f / (float) kRampLengthSamples;
    constexpr float kGlideStep = 1.0f / (float) SynthLFO::kRandomGlideSamples;

    /** A usable rate: not negative, and 0 for anything that is not a number. */
    float sanitiseRate (float hertz) noexcept { return std::isfinite (hertz) && hertz > 0.0f ? hertz : 0.0f; }

    /** A table wave at a standing increment and depth: sample i reads at
        start + i x increment, brought into the cycle. Returns where the
        block's last sample moves the phase to, not yet brought into it. */
    struct SteadyWave
    {
        template <typename Lanes>
        static float run (const float* table, float* output, int numSamples, float start, float increment, float depth) noexcept
        {
            using V = typename Lanes::Float;
            constexpr int kWidth = Lanes::kWidth;

            for (int i = 0; i < numSamples; i += kWidth)
            {
                // Each position is computed from the block's start rather than from the previous
                // vector, so the lanes do not depend on one another.
                V p = vec::ramp<V> ((float) i, 1.0f) * increment + start;
                // Truncation serves as floor here because phase and increment are not negative.
                p -= vec::toFloat (vec::toInt (p * (1.0f / kLength))) * kLength;
                const auto n = vec::toInt (p);
                const V x = p - vec::toFloat (n);
                V a, c;
                vec::loadPairs (table, n, a, c);
                const V value = (a + (c - a) * x) * depth;

                // The last vector may reach past the block, so only its lanes inside the block are
                // written; with four lanes and 10 samples, the vector at 8 stores two values.
                if (i + kWidth <= numSamples)
                    vec::store (output + i, value);
                else
                    for (int k = 0; i + k < numSamples; ++k)
                        output[i + k] = value[k];
            }

            return (float) numSamples * increment + start;
        }
    };
}

SynthLFO::SynthLFO (const LfoTables& lfoTables, std::uint32_t randomSeed)
    : tables (lfoTables),
      table (lfoTables.getTable (LfoTables::flat)),
      random (randomSeed)
{
    setSampleRate (kFallbackSampleRate);
}

void SynthLFO::setSampleRate (double sampleRate) noexcept
{
    incrementPerHz = (float) (LfoTables::kTableLength / getUsableSampleRate (sampleRate));
    maxIncrement = incrementPerHz * kMaxRateHz;
    increment = incrementPerHz * rate;
}

//==============================================================================
void SynthLFO::setWave (int newWave) noexcept
{
    if (newWave < 0 || newWave > kRandomWave)
        return;

    // The random wave leaves the table pointer on the last table chosen, so it stays valid
    // throughout.
    wave = newWave;

    if (wave < LfoTables::kNumTables)
        table = tables.getTable (wave);
}

void SynthLFO::setRate (float hertz) noexcept
{
    rate = sanitiseRate (hertz);
    increment = rate * incrementPerHz;
}

float SynthLFO::depthFor (float amountValue) const noexcept
{
    const float x = getWheelAmountShare() + amountValue;
    // The cube keeps its sign, so a negative sum ends at depth 0. An amount of 0.5 with a wheel
    // share of 0.25 gives 0.75^3, about 0.42.
    return std::clamp (x * x * x, 0.0f, 1.0f);
}

float SynthLFO::getWheelRateIncrement() const noexcept
{
    // At a rate of 5 Hz, a contribution of 0.5 gives 15 Hz; a full one would give 25 Hz and is
    // held at 20.
    return std::clamp (incrementPerHz * (wheelContribution * kWheelRateHz + rate), 0.0f, maxIncrement);
}

void SynthLFO::setAmount (float newAmount, bool ramped) noexcept
{
    if (ramped)
    {
        // The depth is left alone here; stepRamps recomputes it on each sample of the ramp.
        amount.start (newAmount);
        return;
    }

    amount.setImmediately (newAmount);
    depth = depthFor (newAmount);
}

void SynthLFO::setWheelAmount (float contribution, bool ramped) noexcept
{
    wheelOnAmount = true;
    wheelOnRate = false;
    moveWheelContribution (contribution, ramped);
    depth = depthFor (amount.current);
}

void SynthLFO::setWheelRate (float contribution, bool ramped) noexcept
{
    wheelOnRate = true;
    wheelOnAmount = false;
    moveWheelContribution (contribution, ramped);
    increment = getWheelRateIncrement();
}

void SynthLFO::moveWheelContribution (float contribution, bool ramped) noexcept
{
    if (ramped)
    {
        wheelTarget = contribution;
        wheelStep = (contribution - wheelContribution) * kWheelStep;
        wheelSamplesLeft = kRampLengthSamples;
    }
    else
    {
        wheelContribution = contribution;
        wheelSamplesLeft = 0;
    }
}

void SynthLFO::clearWheelAmount() noexcept
{
    if (wheelOnAmount)
    {
        wheelOnAmount = false;
        wheelContribution = 0.0f;
        wheelSamplesLeft = 0;
    }

    // Recomputed even if the flag was already off: setWheelRate clears that flag without touching
    // the depth, and the contribution then belongs to the rate and must be kept.
    depth = depthFor (amount.current);
}

void SynthLFO::clearWheelRate() noexcept
{
    if (wheelOnRate)
    {
        wheelOnRate = false;
        wheelContribution = 0.0f;
        wheelSamplesLeft = 0;
    }

    increment = rate * incrementPerHz;
}

void SynthLFO::setStartOffsets (bool halfCycle, bool quarterCycle) noexcept
{
    halfCycleStart = halfCycle;
    quarterCycleStart = quarterCycle;
}

void SynthLFO::resetPhase() noexcept
{
    // The offsets add up, so both together start at three quarters of the cycle, still inside the
    // table.
    phase = (halfCycleStart ? kLength * 0.5f : 0.0f) + (quarterCycleStart ? kLength * 0.25f : 0.0f);
}

//==============================================================================
void SynthLFO::stepRamps() noexcept
{
    if (amount.isRamping())
        depth = depthFor (amount.next());

    if (wheelSamplesLeft > 0)
    {
        // The last step takes the target itself, so rounding from the repeated additions does not
        // remain.
        wheelContribution = --wheelSamplesLeft == 0 ? wheelTarget : wheelContribution + wheelStep;

        if (wheelOnAmount)
            depth = depthFor (amount.current);
        else if (wheelOnRate)
            increment = getWheelRateIncrement();
    }
}

void SynthLFO::drawNextRandom() noexcept
{
    // The depth is applied at the draw, so a later change of depth is first heard in the next
    // value drawn.
    nextValue = random.nextBipolar() * depth;
    glideSamplesLeft = kRandomGlideSamples;
}

template <bool sampleAndHold>
void SynthLFO::renderWith (float* output, int numSamples) noexcept
{
    const float* const t = table;
    // Read once per block; stepRamps checks each ramp itself, so one that ends midway does no
    // harm.
    const bool ramping = isRamping();

    for (int i = 0; i < numSamples; ++i)
    {
        if (ramping)
            stepRamps();

        if constexpr (sampleAndHold)
        {
            if (glideSamplesLeft > 0)
            {
                if (--glideSamplesLeft == 0)
                    heldValue = nextValue;

                // f is the old value's share: the first glide sample has 74/75 of it, and the last
                // lands exactly on the new value.
                const float f = (float) glideSamplesLeft * kGlideStep;
                output[i] = glideSamplesLeft == 0 ? heldValue : (1.0f - f) * nextValue + f * heldValue;
            }
            else
            {
                output[i] = heldValue;
            }
        }
        else
        {
            const int n = (int) phase;
            const float x = phase - (float) n;
            // In the last cell n + 1 equals the table length, so the table needs one entry beyond
            // its cycle.
            output[i] = (t[n] + (t[n + 1] - t[n]) * x) * depth;
        }

        phase += increment;

        if (phase >= kLength)
        {
            phase -= kLength;

            if (phase >= kLength)
                phase = std::fmod (phase, kLength);

            drawNextRandom();
        }
    }
}

void SynthLFO::render (float* output, int numSamples, DspCopy copy) noexcept
{
    jassert (numSamples > 0 && numSamples <= kMaxSubBlock);

    if (wave == kRandomWave)
    {
        renderWith<true> (output, numSamples);
        return;
    }

    if (isRamping())
    {
        renderWith<false> (output, numSamples);
        return;
    }

    // Steady: depth and increment stand for the block; the wave is read in vectors.
    float p = runCopy<SteadyWave> (copy, table, output, numSamples, phase, increment, depth);

    // With a table of 1024, an end position of 2100 means two wraps, so two draws, and a phase of
    // 52.
    if (p >= kLength)
    {
        // A wrap draws the next random value, as it does sample by sample.
        for (float wraps = std::floor (p / kLength); wraps > 0.0f; wraps -= 1.0f)
            drawNextRandom();

        p = std::fmod (p, kLength);
    }

    phase = p;
}

void SynthLFO::advance (int numSamples) noexcept
{
    // Only the phase moves: ramps, glide and random sequence stay where they are, even across a
    // wrap.
    phase = std::fmod (phase + (float) numSamples * increment, kLength);
}

} // namespace tonequill
