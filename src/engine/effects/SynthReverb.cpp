#include "SynthReverb.h"

#include <algorithm>
#include "engine/dsp/VectorMath.h"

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
            const Float4 constant = vec::splat (value.getTargetValue());
            for (int i = 0; i < numSamples; i += 4)
                vec::store (out + i, constant);
            return;
        }

        for (int i = 0; i < numSamples; ++i)
            out[i] = value.getNextValue();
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

    auto sizeLine = [this, rate] (Line& line, int tuning, int guard) {
        line.length = std::max (1, rate * tuning / kTuningRate);
        line.buffer.assign ((size_t) (line.length + guard), 0.0f);
        line.index = 0;
        shortestLine = std::min (shortestLine, line.length);
    };

    for (size_t c = 0; c < 2; ++c)
    {
        const int spread = c == 0 ? 0 : kStereoSpread;

        for (size_t j = 0; j < kNumCombs; ++j)
            sizeLine (combs[c][j], kCombTunings[j] + spread, kMaxSamples);

        for (size_t j = 0; j < kNumAllPasses; ++j)
            sizeLine (allPasses[c][j], kAllPassTunings[j] + spread, kMaxSamples);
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

void SynthReverb::setRoomSize (float size) noexcept
{
    auto p = parameters;
    p.roomSize = size;
    setParameters (p);
}

void SynthReverb::setMix (float value) noexcept
{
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

void SynthReverb::process (float* left, float* right, int numSamples, DspCopy copy) noexcept
{
    jassert (numSamples <= kMaxSamples);

    // In pieces no longer than the shortest line, so that a piece never reads
    // what it writes itself (only at rates below about 12.6 kHz is that shorter
    // than a sub-block).
    for (int done = 0; done < numSamples;)
    {
        const int n = std::min (numSamples - done, shortestLine);
        processPiece (left + done, right + done, n, copy);
        done += n;
    }
}

void SynthReverb::processPiece (float* left, float* right, int numSamples, DspCopy copy) noexcept
{
    // The same arithmetic, operation for operation, as the framework's
    // per-sample loop; only independent steps run side by side: four comb
    // lines per vector, both channels' combs together, and a channel's
    // all-passes one after another on each group of four samples.
    using Block = std::array<float, kMaxSamples>;
    const int n = numSamples;

    Block damp, fb, input {};
    renderGlide (damping, damp.data(), n);
    renderGlide (feedback, fb.data(), n);

    const int groups = n & ~3;
    const Float4 gain = vec::splat (inputGain);

    for (int i = 0; i < groups; i += 4)
        vec::store (input.data() + i, (vec::load (left + i) + vec::load (right + i)) * gain);

    for (int i = groups; i < n; ++i)
        input[(size_t) i] = (left[i] + right[i]) * inputGain;

    std::array<Block, 2> wet;
    float* const wetChannels[] = { wet[0].data(), wet[1].data() };
    runCombs (combs, input.data(), damp.data(), fb.data(), wetChannels, n, copy);

    for (size_t c = 0; c < 2; ++c)
        runAllPasses (allPasses[c], wet[c].data(), n);

    // wet1 x own + wet2 x other + dry x input.
    Block dry, wet1, wet2;
    renderGlide (dryGain, dry.data(), n);
    renderGlide (wetGain1, wet1.data(), n);
    renderGlide (wetGain2, wet2.data(), n);

    auto mix = [&] (auto own, auto other, auto w1, auto w2, auto d, auto in) { return own * w1 + other * w2 + in * d; };

    for (int i = 0; i < groups; i += 4)
    {
        const Float4 wl = vec::load (wet[0].data() + i), wr = vec::load (wet[1].data() + i);
        const Float4 w1 = vec::load (wet1.data() + i), w2 = vec::load (wet2.data() + i), d = vec::load (dry.data() + i);
        vec::store (left + i, mix (wl, wr, w1, w2, d, vec::load (left + i)));
        vec::store (right + i, mix (wr, wl, w1, w2, d, vec::load (right + i)));
    }

    for (size_t i = (size_t) groups; i < (size_t) n; ++i)
    {
        left[i] = mix (wet[0][i], wet[1][i], wet1[i], wet2[i], dry[i], left[i]);
        right[i] = mix (wet[1][i], wet[0][i], wet1[i], wet2[i], dry[i], right[i]);
    }
}

namespace
{
    constexpr int kCombLines = 16; // both channels' eight

    /** A piece of the comb lines: each line's position (the piece runs on
        into the guard where it passes the end), the shared inputs and both
        channels' outputs, all at the piece's first sample. */
    struct CombPiece
    {
        std::array<float*, kCombLines> lines;
        const float* input;
        const float* damp;
        const float* fb;
        std::array<float*, 2> out;
        int length;
    };

    /** The lines' damping states, four lines to a vector: left 0 to 3, left
        4 to 7, right 0 to 3, right 4 to 7. */
    using CombStates = std::array<Float4, kCombLines / 4>;

    /** A channel's eight lines at four samples: one line's four samples to a
        vector (portable copy: lines 0 to 3, then 4 to 7), or lines j and
        j + 4 side by side in one vector's halves (wide copy). */
    template <typename V>
    constexpr int kLineVectors = 8 / vec::Lanes<V>::kWidth;

    template <typename V>
    inline V loadLines (float* const* q, int group, int k, int s) noexcept
    {
        if constexpr (kLineVectors<V> == 2)
            return vec::load<V> (q[group * 4 + k] + s);
        else
            return vec::loadHalves (q[k] + s, q[k + 4] + s);
    }

    template <typename V>
    inline void storeLines (float* const* q, int group, int k, int s, V v) noexcept
    {
        if constexpr (kLineVectors<V> == 2)
            vec::store (q[group * 4 + k] + s, v);
        else
            vec::storeHalves (q[k] + s, q[k + 4] + s, v);
    }

    template <typename V>
    inline V undenormalise (V x) noexcept
    {
        const V offset = vec::splat<V> (kUndenormalOffset);
        x += offset;
        x -= offset;
        return x;
    }

    /** Whole groups of four samples of the piece; returns how many samples it ran.
        Each line's four outputs are read as one vector and summed with the
        others' in order, then turned so that a vector holds the lines'
        outputs of one sample for the chains, and turned back to write each
        line's four new samples at once. */
    struct RunCombs
    {
        template <typename Lanes>
        static int run (const CombPiece& run, CombStates& last) noexcept
        {
            using V = typename Lanes::Float;
            constexpr int kGroups = kLineVectors<V>;   // a channel's vectors of lines
            constexpr size_t kCombs = kCombLines / 2;

            // Local copies, which the vector stores cannot be taken to change.
            const std::array<float*, kCombLines> lines = run.lines;
            const float* const damp = run.damp;
            const float* const fb = run.fb;
            const float* const input = run.input;
            const std::array<float*, 2> out = run.out;
            const int length = run.length;

            // The damping states: each channel's lines 0 to 3 and 4 to 7.
            V state[2 * kGroups];

            for (int c = 0; c < 2; ++c)
            {
                if constexpr (kGroups == 2)
                {
                    state[c * 2] = last[(size_t) c * 2];
                    state[c * 2 + 1] = last[(size_t) c * 2 + 1];
                }
                else
                {
                    state[c] = vec::join (last[(size_t) c * 2], last[(size_t) c * 2 + 1]);
                }
            }

            const V one = vec::splat<V> (1.0f);
            int s = 0;

            for (; s + 4 <= length; s += 4)
            {
                V v[2 * kGroups][4];

                for (int c = 0; c < 2; ++c)
                {
                    float* const* const q = lines.data() + c * kCombs;
                    Float4 sum = vec::splat (0.0f);

                    for (size_t j = 0; j < kCombs; ++j)
                        sum += vec::load (q[j] + s);

                    vec::store (out[(size_t) c] + s, sum);

                    for (int g = 0; g < kGroups; ++g)
                    {
                        V* const vectors = v[c * kGroups + g];

                        for (int k = 0; k < 4; ++k)
                            vectors[k] = loadLines<V> (q, g, k, s);

                        vec::transposeFours (vectors[0], vectors[1], vectors[2], vectors[3]);
                    }
                }

                for (int k = 0; k < 4; ++k)
                {
                    const V d = vec::splat<V> (damp[s + k]), keep = one - d;
                    const V f = vec::splat<V> (fb[s + k]), x = vec::splat<V> (input[s + k]);

                    for (int g = 0; g < 2 * kGroups; ++g)
                    {
                        state[g] = undenormalise (v[g][k] * keep + state[g] * d);
                        v[g][k] = undenormalise (x + state[g] * f);
                    }
                }

                for (int c = 0; c < 2; ++c)
                {
                    float* const* const q = lines.data() + c * kCombs;

                    for (int g = 0; g < kGroups; ++g)
                    {
                        V* const vectors = v[c * kGroups + g];
                        vec::transposeFours (vectors[0], vectors[1], vectors[2], vectors[3]);

                        for (int k = 0; k < 4; ++k)
                            storeLines<V> (q, g, k, s, vectors[k]);
                    }
                }
            }

            for (int c = 0; c < 2; ++c)
            {
                if constexpr (kGroups == 2)
                {
                    last[(size_t) c * 2] = state[c * 2];
                    last[(size_t) c * 2 + 1] = state[c * 2 + 1];
                }
                else
                {
                    last[(size_t) c * 2] = vec::lowerHalf (state[c]);
                    last[(size_t) c * 2 + 1] = vec::upperHalf (state[c]);
                }
            }

            return s;
        }
    };
}

float* SynthReverb::Line::beginPiece (int numSamples) noexcept
{
    float* const start = buffer.data();
    const int beyond = index + numSamples - length;

    if (beyond > 0)
        std::copy (start, start + beyond, start + length);

    return start + index;
}

void SynthReverb::Line::endPiece (int numSamples) noexcept
{
    float* const start = buffer.data();
    const int beyond = index + numSamples - length;

    if (beyond > 0)
        std::copy (start + length, start + length + beyond, start);

    index = beyond >= 0 ? beyond : index + numSamples;
}

void SynthReverb::runCombs (std::array<std::array<Line, kNumCombs>, 2>& banks, const float* input, const float* damp,
                            const float* fb, float* const* out, int numSamples, DspCopy copy) noexcept
{
    // Lanes are lines: both channels' eight lines are four vectors of four,
    // four independent chains from sample to sample that run side by side.
    static_assert (kNumCombs * 2 == kCombLines, "two vectors of four lines per channel");
    CombStates last;
    std::array<Line*, kCombLines> lines;

    for (size_t j = 0; j < (size_t) kCombLines; ++j)
        lines[j] = &banks[j / kNumCombs][j % kNumCombs];

    for (size_t g = 0; g < last.size(); ++g)
        last[g] = Float4 { lines[4 * g]->last, lines[4 * g + 1]->last, lines[4 * g + 2]->last, lines[4 * g + 3]->last };

    // A line that wraps in this piece runs on into its guard, which first
    // takes a copy of the line's start and afterwards gives it back: every
    // line runs the piece without a break (it is never longer than a line).
    CombPiece run { {}, input, damp, fb, { out[0], out[1] }, numSamples };

    for (size_t j = 0; j < (size_t) kCombLines; ++j)
        run.lines[j] = lines[j]->beginPiece (numSamples);

    int s = runCopy<RunCombs> (copy, run, last);

    // The rest of the piece one sample at a time.
    for (; s < numSamples; ++s)
    {
        const Float4 d = vec::splat (damp[s]), keep = vec::splat (1.0f - damp[s]);
        const Float4 f = vec::splat (fb[s]), x = vec::splat (input[s]);

        for (size_t c = 0; c < 2; ++c)
        {
            float* const* const q = run.lines.data() + c * kNumCombs;
            const float o0 = q[0][s], o1 = q[1][s], o2 = q[2][s], o3 = q[3][s],
                        o4 = q[4][s], o5 = q[5][s], o6 = q[6][s], o7 = q[7][s];
            out[c][s] = 0.0f + o0 + o1 + o2 + o3 + o4 + o5 + o6 + o7;

            Float4& lastLow = last[c * 2];
            Float4& lastHigh = last[c * 2 + 1];
            lastLow = undenormalise (Float4 { o0, o1, o2, o3 } * keep + lastLow * d);
            lastHigh = undenormalise (Float4 { o4, o5, o6, o7 } * keep + lastHigh * d);
            const Float4 low = undenormalise (x + lastLow * f);
            const Float4 high = undenormalise (x + lastHigh * f);

            q[0][s] = low[0];  q[1][s] = low[1];  q[2][s] = low[2];  q[3][s] = low[3];
            q[4][s] = high[0]; q[5][s] = high[1]; q[6][s] = high[2]; q[7][s] = high[3];
        }
    }

    for (size_t j = 0; j < (size_t) kCombLines; ++j)
    {
        lines[j]->endPiece (numSamples);
        lines[j]->last = last[j / 4][j % 4];
    }
}

void SynthReverb::runAllPasses (std::array<Line, kNumAllPasses>& bank, float* x, int numSamples) noexcept
{
    // As the combs do, a line that passes its end in this piece runs on into
    // its guard: every line runs the piece without a break, and each group
    // of four samples goes through the four all-passes in turn without
    // leaving the registers between them.
    std::array<float*, kNumAllPasses> lines;

    for (size_t j = 0; j < (size_t) kNumAllPasses; ++j)
        lines[j] = bank[j].beginPiece (numSamples);

    const std::array<float*, kNumAllPasses> local = lines; // a copy, which the stores cannot be taken to change
    int s = 0;

    for (; s + 4 <= numSamples; s += 4)
    {
        Float4 v = vec::load (x + s);

        for (float* const line : local)
        {
            const Float4 buffered = vec::load (line + s);
            vec::store (line + s, undenormalise (v + buffered * vec::splat (kAllPassFeedback)));
            v = buffered - v;
        }

        vec::store (x + s, v);
    }

    for (; s < numSamples; ++s)
    {
        float v = x[s];

        for (float* const line : local)
        {
            const float buffered = line[s];
            line[s] = undenormalise (v + buffered * kAllPassFeedback);
            v = buffered - v;
        }

        x[s] = v;
    }

    for (auto& line : bank)
        line.endPiece (numSamples);
}

} // namespace tonequill
