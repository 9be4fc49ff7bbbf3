#pragma once

// The grading engine's constant tables. A submitted patch is judged on four
// levels: the 69 parameters, 24 sections of related parameters, 7 categories
// of sections, and one overall score. Per parameter the tables give its base
// weight, its perceptual scale, the tolerance that turns a distance into
// tolerance units, its comparison range and the value at which it has no
// effect; per section its weight, category, parameters and effect
// parameters; per category its weight and sections. The small scale rules
// that read only these tables live here too.
//
// Constant; may be read from any thread (grading itself runs on the message
// thread).

#include <array>
#include <initializer_list>
#include "engine/parameters/SynthParameters.h"

namespace tonequill
{

constexpr int kNumGradingLevels = 4;
constexpr int kNumSections = 24;
constexpr int kNumCategories = 7;

/** Items per level: parameters, sections, categories, the overall score. */
constexpr std::array<int, kNumGradingLevels> kGradingLevelCounts { kNumParameters, kNumSections, kNumCategories, 1 };

/** The section ids, in section order. */
namespace Section
{
    enum Index : int
    {
        osc1Sec, osc2Sec, osc2PitchSec, allOscPitchSec, fineSec, subSec, syncSec, ringSec, fmSec,
        noiseSec, cutoffSec, fEnvSec, aEnvSec, mEnvSec, lfoSec, voiceSec, mwSec, velSec, uniSec,
        distSec, phaserSec, chorusSec, delaySec, reverbSec,
        count
    };
}

/** The category ids, in category order. */
namespace Category
{
    enum Index : int
    {
        timbreSec, timbreMoveSec, shapingSec, volumeSec, pitchSec, spaceSec, polyphonySec,
        count
    };
}

static_assert (Section::count == kNumSections);
static_assert (Category::count == kNumCategories);

/** The score of an item that was not scored for this patch; roll-ups leave it out. */
constexpr float kNotScored = -100.0f;

/** A short list of parameter or section indices, in a fixed order. */
struct IndexList
{
    static constexpr int kCapacity = 8;

    std::array<int, kCapacity> items {};
    int size = 0;

    constexpr IndexList() = default;
    constexpr IndexList (std::initializer_list<int> list)
    {
        for (const auto item : list)
            items[(std::size_t) size++] = item;
    }

    constexpr const int* begin() const noexcept { return items.data(); }
    constexpr const int* end() const noexcept { return items.data() + size; }
};

/** How toPerceptualScale maps a parameter's values. */
enum class ScaleShape
{
    none,       // unchanged
    exponent,   // the table's exponent
    centre      // the exponent that maps the table's centre onto the middle of the range
};

/** The value at which a parameter has no effect, on the perceptual scale. */
enum class NeutralKind
{
    minimum,
    maximum,
    scaled,         // the perceptual value of the row's neutral value
    zero,           // the number 0 (noise, which is compared by step index)
    byFilterType,   // cutoff: the maximum for a low-pass hidden patch, else the minimum
    bySection       // oscMix: the maximum when osc1Sec asks, else the minimum
};

/** The comparison range of a row whose range is the parameter's span. */
constexpr float kSpan = 0.0f;

struct GradedParameter
{
    int index;                  // Param::Index
    float weight;               // loaded into the level-0 weights at every grading
    ScaleShape shape;
    float shapeValue;           // the exponent, or the centre
    float tolerance;            // divisor from a distance to tolerance units
    float comparisonRange;      // kSpan for the parameter's span
    NeutralKind neutral;
    float neutralValue = 0.0f;  // NeutralKind::scaled only
};

/** What the hidden patch must hold, besides an unlocked parameter, for a section to be scored. */
enum class HiddenPatchNeed { nothing, syncOff, syncOn, ringOn, fmOn };

/** The category of a section that joins none, or one that the roll-up's rules choose. */
constexpr int kNoCategory = -1;
constexpr int kRuleCategory = -2;

struct GradedSection
{
    int index;                  // Section::Index
    const char* id;
    float weight;               // loaded at every grading unless keepsWeight
    bool keepsWeight;           // osc2PitchSec and the four rule sections: not loaded
    int category;               // Category::Index, kNoCategory or kRuleCategory
    IndexList unlockedAny;      // scored when any of these is unlocked (none: never scored)
    HiddenPatchNeed need;
    IndexList parameters;       // in scoring order
    int mainParameter;          // the modulated parameter whose partner boosts the others; -1 none
    IndexList effectParameters; // the roll-up's effect parameters, in order
};

struct GradedCategory
{
    int index;                  // Category::Index
    const char* id;
    float weight;               // loaded at every grading
    IndexList sections;         // the fixed sections, in roll-up order
};

extern const std::array<GradedParameter, kNumParameters> gradedParameters;
extern const std::array<GradedSection, kNumSections> gradedSections;
extern const std::array<GradedCategory, kNumCategories> gradedCategories;

/** The name of the single level-3 item. */
constexpr const char* kOverallName = "overall";

//==============================================================================
/** min(p), max(p) and their absolute difference, from the parameter model. */
float parameterMinimum (int parameterIndex);
float parameterMaximum (int parameterIndex);
float parameterSpan (int parameterIndex);

/** The value on the parameter's perceptual scale: min + span x (|value - min| / span)^k.
    A value at the minimum gives the minimum (log 0 is minus infinity, so
    this needs IEEE arithmetic); shape none returns the value unchanged. */
float toPerceptualScale (int parameterIndex, float value);

/** The number of the parameter's slider notches that lie below the value
    (counted from the top, strictly); 0 for a parameter without notches. */
int getSliderStepIndex (int parameterIndex, float value);

/** The comparison range: the table's, or the span. */
float getParameterTolerance (int parameterIndex);

} // namespace tonequill
