// Build-time generator of the program's own sounds, synthesised from scratch
// and written into the content folder's "Audio" folder: the metronome's click
// as a 16-bit WAV file, the Challenge screen's responses to a grade as MP3
// (ResponseSounds.cpp), the quiz's answer sounds as AIFF and MP3
// (AnswerSounds.cpp).
//
// The woodblock click of the metronome: a struck hardwood block rings in a few
// inharmonic modes that die within tens of milliseconds, over the short noisy
// crack of the strike itself. Here three damped sines between 800 and 2000 Hz
// and a burst of high-passed noise, 150 ms in all, peaking at -3 dBFS.
//
// Usage: tonequill_sound_maker <output folder>

#include <cmath>
#include <iostream>
#include <juce_audio_formats/juce_audio_formats.h>
#include "AnswerSounds.h"
#include "Mp3Writer.h"
#include "ResponseSounds.h"

namespace
{
    constexpr double kSampleRate = 44100.0;
    constexpr int kBitsPerSample = 16;

    struct Mode
    {
        double hz;
        double level;
        double decaySeconds;   // time constant of the exponential decay
    };

    // The block's modes: the body's note, one below and one above it.
    const Mode kWoodblockModes[] {
        { 1150.0, 1.00, 0.030 },
        {  860.0, 0.35, 0.022 },
        { 1930.0, 0.40, 0.014 },
    };

    constexpr double kWoodblockSeconds = 0.150;
    constexpr double kModeAttackSeconds = 0.0005;    // the modes rise over half a millisecond
    constexpr double kCrackLevel = 0.45;
    constexpr double kCrackDecaySeconds = 0.0012;
    constexpr double kCrackHighPassHz = 2500.0;
    constexpr double kFadeOutSeconds = 0.015;         // the tail closes smoothly at the end
    constexpr float kPeakLevel = 0.7079f;             // -3 dBFS
    constexpr juce::int64 kNoiseSeed = 0x700d;        // the same click on every build

    juce::AudioBuffer<float> makeWoodblock()
    {
        const int length = (int) (kWoodblockSeconds * kSampleRate);
        juce::AudioBuffer<float> sound (1, length);
        float* out = sound.getWritePointer (0);

        juce::Random noise (kNoiseSeed);
        const double highPass = std::exp (-2.0 * juce::MathConstants<double>::pi * kCrackHighPassHz / kSampleRate);
        double lowPassed = 0.0;

        for (int i = 0; i < length; ++i)
        {
            const double t = i / kSampleRate;
            double sample = 0.0;

            for (const auto& mode : kWoodblockModes)
                sample += mode.level * std::exp (-t / mode.decaySeconds)
                            * std::sin (2.0 * juce::MathConstants<double>::pi * mode.hz * t);

            sample *= std::min (1.0, t / kModeAttackSeconds);

            // High-passed white noise: the noise less its one-pole low-passed part.
            const double white = 2.0 * noise.nextDouble() - 1.0;
            lowPassed = white + highPass * (lowPassed - white);
            sample += kCrackLevel * std::exp (-t / kCrackDecaySeconds) * (white - lowPassed);

            const double untilEnd = (length - 1 - i) / kSampleRate;
            if (untilEnd < kFadeOutSeconds)
                sample *= 0.5 - 0.5 * std::cos (juce::MathConstants<double>::pi * untilEnd / kFadeOutSeconds);

            out[i] = (float) sample;
        }

        sound.applyGain (kPeakLevel / sound.getMagnitude (0, length));
        return sound;
    }

    template <int stars>
    juce::AudioBuffer<float> makeResponseSound()
    {
        return tonequill::makeResponse (stars);
    }

    enum class Format { wav, aif, mp3 };

    struct SoundEntry
    {
        const char* fileName;
        juce::AudioBuffer<float> (*make)();
        Format format;
    };

    const SoundEntry kSounds[] {
        { "Woodblock.wav",      makeWoodblock,         Format::wav },
        { "Response0Stars.mp3", makeResponseSound<0>,  Format::mp3 },
        { "Response1Star.mp3",  makeResponseSound<1>,  Format::mp3 },
        { "Response2Stars.mp3", makeResponseSound<2>,  Format::mp3 },
        { "Response3Stars.mp3", makeResponseSound<3>,  Format::mp3 },
        { "Correct.aif",        tonequill::makeCorrectSound,   Format::aif },
        { "Incorrect.mp3",      tonequill::makeIncorrectSound, Format::mp3 },
    };

    int fail (const juce::String& message)
    {
        std::cerr << "tonequill_sound_maker: " << message << std::endl;
        return 1;
    }

    // 16-bit WAV or AIFF (JUCE's own writers), through a temporary file and a rename.
    bool writePcm (const juce::AudioBuffer<float>& sound, const juce::File& target, Format format)
    {
        juce::TemporaryFile temporary (target);
        {
            auto stream = temporary.getFile().createOutputStream();
            if (stream == nullptr)
                return false;

            juce::WavAudioFormat wav;
            juce::AiffAudioFormat aiff;
            auto& writerFormat = format == Format::aif ? static_cast<juce::AudioFormat&> (aiff)
                                                       : static_cast<juce::AudioFormat&> (wav);
            std::unique_ptr<juce::AudioFormatWriter> writer (writerFormat.createWriterFor (stream.get(), kSampleRate,
                                                                                           (unsigned int) sound.getNumChannels(),
                                                                                           kBitsPerSample, {}, 0));
            if (writer == nullptr)
                return false;

            stream.release(); // the writer owns it now

            if (! writer->writeFromAudioSampleBuffer (sound, 0, sound.getNumSamples()))
                return false;
        }

        return temporary.overwriteTargetFileWithTemporary();
    }
}

int main (int argc, char** argv)
{
    if (argc != 2)
        return fail ("usage: tonequill_sound_maker <output folder>");

    const juce::File folder (juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]));

    if (! folder.createDirectory())
        return fail ("cannot make " + folder.getFullPathName());

    for (const auto& entry : kSounds)
    {
        const auto target = folder.getChildFile (entry.fileName);
        const auto written = entry.format == Format::mp3
                                 ? tonequill::writeMp3 (entry.make(), (int) kSampleRate, target)
                                 : writePcm (entry.make(), target, entry.format);

        if (! written)
            return fail (juce::String ("cannot write ") + entry.fileName);
    }

    return 0;
}
