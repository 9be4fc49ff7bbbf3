#pragma once

// A film's own sound, offered as a juce::AudioSource for the owner's mixer.
//
// The decoding thread resamples the film's sound to the rate that
// prepareToPlay gives (stereo, float) and writes it into a lock-free FIFO of
// about half a second; the audio thread reads it out. On the audio thread
// there is no lock, no allocation and no waiting: an underrun plays silence,
// and the volume is ramped over one block.
//
// While this sound plays at rate 1 it is the film's clock: the samples the
// audio thread has played since the message thread's last anchor (a seek
// generation, a position, and the sample count then) give the position.
// Each run of sound the decoding thread writes after a seek starts with a
// marker (the generation, the index of its first sample in the FIFO's
// stream, and that sample's time). From the anchor and the marker the audio
// thread knows which sample belongs to the clock's time: it drops what is
// older (the sound before a seek, or what an underrun made late) and pads
// with silence what is early, so the sound stays on the picture's time.

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <juce_audio_basics/juce_audio_basics.h>
#include "lessons/video/SeqLockedValue.h"
#include "lessons/video/VideoStatus.h"

struct AVFrame;
struct SwrContext;

namespace tonequill
{

class FilmSound final : public juce::AudioSource
{
public:
    explicit FilmSound (const VideoStatus& status);
    ~FilmSound() override;

    /** The thread that starts the audio device (or the message thread when the
        source joins a running mixer); may allocate. */
    void prepareToPlay (int samplesPerBlockExpected, double sampleRate) override;
    void releaseResources() override;

    /** Audio thread. */
    void getNextAudioBlock (const juce::AudioSourceChannelInfo& info) override;

    /** Message thread: whether the film's sound is wanted at all (loaded with
        its sound on, and the film has some). */
    void setEnabled (bool shouldPlay);

    /** Any thread: whether the sound is the clock now (wanted, prepared, rate 1);
        otherwise it is muted and nothing of it is decoded. */
    bool isInCharge() const noexcept;

    /** Any thread: changes with every prepareToPlay; the decoding thread then
        starts a new run of sound at the film's position. */
    int getConfiguration() const noexcept { return configuration.load(); }

    /** Message thread: the clock's new anchor, at each seek, play, rate change. */
    void setAnchor (int generation, double position);

    /** Message thread: where the played samples put the film. */
    double getClockPosition() const noexcept;

    /** Decoding thread: the sound written from now on starts at target (the
        part of it before target is dropped), for seek generation. */
    void beginRun (int generation, double target);

    /** Decoding thread: resamples one decoded frame whose first sample is at
        startSeconds (negative when unknown) and writes what fits. Only when
        there is no backlog. */
    void write (const AVFrame& frame, double startSeconds);

    /** Decoding thread: writes what did not fit before; true when nothing waits. */
    bool writeBacklog();

    /** Any thread: samples waiting in the FIFO. */
    int getReadySamples() const noexcept { return fifo.getNumReady(); }

private:
    struct Anchor
    {
        std::int64_t generation = -1;
        double position = 0.0;
        std::int64_t samples = 0;
    };

    struct Marker
    {
        std::int64_t generation = -1;
        std::int64_t startIndex = 0;
        double startTime = 0.0;
    };

    bool configureResampler (const AVFrame& frame);
    void writeStaged();
    void skip (int count) noexcept;
    void read (const juce::AudioSourceChannelInfo& info, int offset, int count) noexcept;

    const VideoStatus& status;

    // Set up by prepareToPlay; the writer works under writerLock. Both sides
    // use the FIFO's samples through plain pointers: the buffer's own copy
    // functions would both touch its "is clear" flag.
    std::mutex writerLock;
    juce::AudioBuffer<float> fifoBuffer;
    std::array<float*, 2> fifoChannels {};
    juce::AbstractFifo fifo { 1 };
    std::atomic<double> sampleRate { 0.0 };
    std::atomic<bool> prepared { false };
    std::atomic<bool> enabled { false };
    std::atomic<int> configuration { 0 };

    // The audio thread's.
    std::atomic<std::int64_t> renderedSamples { 0 };
    std::int64_t totalRead = 0;
    float lastGain = 0.0f;
    Anchor readerAnchor;
    Marker readerMarker;

    // The message thread's.
    SeqLockedValue<Anchor> anchor;
    Anchor clockAnchor;

    // The decoding thread's.
    SeqLockedValue<Marker> marker;
    SwrContext* resampler = nullptr;
    int resamplerRate = 0, resamplerFormat = -1, resamplerChannels = 0;
    bool resamplerNeedsReset = true;
    juce::AudioBuffer<float> staging;
    int stagedStart = 0, stagedCount = 0;
    std::int64_t totalWritten = 0;
    std::int64_t runGeneration = -1;
    double runTarget = 0.0, nextTime = 0.0;
    bool runStarted = false, markerWritten = false;

    JUCE_DECLARE_NON_COPYABLE (FilmSound)
};

} // namespace tonequill
