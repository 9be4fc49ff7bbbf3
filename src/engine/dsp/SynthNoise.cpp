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
    for (int i = 0; i < numSamples; i += 4)
    {
        const int count = std::min (4, numSamples - i);
        alignas (16) float first[4], second[4];
        const Float4 gain = vec::load (levels + i);
        vec::store (first, random.nextBipolar() * gain);

        if (numChannels == 1)
        {
            for (int k = 0; k < count; ++k)
                voiceChannels[0][i + k] += first[k] * g[0][0];

            continue;
        }

        vec::store (second, random.nextBipolar() * gain);

        for (int k = 0; k < count; ++k)
        {
            voiceChannels[0][i + k] += first[k] * g[0][0] + second[k] * g[1][0];
            voiceChannels[1][i + k] += first[k] * g[0][1] + second[k] * g[1][1];
        }
    }
}

} // namespace tonequill
