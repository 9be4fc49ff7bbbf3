#include "SynthReverb.h"

namespace tonequill
{

namespace
{
    constexpr float kLevelScale = 0.5f; // of the wet and of the dry share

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
}

SynthReverb::SynthReverb()
    : parameters (getInitialParameters())
{
    reverb.setParameters (parameters);
}

void SynthReverb::prepare (double sampleRate)
{
    // Also settles the smoothed gains on the current parameters.
    reverb.setSampleRate (sampleRate);
}

void SynthReverb::setRoomSize (const SynthParameter& size) noexcept
{
    parameters.roomSize = size.getValue();
    reverb.setParameters (parameters);
}

void SynthReverb::setMix (const SynthParameter& mix) noexcept
{
    const float value = mix.getValue();
    parameters.wetLevel = value * kLevelScale;
    parameters.dryLevel = (1.0f - value) * kLevelScale;
    reverb.setParameters (parameters);

    const bool wasOn = on;
    on = value > 0.0f;

    if (wasOn && ! on)
        reverb.reset();
}

} // namespace tonequill
