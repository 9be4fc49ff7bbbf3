/*
 * Carries decoded sound to the audio callback and keeps it in step with the film's clock. The
 * writing side resamples frames to stereo at the output rate, stages them and moves them into a
 * FIFO; beginRun() starts a new run after a seek, and its marker says which FIFO sample belongs to
 * which film time. The callback compares the marker with the anchor from setAnchor() and skips or
 * delays sound to match. The writing methods share writerLock, which the callback does not take.
 * The count of rendered samples is itself the clock that getClockPosition() reads.
 */
#include "lessons/video/FilmSound.h"
#include <algorithm>
#include <cmath>
#include "lessons/video/FfmpegSupport.h"

namespace tonequill
{

namespace
{
    constexpr int kChannels = 2;
    constexpr double kFifoSeconds = 0.5;
    // Sound within this much of the clock's time plays on as it is; beyond
    // it, late samples are dropped and early ones wait behind silence.
    constexpr double kSyncToleranceSeconds = 0.005;
    // A starting size for staging; write() enlarges it when a frame needs more.
    constexpr int kMinStagingSamples = 8192;
}

FilmSound::FilmSound (const VideoStatus& statusToFollow) : status (statusToFollow) {}

FilmSound::~FilmSound()
{
    swr_free (&resampler);
}

void FilmSound::prepareToPlay (int, double newSampleRate)
{
    // The lock keeps writers out but not the callback, so this must not overlap
    // getNextAudioBlock().
    const std::lock_guard<std::mutex> guard (writerLock);
    // JUCE's AbstractFifo holds one item fewer than its size, hence the extra one: 48000 Hz gives
    // 24001 places for 24000 samples.
    const int capacity = juce::jmax (2, (int) std::lround (newSampleRate * kFifoSeconds)) + 1;
    fifoBuffer.setSize (kChannels, capacity);
    for (int c = 0; c < kChannels; ++c)
        fifoChannels[(size_t) c] = fifoBuffer.getWritePointer (c);
    fifo.setTotalSize (capacity);
    fifo.reset();
    staging.setSize (kChannels, kMinStagingSamples);
    stagedStart = stagedCount = 0;
    totalWritten = totalRead = 0;
    readerMarker = {};
    // write() stores a run's marker once, so a run that had already stored it needs a new
    // beginRun() after this.
    marker.store ({});
    resamplerNeedsReset = true;
    sampleRate = newSampleRate;
    lastGain = 0.0f;
    prepared = true;
    // A changed number shows that the FIFO was emptied and its set-up replaced.
    ++configuration;
}

void FilmSound::releaseResources()
{
    prepared = false;
}

void FilmSound::setEnabled (bool shouldPlay)
{
    enabled = shouldPlay;
}

bool FilmSound::isInCharge() const noexcept
{
    // The samples are not stretched in time, so sound can lead the clock at exactly normal speed
    // and no other.
    return enabled.load() && prepared.load() && status.rate.load() == 1.0;
}

void FilmSound::setAnchor (int generation, double position)
{
    // Ties a film position to the samples rendered so far. The plain copy serves
    // getClockPosition(), the shared one the callback.
    clockAnchor = { generation, position, renderedSamples.load() };
    anchor.store (clockAnchor);
}

double FilmSound::getClockPosition() const noexcept
{
    const double rate = sampleRate.load();
    if (rate <= 0.0)
        return clockAnchor.position;

    // An anchor of 10.0 s set at 48000 samples reads 10.5 s once 72000 are rendered at 48000 Hz.
    return clockAnchor.position + (double) (renderedSamples.load() - clockAnchor.samples) / rate;
}

//==============================================================================
void FilmSound::getNextAudioBlock (const juce::AudioSourceChannelInfo& info)
{
    // Clearing first makes silence the result of each early return, lead or shortage below, and
    // gives the mono mix zeros to add to.
    info.clearActiveBufferRegion();

    if (! (isInCharge() && status.playing.load()))
    {
        // The next audible block then ramps up from zero, which avoids a click.
        lastGain = 0.0f;
        return;
    }

    anchor.tryLoad (readerAnchor);
    marker.tryLoad (readerMarker);
    const double rate = sampleRate.load();
    const int numSamples = info.numSamples;
    const auto rendered = renderedSamples.load (std::memory_order_relaxed);

    // After a seek the anchor and the marker arrive separately; until their generations agree the
    // block stays silent.
    if (readerMarker.generation >= 0 && readerMarker.generation == readerAnchor.generation)
    {
        // Sound from before the run started is stale.
        if (totalRead < readerMarker.startIndex)
            skip ((int) juce::jmin<std::int64_t> (fifo.getNumReady(), readerMarker.startIndex - totalRead));

        // Still false if the FIFO ran out before the run's first sample; the next block carries on
        // skipping.
        if (totalRead >= readerMarker.startIndex)
        {
            const double clockTime = readerAnchor.position + (double) (rendered - readerAnchor.samples) / rate;
            // The FIFO index that should sound now. With a marker of 2.000 s at index 1000 and a
            // clock of 2.010 s at 48000 Hz, it is 1480; a reader at 1000 is 480 samples late,
            // beyond the tolerance of 240, and skips them.
            const auto wanted = readerMarker.startIndex + std::llround ((clockTime - readerMarker.startTime) * rate);
            const auto offset = wanted - totalRead;
            const auto tolerance = (std::int64_t) (kSyncToleranceSeconds * rate);

            if (offset > tolerance)
                skip ((int) juce::jmin<std::int64_t> (fifo.getNumReady(), offset));

            // Sound 480 samples early in a block of 512 waits behind 480 samples of silence, then
            // 32 are read. If the FIFO runs short, the rest stays silent.
            const int lead = offset < -tolerance ? (int) juce::jmin<std::int64_t> (-offset, numSamples) : 0;
            read (info, lead, juce::jmin (numSamples - lead, fifo.getNumReady()));
        }
    }

    // Counts the whole block even when it was silent, so the clock keeps moving and late sound is
    // caught up by skipping.
    renderedSamples.store (rendered + numSamples, std::memory_order_relaxed);

    const float gain = status.volume.load();
    info.buffer->applyGainRamp (info.startSample, numSamples, lastGain, gain);
    lastGain = gain;
}

// The count must not exceed what the FIFO has ready; the callers limit it.
void FilmSound::skip (int count) noexcept
{
    if (count <= 0)
        return;

    fifo.finishedRead (count);
    totalRead += count;
}

void FilmSound::read (const juce::AudioSourceChannelInfo& info, int offset, int count) noexcept
{
    if (count <= 0)
        return;

    int start1 = 0, size1 = 0, start2 = 0, size2 = 0;
    // The samples may wrap round the end of the buffer, so they come as two blocks.
    fifo.prepareToRead (count, start1, size1, start2, size2);

    auto& out = *info.buffer;
    const int outChannels = out.getNumChannels();
    const int at = info.startSample + offset;

    if (outChannels == 1)
    {
        // A mono output hears both sides.
        for (const auto* channel : fifoChannels)
        {
            out.addFrom (0, at, channel + start1, size1, 0.5f);
            if (size2 > 0)
                out.addFrom (0, at + size1, channel + start2, size2, 0.5f);
        }
    }
    else
    {
        // Output channels beyond the second keep the silence written earlier.
        for (int c = 0; c < juce::jmin (outChannels, kChannels); ++c)
        {
            out.copyFrom (c, at, fifoChannels[(size_t) c] + start1, size1);
            if (size2 > 0)
                out.copyFrom (c, at + size1, fifoChannels[(size_t) c] + start2, size2);
        }
    }

    fifo.finishedRead (size1 + size2);
    totalRead += size1 + size2;
}

//==============================================================================
void FilmSound::beginRun (int generation, double target)
{
    const std::lock_guard<std::mutex> guard (writerLock);
    runGeneration = generation;
    runTarget = target;
    runStarted = false;
    markerWritten = false;
    // Staged sound of the old run is dropped here. What is already in the FIFO is left for the
    // callback, which skips up to the new marker.
    stagedStart = stagedCount = 0;
    // The resampler holds back a few samples, and those of the old run must not leak into the new
    // one.
    resamplerNeedsReset = true;
}

bool FilmSound::configureResampler (const AVFrame& frame)
{
    const int channels = frame.ch_layout.nb_channels;
    if (resampler != nullptr && ! resamplerNeedsReset && frame.sample_rate == resamplerRate
        && frame.format == resamplerFormat && channels == resamplerChannels)
        return true;

    swr_free (&resampler);
    // On a failure below, the resampler is null, so the next frame tries again despite this flag.
    resamplerNeedsReset = false;
    if (channels <= 0 || frame.sample_rate <= 0)
        return false;

    AVChannelLayout input {};
    // A stream may give a channel count without saying which speakers they are; the usual layout
    // for that count is then assumed.
    if (frame.ch_layout.order == AV_CHANNEL_ORDER_UNSPEC)
        av_channel_layout_default (&input, channels);
    else if (av_channel_layout_copy (&input, &frame.ch_layout) < 0)
        return false;

    AVChannelLayout output {};
    av_channel_layout_default (&output, kChannels);

    const int error = swr_alloc_set_opts2 (&resampler, &output, AV_SAMPLE_FMT_FLTP, (int) sampleRate.load(), &input,
                                           (AVSampleFormat) frame.format, frame.sample_rate, 0, nullptr);
    av_channel_layout_uninit (&input);
    av_channel_layout_uninit (&output);

    if (error < 0 || swr_init (resampler) < 0)
    {
        swr_free (&resampler);
        return false;
    }

    resamplerRate = frame.sample_rate;
    resamplerFormat = frame.format;
    resamplerChannels = channels;
    return true;
}

void FilmSound::write (const AVFrame& frame, double startSeconds)
{
    const std::lock_guard<std::mutex> guard (writerLock);
    const double rate = sampleRate.load();
    // A frame that arrives while staged samples are waiting is discarded, so the caller must first
    // see writeBacklog() return true.
    if (rate <= 0.0 || stagedCount > 0 || runGeneration < 0 || ! configureResampler (frame))
        return;

    // An upper bound that includes samples the resampler still holds.
    const int capacity = swr_get_out_samples (resampler, frame.nb_samples);
    if (capacity <= 0)
        return;
    if (capacity > staging.getNumSamples())
        staging.setSize (kChannels, capacity, false, false, true);

    std::uint8_t* planes[kChannels] = { reinterpret_cast<std::uint8_t*> (staging.getWritePointer (0)),
                                        reinterpret_cast<std::uint8_t*> (staging.getWritePointer (1)) };
    const int produced = swr_convert (resampler, planes, capacity,
                                      const_cast<const std::uint8_t**> (frame.extended_data), frame.nb_samples);
    if (produced <= 0)
        return;

    if (! runStarted)
    {
        // Only the run's first output takes its time from a timestamp; later times follow from
        // counting samples.
        nextTime = startSeconds >= 0.0 ? startSeconds : runTarget;
        runStarted = true;
    }

    const double chunkTime = nextTime;
    nextTime += produced / rate;
    stagedStart = 0;
    stagedCount = produced;

    if (! markerWritten)
    {
        // For a target of 2.000 s, a chunk of 1024 samples from 1.990 s at 48000 Hz loses 480 and
        // keeps 544. One wholly before the target is dropped without a marker, and one after it
        // loses nothing.
        const auto drop = (int) juce::jlimit<std::int64_t> (0, produced, std::llround ((runTarget - chunkTime) * rate));
        stagedStart = drop;
        stagedCount = produced - drop;
        if (stagedCount == 0)
            return;

        // totalWritten is the index the first kept sample is about to receive, so the marker is
        // made before writeStaged() advances it.
        marker.store ({ runGeneration, totalWritten, chunkTime + drop / rate });
        markerWritten = true;
    }

    writeStaged();
}

bool FilmSound::writeBacklog()
{
    const std::lock_guard<std::mutex> guard (writerLock);
    writeStaged();
    return stagedCount == 0;
}

// Call with writerLock held. It moves what fits and leaves the rest staged for writeBacklog().
void FilmSound::writeStaged()
{
    if (stagedCount <= 0)
        return;

    int start1 = 0, size1 = 0, start2 = 0, size2 = 0;
    // The two sizes may add up to less than was asked for when the FIFO is nearly full.
    fifo.prepareToWrite (stagedCount, start1, size1, start2, size2);
    for (int c = 0; c < kChannels; ++c)
    {
        const auto* source = staging.getReadPointer (c, stagedStart);
        std::copy_n (source, size1, fifoChannels[(size_t) c] + start1);
        std::copy_n (source + size1, size2, fifoChannels[(size_t) c] + start2);
    }
    fifo.finishedWrite (size1 + size2);
    totalWritten += size1 + size2;
    stagedStart += size1 + size2;
    stagedCount -= size1 + size2;
}

} // namespace tonequill
