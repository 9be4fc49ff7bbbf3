/*
 * Holds the panel's geometry as one constant table and has the compiler check it. The table is
 * built as a constexpr array in an unnamed namespace, so two constexpr functions can walk it
 * during compilation: one looks for repeated names, the other for the row order that the label
 * under the key knob depends on. Static assertions turn a wrong row count, a repeated name or a
 * misplaced label into a build error. Other code sees the table as panelLayout, a constant copy
 * with the same rows in the same order.
 */
#include "PanelLayout.h"

#include <string_view>

namespace tonequill
{

namespace
{
    // Width and height in these rows only record what the picture gives, so editing them moves
    // nothing on the panel; a new position goes into x and y. The recorded sizes still help when
    // placing a caption by hand: osc1Fine starts at 48 and is 38 wide, so its centre is 67, and
    // osc1FineLabel starts at 52 and is 30 wide, which also gives 67.
    constexpr auto P = LayoutKind::fromPicture;
    // Width and height count here. Besides captions, three knobs use this kind, key, mwAmt and
    // velAmt, each 33 x 35; as fromPicture rows they would take their picture's size instead.
    constexpr auto G = LayoutKind::givenSize;
    // Used by keyLabel alone. Its numbers agree with the constants in the header: key covers x 340
    // to 373 and y 17 to 52, so a label 26 wide centred under it starts at 340 + (33 - 26) / 2 =
    // 343 in whole pixels, and an overlap of 3 puts its top at 52 - 3 = 49. When key moves, change
    // the keyLabel row with it so that the two stay in agreement.
    constexpr auto K = LayoutKind::followsKey;

    // The array's length is fixed by kNumLayoutRows. A row too many does not compile; a row too
    // few leaves a zeroed row at the end, whose null name then stops the check for unique names.
    // Adding a control or caption therefore means raising kNumLayoutRows and the sum in the first
    // static assertion together. Rows may move within the table as long as key stays ahead of
    // keyLabel.
    constexpr std::array<LayoutRow, kNumLayoutRows> kLayout {{
        // Oscillators plate
        { "osc1On",             10,  18, 17, 19, P },
        { "osc1Wave",           73,  14, 52, 21, P },
        { "osc1Fine",           48,  48, 38, 40, P },
        { "osc1PW",             88,  48, 38, 40, P },
        { "osc1Label",          22,  21, 48, 12, G },
        { "osc1WaveLabel",      84,  35, 32,  8, G },
        { "osc1FineLabel",      52,  85, 30,  8, G },
        { "osc1PWLabel",        94,  85, 24,  8, G },
        { "osc2On",             10, 109, 17, 19, P },
        { "osc2Wave",           73, 106, 52, 21, P },
        { "osc2Semi",            8, 139, 38, 40, P },
        { "osc2Fine",           48, 139, 38, 40, P },
        { "osc2PW",             88, 139, 38, 40, P },
        { "osc2Label",          22, 112, 48, 12, G },
        { "osc2WaveLabel",      84, 127, 32,  8, G },
        { "osc2SemiLabel",      12, 176, 31,  8, G },
        { "osc2FineLabel",      52, 176, 30,  8, G },
        { "osc2PWLabel",        95, 176, 24,  8, G },
        { "subWave",            73, 196, 52, 21, P },
        { "subLabel",           34, 202, 36, 12, G },
        { "subWaveLabel",       84, 217, 32,  8, G },
        { "oscMix",            151,  10, 49, 51, P },
        { "sync",              140, 156, 17, 19, P },
        { "start",             164, 126, 17, 19, P },
        { "fm",                153, 183, 38, 40, P },
        { "ring",              186, 156, 17, 19, P },
        { "subVol",            132,  66, 40, 44, P },
        { "noise",             173,  66, 40, 44, P },
        { "oscMixLabel",       161,  56, 30,  8, G },
        { "oscMix1Label",      141,  45, 15,  8, G },
        { "oscMix2Label",      191,  45, 15,  8, G },
        { "oscSyncLabel",      133, 174, 34,  8, G },
        { "oscStartLabel",     155, 144, 36,  8, G },
        { "fmLabel",           161, 220, 24,  8, G },
        { "ringModLabel",      181, 174, 30,  8, G },
        { "subVolLabel",       138, 105, 30,  8, G },
        { "noiseLabel",        175, 105, 36,  8, G },

        // Filter plate
        { "filterType",        240,  22, 92, 21, P },
        { "cutoff",            233,  52, 49, 51, P },
        { "res",               288,  58, 40, 44, P },
        { "fEnvAmt",           334,  62, 38, 40, P },
        { "key",               340,  17, 33, 35, G },
        { "filterLabel",       282,   3, 54, 12, G },
        { "filterTypeLabel",   270,  40, 32, 10, G },
        { "cutoffLabel",       234,  99, 44,  8, G },
        { "resLabel",          295,  99, 30,  8, G },
        { "filtEnvAmtLabel",   339,  99, 28,  8, G },
        { "keyLabel",          343,  49, 26,  8, K },
        { "aFilEnv",           250, 116, 20, 67, P },
        { "dFilEnv",           280, 116, 20, 67, P },
        { "sFilEnv",           310, 116, 20, 67, P },
        { "rFilEnv",           340, 116, 20, 67, P },
        { "aFilterLabel",      252, 184, 18,  8, G },
        { "dFilterLabel",      282, 184, 18,  8, G },
        { "sFilterLabel",      312, 184, 18,  8, G },
        { "rFilterLabel",      342, 184, 18,  8, G },

        // Amplitude envelope plate
        { "aAmpEnv",           404,  20, 20, 67, P },
        { "dAmpEnv",           434,  20, 20, 67, P },
        { "sAmpEnv",           464,  20, 20, 67, P },
        { "rAmpEnv",           494,  20, 20, 67, P },
        { "aEnvLabel",         408,   2, 106, 12, G },
        { "aAmpLabel",         406,  88, 18,  8, G },
        { "dAmpLabel",         436,  88, 18,  8, G },
        { "sAmpLabel",         466,  88, 18,  8, G },
        { "rAmpLabel",         496,  88, 18,  8, G },

        // Modulation envelope plate
        { "aModEnv",           402, 120, 20, 67, P },
        { "dModEnv",           432, 120, 20, 67, P },
        { "mEnvDest",          455, 118, 70, 21, P },
        { "mEnvAmt",           470, 152, 38, 40, P },
        { "mEnvLabel",         406, 104, 106, 12, G },
        { "aModLabel",         404, 189, 18,  8, G },
        { "dModLabel",         434, 189, 18,  8, G },
        { "mEnvDestLabel",     474, 137, 34,  8, G },
        { "mEnvAmtLabel",      476, 188, 28,  8, G },

        // LFO plate
        { "lfoMono",           540,  24, 17, 19, P },
        { "lfoPoly",           570,  24, 17, 19, P },
        { "lfoTrig",           607,  55, 17, 19, P },
        { "lfoWave",           540,  54, 52, 21, P },
        { "lfoAmt",            543,  86, 40, 44, P },
        { "lfoRate",           590,  86, 40, 44, P },
        { "lfoDest",           540, 146, 92, 21, P },
        { "lfoLabel",          568,   2, 34, 12, G },
        { "lfoMonoLabel",      532,  41, 36,  8, G },
        { "lfoPolyLabel",      562,  41, 32,  8, G },
        { "lfoTrigLabel",      601,  72, 36,  8, G },
        { "lfoWaveLabel",      549,  75, 32,  8, G },
        { "lfoDepthLabel",     541, 125, 45,  8, G },
        { "lfoRateLabel",      594, 125, 32,  8, G },
        { "lfoDestLabel",      570, 166, 34,  8, G },

        // Volume plate
        { "mainVol",           560, 194, 49, 51, P },
        { "mainVolLabel",      563, 241, 45,  8, G },

        // Voices plate
        { "mono",               11, 258, 17, 19, P },
        { "legato",             42, 258, 17, 19, P },
        { "poly",               74, 258, 17, 19, P },
        { "voiceCount",         22, 289, 52, 21, P },
        { "porta",              29, 324, 38, 40, P },
        { "voicesLabel",        22, 241, 56, 12, G },
        { "monoLabel",           2, 275, 38,  8, G },
        { "legatoLabel",        31, 275, 42,  8, G },
        { "polyLabel",          67, 275, 32,  8, G },
        { "voiceCountLabel",    28, 308, 42,  8, G },
        { "portaLabel",         30, 362, 38,  8, G },

        // Performance plate
        { "pbRange",           122, 342, 52, 21, P },
        { "mwDest",            106, 266, 70, 21, P },
        { "velDest",           106, 306, 70, 21, P },
        { "mwAmt",             175, 260, 33, 35, G },
        { "velAmt",            175, 300, 33, 35, G },
        { "perfLabel",         109, 241, 104, 12, G },
        { "pbRangeLabel",      124, 360, 50,  8, G },
        { "mwDestLabel",       117, 284, 48,  8, G },
        { "velDestLabel",      117, 324, 50,  8, G },

        // Unison plate
        { "unisonOn",          228, 260, 17, 19, P },
        { "unisonLabel",       242, 263, 58, 12, G },
        { "unisonVoice",       240, 288, 52, 21, P },
        { "unisonVoiceCountLabel", 246, 307, 42, 8, G },
        { "unisonDetuneLabel", 224, 359, 44,  8, G },
        { "unisonDetune",      226, 322, 38, 40, P },
        { "unisonSpreadLabel", 265, 359, 44,  8, G },
        { "unisonSpread",      268, 322, 38, 40, P },

        // Distortion plate
        { "distLabel",         322, 257, 40, 12, G },
        { "distAmtLabel",      329, 336, 26,  8, G },
        { "distAmt",           322, 296, 40, 44, P },

        // Phaser plate
        { "phaserLabel",       370, 257, 60, 12, G },
        { "phaserFeedLabel",   384, 312, 32,  8, G },
        { "phaserFeed",        381, 274, 38, 40, P },
        { "phaserMixLabel",    388, 362, 26,  8, G },
        { "phaserMix",         381, 324, 38, 40, P },

        // Chorus plate
        { "chorusLabel",       428, 257, 60, 12, G },
        { "chorusRateLabel",   442, 312, 32,  8, G },
        { "chorusRate",        439, 274, 38, 40, P },
        { "chorusMixLabel",    446, 362, 26,  8, G },
        { "chorusMix",         438, 325, 38, 40, P },

        // Delay plate
        { "delayLTimeLabel",   501, 312, 30,  8, G },
        { "delayTime",         496, 274, 38, 40, P },
        { "delayFeedbackLabel", 541, 312, 34, 8, G },
        { "delayFeed",         539, 274, 38, 40, P },
        { "delaySpreadLabel",  494, 362, 44,  8, G },
        { "delaySpread",       496, 325, 38, 40, P },
        { "delayMixLabel",     545, 362, 26,  8, G },
        { "delayMix",          539, 325, 38, 40, P },
        { "delayLabel",        510, 257, 50, 12, G },

        // Reverb plate
        { "reverbLabel",       584, 257, 60, 12, G },
        { "reverbSizeLabel",   600, 312, 28,  8, G },
        { "reverbSize",        595, 274, 38, 40, P },
        { "reverbMixLabel",    602, 362, 24,  8, G },
        { "reverbMix",         595, 325, 38, 40, P },
    }};

    // A name is what ties a row to its component, so two rows with one name would give that
    // component two positions. The likely slip is a copied row whose name was left as it was.
    constexpr bool namesAreUnique()
    {
        // j stays below i, so each pair is compared once and no row meets itself: 146 * 145 / 2 =
        // 10585 comparisons, all during compilation. The string_view makes == compare characters;
        // between two plain const char* it would compare addresses.
        for (std::size_t i = 0; i < kLayout.size(); ++i)
            for (std::size_t j = 0; j < i; ++j)
                if (std::string_view (kLayout[i].name) == kLayout[j].name)
                    return false;

        return true;
    }

    // The label's place depends on the key knob, so a layout that walks the rows in order must
    // have reached key before it comes to the label. This check keeps that order when rows are
    // moved about.
    constexpr bool keyLabelFollowsKey()
    {
        bool keySeen = false;

        for (const auto& row : kLayout)
        {
            // Once true, this stays true for the remaining rows. In the present table key is at
            // index 41 and keyLabel at index 47, so the flag is set six rows before it is needed.
            keySeen = keySeen || std::string_view (row.name) == "key";

            // The first followsKey row decides the result. It must bear the name keyLabel, because
            // the header's size and overlap constants are meant for that caption; giving the kind
            // to another row ahead of it fails the build.
            if (row.kind == LayoutKind::followsKey)
                return keySeen && std::string_view (row.name) == "keyLabel";
        }

        // Reached when no row has the followsKey kind, so changing keyLabel to a given size also
        // fails the build.
        return false;
    }

    // 68 controls and 80 captions, less the LFO sync toggle and its caption.
    static_assert (kNumLayoutRows == 68 + 80 - 2);
    // This also catches a missing row: building a string_view from the null name of a zeroed row
    // is not a constant expression, so the assertion cannot be evaluated and compilation stops.
    static_assert (namesAreUnique());
    static_assert (keyLabelFollowsKey());
}

// The header's extern declaration gives this constant external linkage, which a const at namespace
// scope would otherwise lack. Its initialiser is constexpr, so the table is filled before any
// dynamic initialisation and static objects in other sources can read it.
const std::array<LayoutRow, kNumLayoutRows> panelLayout = kLayout;

} // namespace tonequill
