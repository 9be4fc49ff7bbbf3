/*
 * Keeps the storage and the wet/dry levels that an effect built on it reads and writes; the effect
 * itself moves the write position.
 */
#include "StereoDelayLine.h"

#include <algorithm>
#include "engine/dsp/VectorMath.h"

namespace tonequill
{

void StereoDelayLine::prepare (double newSampleRate)
{
    sampleRate = newSampleRate;
    length = (int) (kLineSeconds * sampleRate);
    writePosition = 0;

    for (auto& line : lines)
        line.assign ((size_t) length + 1, 0.0f);
}

void StereoDelayLine::clear() noexcept
{
    // The write position can stay, since a line of zeroes sounds the same from anywhere.
    for (auto& line : lines)
        std::fill (line.begin(), line.end(), 0.0f);
}

bool StereoDelayLine::setMix (float target, bool ramped) noexcept
{
    const bool wasOn = on;
    on = target != 0.0f;

    if (on)
        wet.follow (target, ramped);
    else
        wet.setImmediately (0.0f); // bypassed from now on: that is what is heard

    return wasOn && ! on;
}

void StereoDelayLine::renderMix (float* wetOut, float* dryOut, int numSamples) noexcept
{
    if (! wet.isRamping())
    {
        const Float4 wetLevel = vec::splat (wet.current), dryLevel = vec::splat (1.0f - wet.current);

        // Five samples write eight values, so both arrays need room up to the next multiple of
        // four.
        for (int i = 0; i < numSamples; i += 4)
        {
            vec::store (wetOut + i, wetLevel);
            vec::store (dryOut + i, dryLevel);
        }

        return;
    }

    for (int i = 0; i < numSamples; ++i)
    {
        // next() advances the ramp, so it runs once per sample and the dry level is taken from its
        // stored result.
        wetOut[i] = wet.next();
        dryOut[i] = 1.0f - wetOut[i];
    }
}

} // namespace tonequill
