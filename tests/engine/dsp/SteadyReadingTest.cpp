// Steady oscillators read together in one pass match the same oscillators
// read one sample at a time, for any block length and any number of them.

#include <cmath>
#include <vector>
#include <gtest/gtest.h>
#include "engine/dsp/SteadyReading.h"
#include "engine/dsp/SynthWavetables.h"

using namespace tonequill;

namespace
{
    constexpr float kLength = (float) SynthWavetables::kTableLength;

    /** One oscillator read as the voice's per-sample steps describe it: read, add, advance, wrap. */
    struct ReferenceReading
    {
        const float* table;
        float phase, increment;
        std::vector<float> levels;
        // Set afresh on every sample, so after a block it tells whether the last advance wrapped,
        // not whether one did somewhere in the block.
        bool wrapped = false;
        float last = 0.0f;

        float next (int k)
        {
            // The phase stays below kLength, so n + 1 reaches at most entry kLength, the repeat of
            // the first entry.
            const int n = (int) phase;
            last = table[n] + (table[n + 1] - table[n]) * (phase - (float) n);
            phase += increment;
            // One subtraction is enough because the increments here are shorter than the table:
            // 1023.75 + 199 = 1222.75 wraps to 198.75.
            wrapped = phase >= kLength;
            if (wrapped)
                phase -= kLength;
            return last * levels[(size_t) k];
        }
    };
}

TEST (SteadyReading, APassEqualsEachOscillatorReadSampleBySample)
{
    const auto tables = SynthWavetables::getShared();
    const float* const sources[] = { tables->getSine(), tables->getTable (SynthWavetables::sawBank, 87),
                                     tables->getTable (SynthWavetables::triangleBank, 80), tables->getSine() };
    // 1023.75 interpolates between the table's last entry and its repeated first; the zero
    // increment keeps the third oscillator at 511.5 throughout.
    const float phases[] = { 0.0f, 1023.75f, 511.5f, 1000.0f };
    const float increments[] = { 5.9f, 199.0f, 0.0f, 31.25f };

    for (int count = 1; count <= 4; ++count)
    {
        for (int numSamples : { 1, 3, 8, 13, 61, kMaxSubBlock })
        {
            std::vector<SteadyReading> pass ((size_t) count);
            std::vector<ReferenceReading> reference;

            for (int r = 0; r < count; ++r)
            {
                auto& reading = pass[(size_t) r];
                reading.table = sources[r];
                reading.phase = phases[r];
                reading.increment = increments[r];
                reading.ramping = r % 2 == 1;          // every other level glides
                reading.gain = 0.5f + 0.1f * (float) r;

                // A gliding reading still carries a constant gain, so a pass that took gain
                // instead of gains would fail: at r = 1, sample 0 has level 0.2 against a gain of
                // 0.6.
                std::vector<float> levels ((size_t) numSamples, reading.gain);
                for (int k = 0; k < numSamples && reading.ramping; ++k)
                    levels[(size_t) k] = reading.gains[k] = 0.2f + 0.01f * (float) k;

                reference.push_back ({ sources[r], phases[r], increments[r], levels });
            }

            // The 0.25 start shows that the pass adds to the buffer instead of overwriting it, and
            // the full kMaxSubBlock size lets the comparison below catch writes past numSamples.
            std::vector<float> buffer ((size_t) kMaxSubBlock, 0.25f), expected = buffer;

            for (int k = 0; k < numSamples; ++k)
                for (auto& r : reference)
                    expected[(size_t) k] += r.next (k);

            addSteadyReadings (buffer.data(), pass.data(), count, numSamples);

            SCOPED_TRACE (testing::Message() << count << " readings, " << numSamples << " samples");

            for (size_t k = 0; k < buffer.size(); ++k)
                ASSERT_NEAR (buffer[k], expected[k], 1e-4f) << "sample " << k;

            for (int r = 0; r < count; ++r)
            {
                // The phase margin is wider than the others: a float near 1000 resolves only about
                // 6e-5, and rounding adds up over the block.
                EXPECT_NEAR (pass[(size_t) r].phase, reference[(size_t) r].phase, 1e-2f);
                EXPECT_EQ (pass[(size_t) r].wrapped, reference[(size_t) r].wrapped);
                EXPECT_NEAR (pass[(size_t) r].last, reference[(size_t) r].last, 1e-4f);
            }
        }
    }
}
