/*
 * Holds the grading's constant tables and the small functions that turn a parameter value into
 * numbers the grading can compare. Sections name parameters and categories name sections by plain
 * index, so a row's position is its key; the static_asserts stop the build when a row is out of
 * place or the sections and categories disagree. The functions combine a row's shape and range
 * with the ranges and notches of the parameter model. They do not check the parameter index, which
 * must be from 0 to kNumParameters - 1. Apart from the exponents, worked out once on first use,
 * nothing here changes at run time.
 */
#include "GradingTables.h"

#include <cmath>
#include "engine/parameters/ParameterNotches.h"

namespace tonequill
{

namespace
{
    constexpr auto none = ScaleShape::none;
    constexpr auto power = ScaleShape::exponent;
    constexpr auto centre = ScaleShape::centre;

    // The two ends of a range map onto themselves on the perceptual scale, because 0^k is 0 and
    // 1^k is 1 for a positive k. Only a scaled row, such as rAmpEnv with 15, carries a neutral
    // value in the parameter's own units that still has to be converted.
    constexpr auto low = NeutralKind::minimum;
    constexpr auto high = NeutralKind::maximum;
    constexpr auto scaled = NeutralKind::scaled;

    constexpr GradedParameter row (int index, float weight, ScaleShape shape, float shapeValue,
                                   float tolerance, float comparisonRange, NeutralKind neutral,
                                   float neutralValue = 0.0f)
    {
        return { index, weight, shape, shapeValue, tolerance, comparisonRange, neutral, neutralValue };
    }

    /** A switch or selector: weight only, compared over its span, neutral at its minimum. */
    constexpr GradedParameter plain (int index, float weight)
    {
        return row (index, weight, none, 0.0f, 1.0f, kSpan, low);
    }
}

// fm weighs as much as osc2Semi, and key a fifth of cutoff (checked below).
constexpr std::array<GradedParameter, kNumParameters> gradedParameters {{
    plain (Param::osc1On, 1.0f),
    plain (Param::osc2On, 1.0f),
    plain (Param::osc1Wave, 4.0f),
    plain (Param::osc2Wave, 4.0f),
    plain (Param::subWave, 4.0f),
    row (Param::osc1Semi,     1.0f, power,  1.0f,   1.0f,   kSpan, low),
    row (Param::osc2Semi,     8.0f, power,  1.0f,   0.14f,  kSpan, low),
    row (Param::osc1Fine,     4.0f, power,  1.0f,   0.75f,  30.0f, low),
    row (Param::osc2Fine,     1.0f, power,  1.0f,   0.75f,  30.0f, low),
    row (Param::osc1PW,       1.0f, centre, 0.25f,  1.0f,   kSpan, low),
    row (Param::osc2PW,       1.0f, centre, 0.25f,  1.0f,   kSpan, low),
    row (Param::oscMix,       1.0f, power,  1.0f,   1.0f,   kSpan, NeutralKind::bySection),
    row (Param::fm,           8.0f, power,  1.0f,   0.6f,   6.0f,  low),
    row (Param::subVol,       1.0f, power,  4.0f,   1.0f,   82.0f, low),
    row (Param::noise,        4.0f, power,  4.0f,   1.0f,   5.0f,  NeutralKind::zero),
    plain (Param::sync, 1.0f),
    plain (Param::ring, 1.0f),
    plain (Param::start, 1.0f),
    plain (Param::filterType, 1.0f),
    row (Param::key,          1.6f, power,  1.0f,   1.0f,   kSpan, low),
    row (Param::cutoff,       8.0f, power,  1.0f,   0.45f,  kSpan, NeutralKind::byFilterType),
    row (Param::res,          4.0f, centre, 0.501f, 1.0f,   kSpan, low),
    row (Param::aFilEnv,      4.0f, power,  0.3f,   0.6f,   kSpan, low),
    row (Param::dFilEnv,      4.0f, power,  0.3f,   0.6f,   kSpan, high),
    row (Param::sFilEnv,      4.0f, power,  0.7f,   0.6f,   kSpan, high),
    row (Param::rFilEnv,      4.0f, power,  0.3f,   0.6f,   kSpan, high),
    row (Param::fEnvAmt,      8.0f, power,  1.0f,   1.0f,   kSpan, low),
    row (Param::aAmpEnv,      4.0f, power,  0.3f,   0.6f,   kSpan, low),
    row (Param::dAmpEnv,      4.0f, power,  0.3f,   0.6f,   kSpan, high),
    row (Param::sAmpEnv,      4.0f, power,  0.7f,   0.6f,   kSpan, high),
    row (Param::rAmpEnv,      4.0f, power,  0.3f,   0.7f,   kSpan, scaled, 15.0f),
    row (Param::aModEnv,      4.0f, power,  0.3f,   0.6f,   kSpan, low),
    row (Param::dModEnv,      4.0f, power,  0.3f,   0.6f,   kSpan, low),
    row (Param::mEnvAmt,      1.0f, power,  1.0f,   1.0f,   6.0f,  low),
    plain (Param::mEnvDest, 1.0f),
    plain (Param::lfoMono, 1.0f),
    plain (Param::lfoPoly, 1.0f),
    plain (Param::lfoTrig, 1.0f),
    plain (Param::lfoSync, 1.0f),
    plain (Param::lfoWave, 4.0f),
    row (Param::lfoAmt,       1.0f, power,  1.0f,   1.0f,   kSpan, low),
    row (Param::lfoRate,      4.0f, power,  1.0f,   0.35f,  kSpan, low),
    plain (Param::lfoDest, 1.0f),
    plain (Param::mono, 4.0f),
    plain (Param::legato, 1.0f),
    plain (Param::poly, 1.0f),
    row (Param::porta,        4.0f, centre, 70.0f,  0.9f,   4.0f,  low),
    plain (Param::mwDest, 1.0f),
    row (Param::mwAmt,        1.0f, power,  1.0f,   1.0f,   kSpan, low),
    plain (Param::velDest, 1.0f),
    row (Param::velAmt,       1.0f, power,  1.0f,   1.0f,   kSpan, low),
    plain (Param::pbRange, 4.0f),
    plain (Param::unisonOn, 1.0f),
    plain (Param::unisonVoice, 4.0f),
    row (Param::unisonDetune, 4.0f, centre, 0.17f,  0.8f,   kSpan, low),
    row (Param::unisonSpread, 4.0f, power,  1.0f,   1.0f,   kSpan, low),
    row (Param::mainVol,      4.0f, power,  4.0f,   1.0f,   kSpan, scaled, -2.0f),
    plain (Param::voiceCount, 1.0f),
    row (Param::distAmt,      1.0f, centre, 10.0f,  1.0f,   2.0f,  low),
    row (Param::phaserFeed,   4.0f, centre, 0.7f,   1.3f,   3.0f,  low),
    row (Param::phaserMix,    4.0f, power,  1.0f,   1.9f,   kSpan, low),
    row (Param::chorusRate,   4.0f, centre, 2.0f,   0.9f,   4.0f,  low),
    row (Param::chorusMix,    4.0f, power,  1.0f,   0.9f,   4.0f,  low),
    row (Param::delayTime,    4.0f, power,  1.0f,   0.35f,  kSpan, low),
    row (Param::delayFeed,    4.0f, power,  1.0f,   1.0f,   kSpan, low),
    row (Param::delaySpread,  4.0f, centre, 10.0f,  0.666f, kSpan, low),
    row (Param::delayMix,     4.0f, power,  1.0f,   1.0f,   3.0f,  low),
    row (Param::reverbSize,   4.0f, centre, 0.7f,   0.9f,   4.0f,  low),
    row (Param::reverbMix,    4.0f, power,  1.0f,   0.5f,   kSpan, low),
}};

static_assert (gradedParameters[Param::fm].weight == gradedParameters[Param::osc2Semi].weight);
// The exact float comparison holds because multiplying 0.2f by 8, a power of two, changes only the
// exponent and gives the same bits as 1.6f. With another cutoff weight the product may round
// differently from a decimal typed into key's row, and the build would stop.
static_assert (gradedParameters[Param::key].weight == 0.2f * gradedParameters[Param::cutoff].weight);

namespace
{
    using P = Param::Index;
    using C = Category::Index;
    using Need = HiddenPatchNeed;

    // Fixes keepsWeight at false, so the weight given here is loaded again at every grading. The
    // category must be a real one that also lists this section, or categoriesListTheirSections
    // fails.
    constexpr GradedSection section (int index, const char* id, float weight, int category,
                                     IndexList unlockedAny, Need need, IndexList parameters,
                                     int mainParameter = -1, IndexList effectParameters = {})
    {
        return { index, id, weight, false, category, unlockedAny, need, parameters, mainParameter, effectParameters };
    }

    /** A section whose level-1 weight and category the roll-up's rules give. */
    constexpr GradedSection ruleSection (int index, const char* id, IndexList unlockedAny, IndexList parameters,
                                         IndexList effectParameters)
    {
        // The 0 is only a filler: with keepsWeight true it is not loaded, so it does not overwrite
        // the weight that the roll-up's rules set.
        return { index, id, 0.0f, true, kRuleCategory, unlockedAny, Need::nothing, parameters, -1, effectParameters };
    }
}

// One parameter may belong to several sections: osc2Semi is in osc2Sec, syncSec, ringSec and
// fmSec. The needs keep some of them apart: osc1Sec and osc2Sec want sync off and syncSec wants it
// on, so one hidden patch cannot satisfy both sides. An amount such as lfoAmt or mEnvAmt stands
// only among the effect parameters of its section, not among the scored ones. The header's extern
// declaration must be seen first, since a constexpr table would otherwise be local to this file.
constexpr std::array<GradedSection, kNumSections> gradedSections {{
    section (Section::osc1Sec, "osc1Sec", 4.0f, C::timbreSec, { P::osc1Wave }, Need::syncOff, { P::osc1Wave },
             -1, { P::oscMix }),
    // osc2Semi only counts here while ring modulation is off.
    section (Section::osc2Sec, "osc2Sec", 4.0f, C::timbreSec, { P::osc2Wave }, Need::syncOff,
             { P::osc2Wave, P::osc2Semi }, -1, { P::oscMix }),
    // Never scored, never rolled up: its weight stays 0.
    { Section::osc2PitchSec, "osc2PitchSec", 0.0f, true, kNoCategory, {}, Need::nothing, {}, -1, {} },
    section (Section::allOscPitchSec, "allOscPitchSec", 4.0f, C::pitchSec, { P::porta, P::pbRange }, Need::nothing,
             { P::porta, P::pbRange }),
    section (Section::fineSec, "fineSec", 4.0f, C::timbreMoveSec, { P::osc1Fine }, Need::nothing,
             { P::osc1Fine, P::start }),
    section (Section::subSec, "subSec", 4.0f, C::timbreSec, { P::subWave }, Need::nothing, { P::subWave },
             -1, { P::subVol }),
    section (Section::syncSec, "syncSec", 4.0f, C::timbreSec, { P::sync }, Need::syncOn, { P::osc2Semi, P::osc2Wave },
             P::osc2Semi, { P::oscMix }),
    section (Section::ringSec, "ringSec", 8.0f, C::timbreSec, { P::ring }, Need::ringOn, { P::osc2Semi },
             -1, { P::oscMix }),
    section (Section::fmSec, "fmSec", 8.0f, C::timbreSec, { P::fm }, Need::fmOn, { P::osc2Semi, P::fm },
             P::fm, { P::fm, P::oscMix }),
    section (Section::noiseSec, "noiseSec", 3.0f, C::timbreSec, { P::noise }, Need::nothing, { P::noise }),
    section (Section::cutoffSec, "cutoffSec", 4.0f, C::shapingSec, { P::cutoff }, Need::nothing,
             { P::cutoff, P::res, P::key }, P::cutoff),
    section (Section::fEnvSec, "fEnvSec", 6.0f, C::shapingSec, { P::fEnvAmt }, Need::nothing,
             { P::aFilEnv, P::dFilEnv, P::sFilEnv, P::rFilEnv }, -1, { P::fEnvAmt }),
    section (Section::aEnvSec, "aEnvSec", 4.0f, C::volumeSec,
             { P::aAmpEnv, P::dAmpEnv, P::sAmpEnv, P::rAmpEnv, P::mainVol }, Need::nothing,
             { P::aAmpEnv, P::dAmpEnv, P::sAmpEnv, P::rAmpEnv, P::mainVol }, P::mainVol),
    ruleSection (Section::mEnvSec, "mEnvSec", { P::mEnvDest }, { P::aModEnv, P::dModEnv }, { P::mEnvAmt }),
    ruleSection (Section::lfoSec, "lfoSec", { P::lfoDest },
                 { P::lfoDest, P::lfoWave, P::lfoRate, P::lfoTrig, P::lfoMono }, { P::lfoAmt }),
    section (Section::voiceSec, "voiceSec", 4.0f, C::polyphonySec, { P::mono }, Need::nothing, { P::mono }),
    ruleSection (Section::mwSec, "mwSec", { P::mwDest }, { P::mwDest }, { P::mwAmt }),
    ruleSection (Section::velSec, "velSec", { P::velDest }, { P::velDest }, { P::velAmt }),
    section (Section::uniSec, "uniSec", 4.0f, C::timbreMoveSec, { P::unisonOn }, Need::nothing,
             { P::unisonDetune, P::unisonVoice, P::unisonSpread, P::start }),
    section (Section::distSec, "distSec", 8.0f, C::timbreSec, { P::distAmt }, Need::nothing, { P::distAmt }),
    section (Section::phaserSec, "phaserSec", 4.0f, C::timbreMoveSec, { P::phaserMix, P::phaserFeed }, Need::nothing,
             { P::phaserMix, P::phaserFeed }),
    section (Section::chorusSec, "chorusSec", 4.0f, C::timbreMoveSec, { P::chorusMix }, Need::nothing,
             { P::chorusMix, P::chorusRate }),
    section (Section::delaySec, "delaySec", 4.0f, C::spaceSec, { P::delayMix }, Need::nothing,
             { P::delayTime, P::delayFeed, P::delaySpread, P::delayMix }, -1, { P::delayMix }),
    section (Section::reverbSec, "reverbSec", 4.0f, C::spaceSec, { P::reverbMix, P::reverbSize }, Need::nothing,
             { P::reverbSize, P::reverbMix }),
}};

// The numbers are Section indices, so inserting a section in the enum shifts them and these lists
// must follow. They are in roll-up order, not section order: ringSec (7) comes after fmSec (8).
// Sections 2, 13, 14, 16 and 17 are absent because they have no fixed category. The timbreSec list
// already fills IndexList::kCapacity; a ninth entry would not compile.
constexpr std::array<GradedCategory, kNumCategories> gradedCategories {{
    { C::timbreSec,     "timbreSec",     4.0f, { 0, 1, 5, 6, 8, 7, 9, 19 } },
    { C::timbreMoveSec, "timbreMoveSec", 4.0f, { 4, 18, 21, 20 } },
    { C::shapingSec,    "shapingSec",    6.0f, { 10, 11 } },
    { C::volumeSec,     "volumeSec",     4.0f, { 12 } },
    { C::pitchSec,      "pitchSec",      4.0f, { 3 } },
    { C::spaceSec,      "spaceSec",      4.0f, { 22, 23 } },
    { C::polyphonySec,  "polyphonySec",  1.0f, { 15 } },
}};

namespace
{
    template <typename Table>
    constexpr bool rowsAreInOrder (const Table& table)
    {
        // Lookups use the index as the array position without searching, so a swapped pair of rows
        // would silently give one item the other's weight and scale.
        for (std::size_t i = 0; i < table.size(); ++i)
            if (table[i].index != (int) i)
                return false;

        return true;
    }

    /** Every section of a fixed category is listed by that category, once, and by no other. */
    constexpr bool categoriesListTheirSections()
    {
        for (const auto& s : gradedSections)
        {
            int listings = 0;

            // A listing under the right category adds 1 and one under a wrong category adds 100,
            // so a single sum tells the cases apart: 0 is missing, 2 is listed twice, 101 is also
            // listed elsewhere. For a section with a negative category no index can match, so a
            // single listing already gives 100 where 0 is expected.
            for (const auto& c : gradedCategories)
                for (const auto listed : c.sections)
                    if (listed == s.index)
                        listings += (c.index == s.category) ? 1 : 100;

            if (listings != (s.category >= 0 ? 1 : 0))
                return false;
        }

        return true;
    }

    static_assert (rowsAreInOrder (gradedParameters), "one grading row per parameter, in index order");
    static_assert (rowsAreInOrder (gradedSections), "one row per section, in section order");
    static_assert (rowsAreInOrder (gradedCategories), "one row per category, in category order");
    static_assert (categoriesListTheirSections());
}

//==============================================================================
float parameterMinimum (int p) { return parameterRanges[(std::size_t) p].minimum; }
float parameterMaximum (int p) { return parameterRanges[(std::size_t) p].maximum; }
// The absolute value keeps the span positive, as the logarithms below need, even for a range whose
// maximum is under its minimum.
float parameterSpan (int p)    { return std::abs (parameterMaximum (p) - parameterMinimum (p)); }

namespace
{
    /** The exponent of each row; a centre c gives k = -ln 2 / ln ((c - min) / span),
        so that c lands on the middle of the range. Taken once, in double. */
    float scaleExponent (int p)
    {
        // The lambda runs on the first call, while other threads calling at that moment wait for
        // it; later calls only read. Rows of shape none keep the exponent 0, which is never used
        // because toPerceptualScale returns before asking for it.
        static const auto exponents = [] {
            std::array<float, kNumParameters> k {};

            for (const auto& row : gradedParameters)
            {
                // For a centre a quarter of the way up the range, k = -0.693 / -1.386 = 0.5, and
                // 0.25^0.5 is 0.5, the middle. The centre must lie strictly between minimum and
                // maximum: at the minimum k becomes 0, and at the maximum the divisor ln 1 is 0.
                if (row.shape == ScaleShape::exponent)
                    k[(std::size_t) row.index] = row.shapeValue;
                else if (row.shape == ScaleShape::centre)
                    k[(std::size_t) row.index] = (float) (-std::log (2.0)
                        / std::log (((double) row.shapeValue - (double) parameterMinimum (row.index))
                                    / (double) parameterSpan (row.index)));
            }

            return k;
        }();

        return exponents[(std::size_t) p];
    }
}

float toPerceptualScale (int p, float value)
{
    if (gradedParameters[(std::size_t) p].shape == ScaleShape::none)
        return value;

    const auto minimum = parameterMinimum (p);
    const auto span = parameterSpan (p);
    // Computes the power as exp (k * log (x)). An exponent below 1 spreads out the low end: with
    // 0.3, a value a tenth of the way up lands at about half. An exponent above 1 squeezes it:
    // with 4, the halfway value lands at a sixteenth. The exponent must be positive, since 0 times
    // minus infinity at the minimum would give not-a-number. A value under the minimum is mirrored
    // above it by the absolute value.
    return minimum + span * std::exp (scaleExponent (p) * std::log (std::abs (value - minimum) / span));
}

int getSliderStepIndex (int p, float value)
{
    const auto notches = getParameterNotches (p);

    // Stopping at the first notch below the value gives the full count only if the notches ascend.
    // With notches 1, 2 and 3, the value 2.5 gives 2, while exactly 2 gives 1 because a notch does
    // not count as below itself. A value at or under the lowest notch gives 0.
    for (int i = notches.size - 1; i >= 0; --i)
        if (value > notches[i])
            return i + 1;

    return 0;
}

float getParameterTolerance (int p)
{
    const auto range = gradedParameters[(std::size_t) p].comparisonRange;
    // kSpan is 0 and serves as a marker, so a row cannot ask for a real range of 0. The exact
    // comparison is sound because the row holds a copy of that constant. For osc1Fine this returns
    // 30, for osc1Wave the parameter's span.
    return range == kSpan ? parameterSpan (p) : range;
}

} // namespace tonequill
