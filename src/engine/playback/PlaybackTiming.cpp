#include "PlaybackTiming.h"

#include <algorithm>
#include <cmath>

namespace tonequill
{

double clampTempo (double beatsPerMinute)
{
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

int toSamplePosition (double samples)
{
    if (std::isnan (samples))
        return 0;

    const auto bound = (double) kMaxSamplePosition;
    return (int) std::clamp (samples, -bound, bound);
}

LoopTiming computeLoopTiming (double lastEventSeconds, double beatsPerMinute, double sampleRate)
{
    const double tempo = clampTempo (beatsPerMinute);
    const double seconds = (double) (float) lastEventSeconds;  // the time stamp taken as a float
    const double beats = std::isfinite (seconds) ? seconds / 60.0 * tempo : 0.0;
    const double length = roundUpToLoopLength (beats);
    const double rate = std::isfinite (sampleRate) ? sampleRate : 0.0;

    const int loopLength = std::max (1, toSamplePosition (length / tempo * 60.0 * rate));
    const int samplesPerBeat = std::max (1, toSamplePosition (loopLength / length));
    return { loopLength, samplesPerBeat };
}

} // namespace tonequill
