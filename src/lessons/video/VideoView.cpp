/*
 * Shows a film by passing each operation to the backend and reading the answers from the backend's
 * status. While a film is open, a timer asks the backend for progress, and a changed frame leads
 * to a repaint. The timer runs from a successful load until the next load, closeVideo or the
 * destructor.
 */
#include "lessons/video/VideoView.h"
#include "lessons/video/FfmpegVideoBackend.h"

namespace tonequill
{

VideoView::VideoView() : VideoView (std::make_unique<FfmpegVideoBackend>()) {}

VideoView::VideoView (std::unique_ptr<VideoBackend> backendToUse) : backend (std::move (backendToUse))
{
    // An opaque component must cover its whole area, which is why paint fills with black before it
    // draws the frame.
    setOpaque (true);
    setInterceptsMouseClicks (false, false);
}

VideoView::~VideoView()
{
    // timerCallback uses the backend, so the polling ends before the film is closed and the
    // backend destroyed.
    stopTimer();
    backend->close();
}

juce::Result VideoView::load (const juce::File& file, FilmSoundMode sound)
{
    stopTimer();
    auto result = backend->load (file, sound);
    if (result.wasOk())
        startTimerHz (kFrameChecksPerSecond);

    // Also after a failure: the backend has closed the previous film by then, and its last picture
    // must leave the screen.
    repaint();
    return result;
}

void VideoView::closeVideo()
{
    stopTimer();
    backend->close();
    repaint();
}

bool VideoView::isVideoOpen() const noexcept { return backend->getStatus().open; }
double VideoView::getVideoDuration() const noexcept { return backend->getStatus().duration; }

juce::Rectangle<int> VideoView::getVideoNativeSize() const noexcept
{
    const auto& status = backend->getStatus();
    return { status.width.load(), status.height.load() };
}

void VideoView::play() { backend->play(); }
void VideoView::stop() { backend->stop(); }
bool VideoView::isPlaying() const noexcept { return backend->getStatus().playing; }

void VideoView::setPlayPosition (double newPositionSeconds) { backend->setPosition (newPositionSeconds); }
double VideoView::getPlayPosition() const noexcept { return backend->getStatus().position; }

void VideoView::setPlaySpeed (double newSpeed) { backend->setRate (newSpeed); }
double VideoView::getPlaySpeed() const noexcept { return backend->getStatus().rate; }

void VideoView::setAudioVolume (float newVolume) { backend->setVolume (newVolume); }
float VideoView::getAudioVolume() const noexcept { return backend->getStatus().volume; }

bool VideoView::isAtEnd() const noexcept { return backend->getStatus().atEnd; }

juce::AudioSource& VideoView::getAudioSource() { return backend->getAudioSource(); }

void VideoView::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::black);

    // Before the first frame there is no image, and the view stays black.
    if (const auto* frame = backend->getCurrentFrame())
        g.drawImage (*frame, getLocalBounds().toFloat(), juce::RectanglePlacement::centred);
}

void VideoView::timerCallback()
{
    if (backend->update())
        repaint();
}

} // namespace tonequill
