/*
 * Turns a tempo, a last time stamp and a sample rate into loop and beat lengths in samples.
 * computeLoopTiming chains the three helpers, and getBlockEventBytes reuses it for the shortest
 * loop.
 */
#include "PlaybackTiming.h"

#include <algorithm>
#include <cmath>

namespace tonequill
{

double clampTempo (double beatsPerMinute)
{
    // NaN compares false with both bounds, so std::clamp would pass it through.
    if (std::isnan (beatsPerMinute))
        return kDefaultTempo;

    return std::clamp (beatsPerMinute, kMinTempo, kMaxTempo);
}

double roundUpToLoopLength (double beats)
{
    for (const double length : kLoopLengthsInBeats)
        if (beats <= length)
            return length;

    return beats;
}

SampleCount toSamplePosition (double samples)
{
    if (std::isnan (samples))
        return 0;

    const auto bound = (double) kMaxSamplePosition;
    return (SampleCount) std::clamp (samples, -bound, bound);
}

LoopTiming computeLoopTiming (double lastEventSeconds, double beatsPerMinute, double sampleRate)
{
    const double tempo = clampTempo (beatsPerMinute);
    const double seconds = (double) (float) lastEventSeconds;  // the time stamp taken as a float
    const double beats = std::isfinite (seconds) ? seconds / 60.0 * tempo : 0.0;
    const double length = roundUpToLoopLength (beats);
    const double rate = std::isfinite (sampleRate) ? sampleRate : 0.0;

    // 5 s at 120 beats per minute are 10 beats, rounded up to 16: 8 s, so 352800 and 22050 samples
    // at 44.1 kHz.
    const auto loopLength = std::max (SampleCount (1), toSamplePosition (length / tempo * 60.0 * rate));
    const auto samplesPerBeat = std::max (SampleCount (1), toSamplePosition ((double) loopLength / length));
    return { loopLength, samplesPerBeat };
}

std::size_t getBlockEventBytes (std::size_t passBytes, int blockSize, double sampleRate)
{
    // At least 1 even at a rate of 0, so the division holds.
    const auto shortestLoop = computeLoopTiming (0.0, kMaxTempo, sampleRate).loopLength;
    const auto passes = (std::size_t) (std::max (0, blockSize) / shortestLoop) + 2;
    return passBytes * passes;
}

} // namespace tonequill
