// The per-parameter match rules, the panel's green and red marks, the hint
// that marks the user's wrong values, the step locks and the patch to grade.

#include "PanelTestSupport.h"
#include "synthpanel/MatchRules.h"

namespace tonequill::test
{
namespace
{

// One parameter's value in a target patch. The index goes straight into the PatchValues array as a
// size_t, so it must be a valid Param index and never negative.
struct Setting
{
    int index;
    float value;
};

// Picks which of the three rule functions judges a case; whatever is neither slider nor combo goes
// to the toggle rule.
enum class Kind { slider, combo, toggle };

// One row of the table below. The rows are filled in by position, so the order of these fields
// must stay in step with them.
struct MatchCase
{
    const char* what;
    // Only the parameters that matter to the rule are listed; the rest of the target stays zero.
    // "sync on off" lists none, so its target has sync at 0.
    std::vector<Setting> target;
    Kind kind;
    int index;
    float value;
    float smallestStep;     // sliders: the general rule's half-gap comes from it
    bool matched;
};

// Neighbouring rows mostly differ in one thing, to pin down where a rule begins and ends. Pulse
// 0.36 is 0.06 from the target, inside half of 0.13 (0.065), and must still fail, so pulse width
// has a tighter rule than the general one. Envelope amount 0.74 against 0.1 passes only because
// the target's cutoff is 0.9; with the cutoff at 0.5 even an amount of 0.5 fails.
const MatchCase kMatchCases[] {
    { "semitone 7 on 7",          { { Param::osc2Semi, 7 } }, Kind::slider, Param::osc2Semi, 7, 1, true },
    { "semitone 6 on 7",          { { Param::osc2Semi, 7 } }, Kind::slider, Param::osc2Semi, 6, 1, false },
    { "semitone 8 on 7",          { { Param::osc2Semi, 7 } }, Kind::slider, Param::osc2Semi, 8, 1, false },
    { "fine must be exact",       { { Param::osc1Fine, 9 } }, Kind::slider, Param::osc1Fine, 9.5f, 1, false },
    { "fine exact",               { { Param::osc2Fine, -9 } }, Kind::slider, Param::osc2Fine, -9, 1, true },
    { "pulse 0.34 near 0.3",      { { Param::osc1PW, 0.3f } }, Kind::slider, Param::osc1PW, 0.34f, 0.13f, true },
    { "pulse 0.36 from 0.3",      { { Param::osc1PW, 0.3f } }, Kind::slider, Param::osc1PW, 0.36f, 0.13f, false },
    { "envelope opens further",   { { Param::cutoff, 0.9f }, { Param::fEnvAmt, 0.1f } }, Kind::slider, Param::fEnvAmt, 0.74f, 0.24f, true },
    { "envelope below: general",  { { Param::cutoff, 0.9f }, { Param::fEnvAmt, 0.1f } }, Kind::slider, Param::fEnvAmt, 0.05f, 0.24f, true },
    { "envelope, filter shut",    { { Param::cutoff, 0.5f }, { Param::fEnvAmt, 0.1f } }, Kind::slider, Param::fEnvAmt, 0.5f, 0.24f, false },
    { "wheel opens cutoff",       { { Param::mwDest, 2 }, { Param::mwAmt, 0.25f }, { Param::cutoff, 0.7f } }, Kind::slider, Param::mwAmt, 0.75f, 0.25f, true },
    { "wheel elsewhere",          { { Param::mwDest, 3 }, { Param::mwAmt, 0.25f }, { Param::cutoff, 0.7f } }, Kind::slider, Param::mwAmt, 0.75f, 0.25f, false },
    { "velocity opens cutoff",    { { Param::velDest, 3 }, { Param::velAmt, 0.27f }, { Param::cutoff, 0.7f } }, Kind::slider, Param::velAmt, 0.5f, 0.2f, true },
    { "velocity opens envelope",  { { Param::velDest, 4 }, { Param::velAmt, 0.27f }, { Param::fEnvAmt, 0.7f } }, Kind::slider, Param::velAmt, 1, 0.2f, true },
    { "velocity, filter shut",    { { Param::velDest, 4 }, { Param::velAmt, 0.27f }, { Param::fEnvAmt, 0.5f } }, Kind::slider, Param::velAmt, 1, 0.2f, false },
    { "general: within half a gap", { { Param::reverbMix, 0.2f } }, Kind::slider, Param::reverbMix, 0.24f, 0.1f, true },
    { "general: a notch away",    { { Param::reverbMix, 0.2f } }, Kind::slider, Param::reverbMix, 0.1f, 0.1f, false },

    { "poly 3 voices, user 3",    { { Param::poly, 1 }, { Param::voiceCount, 3 } }, Kind::combo, Param::voiceCount, 3, 0, true },
    { "poly 3 voices, user 6",    { { Param::poly, 1 }, { Param::voiceCount, 3 } }, Kind::combo, Param::voiceCount, 6, 0, true },
    { "poly 3 voices, user 2",    { { Param::poly, 1 }, { Param::voiceCount, 3 } }, Kind::combo, Param::voiceCount, 2, 0, false },
    { "mono target, user 1",      { { Param::mono, 1 }, { Param::voiceCount, 1 } }, Kind::combo, Param::voiceCount, 1, 0, true },
    { "mono target, user 2",      { { Param::mono, 1 }, { Param::voiceCount, 1 } }, Kind::combo, Param::voiceCount, 2, 0, false },
    { "sync: any wave",           { { Param::sync, 1 }, { Param::osc1Wave, 1 } }, Kind::combo, Param::osc1Wave, 5, 0, true },
    { "no sync: same wave",       { { Param::osc1Wave, 1 } }, Kind::combo, Param::osc1Wave, 1, 0, true },
    { "no sync: other wave",      { { Param::osc1Wave, 1 } }, Kind::combo, Param::osc1Wave, 5, 0, false },
    { "sync does not free osc 2", { { Param::sync, 1 }, { Param::osc2Wave, 1 } }, Kind::combo, Param::osc2Wave, 5, 0, false },

    { "mono on mono",             { { Param::mono, 1 } }, Kind::toggle, Param::mono, 1, 0, true },
    { "poly off on poly",         { { Param::poly, 1 } }, Kind::toggle, Param::poly, 0, 0, false },
    { "sync on off",              { }, Kind::toggle, Param::sync, 1, 0, false },
};

// Calls the rule functions directly with a target array, so no panel is needed and a failure here
// lies in the rules, not in the controls.
TEST (MatchRules, EachParameterIsJudgedByItsRule)
{
    for (const auto& c : kMatchCases)
    {
        // Built anew and zeroed for every case, so that a setting such as sync from one row can't
        // change the verdict on the next.
        PatchValues target {};
        for (const auto& s : c.target)
            target[(size_t) s.index] = s.value;

        // The slider rule takes two values; both get the case's value here, so no row tells them
        // apart. Combos and toggles have no step, which is why their rows carry 0 for it.
        const auto matched = c.kind == Kind::slider ? sliderMatchesTarget (c.index, c.value, c.value, c.smallestStep, target)
                           : c.kind == Kind::combo  ? comboMatchesTarget (c.index, c.value, target)
                                                    : toggleMatchesTarget (c.index, c.value, target);
        // The row's text is printed on failure, and EXPECT lets the remaining rows still run.
        EXPECT_EQ (matched, c.matched) << c.what;
    }
}

//==============================================================================
class PanelMatching : public PanelTest
{
protected:
    // Changes a control as a user's edit would, with the listeners called before this returns, so
    // a test can check the result on the next line. It tries slider, then combo, then toggle; the
    // last is used without a null check, so the index must belong to a control. For a combo the
    // value is the item's id, cut down to an int.
    void edit (int index, double value)
    {
        if (auto* s = panel->getSlider (index))
            s->setValue (value, juce::sendNotificationSync);
        else if (auto* box = panel->getComboBox (index))
            box->setSelectedId ((int) value, juce::sendNotificationSync);
        else
            panel->getToggle (index)->setToggle (value != 0.0, true);
    }
};

TEST_F (PanelMatching, FeedbackShowsEveryEditGreenOrRed)
{
    // The target and the feedback switch have to be in place before the edits, because the verdict
    // is given while an edit is being handled.
    panel->targetValues[Param::cutoff] = 0.5f;
    panel->targetValues[Param::mono] = 1;
    panel->matchFeedback = true;

    // Match state 1 is the green look and 2 the red one, with 0 for no mark. An edit to 0.5 hits
    // the target exactly; 0.58 is 0.08 away and turns the same slider red.
    edit (Param::cutoff, 0.5);
    EXPECT_EQ (slider (Param::cutoff).matchState, 1);
    edit (Param::cutoff, 0.58);
    EXPECT_EQ (slider (Param::cutoff).matchState, 2);

    // A voice mode is judged for the group: all three show the result, locked or not.
    toggle (Param::legato).lockState = 2;
    edit (Param::mono, 1);
    for (auto index : { Param::mono, Param::legato, Param::poly })
        EXPECT_EQ (toggle (index).imageVariant, 1) << index;

    // Locked controls keep their look.
    slider (Param::res).lockState = 1;
    // Asks for red on a locked slider. The state must stay 0, with lock state 1 here and with 2 on
    // the combo below.
    panel->setMatchState (Param::res, false);
    EXPECT_EQ (slider (Param::res).matchState, 0);
    combo (Param::filterType).lockState = 2;
    panel->setMatchState (Param::filterType, false);
    EXPECT_EQ (combo (Param::filterType).matchState, 0);

    // The verdict is given for lfoPoly but read from lfoMono: the LFO modes share their look just
    // as the voice modes do.
    panel->setMatchState (Param::lfoPoly, false);
    EXPECT_EQ (toggle (Param::lfoMono).imageVariant, 2);

    // Poly was coloured only through its group, so this also shows that clearing reaches controls
    // that were not edited themselves.
    panel->clearMatchHighlights();
    EXPECT_EQ (slider (Param::cutoff).matchState, 0);
    EXPECT_EQ (toggle (Param::poly).imageVariant, 0);
}

TEST_F (PanelMatching, HintMarksTheUsersWrongValues)
{
    // The user's patch against a target with the reverb off and poly with 3 voices.
    panel->targetValues[Param::cutoff] = 0.25f;
    // A zero reverbMix in the target is what excuses the wrong reverbSize further down, and poly
    // with 3 voices is what lets the user's 4 pass.
    panel->targetValues[Param::filterType] = 1;
    panel->targetValues[Param::poly] = 1;
    panel->targetValues[Param::voiceCount] = 3;
    panel->targetValues[Param::reverbMix] = 0;
    panel->targetValues[Param::reverbSize] = 0;
    panel->targetValues[Param::lfoMono] = 1;

    edit (Param::cutoff, 0.5);
    edit (Param::filterType, 3);
    edit (Param::sync, 1);
    edit (Param::poly, 1);
    edit (Param::voiceCount, 4);
    edit (Param::reverbSize, 0.85);     // not heard with the reverb off
    // Runs the message loop so that whatever the edits posted has been handled before the hint
    // compares the panel with the target.
    pump();

    // The hint also fills this sheet with both patches, so the caller gets the values that were
    // compared.
    ScoreSheet sheet;
    panel->markMismatchedControls (&sheet);

    EXPECT_EQ (sheet.targetValues[Param::cutoff], 0.25f);
    EXPECT_FLOAT_EQ (sheet.userValues[Param::cutoff], 0.5f);

    auto& cutoff = slider (Param::cutoff);
    // A marker holds the user's wrong value, not the right one: 0.5 is marked while the target is
    // 0.25. For a combo it is the selected id, stored as a float.
    EXPECT_EQ (cutoff.markers, juce::Array<float> ({ 0.5f }));
    EXPECT_EQ (cutoff.matchState, 2);
    EXPECT_EQ (combo (Param::filterType).markers, juce::Array<float> ({ 3.0f }));
    EXPECT_EQ (combo (Param::filterType).matchState, 2);
    // A toggle keeps a single marked value where sliders and combos keep a list.
    EXPECT_EQ (toggle (Param::sync).markedValue, 1);
    EXPECT_EQ (toggle (Param::sync).imageVariant, 2);

    EXPECT_TRUE (combo (Param::voiceCount).markers.isEmpty());     // 4 voices allow the target's 3
    EXPECT_TRUE (slider (Param::reverbSize).markers.isEmpty());
    EXPECT_EQ (slider (Param::reverbSize).matchState, 0);
    EXPECT_EQ (toggle (Param::poly).imageVariant, 0);

    // A second hint on the same value marks it once.
    panel->markMismatchedControls (&sheet);
    EXPECT_EQ (cutoff.markers.size(), 1);

    // Without feedback only marked values show red.
    edit (Param::cutoff, 0.58);
    // 0.58 is just as wrong against 0.25, but it was never marked, so it gets no colour. Going
    // back to the marked 0.5 brings the red back without another hint.
    EXPECT_EQ (cutoff.matchState, 0);
    edit (Param::cutoff, 0.5);
    EXPECT_EQ (cutoff.matchState, 2);
    edit (Param::filterType, 4);
    EXPECT_EQ (combo (Param::filterType).matchState, 0);
    edit (Param::filterType, 3);
    EXPECT_EQ (combo (Param::filterType).matchState, 2);
    edit (Param::sync, 0);
    // Sync off is what the target has, yet the toggle turns plain rather than green, since
    // feedback is not on in this test.
    EXPECT_EQ (toggle (Param::sync).imageVariant, 0);
    edit (Param::sync, 1);
    EXPECT_EQ (toggle (Param::sync).imageVariant, 2);

    // Clearing the looks keeps the marks.
    panel->clearMatchHighlights();
    EXPECT_EQ (cutoff.matchState, 0);
    EXPECT_EQ (cutoff.markers.size(), 1);
}

TEST_F (PanelMatching, UserPatchReportsTheTargetForLockedControls)
{
    // The arrays are written directly, without moving the controls, so the patch must come from
    // them and not from what the sliders show.
    panel->targetValues[Param::cutoff] = 0.2f;
    panel->userValues[Param::cutoff] = 0.8f;
    panel->targetValues[Param::sync] = 1;
    panel->userValues[Param::sync] = 0;
    panel->userValues[Param::res] = 0.369f;
    // Only lock state 2 swaps in the target's value: cutoff reports 0.2 instead of the user's 0.8,
    // while res, locked with 1, still reports the user's 0.369. Sync is not locked and reports the
    // user's 0, though the target has 1.
    slider (Param::cutoff).lockState = 2;
    slider (Param::res).lockState = 1;

    std::array<float, kNumParameters> out;
    // A value no parameter is given in this test, so an entry that getUserPatch leaves alone can
    // be recognised. osc1Semi, which has no control, must still hold it afterwards; a caller can't
    // count on every entry being written.
    out.fill (-99.0f);
    panel->getUserPatch (out.data());

    EXPECT_EQ (out[Param::cutoff], 0.2f);
    EXPECT_EQ (out[Param::res], 0.369f);
    EXPECT_EQ (out[Param::sync], 0.0f);
    EXPECT_EQ (out[Param::osc1Semi], -99.0f);
}

TEST_F (PanelMatching, UnlockingFreesAllButTheTargetsLocks)
{
    auto& res = slider (Param::res);
    auto& cutoff = slider (Param::cutoff);
    auto& oscMix = slider (Param::oscMix);
    auto& filterType = combo (Param::filterType);
    auto& sync = toggle (Param::sync);

    // The lesson code's convention for a step: greyed, and for oscMix its end captions too.
    for (auto* s : { &res, &cutoff, &oscMix })
    {
        // Cutoff gets lock state 2, the lock that belongs to the target and must outlast the
        // unlocking; the other two get 1, which must be lifted.
        s->lockState = s == &cutoff ? 2 : 1;
        s->setEnabledLook (false);
        s->caption->setEnabled (false);
    }
    panel->oscMix1Label->setEnabled (false);
    panel->oscMix2Label->setEnabled (false);
    filterType.lockState = 1;
    // A combo is greyed by hand through its alpha and enabled flag, so the unlocking has to
    // restore both, not just the lock state.
    filterType.imageAlpha = 0.2f;
    filterType.setEnabled (false);
    sync.lockState = 1;
    sync.setEnabled (false);
    sync.caption->setEnabled (false);

    panel->enableUnlockedControls();

    EXPECT_EQ (res.lockState.load(), 0);
    EXPECT_TRUE (res.isEnabled());
    EXPECT_FLOAT_EQ (res.imageAlpha, 1.0f);
    EXPECT_TRUE (res.caption->isEnabled());
    EXPECT_TRUE (oscMix.isEnabled());
    EXPECT_TRUE (panel->oscMix1Label->isEnabled());
    EXPECT_TRUE (panel->oscMix2Label->isEnabled());
    EXPECT_EQ (filterType.lockState.load(), 0);
    EXPECT_FLOAT_EQ (filterType.imageAlpha, 1.0f);
    EXPECT_TRUE (filterType.isEnabled());
    EXPECT_TRUE (sync.isEnabled());
    EXPECT_TRUE (sync.caption->isEnabled());

    // Cutoff must come through untouched: still locked, disabled, dimmed to 0.2 and with its
    // caption greyed.
    EXPECT_EQ (cutoff.lockState.load(), 2);
    EXPECT_FALSE (cutoff.isEnabled());
    EXPECT_FLOAT_EQ (cutoff.imageAlpha, 0.2f);
    EXPECT_FALSE (cutoff.caption->isEnabled());
}

} // namespace
} // namespace tonequill::test
