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
    // The generator and the gains are worked on as local copies: the stores
    // into the channels could otherwise be taken to change them, and each
    // draw would wait for the last one's state to go through memory.
    RandomSource4 generator = random;
    const float centre[2][2] { { kCentreGain, kCentreGain }, { kCentreGain, kCentreGain } };
    const auto& g = unisonPanning ? gains : centre;
    const float g00 = g[0][0], g01 = g[0][1], g10 = g[1][0], g11 = g[1][1];
    const bool stereo = numChannels > 1;

    // One level step per sample, shared by the channels.
    alignas (16) float levels[kMaxSubBlock];
    const bool ramping = level.isRamping();

    if (ramping)
    {
        for (int i = 0; i < numSamples; ++i)
            levels[i] = level.next();

        std::fill (levels + numSamples, levels + kMaxSubBlock, level.current);
    }

    const Float4 standing = vec::splat (level.current);

    // Four samples at a time; a last part-vector uses only the values it needs.
    float* const left = voiceChannels[0];
    float* const right = voiceChannels[stereo ? 1 : 0];
    int i = 0;

    if (! stereo)
    {
        for (; i + 4 <= numSamples; i += 4)
        {
            const Float4 gain = ramping ? vec::load (levels + i) : standing;
            const Float4 first = generator.nextBipolar() * gain;
            vec::store (left + i, vec::load (left + i) + first * g00);
        }
    }
    else
    {
        for (; i + 4 <= numSamples; i += 4)
        {
            const Float4 gain = ramping ? vec::load (levels + i) : standing;
            const Float4 first = generator.nextBipolar() * gain;
            const Float4 second = generator.nextBipolar() * gain;
            vec::store (left + i, vec::load (left + i) + first * g00 + second * g10);
            vec::store (right + i, vec::load (right + i) + first * g01 + second * g11);
        }
    }

    if (i < numSamples)
    {
        const Float4 gain = ramping ? vec::load (levels + i) : standing;
        const Float4 first = generator.nextBipolar() * gain;
        const Float4 second = stereo ? generator.nextBipolar() * gain : Float4 {};

        for (int k = 0; i < numSamples; ++i, ++k)
        {
            if (! stereo)
            {
                left[i] += first[k] * g00;
            }
            else
            {
                left[i] += first[k] * g00 + second[k] * g10;
                right[i] += first[k] * g01 + second[k] * g11;
            }
        }
    }

    random = generator;
}

} // namespace tonequill
