#include "StereoDelayLine.h"

#include <algorithm>
#include "Float4.h"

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
    for (auto& line : lines)
        std::fill (line.begin(), line.end(), 0.0f);
}

bool StereoDelayLine::setMix (const SynthParameter& mix, bool ramped) noexcept
{
    const float target = mix.getValue();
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
        const Float4 wetLevel = splat4 (wet.current), dryLevel = splat4 (1.0f - wet.current);

        for (int i = 0; i < numSamples; i += 4)
        {
            store4 (wetOut + i, wetLevel);
            store4 (dryOut + i, dryLevel);
        }

        return;
    }

    for (int i = 0; i < numSamples; ++i)
    {
        wetOut[i] = wet.next();
        dryOut[i] = 1.0f - wetOut[i];
    }
}

} // namespace tonequill
