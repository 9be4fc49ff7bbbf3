/*
 * Plays one sound file at a time through the owner's mixer: loadFile stops and detaches the old
 * source before it opens the new one, and playFromStart rewinds and starts whatever is loaded.
 */
#include "ResponsePlayer.h"

#include "VoiceSilence.h"

namespace tonequill
{

ResponsePlayer::ResponsePlayer (SynthHostOwner& owner)
    : mixer (owner.getMixer()),
      deviceManager (owner.getDeviceManager())
{
    formats.registerBasicFormats();
    // False keeps the mixer from deleting the player, which it does not own.
    mixer.addInputSource (this, false);
}

ResponsePlayer::~ResponsePlayer()
{
    stopPlaying();
    mixer.removeInputSource (this);

    // The transport's own destructor would release a source already gone.
    setSource (nullptr);
}

ResponsePlayer::Loaded ResponsePlayer::loadFile (const juce::File& file, float newGain)
{
    stopPlaying();
    setSource (nullptr);
    // The transport holds a bare pointer to the reader source, so it is detached above before the
    // source is destroyed here.
    readerSource.reset();

    if (file == juce::File() || ! file.existsAsFile())
        return Loaded::missing;

    std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (file));

    if (reader == nullptr)
        return Loaded::unreadable;

    const auto fileSampleRate = reader->sampleRate;
    // The reader source takes over the reader and deletes it; the rate was read while the pointer
    // was still held.
    readerSource = std::make_unique<juce::AudioFormatReaderSource> (reader.release(), true);
    setSource (readerSource.get(), 0, nullptr, fileSampleRate);
    setGain (newGain);
    return Loaded::yes;
}

void ResponsePlayer::playFromStart()
{
    setPosition (0.0);
    start();
}

void ResponsePlayer::stopPlaying()
{
    if (! isPlaying())
        return;

    if (isAudioDeviceRunning (deviceManager))
        stop();
    else
        setSource (nullptr);
}

} // namespace tonequill
