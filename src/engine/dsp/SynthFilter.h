#pragma once

// One stage of the voice's filter: a state-variable filter run twice per
// sample (2x oversampling), with a cubic soft limit on its band-pass state,
// giving low-pass, high-pass or band-pass. Its coefficient g follows a
// normalised cutoff s, the sum of the cutoff and its modulation (filter
// envelope, LFOs, velocity, mod wheel), through s^e with an exponent that
// bends the control so that the upper range opens gently; g is scaled for
// the sample rate and by key tracking and clamped per type. While anything
// modulates it, g is recomputed every sample (four samples at a time, from a
// table of the law).
//
// The voice runs one stage (types 2 to 4) or two low-pass stages in series
// (type 1); the second stage keeps the default resonance. The channels (and
// both stages) run side by side in the lanes of one vector.
//
// Threads: setSampleRate and setModulationBuffers before rendering;
// everything else on the audio thread, allocation-free.

#include <iterator>
#include "CutoffLaw.h"
#include "DspBlock.h"
#include "ParameterRamp.h"
#include "ProcessorCopies.h"

namespace tonequill
{

class SynthFilter
{
public:
    /** The filter types, 1 to kNumTypes; each one's traits are a row of the table below the class. */
    enum Type { twoStageLowPass = 1, lowPass = 2, highPass = 3, bandPass = 4 };
    static constexpr int kNumTypes = bandPass;

    /** What a stage gives out. */
    enum Output { lowPassOutput, bandPassOutput, highPassOutput };

    /** A type's stages in the voice (the second one a low-pass), the output of its first stage and its clamp of g. */
    struct TypeTraits { int stages; Output output; float upperCoefficient; };

    /** The traits of a type; a type out of range counts as the nearest one. */
    static inline const TypeTraits& getTraits (int type) noexcept;

    static constexpr float kMaxCutoffInput = CutoffLaw::kMaxInput;     // s never exceeds this
    static constexpr float kMinCoefficient = CutoffLaw::kMinCoefficient;
    static constexpr int kMaxChannels = 2;

    SynthFilter();

    /** Cutoff scale = 44100 / rate, so that a setting sounds alike at every rate; 0 counts as 44,100 Hz. */
    void setSampleRate (double sampleRate) noexcept;

    /** The voice's buffers of kMaxSubBlock samples: filter envelope, global LFO, voice LFO. Null reads silence. */
    void setModulationBuffers (const float* filterEnvelope, const float* globalLfo, const float* voiceLfo) noexcept;

    //==============================================================================
    // Audio thread

    /** The type (Type); one out of range is the nearest type. */
    void setType (int type) noexcept;

    /** Key tracking on or off (its factor: updateKeyTracking). */
    void setKeyTracking (bool on) noexcept;

    /** The normalised cutoff (0 to 0.96), ramped over 1,000 samples or at once. */
    void setCutoff (float cutoff, bool ramped) noexcept;

    /** The resonance, 0 to 1. */
    void setResonance (float resonance) noexcept;

    /** The filter envelope's amount on the cutoff, ramped or at once. An
        amount of exactly 0 at once holds the filter where the envelope is. */
    void setEnvelopeAmount (float amount, bool ramped) noexcept;

    /** The level the envelope holds (its sustain), while it holds it. */
    void setHeldLevel (float level) noexcept;

    /** 1 or 2 channels; the state is cleared. */
    void setNumChannels (int numChannels) noexcept;
    int getNumChannels() const noexcept { return numChannels; }

    /** Key tracking factor 2^((key - 39) x amount / 12), key = MIDI note - 21 (note 60 gives 1). */
    void updateKeyTracking (int key, float amount) noexcept;

    void setVelocityCutoff (float term) noexcept;
    void setVelocityEnvelopeAmount (float term) noexcept;

    /** The mod wheel's share of cutoff or resonance, over 1,000 samples when ramped. */
    void setWheelCutoff (float term, bool ramped) noexcept;
    void setWheelResonance (float term, bool ramped) noexcept;

    /** Routes an LFO buffer to the cutoff; switching off clears its term. */
    void routeGlobalLfo (bool on) noexcept;
    void routeVoiceLfo (bool on) noexcept;

    /** Follows the filter envelope's buffer (note start, note-off). */
    void followEnvelope() noexcept;

    /** After the next block, holds the envelope's last level (the envelope has finished). */
    void stopFollowingAfterBlock() noexcept { stopFollowing = true; }

    /** Takes another stage's envelope contribution (the second stage of type 1). */
    void takeEnvelopeContribution (const SynthFilter& other) noexcept;

    /** Note start: silent state, no envelope contribution, coefficient recomputed. */
    void clearState() noexcept;

    /** Filters numSamples (at most kMaxSubBlock) of the voice's channels in place. */
    void process (float* const* channels, int numSamples, DspCopy copy = chosenDspCopy()) noexcept;

    /** Runs one stage, or two in series, over the channels (the first stage's channel count). */
    static void processStages (SynthFilter& first, SynthFilter& second, int numStages,
                               float* const* channels, int numSamples, DspCopy copy = chosenDspCopy()) noexcept;

    /** One voice's filter: its stages and the channels they run over. */
    struct Chain
    {
        SynthFilter* first = nullptr;
        SynthFilter* second = nullptr;
        int numStages = 1;
        float* channels[kMaxChannels] {};
    };

    static constexpr int kMaxChains = 8;

    /** Runs up to kMaxChains voices' filters, each as processStages would; the
        voices' chains of two low-pass stages run side by side, so that one
        voice's chain of dependent steps does not wait for another's. */
    static void processChains (const Chain* chains, int count, int numSamples, DspCopy copy = chosenDspCopy()) noexcept;

    /** The coefficient for a normalised cutoff s with the given scale and upper clamp. */
    static float computeCoefficient (float s, float scale, float upperLimit) noexcept;

    /** The upper clamp of g for a filter type. */
    static float getUpperCoefficient (int type) noexcept { return getTraits (type).upperCoefficient; }

    //==============================================================================
    float getCoefficient() const noexcept           { return coefficient; }
    int getType() const noexcept                    { return type; }
    float getDamping() const noexcept               { return damping; }
    float getInputGain() const noexcept             { return inputGain; }
    float getCutoff() const noexcept                { return cutoff.current; }
    float getEnvelopeContribution() const noexcept  { return contribution; }
    float getHeldLevel() const noexcept             { return heldLevel; }
    bool isFollowingEnvelope() const noexcept       { return following; }
    bool isUpdatingEverySample() const noexcept     { return everySample; }

private:
    struct ChannelState
    {
        float lowPass = 0.0f, bandPass = 0.0f, highPass = 0.0f;
    };

    /** Per-sample values of one block: coefficient g, damping, input scale
        (0.1 x input gain) and the band-pass feedback 1 - g (g + damping).
        Each holds a few floats more, so that four can be loaded from any sample. */
    struct Controls
    {
        static constexpr int kSize = kMaxSubBlock + 4;
        alignas (16) float coefficient[kSize];
        alignas (16) float damping[kSize];
        alignas (16) float inputScale[kSize];
        alignas (16) float feedback[kSize];
    };

    void updateCoefficient() noexcept;
    void updateResonance() noexcept;
    void updateModulationFlag() noexcept;
    void updateLimitedAmount() noexcept;
    float getScale() const noexcept { return (float) cutoffScale * (keyTracking ? keyTrackingFactor : 1.0f); }
    float getStaticCutoff() const noexcept { return cutoff.current + velocityCutoff + wheelCutoff; }
    bool isRamping() const noexcept
    {
        return cutoff.isRamping() || envelopeAmount.isRamping() || wheelCutoffRamp || wheelResonanceRamp;
    }

    /** The block's per-sample values, ramps advanced; afterwards the held terms. */
    void prepareBlock (Controls& controls, int numSamples, DspCopy copy) noexcept;
    void finishBlock (int numSamples) noexcept;

    /** The block's coefficients, ramps advanced; with a ramp, the damping and
        input scale too (returns true), which otherwise stand at their values
        and are left unfilled. The lanes of two low-pass stages compute the
        feedback as they lay out. */
    bool prepareCoefficients (Controls& controls, int numSamples, DspCopy copy) noexcept;
    void fillStandingResonance (Controls& controls) const noexcept;

    /** Whether this stage's coefficient follows exactly the other's this
        block (the second stage of type 1, nothing ramping), so that it can
        take the other's per-sample values instead of computing its own. */
    bool hasCoefficientOf (const SynthFilter& other) const noexcept;
    void prepareBlockFrom (Controls& controls, const Controls& other, const SynthFilter& from, int numSamples) noexcept;

    /** This stage's damping and input scale for a block whose coefficients are from's (left unfilled). */
    void prepareResonanceFor (Controls& controls, const SynthFilter& from) noexcept;
    void fillResonanceControls (Controls& controls) const noexcept;

    template <Output output, int channels> struct RunStage;

    static void prepareStages (SynthFilter& first, SynthFilter& second, Controls& c1, Controls& c2,
                               int numSamples, DspCopy copy) noexcept;

    /** Up to six voices' chains of two low-pass stages, side by side (see the .cpp's lane layout). */
    static void runLowPassGroup (const Chain* const* chains, int count, int numSamples, DspCopy copy) noexcept;

    void runOneStage (const Controls& controls, float* const* buffers, int numSamples, DspCopy copy) noexcept;

    const float* envelopeBuffer;
    const float* globalLfoBuffer;
    const float* voiceLfoBuffer;

    int type = twoStageLowPass;
    int numChannels = 1;
    float coefficient = 0.092f;
    float resonance = 0.0f;
    float damping = 1.4142135f;
    float inputGain = 1.19759f;
    ParameterRamp cutoff;
    ParameterRamp envelopeAmount;
    float limitedAmount = 0.0f;
    float contribution = 0.0f;
    float keyTrackingFactor = 1.0f;
    float velocityCutoff = 0.0f;
    float velocityEnvelopeAmount = 0.0f;
    float wheelCutoff = 0.0f;
    float wheelResonance = 0.0f;
    float wheelTarget = 0.0f;
    float wheelStep = 0.0f;
    int wheelSamplesLeft = 0;
    float globalLfoTerm = 0.0f;
    float voiceLfoTerm = 0.0f;
    float heldLevel = 0.0f;
    double cutoffScale = 1.0;

    bool following = false;
    bool stopFollowing = false;
    bool globalLfoRoute = false;
    bool voiceLfoRoute = false;
    bool keyTracking = false;
    bool wheelCutoffRamp = false;
    bool wheelResonanceRamp = false;
    bool everySample = false;

    ChannelState state[kMaxChannels];
};

/** The types' traits, by type from 1: its stages, its first stage's output, its clamp of g. */
inline constexpr SynthFilter::TypeTraits kFilterTypeTraits[] = {
    { 2, SynthFilter::lowPassOutput,  0.8407226f },   // two low-pass stages
    { 1, SynthFilter::lowPassOutput,  0.8407226f },   // low-pass
    { 1, SynthFilter::highPassOutput, 0.3464f },      // high-pass
    { 1, SynthFilter::bandPassOutput, 0.4f },         // band-pass
};

static_assert (std::size (kFilterTypeTraits) == SynthFilter::kNumTypes);

inline const SynthFilter::TypeTraits& SynthFilter::getTraits (int type) noexcept
{
    return kFilterTypeTraits[(size_t) (type < 1 ? 1 : type > kNumTypes ? kNumTypes : type) - 1];
}

} // namespace tonequill
