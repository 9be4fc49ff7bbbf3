#include "SynthChorus.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <juce_core/juce_core.h>
#include "engine/dsp/VectorMath.h"


namespace tonequill
{

namespace
{
    constexpr float kBaseDelaySeconds = 0.0051020407f; // 225 samples at 44,100 Hz
    constexpr float kLfoDepth = 0.14f;                  // of the modulation depth either side of the centre
    constexpr float kInitialRateHz = 10.0f;             // until chorusRate is set
    constexpr float kHalfCycle = (float) EffectLfo::kCycleLength / 2.0f;
}

SynthChorus::SynthChorus()
    : lfos { EffectLfo (EffectLfo::Wave::triangle, kLfoDepth, kInitialRateHz, kHalfCycle),
             EffectLfo (EffectLfo::Wave::triangle, kLfoDepth, kInitialRateHz, 0.0f) }
{
}

void SynthChorus::prepare (double newSampleRate)
{
    StereoDelayLine::prepare (newSampleRate);

    // In double precision: in float, 0.0051020407 x 44100 rounds up to 225 and the centre becomes 226.
    centreDelay = (int) std::floor ((double) kBaseDelaySeconds * sampleRate + 1.0);
    modulationDepth = centreDelay - 1;

    // A piece of a sub-block never reads a sample it writes itself: its reads
    // reach at most one sample past the shortest delay.
    const double shortestDelay = (double) centreDelay - (double) modulationDepth * (double) kLfoDepth;
    longestPiece = std::max (1, (int) std::floor (shortestDelay) - 1);

    for (auto& lfo : lfos)
        lfo.prepare (sampleRate);
}

void SynthChorus::setRate (float hertz) noexcept
{
    for (auto& lfo : lfos)
        lfo.setRate (hertz);
}

void SynthChorus::process (float* left, float* right, int numSamples, DspCopy copy) noexcept
{
    runCopy<Process> (copy, *this, left, right, numSamples);
}

template <typename Lanes>
void SynthChorus::Process::run (SynthChorus& chorus, float* left, float* right, int numSamples) noexcept
{
    chorus.processIn<Lanes> (left, right, numSamples);
}

template <typename Lanes>
void SynthChorus::processIn (float* left, float* right, int numSamples) noexcept
{
    jassert (numSamples <= kMaxSamples);

    std::array<float, kMaxSamples> wetLevels, dryLevels, modulation;
    std::array<std::array<float, kMaxSamples>, 2> fractions;
    std::array<std::array<int, kMaxSamples>, 2> reads;
    renderMix (wetLevels.data(), dryLevels.data(), numSamples);

    const int size = length;
    const Float4 depth = vec::splat ((float) modulationDepth), centre = vec::splat ((float) centreDelay);
    const Float4 sizeAsFloat = vec::splat ((float) size), zero = vec::splat (0.0f);
    const Int4 lanes { 0, 1, 2, 3 }, sizes = Int4 {} + size, lastRead = sizes - 1;

    for (size_t c = 0; c < 2; ++c)
    {
        lfos[c].render (modulation.data(), numSamples, copyOf<Lanes>);

        // Where every sample reads, four at a time: the same steps as one at
        // a time, with the write position wrapped as the loop below wraps it.
        for (int i = 0; i < numSamples; i += 4)
        {
            Int4 writes = lanes + (writePosition + i);
            writes = writes >= sizes ? writes - sizes : writes;

            Float4 r = __builtin_convertvector (writes, Float4) - (depth * vec::load (modulation.data() + i) + centre);
            r = r < zero ? r + sizeAsFloat : r;

            Int4 m = __builtin_convertvector (r, Int4);
            m = m < lastRead ? m : lastRead;
            std::memcpy (reads[c].data() + i, &m, sizeof (m));
            vec::store (fractions[c].data() + i, r - __builtin_convertvector (m, Float4));
        }
    }

    // Then, piece by piece, every sample's interpolated read, and only then
    // the piece's inputs written into the lines: the reads of a piece never
    // reach the samples it writes, and with no store between the loads the
    // processor never has to wait to learn that a read is not of a sample
    // just written.
    std::array<std::array<float, kMaxSamples>, 2> delayed;
    float* const channels[] = { left, right };
    int w = writePosition;

    for (int start = 0; start < numSamples; start += longestPiece)
    {
        const int end = std::min (numSamples, start + longestPiece);

        for (size_t c = 0; c < 2; ++c)
        {
            const float* const line = lines[c].data();

            for (size_t i = (size_t) start; i < (size_t) end; ++i)
            {
                const int m = reads[c][i];
                delayed[c][i] = line[m] + (line[m + 1] - line[m]) * fractions[c][i];
            }
        }

        // At most two runs of the line, the second from its start.
        for (int done = start; done < end;)
        {
            const int run = std::min (end - done, size - w);

            for (size_t c = 0; c < 2; ++c)
            {
                float* const line = lines[c].data();
                std::copy (channels[c] + done, channels[c] + done + run, line + w);

                // The guard sample after the end mirrors the first, for reads that interpolate across the wrap.
                if (w == 0)
                    line[size] = line[0];
            }

            done += run;
            w = w + run == size ? 0 : w + run;
        }
    }

    writePosition = w;

    // The mix, four samples at a time and the rest one by one.
    const int groups = numSamples & ~3;

    for (size_t c = 0; c < 2; ++c)
    {
        float* const channel = channels[c];

        for (int i = 0; i < groups; i += 4)
            vec::store (channel + i, vec::load (delayed[c].data() + i) * vec::load (wetLevels.data() + i)
                                     + vec::load (channel + i) * vec::load (dryLevels.data() + i));

        for (size_t i = (size_t) groups; i < (size_t) numSamples; ++i)
            channel[i] = delayed[c][i] * wetLevels[i] + channel[i] * dryLevels[i];
    }
}

} // namespace tonequill
