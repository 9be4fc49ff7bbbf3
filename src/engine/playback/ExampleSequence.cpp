#include "ExampleSequence.h"

namespace tonequill
{

namespace
{
    bool holdsNotes (const juce::MidiMessageSequence& track)
    {
        for (const auto* event : track)
            if (event->message.isNoteOn())
                return true;

        return false;
    }
}

juce::MidiMessageSequence makeExampleSequence (const juce::MidiFile& file)
{
    if (file.getNumTracks() == 0)
        return {};

    const auto& first = *file.getTrack (0);
    juce::MidiMessageSequence sequence;

    if (holdsNotes (first))
    {
        sequence = first;
    }
    else
    {
        // addSequence keeps the order of events at one time, so earlier tracks come first.
        for (int track = 0; track < file.getNumTracks(); ++track)
            sequence.addSequence (*file.getTrack (track), 0.0);
    }

    sequence.updateMatchedPairs();
    return sequence;
}

} // namespace tonequill
