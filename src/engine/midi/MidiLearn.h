#pragma once

// MIDI learn: one program-wide table binding MIDI controller numbers to synth
// parameters, kept in the settings file as the "midiAssignments" element.
//
// The table and the two learn variables are shared by the message thread
// (menus, panel construction) and the audio thread (a learn completed by an
// incoming controller); each is a single atomic word. The settings document
// belongs to the message thread: a learn completed on the audio thread queues
// its stores, and the message thread writes them with
// flushPendingMidiAssignments().

#include <array>
#include <atomic>

namespace tonequill
{

constexpr int kNumMidiControllers = 128;

/** The settings file element that keeps the assignments. */
constexpr const char* kMidiAssignmentsTag = "midiAssignments";

/** Controller number -> parameter index, or -1 for none. */
extern std::array<std::atomic<int>, kNumMidiControllers> midiControllerMap;

/** A learn is waiting for the next controller. */
extern std::atomic<bool> midiLearnArmed;

/** The parameter the armed learn will bind (-1 initially). */
extern std::atomic<int> midiLearnParameter;

/** Message thread: every entry of the table back to -1, nothing armed. */
void clearMidiControllerMap();

/** The first (lowest) controller bound to the parameter, or -1. */
int findControllerForParameter (int parameterIndex);

/** Binds midiLearnParameter to the controller and disarms. The old parameter
    of that controller loses it. With save (the audio thread, after a
    controller moved) the stored bindings are queued for the message thread;
    without (the panel loading stored bindings) nothing is stored. */
void completeMidiLearn (int controllerNumber, bool save);

/** Message thread: writes one binding into the settings document and rewrites
    the file; a negative controller number removes the parameter's binding. */
void saveMidiAssignment (int parameterIndex, int controllerNumber);

/** Message thread: the "Remove MIDI" action: frees the first controller bound
    to the parameter and removes its stored binding. */
void removeMidiAssignment (int parameterIndex);

/** Message thread: writes the stores queued by learns completed on the audio
    thread, in order. Returns whether there were any. */
bool flushPendingMidiAssignments();

} // namespace tonequill
