#include "MidiPlayback.h"

#include "ExampleSequence.h"
#include "PlayButtonHost.h"
#include "PlaybackCallbacks.h"

namespace tonequill
{

namespace
{
    constexpr int kClickChannel = 1;
    constexpr juce::uint8 kClickVelocity = 127;
    constexpr int kNumMidiChannels = 16;

    // A click in a MIDI buffer: its sample position, its size and a note-on.
    constexpr std::size_t kClickEventBytes = sizeof (juce::int32) + sizeof (juce::uint16) + 3;

    // How often the message thread looks for the end of a sequence while an
    // example plays: the play button changes within this time.
    constexpr int kEndPollMilliseconds = 20;

    void addAllNotesOff (juce::MidiBuffer& events, int offset = 0) noexcept
    {
        for (int channel = 1; channel <= kNumMidiChannels; ++channel)
            events.addEvent (juce::MidiMessage::allNotesOff (channel), offset);
    }

    int toBlockOffset (SampleCount offset, int numSamples) noexcept
    {
        return (int) juce::jlimit (SampleCount (0), SampleCount (numSamples - 1), offset);
    }
}

MidiPlayback::MidiPlayback (PlaybackCallbacks& callbacksToUse)
    : metronome (metronomeOn, lfoResyncPending, callbacksToUse),
      callbacks (callbacksToUse)
{
    updateLoopLength();
}

MidiPlayback::~MidiPlayback()
{
    stopTimer();
}

void MidiPlayback::prepare (double newSampleRate, int newMaximumBlockSize)
{
    sampleRate = newSampleRate;
    maximumBlockSize = std::max (0, newMaximumBlockSize);
    updateLoopLength();
    metronome.setCurrentPlaybackSampleRate (newSampleRate);

    // At the fastest tempo, a click on every beat the block reaches and one more.
    const auto shortestBeat = computeLoopTiming (0.0, kMaxTempo, newSampleRate).samplesPerBeat;
    clickEvents.ensureSize (kClickEventBytes * (std::size_t) (maximumBlockSize.load() / shortestBeat + 2));
}

std::size_t MidiPlayback::getEventBufferBytes() const noexcept
{
    return kOutsideEventBytes + getBlockEventBytes (largestPassBytes.load(), maximumBlockSize.load(), sampleRate.load());
}

void MidiPlayback::prepareEventBuffer (juce::MidiBuffer& synthEvents)
{
    eventBufferBytes = std::max (eventBufferBytes, getEventBufferBytes());
    synthEvents.ensureSize (eventBufferBytes);
}

//==============================================================================
void MidiPlayback::processBlock (juce::MidiBuffer& synthEvents, int numSamples) noexcept
{
    clickEvents.clear();

    if (numSamples <= 0)
        return;

    if (sequences.takeOffer())
    {
        position = {};
        takeEventRoom (synthEvents);
    }

    // Read before the rewind, so that a start made meanwhile finds the position rewound.
    const bool isPlaying = playing.load();

    if (rewindRequest.exchange (false))
        position = {};

    if (isPlaying && globalLfoRestartRequest.exchange (false))
        callbacks.restartGlobalLfo();

    if (notesOffRequest.exchange (false))
    {
        lfoResyncPending = true;
        addAllNotesOff (synthEvents);
        position = {};
    }
    else if (! isPlaying)
    {
        if (stopRequest.exchange (false))
            addAllNotesOff (synthEvents);
    }
    else
    {
        playBlock (synthEvents, numSamples);
    }
}

void MidiPlayback::takeEventRoom (juce::MidiBuffer& synthEvents) noexcept
{
    auto& next = *sequences.current();

    if (next.eventRoomBytes <= eventBufferBytes)
        return;

    // Within the room's storage: nothing is allocated.
    next.eventRoom.addEvents (synthEvents, 0, -1, 0);
    synthEvents.swapWith (next.eventRoom);
    next.eventRoom.clear();
    std::swap (eventBufferBytes, next.eventRoomBytes);
}

void MidiPlayback::playBlock (juce::MidiBuffer& synthEvents, int numSamples) noexcept
{
    const auto loopSamples = loopLength.load();

    addClicks (numSamples, loopSamples);
    const bool ended = addSequenceEvents (synthEvents, numSamples, loopSamples);
    position.sequencePosition += numSamples;

    if (ended)
    {
        const auto loopOffset = position.loopOffset;
        position = {};
        position.loopOffset = loopOffset;
    }
}

void MidiPlayback::addClicks (int numSamples, SampleCount loopSamples) noexcept
{
    const auto beat = samplesPerBeat.load();
    auto& p = position;

    while (p.nextBeat - p.metronomePosition < numSamples && playing.load())
    {
        const int offset = toBlockOffset (p.nextBeat - p.metronomePosition, numSamples);
        clickEvents.addEvent (juce::MidiMessage::noteOn (kClickChannel, kWoodblockRootNote, kClickVelocity), offset);
        p.nextBeat += beat;
    }

    p.metronomePosition += numSamples;

    // Both time lines move together, so the clicks keep their spacing across the loop's end.
    if (p.nextBeat > loopSamples)
    {
        p.nextBeat -= loopSamples;
        p.metronomePosition -= loopSamples;
    }
}

bool MidiPlayback::addSequenceEvents (juce::MidiBuffer& synthEvents, int numSamples, SampleCount loopSamples) noexcept
{
    const auto* sequence = sequences.current();
    const int numEvents = sequence != nullptr ? sequence->numEvents : 0;

    // An empty sequence plays nothing: it ends at once, or loops in silence
    // while the metronome keeps the beat.
    if (numEvents == 0)
    {
        if (loop.load())
            return false;

        endOfSequence();
        return true;
    }

    const double rate = sampleRate.load();
    auto& p = position;

    while (p.nextEvent - p.sequencePosition < numSamples && playing.load())
    {
        const auto& event = *sequence->events.getEventPointer (juce::jmin (p.eventIndex, numEvents - 1));
        p.nextEvent = toSamplePosition ((double) p.loopOffset + event.message.getTimeStamp() * rate);

        if (p.nextEvent - p.sequencePosition >= numSamples)
            break;

        const int offset = toBlockOffset (p.nextEvent - p.sequencePosition, numSamples);
        synthEvents.addEvent (event.message, offset);

        if (++p.eventIndex >= numEvents)
        {
            if (! loop.load())
            {
                // Notes the file never ends (note-ons without note-offs, a
                // held pedal) are released with its last event, as a stop
                // would release them.
                addAllNotesOff (synthEvents, offset);
                endOfSequence();
                return true;
            }

            // The next pass starts one loop length after this one; positions
            // now count from this block's start.
            p.loopOffset += loopSamples - p.sequencePosition;
            p.eventIndex = 0;
            p.nextEvent = 0;
            p.sequencePosition = 0;
        }
    }

    return false;
}

void MidiPlayback::endOfSequence() noexcept
{
    // In this order: the message thread that sees playing cleared finds the flag set.
    endOfSequenceReached = true;
    playing = false;
}

void MidiPlayback::renderMetronome (juce::AudioBuffer<float>& output, int startSample, int numSamples)
{
    if (numSamples > 0)
    {
        // A view of the block, so that the clicks' block-relative offsets fit it.
        juce::AudioBuffer<float> block (output.getArrayOfWritePointers(), output.getNumChannels(),
                                        startSample, numSamples);
        metronome.renderNextBlock (block, clickEvents, 0, numSamples);
    }

    clickEvents.clear();
}

//==============================================================================
void MidiPlayback::togglePlayback (bool updateIcons, bool updateFlag)
{
    if (! playbackAllowed.load())
        return;

    auto* host = callbacks.getPlayButtonHost();

    // Set before playing changes: the audio thread serves it in the block
    // that first sees the new state.
    rewindRequest = true;

    if (! playing.load())
    {
        globalLfoRestartRequest = true;
        playing = true;
        startTimer (kEndPollMilliseconds);

        if (updateFlag && host != nullptr)
            host->setPlayButtonFlag (1);

        if (updateIcons && host != nullptr)
            host->setPlaying (false);

        return;
    }

    callbacks.allSoundOff();
    playing = false;
    stopRequest = true;

    if (updateFlag && host != nullptr)
        host->setPlayButtonFlag (0);

    callbacks.resetWheels();

    if (updateIcons && host != nullptr)
        host->setPlaying (true);
}

void MidiPlayback::timerCallback()
{
    // Read before the end flag: once playing is seen cleared, an end the audio
    // thread reached is already flagged.
    const bool stillPlaying = playing.load();

    if (endOfSequenceReached.exchange (false))
    {
        if (auto* host = callbacks.getPlayButtonHost())
        {
            host->setPlaying (true);
            host->setPlayButtonFlag (0);
        }
    }

    const bool offerPending = sequences.hasOffer();
    sequences.collect();

    if (! stillPlaying && ! offerPending && ! sequences.hasPutDownSequence())
        stopTimer();
}

//==============================================================================
void MidiPlayback::updateLoopLength()
{
    const auto timing = computeLoopTiming (lastEventSeconds.load(), tempo.load(), sampleRate.load());
    loopLength = timing.loopLength;
    samplesPerBeat = timing.samplesPerBeat;
}

void MidiPlayback::setSequence (const juce::MidiMessageSequence& sequence)
{
    auto next = std::make_unique<PlaybackSequence> (sequence);
    lastEventSeconds = next->lastEventSeconds;

    if (next->passBytes > largestPassBytes.load())
        largestPassBytes = next->passBytes;

    next->eventRoomBytes = getEventBufferBytes();
    next->eventRoom.ensureSize (next->eventRoomBytes);
    sequences.offer (std::move (next));
    updateLoopLength();
    startTimer (kEndPollMilliseconds);  // to free the sequence it replaces
}

bool MidiPlayback::loadMidiFile (const juce::MidiFile& file)
{
    if (file.getNumTracks() == 0)
        return false;

    juce::MidiMessageSequence tempoEvents;
    file.findAllTempoEvents (tempoEvents);

    double beatsPerMinute = kDefaultTempo;

    if (tempoEvents.getNumEvents() > 0)
    {
        // A quarter note of no length is as fast as a tempo can be.
        const double secondsPerQuarter = tempoEvents.getEventPointer (0)->message.getTempoSecondsPerQuarterNote();
        beatsPerMinute = secondsPerQuarter > 0.0 ? 60.0 / secondsPerQuarter : kMaxTempo;
    }

    setTempo (beatsPerMinute);
    setSequence (makeExampleSequence (file));
    return true;
}

void MidiPlayback::setTempo (double beatsPerMinute)
{
    tempo = clampTempo (beatsPerMinute);
    updateLoopLength();
}

} // namespace tonequill
