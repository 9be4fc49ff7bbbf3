/*
 * Turns each block request into sound: events from the input devices, playback and the on-screen
 * keyboard meet in one buffer, the synth renders between them, and the metronome is mixed in last.
 * Calls from the screens go on to the synth or to the host, and have no effect while the one they
 * need is null. The synth is null until setEngine supplies it. The host pointer can change at any
 * time, so each call loads it once and uses that copy for both the null test and the call.
 */
#include "SynthAudioSource.h"

namespace tonequill
{

SynthAudioSource::SynthAudioSource (juce::MidiKeyboardState* keyboardStateToUse, SynthEngineHost* hostToUse, double rate)
    : playback (*this),
      playing (playback.playing),
      loop (playback.loop),
      metronomeOn (playback.metronomeOn),
      playbackAllowed (playback.playbackAllowed),
      allNotesOffRequest (playback.allNotesOffRequest),
      restartRequest (playback.restartRequest),
      keyboardState (keyboardStateToUse),
      host (hostToUse),
      sampleRate (getUsableSampleRate (rate))
{
    // The collector needs a rate before it is used, so it and playback are made ready here and
    // again in prepareToPlay when the device's rate is known.
    midiCollector.reset (sampleRate.load());
    playback.prepare (sampleRate.load(), kMaxSubBlock);
    playback.prepareEventBuffer (synthEvents);
}

SynthAudioSource::~SynthAudioSource() = default;

// The members are replaced without a lock, so no audio callback may be running. The synth is
// declared after the tables and is therefore destroyed before this object's hold on them ends.
void SynthAudioSource::setEngine (std::shared_ptr<const SynthWavetables> tables, std::unique_ptr<MySynth> newSynth)
{
    wavetables = std::move (tables);
    synth = std::move (newSynth);
}

//==============================================================================
void SynthAudioSource::prepareToPlay (int samplesPerBlockExpected, double newRate)
{
    const double rate = getUsableSampleRate (newRate);
    sampleRate = rate;
    playback.prepare (rate, samplesPerBlockExpected);
    playback.prepareEventBuffer (synthEvents);
    midiCollector.reset (rate);

    if (synth != nullptr)
        synth->setCurrentPlaybackSampleRate (rate);
}

void SynthAudioSource::getNextAudioBlock (const juce::AudioSourceChannelInfo& info)
{
    juce::ScopedNoDenormals noDenormals;

    auto& buffer = *info.buffer;
    const int n = info.numSamples;
    if (n <= 0)
        return;

    // The range is cleared first, so the block is silent when the synth is missing or switched
    // off.
    buffer.clear (info.startSample, n);
    synthEvents.clear();

    if (midiInputOn.load (std::memory_order_relaxed))
        midiCollector.removeNextBlockOfMessages (synthEvents, n);

    playback.processBlock (synthEvents, n);

    // This runs after playback has had the buffer, so its notes light the keys too, and before the
    // synth renders, because the final true adds notes played on the screen to the same buffer.
    if (auto* keyboard = keyboardState)
        keyboard->processNextMidiBuffer (synthEvents, 0, n, true);

    if (renderOn.load (std::memory_order_relaxed) && synth != nullptr)
        renderSynth (buffer, info.startSample, n);

    // The metronome depends neither on renderOn nor on the synth being there.
    playback.renderMetronome (buffer, info.startSample, n);
}

void SynthAudioSource::renderSynth (juce::AudioBuffer<float>& buffer, int startSample, int numSamples)
{
    // Held for the whole block, so a message-thread call that takes this lock falls between
    // blocks, never between two segments.
    const juce::ScopedLock sl (synth->getLock());

    auto event = synthEvents.cbegin();
    const auto end = synthEvents.cend();

    for (int position = 0; position < numSamples;)
    {
        // Parameter changes are taken up at the start of each segment, so an event inside the
        // block also gives waiting changes an earlier chance to apply.
        synth->applyParameterChanges();

        // The segment runs to the next event inside the block, or to its end.
        // Several events on one sample leave segments of no length, which
        // render nothing.
        int segmentEnd = numSamples;
        // In a block of 256 with two events at sample 100, the loop renders 0 to 100, handles the
        // first event, renders nothing, handles the second, then renders 100 to 256. Each pass
        // uses up an event or reaches the end, so the loop finishes.
        const bool endsAtEvent = event != end && (*event).samplePosition < numSamples;
        // The maximum keeps an event stamped before the current position from giving a negative
        // length.
        if (endsAtEvent)
            segmentEnd = std::max (position, (*event).samplePosition);

        renderSegment (buffer, startSample + position, segmentEnd - position);
        position = segmentEnd;

        if (endsAtEvent)
        {
            // Handled only after the samples before it are rendered, so the event takes effect
            // from its own sample onwards.
            synth->handleMidiEvent ((*event).getMessage());
            ++event;
        }
    }

    // Events stamped at or past the block's end belong to it all the same.
    for (; event != end; ++event)
        synth->handleMidiEvent ((*event).getMessage());
}

void SynthAudioSource::renderSegment (juce::AudioBuffer<float>& buffer, int startSample, int numSamples)
{
    // The short piece comes first: 100 samples are rendered as 36 and then 64, and an empty
    // segment makes no call.
    forEachSubBlock (numSamples, [&] (int offset, int length) {
        synth->renderSubBlock (buffer, startSample + offset, length);
    });
}

//==============================================================================
void SynthAudioSource::setParameter (int index, float value)
{
    if (synth != nullptr)
        synth->setParameter (index, value);
}

void SynthAudioSource::setAllParameters (const std::array<float, kNumParameters>& values)
{
    if (synth != nullptr)
        synth->setAllParameters (values);
}

// Applies waiting changes on the calling thread instead of leaving them to the next rendered
// segment, which does not come while rendering is off. The lock keeps this out of a block in
// progress.
void SynthAudioSource::applyParameterChanges()
{
    if (synth == nullptr)
        return;

    const juce::ScopedLock sl (synth->getLock());
    synth->applyParameterChanges();
}

void SynthAudioSource::showControllerValue (const juce::String& sliderName, int value)
{
    // Only the two wheel sliders have a display in the host; other names are dropped here.
    if (sliderName != "pbSlider" && sliderName != "mwSlider")
        return;

    if (auto* h = host.load())
        h->showWheelValue (sliderName, value);
}

void SynthAudioSource::handleMidiController (int number, int value)
{
    if (auto* h = host.load())
        h->handleMidiController (number, value);
}

void SynthAudioSource::allSoundOff()
{
    if (synth != nullptr)
        synth->allSoundOff();   // takes the synthesiser lock
}

void SynthAudioSource::restartAudioDevice()
{
    if (auto* h = host.load())
        h->restartAudioDevice();
}

void SynthAudioSource::setVelocityColouring (bool on)
{
    if (auto* h = host.load())
        h->setVelocityColouring (on);
}

void SynthAudioSource::showStatusMessage (const juce::String& text)
{
    if (auto* h = host.load())
        h->showStatusMessage (text);
}

void SynthAudioSource::clearStatusMessage()
{
    if (auto* h = host.load())
        h->clearStatusMessage();
}

//==============================================================================
void SynthAudioSource::restartGlobalLfo()
{
    if (synth != nullptr)
        synth->restartGlobalLfo();
}

bool SynthAudioSource::isLfoSyncOn()
{
    // Without a synth the answer is false, so playback can ask before the engine is complete.
    return synth != nullptr && synth->isLfoSyncOn();
}

void SynthAudioSource::restartAllLfos()
{
    if (synth != nullptr)
        synth->restartAllLfos();
}

void SynthAudioSource::resetWheels()
{
    if (auto* h = host.load())
        h->resetWheels();
}

PlayButtonHost* SynthAudioSource::getPlayButtonHost()
{
    auto* h = host.load();
    return h != nullptr ? h->getPlayButtonHost() : nullptr;
}

} // namespace tonequill
