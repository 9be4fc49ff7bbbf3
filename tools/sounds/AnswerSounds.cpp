/*
 * Adds decaying sines into a mono buffer to make two fixed sounds. Each public function passes
 * makeFigure its partials, timed notes and length; makeFigure sums the notes, fades the tail and
 * then scales the result to a common peak. The tables are constant, so calls share no changing
 * state.
 */
#include "AnswerSounds.h"

#include <cmath>

namespace tonequill
{

namespace
{
    constexpr double kSampleRate = 44100.0;
    constexpr float kPeakLevel = 0.7079f;               // -3 dBFS
    constexpr double kAttackSeconds = 0.004;
    constexpr double kFadeOutSeconds = 0.02;

    // One sine of a note's tone, as a multiple of the note's frequency. Levels matter only
    // relative to each other, since the final gain sets the absolute scale.
    struct Partial
    {
        double harmonic;
        double level;
    };

    struct FigureNote
    {
        double startSeconds;
        double hz;
        double decaySeconds;                            // time constant of the note's fall
    };

    // Right: a major arpeggio climbing an octave, on bell-like partials that
    // ring a little sharp of their harmonics.
    const Partial kBrightPartials[] { { 1.0, 1.0 }, { 2.0, 0.45 }, { 3.01, 0.25 }, { 4.02, 0.12 } };
    const FigureNote kRisingFigure[] {
        { 0.00, 659.26, 0.18 },    // E5
        { 0.08, 830.61, 0.18 },    // G#5
        { 0.16, 987.77, 0.20 },    // B5
        { 0.24, 1318.51, 0.30 },   // E6
    };
    constexpr double kRisingSeconds = 0.70;

    // Wrong: two low notes a tritone apart, falling, on odd partials only,
    // the hollow tone of a soft square.
    const Partial kLowPartials[] { { 1.0, 1.0 }, { 3.0, 0.28 }, { 5.0, 0.1 } };
    const FigureNote kFallingFigure[] {
        { 0.00, 233.08, 0.16 },    // Bb3
        { 0.17, 164.81, 0.28 },    // E3
    };
    constexpr double kFallingSeconds = 0.65;

    template <size_t partialCount, size_t noteCount>
    juce::AudioBuffer<float> makeFigure (const Partial (&partials)[partialCount], const FigureNote (&notes)[noteCount],
                                         double seconds)
    {
        const int length = (int) (seconds * kSampleRate);
        juce::AudioBuffer<float> sound (1, length);
        sound.clear();
        float* out = sound.getWritePointer (0);
        const double twoPi = 2.0 * juce::MathConstants<double>::pi;

        for (const auto& note : notes)
        {
            // A note rings on to the end of the buffer, so later notes are added over it.
            for (int i = (int) (note.startSeconds * kSampleRate); i < length; ++i)
            {
                const double t = i / kSampleRate - note.startSeconds;
                const double envelope = std::min (1.0, t / kAttackSeconds) * std::exp (-t / note.decaySeconds);
                // Partial 1.0 gets no extra decay, while 3.01 also falls as exp (-8.04 t), a time
                // constant of about 0.12 s.
                double sample = 0.0;
                for (const auto& partial : partials)
                    sample += partial.level * std::sin (twoPi * note.hz * partial.harmonic * t)
                              * std::exp (-t * (partial.harmonic - 1.0) * 4.0);   // higher partials die sooner
                out[i] += (float) (envelope * sample);
            }
        }

        for (int i = 0; i < length; ++i)
        {
            // Zero at the last sample, where the gain is 0; the gain reaches 1 at 0.02 s before
            // it.
            const double untilEnd = (length - 1 - i) / kSampleRate;
            if (untilEnd < kFadeOutSeconds)
                out[i] *= (float) (0.5 - 0.5 * std::cos (juce::MathConstants<double>::pi * untilEnd / kFadeOutSeconds));
        }

        // Comes last because summing and fading both move the peak. The figure must not be silent,
        // or this divides by zero.
        sound.applyGain (kPeakLevel / sound.getMagnitude (0, length));
        return sound;
    }
}

juce::AudioBuffer<float> makeCorrectSound()
{
    return makeFigure (kBrightPartials, kRisingFigure, kRisingSeconds);
}

juce::AudioBuffer<float> makeIncorrectSound()
{
    return makeFigure (kLowPartials, kFallingFigure, kFallingSeconds);
}

} // namespace tonequill
