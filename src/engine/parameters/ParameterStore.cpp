/*
 * Keeps one record per parameter and uses its change count as the signal between the two threads.
 * A setting raises the count by one after storing its target, and a pass over the records lowers
 * it by one after handing the record on, so a record with a count of zero is skipped.
 */
#include "ParameterStore.h"

#include <cmath>
#include "ParameterConversion.h"
#include "SynthOwner.h"

namespace tonequill
{

ParameterStore::ParameterStore()
{
    for (int i = 0; i < kNumParameters; ++i)
    {
        records[(size_t) i].index = i;
        records[(size_t) i].smoothed = parameterTable[(size_t) i].smoothed;
    }
}

void ParameterStore::setParameter (int index, float value, SynthOwner& owner)
{
    // Non-finite values are dropped before clamping because a NaN compares false with both limits
    // and would pass through it.
    if (index < 0 || index >= kNumParameters || ! std::isfinite (value))
        return;

    value = getAcceptedRange (index).clipValue (value);

    if (index == Param::lfoRate)
        owner.setLfoRateDivision (getLfoRateDivision (value));
    else if (index == Param::delayTime)
        owner.setDelayDivision (value);

    const double tempo = (index == Param::lfoRate || index == Param::delayTime) ? owner.getTempo() : 0.0;

    auto& record = records[(size_t) index];
    // The target goes first and the count follows with release order; the acquire load in
    // applyChanges pairs with it, so a pass that sees the count also sees this target.
    record.target.store (toEngineUnits (index, value, tempo), std::memory_order_relaxed);
    record.changeCount.fetch_add (1, std::memory_order_release);
}

void ParameterStore::setAllParameters (const std::array<float, kNumParameters>& values, SynthOwner& owner)
{
    for (int i = 0; i < kNumParameters; ++i)
        setParameter (i, values[(size_t) i], owner);
}

void ParameterStore::markChanged (int index) noexcept
{
    if (juce::isPositiveAndBelow (index, kNumParameters))
        records[(size_t) index].changeCount.fetch_add (1, std::memory_order_release);
}

// The index must be 0 to 68. For a smoothed parameter getValue() returns the new target at once;
// for the others it shows only after a counted change is applied.
void ParameterStore::setTargetSilently (int index, float engineValue) noexcept
{
    records[(size_t) index].target.store (engineValue, std::memory_order_relaxed);
}

void ParameterStore::applyChanges (ParameterTargets& targets)
{
    const bool notesHeld = targets.getHeldNoteCount() > 0;

    for (auto& record : records)
    {
        if (record.changeCount.load (std::memory_order_acquire) == 0)
            continue;

        // While notes are held, smoothed parameters glide; with the delay on,
        // its time, spread and mix always glide so that the echoes do not click.
        const float target = record.getTarget();

        if (notesHeld && record.smoothed)
        {
            record.ramp = true;
        }
        else if (targets.isDelayOn())
        {
            // Reached for these three when no notes are held, so echoes still sounding glide too.
            if (record.index == Param::delayTime || record.index == Param::delaySpread || record.index == Param::delayMix)
                record.ramp = true;
            else if (! record.ramp)
                record.applied = target;
        }
        else
        {
            record.ramp = false;
            record.applied = target;
        }

        const auto& info = parameterTable[(size_t) record.index];

        if (info.drivesVoices)
            targets.applyToVoices (record);

        if (info.drivesSynth)
            targets.applyToSynth (record);

        // Takes off one instead of clearing the count, so a setting that arrives during the pass
        // is left for the next. Two settings before a pass give two passes, both with the latest
        // target.
        record.changeCount.fetch_sub (1, std::memory_order_acq_rel);
    }
}

} // namespace tonequill
