/*
 * Scales the finished stereo mix into the device buffer. write() fills one gain array per channel
 * with the pan, multiplies in the main volume, and only then applies the result to the samples.
 * The volume ramp is split: its level, step and counter live in the parameter record, while its
 * end value is held here, so setMainVolume() has to set up both before write() advances them.
 */
#include "OutputStage.h"

#include <cmath>

namespace tonequill
{

namespace
{
    // sin(i x 2 pi / 1024) for i = 0 to 256: the first quarter of the sine cycle.
    constexpr int kPanTableSize = 257;
    constexpr float kPanIndexScale = 128.0f;

    const std::array<float, kPanTableSize>& getPanTable()
    {
        static const auto table = [] {
            std::array<float, kPanTableSize> t {};
            for (int i = 0; i < kPanTableSize; ++i)
                t[(size_t) i] = (float) std::sin ((double) i * juce::MathConstants<double>::twoPi / 1024.0);
            return t;
        }();

        return table;
    }

    float clampPanValue (float v) noexcept
    {
        // Written so that a NaN lands on -1 rather than indexing outside the table.
        return v > -1.0f ? (v < 1.0f ? v : 1.0f) : -1.0f;
    }
}

OutputStage::OutputStage()
{
    // Builds the table now, so that write() never computes the sines on the audio thread.
    getPanTable();
}

float OutputStage::getPanGainForIndex (int index) noexcept
{
    return getPanTable()[(size_t) index];
}

void OutputStage::setMainVolume (SynthParameter& record, bool ramped) noexcept
{
    mainVolume = &record;
    // Copied once: a later change of the record's target is not heard until this is called again.
    rampEnd = record.getTarget();

    if (ramped)
    {
        // Starting from the applied level keeps a call in mid-ramp free of a jump. From 0.2 to 0.7
        // over 1,000 samples the step is 0.0005.
        record.rampStep = (rampEnd - record.applied) / (float) kRampLengthSamples;
        record.rampCounter = kRampLengthSamples;
    }
    else
    {
        record.applied = rampEnd;
        record.rampCounter = 0;
    }
}

void OutputStage::setPanMode (PanMode mode) noexcept
{
    panMode = mode;

    if (mode != PanMode::globalLfo)
        panGains = { kCentreGain, kCentreGain };
}

void OutputStage::write (const float* left, const float* right, int numSamples, const float* globalLfo,
                         juce::AudioBuffer<float>& output, int startSample) noexcept
{
    jassert (numSamples <= kMaxSamples);
    jassert (startSample >= 0 && startSample + numSamples <= output.getNumSamples());

    std::array<std::array<float, kMaxSamples>, 2> gains;
    const auto& panTable = getPanTable();

    if (panMode == PanMode::globalLfo && globalLfo != nullptr)
    {
        for (int i = 0; i < numSamples; ++i)
        {
            const float v = clampPanValue (globalLfo[i]);
            // For v = 0.5 the left index is 64 (gain about 0.38) and the right 192 (about 0.92); v
            // = 1 gives 0 and 256, the table's two ends.
            gains[0][(size_t) i] = panTable[(size_t) (int) ((1.0f - v) * kPanIndexScale)];
            gains[1][(size_t) i] = panTable[(size_t) (int) ((v + 1.0f) * kPanIndexScale)];
        }

        // Kept for getPanGain() and for a block that comes without LFO values.
        if (numSamples > 0)
            panGains = { gains[0][(size_t) numSamples - 1], gains[1][(size_t) numSamples - 1] };
    }
    else
    {
        gains[0].fill (panGains[0]);
        gains[1].fill (panGains[1]);
    }

    // The main volume ramp runs on the record itself.
    if (mainVolume == nullptr)
    {
        for (auto& g : gains)
            g.fill (0.0f);
    }
    else if (mainVolume->rampCounter > 0)
    {
        float applied = mainVolume->applied;
        int counter = mainVolume->rampCounter;
        const float step = mainVolume->rampStep;

        for (int i = 0; i < numSamples; ++i)
        {
            // The last step takes rampEnd itself, so rounding in the additions leaves no error;
            // the rest of the block holds it.
            if (counter > 0)
                applied = (--counter == 0) ? rampEnd : applied + step;

            gains[0][(size_t) i] *= applied;
            gains[1][(size_t) i] *= applied;
        }

        mainVolume->applied = applied;
        mainVolume->rampCounter = counter;
    }
    else
    {
        const float applied = mainVolume->applied;

        for (auto& g : gains)
            for (int i = 0; i < numSamples; ++i)
                g[(size_t) i] *= applied;
    }

    const float* const mix[] = { left, right };
    // Channels past the second are left untouched.
    const int channels = std::min (output.getNumChannels(), 2);

    for (int c = 0; c < channels; ++c)
    {
        float* const out = output.getWritePointer (c, startSample);
        const float* const in = mix[c];
        const float* const g = gains[(size_t) c].data();

        for (int i = 0; i < numSamples; ++i)
            out[i] = g[i] * in[i];
    }
}

} // namespace tonequill
