// The voice's noise: level, independence of its two channels, panning, ramp.

#include <cmath>
#include <vector>
#include <gtest/gtest.h>
#include "DspTestSupport.h"
#include "SignalAnalysis.h"
#include "engine/dsp/SynthNoise.h"

using namespace tonequill;
using namespace tonequill::test;

namespace
{
    std::vector<std::vector<float>> render (SynthNoise& noise, int channels, int n, bool panned, int blockSize = 37)
    {
        std::vector<std::vector<float>> out ((size_t) channels, std::vector<float> ((size_t) n));
        for (int done = 0; done < n; done += blockSize)
        {
            float* buffers[] = { out[0].data() + done, out[(size_t) channels - 1].data() + done };
            noise.addInto (buffers, std::min (blockSize, n - done), panned);
        }
        return out;
    }

    double correlation (const std::vector<float>& a, const std::vector<float>& b)
    {
        double ab = 0.0, aa = 0.0, bb = 0.0;
        for (size_t i = 0; i < a.size(); ++i)
        {
            ab += (double) a[i] * (double) b[i];
            aa += (double) a[i] * (double) a[i];
            bb += (double) b[i] * (double) b[i];
        }
        return ab / std::sqrt (aa * bb);
    }
}

TEST (SynthNoise, UniformNoiseAtItsLevelWithIndependentChannels)
{
    SynthNoise noise (5);
    noise.setLevel (0.75f, false);
    EXPECT_TRUE (noise.isActive());

    // Centred mono noise: uniform from -0.75 to 0.75 at 0.70710677.
    const auto mono = render (noise, 1, 44100, false);
    EXPECT_NEAR (rms (mono[0]), 0.75 / std::sqrt (3.0) * 0.70710677, 0.005);
    EXPECT_LE (peak (mono[0].data(), 44100), 0.75 * 0.70710677 + 1e-6);

    // Spread fully: each channel carries one noise channel alone, and the two are unrelated.
    noise.setNumChannels (2);
    noise.setPanGains (0.0f, 1.0f);
    const auto stereo = render (noise, 2, 44100, true);
    EXPECT_NEAR (rms (stereo[0]), 0.75 / std::sqrt (3.0), 0.005);
    EXPECT_NEAR (rms (stereo[1]), 0.75 / std::sqrt (3.0), 0.005);
    EXPECT_LT (std::abs (correlation (stereo[0], stereo[1])), 0.02);

    // Below 0.001 the source counts as off.
    noise.setLevel (0.0005f, false);
    EXPECT_FALSE (noise.isActive());
}

TEST (SynthNoise, LevelRampsOverAThousandSamplesAndSeedsRepeat)
{
    SynthNoise a (9), b (9), c (10);
    for (auto* n : { &a, &b, &c })
        n->setLevel (1.0f, true);

    const auto first = render (a, 1, 2000, false);
    render (b, 1, 500, false);
    EXPECT_NEAR (b.getLevel(), 0.5f, 1e-3f);
    render (b, 1, 500, false);
    EXPECT_EQ (b.getLevel(), 1.0f);

    EXPECT_NE (render (c, 1, 10, false)[0], std::vector<float> (first[0].begin(), first[0].begin() + 10));
    SynthNoise again (9);
    again.setLevel (1.0f, true);
    EXPECT_EQ (render (again, 1, 2000, false)[0], first[0]);
}

TEST (SynthNoise, StereoBlocksGiveTheSameSamplesWhateverTheirLength)
{
    // Four samples at a time, or eight where the processor can: blocks of
    // 4, 36 and 64 samples draw the same values in the same order, panned,
    // with a ramping level and a standing one.
    std::vector<std::vector<float>> results;

    for (int blockSize : { 4, 36, 64 })
    {
        SCOPED_TRACE (testing::Message() << "blocks of " << blockSize);
        SynthNoise noise (21);
        noise.setNumChannels (2);
        noise.setPanGains (0.3f, 0.9f);
        noise.setLevel (0.8f, true);

        auto out = render (noise, 2, 2304, true, blockSize);
        out[0].insert (out[0].end(), out[1].begin(), out[1].end());
        results.push_back (out[0]);
        EXPECT_GT (rms (results.back()), 0.1);
    }

    EXPECT_EQ (results[1], results[0]);
    EXPECT_EQ (results[2], results[0]);
}
