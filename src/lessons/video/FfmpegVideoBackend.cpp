#include "lessons/video/FfmpegVideoBackend.h"
#include <cmath>

namespace tonequill
{

namespace
{
    // The decoding thread keeps about this much picture ahead of the clock.
    constexpr double kAheadSeconds = 0.25;
    constexpr int kMinFramesAhead = 2;
    constexpr int kMaxFramesAhead = 8;
    // Besides the frames ahead: the one shown and the one being decoded.
    constexpr int kFramesInUse = 2;
    // A last frame that ends this much before the container's duration means
    // the file was cut off; the film then ends with that frame.
    constexpr double kCutOffSeconds = 0.5;
    // Rates outside this range are clamped (the lesson players never change it).
    constexpr double kMinRate = 1.0 / 16.0;
    constexpr double kMaxRate = 16.0;
    // How long the decoding thread sleeps at most before it looks at its
    // requests and stop flag again (JUCE's stopThread kills a thread that
    // does not stop in time).
    constexpr int kIdleWaitMs = 20;
    constexpr int kBlockedWaitMs = 5;
    constexpr int kStopTimeoutMs = 4000;
}

FfmpegVideoBackend::FfmpegVideoBackend (std::shared_ptr<const VideoClock> clockToUse)
    : juce::Thread ("Film Decoder"), clock (std::move (clockToUse))
{
}

FfmpegVideoBackend::~FfmpegVideoBackend()
{
    close();
}

juce::Result FfmpegVideoBackend::load (const juce::File& file, FilmSoundMode soundMode)
{
    close();

    auto film = std::make_unique<FilmDecoder>();
    if (auto result = film->open (file, soundMode); result.failed())
        return result;

    const int ahead = juce::jlimit (kMinFramesAhead, kMaxFramesAhead,
                                    (int) std::ceil (film->getFramesPerSecond() * kAheadSeconds));
    pool.allocate (ahead + kFramesInUse, film->getWidth(), film->getHeight());

    timeline.open (film->getDuration());
    status->width = film->getWidth();
    status->height = film->getHeight();
    sound.setEnabled (soundMode == FilmSoundMode::on && film->hasSound());
    soundWasInCharge = sound.isInCharge();
    soundConfiguration = sound.getConfiguration();
    foundEnd = -1.0;
    framesShown = 0;
    decoder = std::move (film);

    requestFrameAt (0.0);
    startThread (juce::Thread::Priority::high);
    return juce::Result::ok();
}

void FfmpegVideoBackend::close()
{
    signalThreadShouldExit();
    notify();
    stopThread (kStopTimeoutMs);

    sound.setEnabled (false);
    pool.release();
    decoder.reset();
    timeline.close();
}

void FfmpegVideoBackend::play()
{
    if (! status->open)
        return;

    update();
    // The anchor first: the audio thread may play as soon as the film does.
    sound.setAnchor (generation, status->position);
    timeline.play (clock->getSeconds());
    notify();
}

void FfmpegVideoBackend::stop()
{
    update();
    timeline.pause();
}

void FfmpegVideoBackend::setPosition (double seconds)
{
    if (! status->open)
        return;

    timeline.seek (seconds, clock->getSeconds());
    requestFrameAt (status->position);
}

void FfmpegVideoBackend::requestFrameAt (double seconds)
{
    ++generation;
    sound.setAnchor (generation, seconds);
    {
        const std::lock_guard<std::mutex> guard (requestLock);
        requestedGeneration = generation;
        requestedPosition = seconds;
    }
    notify();
}

void FfmpegVideoBackend::setRate (double rate)
{
    update();
    timeline.setRate (juce::jlimit (kMinRate, kMaxRate, rate), clock->getSeconds());
    sound.setAnchor (generation, status->position);
}

void FfmpegVideoBackend::setVolume (float gain)
{
    status->volume = juce::jlimit (0.0f, 1.0f, gain);
}

bool FfmpegVideoBackend::update()
{
    if (! status->open)
        return false;

    const double now = clock->getSeconds();

    if (const double end = foundEnd.exchange (-1.0);
        end > 0.0 && (status->duration <= 0.0 || end < status->duration - kCutOffSeconds))
        timeline.setDuration (end);

    // When the sound takes or gives up the clock, the other clock goes on
    // from where the film is.
    const bool inCharge = sound.isInCharge();
    if (inCharge != soundWasInCharge || sound.getConfiguration() != soundConfiguration)
    {
        if (soundWasInCharge)
            timeline.follow (sound.getClockPosition(), now);
        else
            timeline.advance (now);

        sound.setAnchor (generation, status->position);
        soundWasInCharge = inCharge;
        soundConfiguration = sound.getConfiguration();
    }

    if (inCharge)
        timeline.follow (sound.getClockPosition(), now);
    else
        timeline.advance (now);

    if (! pool.showDue (status->position, generation))
        return false;

    ++framesShown;
    notify();
    return true;
}

const juce::Image* FfmpegVideoBackend::getCurrentFrame() const
{
    const auto* frame = pool.getShown();
    return frame != nullptr ? &frame->image : nullptr;
}

bool FfmpegVideoBackend::waitForCurrentFrame (int timeoutMilliseconds)
{
    const double deadline = juce::Time::getMillisecondCounterHiRes() + timeoutMilliseconds;

    for (;;)
    {
        update();
        if (pool.showsFrameFor (status->position, generation))
            return true;

        const double left = deadline - juce::Time::getMillisecondCounterHiRes();
        if (left <= 0.0 || ! isThreadRunning())
            return false;

        frameDelivered.wait ((int) juce::jmin (left, (double) kBlockedWaitMs));
    }
}

int FfmpegVideoBackend::getSoundPacketsDecoded() const noexcept
{
    return decoder != nullptr ? decoder->getSoundPacketsDecoded() : 0;
}

//==============================================================================
void FfmpegVideoBackend::run()
{
    int handledGeneration = -1;
    bool holdingPicture = false;   // decoded, waiting for a free frame
    bool frameWanted = false;      // the frame for a seek is still to come
    bool ended = false;
    bool deliveredSinceSeek = false;
    bool soundWasWanted = false;
    int configuration = sound.getConfiguration();

    while (! threadShouldExit())
    {
        int wantedGeneration = 0;
        double target = 0.0;
        {
            const std::lock_guard<std::mutex> guard (requestLock);
            wantedGeneration = requestedGeneration;
            target = requestedPosition;
        }

        // A new seek, or sound that starts (or restarts at a new rate) while
        // the film is under way: both begin again from an exact position.
        const bool soundWanted = sound.isInCharge();
        bool restart = wantedGeneration != handledGeneration;
        if (! restart && soundWanted && (! soundWasWanted || sound.getConfiguration() != configuration))
        {
            restart = true;
            target = status->position;
        }
        soundWasWanted = soundWanted;
        configuration = sound.getConfiguration();

        if (restart)
        {
            decoder->seek (target);
            pool.discardReady();
            sound.beginRun (wantedGeneration, target);
            handledGeneration = wantedGeneration;
            holdingPicture = ended = deliveredSinceSeek = false;
            frameWanted = true;
        }

        // Paused, the thread decodes only the frame for the position; at the
        // end it decodes on to the last frame, which stays shown.
        if (ended || ! (status->playing || frameWanted || status->atEnd))
        {
            wait (kIdleWaitMs);
            continue;
        }

        if (holdingPicture)
        {
            auto* frame = pool.takeFree();
            if (frame == nullptr)
            {
                wait (kBlockedWaitMs);
                continue;
            }

            decoder->convertPicture (frame->pixels, frame->lineStride);
            frame->start = decoder->getPictureStart();
            frame->end = decoder->getPictureEnd();
            pool.putReady (*frame, handledGeneration);
            holdingPicture = frameWanted = false;
            deliveredSinceSeek = true;
            frameDelivered.signal();
            continue;
        }

        if (! sound.writeBacklog())
        {
            wait (kBlockedWaitMs);
            continue;
        }

        switch (decoder->next (soundWanted))
        {
            case FilmDecoder::Event::picture:
                holdingPicture = true;
                break;

            case FilmDecoder::Event::sound:
                sound.write (decoder->getSound(), decoder->getSoundStart());
                break;

            case FilmDecoder::Event::end:
                ended = true;
                frameWanted = false;
                pool.markLast (handledGeneration);
                if (deliveredSinceSeek)
                    foundEnd = decoder->getPictureEnd();
                frameDelivered.signal();
                break;

            case FilmDecoder::Event::busy:
                break;
        }
    }
}

} // namespace tonequill
