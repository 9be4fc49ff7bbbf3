#include "SynthReverb.h"

#include <algorithm>
#include "Float4.h"

namespace tonequill
{

namespace
{
    constexpr float kLevelScale = 0.5f;   // of the wet and of the dry share

    // The framework reverb's constants (juce::Reverb).
    constexpr std::array<int, 8> kCombTunings { 1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617 };   // samples at 44,100 Hz
    constexpr std::array<int, 4> kAllPassTunings { 556, 441, 341, 225 };
    constexpr int kStereoSpread = 23;         // samples the right channel's lines are longer
    constexpr int kTuningRate = 44100;
    constexpr double kGainGlideSeconds = 0.01;
    constexpr float kWetScale = 3.0f;
    constexpr float kDryScale = 2.0f;
    constexpr float kRoomScale = 0.28f;
    constexpr float kRoomOffset = 0.7f;
    constexpr float kDampingScale = 0.4f;
    constexpr float kInputGain = 0.015f;
    constexpr float kAllPassFeedback = 0.5f;
    constexpr float kUndenormalOffset = 0.1f; // adding and taking it away rounds tiny values to 0

    juce::Reverb::Parameters getInitialParameters() noexcept
    {
        juce::Reverb::Parameters p;
        p.roomSize = 0.5f;
        p.damping = 0.5f;
        p.wetLevel = 0.0f;
        p.dryLevel = 1.0f;
        p.width = 1.0f;
        p.freezeMode = 0.0f;
        return p;
    }

    bool isFrozen (float freezeMode) noexcept { return freezeMode >= 0.5f; }

    /** The glided value of every sample (whole groups of four are written). */
    void renderGlide (juce::SmoothedValue<float>& value, float* out, int numSamples) noexcept
    {
        if (! value.isSmoothing())
        {
            const Float4 constant = splat4 (value.getTargetValue());
            for (int i = 0; i < numSamples; i += 4)
                store4 (out + i, constant);
            return;
        }

        for (int i = 0; i < numSamples; ++i)
            out[i] = value.getNextValue();
    }

    Float4 undenormalise (Float4 x) noexcept
    {
        const Float4 offset = splat4 (kUndenormalOffset);
        x += offset;
        x -= offset;
        return x;
    }

    float undenormalise (float x) noexcept
    {
        x += kUndenormalOffset;
        x -= kUndenormalOffset;
        return x;
    }
}

SynthReverb::SynthReverb()
{
    setParameters (getInitialParameters());
    prepare (kTuningRate);
}

void SynthReverb::prepare (double sampleRate)
{
    const int rate = (int) sampleRate;
    shortestLine = kMaxSamples;

    auto sizeLine = [this, rate] (Line& line, int tuning) {
        line.buffer.assign ((size_t) std::max (1, rate * tuning / kTuningRate), 0.0f);
        line.index = 0;
        shortestLine = std::min (shortestLine, (int) line.buffer.size());
    };

    for (size_t c = 0; c < 2; ++c)
    {
        const int spread = c == 0 ? 0 : kStereoSpread;

        for (size_t j = 0; j < kNumCombs; ++j)
            sizeLine (combs[c][j], kCombTunings[j] + spread);

        for (size_t j = 0; j < kNumAllPasses; ++j)
            sizeLine (allPasses[c][j], kAllPassTunings[j] + spread);
    }

    reset();

    for (auto* value : { &damping, &feedback, &dryGain, &wetGain1, &wetGain2 })
        value->reset (sampleRate, kGainGlideSeconds);
}

void SynthReverb::setParameters (const juce::Reverb::Parameters& p) noexcept
{
    const float wet = p.wetLevel * kWetScale;
    dryGain.setTargetValue (p.dryLevel * kDryScale);
    wetGain1.setTargetValue (0.5f * wet * (1.0f + p.width));
    wetGain2.setTargetValue (0.5f * wet * (1.0f - p.width));

    const bool frozen = isFrozen (p.freezeMode);
    inputGain = frozen ? 0.0f : kInputGain;
    damping.setTargetValue (frozen ? 0.0f : p.damping * kDampingScale);
    feedback.setTargetValue (frozen ? 1.0f : p.roomSize * kRoomScale + kRoomOffset);
    parameters = p;
}

void SynthReverb::setRoomSize (const SynthParameter& size) noexcept
{
    auto p = parameters;
    p.roomSize = size.getValue();
    setParameters (p);
}

void SynthReverb::setMix (const SynthParameter& mix) noexcept
{
    const float value = mix.getValue();
    auto p = parameters;
    p.wetLevel = value * kLevelScale;
    p.dryLevel = (1.0f - value) * kLevelScale;
    setParameters (p);

    const bool wasOn = on;
    on = value > 0.0f;

    if (wasOn && ! on)
        reset();
}

void SynthReverb::reset() noexcept
{
    for (auto* bank : { combs[0].data(), combs[1].data() })
        for (int j = 0; j < kNumCombs; ++j)
        {
            std::fill (bank[j].buffer.begin(), bank[j].buffer.end(), 0.0f);
            bank[j].last = 0.0f;
        }

    for (auto& bank : allPasses)
        for (auto& line : bank)
            std::fill (line.buffer.begin(), line.buffer.end(), 0.0f);
}

void SynthReverb::process (float* left, float* right, int numSamples) noexcept
{
    jassert (numSamples <= kMaxSamples);

    // In pieces no longer than the shortest line, so that a piece never reads
    // what it writes itself (only at rates below about 12.6 kHz is that shorter
    // than a sub-block).
    for (int done = 0; done < numSamples;)
    {
        const int n = std::min (numSamples - done, shortestLine);
        processPiece (left + done, right + done, n);
        done += n;
    }
}

void SynthReverb::processPiece (float* left, float* right, int numSamples) noexcept
{
    // The same arithmetic, operation for operation, as the framework's
    // per-sample loop; only independent steps run side by side: four comb
    // lines per vector, and each all-pass over the whole piece.
    using Block = std::array<float, kMaxSamples>;
    const int n = numSamples;

    Block damp, fb, input {};
    renderGlide (damping, damp.data(), n);
    renderGlide (feedback, fb.data(), n);

    const int groups = n & ~3;
    const Float4 gain = splat4 (inputGain);

    for (int i = 0; i < groups; i += 4)
        store4 (input.data() + i, (load4 (left + i) + load4 (right + i)) * gain);

    for (int i = groups; i < n; ++i)
        input[(size_t) i] = (left[i] + right[i]) * inputGain;

    std::array<Block, 2> wet;

    for (size_t c = 0; c < 2; ++c)
    {
        runCombs (combs[c], input.data(), damp.data(), fb.data(), wet[c].data(), n);

        for (auto& line : allPasses[c])
            runAllPass (line, wet[c].data(), n);
    }

    // wet1 x own + wet2 x other + dry x input.
    Block dry, wet1, wet2;
    renderGlide (dryGain, dry.data(), n);
    renderGlide (wetGain1, wet1.data(), n);
    renderGlide (wetGain2, wet2.data(), n);

    auto mix = [&] (auto own, auto other, auto w1, auto w2, auto d, auto in) { return own * w1 + other * w2 + in * d; };

    for (int i = 0; i < groups; i += 4)
    {
        const Float4 wl = load4 (wet[0].data() + i), wr = load4 (wet[1].data() + i);
        const Float4 w1 = load4 (wet1.data() + i), w2 = load4 (wet2.data() + i), d = load4 (dry.data() + i);
        store4 (left + i, mix (wl, wr, w1, w2, d, load4 (left + i)));
        store4 (right + i, mix (wr, wl, w1, w2, d, load4 (right + i)));
    }

    for (size_t i = (size_t) groups; i < (size_t) n; ++i)
    {
        left[i] = mix (wet[0][i], wet[1][i], wet1[i], wet2[i], dry[i], left[i]);
        right[i] = mix (wet[1][i], wet[0][i], wet1[i], wet2[i], dry[i], right[i]);
    }
}

void SynthReverb::runCombs (std::array<Line, kNumCombs>& bank, const float* input, const float* damp,
                            const float* fb, float* out, int numSamples) noexcept
{
    static_assert (kNumCombs == 8, "two vectors of four lines");
    Float4 lastLow { bank[0].last, bank[1].last, bank[2].last, bank[3].last };
    Float4 lastHigh { bank[4].last, bank[5].last, bank[6].last, bank[7].last };

    for (int i = 0; i < numSamples;)
    {
        // A stretch in which no line wraps.
        int span = numSamples - i;
        for (const auto& line : bank)
            span = std::min (span, (int) line.buffer.size() - line.index);

        std::array<float*, kNumCombs> p;
        for (size_t j = 0; j < kNumCombs; ++j)
            p[j] = bank[j].buffer.data() + bank[j].index;

        for (int s = 0; s < span; ++s, ++i)
        {
            const float o0 = p[0][s], o1 = p[1][s], o2 = p[2][s], o3 = p[3][s],
                        o4 = p[4][s], o5 = p[5][s], o6 = p[6][s], o7 = p[7][s];
            out[i] = 0.0f + o0 + o1 + o2 + o3 + o4 + o5 + o6 + o7;

            const Float4 d = splat4 (damp[i]), keep = splat4 (1.0f - damp[i]);
            const Float4 f = splat4 (fb[i]), x = splat4 (input[i]);

            lastLow = undenormalise (Float4 { o0, o1, o2, o3 } * keep + lastLow * d);
            lastHigh = undenormalise (Float4 { o4, o5, o6, o7 } * keep + lastHigh * d);
            const Float4 low = undenormalise (x + lastLow * f);
            const Float4 high = undenormalise (x + lastHigh * f);

            p[0][s] = low[0];  p[1][s] = low[1];  p[2][s] = low[2];  p[3][s] = low[3];
            p[4][s] = high[0]; p[5][s] = high[1]; p[6][s] = high[2]; p[7][s] = high[3];
        }

        for (auto& line : bank)
            line.index = (line.index + span == (int) line.buffer.size()) ? 0 : line.index + span;
    }

    for (size_t j = 0; j < 4; ++j)
    {
        bank[j].last = lastLow[j];
        bank[j + 4].last = lastHigh[j];
    }
}

void SynthReverb::runAllPass (Line& line, float* x, int numSamples) noexcept
{
    const int size = (int) line.buffer.size();

    for (int i = 0; i < numSamples;)
    {
        const int span = std::min (numSamples - i, size - line.index);
        float* const buffer = line.buffer.data() + line.index;
        float* const io = x + i;
        int s = 0;

        for (; s + 4 <= span; s += 4)
        {
            const Float4 buffered = load4 (buffer + s), in = load4 (io + s);
            store4 (buffer + s, undenormalise (in + buffered * splat4 (kAllPassFeedback)));
            store4 (io + s, buffered - in);
        }

        for (; s < span; ++s)
        {
            const float buffered = buffer[s], in = io[s];
            buffer[s] = undenormalise (in + buffered * kAllPassFeedback);
            io[s] = buffered - in;
        }

        i += span;
        line.index = (line.index + span == size) ? 0 : line.index + span;
    }
}

} // namespace tonequill
