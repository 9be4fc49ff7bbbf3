#include "SequenceHandover.h"

namespace tonequill
{

PlaybackSequence::PlaybackSequence (const juce::MidiMessageSequence& source)
    : events (source)
{
    events.updateMatchedPairs();
    numEvents = events.getNumEvents();

    if (numEvents > 0)
        lastEventSeconds = events.getEndTime();

    // Each event of a MIDI buffer is its sample position, its size and its bytes.
    for (const auto* event : events)
        passBytes += sizeof (juce::int32) + sizeof (juce::uint16) + (std::size_t) event->message.getRawDataSize();
}

SequenceHandover::~SequenceHandover()
{
    delete offered.exchange (nullptr);
    delete putDown.exchange (nullptr);
    delete live;
}

void SequenceHandover::offer (std::unique_ptr<PlaybackSequence> sequence)
{
    collect();
    delete offered.exchange (sequence.release(), std::memory_order_acq_rel);
}

void SequenceHandover::collect()
{
    delete putDown.exchange (nullptr, std::memory_order_acq_rel);
}

bool SequenceHandover::takeOffer() noexcept
{
    // Only the message thread empties the put-down slot, so once it is seen
    // empty here it stays empty until this thread fills it again.
    if (hasPutDownSequence())
        return false;

    auto* next = offered.exchange (nullptr, std::memory_order_acq_rel);

    if (next == nullptr)
        return false;

    putDown.store (live, std::memory_order_release);
    live = next;
    return true;
}

} // namespace tonequill
