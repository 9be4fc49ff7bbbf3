// Build-time writer of the demo course's example sequences: standard MIDI
// files made from the note lists below, one track each holding the tempo,
// the metre and the notes (the engine plays a file's first track), written
// into each challenge lesson's Midi/ folder of the content tree:
//   <content>/Tonequill/Challenges/The Groundwork/<level>/<lesson>/Midi/<name>.mid
//
// Usage: tonequill_sequence_maker <absolute content folder>

#include <iostream>
#include <vector>
#include <juce_audio_basics/juce_audio_basics.h>

namespace
{
    constexpr int kTicksPerBeat = 480;
    constexpr int kVelocity = 100;
    constexpr int kChannel = 1;
    constexpr int kBeatsPerBar = 4;

    struct Note
    {
        int midiNote;
        double beat;        // where it starts
        double beats;       // how long it is held
    };

    struct Sequence
    {
        const char* lessonFolder;   // under Challenges/The Groundwork/
        const char* name;
        double beatsPerMinute;
        int bars;
        std::vector<Note> notes;
    };

    constexpr const char* kFilterLesson = "01 Meet the Synth/02 Opening the Filter";
    constexpr const char* kWaveLesson = "02 Shaping Waves/01 Picking a Wave";

    const Sequence kSequences[] {
        // Low notes held long enough to hear the filter's colour.
        { kFilterLesson, "Filter Walk", 100.0, 2,
          { { 48, 0, 0.9 }, { 55, 1, 0.9 }, { 58, 2, 0.9 }, { 60, 3, 0.9 },
            { 63, 4, 1.9 }, { 60, 6, 0.9 }, { 55, 7, 0.9 } } },
        { kFilterLesson, "Filter Chords", 90.0, 2,
          { { 48, 0, 1.9 }, { 55, 0, 1.9 }, { 63, 0, 1.9 },
            { 46, 2, 1.9 }, { 53, 2, 1.9 }, { 62, 2, 1.9 },
            { 44, 4, 1.9 }, { 51, 4, 1.9 }, { 60, 4, 1.9 },
            { 43, 6, 1.9 }, { 50, 6, 1.9 }, { 59, 6, 1.9 } } },

        // One tune per wave, in the middle of the keyboard where waves differ most.
        { kWaveLesson, "Pulse", 110.0, 2,
          { { 60, 0, 0.45 }, { 62, 0.5, 0.45 }, { 64, 1, 0.45 }, { 67, 1.5, 0.45 }, { 69, 2, 0.95 },
            { 67, 3, 0.95 }, { 64, 4, 0.45 }, { 62, 4.5, 0.45 }, { 60, 5, 0.95 }, { 55, 6, 1.9 } } },
        { kWaveLesson, "Triangle", 96.0, 2,
          { { 67, 0, 0.9 }, { 64, 1, 0.9 }, { 60, 2, 0.9 }, { 64, 3, 0.9 },
            { 67, 4, 0.9 }, { 72, 5, 0.9 }, { 67, 6, 1.9 } } },
        { kWaveLesson, "Sine", 84.0, 2,
          { { 72, 0, 1.9 }, { 71, 2, 0.9 }, { 67, 3, 0.9 }, { 69, 4, 1.9 }, { 64, 6, 1.9 } } },
    };

    int ticks (double beats)
    {
        return juce::roundToInt (beats * kTicksPerBeat);
    }

    juce::MidiFile makeFile (const Sequence& sequence)
    {
        juce::MidiMessageSequence track;
        track.addEvent (juce::MidiMessage::tempoMetaEvent (juce::roundToInt (60.0e6 / sequence.beatsPerMinute)), 0.0);
        track.addEvent (juce::MidiMessage::timeSignatureMetaEvent (kBeatsPerBar, 4), 0.0);

        for (const auto& note : sequence.notes)
        {
            track.addEvent (juce::MidiMessage::noteOn (kChannel, note.midiNote, (juce::uint8) kVelocity),
                            ticks (note.beat));
            track.addEvent (juce::MidiMessage::noteOff (kChannel, note.midiNote),
                            ticks (note.beat + note.beats));
        }

        // The end of the last bar, so that a looped example keeps its metre.
        track.addEvent (juce::MidiMessage::endOfTrack(), ticks (sequence.bars * kBeatsPerBar));
        track.updateMatchedPairs();

        juce::MidiFile file;
        file.setTicksPerQuarterNote (kTicksPerBeat);
        file.addTrack (track);
        return file;
    }

    // Written through a temporary file and a rename.
    bool writeFile (const juce::MidiFile& midi, const juce::File& target)
    {
        if (! target.getParentDirectory().createDirectory())
            return false;

        juce::TemporaryFile temporary (target);
        {
            juce::FileOutputStream out (temporary.getFile());

            if (out.failedToOpen() || ! midi.writeTo (out))
                return false;

            out.flush();

            if (out.getStatus().failed())
                return false;
        }

        return temporary.overwriteTargetFileWithTemporary();
    }
}

int main (int argc, char** argv)
{
    if (argc != 2 || ! juce::File::isAbsolutePath (argv[1]))
    {
        std::cerr << "usage: tonequill_sequence_maker <absolute content folder>\n";
        return 2;
    }

    const auto course = juce::File (argv[1]).getChildFile ("Tonequill/Challenges/The Groundwork");
    bool written = true;

    for (const auto& sequence : kSequences)
    {
        const auto target = course.getChildFile (sequence.lessonFolder).getChildFile ("Midi")
                                  .getChildFile (juce::String (sequence.name) + ".mid");

        if (! writeFile (makeFile (sequence), target))
        {
            std::cerr << "could not write " << target.getFullPathName() << "\n";
            written = false;
        }
    }

    return written ? 0 : 1;
}
