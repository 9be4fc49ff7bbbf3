#include "SynthDelay.h"

#include <juce_core/juce_core.h>

namespace tonequill
{

namespace
{
    constexpr float kWetScale = 0.5f; // the echoes sound at half the wet level
}

void SynthDelay::prepare (double newSampleRate)
{
    StereoDelayLine::prepare (newSampleRate);
    updateDelays (time.current, spread.current);
}

void SynthDelay::setTime (const SynthParameter& timeParameter, bool ramped) noexcept
{
    time.follow (timeParameter.getValue(), ramped);
    updateDelays (time.current, spread.current);
}

void SynthDelay::setSpread (const SynthParameter& spreadParameter, bool ramped) noexcept
{
    spread.follow (spreadParameter.getValue(), ramped);
    updateDelays (time.current, spread.current);
}

void SynthDelay::setFeedback (const SynthParameter& feedbackParameter) noexcept
{
    feedback = feedbackParameter.getValue();
}

void SynthDelay::updateDelays (float timeSeconds, float spreadSeconds) noexcept
{
    // A slow tempo can ask for more than the lines hold: the longest delay
    // reads the oldest sample still in the line.
    const float longest = (float) (length - 1);
    const float left = timeSeconds * (float) sampleRate;
    const float right = spreadSeconds * (float) sampleRate + left;

    delaySamples[0] = (int) (left < longest ? (left > 0.0f ? left : 0.0f) : longest);
    delaySamples[1] = (int) (right < longest ? (right > 0.0f ? right : 0.0f) : longest);
}

void SynthDelay::process (float* left, float* right, int numSamples) noexcept
{
    jassert (numSamples <= kMaxSamples);

    std::array<float, kMaxSamples> wetLevels, dryLevels;
    std::array<std::array<int, kMaxSamples>, 2> delays;

    renderMix (wetLevels.data(), dryLevels.data(), numSamples);

    if (time.isRamping() || spread.isRamping())
    {
        for (int i = 0; i < numSamples; ++i)
        {
            updateDelays (time.next(), spread.next());
            delays[0][(size_t) i] = delaySamples[0];
            delays[1][(size_t) i] = delaySamples[1];
        }
    }
    else
    {
        delays[0].fill (delaySamples[0]);
        delays[1].fill (delaySamples[1]);
    }

    const int size = length;
    const float fb = feedback;
    float* const channels[] = { left, right };
    int w = writePosition;

    for (size_t c = 0; c < 2; ++c)
    {
        float* const line = lines[c].data();
        float* const x = channels[c];
        const int* const d = delays[c].data();
        w = writePosition;

        for (int i = 0; i < numSamples; ++i)
        {
            int r = w - d[i];

            if (r < 0)
                r += size;

            const float echo = line[r];
            const float in = x[i];
            x[i] = echo * wetLevels[(size_t) i] * kWetScale + in * dryLevels[(size_t) i];
            line[w] = in + echo * fb;

            if (++w == size)
                w = 0;
        }
    }

    writePosition = w;
}

} // namespace tonequill
