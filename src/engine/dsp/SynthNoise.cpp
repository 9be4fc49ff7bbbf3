#include "SynthNoise.h"

#include <algorithm>
#include "engine/parameters/SynthParameters.h"

namespace tonequill
{

SynthNoise::SynthNoise (std::uint32_t randomSeed) noexcept
    : random (randomSeed)
{
}

void SynthNoise::setParameter (const SynthParameter& record, bool ramped) noexcept
{
    if (record.index == Param::noise)
        level.follow (record.getValue(), ramped);
}

void SynthNoise::setNumChannels (int channels) noexcept
{
    numChannels = std::clamp (channels, 1, 2);
}

void SynthNoise::setPanGains (float left, float right) noexcept
{
    gains[0][0] = left;
    gains[0][1] = right;
    gains[1][0] = right;
    gains[1][1] = left;
}

void SynthNoise::addInto (float* const* voiceChannels, int numSamples, bool unisonPanning) noexcept
{
    const float centre[2][2] { { kCentreGain, kCentreGain }, { kCentreGain, kCentreGain } };
    const auto& g = unisonPanning ? gains : centre;

    // One level step per sample, shared by the channels.
    alignas (16) float levels[kMaxSubBlock];

    if (level.isRamping())
    {
        for (int i = 0; i < numSamples; ++i)
            levels[i] = level.next();

        std::fill (levels + numSamples, levels + kMaxSubBlock, level.current);
    }
    else
        std::fill (levels, levels + kMaxSubBlock, level.current);

    // Four samples at a time; a last part-vector uses only the values it needs.
    float* const left = voiceChannels[0];
    float* const right = voiceChannels[numChannels > 1 ? 1 : 0];
    int i = 0;

    for (; i + 4 <= numSamples; i += 4)
    {
        const Float4 gain = vec::load (levels + i);
        const Float4 first = random.nextBipolar() * gain;

        if (numChannels == 1)
        {
            vec::store (left + i, vec::load (left + i) + first * g[0][0]);
            continue;
        }

        const Float4 second = random.nextBipolar() * gain;
        vec::store (left + i, vec::load (left + i) + first * g[0][0] + second * g[1][0]);
        vec::store (right + i, vec::load (right + i) + first * g[0][1] + second * g[1][1]);
    }

    if (i < numSamples)
    {
        const Float4 gain = vec::load (levels + i);
        const Float4 first = random.nextBipolar() * gain;
        const Float4 second = numChannels > 1 ? random.nextBipolar() * gain : Float4 {};

        for (int k = 0; i < numSamples; ++i, ++k)
        {
            if (numChannels == 1)
            {
                left[i] += first[k] * g[0][0];
            }
            else
            {
                left[i] += first[k] * g[0][0] + second[k] * g[1][0];
                right[i] += first[k] * g[0][1] + second[k] * g[1][1];
            }
        }
    }
}

} // namespace tonequill
