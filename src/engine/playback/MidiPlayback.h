#pragma once

// Example playback: a short MIDI sequence played sample-accurately inside the
// audio source's callback, optionally looped over whole bars, with a
// metronome click on every beat. One instance lives in each audio source.
//
// Per block the audio source calls, on the audio thread:
//   processBlock (synthEvents, n)  after the device MIDI went into synthEvents:
//       serves the requests (notes off, stop) and adds this block's sequence
//       events to synthEvents and the clicks to the metronome's own events;
//       an example that ends without loop adds the notes-off of a stop after
//       its last event, so that no note it started rings on;
//   renderMetronome (buffer, o, n) after the synth has rendered: the clicks,
//       added into samples o to o + n - 1 under the metronome's lock.
// prepare() comes first, before rendering starts (prepareToPlay).
//
// The audio thread never grows an event buffer. The audio source has the
// synth's (synthEvents) sized by prepareEventBuffer before rendering starts;
// a sequence set later that needs more brings a larger buffer along, made on
// the message thread, which processBlock swaps in at the block that takes
// the sequence over (the old one goes back with the sequence it replaced).
//
// The screens set the flags directly and call togglePlayback, setSequence,
// loadMidiFile and setTempo on the message thread. The playback position
// belongs to the audio thread: the message thread asks for a rewind through a
// flag served at the start of the next block. A new sequence is handed over at
// a block boundary (SequenceHandover). The play-button update at the end of a
// sequence without loop is left in a flag for the message thread, never made
// from the audio thread: a timer polls it while an example plays (posting a
// message from the audio thread could allocate or block), and also frees the
// sequences the audio thread has put down.

#include <atomic>
#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_events/juce_events.h>
#include "Metronome.h"
#include "PlaybackTiming.h"
#include "SequenceHandover.h"

namespace tonequill
{

class PlaybackCallbacks;

class MidiPlayback : private juce::Timer
{
public:
    /** The callbacks must outlive the playback. */
    explicit MidiPlayback (PlaybackCallbacks& callbacks);

    /** Message thread, once the audio thread no longer calls in. A play-button
        update not yet delivered is dropped. */
    ~MidiPlayback() override;

    // Flags the screens set and read directly; the audio thread reads them once per block.
    std::atomic<bool> metronomeOn { false };      // the click sounds only while set
    std::atomic<bool> lfoResyncPending { false }; // the next click re-aligns the LFOs
    std::atomic<bool> loop { false };             // a sequence that ends starts again
    std::atomic<bool> playing { false };
    std::atomic<bool> stopRequest { false };      // while not playing: all notes off on 16 channels next block
    std::atomic<bool> notesOffRequest { false };  // all notes off next block, back to the start, LFOs re-aligned
    std::atomic<bool> playbackAllowed { true };   // togglePlayback does nothing while clear

    // The names the course screens give the two requests.
    std::atomic<bool>& allNotesOffRequest = stopRequest;
    std::atomic<bool>& restartRequest = notesOffRequest;

    /** The click sampler (its first voice's gain is the quiz's metronome volume). */
    Metronome metronome;

    /** Room in the synth's event buffer for what a block gets from outside
        the sequence: more than a second of MIDI at the speed of a MIDI cable
        from the input devices, the on-screen keyboard and the notes-off. */
    static constexpr std::size_t kOutsideEventBytes = 16384;

    /** Before rendering starts (may allocate): the sample rate for positions,
        the loop length and the metronome; the longest block to expect; room
        for the clicks of a block. */
    void prepare (double sampleRate, int maximumBlockSize);

    /** After prepare, before rendering starts (may allocate): gives the
        synth's event buffer, the one processBlock is given, the room that no
        block of up to the prepared size outgrows: kOutsideEventBytes and the
        most any sequence set so far can add to one block. */
    void prepareEventBuffer (juce::MidiBuffer& synthEvents);

    /** Audio thread, once per block of numSamples (at most the prepared
        size): requests, clicks and the sequence's events, at offsets 0 to
        numSamples - 1 of the block. Where a new sequence brought a larger
        buffer, synthEvents takes its storage over, keeping its events. */
    void processBlock (juce::MidiBuffer& synthEvents, int numSamples) noexcept;

    /** Audio thread, after processBlock: the block's clicks added into
        samples startSample to startSample + numSamples - 1 of the output. */
    void renderMetronome (juce::AudioBuffer<float>& output, int startSample, int numSamples);

    /** Message thread: starts a stopped example or stops a playing one; does
        nothing while playback is not allowed. updateIcons and updateFlag say
        whether the play-button host hears of it (setPlaying, setPlayButtonFlag). */
    void togglePlayback (bool updateIcons, bool updateFlag);

    /** The loop length and beat length from the newest sequence's last event,
        the tempo and the sample rate. */
    void updateLoopLength();

    /** Message thread: a copy of the sequence (time stamps in seconds) becomes
        the one to play, from the next block on and from its start; the loop
        length follows it. */
    void setSequence (const juce::MidiMessageSequence& sequence);

    /** Message thread: the file's first tempo event sets the tempo (120 when it
        has none) and its example sequence (makeExampleSequence: its first
        track, or all its tracks merged when the first holds no note) becomes
        the one to play, with the loop length that follows from it. Time
        stamps must already be in seconds. A file without tracks changes
        nothing and returns false. */
    bool loadMidiFile (const juce::MidiFile& file);

    /** Beats per minute, clamped to kMinTempo..kMaxTempo; the loop length follows. */
    void setTempo (double beatsPerMinute);
    double getTempo() const noexcept            { return tempo.load(); }

    SampleCount getLoopLength() const noexcept      { return loopLength.load(); }
    SampleCount getSamplesPerBeat() const noexcept  { return samplesPerBeat.load(); }

private:
    // Audio thread only. Samples, except the event index.
    struct Position
    {
        SampleCount sequencePosition = 0;   // the block's start on the sequence's time line
        SampleCount nextEvent = 0;
        SampleCount nextBeat = 0;
        SampleCount metronomePosition = 0;  // the block's start on the metronome's time line
        int eventIndex = 0;
        SampleCount loopOffset = 0;         // where the current pass starts, relative to sequencePosition's origin
    };

    /** Message thread: delivers the end of a sequence to the play-button host,
        frees put-down sequences, and stops once there is nothing to wait for. */
    void timerCallback() override;
    std::size_t getEventBufferBytes() const noexcept;
    void takeEventRoom (juce::MidiBuffer& synthEvents) noexcept;
    void playBlock (juce::MidiBuffer& synthEvents, int numSamples) noexcept;
    void addClicks (int numSamples, SampleCount loopSamples) noexcept;
    void endOfSequence() noexcept;
    bool addSequenceEvents (juce::MidiBuffer& synthEvents, int numSamples, SampleCount loopSamples) noexcept;

    PlaybackCallbacks& callbacks;
    SequenceHandover sequences;
    juce::MidiBuffer clickEvents;
    Position position;
    std::size_t eventBufferBytes = 0;   // what the synth's event buffer holds; the audio thread's once rendering runs

    std::atomic<bool> rewindRequest { false };
    std::atomic<bool> globalLfoRestartRequest { false };
    std::atomic<bool> endOfSequenceReached { false };  // set before playing is cleared

    std::atomic<double> tempo { kDefaultTempo };
    std::atomic<double> sampleRate { 44100.0 };     // until prepare() gives the device's
    std::atomic<double> lastEventSeconds { 0.0 };   // of the newest sequence
    std::atomic<SampleCount> loopLength { 1 };
    std::atomic<SampleCount> samplesPerBeat { 1 };
    std::atomic<int> maximumBlockSize { 0 };
    std::atomic<std::size_t> largestPassBytes { 0 };  // of every sequence set so far

    JUCE_DECLARE_NON_COPYABLE (MidiPlayback)
};

} // namespace tonequill
