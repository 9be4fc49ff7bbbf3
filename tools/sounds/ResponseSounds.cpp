#include "ResponseSounds.h"

#include <cmath>

namespace tonequill
{

namespace
{
    struct Note
    {
        int midiNote;
        double start;       // seconds
        double length;      // seconds, to the end of its fade
        double decay;       // time constant of the exponential decay, seconds
        double level;
    };

    struct Figure
    {
        std::vector<Note> notes;
        double brightness;  // the level of the second harmonic; the third follows it
    };

    // Three stars: C E G C, up to the octave; two: C E G; one: E E; none: G Eb C, falling.
    const Figure kFigures[] {
        { { { 67, 0.00, 0.45, 0.20, 0.80 }, { 63, 0.22, 0.45, 0.20, 0.75 }, { 60, 0.44, 1.00, 0.40, 0.80 } }, 0.15 },
        { { { 76, 0.00, 0.30, 0.16, 0.85 }, { 76, 0.16, 0.80, 0.35, 0.85 } }, 0.25 },
        { { { 72, 0.00, 0.30, 0.16, 0.85 }, { 76, 0.14, 0.30, 0.16, 0.85 }, { 79, 0.28, 0.85, 0.40, 0.95 } }, 0.30 },
        { { { 72, 0.00, 0.30, 0.16, 0.80 }, { 76, 0.12, 0.30, 0.16, 0.85 }, { 79, 0.24, 0.30, 0.16, 0.90 },
            { 84, 0.36, 1.00, 0.45, 1.00 } }, 0.35 },
    };

    constexpr double kAttackSeconds = 0.004;
    constexpr double kFadeSeconds = 0.03;       // every note closes smoothly at its end
    constexpr float kPeakLevel = 0.7079f;       // -3 dBFS

    double hertzOf (int midiNote)
    {
        return 440.0 * std::pow (2.0, (midiNote - 69) / 12.0);
    }

    void addNote (float* out, int length, const Note& note, double brightness)
    {
        constexpr double twoPi = juce::MathConstants<double>::twoPi;
        const auto hz = hertzOf (note.midiNote);
        const auto first = (int) (note.start * kResponseSampleRate);
        const auto count = juce::jmin ((int) (note.length * kResponseSampleRate), length - first);

        for (int i = 0; i < count; ++i)
        {
            const double t = i / kResponseSampleRate;
            const double untilEnd = note.length - t;

            double envelope = std::exp (-t / note.decay) * std::min (1.0, t / kAttackSeconds);

            if (untilEnd < kFadeSeconds)
                envelope *= 0.5 - 0.5 * std::cos (juce::MathConstants<double>::pi * untilEnd / kFadeSeconds);

            const double tone = std::sin (twoPi * hz * t)
                              + brightness * std::sin (twoPi * 2.0 * hz * t)
                              + brightness * 0.3 * std::sin (twoPi * 3.0 * hz * t);

            out[first + i] += (float) (note.level * envelope * tone);
        }
    }
}

juce::AudioBuffer<float> makeResponse (int stars)
{
    const auto& figure = kFigures[juce::jlimit (0, 3, stars)];

    double end = 0.0;

    for (const auto& note : figure.notes)
        end = std::max (end, note.start + note.length);

    const auto length = (int) std::ceil (end * kResponseSampleRate);
    juce::AudioBuffer<float> sound (1, length);
    sound.clear();

    for (const auto& note : figure.notes)
        addNote (sound.getWritePointer (0), length, note, figure.brightness);

    sound.applyGain (kPeakLevel / sound.getMagnitude (0, length));
    return sound;
}

} // namespace tonequill
