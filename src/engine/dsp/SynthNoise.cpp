#include "SynthNoise.h"

#include <algorithm>
#include "ProcessorCopies.h"
#include "engine/parameters/SynthParameters.h"

namespace tonequill
{

#if TONEQUILL_X86_COPIES
namespace
{

    /** One xorshift step of eight generators side by side. */
    __attribute__ ((target ("avx2"), always_inline))
    inline __m256i stepEight (__m256i x) noexcept
    {
        x = _mm256_xor_si256 (x, _mm256_slli_epi32 (x, 13));
        x = _mm256_xor_si256 (x, _mm256_srli_epi32 (x, 17));
        return _mm256_xor_si256 (x, _mm256_slli_epi32 (x, 5));
    }

    /** (r - 2^30) x 2^-30 for each state's r, as RandomSource4 gives it. */
    __attribute__ ((target ("avx2"), always_inline))
    inline __m256 toBipolar (__m256i x) noexcept
    {
        constexpr int kHalfRange = 1 << 30;
        constexpr float kScale = 1.0f / (float) kHalfRange;
        const __m256i r = _mm256_sub_epi32 (_mm256_srli_epi32 (x, 1), _mm256_set1_epi32 (kHalfRange));
        return _mm256_mul_ps (_mm256_cvtepi32_ps (r), _mm256_set1_ps (kScale));
    }

    /** Four gains, in both halves. */
    __attribute__ ((target ("avx2"), always_inline))
    inline __m256 gainsOfFour (const float* levels, float standing, int i) noexcept
    {
        if (levels == nullptr)
            return _mm256_set1_ps (standing);

        const __m128 four = _mm_loadu_ps (levels + i);
        return _mm256_insertf128_ps (_mm256_castps128_ps256 (four), four, 1);
    }

    /** The stereo loop eight samples at a time, for processors with AVX2.
        The four-lane generator draws twice per four samples: the states of
        the two draws sit side by side in one register, [s1 | s2] for the
        first four samples, and two steps of all eight lanes give [s3 | s4]
        for the next four, so that the values are the four-lane loop's, in
        its order. Every sample is computed with that loop's steps (no fused
        multiply-adds), so the two give the same samples. Returns the samples
        done, a multiple of eight; generator holds the state after them. */
    __attribute__ ((target ("avx2"), optimize ("fp-contract=off")))
    int addStereoEights (RandomSource4& generator, float* left, float* right, const float* levels, float standing,
                         const float (&g)[4], int numSamples) noexcept
    {
        const int whole = numSamples - numSamples % 8;

        if (whole == 0)
            return 0;

        const auto s0 = generator.getState();
        auto s1 = s0;
        s1 ^= s1 << 13;
        s1 ^= s1 >> 17;
        s1 ^= s1 << 5;
        const __m128i s1i = (__m128i) s1;
        const __m256i previous = _mm256_inserti128_si256 (_mm256_castsi128_si256 ((__m128i) s0), s1i, 1);
        __m256i pair = stepEight (previous);   // [s1 | s2]
        __m256i next = pair;

        const __m256 g00 = _mm256_set1_ps (g[0]), g01 = _mm256_set1_ps (g[1]);
        const __m256 g10 = _mm256_set1_ps (g[2]), g11 = _mm256_set1_ps (g[3]);

        for (int i = 0; i < whole; i += 8)
        {
            next = stepEight (stepEight (pair));   // [s3 | s4]
            const __m256 early = _mm256_mul_ps (toBipolar (pair), gainsOfFour (levels, standing, i));
            const __m256 late = _mm256_mul_ps (toBipolar (next), gainsOfFour (levels, standing, i + 4));
            const __m256 first = _mm256_permute2f128_ps (early, late, 0x20);    // the first draws of samples i to i + 7
            const __m256 second = _mm256_permute2f128_ps (early, late, 0x31);   // and the second ones

            __m256 l = _mm256_loadu_ps (left + i);
            l = _mm256_add_ps (l, _mm256_mul_ps (first, g00));
            l = _mm256_add_ps (l, _mm256_mul_ps (second, g10));
            _mm256_storeu_ps (left + i, l);

            __m256 r = _mm256_loadu_ps (right + i);
            r = _mm256_add_ps (r, _mm256_mul_ps (first, g01));
            r = _mm256_add_ps (r, _mm256_mul_ps (second, g11));
            _mm256_storeu_ps (right + i, r);

            pair = stepEight (stepEight (next));
        }

        generator.setState ((RandomSource4::UInt4) _mm256_extracti128_si256 (next, 1));
        return whole;
    }
}
#endif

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
       #if TONEQUILL_X86_COPIES
        if (useAvx2Copies())
        {
            const float g4[4] { g00, g01, g10, g11 };
            i = addStereoEights (generator, left, right, ramping ? levels : nullptr, level.current, g4, numSamples);
        }
       #endif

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
