/*
 * Runs a feedback echo on two channels in place. The setters hold time and spread in seconds, and
 * updateDelays() turns them into whole-sample delays, which process() uses to pick a loop: sample
 * by sample while a delay moves or is shorter than the block, in groups of four otherwise. Both
 * loops read the echo, mix it into the output and write input plus feedback to the line. prepare()
 * has to come before process(), as it gives the lines their size.
 */
#include "SynthDelay.h"

#include <algorithm>
#include <juce_core/juce_core.h>
#include "engine/dsp/VectorMath.h"

namespace tonequill
{

namespace
{
    constexpr float kWetScale = 0.5f; // the echoes sound at half the wet level
}

void SynthDelay::prepare (double newSampleRate)
{
    StereoDelayLine::prepare (newSampleRate);
    // The delays are counted in samples, so a new rate or line length changes them even when the
    // seconds stay the same.
    updateDelays (time.current, spread.current);
}

void SynthDelay::setTime (float seconds, bool ramped) noexcept
{
    time.follow (seconds, ramped);
    updateDelays (time.current, spread.current);
}

void SynthDelay::setSpread (float seconds, bool ramped) noexcept
{
    spread.follow (seconds, ramped);
    updateDelays (time.current, spread.current);
}

void SynthDelay::setFeedback (float newFeedback) noexcept
{
    feedback = newFeedback;
}

void SynthDelay::updateDelays (float timeSeconds, float spreadSeconds) noexcept
{
    // A slow tempo can ask for more than the lines hold: the longest delay
    // reads the oldest sample still in the line.
    const float longest = (float) (length - 1);
    const float left = timeSeconds * (float) sampleRate;
    // At 44,100 Hz a time of 0.25 s and a spread of 0.125 s give 11025 and 16537.5, cut to 16537.
    const float right = spreadSeconds * (float) sampleRate + left;

    delaySamples[0] = (int) (left < longest ? (left > 0.0f ? left : 0.0f) : longest);
    delaySamples[1] = (int) (right < longest ? (right > 0.0f ? right : 0.0f) : longest);
}

void SynthDelay::process (float* left, float* right, int numSamples) noexcept
{
    jassert (numSamples <= kMaxSamples);

    std::array<float, kMaxSamples> wetLevels, dryLevels;
    renderMix (wetLevels.data(), dryLevels.data(), numSamples);

    float* const channels[] = { left, right };
    // Both channels start from this copy, because the first one's run already moves writePosition.
    const int start = writePosition;

    if (time.isRamping() || spread.isRamping())
    {
        // The delays follow the ramps sample by sample.
        std::array<std::array<int, kMaxSamples>, 2> delays;

        for (size_t i = 0; i < (size_t) numSamples; ++i)
        {
            // The ramps advance once per sample for both channels, so the delays are stored before
            // the channels run one after the other.
            updateDelays (time.next(), spread.next());
            delays[0][i] = delaySamples[0];
            delays[1][i] = delaySamples[1];
        }

        for (size_t c = 0; c < 2; ++c)
            writePosition = runLine (lines[c].data(), channels[c], wetLevels.data(), dryLevels.data(), numSamples, start,
                                     [&d = delays[c]] (int i) { return d[(size_t) i]; });
    }
    else
    {
        for (size_t c = 0; c < 2; ++c)
        {
            // In a block of 64 a delay of 63 makes the last sample read what the first one wrote,
            // which only runLine() handles.
            if (delaySamples[c] >= numSamples)
                writePosition = runSteadyLine (lines[c].data(), channels[c], wetLevels.data(), dryLevels.data(),
                                               numSamples, start, delaySamples[c]);
            else
                writePosition = runLine (lines[c].data(), channels[c], wetLevels.data(), dryLevels.data(), numSamples, start,
                                         [d = delaySamples[c]] (int) { return d; });
        }
    }
}

template <typename DelayAt>
int SynthDelay::runLine (float* line, float* x, const float* wetLevels, const float* dryLevels,
                         int numSamples, int w, DelayAt&& delayAt) const noexcept
{
    const int size = length;
    const float fb = feedback;

    for (int i = 0; i < numSamples; ++i)
    {
        int r = w - delayAt (i);

        // One wrap is enough, as a delay is at most size - 1.
        if (r < 0)
            r += size;

        const float echo = line[r];
        // Saved before x[i] is overwritten, since the line needs the unmixed input. The halving
        // applies to the output only, not to the feedback.
        const float in = x[i];
        x[i] = echo * wetLevels[i] * kWetScale + in * dryLevels[i];
        line[w] = in + echo * fb;

        if (++w == size)
            w = 0;
    }

    return w;
}

int SynthDelay::runSteadyLine (float* line, float* x, const float* wetLevels, const float* dryLevels,
                               int numSamples, int w, int delay) const noexcept
{
    // The same steps as runLine's, four samples at a time: with the delay at
    // least a block long, no echo of the block was written in it.
    const int size = length;
    const Float4 fb = vec::splat (feedback), wetScale = vec::splat (kWetScale);

    for (int i = 0; i < numSamples;)
    {
        const int r = w >= delay ? w - delay : w - delay + size;
        // The run ends where the block, the write or the read reaches its end first. With size
        // 176400, w = 176380, delay 22050 and 64 samples, the runs are 20 and then 44.
        const int span = std::min ({ numSamples - i, size - w, size - r });
        float* const in = x + i;
        float* const echoes = line + r;
        float* const writes = line + w;
        const float* const wetAt = wetLevels + i;
        const float* const dryAt = dryLevels + i;
        int s = 0;

        for (; s + 4 <= span; s += 4)
        {
            // Both loads come before the stores: at a delay of size - 1 the read sits one sample
            // ahead of the write, so the group stored overlaps the group just read.
            const Float4 echo = vec::load (echoes + s), input = vec::load (in + s);
            vec::store (in + s, echo * vec::load (wetAt + s) * wetScale + input * vec::load (dryAt + s));
            vec::store (writes + s, input + echo * fb);
        }

        // The up to three samples left in the run use the same arithmetic.
        for (; s < span; ++s)
        {
            const float echo = echoes[s], input = in[s];
            in[s] = echo * wetAt[s] * kWetScale + input * dryAt[s];
            writes[s] = input + echo * feedback;
        }

        i += span;
        w = w + span == size ? 0 : w + span;
    }

    return w;
}

} // namespace tonequill
