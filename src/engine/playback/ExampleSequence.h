#pragma once

// Which events of a MIDI file an example plays. A pure function, called on
// the message thread by MidiPlayback::loadMidiFile.

#include <juce_audio_basics/juce_audio_basics.h>

namespace tonequill
{

/** The file's first track, as every lesson and quiz file keeps its notes
    there. When that track holds no note, as in a type-1 file that keeps its
    tempo map in track 0 and its notes in later tracks, all its tracks merged
    in time order (events at one time in track order). Note-ons are paired
    with their note-offs again; time stamps are the file's (in seconds once
    the caller has converted them). An empty sequence for a file without tracks. */
juce::MidiMessageSequence makeExampleSequence (const juce::MidiFile& file);

} // namespace tonequill
