/*
 * A file-wide pointer decides whose list getAvailable copies out: the system's while it is null,
 * otherwise that of the innermost ScopedMidiInputs, which puts back the pointer it found when it
 * goes, so that scopes can nest.
 */
#include "MidiInputs.h"
#include <utility>

namespace tonequill
{

namespace
{
    const juce::Array<juce::MidiDeviceInfo>* replacement = nullptr;
}

juce::Array<juce::MidiDeviceInfo> MidiInputs::getAvailable()
{
    if (replacement != nullptr)
        return *replacement;

    return juce::MidiInput::getAvailableDevices();
}

juce::StringArray MidiInputs::getNames (const juce::Array<juce::MidiDeviceInfo>& inputs)
{
    juce::StringArray names;

    for (const auto& input : inputs)
        names.add (input.name);

    return names;
}

ScopedMidiInputs::ScopedMidiInputs (const juce::Array<juce::MidiDeviceInfo>& inputs)
    : previous (std::exchange (replacement, &inputs))
{
}

ScopedMidiInputs::~ScopedMidiInputs()
{
    replacement = previous;
}

} // namespace tonequill
