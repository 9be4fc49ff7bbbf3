#pragma once

// Note lists: the course's melodies written as plain text, one note a line,
// which the MIDI maker turns into standard MIDI files and the film maker
// plays through the engine.
//
//     # a comment runs to the end of its line
//     tempo 96                  beats (quarter notes) a minute; 120 when not given
//     0    C3   1               start beat, note, length in beats
//     1    Eb3  0.5  80         and a velocity, 1 to 127 (100 when not given)
//     1.5  67   0.5             a note may also be its MIDI number
//
// Entries are separated by line ends or by ";", so that a short list fits on
// one line ("0 C3 1; 1 E3 1"). Notes are named with a letter, an optional "#"
// or "b" and an octave from -1 to 9, with C4 the middle C (MIDI 60). Beats
// count from 0.
//
// Pure functions; any thread.

#include <vector>
#include <juce_audio_basics/juce_audio_basics.h>

namespace tonequill
{

struct ListedNote
{
    double startBeat = 0.0;
    double lengthBeats = 0.0;
    int noteNumber = 60;
    int velocity = 100;
};

struct NoteList
{
    static constexpr double kDefaultTempo = 120.0;
    static constexpr int kDefaultVelocity = 100;

    double tempo = kDefaultTempo;     // beats a minute
    std::vector<ListedNote> notes;    // in the order written

    double secondsPerBeat() const noexcept { return 60.0 / tempo; }

    /** Where the last note ends, in beats (0 for no notes). */
    double getEndBeat() const noexcept;
};

/** A note's MIDI number from its name ("C4" is 60, "F#2", "Bb5") or from its
    number ("60"); -1 for anything else or a note outside 0 to 127. */
int parseNoteName (const juce::String& name);

/** Reads a note list. A failure names the first bad entry (by line when the
    text has several lines) and leaves the list as it was. */
juce::Result parseNoteList (const juce::String& text, NoteList& list);

/** A standard MIDI file of type 1 with one track: the tempo, a 4/4 time
    signature, the notes on channel 1 (a note's end before any note that
    starts at the same tick) and the end of the track where the last note ends. */
juce::MidiFile makeMidiFile (const NoteList& list);

/** The ticks of a quarter note in the files made here. */
constexpr int kNoteListTicksPerBeat = 960;

} // namespace tonequill
