/*
 * Turns note-list text into notes, and notes into a MIDI file. Reading goes from lines to entries
 * to tokens, and an error found at the lowest level gains the entry and its line on the way up.
 * Notes collect in a local list that replaces the caller's only once the whole text has been read.
 * Writing rounds beats to ticks, sorts starts and ends together and lays them on one track; it
 * does not check values again, so tempo, notes and velocities must already be in range.
 */
#include "NoteList.h"

#include <algorithm>
#include <cmath>

namespace tonequill
{

namespace
{
    constexpr double kLowestTempo = 20.0;
    constexpr double kHighestTempo = 400.0;
    constexpr int kMiddleCOctave = 4;          // C4 is MIDI 60
    constexpr int kSemitonesPerOctave = 12;

    /** A plain decimal: digits with at most one point, nothing else. */
    bool readNumber (const juce::String& token, double& value)
    {
        // No sign or exponent gets through, so a number read here is never negative; ".5" and "5."
        // are accepted.
        if (token.isEmpty() || ! token.containsOnly ("0123456789.") || token == "."
            || token.indexOfChar ('.') != token.lastIndexOfChar ('.'))
            return false;

        value = token.getDoubleValue();
        return std::isfinite (value);
    }

    juce::String quoted (const juce::String& text) { return "\"" + text + "\""; }

    /** One entry's note, or why it is not one. */
    juce::Result readNote (const juce::StringArray& tokens, ListedNote& note)
    {
        if (tokens.size() < 3 || tokens.size() > 4)
            return juce::Result::fail ("a note is a start, a note, a length and perhaps a velocity");

        if (! readNumber (tokens[0], note.startBeat))
            return juce::Result::fail (quoted (tokens[0]) + " is no start beat");

        note.noteNumber = parseNoteName (tokens[1]);
        if (note.noteNumber < 0)
            return juce::Result::fail (quoted (tokens[1]) + " is no note");

        // With a length of zero the end would sort before its own start, and nothing would let the
        // note go.
        if (! readNumber (tokens[2], note.lengthBeats) || note.lengthBeats <= 0.0)
            return juce::Result::fail (quoted (tokens[2]) + " is no length");

        note.velocity = NoteList::kDefaultVelocity;
        if (tokens.size() == 4)
        {
            double velocity = 0.0;
            // Tests for a whole number before the cast, so 80.0 passes and 80.5 does not. 0 is
            // refused because MIDI reads a note-on with velocity 0 as a note-off.
            if (! readNumber (tokens[3], velocity) || velocity != std::floor (velocity) || velocity < 1.0 || velocity > 127.0)
                return juce::Result::fail (quoted (tokens[3]) + " is no velocity (1 to 127)");
            note.velocity = (int) velocity;
        }

        return juce::Result::ok();
    }

    juce::Result readEntry (const juce::String& entry, NoteList& list)
    {
        auto tokens = juce::StringArray::fromTokens (entry, " \t", "");
        tokens.removeEmptyStrings();
        if (tokens.isEmpty())
            return juce::Result::ok();

        if (tokens[0] == "tempo")
        {
            double tempo = 0.0;
            if (tokens.size() != 2 || ! readNumber (tokens[1], tempo) || tempo < kLowestTempo || tempo > kHighestTempo)
                return juce::Result::fail ("a tempo is one number from 20 to 400");
            // One tempo holds for the whole list, wherever it is written; a later one replaces it.
            list.tempo = tempo;
            return juce::Result::ok();
        }

        ListedNote note;
        auto result = readNote (tokens, note);
        if (result.wasOk())
            list.notes.push_back (note);
        return result;
    }
}

double NoteList::getEndBeat() const noexcept
{
    // Notes are kept as written, so the last one may not end last: "0 C3 4; 1 E3 1" ends at beat
    // 4, not 2.
    double end = 0.0;
    for (const auto& note : notes)
        end = std::max (end, note.startBeat + note.lengthBeats);
    return end;
}

int parseNoteName (const juce::String& name)
{
    if (name.containsOnly ("0123456789"))
    {
        // An empty name passes the test above too and is refused here. The length limit keeps
        // getIntValue from overflowing.
        const int number = name.isEmpty() || name.length() > 3 ? -1 : name.getIntValue();
        return number <= 127 ? number : -1;
    }

    static const juce::String letters ("CDEFGAB");
    static constexpr int semitones[] = { 0, 2, 4, 5, 7, 9, 11 };

    const int letter = letters.indexOfChar (name[0]);
    if (letter < 0)
        return -1;

    int position = 1;
    // "Eb3" starts from E's 4, the flat makes it 3, and octave 3 then gives (3 - 4) * 12 + 60 + 3
    // = 51.
    int note = semitones[letter];
    if (name[position] == '#')
        ++note, ++position;
    else if (name[position] == 'b')
        --note, ++position;

    const auto octave = name.substring (position);
    const bool negative = octave.startsWithChar ('-');
    const auto digits = negative ? octave.substring (1) : octave;
    if (digits.length() != 1 || ! digits.containsOnly ("0123456789"))
        return -1;

    const int octaveNumber = negative ? -digits.getIntValue() : digits.getIntValue();
    const int number = (octaveNumber - kMiddleCOctave) * kSemitonesPerOctave + 60 + note;
    // The range is checked on the finished number, not on the octave: G9 is 127 and passes, while
    // G#9 is refused.
    return number >= 0 && number <= 127 ? number : -1;
}

juce::Result parseNoteList (const juce::String& text, NoteList& list)
{
    NoteList read;
    juce::StringArray lines;
    lines.addLines (text);

    for (int i = 0; i < lines.size(); ++i)
    {
        const auto line = lines[i].upToFirstOccurrenceOf ("#", false, false);
        for (const auto& entry : juce::StringArray::fromTokens (line, ";", ""))
        {
            auto result = readEntry (entry, read);
            if (result.failed())
                return juce::Result::fail ((lines.size() > 1 ? "line " + juce::String (i + 1) + ": " : juce::String())
                                           + quoted (entry.trim()) + ": " + result.getErrorMessage());
        }
    }

    list = std::move (read);
    return juce::Result::ok();
}

juce::MidiFile makeMidiFile (const NoteList& list)
{
    const auto ticks = [] (double beats) { return std::round (beats * kNoteListTicksPerBeat); };

    struct Event
    {
        double tick;
        bool starts;
        juce::MidiMessage message;
    };

    std::vector<Event> events;
    for (const auto& note : list.notes)
    {
        const auto velocity = (juce::uint8) note.velocity;
        events.push_back ({ ticks (note.startBeat), true, juce::MidiMessage::noteOn (1, note.noteNumber, velocity) });
        // Rounds the end's own position instead of adding a rounded length to a rounded start, so
        // the two errors do not add up. A note from 1 lasting 0.5 ends at tick 1440.
        events.push_back ({ ticks (note.startBeat + note.lengthBeats), false, juce::MidiMessage::noteOff (1, note.noteNumber) });
    }

    // Ends first at a shared tick, so that a note played again right after
    // itself is not cut short by its own earlier end.
    std::stable_sort (events.begin(), events.end(), [] (const Event& a, const Event& b) {
        return a.tick < b.tick || (a.tick == b.tick && ! a.starts && b.starts);
    });

    juce::MidiMessageSequence track;
    constexpr double kMicrosecondsPerMinute = 60.0e6;
    // The tempo event holds microseconds per quarter note: tempo 96 gives 625000.
    track.addEvent (juce::MidiMessage::tempoMetaEvent ((int) std::round (kMicrosecondsPerMinute / list.tempo)), 0.0);
    track.addEvent (juce::MidiMessage::timeSignatureMetaEvent (4, 4), 0.0);

    // addEvent puts an event after those already there with the same time, so the sorted order
    // survives.
    for (const auto& event : events)
        track.addEvent (event.message, event.tick);

    // Added after the notes, so that it follows the note-offs sharing its tick.
    track.addEvent (juce::MidiMessage::endOfTrack(), ticks (list.getEndBeat()));
    track.updateMatchedPairs();

    juce::MidiFile file;
    file.setTicksPerQuarterNote (kNoteListTicksPerBeat);
    file.addTrack (track);
    return file;
}

} // namespace tonequill
