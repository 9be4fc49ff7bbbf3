#pragma once

// Hands a new playback sequence from the message thread to the audio thread at
// a block boundary, without locks and without allocating or freeing anything
// on the audio thread.
//
// The message thread builds a sequence and offers it through one atomic slot.
// At the start of a block the audio thread takes the newest offer and puts
// the sequence it played so far down in a second slot, from which the message
// thread frees it (collect). While a put-down sequence has not been collected
// the audio thread keeps playing its current one and takes no new offer, so
// that it never has to free anything itself.

#include <atomic>
#include <memory>
#include <juce_audio_basics/juce_audio_basics.h>

namespace tonequill
{

/** A sequence ready for playback: its events with time stamps in seconds,
    and room for the synth's events of a block that plays it, made on the
    message thread for the audio thread to take over (MidiPlayback). */
struct PlaybackSequence
{
    explicit PlaybackSequence (const juce::MidiMessageSequence& source);

    juce::MidiMessageSequence events;
    int numEvents = 0;
    double lastEventSeconds = 0.0;  // 0 for an empty sequence
    std::size_t passBytes = 0;      // all its events in a MIDI buffer
    juce::MidiBuffer eventRoom;
    std::size_t eventRoomBytes = 0;
};

class SequenceHandover
{
public:
    SequenceHandover() = default;

    /** Message thread, once the audio thread no longer calls takeOffer. */
    ~SequenceHandover();

    /** Message thread: makes the sequence the next one to play. Frees a
        sequence the audio thread has put down and an earlier offer it never took. */
    void offer (std::unique_ptr<PlaybackSequence> sequence);

    /** Message thread: frees the sequence the audio thread has put down, if any. */
    void collect();

    /** Audio thread, at the start of a block: switches to the newest offer.
        Returns whether the current sequence changed. */
    bool takeOffer() noexcept;

    /** Whether a put-down sequence waits for collect(). */
    bool hasPutDownSequence() const noexcept { return putDown.load (std::memory_order_acquire) != nullptr; }

    /** Message thread: whether the audio thread has yet to take an offer. */
    bool hasOffer() const noexcept { return offered.load (std::memory_order_acquire) != nullptr; }

    /** Audio thread: the sequence being played, or null before the first one. */
    PlaybackSequence* current() const noexcept { return live; }

private:
    std::atomic<PlaybackSequence*> offered { nullptr };
    std::atomic<PlaybackSequence*> putDown { nullptr };
    PlaybackSequence* live = nullptr;

    JUCE_DECLARE_NON_COPYABLE (SequenceHandover)
};

} // namespace tonequill
