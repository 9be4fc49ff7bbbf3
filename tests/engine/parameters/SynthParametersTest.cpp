/*
 * Pins down the static description of the 69 parameters: their order, identifiers, control types,
 * ranges, smoothing flags and slider notches. The index ties it together, since the same number
 * selects an entry in each parallel table, and most tests sweep all indices or sample a few known
 * ones. Lookups with an index or name outside the table are expected to give an empty result or -1
 * instead of failing.
 */
#include <set>
#include <gtest/gtest.h>
#include "engine/parameters/ParameterNotches.h"
#include "engine/parameters/SynthParameters.h"

using namespace tonequill;

TEST (SynthParameters, TableMatchesTheIndexOrderAndNames)
{
    EXPECT_STREQ (parameterIds[0], "osc1On");
    EXPECT_STREQ (parameterIds[68], "reverbMix");
    EXPECT_STREQ (parameterDisplayNames[17], "Osc Start");
    EXPECT_STREQ (parameterDisplayNames[19], "Key Tracking");
    EXPECT_STREQ (parameterIds[Param::voiceCount], "voiceCount");
    EXPECT_STREQ (parameterIds[Param::unisonSpread], "unisonSpread");

    // The round trip also shows that identifiers are unique: with a duplicate, one of the two
    // indices would not come back as itself.
    for (int i = 0; i < kNumParameters; ++i)
        EXPECT_EQ (findParameterIndex (parameterIds[(size_t) i]), i);

    EXPECT_EQ (findParameterIndex ("Cutoff"), -1);  // identifiers are case-sensitive
    EXPECT_EQ (findParameterIndex ("nothing"), -1);
}

TEST (SynthParameters, ControlTypes)
{
    // The last two cases lie just outside the table and yield an empty string.
    struct Case { int index; const char* kind; };
    for (auto c : { Case { 0, "button" }, Case { 2, "comboBox" }, Case { 5, "slider" },
                    Case { 19, "slider" }, Case { 35, "button" }, Case { 57, "comboBox" },
                    Case { 68, "slider" }, Case { -1, "" }, Case { 69, "" } })
        EXPECT_EQ (getParameterControlType (c.index), juce::String (c.kind)) << c.index;

    int buttons = 0, combos = 0, sliders = 0;
    for (int i = 0; i < kNumParameters; ++i)
    {
        const auto kind = getParameterControlType (i);
        // Each comparison adds 0 or 1 to its counter.
        buttons += kind == "button";
        combos += kind == "comboBox";
        sliders += kind == "slider";
    }

    // The three totals add up to 69, so no parameter is left without a kind.
    EXPECT_EQ (buttons, 13);
    EXPECT_EQ (combos, 12);
    EXPECT_EQ (sliders, 44);
}

TEST (SynthParameters, RangesAndStoredSteps)
{
    // The stored field is the step multiplied by ten million: 10000 for cutoff means a step of
    // 0.001, and 1 for distAmt means 0.0000001. A stored 0 means that no step is given.
    struct Case { int index; float minimum, maximum, stored; };
    for (auto c : { Case { Param::osc1PW, 0.12f, 0.5f, 100000.0f },
                    Case { Param::cutoff, 0.0f, 0.96f, 10000.0f },
                    Case { Param::res, 0.0f, 0.951f, 10000.0f },
                    Case { Param::subVol, -82.0f, 6.0f, 500000.0f },
                    Case { Param::fm, 0.0f, 1700.0f, 10000000.0f },
                    Case { Param::lfoAmt, 0.0f, 1.0f, 1000.0f },
                    Case { Param::distAmt, 0.0f, 50.0f, 1.0f },
                    Case { Param::delaySpread, 0.0f, 100.0f, 1000000.0f },
                    Case { Param::unisonDetune, 0.001f, 0.5f, 10000.0f },
                    Case { Param::pbRange, 1.0f, 25.0f, 0.0f },
                    Case { Param::sync, 0.0f, 1.0f, 0.0f } })
    {
        const auto& range = parameterRanges[(size_t) c.index];
        EXPECT_EQ (range.minimum, c.minimum) << parameterIds[(size_t) c.index];
        EXPECT_EQ (range.maximum, c.maximum) << parameterIds[(size_t) c.index];
        EXPECT_EQ (range.stepTimes1e7, c.stored) << parameterIds[(size_t) c.index];
    }

    // getStep undoes the scaling, so callers work with the real step.
    EXPECT_FLOAT_EQ (parameterRanges[Param::distAmt].getStep(), 1.0e-7f);
    EXPECT_FLOAT_EQ (parameterRanges[Param::osc1Semi].getStep(), 1.0f);

    for (int i = 0; i < kNumParameters; ++i)
    {
        // Buttons and combo boxes store no step.
        if (getParameterControlType (i) != "slider")
        {
            EXPECT_EQ (parameterRanges[(size_t) i].stepTimes1e7, 0.0f) << parameterIds[(size_t) i];
        }
    }
}

TEST (SynthParameters, SmoothedSetAndSections)
{
    const std::set<int> smoothed { 9, 10, 11, 13, 14, 20, 26, 29, 40, 55, 56, 62, 63, 65, 66 };
    // Works in both directions: a listed index must be smoothed, and an unlisted one must not be.
    for (int i = 0; i < kNumParameters; ++i)
        EXPECT_EQ (parameterTable[(size_t) i].smoothed, smoothed.count (i) == 1) << parameterIds[(size_t) i];

    EXPECT_STREQ (parameterSectionNames.front(), "osc");
    EXPECT_STREQ (parameterSectionNames.back(), "reverb");
    EXPECT_STREQ (parameterCategoryNames[1], "timbreMovement");
}

TEST (SynthParameters, AcceptedRangeKeepsTheHiddenVelocityDestinations)
{
    // These are the limits for incoming values, so a velDest of 6 has to survive; for cutoff they
    // match the table range.
    EXPECT_EQ (getAcceptedRange (Param::velDest), juce::Range<float> (1.0f, 6.0f));
    EXPECT_EQ (getAcceptedRange (Param::cutoff), juce::Range<float> (0.0f, 0.96f));
}

TEST (ParameterNotches, EverySliderBeyondOsc1SemiHasAscendingNotchesInsideItsRange)
{
    for (int i = 0; i < kNumParameters; ++i)
    {
        const auto notches = getParameterNotches (i);
        const auto range = parameterRanges[(size_t) i];

        // osc1Semi is a slider but has no notches, so it is grouped with the buttons and combo
        // boxes.
        if (getParameterControlType (i) != "slider" || i == Param::osc1Semi)
        {
            EXPECT_TRUE (notches.isEmpty()) << parameterIds[(size_t) i];
            continue;
        }

        // Stops at the first slider with fewer than two notches.
        ASSERT_GE (notches.size, 2) << parameterIds[(size_t) i];

        for (int n = 0; n < notches.size; ++n)
        {
            EXPECT_GE (notches[n], range.minimum) << parameterIds[(size_t) i];
            EXPECT_LE (notches[n], range.maximum) << parameterIds[(size_t) i];

            if (n > 0)
            {
                // Strictly less, so repeated notches fail as well as unordered ones.
                EXPECT_LT (notches[n - 1], notches[n]) << parameterIds[(size_t) i];
            }
        }
    }

    // Both neighbours of the valid index range give an empty list.
    EXPECT_TRUE (getParameterNotches (-1).isEmpty());
    EXPECT_TRUE (getParameterNotches (kNumParameters).isEmpty());
}
