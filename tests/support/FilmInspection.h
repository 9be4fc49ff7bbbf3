#pragma once

// Looking into a made film the way the program does: its frames through the
// video layer, its MP3 sound track through JUCE's basic audio formats, and
// pictures compared pixel by pixel. For the tests of the films the build
// makes; the executable links tonequill_video.

#include <cmath>
#include <memory>
#include <juce_audio_formats/juce_audio_formats.h>
#include "lessons/video/FfmpegVideoBackend.h"

namespace tonequill::test
{

/** A film opened in the video layer, paused, its frames fetched by time. */
class FilmInspector
{
public:
    explicit FilmInspector (const juce::File& film) { result = backend.load (film, FilmSoundMode::off); }

    bool opened() const { return result.wasOk(); }
    juce::String getError() const { return result.getErrorMessage(); }

    int getWidth() const { return backend.getStatus().width; }
    int getHeight() const { return backend.getStatus().height; }
    double getDuration() const { return backend.getStatus().duration; }

    /** The frame shown at a time, or an invalid image when none comes. */
    juce::Image frameAt (double seconds)
    {
        backend.setPosition (seconds);
        if (! backend.waitForCurrentFrame (2000) || backend.getCurrentFrame() == nullptr)
            return {};
        return backend.getCurrentFrame()->createCopy();
    }

private:
    FfmpegVideoBackend backend { std::make_shared<ManualVideoClock>() };
    juce::Result result = juce::Result::ok();
};

/** A sound file as the program's players read it; no channels when none of
    the basic formats reads it. */
struct SoundTrack
{
    juce::AudioBuffer<float> samples;
    double sampleRate = 0.0;

    double getSeconds() const { return sampleRate > 0.0 ? samples.getNumSamples() / sampleRate : 0.0; }

    static SoundTrack read (const juce::File& file)
    {
        SoundTrack track;
        juce::AudioFormatManager formats;
        formats.registerBasicFormats();
        std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (file));
        if (reader == nullptr)
            return track;

        track.sampleRate = reader->sampleRate;
        track.samples.setSize ((int) reader->numChannels, (int) reader->lengthInSamples);
        reader->read (&track.samples, 0, (int) reader->lengthInSamples, 0, true, true);
        return track;
    }
};

/** The mean difference of two pictures over an area, per channel, 0 to 255. */
inline double meanDifference (const juce::Image& a, const juce::Image& b, juce::Rectangle<int> area)
{
    const juce::Image::BitmapData first (a, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData second (b, juce::Image::BitmapData::readOnly);
    double sum = 0.0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
    {
        for (int x = area.getX(); x < area.getRight(); ++x)
        {
            const auto p = first.getPixelColour (x, y);
            const auto q = second.getPixelColour (x, y);
            sum += std::abs (p.getRed() - q.getRed()) + std::abs (p.getGreen() - q.getGreen())
                   + std::abs (p.getBlue() - q.getBlue());
        }
    }
    return sum / (3.0 * area.getWidth() * area.getHeight());
}

} // namespace tonequill::test
