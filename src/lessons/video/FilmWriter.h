#pragma once

// Writes films of the program's own: H.264 pictures (libx264, yuv420p, a
// keyframe every second so that seeks stay short) with AAC sound in MP4, the
// index at the front; and MP3 sound tracks through libmp3lame. The encoders
// run with one thread and fixed settings, and nothing in the files depends on
// the time or the run, so the same input gives the same bytes.
//
// Any thread, one writer per thread. Frames and sound may come in any order
// (the muxer interleaves them); when the film has sound, its last frame lasts
// until the sound ends (at most one frame's time), so a film's length is
// not bound to whole frames. Files are written to a temporary file beside the
// destination and renamed when they are complete.

#include <memory>
#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_graphics/juce_graphics.h>

namespace tonequill
{

class FilmWriter
{
public:
    struct Format
    {
        int width = 320;             // even, as yuv420p needs
        int height = 180;
        int framesPerSecond = 10;
        bool withSound = true;
        int sampleRate = 48000;
        int numChannels = 2;
    };

    FilmWriter (const juce::File& destination, const Format& format);

    /** An unfinished film is dropped; the destination stays as it was. */
    ~FilmWriter();

    /** One frame of the format's size. */
    juce::Result addFrame (const juce::Image& frame);

    /** The last frame once more: the same film as adding its picture again,
        without converting it again (films that hold a picture for seconds
        save most of their conversion). Fails before the first frame. */
    juce::Result repeatFrame();

    /** The next stretch of sound (the film's channel count; fewer channels are repeated). */
    juce::Result addSound (const juce::AudioBuffer<float>& sound);

    /** Writes out what the encoders hold and moves the film into place. Every
        call returns the first failure, if any, of the whole film. */
    juce::Result finish();

    /** Writes a sound track as MP3 (libmp3lame, 128 kbit/s). */
    static juce::Result writeMp3 (const juce::File& destination, const juce::AudioBuffer<float>& sound,
                                  int sampleRate);

private:
    struct Film;
    std::unique_ptr<Film> film;

    JUCE_DECLARE_NON_COPYABLE (FilmWriter)
};

} // namespace tonequill
