// The three oscillators of a unison slot rendered together: alone when
// nothing couples them, sample by sample with FM, sync and ring.

#include "SynthOscillator.h"

#include <algorithm>
#include <juce_core/juce_core.h>
#include "WaveReading.h"

namespace tonequill
{

using namespace waveReading;

namespace
{
    constexpr float kCrossfadeStep = 1.0f / (float) SynthOscillator::kCrossfadeSamples;
}

OscillatorSlot::OscillatorSlot (int unisonSlot, const SynthWavetables& tables)
    : oscillators { SynthOscillator (SynthOscillator::oscillator1, unisonSlot, tables),
                    SynthOscillator (SynthOscillator::oscillator2, unisonSlot, tables),
                    SynthOscillator (SynthOscillator::subOscillator, unisonSlot, tables) }
{
    oscillators[0].partner = &oscillators[1];
    oscillators[1].partner = &oscillators[0];
}

template <int wave1, int wave2>
void OscillatorSlot::renderCoupled (OscillatorScratch& scratch, int numSamples, OscillatorRun run1, OscillatorRun run2) noexcept
{
    auto& o1 = oscillators[0];
    auto& o2 = oscillators[1];
    auto& b1 = scratch.first;
    auto& b2 = scratch.second;

    const bool render1 = run1 == OscillatorRun::render && o1.wave != SynthOscillator::noWave;
    const bool render2 = run2 == OscillatorRun::render && o2.wave != SynthOscillator::noWave;
    const bool move1 = run1 != OscillatorRun::still;
    const bool move2 = run2 != OscillatorRun::still;
    const bool fm = o1.isFmActive();
    const bool master = o1.isSyncMaster();
    const bool ring = o2.isRingActive();

    const float* const base1 = b1.base;
    const float* const base2 = b2.base;
    // (the coupled steps move the phases by amounts of their own, in positions)
    float p1 = positionOf (o1.phase), p2 = positionOf (o2.phase);
    bool wrapped1 = o1.wrapped, wrapped2 = o2.wrapped;
    float raw1 = o1.lastRaw, raw2 = o2.lastRaw;
    float oldPhase2 = o2.oldPhase;
    int crossfade2 = o2.crossfade;
    float increment2 = o2.increment; // oscillator 2's increment as oscillator 1 sees it: one sample behind

    for (int i = 0; i < numSamples; ++i)
    {
        // Oscillator 1
        if (render1)
        {
            if (b1.anySilent && b1.silent[i] != 0)
                p1 = 0.0f;

            raw1 = readWaveAt<wave1, true> (base1, b1, i, p1);

            if (fm)
                p1 += b1.fmScale[i] * raw2; // oscillator 2's output of the previous sample

            const float increment1 = b1.increment[i];
            p1 += increment1;

            if (master)
            {
                // A wrap of the master on the previous sample restarts the slave
                // where it would stand had it started with the master's new cycle.
                // A master that stands still (increment 0) restarts nothing.
                if (wrapped1 && increment1 > 0.0f)
                {
                    oldPhase2 = p2;
                    p2 = (p1 / increment1) * increment2;
                    wrapPhase (p2);
                    crossfade2 = SynthOscillator::kCrossfadeSamples;
                }

                wrapped1 = false;
            }

            wrapped1 = wrapPhase (p1);
            b1.raw[i] = raw1;
        }
        else if (move1)
        {
            if (b1.anySilent && b1.silent[i] != 0)
                p1 = 0.0f;

            p1 += b1.increment[i];
            wrapped1 = wrapPhase (p1);
        }

        // Oscillator 2
        if (render2)
        {
            if (b2.anySilent && b2.silent[i] != 0)
                p2 = 0.0f;

            float out = readWaveAt<wave2, true> (base2, b2, i, p2);
            p2 += b2.increment[i];

            if (crossfade2 > 0)
            {
                // The old waveform fades out over four samples: weights 1, 0.75, 0.5, 0.25.
                const float old = readWaveAt<wave2, false> (base2, b2, i, oldPhase2);
                const float f = (float) crossfade2 * kCrossfadeStep;
                out = (1.0f - f) * out + f * old;
                --crossfade2;
                oldPhase2 += b2.increment[i];
                wrapPhase (oldPhase2);
            }

            wrapped2 = wrapPhase (p2);

            if (ring)
                out *= raw1;

            raw2 = out;
            b2.raw[i] = out;
        }
        else if (move2)
        {
            if (b2.anySilent && b2.silent[i] != 0)
                p2 = 0.0f;

            p2 += b2.increment[i];
            wrapped2 = wrapPhase (p2);
        }

        if (move2)
            increment2 = b2.increment[i];
    }

    o1.phase = phaseAt (p1);
    o2.phase = phaseAt (p2);
    o1.wrapped = wrapped1;
    o2.wrapped = wrapped2;
    o1.lastRaw = raw1;
    o2.lastRaw = raw2;
    o2.oldPhase = oldPhase2;
    o2.crossfade = crossfade2;

    if (! render1 && run1 == OscillatorRun::render)
        std::fill (b1.raw, b1.raw + numSamples, 0.0f);

    if (! render2 && run2 == OscillatorRun::render)
        std::fill (b2.raw, b2.raw + numSamples, 0.0f);
}

void OscillatorSlot::render (float* slotBuffer, int numSamples, OscillatorScratch& scratch,
                             OscillatorRun run1, OscillatorRun run2, OscillatorRun runSub, DspCopy copy, bool sameBlock) noexcept
{
    jassert (numSamples > 0 && numSamples <= kMaxSubBlock);

    auto& o1 = oscillators[0];
    auto& o2 = oscillators[1];

    if (! sameBlock)
        scratch.modulation.startBlock();

    const bool coupled = o1.isFmActive() || o1.isSyncMaster() || o2.isRingActive() || o2.crossfade > 0;

    // Oscillators that each read one table for the whole block wait to be
    // read together in one pass; any other rendering first lets the waiting
    // ones add theirs, so that the slot's sum keeps the order 1, 2, sub.
    SteadyReading* const readings = scratch.readings;
    SynthOscillator* readers[OscillatorScratch::kMaxReadings];
    int waiting = 0;

    const auto addWaiting = [&]
    {
        if (waiting == 0)
            return;

        addSteadyReadings (slotBuffer, readings, waiting, numSamples, copy);

        for (int r = 0; r < waiting; ++r)
            readers[r]->finishSteadyReading (readings[r]);

        waiting = 0;
    };

    // Oscillators that run alone: one whose pitch moves renders its block in
    // one pass; others are prepared and read, or read together with those
    // that stand.
    const auto runAlone = [&] (SynthOscillator& oscillator, OscillatorBlock& block, OscillatorRun run)
    {
        if (run == OscillatorRun::still)
            return;

        if (run == OscillatorRun::render)
        {
            if (const float* const table = oscillator.getStandingTable())
            {
                oscillator.startReading (readings[waiting], table, numSamples);
                readers[waiting++] = &oscillator;
                return;
            }

            if (oscillator.isPitchModulated() && oscillator.wave != SynthOscillator::noWave)
            {
                addWaiting();

                if (! oscillator.renderMoving (slotBuffer, block, numSamples, scratch, copy))
                    oscillator.renderInto (slotBuffer, block, numSamples, scratch.keyPairs, copy);

                return;
            }
        }

        oscillator.prepareBlock (block, numSamples, scratch.modulation, copy);

        if (run == OscillatorRun::advance)
        {
            oscillator.advance (block, numSamples);
        }
        else if (oscillator.readsOneTable (block))
        {
            oscillator.startSteadyReading (readings[waiting], block, numSamples);
            readers[waiting++] = &oscillator;
        }
        else
        {
            addWaiting();
            oscillator.renderInto (slotBuffer, block, numSamples, scratch.keyPairs, copy);
        }
    };

    if (coupled && (run1 != OscillatorRun::still || run2 != OscillatorRun::still))
    {
        using Render = void (OscillatorSlot::*) (OscillatorScratch&, int, OscillatorRun, OscillatorRun) noexcept;

        // [wave of oscillator 1][wave of oscillator 2]
        static constexpr Render renders[4][4] = {
            { &OscillatorSlot::renderCoupled<kWaveBySlot[0], kWaveBySlot[0]>, &OscillatorSlot::renderCoupled<kWaveBySlot[0], kWaveBySlot[1]>,
              &OscillatorSlot::renderCoupled<kWaveBySlot[0], kWaveBySlot[2]>, &OscillatorSlot::renderCoupled<kWaveBySlot[0], kWaveBySlot[3]> },
            { &OscillatorSlot::renderCoupled<kWaveBySlot[1], kWaveBySlot[0]>, &OscillatorSlot::renderCoupled<kWaveBySlot[1], kWaveBySlot[1]>,
              &OscillatorSlot::renderCoupled<kWaveBySlot[1], kWaveBySlot[2]>, &OscillatorSlot::renderCoupled<kWaveBySlot[1], kWaveBySlot[3]> },
            { &OscillatorSlot::renderCoupled<kWaveBySlot[2], kWaveBySlot[0]>, &OscillatorSlot::renderCoupled<kWaveBySlot[2], kWaveBySlot[1]>,
              &OscillatorSlot::renderCoupled<kWaveBySlot[2], kWaveBySlot[2]>, &OscillatorSlot::renderCoupled<kWaveBySlot[2], kWaveBySlot[3]> },
            { &OscillatorSlot::renderCoupled<kWaveBySlot[3], kWaveBySlot[0]>, &OscillatorSlot::renderCoupled<kWaveBySlot[3], kWaveBySlot[1]>,
              &OscillatorSlot::renderCoupled<kWaveBySlot[3], kWaveBySlot[2]>, &OscillatorSlot::renderCoupled<kWaveBySlot[3], kWaveBySlot[3]> },
        };

        if (run1 != OscillatorRun::still)
        {
            o1.prepareBlock (scratch.first, numSamples, scratch.modulation, copy);
            o1.fillSteadyArrays (scratch.first);
        }

        if (run2 != OscillatorRun::still)
        {
            o2.prepareBlock (scratch.second, numSamples, scratch.modulation, copy);
            o2.fillSteadyArrays (scratch.second);
        }

        (this->*renders[waveSlot (o1.wave)][waveSlot (o2.wave)]) (scratch, numSamples, run1, run2);

        if (run1 == OscillatorRun::render)
            o1.addInto (slotBuffer, scratch.first, numSamples);

        if (run2 == OscillatorRun::render)
            o2.addInto (slotBuffer, scratch.second, numSamples);
    }
    else
    {
        runAlone (o1, scratch.first, run1);
        runAlone (o2, scratch.second, run2);
    }

    // (the sub's block may reuse oscillator 1's: a waiting reading keeps what it needs)
    runAlone (oscillators[2], scratch.first, runSub);
    addWaiting();
}

} // namespace tonequill
