#include "SynthWavetables.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <mutex>

namespace tonequill
{

namespace
{
    constexpr double kHighestHarmonicHz = 22000.0;
    constexpr double kReferenceHz = 440.0;  // A4
    constexpr int kReferenceKey = 48;       // A4's key index
    constexpr double kTwoPi = 6.283185307179586;
    constexpr int kQuarterCycle = SynthWavetables::kTableLength / 4;
    constexpr int kPositionMask = SynthWavetables::kTableLength - 1;

    using Cycle = std::array<float, SynthWavetables::kTableLength>;

    /** Scales a table to a peak of 1 and repeats entry 0 at the end. */
    void normalise (float* table)
    {
        float peak = 0.0f;
        for (int i = 0; i < SynthWavetables::kTableLength; ++i)
            peak = std::max (peak, std::abs (table[i]));

        if (peak > 0.0f)
            for (int i = 0; i < SynthWavetables::kTableLength; ++i)
                table[i] /= peak;

        table[SynthWavetables::kTableLength] = table[0];
    }

    /** Fills one bank, key by key. Harmonic j of the table is
        amplitude(j) x sin(j x i x 2 pi / 1024 + phase); sin of a multiple of
        the table step is an entry of the one-cycle sine, so no sine is
        evaluated per term. The keys are visited from the top, where tables
        hold the fewest harmonics, and each key adds its further harmonics to a
        running sum: every table is still the sum of its harmonics in rising
        order, computed once instead of once per key. */
    template <typename HarmonicOfTerm, typename AmplitudeOfTerm>
    void buildBank (float* bank, const Cycle& sine, int phaseOffset,
                    HarmonicOfTerm harmonicOfTerm, AmplitudeOfTerm amplitudeOfTerm)
    {
        Cycle sum {};
        int termsDone = 0;

        for (int key = SynthWavetables::kNumKeys - 1; key >= 0; --key)
        {
            const int terms = SynthWavetables::getHarmonicCount (key);

            for (; termsDone < terms; ++termsDone)
            {
                const int harmonic = harmonicOfTerm (termsDone + 1);
                const float amplitude = amplitudeOfTerm (harmonic);
                int position = phaseOffset;

                for (int i = 0; i < SynthWavetables::kTableLength; ++i)
                {
                    sum[(size_t) i] += sine[(size_t) (position & kPositionMask)] * amplitude;
                    position += harmonic;
                }
            }

            float* table = bank + key * SynthWavetables::kTableSize;
            std::copy (sum.begin(), sum.end(), table);
            normalise (table);
        }
    }
}

int SynthWavetables::getHarmonicCount (int key) noexcept
{
    const double fundamental = kReferenceHz * std::exp2 ((key - kReferenceKey) / 12.0);
    return (int) (kHighestHarmonicHz / fundamental);
}

SynthWavetables::SynthWavetables()
    : block ((size_t) (kNumBanks * kBankSize + kTableSize + kReadPadding))
{
    Cycle sine;
    for (int i = 0; i < kTableLength; ++i)
        sine[(size_t) i] = (float) std::sin (i * kTwoPi / kTableLength);

    auto* saw = block.data() + sawBank * kBankSize;
    auto* negatedSaw = block.data() + negatedSawBank * kBankSize;
    auto* triangle = block.data() + triangleBank * kBankSize;

    // Saw: sin(j x) / j for j = 1 to N.
    buildBank (saw, sine, 0, [] (int term) { return term; },
               [] (int harmonic) { return 1.0f / (float) harmonic; });

    // The negated saw: the same sum with the opposite sign, entry by entry.
    std::transform (saw, saw + kBankSize, negatedSaw, [] (float x) { return -x; });

    // Triangle: cos(j x) / j^2 over the first N odd numbers j (N odd harmonics).
    buildBank (triangle, sine, kQuarterCycle, [] (int term) { return 2 * term - 1; },
               [] (int harmonic) { return 1.0f / (float) (harmonic * harmonic); });

    auto* sineTable = block.data() + kNumBanks * kBankSize;
    std::copy (sine.begin(), sine.end(), sineTable);
    normalise (sineTable);
}

std::shared_ptr<const SynthWavetables> SynthWavetables::getShared()
{
    static std::mutex mutex;
    static std::weak_ptr<const SynthWavetables> shared;

    const std::lock_guard<std::mutex> lock (mutex);
    auto tables = shared.lock();

    if (tables == nullptr)
    {
        tables = std::make_shared<const SynthWavetables>();
        shared = tables;
    }

    return tables;
}

} // namespace tonequill
