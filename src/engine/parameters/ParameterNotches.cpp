/*
 * Holds the snap values of the sliders as compile-time arrays and finds them by parameter index.
 * Each array is wrapped by row() into a view, a pointer and a length, and the views form a table
 * with one entry per parameter; none() fills the entries that have no notches. A compile-time
 * check proves that entry i belongs to parameter i, which lets getParameterNotches index the table
 * directly instead of searching it. Nothing is allocated or changed at run time.
 */
#include "ParameterNotches.h"

namespace tonequill
{

namespace
{
    // The two fine-tune lists mirror each other and each covers half of the -30 to 30 range:
    // oscillator 1 has notches from 0 upwards, oscillator 2 from 0 downwards. In the other lists
    // the first and last notch equal the parameter's minimum and maximum in parameterTable, so a
    // change to a range there needs a matching change here.
    constexpr float kOsc1FineNotches[]   { 0, 1, 3, 9, 15, 22, 30 };
    constexpr float kOsc2FineNotches[]   { -30, -22, -15, -9, -3, -1, 0 };
    constexpr float kPulseWidthNotches[] { 0.12f, 0.25f, 0.5f };
    constexpr float kSemitoneNotches[]   { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18,
                                           19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36 };
    constexpr float kOscMixNotches[]     { 0, 0.3f, 0.5f, 0.7f, 1 };
    constexpr float kFmNotches[]         { 0, 170, 340, 560, 850, 1275, 1700 };
    constexpr float kSubVolNotches[]     { -82, -8, 0, 6 };
    constexpr float kNoiseNotches[]      { -82, -15, -11, -8, -4, 0, 6 };
    constexpr float kCutoffNotches[]     { 0, 0.25f, 0.38f, 0.5f, 0.58f, 0.67f, 0.775f, 0.85f, 0.96f };
    constexpr float kResNotches[]        { 0, 0.369f, 0.633f, 0.951f };
    constexpr float kFilterEnvNotches[]  { 0, 0.25f, 0.5f, 0.74f, 1 };
    constexpr float kAttackNotches[]     { 0, 75, 1000, 2500, 10000 };
    // Shared by the filter envelope's decay and release and the modulation envelope's decay, so an
    // edit here moves the notches of three sliders.
    constexpr float kDecayNotches[]      { 0, 150, 375, 1890, 5000, 10000 };
    constexpr float kFilterSusNotches[]  { 0, 1 };
    constexpr float kAmpAttackNotches[]  { 0, 2, 150, 1000, 2500, 10000 };
    constexpr float kAmpDecayNotches[]   { 0, 188, 515, 1890, 5000, 10000 };
    constexpr float kAmpSusNotches[]     { 0, 0.2f, 1 };
    constexpr float kAmpReleaseNotches[] { 0, 15, 188, 515, 1890, 5000, 10000 };
    constexpr float kModAttackNotches[]  { 0, 150, 1000, 2500, 10000 };
    constexpr float kModEnvAmtNotches[]  { 0, 0.19f, 0.33f, 0.53f, 0.67f, 0.86f, 1 };
    constexpr float kLfoAmtNotches[]     { 0, 0.3f, 0.5f, 0.75f, 1 };
    // Serves both lfoRate and delayTime. Notches 1 to 5 pick an entry of the division tables in
    // ParameterConversion.cpp; notch 0 lies outside them and takes the fallback, a quarter cycle
    // per beat for the LFO and four beats for the delay.
    constexpr float kDivisionNotches[]   { 0, 1, 2, 3, 4, 5 };
    constexpr float kMainVolNotches[]    { -82, -30, -20, -14, -10, -6, -2, 2, 6 };
    constexpr float kKeyNotches[]        { 0, 0.25f, 0.5f, 1 };
    constexpr float kPortaNotches[]      { 0, 25, 70, 150, 300 };
    constexpr float kQuarterNotches[]    { 0, 0.25f, 0.5f, 0.75f, 1 };
    constexpr float kVelAmtNotches[]     { 0, 0.27f, 0.5f, 0.7f, 1 };
    // Starts at 0.001 rather than 0 because that is the lowest value the parameter's range allows.
    constexpr float kDetuneNotches[]     { 0.001f, 0.03f, 0.09f, 0.17f, 0.26f, 0.36f, 0.5f };
    constexpr float kHalfNotches[]       { 0, 0.5f, 1 };
    constexpr float kDistNotches[]       { 0, 10, 50 };
    constexpr float kPhaserFeedNotches[] { 0, 0.57f, 0.8f, 0.95f };
    constexpr float kChorusRateNotches[] { 0, 1, 2, 4, 7 };
    constexpr float kChorusMixNotches[]  { 0, 0.3f, 0.5f, 0.75f, 1 };
    constexpr float kDelayFeedNotches[]  { 0, 0.2f, 0.5f, 0.75f, 1 };
    constexpr float kDelaySpreadNotches[] { 0, 10, 100 };
    constexpr float kDelayMixNotches[]   { 0, 0.13f, 0.3f, 0.5f, 0.75f, 1 };
    constexpr float kReverbSizeNotches[] { 0, 0.5f, 0.7f, 0.85f, 1 };
    constexpr float kReverbMixNotches[]  { 0, 0.1f, 0.2f, 0.35f, 0.5f, 0.7f, 1 };

    // The index is kept beside the view only so that the order of the rows can be checked; lookups
    // go by position.
    struct NotchRow
    {
        int index;
        NotchList notches;
    };

    // Taking the array by reference lets the compiler deduce its length, so a notch can be added
    // to a list without updating a count. The view points into the array and copies nothing, which
    // is why the arrays must have static storage.
    template <std::size_t n>
    constexpr NotchRow row (int index, const float (&values)[n]) { return { index, { values, (int) n } }; }

    // The default view has a null pointer and size 0, so begin() equals end() and a loop over it
    // runs zero times.
    constexpr NotchRow none (int index) { return { index, {} }; }

    // Rows must follow the order of Param::Index. A row too many does not compile; a row left out
    // shifts the later ones or leaves a zero-filled entry at the end, and either way an index no
    // longer matches its position and the check below fails.
    constexpr std::array<NotchRow, kNumParameters> kNotchTable {{
        none (Param::osc1On),
        none (Param::osc2On),
        none (Param::osc1Wave),
        none (Param::osc2Wave),
        none (Param::subWave),
        none (Param::osc1Semi),
        row (Param::osc2Semi, kSemitoneNotches),
        row (Param::osc1Fine, kOsc1FineNotches),
        row (Param::osc2Fine, kOsc2FineNotches),
        row (Param::osc1PW, kPulseWidthNotches),
        row (Param::osc2PW, kPulseWidthNotches),
        row (Param::oscMix, kOscMixNotches),
        row (Param::fm, kFmNotches),
        row (Param::subVol, kSubVolNotches),
        row (Param::noise, kNoiseNotches),
        none (Param::sync),
        none (Param::ring),
        none (Param::start),
        none (Param::filterType),
        row (Param::key, kKeyNotches),
        row (Param::cutoff, kCutoffNotches),
        row (Param::res, kResNotches),
        row (Param::aFilEnv, kAttackNotches),
        row (Param::dFilEnv, kDecayNotches),
        row (Param::sFilEnv, kFilterSusNotches),
        row (Param::rFilEnv, kDecayNotches),
        row (Param::fEnvAmt, kFilterEnvNotches),
        row (Param::aAmpEnv, kAmpAttackNotches),
        row (Param::dAmpEnv, kAmpDecayNotches),
        row (Param::sAmpEnv, kAmpSusNotches),
        row (Param::rAmpEnv, kAmpReleaseNotches),
        row (Param::aModEnv, kModAttackNotches),
        row (Param::dModEnv, kDecayNotches),
        row (Param::mEnvAmt, kModEnvAmtNotches),
        none (Param::mEnvDest),
        none (Param::lfoMono),
        none (Param::lfoPoly),
        none (Param::lfoTrig),
        none (Param::lfoSync),
        none (Param::lfoWave),
        row (Param::lfoAmt, kLfoAmtNotches),
        row (Param::lfoRate, kDivisionNotches),
        none (Param::lfoDest),
        none (Param::mono),
        none (Param::legato),
        none (Param::poly),
        row (Param::porta, kPortaNotches),
        none (Param::mwDest),
        row (Param::mwAmt, kQuarterNotches),
        none (Param::velDest),
        row (Param::velAmt, kVelAmtNotches),
        none (Param::pbRange),
        none (Param::unisonOn),
        none (Param::unisonVoice),
        row (Param::unisonDetune, kDetuneNotches),
        row (Param::unisonSpread, kHalfNotches),
        row (Param::mainVol, kMainVolNotches),
        none (Param::voiceCount),
        row (Param::distAmt, kDistNotches),
        row (Param::phaserFeed, kPhaserFeedNotches),
        row (Param::phaserMix, kHalfNotches),
        row (Param::chorusRate, kChorusRateNotches),
        row (Param::chorusMix, kChorusMixNotches),
        row (Param::delayTime, kDivisionNotches),
        row (Param::delayFeed, kDelayFeedNotches),
        row (Param::delaySpread, kDelaySpreadNotches),
        row (Param::delayMix, kDelayMixNotches),
        row (Param::reverbSize, kReverbSizeNotches),
        row (Param::reverbMix, kReverbMixNotches),
    }};

    // Compares each row's own index with its position. If the rows of cutoff (20) and res (21)
    // were swapped, position 20 would hold index 21 and the result would be false.
    constexpr bool rowsAreInIndexOrder()
    {
        for (int i = 0; i < kNumParameters; ++i)
            if (kNotchTable[(std::size_t) i].index != i)
                return false;

        return true;
    }

    static_assert (rowsAreInIndexOrder(), "one notch row per parameter, in index order");
}

NotchList getParameterNotches (int parameterIndex)
{
    // Tested before the table is touched, so the -1 that findParameterIndex returns for an unknown
    // identifier gives an empty list.
    if (parameterIndex < 0 || parameterIndex >= kNumParameters)
        return {};

    return kNotchTable[(std::size_t) parameterIndex].notches;
}

} // namespace tonequill
