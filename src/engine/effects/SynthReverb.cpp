#include "SynthReverb.h"

#include <algorithm>
#include "Float4.h"
#include "engine/dsp/ProcessorCopies.h"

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
    // lines per vector, both channels' combs together, and a channel's
    // all-passes one after another on each group of four samples.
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
    float* const wetChannels[] = { wet[0].data(), wet[1].data() };
    runCombs (combs, input.data(), damp.data(), fb.data(), wetChannels, n);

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

    /** Rows become columns: four vectors of four lanes. */
    void transpose (Float4& a, Float4& b, Float4& c, Float4& d) noexcept
    {
        using Lanes = decltype (Float4() < Float4());
        const Float4 ab0 = __builtin_shuffle (a, b, Lanes { 0, 4, 1, 5 }), ab1 = __builtin_shuffle (a, b, Lanes { 2, 6, 3, 7 });
        const Float4 cd0 = __builtin_shuffle (c, d, Lanes { 0, 4, 1, 5 }), cd1 = __builtin_shuffle (c, d, Lanes { 2, 6, 3, 7 });
        a = __builtin_shuffle (ab0, cd0, Lanes { 0, 1, 4, 5 });
        b = __builtin_shuffle (ab0, cd0, Lanes { 2, 3, 6, 7 });
        c = __builtin_shuffle (ab1, cd1, Lanes { 0, 1, 4, 5 });
        d = __builtin_shuffle (ab1, cd1, Lanes { 2, 3, 6, 7 });
    }

    /** Whole groups of four samples of the piece; returns how many samples it ran.
        Each line's four outputs are read as one vector and summed with the
        others' in order, then turned so that a vector holds four lines' outputs
        of one sample for the chains, and turned back to write each line's four
        new samples at once. */
    int runCombFours (const CombPiece& run, CombStates& last) noexcept
    {
        constexpr size_t kCombs = kCombLines / 2;
        const CombPiece local = run; // a copy, which the stores cannot be taken to change
        int s = 0;

        for (; s + 4 <= local.length; s += 4)
        {
            std::array<std::array<Float4, 4>, kCombLines / 4> v;

            for (size_t c = 0; c < 2; ++c)
            {
                Float4 sum = splat4 (0.0f);

                for (size_t j = 0; j < kCombs; ++j)
                {
                    const Float4 o = load4 (local.lines[c * kCombs + j] + s);
                    v[c * 2 + j / 4][j % 4] = o;
                    sum += o;
                }

                store4 (local.out[c] + s, sum);
            }

            for (auto& chain : v)
                transpose (chain[0], chain[1], chain[2], chain[3]);

            for (int k = 0; k < 4; ++k)
            {
                const float damping = local.damp[s + k];
                const Float4 d = splat4 (damping), keep = splat4 (1.0f - damping);
                const Float4 f = splat4 (local.fb[s + k]), x = splat4 (local.input[s + k]);

                for (size_t g = 0; g < last.size(); ++g)
                {
                    last[g] = undenormalise (v[g][(size_t) k] * keep + last[g] * d);
                    v[g][(size_t) k] = undenormalise (x + last[g] * f);
                }
            }

            for (size_t g = 0; g < v.size(); ++g)
            {
                auto& chain = v[g];
                transpose (chain[0], chain[1], chain[2], chain[3]);

                for (size_t j = 0; j < 4; ++j)
                    store4 (local.lines[4 * g + j] + s, chain[j]);
            }
        }

        return s;
    }

   #if TONEQUILL_X86_COPIES
    /** Rows become columns in each half: four vectors of four lanes, twice. */
    __attribute__ ((target ("avx2"), always_inline))
    inline void transposeHalves (__m256& a, __m256& b, __m256& c, __m256& d) noexcept
    {
        const __m256d ab0 = _mm256_castps_pd (_mm256_unpacklo_ps (a, b)), ab1 = _mm256_castps_pd (_mm256_unpackhi_ps (a, b));
        const __m256d cd0 = _mm256_castps_pd (_mm256_unpacklo_ps (c, d)), cd1 = _mm256_castps_pd (_mm256_unpackhi_ps (c, d));
        a = _mm256_castpd_ps (_mm256_unpacklo_pd (ab0, cd0));
        b = _mm256_castpd_ps (_mm256_unpackhi_pd (ab0, cd0));
        c = _mm256_castpd_ps (_mm256_unpacklo_pd (ab1, cd1));
        d = _mm256_castpd_ps (_mm256_unpackhi_pd (ab1, cd1));
    }

    __attribute__ ((target ("avx2"), always_inline))
    inline __m256 undenormaliseEight (__m256 x) noexcept
    {
        const __m256 offset = _mm256_set1_ps (kUndenormalOffset);
        return _mm256_sub_ps (_mm256_add_ps (x, offset), offset);
    }

    /** As runCombFours, with a channel's eight lines in one vector: lines j
        and j + 4 share a vector, one in each half. */
    __attribute__ ((target ("avx2")))
    int runCombEights (const CombPiece& run, CombStates& last) noexcept
    {
        __m256 state[] = { _mm256_set_m128 (last[1], last[0]), _mm256_set_m128 (last[3], last[2]) };
        const __m256 one = _mm256_set1_ps (1.0f);
        int s = 0;

        // Local copies, which the vector stores cannot be taken to change.
        const std::array<float*, kCombLines> lines = run.lines;
        const float* const damp = run.damp;
        const float* const fb = run.fb;
        const float* const input = run.input;
        const std::array<float*, 2> out = run.out;
        const int length = run.length;

        for (; s + 4 <= length; s += 4)
        {
            __m256 v[2][4];

            for (size_t c = 0; c < 2; ++c)
            {
                float* const* const q = lines.data() + c * 8;
                __m128 sum = _mm_setzero_ps();

                for (size_t j = 0; j < 8; ++j)
                    sum = _mm_add_ps (sum, _mm_loadu_ps (q[j] + s));

                _mm_storeu_ps (out[c] + s, sum);

                for (size_t j = 0; j < 4; ++j)
                    v[c][j] = _mm256_loadu2_m128 (q[j + 4] + s, q[j] + s);

                transposeHalves (v[c][0], v[c][1], v[c][2], v[c][3]);
            }

            for (size_t k = 0; k < 4; ++k)
            {
                const __m256 d = _mm256_broadcast_ss (damp + s + (int) k), keep = _mm256_sub_ps (one, d);
                const __m256 f = _mm256_broadcast_ss (fb + s + (int) k), x = _mm256_broadcast_ss (input + s + (int) k);

                for (size_t c = 0; c < 2; ++c)
                {
                    state[c] = undenormaliseEight (_mm256_add_ps (_mm256_mul_ps (v[c][k], keep), _mm256_mul_ps (state[c], d)));
                    v[c][k] = undenormaliseEight (_mm256_add_ps (x, _mm256_mul_ps (state[c], f)));
                }
            }

            for (size_t c = 0; c < 2; ++c)
            {
                float* const* const q = lines.data() + c * 8;
                transposeHalves (v[c][0], v[c][1], v[c][2], v[c][3]);

                for (size_t j = 0; j < 4; ++j)
                    _mm256_storeu2_m128 (q[j + 4] + s, q[j] + s, v[c][j]);
            }
        }

        for (size_t c = 0; c < 2; ++c)
        {
            last[2 * c] = _mm256_castps256_ps128 (state[c]);
            last[2 * c + 1] = _mm256_extractf128_ps (state[c], 1);
        }

        return s;
    }

   #endif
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
                            const float* fb, float* const* out, int numSamples) noexcept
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

   #if TONEQUILL_X86_COPIES
    int s = useAvx2Copies() ? runCombEights (run, last) : runCombFours (run, last);
   #else
    int s = runCombFours (run, last);
   #endif

    // The rest of the piece one sample at a time.
    for (; s < numSamples; ++s)
    {
        const Float4 d = splat4 (damp[s]), keep = splat4 (1.0f - damp[s]);
        const Float4 f = splat4 (fb[s]), x = splat4 (input[s]);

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
        Float4 v = load4 (x + s);

        for (float* const line : local)
        {
            const Float4 buffered = load4 (line + s);
            store4 (line + s, undenormalise (v + buffered * splat4 (kAllPassFeedback)));
            v = buffered - v;
        }

        store4 (x + s, v);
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
