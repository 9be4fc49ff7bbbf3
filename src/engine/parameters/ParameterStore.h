#pragma once

// The engine's 69 parameter records and the lock-free path from the message
// thread to the audio thread. setParameter() clamps, converts to engine units,
// stores the target and counts the change; applyChanges(), run by the audio
// thread before each stretch of rendering, decides per change whether it is
// ramped and hands it to the voices and the synth-wide elements.

#include <array>
#include "SynthParameter.h"
#include "SynthParameters.h"

namespace tonequill
{

class SynthOwner;

/** What the apply pass hands changes to (the synth: its voices and its
    synth-wide elements). Audio thread. */
class ParameterTargets
{
public:
    virtual ~ParameterTargets() = default;

    virtual int getHeldNoteCount() const = 0;
    virtual bool isDelayOn() const = 0;

    /** Hands the record to every voice, from the last to the first. */
    virtual void applyToVoices (SynthParameter& parameter) = 0;

    /** Hands the record to the synth-wide element of its index. */
    virtual void applyToSynth (SynthParameter& parameter) = 0;
};

class ParameterStore
{
public:
    ParameterStore();

    /** Message thread. Values outside the parameter's range are clamped to it;
        values that are not finite are ignored. lfoRate and delayTime read the
        owner's tempo now and report their divisions to it. */
    void setParameter (int index, float value, SynthOwner& owner);

    /** Message thread: setParameter for all 69 values in index order. */
    void setAllParameters (const std::array<float, kNumParameters>& values, SynthOwner& owner);

    /** Message thread: has the parameter applied again on the next pass with
        the target it holds, as if it had just been set (the synth host after
        a device change). The mark is the same atomic increment setParameter
        makes, so a pass running meanwhile either serves it or leaves it to
        the next pass: each mark is served by exactly one pass. An index
        outside 0 to 68 is ignored. */
    void markChanged (int index) noexcept;

    /** Any thread: stores a target without counting a change. */
    void setTargetSilently (int index, float engineValue) noexcept;

    /** Audio thread, under the synthesiser lock. */
    void applyChanges (ParameterTargets& targets);

    SynthParameter& operator[] (int index) noexcept              { return records[(size_t) index]; }
    const SynthParameter& operator[] (int index) const noexcept  { return records[(size_t) index]; }

private:
    std::array<SynthParameter, kNumParameters> records;

    JUCE_DECLARE_NON_COPYABLE (ParameterStore)
};

} // namespace tonequill
