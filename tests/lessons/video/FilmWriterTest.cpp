// FilmWriter's files checked with FFmpeg's own prober: standard H.264/AAC in
// MP4 with the index at the front and a keyframe every second, MP3 sound
// tracks, the same bytes for the same input, and clean failures.

#include <algorithm>
#include <string_view>
#include <gtest/gtest.h>
#include "FixtureFilms.h"

using namespace tonequill;
using namespace tonequill::test;

namespace
{
    // Hands the file to ffprobe and gives back what it printed; "-v error" keeps the banner out,
    // so the output holds the requested entries and any error messages. A tool that cannot start
    // comes back as a plain sentence, which the callers' checks then fail on and, where they print
    // the output, show.
    juce::String probe (const juce::File& file, const juce::StringArray& what)
    {
        juce::StringArray command { "ffprobe", "-v", "error" };
        command.addArray (what);
        command.add (file.getFullPathName());

        juce::ChildProcess process;
        if (! process.start (command))
            return "ffprobe did not start";

        // The output is read to its end before the wait. The other way round, a child with more to
        // print than the pipe holds would block until the timeout.
        const auto output = process.readAllProcessOutput();
        process.waitForProcessToFinish (10000);
        return output;
    }

    // Gives "key=value" lines without section headers, in ffprobe's own order. The tests match
    // runs of neighbouring lines, such as "width=320\nheight=180", so changing the entries or the
    // output format breaks those strings.
    juce::String streams (const juce::File& file)
    {
        return probe (file, { "-show_entries", "stream=codec_name,pix_fmt,width,height,sample_rate,channels",
                              "-of", "default=nw=1" });
    }

    // With nk=1 the output is the bare number. An error text does not parse and gives 0.0, which
    // is far from the lengths expected here.
    double duration (const juce::File& file)
    {
        return probe (file, { "-show_entries", "format=duration", "-of", "default=nw=1:nk=1" }).getDoubleValue();
    }

    juce::MemoryBlock bytesOf (const juce::File& file)
    {
        juce::MemoryBlock bytes;
        file.loadFileAsData (bytes);
        return bytes;
    }

    // A plain search for the first occurrence of the four letters, not a walk through the MP4
    // boxes. When they are absent the result is the size of the data, so a film without "moov"
    // cannot pass as having it in front.
    std::ptrdiff_t offsetOf (const juce::MemoryBlock& bytes, std::string_view box)
    {
        const auto* begin = static_cast<const char*> (bytes.getData());
        const auto* end = begin + bytes.getSize();
        return std::search (begin, end, box.begin(), box.end()) - begin;
    }

    // Tied to scope so that a failed ASSERT, which returns from the test at once, still removes
    // the folder and what is in it. createTempFile only picks an unused name; the constructor
    // makes the directory.
    struct TemporaryFolder
    {
        juce::File folder = juce::File::createTempFile ("tonequill-writer");
        TemporaryFolder() { folder.createDirectory(); }
        ~TemporaryFolder() { folder.deleteRecursively(); }
    };
}

TEST (FilmWriter, FilmsAreStandardH264AndAacInMp4)
{
    const auto& films = FixtureFilms::get();
    ASSERT_TRUE (films.made.wasOk()) << films.made.getErrorMessage();

    // The short film tests a length that is no whole number of frames: 2.35 s at 10 frames a
    // second needs ceil (23.5) = 24 pictures, which would fill 2.4 s. The tolerance of 0.005
    // therefore demands that the file's length is 2.35 s and not rounded up to the frame.
    const struct { const juce::File* file; double seconds; bool sound; const char* size; } cases[] = {
        { &films.film, 4.0, true, "width=320\nheight=180" },
        { &films.shortFilm, 2.35, true, "width=320\nheight=180" },
        { &films.silentFilm, 3.0, false, "width=320\nheight=180" },
        { &films.oddFilm, 1.0, false, "width=322\nheight=182" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.file->getFileName());
        const auto found = streams (*c.file);
        EXPECT_TRUE (found.contains ("codec_name=h264\n")) << found;
        EXPECT_TRUE (found.contains ("pix_fmt=yuv420p")) << found;
        EXPECT_TRUE (found.contains (c.size)) << found;
        // Compared with c.sound and not just expected true, so a silent film that carries such a
        // sound stream fails as well.
        EXPECT_EQ (found.contains ("codec_name=aac\nsample_rate=48000\nchannels=2"), c.sound) << found;
        EXPECT_NEAR (duration (*c.file), c.seconds, 0.005);

        // The index ("moov") comes before the pictures and sound ("mdat").
        const auto bytes = bytesOf (*c.file);
        EXPECT_LT (offsetOf (bytes, "moov"), offsetOf (bytes, "mdat"));
    }
}

TEST (FilmWriter, AKeyframeStartsEverySecond)
{
    // One line for each video packet, its time and then its flags, as in "1.000000,K__"; p=0
    // leaves out the section name that would otherwise come first.
    const auto packets = probe (FixtureFilms::get().film, { "-select_streams", "v", "-show_entries",
                                                            "packet=pts_time,flags", "-of", "csv=p=0" });
    juce::StringArray keyframes;
    // A flag field that starts with K marks a keyframe. Its time is rewritten with two decimals,
    // "1.000000" to "1.00", so the whole list can be compared as text.
    for (const auto& line : juce::StringArray::fromLines (packets.trim()))
        if (line.fromFirstOccurrenceOf (",", false, false).startsWith ("K"))
            keyframes.add (juce::String (line.upToFirstOccurrenceOf (",", false, false).getDoubleValue(), 2));

    // The exact list catches a keyframe too many as well as one missing. There is none at 4.00,
    // since the last of the 40 frames starts at 3.9 s.
    EXPECT_EQ (keyframes.joinIntoString (" "), "0.00 1.00 2.00 3.00");
}

TEST (FilmWriter, TheSameInputGivesTheSameBytes)
{
    TemporaryFolder temporary;
    const auto first = temporary.folder.getChildFile ("first.mp4");
    const auto second = temporary.folder.getChildFile ("second.mp4");
    ASSERT_TRUE (FixtureFilms::write (first, 2.35, true).wasOk());
    juce::Thread::sleep (1100);   // a second later, so that no clock reading could hide
    ASSERT_TRUE (FixtureFilms::write (second, 2.35, true).wasOk());
    EXPECT_TRUE (bytesOf (first) == bytesOf (second));

    const auto firstMp3 = temporary.folder.getChildFile ("first.mp3");
    const auto secondMp3 = temporary.folder.getChildFile ("second.mp3");
    ASSERT_TRUE (FilmWriter::writeMp3 (firstMp3, FixtureFilms::tones (0, 2 * kFilmRate), kFilmRate).wasOk());
    ASSERT_TRUE (FilmWriter::writeMp3 (secondMp3, FixtureFilms::tones (0, 2 * kFilmRate), kFilmRate).wasOk());
    EXPECT_TRUE (bytesOf (firstMp3) == bytesOf (secondMp3));

    EXPECT_TRUE (streams (firstMp3).contains ("codec_name=mp3\nsample_rate=48000\nchannels=2"));
    // Looser than for the films: MP3 stores whole frames of 1152 samples, 24 ms at 48 kHz, and the
    // encoder adds padding, so the length may miss 2 s by a few frames.
    EXPECT_NEAR (duration (firstMp3), 2.0, 0.08);
    EXPECT_EQ (temporary.folder.getNumberOfChildFiles (juce::File::findFiles), 4) << "no temporary file is left";
}

TEST (FilmWriter, ARepeatedFrameIsTheSameFilmAsItsPictureAddedAgain)
{
    TemporaryFolder temporary;
    FilmWriter::Format format;
    // Both variants make the same sequence, two seconds of one colour each, and differ only in how
    // frames 2 to 10 of a second are given. The colour change at the second one checks that
    // repeatFrame takes up the latest picture and not the first.
    const auto write = [&] (const juce::File& file, bool repeat)
    {
        FilmWriter writer (file, format);
        for (int second = 0; second < 2; ++second)
        {
            const auto picture = FixtureFilms::flatFrame (format.width, format.height, kSecondColours[(size_t) second]);
            writer.addFrame (picture);
            // Starts at 1 because the second's first frame has just been added.
            for (int i = 1; i < kFilmFps; ++i)
                if (repeat)
                    writer.repeatFrame();
                else
                    writer.addFrame (picture);
        }
        writer.addSound (FixtureFilms::tones (0, 2 * kFilmRate));
        return writer.finish();
    };

    const auto added = temporary.folder.getChildFile ("added.mp4");
    const auto repeated = temporary.folder.getChildFile ("repeated.mp4");
    ASSERT_TRUE (write (added, false).wasOk());
    ASSERT_TRUE (write (repeated, true).wasOk());
    EXPECT_TRUE (bytesOf (added) == bytesOf (repeated));

    FilmWriter early (temporary.folder.getChildFile ("early.mp4"), format);
    EXPECT_TRUE (early.repeatFrame().failed()) << "nothing to repeat yet";
}

TEST (FilmWriter, BadInputFailsWithAMessageAndWritesNothing)
{
    TemporaryFolder temporary;
    const auto target = temporary.folder.getChildFile ("film.mp4");

    // Each row breaks one rule and keeps the others. The odd width, for example, gets frames of
    // the same 321 pixels, so the size mismatch of the next row cannot be what fails it.
    const struct { const char* name; int width; int height; bool sound; int frameWidth; bool addSound; int frames; } cases[] = {
        { "odd width", 321, 180, true, 321, false, 1 },
        { "frame of the wrong size", 320, 180, true, 160, false, 1 },
        { "no frames", 320, 180, true, 320, true, 0 },
        { "sound for a silent film", 320, 180, false, 320, true, 1 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        FilmWriter::Format format;
        format.width = c.width;
        format.height = c.height;
        format.withSound = c.sound;
        {
            // Lives in a block of its own so that its destructor has run before the files are
            // counted below.
            FilmWriter writer (target, format);
            // The results of addFrame and addSound are not looked at here: a caller may ignore
            // them and still learn of the failure from finish.
            for (int i = 0; i < c.frames; ++i)
                writer.addFrame (FixtureFilms::flatFrame (c.frameWidth, c.height, FilmColour::red));
            if (c.addSound)
                writer.addSound (FixtureFilms::tones (0, 4800));

            const auto result = writer.finish();
            EXPECT_TRUE (result.failed());
            EXPECT_TRUE (result.getErrorMessage().isNotEmpty());
        }
        // The rows share the folder, so zero after each one means that neither the target nor a
        // temporary file stayed behind.
        EXPECT_EQ (temporary.folder.getNumberOfChildFiles (juce::File::findFiles), 0);
    }
}
