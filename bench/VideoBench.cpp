// The video layer's speed: decoding and converting a second of 720p film on
// one core, opening a course film, and the time from a seek to its frame
// being ready to paint in the course's format (640 x 360, 15 fps, a keyframe
// every second). The films are made here by FilmWriter, with moving shapes
// on a gradient so that the encoder has real work.

#include <benchmark/benchmark.h>
#include <juce_graphics/juce_graphics.h>
#include "lessons/video/FfmpegVideoBackend.h"
#include "lessons/video/FilmDecoder.h"
#include "lessons/video/FilmWriter.h"

namespace
{
    using namespace tonequill;

    // Draws the same picture for the same size and index, so the films do not vary between runs.
    // Consecutive indices give the same shapes slightly moved, which leaves the encoder motion to
    // follow.
    juce::Image drawFrame (int width, int height, int index)
    {
        juce::Image image (juce::Image::ARGB, width, height, false);
        juce::Graphics g (image);
        g.setGradientFill (juce::ColourGradient (juce::Colour (0xff203050), 0.0f, 0.0f, juce::Colour (0xffc08040),
                                                 (float) width, (float) height, false));
        g.fillAll();

        // Seeded alike for every frame, so shape i gets the same size, starting point and colour
        // each time. The order of the random calls must not depend on index, or the shapes would
        // jump between frames.
        juce::Random random (7);
        for (int i = 0; i < 40; ++i)
        {
            const float size = (float) height * (0.05f + 0.2f * random.nextFloat());
            // Shape i moves 2 + i pixels to the right per frame, so shape 3 moves 5, and fmod
            // brings it back to the left edge once it passes the width.
            const float x = std::fmod (random.nextFloat() * (float) width + (float) index * (2.0f + (float) i), (float) width);
            const float y = std::fmod (random.nextFloat() * (float) height + (float) index * 1.5f, (float) height);
            g.setColour (juce::Colour (random.nextInt()).withAlpha (0.7f));
            g.fillEllipse (x, y, size, size);
        }
        return image;
    }

    // The two films shared by the benchmarks, encoded once on the first call of get() and deleted
    // with their folder when the program's static objects are destroyed.
    struct BenchFilms
    {
        // Must stay declared before the two files, whose initialisers use it.
        juce::File folder = juce::File::createTempFile ("tonequill-bench-films");
        juce::File hd = folder.getChildFile ("HD.mp4");
        juce::File course = folder.getChildFile ("Course.mp4");

        static const BenchFilms& get()
        {
            static const BenchFilms films;
            return films;
        }

        ~BenchFilms() { folder.deleteRecursively(); }

    private:
        BenchFilms()
        {
            folder.createDirectory();
            // One second at 30 fps makes 30 frames; the course film's ten seconds at 15 fps make
            // 150.
            write (hd, 1280, 720, 30, 1.0);
            write (course, 640, 360, 15, 10.0);
        }

        static void write (const juce::File& file, int width, int height, int fps, double seconds)
        {
            FilmWriter::Format format;
            format.width = width;
            format.height = height;
            format.framesPerSecond = fps;
            format.withSound = true;
            FilmWriter writer (file, format);
            for (int i = 0; i < (int) (seconds * fps); ++i)
                writer.addFrame (drawFrame (width, height, i));

            juce::AudioBuffer<float> sound (2, (int) (seconds * format.sampleRate));
            // The buffer starts uninitialised, so every sample of channel 0 is set here and then
            // copied to channel 1.
            for (int i = 0; i < sound.getNumSamples(); ++i)
                sound.setSample (0, i, 0.3f * std::sin ((float) i * 0.05f));
            sound.copyFrom (1, 0, sound, 0, 0, sound.getNumSamples());
            writer.addSound (sound);

            if (writer.finish().failed())
                std::abort();
        }
    };
}

static void BM_DecodeFilmSecond720p (benchmark::State& state)
{
    FilmDecoder decoder;
    if (decoder.open (BenchFilms::get().hd, FilmSoundMode::off).failed())
        return state.SkipWithError ("the 720p film does not open");

    juce::Image frame (juce::Image::ARGB, decoder.getWidth(), decoder.getHeight(), false, juce::SoftwareImageType());
    // Held for the whole run, so each picture is converted into the same memory and no image is
    // allocated within the timing.
    const juce::Image::BitmapData pixels (frame, juce::Image::BitmapData::writeOnly);
    int pictures = 0;

    for (auto _ : state)
    {
        // The round before left the decoder at the end of the film, so each one has to go back to
        // the start.
        decoder.seek (0.0);
        for (auto event = decoder.next (false); event != FilmDecoder::Event::end; event = decoder.next (false))
        {
            if (event == FilmDecoder::Event::picture)
            {
                decoder.convertPicture (pixels.data, pixels.lineStride);
                ++pictures;
            }
        }
    }

    // Divided by the number of iterations, so it reads as pictures per round; the film was written
    // with 30.
    state.counters["pictures"] = benchmark::Counter ((double) pictures, benchmark::Counter::kAvgIterations);
}
BENCHMARK (BM_DecodeFilmSecond720p)->Unit (benchmark::kMillisecond);

static void BM_LoadCourseFilm (benchmark::State& state)
{
    FfmpegVideoBackend backend (std::make_shared<ManualVideoClock>());
    const auto& film = BenchFilms::get().course;
    for (auto _ : state)
    {
        if (backend.load (film, FilmSoundMode::off).failed())
            return state.SkipWithError ("the course film does not open");
        // Closing is timed along with loading, and lets the next round load from a closed state.
        backend.close();
    }
}
BENCHMARK (BM_LoadCourseFilm)->Unit (benchmark::kMillisecond);

static void BM_SeekFrameLatency (benchmark::State& state)
{
    FfmpegVideoBackend backend (std::make_shared<ManualVideoClock>());
    if (backend.load (BenchFilms::get().course, FilmSoundMode::off).failed())
        return state.SkipWithError ("the course film does not open");

    // Positions spread over the film and over the places within a second
    // (a frame just before a keyframe is the slowest to reach).
    int step = 0;
    for (auto _ : state)
    {
        // Steps of 1.37 s wrap at 9.9: step 7 gives 9.59 and step 8 gives 10.96 - 9.9 = 1.06. The
        // limit keeps every position before the last frame, which starts at 149 / 15 = 9.93 s.
        const double t = std::fmod (step++ * 1.37, 9.9);
        backend.setPosition (t);
        if (! backend.waitForCurrentFrame (2000))
            return state.SkipWithError ("no frame after a seek");
    }
}
BENCHMARK (BM_SeekFrameLatency)->Unit (benchmark::kMillisecond);
