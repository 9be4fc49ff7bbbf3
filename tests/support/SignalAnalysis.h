#pragma once

// Measurements on rendered audio for the engine tests: level, the amplitude of
// one frequency (a single-bin DFT), pitch from zero crossings.

#include <cmath>
#include <vector>

namespace tonequill::test
{

inline double rms (const float* samples, int numSamples)
{
    double sum = 0.0;
    for (int i = 0; i < numSamples; ++i)
        sum += (double) samples[i] * (double) samples[i];
    return numSamples > 0 ? std::sqrt (sum / numSamples) : 0.0;
}

inline double rms (const std::vector<float>& samples) { return rms (samples.data(), (int) samples.size()); }

inline double peak (const float* samples, int numSamples)
{
    double result = 0.0;
    for (int i = 0; i < numSamples; ++i)
        result = std::max (result, (double) std::abs (samples[i]));
    return result;
}

inline double gainToDecibels (double gain) { return gain > 0.0 ? 20.0 * std::log10 (gain) : -1000.0; }

/** Amplitude of the sinusoid at frequency hz in the samples (a sine of peak a gives a).
    Uses a Hann window so that neighbouring partials leak little. */
inline double amplitudeAt (const float* samples, int numSamples, double hz, double sampleRate)
{
    const double twoPi = 2.0 * 3.14159265358979323846;
    double re = 0.0, im = 0.0, windowSum = 0.0;

    for (int i = 0; i < numSamples; ++i)
    {
        const double w = 0.5 - 0.5 * std::cos (twoPi * i / (numSamples - 1));
        const double phase = twoPi * hz * i / sampleRate;
        re += w * (double) samples[i] * std::cos (phase);
        im -= w * (double) samples[i] * std::sin (phase);
        windowSum += w;
    }

    return 2.0 * std::sqrt (re * re + im * im) / windowSum;
}

inline double amplitudeAt (const std::vector<float>& samples, double hz, double sampleRate)
{
    return amplitudeAt (samples.data(), (int) samples.size(), hz, sampleRate);
}

/** Fundamental frequency from the mean distance between upward zero crossings
    (interpolated), for signals with one upward crossing per cycle. */
inline double zeroCrossingPitch (const float* samples, int numSamples, double sampleRate)
{
    double first = -1.0, last = -1.0;
    int crossings = 0;

    for (int i = 1; i < numSamples; ++i)
    {
        if (samples[i - 1] < 0.0f && samples[i] >= 0.0f)
        {
            const double t = (i - 1) + (double) samples[i - 1] / (double) (samples[i - 1] - samples[i]);
            if (first < 0.0)
                first = t;
            last = t;
            ++crossings;
        }
    }

    return crossings > 1 ? sampleRate * (crossings - 1) / (last - first) : 0.0;
}

inline double zeroCrossingPitch (const std::vector<float>& samples, double sampleRate)
{
    return zeroCrossingPitch (samples.data(), (int) samples.size(), sampleRate);
}

/** Amplitude of harmonic h of one cycle of numSamples samples (a plain DFT
    over whole periods, so that every harmonic falls on its own bin). */
inline double harmonicAmplitude (const float* cycle, int numSamples, int harmonic)
{
    const double twoPi = 2.0 * 3.14159265358979323846;
    double re = 0.0, im = 0.0;

    for (int i = 0; i < numSamples; ++i)
    {
        const double phase = twoPi * harmonic * i / numSamples;
        re += (double) cycle[i] * std::cos (phase);
        im -= (double) cycle[i] * std::sin (phase);
    }

    return 2.0 * std::sqrt (re * re + im * im) / numSamples;
}

} // namespace tonequill::test
