#pragma once

// The films the video tests play, made once per test executable by
// FilmWriter in a temporary folder: 320 x 180 at 10 frames a second, each
// second one flat colour (red, green, blue, white) with its own tone, and
// the bad files a downloaded pack might hold.

#include <array>
#include <cmath>
#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_graphics/juce_graphics.h>
#include "lessons/video/FilmWriter.h"

namespace tonequill::test
{

enum class FilmColour { red, green, blue, white, black, other };

inline constexpr std::array<FilmColour, 4> kSecondColours { FilmColour::red, FilmColour::green, FilmColour::blue,
                                                            FilmColour::white };
inline constexpr std::array<double, 4> kSecondTones { 330.0, 440.0, 660.0, 880.0 };
inline constexpr float kToneLevel = 0.5f;
inline constexpr int kFilmRate = 48000;
inline constexpr int kFilmFps = 10;

inline juce::Colour toJuceColour (FilmColour colour)
{
    switch (colour)
    {
        case FilmColour::red: return juce::Colours::red;
        case FilmColour::green: return juce::Colour (0xff00ff00);
        case FilmColour::blue: return juce::Colours::blue;
        case FilmColour::white: return juce::Colours::white;
        default: return juce::Colours::black;
    }
}

/** The nearest of the film's colours, or other when none is near. */
inline FilmColour classify (juce::Colour pixel)
{
    for (auto colour : { FilmColour::red, FilmColour::green, FilmColour::blue, FilmColour::white, FilmColour::black })
    {
        const auto wanted = toJuceColour (colour);
        if (std::abs (pixel.getRed() - wanted.getRed()) < 40 && std::abs (pixel.getGreen() - wanted.getGreen()) < 40
            && std::abs (pixel.getBlue() - wanted.getBlue()) < 40)
            return colour;
    }
    return FilmColour::other;
}

inline const char* nameOf (FilmColour colour)
{
    constexpr const char* names[] = { "red", "green", "blue", "white", "black", "other" };
    return names[(int) colour];
}

struct FixtureFilms
{
    juce::File folder;
    juce::File film;         // 4 s, with sound
    juce::File shortFilm;    // 2.35 s, with sound
    juce::File silentFilm;   // 3 s, no sound stream
    juce::File oddFilm;      // 322 x 182, a colour in each quarter, 1 s
    juce::File cutFilm;      // the first half of film's bytes
    juce::File damagedFilm;  // film with bytes in the middle overwritten
    juce::File soundOnly;    // an MP3 sound track named .mp4
    juce::File emptyFile;    // named .mp4
    juce::File textFile;     // text named .mp4
    juce::Result made = juce::Result::ok();   // the first failure making them

    static const FixtureFilms& get()
    {
        static const FixtureFilms films;
        return films;
    }

    ~FixtureFilms() { folder.deleteRecursively(); }

    /** The film's sound from start for numSamples: each second's tone. */
    static juce::AudioBuffer<float> tones (int start, int numSamples)
    {
        juce::AudioBuffer<float> sound (2, numSamples);
        for (int i = 0; i < numSamples; ++i)
        {
            const int n = start + i;
            const double hz = kSecondTones[(size_t) juce::jlimit (0, 3, n / kFilmRate)];
            const auto value = kToneLevel * (float) std::sin (2.0 * juce::MathConstants<double>::pi * hz * n / kFilmRate);
            sound.setSample (0, i, value);
            sound.setSample (1, i, value);
        }
        return sound;
    }

    static juce::Image flatFrame (int width, int height, FilmColour colour)
    {
        juce::Image image (juce::Image::ARGB, width, height, false);
        image.clear (image.getBounds(), toJuceColour (colour));
        return image;
    }

    /** A film of the fixtures' kind: frame i shows the colour of its second. */
    static juce::Result write (const juce::File& file, double seconds, bool withSound, int width = 320, int height = 180)
    {
        FilmWriter::Format format;
        format.width = width;
        format.height = height;
        format.framesPerSecond = kFilmFps;
        format.withSound = withSound;
        format.sampleRate = kFilmRate;
        FilmWriter writer (file, format);

        const int frames = (int) std::ceil (seconds * kFilmFps - 1.0e-9);
        for (int i = 0; i < frames; ++i)
            writer.addFrame (flatFrame (width, height, kSecondColours[(size_t) juce::jmin (3, i / kFilmFps)]));

        if (withSound)
            writer.addSound (tones (0, (int) std::lround (seconds * kFilmRate)));

        return writer.finish();
    }

private:
    FixtureFilms()
    {
        folder = juce::File::createTempFile ("tonequill-films");
        folder.createDirectory();
        film = folder.getChildFile ("Film.mp4");
        shortFilm = folder.getChildFile ("Short.mp4");
        silentFilm = folder.getChildFile ("Silent.mp4");
        oddFilm = folder.getChildFile ("Odd.mp4");
        cutFilm = folder.getChildFile ("Cut.mp4");
        damagedFilm = folder.getChildFile ("Damaged.mp4");
        soundOnly = folder.getChildFile ("SoundOnly.mp4");
        emptyFile = folder.getChildFile ("Empty.mp4");
        textFile = folder.getChildFile ("Text.mp4");

        keep (write (film, 4.0, true));
        keep (write (shortFilm, 2.35, true));
        keep (write (silentFilm, 3.0, false));
        keep (writeOddFilm());

        juce::MemoryBlock bytes;
        film.loadFileAsData (bytes);
        cutFilm.replaceWithData (bytes.getData(), bytes.getSize() / 2);

        // Bytes in the middle of the film's data, well past its index at the front.
        for (size_t i = bytes.getSize() / 2; i < bytes.getSize() / 2 + 600; ++i)
            static_cast<char*> (bytes.getData())[i] = (char) (i * 37);
        damagedFilm.replaceWithData (bytes.getData(), bytes.getSize());

        keep (FilmWriter::writeMp3 (soundOnly, tones (0, kFilmRate), kFilmRate));
        emptyFile.create();
        textFile.replaceWithText ("This is not a film.\n");
    }

    void keep (const juce::Result& result)
    {
        if (made.wasOk())
            made = result;
    }

    juce::Result writeOddFilm() const
    {
        constexpr int width = 322, height = 182;
        FilmWriter::Format format;
        format.width = width;
        format.height = height;
        format.framesPerSecond = kFilmFps;
        format.withSound = false;
        FilmWriter writer (oddFilm, format);

        juce::Image image (juce::Image::ARGB, width, height, false);
        juce::Graphics g (image);
        const std::array<FilmColour, 4> quarters { FilmColour::red, FilmColour::green, FilmColour::blue, FilmColour::white };
        for (int q = 0; q < 4; ++q)
        {
            g.setColour (toJuceColour (quarters[(size_t) q]));
            g.fillRect ((q % 2) * (width / 2), (q / 2) * (height / 2), width - width / 2, height - height / 2);
        }

        for (int i = 0; i < kFilmFps; ++i)
            writer.addFrame (image);

        return writer.finish();
    }
};

} // namespace tonequill::test
