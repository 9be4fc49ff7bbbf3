#pragma once

// The synth's stereo phaser: six first-order all-pass stages per channel with
// feedback, their corner swept between 300 Hz and 5 kHz by a slow sine LFO per
// channel (the left a quarter cycle ahead). The output mixes the phased signal
// with the dry one. Audio thread except prepare().

#include <array>
#include "EffectLfo.h"
#include "engine/dsp/ProcessorCopies.h"

namespace tonequill
{

class SynthPhaser
{
public:
    SynthPhaser();

    /** Loader or message thread: the sweep range and the LFOs follow the rate. */
    void prepare (double sampleRate) noexcept;

    /** Audio thread: phaserFeed. */
    void setFeedback (float feedback) noexcept;

    /** Audio thread: phaserMix, already halved: wet = value, dry = 1 - value; on while not 0. */
    void setMix (float mix) noexcept;

    bool isOn() const noexcept { return on; }

    /** Audio thread: runs numSamples (at most kMaxSamples) of both channels in
        place. With no voice sounding the stages are cleared afterwards, so that
        the next note starts from a clean phaser. */
    void process (float* left, float* right, int numSamples, bool anyVoiceSounding, DspCopy copy = chosenDspCopy()) noexcept;

    static constexpr int kMaxSamples = 64;
    static constexpr int kNumStages = 6;

private:
    struct RunStages
    {
        template <typename Lanes>
        static void run (SynthPhaser& phaser, float* left, float* right, int numSamples, bool anyVoiceSounding) noexcept;
    };

    struct ChannelState
    {
        float lastOutput = 0.0f;
        std::array<float, kNumStages> stages {};
    };

    float minimumCoefficientInput = 0.0f;
    float maximumCoefficientInput = 0.0f;
    float feedback = 0.7f;
    float wet = 0.0f;
    float dry = 1.0f;
    bool on = false;
    std::array<ChannelState, 2> channels;
    std::array<EffectLfo, 2> lfos;
};

} // namespace tonequill
