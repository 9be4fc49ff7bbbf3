/*
 * Builds, at compile time, the tables that describe the synth panel: one row for each control, one
 * for each caption, and separate lists that give sliders, combo boxes, toggles and header captions
 * an order of their own. Small helpers turn short argument lists into full control rows, which
 * refer to combo items by array and to captions by name. The static_asserts then compare the
 * tables with one another and with the declared counts, so a forgotten or mistyped row stops the
 * build. At the end the tables are copied into constants for the rest of the program, and
 * findControlRow searches the exported rows. Nothing changes at run time, so no call has to come
 * before another.
 */
#include "PanelControls.h"

#include <string_view>

namespace tonequill
{

namespace
{
    using S = PanelSection;
    using C = ControlClass;
    using Pic = PanelPictures;
    using W = WaveIcon;

    // Takes the length from the array's type, so adding an item to a list needs no second edit.
    // The arrays passed in must have static storage, as the ones below do, because a constexpr
    // table can't hold the address of a local.
    template <std::size_t n>
    constexpr TableList<ComboItem> list (const ComboItem (&items)[n]) { return { items, (int) n }; }

    // An empty optional differs from 0.0f, which is a real double-click value: res passes 0.0f,
    // while cutoff passes this and so has none. The toggle and combo helpers always fill it in.
    constexpr std::optional<float> noReset = std::nullopt;

    // A radio group of 0 means that the toggle belongs to none. mono, legato and poly share group
    // 1, lfoMono and lfoPoly share group 2. onAfterBuilding is set for lfoMono alone. A null
    // caption, as for osc1On, means that no caption row is linked.
    constexpr ControlRow toggle (int index, S section, const char* caption, int radioGroup = 0, bool onAfterBuilding = false)
    {
        // The braces fill the leading members of ControlRow by position, and the later ones are
        // then set by name. Reordering those first seven members means changing all four helpers
        // together. The empty braces are the combo items, which a toggle doesn't have.
        ControlRow row { index, section, C::toggle, Pic::lamps, caption, {}, noReset };
        row.radioGroup = radioGroup;
        row.onAfterBuilding = onAfterBuilding;
        return row;
    }

    // For combos whose items carry a wave icon. pulseIconFollowsWidth is true for osc1Wave and
    // osc2Wave, whose sections also hold a pulse width slider. subWave and lfoWave pass false
    // although their lists contain a pulse too.
    constexpr ControlRow pictureCombo (int index, S section, const char* caption, TableList<ComboItem> items,
                                        bool pulseIconFollowsWidth)
    {
        ControlRow row { index, section, C::pictureCombo, Pic::comboSmall, caption, items, noReset };
        row.pulseIconFollowsWidth = pulseIconFollowsWidth;
        return row;
    }

    // For combos whose items all have W::none as their icon. The picture set is an argument here,
    // unlike in pictureCombo, because these boxes come in small, medium and wide.
    constexpr ControlRow textCombo (int index, S section, Pic pictures, const char* caption, TableList<ComboItem> items)
    {
        return { index, section, C::textCombo, pictures, caption, items, noReset };
    }

    // The optional arguments go from drag sensitivity through skew to arc, and a default of 0 or
    // none leaves that feature unset. Since they are positional, a row that needs only the last
    // one must spell out the others: osc1Fine writes 0, SkewKind::none, 0.0f before RangeArc::up.
    constexpr ControlRow slider (int index, S section, C type, Pic pictures, const char* caption,
                                  std::optional<float> doubleClick,
                                  int dragSensitivity = 0, SkewKind skew = SkewKind::none, float skewValue = 0.0f,
                                  RangeArc arc = RangeArc::none)
    {
        // The type comes from the caller, because sliders are split into several control classes
        // (time, decibels, rhythm and so on) where toggles have just one.
        ControlRow row { index, section, type, pictures, caption, {}, doubleClick };
        row.dragSensitivity = dragSensitivity;
        row.skew = skew;
        row.skewValue = skewValue;
        row.arc = arc;
        return row;
    }

    // These tell how skewValue is to be read, so the two can't be swapped without changing the
    // number. By JUCE's skew formula a factor of 0.3 puts the middle of the travel at 0.5^(1/0.3),
    // about 0.10 of the range, and a factor of 4 at about 0.84. A mid point instead names the
    // value that sits in the middle, such as 0.25 for the pulse widths.
    constexpr auto factor = SkewKind::factor;
    constexpr auto midPoint = SkewKind::midPoint;

    //==============================================================================
    // Combo items: the id is the parameter value; ids a list skips never occur.
    constexpr ComboItem kOscWaveItems[] {
        { "SAW", 1, W::saw }, { "PULSE", 2, W::pulse }, { "TRIANGLE", 4, W::triangle }, { "SINE", 5, W::sine } };
    // Uses the same ids as kOscWaveItems for the same waves, so it starts at 2 and skips 3. The
    // position in the list is therefore not the id.
    constexpr ComboItem kSubWaveItems[] { { "PULSE", 2, W::pulse }, { "TRIANGLE", 4, W::triangle } };
    // The ids are 1, 3 and 4, so the second entry, HIGH PASS, has id 3. Code that selects an item
    // must go by id and not by position.
    constexpr ComboItem kFilterTypeItems[] {
        { "LOW PASS", 1, W::none }, { "HIGH PASS", 3, W::none }, { "BAND PASS", 4, W::none } };
    // The ids belong to this list alone. PITCH is 4 here but 2 in kLfoDestItems, where 4 stands
    // for PITCH OSC 2, so a value can't be carried from one destination combo to the other.
    constexpr ComboItem kModEnvDestItems[] {
        { "OFF", 1, W::none }, { "PITCH OSC 2", 3, W::none }, { "PITCH", 4, W::none }, { "FM", 5, W::none } };
    // Numbered differently from the oscillator waves: TRIANGLE is 2 here and 4 there, SAW is 3
    // here and 1 there. The icon is given for each item for that reason, and can't be derived from
    // the id.
    constexpr ComboItem kLfoWaveItems[] {
        { "TRIANGLE", 2, W::triangle }, { "SAW", 3, W::saw }, { "PULSE", 5, W::pulse }, { "S&H", 6, W::sampleHold } };
    // Ids 3, 6 and 7 are skipped, so the seventh and last entry, PAN, has id 10. A loop over ids
    // has to allow for the gaps.
    constexpr ComboItem kLfoDestItems[] {
        { "OFF", 1, W::none }, { "PITCH", 2, W::none }, { "PITCH OSC 2", 4, W::none }, { "PW", 5, W::none },
        { "VOLUME", 8, W::none }, { "CUTOFF", 9, W::none }, { "PAN", 10, W::none } };
    // In this list the id equals the number shown, which isn't so for the two other numeric lists,
    // kPitchBendItems and kUnisonVoiceItems.
    constexpr ComboItem kVoiceCountItems[] {
        { "1", 1, W::none }, { "2", 2, W::none }, { "3", 3, W::none },
        { "4", 4, W::none }, { "5", 5, W::none }, { "6", 6, W::none } };
    // The id is the number shown plus one: "0" has id 1, "12" has id 13 and "24" has id 25. The
    // shift is needed because a JUCE ComboBox keeps id 0 for "nothing selected", so the entry "0"
    // can't use it. Code that wants the range itself must subtract one.
    constexpr ComboItem kPitchBendItems[] {
        { "0", 1, W::none },   { "1", 2, W::none },   { "2", 3, W::none },   { "3", 4, W::none },   { "4", 5, W::none },
        { "5", 6, W::none },   { "6", 7, W::none },   { "7", 8, W::none },   { "8", 9, W::none },   { "9", 10, W::none },
        { "10", 11, W::none }, { "11", 12, W::none }, { "12", 13, W::none }, { "13", 14, W::none }, { "14", 15, W::none },
        { "15", 16, W::none }, { "16", 17, W::none }, { "17", 18, W::none }, { "18", 19, W::none }, { "19", 20, W::none },
        { "20", 21, W::none }, { "21", 22, W::none }, { "22", 23, W::none }, { "23", 24, W::none }, { "24", 25, W::none } };
    // The ids run from 1 without gaps, with OFF as 1 and not 0, as in the other destination lists.
    constexpr ComboItem kModWheelDestItems[] {
        { "OFF", 1, W::none }, { "CUTOFF", 2, W::none }, { "RES", 3, W::none },
        { "LFO AMT", 4, W::none }, { "LFO RATE", 5, W::none } };
    // VOLUME and CUTOFF are 2 and 3 here, but 8 and 9 in kLfoDestItems; the shared texts don't
    // imply shared ids.
    constexpr ComboItem kVelDestItems[] {
        { "OFF", 1, W::none }, { "VOLUME", 2, W::none }, { "CUTOFF", 3, W::none }, { "FILTER ENV", 4, W::none } };
    // The id is not the number of voices: id 1 shows "2" and id 2 shows "4".
    constexpr ComboItem kUnisonVoiceItems[] { { "2", 1, W::none }, { "4", 2, W::none } };

    //==============================================================================
    constexpr std::array<ControlRow, kNumPanelControls> kControls {{
        // Oscillator 1
        toggle (Param::osc1On, S::osc1, nullptr),
        pictureCombo (Param::osc1Wave, S::osc1, "osc1WaveLabel", list (kOscWaveItems), true),
        slider (Param::osc1Fine, S::osc1, C::fine, Pic::knobSmall, "osc1FineLabel", 0.0f,
                0, SkewKind::none, 0.0f, RangeArc::up),
        slider (Param::osc1PW, S::osc1, C::pulseWidth, Pic::knobSmall, "osc1PWLabel", 0.5f,
                75, midPoint, 0.25f),

        // Oscillator 2
        toggle (Param::osc2On, S::osc2, nullptr),
        pictureCombo (Param::osc2Wave, S::osc2, "osc2WaveLabel", list (kOscWaveItems), true),
        slider (Param::osc2Semi, S::osc2, C::semitones, Pic::knobSmall, "osc2SemiLabel", 0.0f),
        slider (Param::osc2Fine, S::osc2, C::fine, Pic::knobSmall, "osc2FineLabel", 0.0f,
                0, SkewKind::none, 0.0f, RangeArc::down),
        slider (Param::osc2PW, S::osc2, C::pulseWidth, Pic::knobSmall, "osc2PWLabel", 0.5f,
                75, midPoint, 0.25f),

        // Sub oscillator
        pictureCombo (Param::subWave, S::sub, "subWaveLabel", list (kSubWaveItems), false),

        // Mix, FM and levels; sync, ring and start
        toggle (Param::sync, S::mix, "oscSyncLabel"),
        toggle (Param::ring, S::mix, "ringModLabel"),
        toggle (Param::start, S::mix, "oscStartLabel"),
        slider (Param::oscMix, S::mix, C::oscMix, Pic::knobLarge, "oscMixLabel", noReset, 150),
        slider (Param::fm, S::mix, C::zeroToOne, Pic::knobSmall, "fmLabel", 0.0f, 150),
        slider (Param::subVol, S::mix, C::decibels, Pic::knobMedium, "subVolLabel", -82.0f,
                150, factor, 4.0f),
        slider (Param::noise, S::mix, C::decibels, Pic::knobMedium, "noiseLabel", -82.0f,
                150, factor, 4.0f),

        // Filter
        textCombo (Param::filterType, S::filter, Pic::comboWide, "filterTypeLabel", list (kFilterTypeItems)),
        slider (Param::cutoff, S::filter, C::zeroToOne, Pic::knobLarge, "cutoffLabel", noReset),
        slider (Param::res, S::filter, C::zeroToOne, Pic::knobMedium, "resLabel", 0.0f,
                100, midPoint, 0.501f),
        slider (Param::fEnvAmt, S::filter, C::fixed, Pic::knobSmall, "filtEnvAmtLabel", 0.0f, 150),

        // Filter envelope
        slider (Param::aFilEnv, S::filterEnvelope, C::time, Pic::faderTrack, "aFilterLabel", 0.0f,
                0, factor, 0.3f),
        slider (Param::dFilEnv, S::filterEnvelope, C::time, Pic::faderTrack, "dFilterLabel", 0.0f,
                0, factor, 0.3f),
        slider (Param::sFilEnv, S::filterEnvelope, C::fixed, Pic::faderTrack, "sFilterLabel", 1.0f,
                0, factor, 0.7f),
        slider (Param::rFilEnv, S::filterEnvelope, C::time, Pic::faderTrack, "rFilterLabel", 0.0f,
                0, factor, 0.3f),

        // Amplitude envelope
        slider (Param::aAmpEnv, S::ampEnvelope, C::time, Pic::faderTrack, "aAmpLabel", 0.0f,
                0, factor, 0.3f),
        slider (Param::dAmpEnv, S::ampEnvelope, C::time, Pic::faderTrack, "dAmpLabel", 0.0f,
                0, factor, 0.3f),
        slider (Param::sAmpEnv, S::ampEnvelope, C::fixed, Pic::faderTrack, "sAmpLabel", 1.0f,
                0, factor, 0.7f),
        slider (Param::rAmpEnv, S::ampEnvelope, C::time, Pic::faderTrack, "rAmpLabel", 0.0f,
                0, factor, 0.3f),

        // Modulation envelope
        slider (Param::aModEnv, S::modEnvelope, C::time, Pic::faderTrack, "aModLabel", 0.0f,
                0, factor, 0.3f),
        slider (Param::dModEnv, S::modEnvelope, C::time, Pic::faderTrack, "dModLabel", 0.0f,
                0, factor, 0.3f),
        textCombo (Param::mEnvDest, S::modEnvelope, Pic::comboMedium, "mEnvDestLabel", list (kModEnvDestItems)),
        slider (Param::mEnvAmt, S::modEnvelope, C::fixed, Pic::knobSmall, "mEnvAmtLabel", 0.0f, 200),

        // LFO and main volume
        toggle (Param::lfoMono, S::lfo, "lfoMonoLabel", 2, true),
        toggle (Param::lfoPoly, S::lfo, "lfoPolyLabel", 2),
        toggle (Param::lfoTrig, S::lfo, "lfoTrigLabel"),
        toggle (Param::lfoSync, S::lfo, "lfoSyncLabel"),
        pictureCombo (Param::lfoWave, S::lfo, "lfoWaveLabel", list (kLfoWaveItems), false),
        slider (Param::lfoAmt, S::lfo, C::zeroToOne, Pic::knobMedium, "lfoDepthLabel", 0.0f, 150),
        slider (Param::lfoRate, S::lfo, C::rhythm, Pic::knobMedium, "lfoRateLabel", 2.0f, 150),
        textCombo (Param::lfoDest, S::lfo, Pic::comboWide, "lfoDestLabel", list (kLfoDestItems)),
        slider (Param::mainVol, S::lfo, C::decibels, Pic::knobLarge, "mainVolLabel", noReset,
                150, factor, 4.0f),

        // Voices
        toggle (Param::mono, S::voices, "monoLabel", 1),
        toggle (Param::legato, S::voices, "legatoLabel", 1),
        toggle (Param::poly, S::voices, "polyLabel", 1),
        textCombo (Param::voiceCount, S::voices, Pic::comboSmall, "voiceCountLabel", list (kVoiceCountItems)),

        // Performance
        slider (Param::key, S::performance, C::fixed, Pic::knobSmall, "keyLabel", noReset, 125),
        textCombo (Param::pbRange, S::performance, Pic::comboSmall, "pbRangeLabel", list (kPitchBendItems)),
        slider (Param::porta, S::performance, C::time, Pic::knobSmall, "portaLabel", 0.0f,
                150, midPoint, 70.0f),
        textCombo (Param::mwDest, S::performance, Pic::comboMedium, "mwDestLabel", list (kModWheelDestItems)),
        slider (Param::mwAmt, S::performance, C::fixed, Pic::knobSmall, nullptr, 0.0f, 175),
        textCombo (Param::velDest, S::performance, Pic::comboMedium, "velDestLabel", list (kVelDestItems)),
        slider (Param::velAmt, S::performance, C::fixed, Pic::knobSmall, nullptr, 0.0f, 175),

        // Unison
        toggle (Param::unisonOn, S::unison, nullptr),
        textCombo (Param::unisonVoice, S::unison, Pic::comboSmall, "unisonVoiceCountLabel", list (kUnisonVoiceItems)),
        slider (Param::unisonDetune, S::unison, C::fixed, Pic::knobSmall, "unisonDetuneLabel", noReset,
                200, midPoint, 0.17f),
        slider (Param::unisonSpread, S::unison, C::fixed, Pic::knobSmall, "unisonSpreadLabel", noReset, 100),

        // Distortion
        slider (Param::distAmt, S::distortion, C::zeroToOne, Pic::knobMedium, "distAmtLabel", noReset,
                100, midPoint, 10.0f),

        // Phaser
        slider (Param::phaserFeed, S::phaser, C::fixed, Pic::knobSmall, "phaserFeedLabel", noReset,
                150, midPoint, 0.7f),
        slider (Param::phaserMix, S::phaser, C::mix, Pic::knobSmall, "phaserMixLabel", noReset, 150),

        // Chorus
        slider (Param::chorusRate, S::chorus, C::fixed, Pic::knobSmall, "chorusRateLabel", 2.0f,
                150, midPoint, 2.0f),
        slider (Param::chorusMix, S::chorus, C::mix, Pic::knobSmall, "chorusMixLabel", 0.0f, 150),

        // Delay
        slider (Param::delayTime, S::delay, C::rhythm, Pic::knobSmall, "delayLTimeLabel", noReset, 150),
        slider (Param::delayFeed, S::delay, C::fixed, Pic::knobSmall, "delayFeedbackLabel", 0.5f, 150),
        slider (Param::delaySpread, S::delay, C::zeroToOne, Pic::knobSmall, "delaySpreadLabel", 0.0f,
                75, midPoint, 10.0f),
        slider (Param::delayMix, S::delay, C::mix, Pic::knobSmall, "delayMixLabel", 0.0f, 150),

        // Reverb
        slider (Param::reverbSize, S::reverb, C::fixed, Pic::knobSmall, "reverbSizeLabel", noReset,
                150, midPoint, 0.7f),
        slider (Param::reverbMix, S::reverb, C::mix, Pic::knobSmall, "reverbMixLabel", noReset, 150),
    }};

    //==============================================================================
    constexpr bool H = true;        // a section header
    constexpr bool after = true;    // created after the section's controls

    // The first column is the key by which control rows and kHeaderOrder find a caption, so it
    // must be unique. The second is the text shown, which may repeat: "MIX" occurs in five
    // sections. Some captions, such as oscMix1Label and oscMix2Label, are linked to no control.
    // The mix and filterEnvelope sections have no header, which is why there are fewer headers
    // than sections.
    constexpr std::array<CaptionRow, kNumPanelCaptions> kCaptions {{
        { "osc1Label",             "OSC 1",        S::osc1,           H,     false },
        { "osc1WaveLabel",         "WAVE",         S::osc1,           false, false },
        { "osc1FineLabel",         "FINE",         S::osc1,           false, false },
        { "osc1PWLabel",           "PW",           S::osc1,           false, false },

        { "osc2Label",             "OSC 2",        S::osc2,           H,     false },
        { "osc2WaveLabel",         "WAVE",         S::osc2,           false, false },
        { "osc2SemiLabel",         "SEMI",         S::osc2,           false, false },
        { "osc2FineLabel",         "FINE",         S::osc2,           false, false },
        { "osc2PWLabel",           "PW",           S::osc2,           false, false },

        { "subLabel",              "SUB",          S::sub,            H,     false },
        { "subWaveLabel",          "WAVE",         S::sub,            false, false },

        { "oscSyncLabel",          "SYNC",         S::mix,            false, false },
        { "ringModLabel",          "RING",         S::mix,            false, false },
        { "oscStartLabel",         "START",        S::mix,            false, false },
        { "oscMixLabel",           "MIX",          S::mix,            false, false },
        { "oscMix1Label",          "1",            S::mix,            false, false },
        { "oscMix2Label",          "2",            S::mix,            false, false },
        { "fmLabel",               "FM",           S::mix,            false, false },
        { "subVolLabel",           "SUB",          S::mix,            false, false },
        { "noiseLabel",            "NOISE",        S::mix,            false, false },

        { "filterLabel",           "FILTER",       S::filter,         H,     false },
        { "filterTypeLabel",       "TYPE",         S::filter,         false, false },
        { "cutoffLabel",           "CUTOFF",       S::filter,         false, false },
        { "resLabel",              "RES",          S::filter,         false, false },
        { "filtEnvAmtLabel",       "ENV",          S::filter,         false, false },

        { "aFilterLabel",          "A",            S::filterEnvelope, false, false },
        { "dFilterLabel",          "D",            S::filterEnvelope, false, false },
        { "sFilterLabel",          "S",            S::filterEnvelope, false, false },
        { "rFilterLabel",          "R",            S::filterEnvelope, false, false },

        { "aEnvLabel",             "AMP ENVELOPE", S::ampEnvelope,    H,     after },
        { "aAmpLabel",             "A",            S::ampEnvelope,    false, after },
        { "dAmpLabel",             "D",            S::ampEnvelope,    false, after },
        { "sAmpLabel",             "S",            S::ampEnvelope,    false, after },
        { "rAmpLabel",             "R",            S::ampEnvelope,    false, after },

        { "mEnvLabel",             "MOD ENVELOPE", S::modEnvelope,    H,     false },
        { "aModLabel",             "A",            S::modEnvelope,    false, false },
        { "dModLabel",             "D",            S::modEnvelope,    false, false },
        { "mEnvDestLabel",         "DEST",         S::modEnvelope,    false, false },
        { "mEnvAmtLabel",          "AMT",          S::modEnvelope,    false, false },

        { "lfoLabel",              "LFO",          S::lfo,            H,     false },
        { "lfoMonoLabel",          "MONO",         S::lfo,            false, false },
        { "lfoPolyLabel",          "POLY",         S::lfo,            false, false },
        { "lfoTrigLabel",          "TRIG",         S::lfo,            false, false },
        { "lfoSyncLabel",          "SYNC",         S::lfo,            false, false },
        { "lfoWaveLabel",          "WAVE",         S::lfo,            false, false },
        { "lfoDepthLabel",         "AMOUNT",       S::lfo,            false, false },
        { "lfoRateLabel",          "RATE",         S::lfo,            false, false },
        { "lfoDestLabel",          "DEST",         S::lfo,            false, false },
        { "mainVolLabel",          "VOLUME",       S::lfo,            false, after },

        { "voicesLabel",           "VOICES",       S::voices,         H,     false },
        { "monoLabel",             "MONO",         S::voices,         false, false },
        { "legatoLabel",           "LEGATO",       S::voices,         false, false },
        { "polyLabel",             "POLY",         S::voices,         false, false },
        { "voiceCountLabel",       "VOICES",       S::voices,         false, false },

        { "perfLabel",             "PERFORMANCE",  S::performance,    H,     false },
        { "keyLabel",              "KEY",          S::performance,    false, false },
        { "pbRangeLabel",          "PB RANGE",     S::performance,    false, false },
        { "portaLabel",            "PORTA",        S::performance,    false, false },
        { "mwDestLabel",           "MW DEST",      S::performance,    false, false },
        { "velDestLabel",          "VEL DEST",     S::performance,    false, false },

        { "unisonLabel",           "UNISON",       S::unison,         H,     false },
        { "unisonVoiceCountLabel", "VOICES",       S::unison,         false, false },
        { "unisonDetuneLabel",     "DETUNE",       S::unison,         false, false },
        { "unisonSpreadLabel",     "SPREAD",       S::unison,         false, false },

        { "distLabel",             "DIST",         S::distortion,     H,     false },
        { "distAmtLabel",          "AMT",          S::distortion,     false, false },

        { "phaserLabel",           "PHASER",       S::phaser,         H,     false },
        { "phaserFeedLabel",       "FEED",         S::phaser,         false, false },
        { "phaserMixLabel",        "MIX",          S::phaser,         false, false },

        { "chorusLabel",           "CHORUS",       S::chorus,         H,     false },
        { "chorusRateLabel",       "RATE",         S::chorus,         false, false },
        { "chorusMixLabel",        "MIX",          S::chorus,         false, false },

        { "delayLabel",            "DELAY",        S::delay,          H,     false },
        { "delayLTimeLabel",       "TIME",         S::delay,          false, false },
        { "delayFeedbackLabel",    "FEED",         S::delay,          false, false },
        { "delaySpreadLabel",      "SPREAD",       S::delay,          false, false },
        { "delayMixLabel",         "MIX",          S::delay,          false, false },

        { "reverbLabel",           "REVERB",       S::reverb,         H,     false },
        { "reverbSizeLabel",       "SIZE",         S::reverb,         false, false },
        { "reverbMixLabel",        "MIX",          S::reverb,         false, false },
    }};

    //==============================================================================
    constexpr std::array<int, kNumPanelSliders> kSliderOrder {
        Param::osc1Fine, Param::osc1PW, Param::osc2Fine, Param::osc2Semi, Param::osc2PW, Param::oscMix,
        Param::subVol, Param::noise, Param::fm, Param::key, Param::cutoff, Param::res, Param::fEnvAmt,
        Param::aFilEnv, Param::dFilEnv, Param::sFilEnv, Param::rFilEnv, Param::aAmpEnv, Param::dAmpEnv,
        Param::sAmpEnv, Param::rAmpEnv, Param::aModEnv, Param::dModEnv, Param::mEnvAmt, Param::lfoRate,
        Param::lfoAmt, Param::mainVol, Param::porta, Param::velAmt, Param::mwAmt, Param::unisonSpread,
        Param::unisonDetune, Param::distAmt, Param::chorusMix, Param::chorusRate, Param::phaserMix,
        Param::phaserFeed, Param::delayMix, Param::delayTime, Param::delayFeed, Param::delaySpread,
        Param::reverbMix, Param::reverbSize
    };

    // This order is independent of the table's: pbRange is last here but precedes mwDest there.
    // The checks below cover which entries are present, not their sequence, so swapping two still
    // compiles and changes what readers of the list get.
    constexpr std::array<int, kNumPanelComboBoxes> kComboBoxOrder {
        Param::osc1Wave, Param::osc2Wave, Param::subWave, Param::filterType, Param::mEnvDest, Param::lfoWave,
        Param::lfoDest, Param::voiceCount, Param::unisonVoice, Param::mwDest, Param::velDest, Param::pbRange
    };

    // Also differs from the table, where sync comes before ring and the unison toggle follows the
    // voice toggles. Members of a radio group stand next to each other here.
    constexpr std::array<int, kNumPanelToggles> kToggleOrder {
        Param::osc1On, Param::osc2On, Param::ring, Param::sync, Param::start, Param::lfoMono, Param::lfoPoly,
        Param::lfoTrig, Param::lfoSync, Param::unisonOn, Param::mono, Param::legato, Param::poly
    };

    // Holds caption names and not texts or indices. DIST comes before UNISON and CHORUS before
    // PHASER, the reverse of the caption table.
    constexpr std::array<const char*, kNumHeaderCaptions> kHeaderOrder {
        "osc1Label", "osc2Label", "subLabel", "filterLabel", "aEnvLabel", "mEnvLabel", "lfoLabel",
        "voicesLabel", "perfLabel", "distLabel", "unisonLabel", "chorusLabel", "phaserLabel",
        "delayLabel", "reverbLabel"
    };

    //==============================================================================
    // Checks that every row is present, once, and that the lists agree with the table.

    constexpr int countControls (int index)
    {
        // Counts through the whole table and doesn't stop at the first hit, so that a parameter
        // listed twice gives 2 and can be told from one listed once.
        int n = 0;
        for (const auto& row : kControls)
            n += row.index == index ? 1 : 0;
        return n;
    }

    // Ties the table to the parameter list: a new parameter without a row, or a row copied without
    // changing its index, makes this false. osc1Semi is the one exception and must have no row at
    // all, so giving it a control means changing this test as well.
    constexpr bool everyParameterButOsc1SemiHasOneControl()
    {
        // Relies on the parameter indices running from 0 to kNumParameters - 1 without holes. A
        // number that no row uses would count 0 and fail.
        for (int index = 0; index < kNumParameters; ++index)
            if (countControls (index) != (index == Param::osc1Semi ? 0 : 1))
                return false;

        return true;
    }

    // A template, so that each assertion can pass its own lambda. Lambdas without captures can be
    // called in constant expressions, which lets the count be used in a static_assert.
    template <typename Predicate>
    constexpr int countControlsWhere (Predicate predicate)
    {
        int n = 0;
        for (const auto& row : kControls)
            n += predicate (row) ? 1 : 0;
        return n;
    }

    // Tests that the entries differ and that each names a control of the wanted kind. It doesn't
    // look for omissions itself. Those are ruled out together with the count assertions: if 12
    // rows are combo boxes and the list has 12 different combo boxes, none can be left out.
    template <std::size_t n, typename Predicate>
    constexpr bool listHoldsEachOnce (const std::array<int, n>& order, Predicate isOfKind)
    {
        for (std::size_t i = 0; i < n; ++i)
        {
            // Compares only with earlier entries, so each pair is tested once and the first entry
            // with nothing. This also catches a list that is short by two or more, since
            // std::array fills the rest with equal zeros.
            for (std::size_t j = 0; j < i; ++j)
                if (order[i] == order[j])
                    return false;

            // Index and kind must match in the same row. A toggle's index put into the slider list
            // finds its row but fails the predicate, so found stays false.
            bool found = false;
            for (const auto& row : kControls)
                found = found || (row.index == order[i] && isOfKind (row));

            if (! found)
                return false;
        }

        return true;
    }

    // True only if the caption is there and its header flag has the wanted value; a header asked
    // for as an ordinary caption gives false. name must not be null, since it is compared as a
    // string.
    constexpr bool captionExists (const char* name, bool header)
    {
        // Comparing through string_view compares the characters. Two const char* would compare
        // addresses, and equal literals need not share one. The first match decides, which is
        // sound because captionNamesAreUnique is asserted too.
        for (const auto& caption : kCaptions)
            if (std::string_view (caption.name) == name)
                return caption.header == header;

        return false;
    }

    // Looks at the names alone, not at the texts. Without unique names a lookup by name would find
    // the first row and never reach the second.
    constexpr bool captionNamesAreUnique()
    {
        for (std::size_t i = 0; i < kCaptions.size(); ++i)
            for (std::size_t j = 0; j < i; ++j)
                if (std::string_view (kCaptions[i].name) == kCaptions[j].name)
                    return false;

        return true;
    }

    // A control may link only to an ordinary caption, hence the false for header. Rows without a
    // caption, such as mwAmt and velAmt, are skipped by the null test, which must come first
    // because captionExists can't take a null name.
    constexpr bool everyLinkedCaptionExists()
    {
        for (const auto& row : kControls)
            if (row.caption != nullptr && ! captionExists (row.caption, false))
                return false;

        return true;
    }

    // First looks up each listed name as a header, which catches typing errors that the compiler
    // would accept in a string. Then it counts the header rows, so marking one more caption with H
    // fails until kNumHeaderCaptions and the list follow.
    constexpr bool headerOrderHoldsEveryHeader()
    {
        for (const auto* name : kHeaderOrder)
            if (! captionExists (name, true))
                return false;

        int headers = 0;
        for (const auto& caption : kCaptions)
            headers += caption.header ? 1 : 0;

        return headers == kNumHeaderCaptions;
    }

    static_assert (everyParameterButOsc1SemiHasOneControl());
    // This and the next two assertions tie the declared sizes to the real number of rows of each
    // kind. The order lists take their lengths from the same constants, which is what makes the
    // list checks below complete.
    static_assert (countControlsWhere ([] (const ControlRow& s) { return s.isSlider(); }) == kNumPanelSliders);
    static_assert (countControlsWhere ([] (const ControlRow& s) { return s.isComboBox(); }) == kNumPanelComboBoxes);
    static_assert (countControlsWhere ([] (const ControlRow& s) { return s.isToggle(); }) == kNumPanelToggles);
    // Ensures that the three kinds together make up the whole table, so a row that belongs to none
    // of them, or is counted as two, upsets the sum.
    static_assert (kNumPanelSliders + kNumPanelComboBoxes + kNumPanelToggles == kNumPanelControls);
    static_assert (listHoldsEachOnce (kSliderOrder, [] (const ControlRow& s) { return s.isSlider(); }));
    static_assert (listHoldsEachOnce (kComboBoxOrder, [] (const ControlRow& s) { return s.isComboBox(); }));
    static_assert (listHoldsEachOnce (kToggleOrder, [] (const ControlRow& s) { return s.isToggle(); }));
    static_assert (captionNamesAreUnique());
    static_assert (everyLinkedCaptionExists());
    static_assert (headerOrderHoldsEveryHeader());
    // A plain tally of the rows with a drag sensitivity, to catch one dropped by accident. The 14
    // other sliders are the ten envelope faders, cutoff, osc1Fine, osc2Fine and osc2Semi. Adding
    // or removing a sensitivity on purpose means changing this number.
    static_assert (countControlsWhere ([] (const ControlRow& s) { return s.dragSensitivity > 0; }) == 29);
    // Made up of 13 factors (ten envelope faders, subVol, noise and mainVol) and 10 mid points. It
    // must be adjusted along with the rows in the same way.
    static_assert (countControlsWhere ([] (const ControlRow& s) { return s.skew != SkewKind::none; }) == 23);
}

// The tables above are local to this file through the unnamed namespace, so these copies are what
// the rest of the program uses. They are initialised from constants and so are filled before any
// dynamic initialisation, and static objects elsewhere may read them. The copied rows still refer
// to the item arrays above.
const std::array<ControlRow, kNumPanelControls> panelControls = kControls;
const std::array<CaptionRow, kNumPanelCaptions> panelCaptions = kCaptions;
const std::array<int, kNumPanelSliders> panelSliderOrder = kSliderOrder;
const std::array<int, kNumPanelComboBoxes> panelComboBoxOrder = kComboBoxOrder;
const std::array<int, kNumPanelToggles> panelToggleOrder = kToggleOrder;
// The entries point to string literals. To match one with a name in panelCaptions, compare the
// text and not the pointers.
const std::array<const char*, kNumHeaderCaptions> panelHeaderOrder = kHeaderOrder;

// Searches from the front, which is enough for a table this small, and gives the only match
// because indices are unique. The pointer refers to static storage: it stays valid for the whole
// run and must not be deleted.
const ControlRow* findControlRow (int parameterIndex)
{
    // Goes through the exported array and not kControls, so the address returned is that of an
    // element of panelControls and can be compared with, or turned into a position in, that array.
    for (const auto& row : panelControls)
        if (row.index == parameterIndex)
            return &row;

    // Reached for osc1Semi, a valid parameter without a control, as well as for numbers outside
    // the parameter range. Callers that go through all parameters must therefore test for null.
    return nullptr;
}

} // namespace tonequill
