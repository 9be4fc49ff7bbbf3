#pragma once

// The controller bindings a synth panel takes over when it is built: the
// program-wide controller table is emptied once per process (by the first
// panel), and every panel then re-applies the bindings stored under the
// settings root's "midiAssignments" element, one attribute per parameter
// identifier holding its controller number. Nothing is written back.
// Message thread.

#include <juce_core/juce_core.h>

namespace tonequill
{

/** Empties the controller table the first time it is called in the process;
    later calls do nothing, so bindings learnt meanwhile stay. */
void clearControllerTableOnce();

/** The controller number a stored attribute holds: a whole number from 0 to
    127, else -1. */
int parseStoredController (const juce::String& text);

/** Binds each stored assignment whose name is a parameter identifier and
    whose value is a controller number; every other attribute is skipped.
    Returns how many were bound. A null root, or one without the element,
    binds nothing. */
int applyStoredMidiAssignments (const juce::XmlElement* settingsRoot);

} // namespace tonequill
