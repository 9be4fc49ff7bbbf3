#include "SynthFilter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <type_traits>
#include <juce_core/juce_core.h>
#include "VectorMath.h"
#include "engine/parameters/SynthParameters.h"

#if defined(__x86_64__) && defined(__GNUC__)
 #include <immintrin.h>
 #define TONEQUILL_AVX2_LANES 1
#else
 #define TONEQUILL_AVX2_LANES 0
#endif

// The filter's loops are latency-bound chains of multiplies and adds: on
// processors with fused multiply-add a second copy of them, chosen when the
// program loads, runs each a x b + c as one operation.
#if defined(__x86_64__) && defined(__GNUC__) && ! defined(__clang__)
 #define TONEQUILL_FUSED_COPY __attribute__ ((target_clones ("fma", "default"), optimize ("fp-contract=fast")))
#else
 #define TONEQUILL_FUSED_COPY
#endif

namespace tonequill
{

namespace
{
    constexpr double kReferenceRate = 44100.0;      // the rate the cutoff control is laid out for
    constexpr double kUpperBend = 0.8;              // from here up the exponent falls to about 0
    constexpr double kLowerBend = 0.5;              // up to here the exponent rises from 2
    constexpr double kUpperSpan = -0.159999988079071;
    constexpr double kExponentFall = 4.74;
    constexpr double kMiddleExponent = 4.75;
    constexpr double kLowerSlope = 2.75;
    constexpr double kLowestExponent = 2.0;
    constexpr float kMaxResonance = 0.954f;
    constexpr float kDampingPower = 0.6f;
    constexpr float kGainOffset = 0.1f;
    constexpr float kInputScale = 0.1f;             // the stage runs at a tenth of the level...
    constexpr float kOutputScale = 10.0f;           // ...and gives it back at the output
    constexpr int kTrackingCentreKey = 39;          // MIDI note 60
    constexpr float kWheelStep = 1.0f / (float) kRampLengthSamples;
    constexpr int kLanes = 4;

    /** Upper clamp of g by type 1 to 4 (index 0 stands for anything below 1). */
    constexpr float kUpperCoefficients[] = { 0.8407226f, 0.8407226f, 0.8407226f, 0.3464f, 0.4f };

    // Silence, long enough for a block's values as the filter reads them
    // (four floats from any sample); an absent voice's values too.
    const float zeroBuffer[kMaxSubBlock + kLanes] {};

    /** The exponent of the cutoff law: 5.5 s + 2 up to 0.5, 4.75 up to 0.8,
        then falling to 0.01 at 0.96, so that the top of the range opens gently. */
    double cutoffExponent (double s) noexcept
    {
        if (s >= kUpperBend)
            return (s - kUpperBend) / kUpperSpan * kExponentFall + kMiddleExponent;

        return s <= kLowerBend ? s * 2.0 * kLowerSlope + kLowestExponent : kMiddleExponent;
    }

    /** s^e(s) from 0 to 0.96, in steps of 0.0002 (so that the law's bends at
        0.5 and 0.8 fall on entries): read with linear interpolation it is
        within 4 parts in 10^7 of the law wherever g is above its lower clamp.
        Built once, on the first filter's construction, and never changed. */
    struct CutoffLaw
    {
        static constexpr int kIntervals = 4800;
        static constexpr float kPerUnit = (float) kIntervals / SynthFilter::kMaxCutoffInput;
        static constexpr int kPadding = 3;   // readers load four floats from the last entry

        std::array<float, kIntervals + 1 + kPadding> values {};

        CutoffLaw()
        {
            for (int i = 0; i <= kIntervals; ++i)
            {
                const double s = (double) i / kIntervals * (double) SynthFilter::kMaxCutoffInput;
                values[(size_t) i] = (float) std::pow (s, cutoffExponent (s));
            }
        }
    };

    const CutoffLaw& cutoffLaw()
    {
        static const CutoffLaw law;
        return law;
    }

    /** g for four values of s: the law at s (clamped to 0 to 0.96) times the scale, clamped. */
    inline Float4 coefficientsFor (Float4 s, float scale, float upperLimit) noexcept
    {
        const float* const law = cutoffLaw().values.data();
        const Float4 position = vec::clamp (s, 0.0f, SynthFilter::kMaxCutoffInput) * CutoffLaw::kPerUnit;
        const Float4 x = position - vec::toFloat (vec::toInt (position));

        // Entries n and n + 1 of each lane in one load, then sorted into a and c.
        const Float4 p0 = vec::load (law + (std::int64_t) position[0]), p1 = vec::load (law + (std::int64_t) position[1]);
        const Float4 p2 = vec::load (law + (std::int64_t) position[2]), p3 = vec::load (law + (std::int64_t) position[3]);
        const Float4 low = __builtin_shuffle (p0, p1, Int4 { 0, 4, 1, 5 });
        const Float4 high = __builtin_shuffle (p2, p3, Int4 { 0, 4, 1, 5 });
        const Float4 a = __builtin_shuffle (low, high, Int4 { 0, 1, 4, 5 });
        const Float4 c = __builtin_shuffle (low, high, Int4 { 2, 3, 6, 7 });

        return vec::clamp ((a + (c - a) * x) * scale, SynthFilter::kMinCoefficient, upperLimit);
    }

   #if TONEQUILL_AVX2_LANES
    /** Four floats from each address, the first in the lower half. */
    __attribute__ ((target ("avx2"), always_inline))
    inline __m256 loadHalves (const float* lower, const float* upper) noexcept
    {
        return _mm256_insertf128_ps (_mm256_castps128_ps256 (_mm_loadu_ps (lower)), _mm_loadu_ps (upper), 1);
    }

    /** coefficientsFor on eight values at a time, the same steps in the same order. */
    __attribute__ ((target ("avx2"), always_inline))
    inline __m256 coefficientsForEight (__m256 s, float scale, float upperLimit) noexcept
    {
        const float* const law = cutoffLaw().values.data();
        const __m256 clamped = _mm256_min_ps (_mm256_max_ps (s, _mm256_setzero_ps()), _mm256_set1_ps (SynthFilter::kMaxCutoffInput));
        const __m256 position = _mm256_mul_ps (clamped, _mm256_set1_ps (CutoffLaw::kPerUnit));
        const __m256i whole = _mm256_cvttps_epi32 (position);
        const __m256 x = _mm256_sub_ps (position, _mm256_cvtepi32_ps (whole));

        // The indices two at a time through the integer registers; entries n and
        // n + 1 of samples j and j + 4 in one register, then sorted into a and c.
        const __m128i lowerHalf = _mm256_castsi256_si128 (whole), upperHalf = _mm256_extracti128_si256 (whole, 1);
        const auto n01 = (std::uint64_t) _mm_cvtsi128_si64 (lowerHalf), n23 = (std::uint64_t) _mm_extract_epi64 (lowerHalf, 1);
        const auto n45 = (std::uint64_t) _mm_cvtsi128_si64 (upperHalf), n67 = (std::uint64_t) _mm_extract_epi64 (upperHalf, 1);
        const __m256 q04 = loadHalves (law + (std::uint32_t) n01, law + (std::uint32_t) n45);
        const __m256 q15 = loadHalves (law + (n01 >> 32), law + (n45 >> 32));
        const __m256 q26 = loadHalves (law + (std::uint32_t) n23, law + (std::uint32_t) n67);
        const __m256 q37 = loadHalves (law + (n23 >> 32), law + (n67 >> 32));
        const __m256 low = _mm256_unpacklo_ps (q04, q15);    // a0 a1 c0 c1 | a4 a5 c4 c5
        const __m256 high = _mm256_unpacklo_ps (q26, q37);   // a2 a3 c2 c3 | a6 a7 c6 c7
        const __m256 a = _mm256_castpd_ps (_mm256_unpacklo_pd (_mm256_castps_pd (low), _mm256_castps_pd (high)));
        const __m256 c = _mm256_castpd_ps (_mm256_unpackhi_pd (_mm256_castps_pd (low), _mm256_castps_pd (high)));
        const __m256 g = _mm256_mul_ps (_mm256_add_ps (a, _mm256_mul_ps (_mm256_sub_ps (c, a), x)), _mm256_set1_ps (scale));
        return _mm256_min_ps (_mm256_max_ps (g, _mm256_set1_ps (SynthFilter::kMinCoefficient)), _mm256_set1_ps (upperLimit));
    }

    __attribute__ ((target ("avx2")))
    void coefficientsEightAtATime (float* values, int count, float scale, float upperLimit) noexcept
    {
        for (int i = 0; i < count; i += 8)
            _mm256_storeu_ps (values + i, coefficientsForEight (_mm256_loadu_ps (values + i), scale, upperLimit));
    }
   #endif

    /** A block's s as the sum of a fixed part and the scaled modulation buffers. */
    struct CutoffSum
    {
        float fixed, envelopeScale, globalScale, voiceScale;
        const float* envelope;
        const float* globalLfo;
        const float* voiceLfo;
    };

   #if TONEQUILL_AVX2_LANES
    __attribute__ ((target ("avx2")))
    void sumCoefficientsEightAtATime (float* coefficients, const CutoffSum& sum, float scale, float upperLimit) noexcept
    {
        const __m256 fixed = _mm256_set1_ps (sum.fixed), envelopeScale = _mm256_set1_ps (sum.envelopeScale);
        const __m256 globalScale = _mm256_set1_ps (sum.globalScale), voiceScale = _mm256_set1_ps (sum.voiceScale);

        for (int i = 0; i < kMaxSubBlock; i += 8)
        {
            const __m256 s = _mm256_add_ps (_mm256_add_ps (_mm256_add_ps (fixed, _mm256_mul_ps (_mm256_loadu_ps (sum.envelope + i), envelopeScale)),
                                                           _mm256_mul_ps (_mm256_loadu_ps (sum.globalLfo + i), globalScale)),
                                            _mm256_mul_ps (_mm256_loadu_ps (sum.voiceLfo + i), voiceScale));
            _mm256_storeu_ps (coefficients + i, coefficientsForEight (s, scale, upperLimit));
        }
    }
   #endif

    bool hasAvx2() noexcept
    {
       #if TONEQUILL_AVX2_LANES
        static const bool has = __builtin_cpu_supports ("avx2");
        return has;
       #else
        return false;
       #endif
    }

    /** The coefficients of a block's kMaxSubBlock values of s. */
    void coefficientsOfSum (float* coefficients, const CutoffSum& sum, float scale, float upperLimit) noexcept
    {
       #if TONEQUILL_AVX2_LANES
        if (hasAvx2())
            return sumCoefficientsEightAtATime (coefficients, sum, scale, upperLimit);
       #endif

        for (int i = 0; i < kMaxSubBlock; i += kLanes)
        {
            const Float4 s = sum.fixed + vec::load (sum.envelope + i) * sum.envelopeScale
                           + vec::load (sum.globalLfo + i) * sum.globalScale + vec::load (sum.voiceLfo + i) * sum.voiceScale;
            vec::store (coefficients + i, coefficientsFor (s, scale, upperLimit));
        }
    }

    /** Replaces count values of s (a multiple of eight) by their coefficients. */
    void coefficientsInPlace (float* values, int count, float scale, float upperLimit) noexcept
    {
       #if TONEQUILL_AVX2_LANES
        if (hasAvx2())
            return coefficientsEightAtATime (values, count, scale, upperLimit);
       #endif

        for (int i = 0; i < count; i += kLanes)
            vec::store (values + i, coefficientsFor (vec::load (values + i), scale, upperLimit));
    }


}

//==============================================================================
SynthFilter::SynthFilter()
    : envelopeBuffer (zeroBuffer),
      globalLfoBuffer (zeroBuffer),
      voiceLfoBuffer (zeroBuffer)
{
    cutoffLaw(); // built here, off the audio thread
}

void SynthFilter::setSampleRate (double sampleRate) noexcept
{
    cutoffScale = kReferenceRate / getUsableSampleRate (sampleRate);
    updateCoefficient();
}

void SynthFilter::setModulationBuffers (const float* filterEnvelope, const float* globalLfo, const float* voiceLfo) noexcept
{
    envelopeBuffer = filterEnvelope != nullptr ? filterEnvelope : zeroBuffer;
    globalLfoBuffer = globalLfo != nullptr ? globalLfo : zeroBuffer;
    voiceLfoBuffer = voiceLfo != nullptr ? voiceLfo : zeroBuffer;
}

float SynthFilter::getUpperCoefficient (int filterType) noexcept
{
    return kUpperCoefficients[(size_t) std::clamp (filterType, 0, (int) std::size (kUpperCoefficients) - 1)];
}

float SynthFilter::computeCoefficient (float s, float scale, float upperLimit) noexcept
{
    return coefficientsFor (vec::splat (s), scale, upperLimit)[0];
}

float SynthFilter::getScale() const noexcept
{
    return (float) cutoffScale * (keyTracking ? keyTrackingFactor : 1.0f);
}

void SynthFilter::updateCoefficient() noexcept
{
    const float s = getStaticCutoff() + contribution + globalLfoTerm + voiceLfoTerm;
    coefficient = computeCoefficient (s, getScale(), getUpperCoefficient (type));
}

void SynthFilter::updateResonance() noexcept
{
    const float x = std::clamp (resonance + wheelResonance, 0.0f, kMaxResonance);
    damping = 1.0f - std::pow (x, kDampingPower);
    inputGain = std::sqrt (damping + kGainOffset);
}

void SynthFilter::updateLimitedAmount() noexcept
{
    // The envelope may open the filter only as far as the top of the cutoff range.
    limitedAmount = envelopeAmount.current + velocityEnvelopeAmount;

    if (limitedAmount + cutoff.current > kMaxCutoffInput)
        limitedAmount = kMaxCutoffInput - cutoff.current;

    if (! following)
        contribution = limitedAmount * heldLevel;
}

bool SynthFilter::isRamping() const noexcept
{
    return cutoff.isRamping() || envelopeAmount.isRamping() || wheelCutoffRamp || wheelResonanceRamp;
}

void SynthFilter::updateModulationFlag() noexcept
{
    everySample = (following && envelopeAmount.current > 0.0f) || globalLfoRoute || voiceLfoRoute
               || cutoff.isRamping() || envelopeAmount.isRamping() || wheelCutoffRamp
               || velocityEnvelopeAmount != 0.0f;
}

//==============================================================================
void SynthFilter::setParameter (const SynthParameter& record, bool ramped) noexcept
{
    const float value = record.getValue();

    switch (record.index)
    {
        case Param::filterType:
            type = std::clamp ((int) value, (int) twoStageLowPass, (int) bandPass);
            updateCoefficient();
            break;

        case Param::key:
            keyTracking = value > 0.0f;
            updateCoefficient();
            break;

        case Param::cutoff:
            cutoff.follow (value, ramped);
            updateLimitedAmount();
            updateModulationFlag();
            updateCoefficient();
            break;

        case Param::res:
            resonance = value;
            updateResonance();
            break;

        case Param::sFilEnv:
            heldLevel = value;
            contribution = value * limitedAmount;
            updateCoefficient();
            break;

        case Param::fEnvAmt:
            envelopeAmount.follow (value, ramped);
            updateLimitedAmount();

            if (! ramped && value == 0.0f)
            {
                // No envelope any more: hold still where the envelope is.
                limitedAmount = 0.0f;
                contribution = 0.0f;
                stopFollowing = true;
            }
            else
            {
                following = true;
                stopFollowing = false;
            }

            updateModulationFlag();
            updateCoefficient();
            break;

        default:
            break;
    }
}

void SynthFilter::setNumChannels (int channels) noexcept
{
    numChannels = std::clamp (channels, 1, kMaxChannels);
    std::fill (std::begin (state), std::end (state), ChannelState {});
}

void SynthFilter::updateKeyTracking (int key, float amount) noexcept
{
    keyTrackingFactor = std::exp2 ((float) (key - kTrackingCentreKey) * amount / 12.0f);
    updateCoefficient();
}

void SynthFilter::setVelocityCutoff (float term) noexcept
{
    velocityCutoff = term;
    updateCoefficient();
}

void SynthFilter::setVelocityEnvelopeAmount (float term) noexcept
{
    velocityEnvelopeAmount = term;
    updateLimitedAmount();
    updateModulationFlag();
    updateCoefficient();
}

void SynthFilter::setWheelCutoff (float term, bool ramped) noexcept
{
    wheelResonanceRamp = false;

    if (ramped)
    {
        wheelTarget = term;
        wheelStep = (term - wheelCutoff) * kWheelStep;
        wheelSamplesLeft = kRampLengthSamples;
        wheelCutoffRamp = true;
    }
    else
    {
        wheelCutoff = term;
        wheelCutoffRamp = false;
    }

    updateModulationFlag();
    updateCoefficient();
}

void SynthFilter::setWheelResonance (float term, bool ramped) noexcept
{
    wheelCutoffRamp = false;

    if (ramped)
    {
        wheelTarget = term;
        wheelStep = (term - wheelResonance) * kWheelStep;
        wheelSamplesLeft = kRampLengthSamples;
        wheelResonanceRamp = true;
    }
    else
    {
        wheelResonance = term;
        wheelResonanceRamp = false;
        updateResonance();
    }

    updateModulationFlag();
}

void SynthFilter::routeGlobalLfo (bool on) noexcept
{
    globalLfoRoute = on;

    if (! on)
        globalLfoTerm = 0.0f;

    updateModulationFlag();
    updateCoefficient();
}

void SynthFilter::routeVoiceLfo (bool on) noexcept
{
    voiceLfoRoute = on;

    if (! on)
        voiceLfoTerm = 0.0f;

    updateModulationFlag();
    updateCoefficient();
}

void SynthFilter::followEnvelope() noexcept
{
    following = true;
    stopFollowing = false;
    updateModulationFlag();
}

void SynthFilter::takeEnvelopeContribution (const SynthFilter& other) noexcept
{
    contribution = other.contribution;
    updateCoefficient();
}

void SynthFilter::clearState() noexcept
{
    std::fill (std::begin (state), std::end (state), ChannelState {});
    contribution = 0.0f;
    updateCoefficient();
}

//==============================================================================
void SynthFilter::prepareBlock (Controls& c, int numSamples) noexcept
{
    prepareCoefficients (c, numSamples);
    fillResonanceControls (c);
}

void SynthFilter::prepareCoefficients (Controls& c, int numSamples) noexcept
{
    const float globalScale = globalLfoRoute ? 1.0f : 0.0f;
    const float voiceScale = voiceLfoRoute ? 1.0f : 0.0f;
    const float scale = getScale();
    const float upper = getUpperCoefficient (type);

    if (isRamping())
    {
        // Ramps move sample by sample; the rest of the block repeats the last sample.
        alignas (16) float fixedCutoff[kMaxSubBlock];
        alignas (16) float envelopeScale[kMaxSubBlock];

        for (int i = 0; i < numSamples; ++i)
        {
            if (cutoff.isRamping())
            {
                cutoff.next();
                updateLimitedAmount();
            }

            if (envelopeAmount.isRamping())
            {
                envelopeAmount.next();
                updateLimitedAmount();
            }

            if (wheelCutoffRamp)
            {
                wheelCutoff += wheelStep;

                if (--wheelSamplesLeft <= 0)
                {
                    wheelCutoff = wheelTarget;
                    wheelCutoffRamp = false;
                }
            }
            else if (wheelResonanceRamp)
            {
                wheelResonance += wheelStep;

                if (--wheelSamplesLeft <= 0)
                {
                    wheelResonance = wheelTarget;
                    wheelResonanceRamp = false;
                }

                updateResonance();
            }

            fixedCutoff[i] = getStaticCutoff() + (following ? 0.0f : contribution);
            envelopeScale[i] = following ? limitedAmount : 0.0f;
            c.damping[i] = damping;
            c.inputScale[i] = kInputScale * inputGain;
        }

        std::fill (fixedCutoff + numSamples, fixedCutoff + kMaxSubBlock, fixedCutoff[numSamples - 1]);
        std::fill (envelopeScale + numSamples, envelopeScale + kMaxSubBlock, envelopeScale[numSamples - 1]);
        std::fill (c.damping + numSamples, std::end (c.damping), damping);
        std::fill (c.inputScale + numSamples, std::end (c.inputScale), kInputScale * inputGain);

        // A ramp always updates the coefficient every sample.
        for (int i = 0; i < kMaxSubBlock; i += kLanes)
        {
            const Float4 s = vec::load (fixedCutoff + i) + vec::load (envelopeBuffer + i) * vec::load (envelopeScale + i)
                           + vec::load (globalLfoBuffer + i) * globalScale + vec::load (voiceLfoBuffer + i) * voiceScale;
            vec::store (c.coefficient + i, s);
        }

        coefficientsInPlace (c.coefficient, kMaxSubBlock, scale, upper);

        coefficient = c.coefficient[numSamples - 1];
    }
    else
    {
        std::fill (std::begin (c.damping), std::end (c.damping), damping);
        std::fill (std::begin (c.inputScale), std::end (c.inputScale), kInputScale * inputGain);

        if (everySample)
        {
            const CutoffSum sum { getStaticCutoff() + (following ? 0.0f : contribution), following ? limitedAmount : 0.0f,
                                  globalScale, voiceScale, envelopeBuffer, globalLfoBuffer, voiceLfoBuffer };
            coefficientsOfSum (c.coefficient, sum, scale, upper);
            coefficient = c.coefficient[numSamples - 1];
        }
        else
        {
            std::fill (std::begin (c.coefficient), std::begin (c.coefficient) + kMaxSubBlock, coefficient);
        }
    }

    std::fill (std::begin (c.coefficient) + kMaxSubBlock, std::end (c.coefficient), coefficient);
}

void SynthFilter::fillResonanceControls (Controls& c) const noexcept
{
    for (int i = 0; i < Controls::kSize; i += kLanes)
    {
        const Float4 g = vec::load (c.coefficient + i);
        vec::store (c.feedback + i, 1.0f - g * (g + vec::load (c.damping + i)));
    }
}

bool SynthFilter::hasCoefficientOf (const SynthFilter& other) const noexcept
{
    return ! isRamping() && ! other.isRamping()
        && getUpperCoefficient (type) == getUpperCoefficient (other.type)
        && everySample == other.everySample && coefficient == other.coefficient
        && cutoff.current == other.cutoff.current && limitedAmount == other.limitedAmount
        && contribution == other.contribution && following == other.following
        && velocityCutoff == other.velocityCutoff && wheelCutoff == other.wheelCutoff
        && globalLfoRoute == other.globalLfoRoute && voiceLfoRoute == other.voiceLfoRoute
        && getScale() == other.getScale()
        && envelopeBuffer == other.envelopeBuffer && globalLfoBuffer == other.globalLfoBuffer
        && voiceLfoBuffer == other.voiceLfoBuffer;
}

void SynthFilter::prepareBlockFrom (Controls& c, const Controls& other, const SynthFilter& from, int numSamples) noexcept
{
    juce::ignoreUnused (numSamples);
    std::copy (std::begin (other.coefficient), std::end (other.coefficient), std::begin (c.coefficient));
    prepareResonanceFor (c, from);
    fillResonanceControls (c);
}

void SynthFilter::prepareResonanceFor (Controls& c, const SynthFilter& from) noexcept
{
    std::fill (std::begin (c.damping), std::end (c.damping), damping);
    std::fill (std::begin (c.inputScale), std::end (c.inputScale), kInputScale * inputGain);
    coefficient = from.coefficient;
}

void SynthFilter::finishBlock (int numSamples) noexcept
{
    const int last = numSamples - 1;

    if (globalLfoRoute)
        globalLfoTerm = globalLfoBuffer[last];

    if (voiceLfoRoute)
        voiceLfoTerm = voiceLfoBuffer[last];

    if (following)
        contribution = envelopeBuffer[last] * limitedAmount;

    if (stopFollowing)
    {
        following = false;
        stopFollowing = false;
        heldLevel = envelopeBuffer[last];
        contribution = limitedAmount * heldLevel;
    }

    const bool wasEverySample = everySample;
    updateModulationFlag();

    if (wasEverySample && ! everySample)
        updateCoefficient();
}

//==============================================================================
namespace
{
    /** One pass of the state-variable filter with the cubic soft limit on
        its band-pass state, on four chains at once (one per lane):
            bp = bp - bp^3 g;  lp = lp + g bp;  hp = input - lp - bp damping;  bp = g hp + bp.
        The last line is evaluated as g (input - lp_before) + bp (1 - g (g + damping)),
        the same value grouped so that the chain from one band-pass value to
        the next is short (k holds 1 - g (g + damping)).
        The limit keeps at least 5% of the state (bp x max(1 - g bp^2, 0.05)):
        a plain cubic reverses a large state and throws it further out on
        every pass, so that a loud voice into an open filter (four unison
        slots of saws at full cutoff) runs away to infinity. Below
        g bp^2 = 0.95, which every moderate level stays under, the two agree. */
    inline void stepLanes (Float4& lp, Float4& bp, Float4 input, Float4 g, Float4 k) noexcept
    {
        constexpr float kLeastKept = 0.05f;
        const Float4 keep = vec::max (1.0f - g * bp * bp, vec::splat (kLeastKept));
        const Float4 fromLowPass = g * (input - lp);

        lp = lp + g * (bp * keep);
        bp = fromLowPass + (k * bp) * keep;
    }

    /** The same pass keeping the high-pass output of the lanes too. */
    inline void stepLanes (Float4& lp, Float4& bp, Float4& hp, Float4 input, Float4 g, Float4 k, Float4 damping) noexcept
    {
        constexpr float kLeastKept = 0.05f;
        const Float4 keep = vec::max (1.0f - g * bp * bp, vec::splat (kLeastKept));
        const Float4 limited = bp * keep;
        const Float4 fromLowPass = g * (input - lp);

        lp = lp + g * limited;
        hp = input - lp - limited * damping;
        bp = fromLowPass + (k * bp) * keep;
    }

    /** A lane that is not in use: g 0 and k 1 leave its state exactly as it is. */
    constexpr float kIdleG = 0.0f;
    constexpr float kIdleK = 1.0f;
}

template <int outputType, int channels>
TONEQUILL_FUSED_COPY
void SynthFilter::runStage (const Controls& c, float* const* buffers, int numSamples) noexcept
{
    // Lanes: left, right; the other two stand idle. The states live in registers for the block.
    Float4 lp { state[0].lowPass, state[1].lowPass, 0.0f, 0.0f };
    Float4 bp { state[0].bandPass, state[1].bandPass, 0.0f, 0.0f };
    Float4 hp { state[0].highPass, state[1].highPass, 0.0f, 0.0f };
    float* const left = buffers[0];
    float* const right = channels > 1 ? buffers[1] : buffers[0];
    const float rightLane = channels > 1 ? 1.0f : 0.0f;

    for (int i = 0; i < numSamples; ++i)
    {
        const float g = c.coefficient[i], k = c.feedback[i], d = c.damping[i], scale = c.inputScale[i];
        const Float4 gs { g, g * rightLane, kIdleG, kIdleG };
        const Float4 ks { k, channels > 1 ? k : kIdleK, kIdleK, kIdleK };
        const Float4 input = Float4 { left[i], channels > 1 ? right[i] : 0.0f, 0.0f, 0.0f } * scale;

        const Float4 ds = vec::splat (d);
        stepLanes (lp, bp, hp, input, gs, ks, ds);
        stepLanes (lp, bp, hp, input, gs, ks, ds);

        const Float4 out = (outputType == highPass ? hp : outputType == bandPass ? bp : lp) * kOutputScale;
        left[i] = out[0];

        if constexpr (channels > 1)
            right[i] = out[1];
    }

    state[0] = { lp[0], bp[0], hp[0] };

    if constexpr (channels > 1)
        state[1] = { lp[1], bp[1], hp[1] };
}

void SynthFilter::runOneStage (const Controls& c, float* const* buffers, int numSamples) noexcept
{
    const bool stereo = numChannels > 1;

    switch (type)
    {
        case highPass: stereo ? runStage<highPass, 2> (c, buffers, numSamples) : runStage<highPass, 1> (c, buffers, numSamples); break;
        case bandPass: stereo ? runStage<bandPass, 2> (c, buffers, numSamples) : runStage<bandPass, 1> (c, buffers, numSamples); break;
        default:       stereo ? runStage<lowPass, 2> (c, buffers, numSamples) : runStage<lowPass, 1> (c, buffers, numSamples); break;
    }
}

void SynthFilter::process (float* const* channels, int numSamples) noexcept
{
    jassert (numSamples > 0 && numSamples <= kMaxSubBlock);

    Controls controls;
    prepareBlock (controls, numSamples);
    runOneStage (controls, channels, numSamples);
    finishBlock (numSamples);
}

void SynthFilter::prepareStages (SynthFilter& first, SynthFilter& second, Controls& c1, Controls& c2, int numSamples) noexcept
{
    const bool shared = second.hasCoefficientOf (first);
    first.prepareBlock (c1, numSamples);

    if (shared)
        second.prepareBlockFrom (c2, c1, first, numSamples);
    else
        second.prepareBlock (c2, numSamples);
}

void SynthFilter::processStages (SynthFilter& first, SynthFilter& second, int numStages,
                                 float* const* channels, int numSamples) noexcept
{
    const Chain chain { &first, &second, numStages, { channels[0], channels[1] } };
    processChains (&chain, 1, numSamples);
}

//==============================================================================
// Voices' chains of two low-pass stages, side by side. Each voice's four
// chains run in the lanes of one vector: first stage left, second stage left,
// first stage right, second stage right; two voices make a pair (eight lanes,
// the second voice in lanes 4 to 7), three pairs a group. The second stage
// runs two samples behind the first, so that all four chains advance
// together and the second stage's input was ready a whole step before it is
// needed: step t runs the first stage on sample t and the second on sample
// t - 2, the first two steps only start the first stage, the last two only
// finish the second. A stage that does not run in a step has g 0 and k 1.
//
// Before the group runs, each voice's block of values is laid out for the
// steps, so that a step reads whole rows:
//   controls row t: g1, g2, k1, k2 (g2 and k2 of sample t - 2, k the band-pass feedback)
//   lanes row t + 2: input left x scale1, scale2, input right x scale1, scale2
// where scale2 includes the first stage's output gain. The step takes its
// first stage's input from lanes 0 and 2 and its second stage's from the
// first stage's output two steps before (row t) times scale2, then writes
// its low-pass lanes over its row, from which the second stage's outputs
// are copied to the voice's channels afterwards.
namespace
{
    constexpr int kLag = 2;
    constexpr int kVoicesPerPair = 2;
    constexpr int kPairsPerGroup = 3;
    constexpr int kVoicesPerGroup = kVoicesPerPair * kPairsPerGroup;
    constexpr int kRowFloats = kVoicesPerPair * kLanes;
    constexpr int kChannels = SynthFilter::kMaxChannels;
    constexpr int kPairChannels = kVoicesPerPair * kChannels;
    constexpr int kControlRows = kMaxSubBlock + kLag + 2;   // steps rounded up to whole fours
    constexpr int kLaneRows = kControlRows + kLag;            // two rows of earlier outputs first
    static_assert (kControlRows % kLanes == 0 && kControlRows >= kMaxSubBlock + kLag, "rows are laid out four at a time");

    struct LaneBlock
    {
        alignas (32) float controls[kPairsPerGroup][kControlRows][kRowFloats];
        alignas (32) float lanes[kPairsPerGroup][kLaneRows][kRowFloats];
        alignas (32) float lowPass[kPairsPerGroup][kRowFloats];
        alignas (32) float bandPass[kPairsPerGroup][kRowFloats];
    };

    /** One stage's block of values as the lanes take them, from its sample 0. */
    struct StageValues
    {
        const float* coefficient;
        const float* damping;
        const float* inputScale;
    };

    /** A voice's values and channels as the lanes take them. */
    struct VoiceInput
    {
        StageValues one, two;
        const float* left;
        const float* right;
    };

    /** A half of a pair that no voice takes: g 0 and silence keep its lanes at 0. */
    constexpr VoiceInput kAbsentVoice { { zeroBuffer, zeroBuffer, zeroBuffer }, { zeroBuffer, zeroBuffer, zeroBuffer },
                                        zeroBuffer, zeroBuffer };

    /** Lays out one voice's rows (its half of a pair) for steps 0 to numSamples + 1. */
    void layOutVoice (LaneBlock& block, int voice, const VoiceInput& input, int numSamples) noexcept
    {
        const StageValues& one = input.one;
        const StageValues& two = input.two;
        const float* const left = input.left;
        const float* const right = input.right;
        const int pair = voice / kVoicesPerPair, offset = (voice % kVoicesPerPair) * kLanes;
        float (*const controls)[kRowFloats] = block.controls[pair];
        float (*const lanes)[kRowFloats] = block.lanes[pair] + kLag;
        const int steps = numSamples + kLag;
        const Float4 indices { 0.0f, 1.0f, 2.0f, 3.0f };

        // The second stage's values of sample t - 2, idle before its first sample.
        const auto lagged = [] (const float* values, int t, float idle)
        {
            return t >= kLag ? vec::load (values + t - kLag)
                             : __builtin_shuffle (vec::splat (idle), vec::load (values), Int4 { 0, 1, 4, 5 });
        };

        for (int t = 0; t < steps; t += kLanes)
        {
            const auto active = indices + (float) t < vec::splat ((float) numSamples);
            // The band-pass feedback 1 - g (g + damping), which is the idle 1 where g is 0.
            const Float4 g1 = active ? vec::load (one.coefficient + t) : vec::splat (kIdleG);
            const Float4 g2 = lagged (two.coefficient, t, kIdleG);
            const Float4 k1 = 1.0f - g1 * (g1 + vec::load (one.damping + t));
            const Float4 k2 = 1.0f - g2 * (g2 + lagged (two.damping, t, 0.0f));

            const Float4 gLow = __builtin_shuffle (g1, g2, Int4 { 0, 4, 1, 5 }), gHigh = __builtin_shuffle (g1, g2, Int4 { 2, 6, 3, 7 });
            const Float4 kLow = __builtin_shuffle (k1, k2, Int4 { 0, 4, 1, 5 }), kHigh = __builtin_shuffle (k1, k2, Int4 { 2, 6, 3, 7 });
            vec::store (controls[t] + offset, __builtin_shuffle (gLow, kLow, Int4 { 0, 1, 4, 5 }));
            vec::store (controls[t + 1] + offset, __builtin_shuffle (gLow, kLow, Int4 { 2, 3, 6, 7 }));
            vec::store (controls[t + 2] + offset, __builtin_shuffle (gHigh, kHigh, Int4 { 0, 1, 4, 5 }));
            vec::store (controls[t + 3] + offset, __builtin_shuffle (gHigh, kHigh, Int4 { 2, 3, 6, 7 }));

            const Float4 scale1 = vec::load (one.inputScale + t);
            const Float4 scale2 = lagged (two.inputScale, t, 0.0f) * kOutputScale;
            Float4 l, r;

            if (t + kLanes <= numSamples)
            {
                l = vec::load (left + t) * scale1;
                r = vec::load (right + t) * scale1;
            }
            else
            {
                // The block's last samples, silence after them.
                l = r = Float4 {};

                for (int n = 0; n < kLanes && t + n < numSamples; ++n)
                {
                    l[n] = left[t + n] * scale1[n];
                    r[n] = right[t + n] * scale1[n];
                }
            }

            const Float4 leftLow = __builtin_shuffle (l, scale2, Int4 { 0, 4, 1, 5 }), leftHigh = __builtin_shuffle (l, scale2, Int4 { 2, 6, 3, 7 });
            const Float4 rightLow = __builtin_shuffle (r, scale2, Int4 { 0, 4, 1, 5 }), rightHigh = __builtin_shuffle (r, scale2, Int4 { 2, 6, 3, 7 });
            vec::store (lanes[t] + offset, __builtin_shuffle (leftLow, rightLow, Int4 { 0, 1, 4, 5 }));
            vec::store (lanes[t + 1] + offset, __builtin_shuffle (leftLow, rightLow, Int4 { 2, 3, 6, 7 }));
            vec::store (lanes[t + 2] + offset, __builtin_shuffle (leftHigh, rightHigh, Int4 { 0, 1, 4, 5 }));
            vec::store (lanes[t + 3] + offset, __builtin_shuffle (leftHigh, rightHigh, Int4 { 2, 3, 6, 7 }));
        }

        // The first stage's outputs before the block: the second stage does not run on them.
        std::fill (block.lanes[pair][0] + offset, block.lanes[pair][0] + offset + kLanes, 0.0f);
        std::fill (block.lanes[pair][1] + offset, block.lanes[pair][1] + offset + kLanes, 0.0f);
    }

    /** The second stage's outputs of one voice (lanes 1 and 3 of its rows) into its channels. */
    void copyOutVoice (const LaneBlock& block, int voice, float* left, float* right, int numSamples) noexcept
    {
        const int pair = voice / kVoicesPerPair, offset = (voice % kVoicesPerPair) * kLanes;
        const float (*const rows)[kRowFloats] = block.lanes[pair] + 2 * kLag;   // sample n's output is in step n + 2's row
        int n = 0;

        for (; n + kLanes <= numSamples; n += kLanes)
        {
            const Float4 a = __builtin_shuffle (vec::load (rows[n] + offset), vec::load (rows[n + 1] + offset), Int4 { 1, 3, 5, 7 });
            const Float4 b = __builtin_shuffle (vec::load (rows[n + 2] + offset), vec::load (rows[n + 3] + offset), Int4 { 1, 3, 5, 7 });
            vec::store (left + n, __builtin_shuffle (a, b, Int4 { 0, 2, 4, 6 }) * kOutputScale);

            if (right != nullptr)
                vec::store (right + n, __builtin_shuffle (a, b, Int4 { 1, 3, 5, 7 }) * kOutputScale);
        }

        for (; n < numSamples; ++n)
        {
            left[n] = rows[n][offset + 1] * kOutputScale;

            if (right != nullptr)
                right[n] = rows[n][offset + 3] * kOutputScale;
        }
    }

   #if TONEQUILL_AVX2_LANES
    /** The second stages' values of samples t - 2 to t + 1, idle before their first sample. */
    __attribute__ ((target ("avx2"), always_inline))
    inline __m256 loadLagged (const float* lower, const float* upper, int t, float idle) noexcept
    {
        if (t >= kLag)
            return loadHalves (lower + t - kLag, upper + t - kLag);

        return _mm256_shuffle_ps (_mm256_set1_ps (idle), loadHalves (lower, upper), _MM_SHUFFLE (1, 0, 0, 0));
    }

    /** layOutVoice for both voices of a pair at once, each in a half of the vectors. */
    __attribute__ ((target ("avx2")))
    void layOutPairWide (LaneBlock& block, int pair, const VoiceInput& a, const VoiceInput& b, int numSamples) noexcept
    {
        float (*const controls)[kRowFloats] = block.controls[pair];
        float (*const lanes)[kRowFloats] = block.lanes[pair] + kLag;
        const int steps = numSamples + kLag;
        const __m256 indices = _mm256_setr_ps (0.0f, 1.0f, 2.0f, 3.0f, 0.0f, 1.0f, 2.0f, 3.0f);
        const __m256 limit = _mm256_set1_ps ((float) numSamples);
        const __m256 one = _mm256_set1_ps (1.0f);

        for (int t = 0; t < steps; t += kLanes)
        {
            const __m256 active = _mm256_cmp_ps (_mm256_add_ps (indices, _mm256_set1_ps ((float) t)), limit, _CMP_LT_OQ);
            const __m256 g1 = _mm256_and_ps (active, loadHalves (a.one.coefficient + t, b.one.coefficient + t));
            const __m256 g2 = loadLagged (a.two.coefficient, b.two.coefficient, t, kIdleG);
            const __m256 d1 = loadHalves (a.one.damping + t, b.one.damping + t);
            const __m256 d2 = loadLagged (a.two.damping, b.two.damping, t, 0.0f);
            const __m256 k1 = _mm256_sub_ps (one, _mm256_mul_ps (g1, _mm256_add_ps (g1, d1)));
            const __m256 k2 = _mm256_sub_ps (one, _mm256_mul_ps (g2, _mm256_add_ps (g2, d2)));

            const __m256 gLow = _mm256_unpacklo_ps (g1, g2), gHigh = _mm256_unpackhi_ps (g1, g2);
            const __m256 kLow = _mm256_unpacklo_ps (k1, k2), kHigh = _mm256_unpackhi_ps (k1, k2);
            _mm256_store_ps (controls[t], _mm256_castpd_ps (_mm256_unpacklo_pd (_mm256_castps_pd (gLow), _mm256_castps_pd (kLow))));
            _mm256_store_ps (controls[t + 1], _mm256_castpd_ps (_mm256_unpackhi_pd (_mm256_castps_pd (gLow), _mm256_castps_pd (kLow))));
            _mm256_store_ps (controls[t + 2], _mm256_castpd_ps (_mm256_unpacklo_pd (_mm256_castps_pd (gHigh), _mm256_castps_pd (kHigh))));
            _mm256_store_ps (controls[t + 3], _mm256_castpd_ps (_mm256_unpackhi_pd (_mm256_castps_pd (gHigh), _mm256_castps_pd (kHigh))));

            const __m256 scale1 = loadHalves (a.one.inputScale + t, b.one.inputScale + t);
            const __m256 scale2 = _mm256_mul_ps (loadLagged (a.two.inputScale, b.two.inputScale, t, 0.0f), _mm256_set1_ps (kOutputScale));
            __m256 l, r;

            if (t + kLanes <= numSamples)
            {
                l = _mm256_mul_ps (loadHalves (a.left + t, b.left + t), scale1);
                r = _mm256_mul_ps (loadHalves (a.right + t, b.right + t), scale1);
            }
            else
            {
                // The block's last samples, silence after them.
                alignas (32) float tail[2][kRowFloats] {};

                for (int n = 0; n < kLanes && t + n < numSamples; ++n)
                {
                    tail[0][n] = a.left[t + n];
                    tail[0][kLanes + n] = b.left[t + n];
                    tail[1][n] = a.right[t + n];
                    tail[1][kLanes + n] = b.right[t + n];
                }

                l = _mm256_mul_ps (_mm256_load_ps (tail[0]), scale1);
                r = _mm256_mul_ps (_mm256_load_ps (tail[1]), scale1);
            }

            const __m256d lLow = _mm256_castps_pd (_mm256_unpacklo_ps (l, scale2)), lHigh = _mm256_castps_pd (_mm256_unpackhi_ps (l, scale2));
            const __m256d rLow = _mm256_castps_pd (_mm256_unpacklo_ps (r, scale2)), rHigh = _mm256_castps_pd (_mm256_unpackhi_ps (r, scale2));
            _mm256_store_ps (lanes[t], _mm256_castpd_ps (_mm256_unpacklo_pd (lLow, rLow)));
            _mm256_store_ps (lanes[t + 1], _mm256_castpd_ps (_mm256_unpackhi_pd (lLow, rLow)));
            _mm256_store_ps (lanes[t + 2], _mm256_castpd_ps (_mm256_unpacklo_pd (lHigh, rHigh)));
            _mm256_store_ps (lanes[t + 3], _mm256_castpd_ps (_mm256_unpackhi_pd (lHigh, rHigh)));
        }

        // The first stage's outputs before the block: the second stage does not run on them.
        _mm256_store_ps (block.lanes[pair][0], _mm256_setzero_ps());
        _mm256_store_ps (block.lanes[pair][1], _mm256_setzero_ps());
    }

    /** copyOutVoice for both voices of a pair at once; a null channel is left out. */
    __attribute__ ((target ("avx2")))
    void copyOutPairWide (const LaneBlock& block, int pair, float* const* channels, int numSamples) noexcept
    {
        const float (*const rows)[kRowFloats] = block.lanes[pair] + 2 * kLag;
        const __m256 outputScale = _mm256_set1_ps (kOutputScale);
        int n = 0;

        for (; n + kLanes <= numSamples; n += kLanes)
        {
            const __m256 x = _mm256_shuffle_ps (_mm256_load_ps (rows[n]), _mm256_load_ps (rows[n + 1]), _MM_SHUFFLE (3, 1, 3, 1));
            const __m256 y = _mm256_shuffle_ps (_mm256_load_ps (rows[n + 2]), _mm256_load_ps (rows[n + 3]), _MM_SHUFFLE (3, 1, 3, 1));
            const __m256 left = _mm256_mul_ps (_mm256_shuffle_ps (x, y, _MM_SHUFFLE (2, 0, 2, 0)), outputScale);
            const __m256 right = _mm256_mul_ps (_mm256_shuffle_ps (x, y, _MM_SHUFFLE (3, 1, 3, 1)), outputScale);
            const __m128 outs[] = { _mm256_castps256_ps128 (left), _mm256_castps256_ps128 (right),
                                    _mm256_extractf128_ps (left, 1), _mm256_extractf128_ps (right, 1) };

            for (int c = 0; c < kPairChannels; ++c)
                if (channels[c] != nullptr)
                    _mm_storeu_ps (channels[c] + n, outs[c]);
        }

        for (; n < numSamples; ++n)
            for (int c = 0; c < kPairChannels; ++c)
                if (channels[c] != nullptr)
                    channels[c][n] = rows[n][(c / kChannels) * kLanes + 1 + 2 * (c % kChannels)] * kOutputScale;
    }
   #endif

    /** Voices first to first + count of a group, one vector each. */
    template <int count>
    TONEQUILL_FUSED_COPY
    void runVoiceLanes (LaneBlock& block, int first, int steps) noexcept
    {
        Float4 lp[count], bp[count];
        const float* controls[count];
        float* lanes[count];

        for (int v = 0; v < count; ++v)
        {
            const int pair = (first + v) / kVoicesPerPair, offset = ((first + v) % kVoicesPerPair) * kLanes;
            lp[v] = vec::load (block.lowPass[pair] + offset);
            bp[v] = vec::load (block.bandPass[pair] + offset);
            controls[v] = block.controls[pair][0] + offset;
            lanes[v] = block.lanes[pair][0] + offset;
        }

        for (int t = 0; t < steps; ++t)
        {
           #pragma GCC unroll 3
            for (int v = 0; v < count; ++v)
            {
                const Float4 values = vec::load (controls[v] + t * kRowFloats);
                const Float4 gs = __builtin_shuffle (values, Int4 { 0, 1, 0, 1 });
                const Float4 ks = __builtin_shuffle (values, Int4 { 2, 3, 2, 3 });
                float* const row = lanes[v] + (t + kLag) * kRowFloats;
                const Float4 fresh = vec::load (row);
                const Float4 earlier = __builtin_shuffle (vec::load (lanes[v] + t * kRowFloats), Int4 { 0, 0, 2, 2 });
                const Float4 input = __builtin_shuffle (fresh, earlier * fresh, Int4 { 0, 5, 2, 7 });

                stepLanes (lp[v], bp[v], input, gs, ks);
                stepLanes (lp[v], bp[v], input, gs, ks);
                vec::store (row, lp[v]);
            }
        }

        for (int v = 0; v < count; ++v)
        {
            const int pair = (first + v) / kVoicesPerPair, offset = ((first + v) % kVoicesPerPair) * kLanes;
            vec::store (block.lowPass[pair] + offset, lp[v]);
            vec::store (block.bandPass[pair] + offset, bp[v]);
        }
    }

   #if TONEQUILL_AVX2_LANES
    /** stepLanes on a pair of voices. */
    __attribute__ ((target ("avx2,fma"), always_inline))
    inline void stepPair (__m256& lp, __m256& bp, __m256 input, __m256 g, __m256 k) noexcept
    {
        const __m256 keep = _mm256_max_ps (_mm256_fnmadd_ps (_mm256_mul_ps (g, bp), bp, _mm256_set1_ps (1.0f)),
                                           _mm256_set1_ps (0.05f));
        const __m256 fromLowPass = _mm256_mul_ps (g, _mm256_sub_ps (input, lp));
        lp = _mm256_fmadd_ps (g, _mm256_mul_ps (bp, keep), lp);
        bp = _mm256_fmadd_ps (_mm256_mul_ps (k, bp), keep, fromLowPass);
    }

    /** Two floats from each half of a row, each pair repeated in its half. */
    __attribute__ ((target ("avx2"), always_inline))
    inline __m256 loadDoubled (const float* source) noexcept
    {
        return _mm256_castpd_ps (_mm256_movedup_pd (_mm256_loadu_pd (reinterpret_cast<const double*> (source))));
    }

    /** The group's first `pairs` pairs, one eight-lane vector each. */
    template <int pairs>
    __attribute__ ((target ("avx2,fma")))
    void runPairLanes (LaneBlock& block, int steps) noexcept
    {
        __m256 lp[pairs], bp[pairs];

        for (int p = 0; p < pairs; ++p)
        {
            lp[p] = _mm256_load_ps (block.lowPass[p]);
            bp[p] = _mm256_load_ps (block.bandPass[p]);
        }

        for (int t = 0; t < steps; ++t)
        {
           #pragma GCC unroll 3
            for (int p = 0; p < pairs; ++p)
            {
                const float* const controls = block.controls[p][t];
                const __m256 gs = loadDoubled (controls), ks = loadDoubled (controls + 2);
                float* const row = block.lanes[p][t + kLag];
                const __m256 fresh = _mm256_load_ps (row);
                const __m256 earlier = _mm256_moveldup_ps (_mm256_load_ps (block.lanes[p][t]));
                const __m256 input = _mm256_blend_ps (fresh, _mm256_mul_ps (earlier, fresh), 0xaa);

                stepPair (lp[p], bp[p], input, gs, ks);
                stepPair (lp[p], bp[p], input, gs, ks);
                _mm256_store_ps (row, lp[p]);
            }
        }

        for (int p = 0; p < pairs; ++p)
        {
            _mm256_store_ps (block.lowPass[p], lp[p]);
            _mm256_store_ps (block.bandPass[p], bp[p]);
        }
    }

   #endif

    bool hasAvx2Fma() noexcept
    {
       #if TONEQUILL_AVX2_LANES
        static const bool has = __builtin_cpu_supports ("avx2") && __builtin_cpu_supports ("fma");
        return has;
       #else
        return false;
       #endif
    }

    void layOutPair (LaneBlock& block, int pair, const VoiceInput& a, const VoiceInput& b, int numSamples) noexcept
    {
       #if TONEQUILL_AVX2_LANES
        if (hasAvx2Fma())
            return layOutPairWide (block, pair, a, b, numSamples);
       #endif

        layOutVoice (block, kVoicesPerPair * pair, a, numSamples);
        layOutVoice (block, kVoicesPerPair * pair + 1, b, numSamples);
    }

    /** Channels: the first voice's left and right, then the second's; a null one is left out. */
    void copyOutPair (const LaneBlock& block, int pair, float* const* channels, int numSamples) noexcept
    {
       #if TONEQUILL_AVX2_LANES
        if (hasAvx2Fma())
            return copyOutPairWide (block, pair, channels, numSamples);
       #endif

        for (int h = 0; h < kVoicesPerPair; ++h)
            if (channels[h * kChannels] != nullptr)
                copyOutVoice (block, kVoicesPerPair * pair + h, channels[h * kChannels], channels[h * kChannels + 1], numSamples);
    }

    /** Every voice of a laid-out group through its steps. */
    void runGroupLanes (LaneBlock& block, int numVoices, int steps) noexcept
    {
        const int pairs = (numVoices + 1) / kVoicesPerPair;

       #if TONEQUILL_AVX2_LANES
        if (hasAvx2Fma())
        {
            switch (pairs)
            {
                case 1:  runPairLanes<1> (block, steps); break;
                case 2:  runPairLanes<2> (block, steps); break;
                default: runPairLanes<3> (block, steps); break;
            }

            return;
        }
       #endif

        // Three vectors at a time: as many chains side by side as the registers hold.
        constexpr int kAtOnce = 3;

        for (int first = 0; first < numVoices; first += kAtOnce)
        {
            switch (std::min (kAtOnce, numVoices - first))
            {
                case 1:  runVoiceLanes<1> (block, first, steps); break;
                case 2:  runVoiceLanes<2> (block, first, steps); break;
                default: runVoiceLanes<3> (block, first, steps); break;
            }
        }
    }
}

void SynthFilter::runLowPassGroup (const Chain* const* chains, int count, int numSamples) noexcept
{
    jassert (count > 0 && count <= kVoicesPerGroup);

    LaneBlock block;
    const int pairs = (count + 1) / kVoicesPerPair;

    for (int pair = 0; pair < pairs; ++pair)
    {
        Controls controls[kVoicesPerPair][2];
        VoiceInput inputs[kVoicesPerPair] { kAbsentVoice, kAbsentVoice };

        for (int h = 0; h < kVoicesPerPair; ++h)
        {
            const int v = kVoicesPerPair * pair + h;
            float* const lp = block.lowPass[pair] + h * kLanes;
            float* const bp = block.bandPass[pair] + h * kLanes;

            if (v >= count)
            {
                std::fill (lp, lp + kLanes, 0.0f);
                std::fill (bp, bp + kLanes, 0.0f);
                continue;
            }

            SynthFilter& first = *chains[v]->first;
            SynthFilter& second = *chains[v]->second;
            Controls& c1 = controls[h][0];
            Controls& c2 = controls[h][1];
            const bool shared = second.hasCoefficientOf (first);
            first.prepareCoefficients (c1, numSamples);

            if (shared)
                second.prepareResonanceFor (c2, first);
            else
                second.prepareCoefficients (c2, numSamples);

            // A one-channel voice takes silence on the right: its right lanes stay at 0.
            const bool stereo = first.numChannels > 1;
            inputs[h] = { { c1.coefficient, c1.damping, c1.inputScale },
                          { shared ? c1.coefficient : c2.coefficient, c2.damping, c2.inputScale },
                          chains[v]->channels[0], stereo ? chains[v]->channels[1] : zeroBuffer };

            const float lowPass[] = { first.state[0].lowPass, second.state[0].lowPass,
                                      stereo ? first.state[1].lowPass : 0.0f, stereo ? second.state[1].lowPass : 0.0f };
            const float bandPass[] = { first.state[0].bandPass, second.state[0].bandPass,
                                       stereo ? first.state[1].bandPass : 0.0f, stereo ? second.state[1].bandPass : 0.0f };
            std::copy (std::begin (lowPass), std::end (lowPass), lp);
            std::copy (std::begin (bandPass), std::end (bandPass), bp);
        }

        layOutPair (block, pair, inputs[0], inputs[1], numSamples);
    }

    runGroupLanes (block, count, numSamples + kLag);

    // Only a single stage gives its high-pass output: the states keep theirs.
    for (int pair = 0; pair < pairs; ++pair)
    {
        float* channels[kPairChannels] {};

        for (int h = 0; h < kVoicesPerPair && kVoicesPerPair * pair + h < count; ++h)
        {
            const Chain& chain = *chains[kVoicesPerPair * pair + h];
            SynthFilter& first = *chain.first;
            SynthFilter& second = *chain.second;
            const bool stereo = first.numChannels > 1;
            const float* const lp = block.lowPass[pair] + h * kLanes;
            const float* const bp = block.bandPass[pair] + h * kLanes;
            channels[h * kChannels] = chain.channels[0];
            channels[h * kChannels + 1] = stereo ? chain.channels[1] : nullptr;

            first.state[0].lowPass = lp[0];
            first.state[0].bandPass = bp[0];
            second.state[0].lowPass = lp[1];
            second.state[0].bandPass = bp[1];

            if (stereo)
            {
                first.state[1].lowPass = lp[2];
                first.state[1].bandPass = bp[2];
                second.state[1].lowPass = lp[3];
                second.state[1].bandPass = bp[3];
            }

            first.finishBlock (numSamples);
            second.finishBlock (numSamples);
        }

        copyOutPair (block, pair, channels, numSamples);
    }
}

void SynthFilter::processChains (const Chain* chains, int count, int numSamples) noexcept
{
    jassert (numSamples > 0 && numSamples <= kMaxSubBlock);
    jassert (count <= kMaxChains);

    // Chains of two low-pass stages run side by side, in groups of up to six;
    // any other chain runs alone, stage after stage.
    const Chain* lowPassChains[kMaxChains];
    int numLowPass = 0;

    for (int n = 0; n < count; ++n)
    {
        const Chain& chain = chains[n];
        SynthFilter& first = *chain.first;
        SynthFilter& second = *chain.second;

        if (chain.numStages < 2)
        {
            first.process (chain.channels, numSamples);
        }
        else if (first.type == highPass || first.type == bandPass)
        {
            Controls c1, c2;
            prepareStages (first, second, c1, c2, numSamples);
            first.runOneStage (c1, chain.channels, numSamples);
            second.runOneStage (c2, chain.channels, numSamples);
            first.finishBlock (numSamples);
            second.finishBlock (numSamples);
        }
        else
        {
            lowPassChains[numLowPass++] = &chain;
        }
    }

    for (int done = 0; done < numLowPass; done += kVoicesPerGroup)
        runLowPassGroup (lowPassChains + done, std::min (kVoicesPerGroup, numLowPass - done), numSamples);
}

} // namespace tonequill
