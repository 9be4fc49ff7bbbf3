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

    if (numChannels == 1)
    {
        float* out = voiceChannels[0];

        for (int i = 0; i < numSamples; ++i)
            out[i] += random.nextBipolar() * level.next() * g[0][0];

        return;
    }

    float* left = voiceChannels[0];
    float* right = voiceChannels[1];

    for (int i = 0; i < numSamples; ++i)
    {
        // One level step per sample, shared by both channels.
        const float gain = level.next();
        const float first = random.nextBipolar() * gain;
        const float second = random.nextBipolar() * gain;
        left[i] += first * g[0][0] + second * g[1][0];
        right[i] += first * g[0][1] + second * g[1][1];
    }
}

} // namespace tonequill
