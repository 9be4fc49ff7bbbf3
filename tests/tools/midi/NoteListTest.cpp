// Note lists: note names, the entries and their failures, and the MIDI files
// made from them as JUCE's reader (the one the program plays them with) reads
// them back.

#include <gtest/gtest.h>
#include "NoteList.h"

using namespace tonequill;

// Octaves are numbered so that C4 is 60, which makes a name 12 * (octave + 1) plus its semitone:
// A4 is 60 + 9 = 69. A flat may cross into the octave below, so Cb4 is 59, the same key as B3.
TEST (NoteList, NoteNames)
{
    // Here -1 means refused. G#9 would be 128 and Cb-1 would be -1, each one step outside the MIDI
    // range, while plain numbers are taken from 0 to 127 without padding zeros.
    const struct { const char* name; int number; } cases[] = {
        { "C4", 60 }, { "A4", 69 }, { "C#4", 61 }, { "Db4", 61 }, { "Bb2", 46 }, { "B3", 59 }, { "Cb4", 59 },
        { "C-1", 0 }, { "G9", 127 }, { "0", 0 }, { "127", 127 }, { "60", 60 },
        { "G#9", -1 }, { "Cb-1", -1 }, { "128", -1 }, { "H4", -1 }, { "c4", -1 }, { "C", -1 }, { "C44", -1 },
        { "C#", -1 }, { "", -1 }, { "-5", -1 }, { "0060", -1 },
    };
    for (const auto& c : cases)
        EXPECT_EQ (parseNoteName (c.name), c.number) << c.name;
}

TEST (NoteList, EntriesCommentsAndTempo)
{
    NoteList list;
    // The text mixes both separators, line ends and semicolons, with a comment line, a trailing
    // comment and a blank line that must add no notes.
    ASSERT_TRUE (parseNoteList ("# a tune\ntempo 96\n0 C3 1   # the first\n\n1 Eb3 0.5 80; 1.5 67 0.5\n", list).wasOk());

    EXPECT_EQ (list.tempo, 96.0);
    ASSERT_EQ (list.notes.size(), 3u);
    EXPECT_EQ (list.notes[0].noteNumber, 48);
    EXPECT_EQ (list.notes[0].velocity, NoteList::kDefaultVelocity);
    EXPECT_EQ (list.notes[1].noteNumber, 51);
    EXPECT_EQ (list.notes[1].velocity, 80);
    EXPECT_EQ (list.notes[2].startBeat, 1.5);
    // The last note starts at 1.5 and lasts 0.5, so the list ends at beat 2.
    EXPECT_EQ (list.getEndBeat(), 2.0);
}

TEST (NoteList, BadEntriesAreNamedAndChangeNothing)
{
    // A line number is expected when the text has several lines, while entries split by a
    // semicolon are named by their own text. Zero is refused as a velocity, so the valid ones are
    // whole numbers from 1 to 127.
    const struct { const char* text; const char* message; } cases[] = {
        { "0 C3", "a note is a start, a note, a length" },
        { "0 C3 1 100 7", "a note is a start, a note, a length" },
        { "-1 C3 1", "\"-1\" is no start beat" },
        { "1e3 C3 1", "\"1e3\" is no start beat" },
        { "0 X3 1", "\"X3\" is no note" },
        { "0 C3 0", "\"0\" is no length" },
        { "0 C3 1 0", "\"0\" is no velocity" },
        { "0 C3 1 128", "\"128\" is no velocity" },
        { "0 C3 1 64.5", "\"64.5\" is no velocity" },
        { "tempo 0", "a tempo is one number from 20 to 400" },
        { "tempo fast", "a tempo is one number" },
        { "0 C3 1\n1 D3 1\n2 E3 x", "line 3: \"2 E3 x\"" },
        { "0 C3 1; 1 Z3 1", "\"1 Z3 1\": \"Z3\" is no note" },
    };
    for (const auto& c : cases)
    {
        NoteList list;
        // A tempo that none of the texts sets, so a change made before the failure would show.
        list.tempo = 77.0;
        const auto result = parseNoteList (c.text, list);
        ASSERT_TRUE (result.failed()) << c.text;
        EXPECT_TRUE (result.getErrorMessage().contains (c.message)) << c.text << ": " << result.getErrorMessage();
        EXPECT_EQ (list.tempo, 77.0) << c.text;
        EXPECT_TRUE (list.notes.empty()) << c.text;
    }
}

TEST (NoteList, MidiFilesReadBackAsWritten)
{
    NoteList list;
    // The second C starts on the tick the first one ends: its end must come first.
    ASSERT_TRUE (parseNoteList ("tempo 90\n0 C3 1 90\n1 C3 0.5\n1 G3 2 30", list).wasOk());

    juce::MemoryOutputStream written;
    ASSERT_TRUE (makeMidiFile (list).writeTo (written, 1));
    // The stream reads the written bytes in place without copying them, so the output stream must
    // outlive it.
    juce::MemoryInputStream input (written.getData(), written.getDataSize(), false);
    juce::MidiFile file;
    ASSERT_TRUE (file.readFrom (input));

    EXPECT_EQ (file.getTimeFormat(), kNoteListTicksPerBeat);
    ASSERT_EQ (file.getNumTracks(), 1);
    juce::MidiMessageSequence tempos;
    file.findAllTempoEvents (tempos);
    ASSERT_EQ (tempos.getNumEvents(), 1);
    // The file stores whole microseconds per beat, and 60000000 / 90 is not whole, so the tempo
    // comes back only nearly 90.
    EXPECT_NEAR (60.0 / tempos.getEventPointer (0)->message.getTempoSecondsPerQuarterNote(), 90.0, 1.0e-3);

    // From here the time stamps are seconds, worked out from the tempo event checked above.
    file.convertTimestampTicksToSeconds();
    const double beat = 60.0 / 90.0;
    struct Event { bool on; int note; double seconds; int velocity; };
    // At beat 1 three events share a time, and their order matters: were the first C's end to
    // follow the second C's start, it would cut the new note off. Note ends carry velocity 0 here
    // by this test's own convention.
    const Event expected[] = {
        { true, 48, 0.0, 90 }, { false, 48, beat, 0 }, { true, 48, beat, 100 }, { true, 55, beat, 30 },
        { false, 48, 1.5 * beat, 0 }, { false, 55, 3.0 * beat, 0 },
    };

    std::vector<Event> found;
    // The track also holds events that are not notes, such as the tempo, and these are passed
    // over.
    for (const auto* event : *file.getTrack (0))
        if (event->message.isNoteOnOrOff())
            found.push_back ({ event->message.isNoteOn(), event->message.getNoteNumber(), event->message.getTimeStamp(),
                               event->message.isNoteOn() ? event->message.getVelocity() : 0 });

    ASSERT_EQ (found.size(), std::size (expected));
    for (size_t i = 0; i < found.size(); ++i)
    {
        EXPECT_EQ (found[i].on, expected[i].on) << i;
        EXPECT_EQ (found[i].note, expected[i].note) << i;
        EXPECT_NEAR (found[i].seconds, expected[i].seconds, 1.0e-5) << i;   // the tempo is whole microseconds a beat
        EXPECT_EQ (found[i].velocity, expected[i].velocity) << i;
    }
    EXPECT_NEAR (file.getLastTimestamp(), 3.0 * beat, 1.0e-5) << "the track ends with its last note";
}
