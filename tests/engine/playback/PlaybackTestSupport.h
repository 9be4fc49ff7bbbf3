#pragma once

// Fakes and a block runner for the playback tests: callbacks that count what
// playback asks of the synth and the host, a play-button host that records its
// calls and the thread they came on, a test sample written as a WAV file, and
// a runner that plays blocks the way the audio source does and keeps the
// events and the metronome's output on one absolute time line.

#include <atomic>
#include <thread>
#include <vector>
#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_events/juce_events.h>
#include "engine/playback/MidiPlayback.h"
#include "engine/playback/PlayButtonHost.h"
#include "engine/playback/PlaybackCallbacks.h"

namespace tonequill::test
{

class RecordingPlayButtonHost : public PlayButtonHost
{
public:
    struct Call
    {
        juce::String name;
        int value;
        bool onMessageThread;
        bool operator== (const Call& other) const { return name == other.name && value == other.value && onMessageThread == other.onMessageThread; }
    };

    std::vector<Call> calls;

    void setPlaying (bool playing) override     { record ("setPlaying", playing ? 1 : 0); }
    void setPlayButtonFlag (int flag) override  { record ("setPlayButtonFlag", flag); }

private:
    void record (const char* name, int value)
    {
        calls.push_back ({ name, value, juce::MessageManager::getInstance()->isThisTheMessageThread() });
    }
};

class FakePlaybackCallbacks : public PlaybackCallbacks
{
public:
    std::atomic<int> allSoundOffCount { 0 }, globalLfoRestarts { 0 }, allLfoRestarts { 0 }, wheelResets { 0 };
    std::atomic<bool> lfoSyncOn { true };
    PlayButtonHost* host = nullptr;

    void allSoundOff() override                     { ++allSoundOffCount; }
    void restartGlobalLfo() override                { ++globalLfoRestarts; }
    bool isLfoSyncOn() override                     { return lfoSyncOn.load(); }
    void restartAllLfos() override                  { ++allLfoRestarts; }
    void resetWheels() override                     { ++wheelResets; }
    PlayButtonHost* getPlayButtonHost() override    { return host; }
};

/** Runs the message loop until the condition holds or the time is up; returns the condition. */
template <typename Condition>
bool runMessageLoopUntil (Condition condition, int timeoutMilliseconds = 5000)
{
    const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMilliseconds;

    while (! condition() && juce::Time::getMillisecondCounter() < deadline)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (5);

    return condition();
}

/** Writes the channels as a 32-bit float WAV file (exact sample values). */
inline bool writeTestSample (const juce::File& file, const std::vector<std::vector<float>>& channels, double sampleRate)
{
    file.deleteFile();
    auto stream = file.createOutputStream();

    if (stream == nullptr)
        return false;

    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (stream.get(), sampleRate,
                                                                          (unsigned int) channels.size(), 32, {}, 0));
    if (writer == nullptr)
        return false;

    stream.release(); // the writer owns it now
    juce::AudioBuffer<float> buffer ((int) channels.size(), (int) channels[0].size());

    for (size_t c = 0; c < channels.size(); ++c)
        buffer.copyFrom ((int) c, 0, channels[c].data(), (int) channels[c].size());

    return writer->writeFromAudioSampleBuffer (buffer, 0, buffer.getNumSamples());
}

/** One frame at full scale followed by silence: each click shows as one sample
    of the voice's gain in the output. */
inline bool writeImpulseSample (const juce::File& file, double sampleRate)
{
    std::vector<float> impulse (8, 0.0f);
    impulse[0] = 1.0f;
    return writeTestSample (file, { impulse }, sampleRate);
}

struct TimedMessage
{
    int sample;
    juce::MidiMessage message;
};

/** Plays blocks as the audio source does: playback fills the synth's events,
    then the metronome renders into the block at a device-buffer offset. */
class PlaybackRun
{
public:
    PlaybackRun (MidiPlayback& playbackToRun, int blockSizeToUse, int outputChannels = 2, int deviceOffset = 0)
        : playback (playbackToRun), blockSize (blockSizeToUse), offset (deviceOffset),
          device (outputChannels, deviceOffset + blockSizeToUse)
    {
        events.ensureSize (4096);
    }

    /** Plays whole blocks until at least numSamples more have passed. */
    void run (int numSamples)
    {
        for (int done = 0; done < numSamples; done += blockSize)
            runBlock();
    }

    /** One block; returns its events at block offsets. */
    const juce::MidiBuffer& runBlock()
    {
        events.clear();
        device.clear();
        playback.processBlock (events, blockSize);
        playback.renderMetronome (device, offset, blockSize);

        for (const auto metadata : events)
            messages.push_back ({ elapsed + metadata.samplePosition, metadata.getMessage() });

        for (int c = 0; c < device.getNumChannels(); ++c)
        {
            auto& out = c == 0 ? left : right;
            if (c < 2)
                out.insert (out.end(), device.getReadPointer (c, offset), device.getReadPointer (c, offset) + blockSize);
        }

        untouched = untouched && device.getMagnitude (0, offset) == 0.0f;
        elapsed += blockSize;
        return events;
    }

    std::vector<int> noteOnSamples (int note = -1) const
    {
        std::vector<int> result;
        for (const auto& m : messages)
            if (m.message.isNoteOn() && (note < 0 || m.message.getNoteNumber() == note))
                result.push_back (m.sample);
        return result;
    }

    /** Where the output (channel 0) rises above the threshold after being below it. */
    std::vector<int> onsets (float threshold = 0.01f) const
    {
        std::vector<int> result;
        for (size_t i = 0; i < left.size(); ++i)
            if (std::abs (left[i]) > threshold && (i == 0 || std::abs (left[i - 1]) <= threshold))
                result.push_back ((int) i);
        return result;
    }

    MidiPlayback& playback;
    const int blockSize, offset;
    juce::AudioBuffer<float> device;
    juce::MidiBuffer events;
    std::vector<TimedMessage> messages;
    std::vector<float> left, right;
    int elapsed = 0;
    bool untouched = true;  // nothing was written before the device offset
};

/** A sequence of (seconds, message) pairs. */
inline juce::MidiMessageSequence makeSequence (std::initializer_list<std::pair<double, juce::MidiMessage>> events)
{
    juce::MidiMessageSequence sequence;
    for (const auto& [seconds, message] : events)
        sequence.addEvent (juce::MidiMessage (message, seconds));
    return sequence;
}

inline juce::MidiMessage on (int note)   { return juce::MidiMessage::noteOn (1, note, (juce::uint8) 100); }
inline juce::MidiMessage off (int note)  { return juce::MidiMessage::noteOff (1, note); }

} // namespace tonequill::test
