#include "MidiPlayback.h"

#include "PlayButtonHost.h"
#include "PlaybackCallbacks.h"

namespace tonequill
{

namespace
{
    constexpr int kClickChannel = 1;
    constexpr juce::uint8 kClickVelocity = 127;
    constexpr int kNumMidiChannels = 16;

    // Room for the clicks of one block: a few events of nine bytes each at
    // any tempo the playback allows.
    constexpr int kClickEventBytes = 1024;

    // How often the message thread looks for the end of a sequence while an
    // example plays: the play button changes within this time.
    constexpr int kEndPollMilliseconds = 20;

    void addAllNotesOff (juce::MidiBuffer& events) noexcept
    {
        for (int channel = 1; channel <= kNumMidiChannels; ++channel)
            events.addEvent (juce::MidiMessage::allNotesOff (channel), 0);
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

void MidiPlayback::prepare (double newSampleRate, int)
{
    sampleRate = newSampleRate;
    updateLoopLength();
    metronome.setCurrentPlaybackSampleRate (newSampleRate);
    clickEvents.ensureSize (kClickEventBytes);
}

//==============================================================================
void MidiPlayback::processBlock (juce::MidiBuffer& synthEvents, int numSamples) noexcept
{
    clickEvents.clear();

    if (numSamples <= 0)
        return;

    if (sequences.takeOffer())
        position = {};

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

void MidiPlayback::playBlock (juce::MidiBuffer& synthEvents, int numSamples) noexcept
{
    const int loopSamples = loopLength.load();

    addClicks (numSamples, loopSamples);
    const bool ended = addSequenceEvents (synthEvents, numSamples, loopSamples);
    position.sequencePosition += numSamples;

    if (ended)
    {
        const int loopOffset = position.loopOffset;
        position = {};
        position.loopOffset = loopOffset;
    }
}

void MidiPlayback::addClicks (int numSamples, int loopSamples) noexcept
{
    const int beat = samplesPerBeat.load();
    auto& p = position;

    while (p.nextBeat - p.metronomePosition < numSamples && playing.load())
    {
        const int offset = juce::jlimit (0, numSamples - 1, p.nextBeat - p.metronomePosition);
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

bool MidiPlayback::addSequenceEvents (juce::MidiBuffer& synthEvents, int numSamples, int loopSamples) noexcept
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
        p.nextEvent = toSamplePosition (p.loopOffset + event.message.getTimeStamp() * rate);

        if (p.nextEvent - p.sequencePosition >= numSamples)
            break;

        synthEvents.addEvent (event.message, juce::jlimit (0, numSamples - 1, p.nextEvent - p.sequencePosition));

        if (++p.eventIndex >= numEvents)
        {
            if (! loop.load())
            {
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
    setSequence (*file.getTrack (0));
    return true;
}

void MidiPlayback::setTempo (double beatsPerMinute)
{
    tempo = clampTempo (beatsPerMinute);
    updateLoopLength();
}

} // namespace tonequill
