#pragma once

// Reads one film with FFmpeg's libraries: opens the container, demuxes,
// decodes pictures and (when asked) sound, seeks exactly, and converts a
// picture to BGRA, the byte order of JUCE's PixelARGB on little-endian
// machines, straight into the caller's pixels.
//
// open() runs on the thread that loads the film; everything else runs on the
// film's decoding thread alone. A damaged packet is skipped; a film cut off
// part-way ends at its last good frame.

#include <cstdint>
#include <memory>
#include <juce_core/juce_core.h>
#include "lessons/video/VideoBackend.h"

struct AVFrame;

namespace tonequill
{

class FilmDecoder
{
public:
    /** What next() found. */
    enum class Event
    {
        picture,   // a picture: getPictureStart / getPictureEnd, convertPicture
        sound,     // decoded sound: getSound, getSoundStart
        busy,      // nothing yet; call again
        end        // no more pictures until the next seek
    };

    FilmDecoder();
    ~FilmDecoder();

    /** Loading thread. Fails with a message for anything that is not a film
        with a picture stream; then nothing stays open. */
    juce::Result open (const juce::File& file, FilmSoundMode sound);

    int getWidth() const noexcept;
    int getHeight() const noexcept;
    double getFramesPerSecond() const noexcept;

    /** The film's length: the container's, or the end of the last frame
        that the file holds in full when it is cut off or the container gives
        none; 0 when neither is known before decoding. */
    double getDuration() const noexcept;

    /** Whether the film's sound is decoded (asked for, and the film has some). */
    bool hasSound() const noexcept;

    /** Decoding thread: goes to the keyframe at or before t and arranges that
        the next picture is the one that covers t (or the last one, past the end). */
    void seek (double seconds);

    /** Decoding thread: decodes until it has something; sound is skipped
        undecoded unless wantSound. Bounded work per call. */
    Event next (bool wantSound);

    /** Decoding thread: the picture of the last picture event. */
    double getPictureStart() const noexcept;
    double getPictureEnd() const noexcept;

    /** Decoding thread: converts that picture into getWidth() x getHeight()
        BGRA pixels. */
    void convertPicture (std::uint8_t* pixels, int lineStride);

    /** Decoding thread: the sound of the last sound event, and the time of its first sample. */
    const AVFrame& getSound() const noexcept;
    double getSoundStart() const noexcept;

    /** Any thread: sound packets decoded since open. */
    int getSoundPacketsDecoded() const noexcept;

private:
    struct State;
    std::unique_ptr<State> state;

    JUCE_DECLARE_NON_COPYABLE (FilmDecoder)
};

} // namespace tonequill
