/*
 * Runs a film's time line from a clock moved by hand, with no decoding. Playing, seeking and
 * updating pass the clock's reading to the time line. The duration, size and next failure are kept
 * apart from the open film, so they can be set before a load.
 */
#include "lessons/video/FakeVideoBackend.h"
#include <utility>

namespace tonequill
{

juce::Result FakeVideoBackend::load (const juce::File& file, FilmSoundMode sound)
{
    // Closed and counted before any check, so a failed load also counts and leaves no film open.
    close();
    ++loads;

    // The exchange empties the message, so one load fails and the next is judged by its file
    // again.
    if (nextFailure.isNotEmpty())
        return juce::Result::fail (std::exchange (nextFailure, {}));

    if (! file.existsAsFile())
        return juce::Result::fail ("There is no film at " + file.getFullPathName());

    loadedFile = file;
    loadedSound = sound;
    timeline.open (duration);
    status->width = width;
    status->height = height;
    return juce::Result::ok();
}

void FakeVideoBackend::close()
{
    timeline.close();
}

void FakeVideoBackend::play()
{
    timeline.play (clock.getSeconds());
}

void FakeVideoBackend::stop()
{
    timeline.advance (clock.getSeconds());
    timeline.pause();
}

void FakeVideoBackend::setPosition (double seconds)
{
    // Recorded even with no film open, when the seek itself is dropped.
    seeks.push_back (seconds);
    if (status->open)
        timeline.seek (seconds, clock.getSeconds());
}

void FakeVideoBackend::setRate (double rate)
{
    timeline.setRate (rate, clock.getSeconds());
}

void FakeVideoBackend::setVolume (float gain)
{
    status->volume = juce::jlimit (0.0f, 1.0f, gain);
}

bool FakeVideoBackend::update()
{
    timeline.advance (clock.getSeconds());
    return false;
}

void FakeVideoBackend::setDuration (double seconds)
{
    duration = seconds;
    if (status->open)
        timeline.setDuration (seconds);
}

void FakeVideoBackend::setNativeSize (int newWidth, int newHeight)
{
    // An open film keeps its reported size until the next load.
    width = newWidth;
    height = newHeight;
}

void FakeVideoBackend::failNextLoad (const juce::String& message)
{
    nextFailure = message;
}

void FakeVideoBackend::advance (double seconds)
{
    clock.advance (seconds);
    update();
}

} // namespace tonequill
