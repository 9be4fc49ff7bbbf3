// The whole panel rendered from its real pictures, saved under screenshots/
// to look at: a plain patch, and a lesson step with locked, matched,
// mismatched and hinted controls. The background is checked where its
// plates and dividers must be.

#include "PanelTestSupport.h"
#include "../ui/UiTestHelpers.h"

namespace tonequill::test
{
namespace
{

struct PatchValue
{
    int index;
    float value;
};

// A bright saw lead with a filter sweep, delay and reverb.
const PatchValue kLeadPatch[] {
    { Param::osc1On, 1 }, { Param::osc2On, 1 }, { Param::osc1Wave, 1 }, { Param::osc2Wave, 2 },
    { Param::subWave, 2 }, { Param::osc2Semi, 7 }, { Param::osc1Fine, 9 }, { Param::osc2Fine, -9 },
    { Param::osc1PW, 0.5f }, { Param::osc2PW, 0.25f }, { Param::oscMix, 0.5f }, { Param::fm, 0 },
    { Param::subVol, -8 }, { Param::noise, -82 }, { Param::filterType, 1 }, { Param::key, 0.5f },
    { Param::cutoff, 0.58f }, { Param::res, 0.369f }, { Param::aFilEnv, 75 }, { Param::dFilEnv, 375 },
    { Param::sFilEnv, 0.5f }, { Param::rFilEnv, 375 }, { Param::fEnvAmt, 0.5f }, { Param::aAmpEnv, 2 },
    { Param::dAmpEnv, 515 }, { Param::sAmpEnv, 1 }, { Param::rAmpEnv, 188 }, { Param::aModEnv, 0 },
    { Param::dModEnv, 150 }, { Param::mEnvAmt, 0 }, { Param::mEnvDest, 1 }, { Param::lfoMono, 1 },
    { Param::lfoWave, 2 }, { Param::lfoAmt, 0.3f }, { Param::lfoRate, 3 }, { Param::lfoDest, 2 },
    { Param::poly, 1 }, { Param::porta, 25 }, { Param::mwDest, 2 }, { Param::mwAmt, 0.5f }, { Param::velDest, 3 },
    { Param::velAmt, 0.27f }, { Param::pbRange, 3 }, { Param::unisonOn, 1 }, { Param::unisonVoice, 1 },
    { Param::unisonDetune, 0.09f }, { Param::unisonSpread, 0.5f }, { Param::mainVol, -6 },
    { Param::voiceCount, 4 }, { Param::distAmt, 10 }, { Param::phaserFeed, 0.57f }, { Param::phaserMix, 0 },
    { Param::chorusRate, 1 }, { Param::chorusMix, 0.3f }, { Param::delayTime, 2 }, { Param::delayFeed, 0.5f },
    { Param::delaySpread, 10 }, { Param::delayMix, 0.3f }, { Param::reverbSize, 0.7f }, { Param::reverbMix, 0.2f },
};

class PanelScreenshot : public PanelTest
{
protected:
    void showPatch()
    {
        for (const auto& entry : kLeadPatch)
        {
            if (auto* s = panel->getSlider (entry.index))
                s->setValue (entry.value, juce::dontSendNotification);
            else if (auto* box = panel->getComboBox (entry.index))
                box->setSelectedId ((int) entry.value, juce::dontSendNotification);
            else if (auto* t = panel->getToggle (entry.index))
                t->setToggle (entry.value != 0.0f, false);
        }

        panel->updatePulseWidthIcon (Param::osc2PW, 0.25f);
    }

    /** As the lesson code greys a control for a step. */
    void disable (int index)
    {
        if (auto* s = panel->getSlider (index))
        {
            s->lockState = 1;
            s->setEnabledLook (false);
            s->caption->setEnabled (false);
        }
        else if (auto* box = panel->getComboBox (index))
        {
            box->lockState = 1;
            box->imageAlpha = 0.2f;
            box->setEnabled (false);
            box->caption->setEnabled (false);
        }
    }
};

TEST_F (PanelScreenshot, PlainPatch)
{
    showPatch();
    const auto image = render (*panel);
    saveScreenshot (image, "synthPanel");

    EXPECT_EQ (image.getWidth(), 645);
    EXPECT_EQ (image.getHeight(), 375);
}

TEST_F (PanelScreenshot, LessonStepWithLocksMarksAndHints)
{
    showPatch();

    // This step is about the filter, the envelopes and the voices: the
    // effects are greyed and the sub level is locked to the target.
    for (auto index : { Param::distAmt, Param::phaserFeed, Param::phaserMix, Param::chorusRate,
                        Param::chorusMix, Param::delayTime, Param::delayFeed, Param::delaySpread,
                        Param::delayMix, Param::reverbSize, Param::reverbMix })
        disable (index);

    disable (Param::subVol);
    slider (Param::subVol).lockState = 2;

    for (const auto& entry : kLeadPatch)
        panel->targetValues[(size_t) entry.index] = entry.value;

    panel->targetValues[Param::cutoff] = 0.38f;
    panel->targetValues[Param::filterType] = 3;
    panel->targetValues[Param::lfoDest] = 9;
    panel->targetValues[Param::mono] = 1;
    panel->targetValues[Param::poly] = 0;

    // A hint marks what differs and is heard ...
    ScoreSheet sheet;
    panel->markMismatchedControls (&sheet);

    // ... then feedback judges the controls edited since.
    panel->matchFeedback = true;

    for (auto index : { Param::res, Param::aAmpEnv, Param::dAmpEnv, Param::unisonOn })
    {
        if (auto* s = panel->getSlider (index))
            panel->checkSliderMatch (s, index, (float) s->getValue());
        else
            panel->checkButtonMatch (index, panel->getToggle (index)->getToggleState() ? 1.0f : 0.0f);
    }

    EXPECT_EQ (slider (Param::cutoff).matchState, 2);
    EXPECT_EQ (combo (Param::lfoDest).matchState, 2);
    EXPECT_EQ (slider (Param::res).matchState, 1);
    EXPECT_EQ (combo (Param::filterType).matchState, 2);
    EXPECT_EQ (toggle (Param::mono).imageVariant, 2);
    EXPECT_EQ (toggle (Param::unisonOn).imageVariant, 1);
    EXPECT_EQ (slider (Param::subVol).matchState, 0);

    const auto image = render (*panel);
    saveScreenshot (image, "synthPanelLesson");
}

// The plates of the background, by the lines around them, and the colours
// the panel reads as plate, divider and border.
TEST_F (PanelScreenshot, BackgroundHasItsPlatesDividersAndBorder)
{
    const auto background = panel->panelBackground;
    ASSERT_EQ (background.getWidth(), 644);
    ASSERT_EQ (background.getHeight(), 377);

    const auto brightness = [&background] (int x, int y) { return background.getPixelAt (x, y).getBrightness(); };

    // Outer border: two pixels of mid-dark grey all round.
    for (auto p : { juce::Point<int> (0, 100), juce::Point<int> (1, 100), juce::Point<int> (642, 100),
                    juce::Point<int> (643, 100), juce::Point<int> (300, 0), juce::Point<int> (300, 1),
                    juce::Point<int> (300, 375), juce::Point<int> (300, 376) })
    {
        const auto c = background.getPixelAt (p.x, p.y);
        EXPECT_NEAR (c.getRed(), 85, 6) << p.x << ", " << p.y;
    }

    // One-pixel dividers: darker than the border, with plate on either side.
    struct Divider { int x, y; bool vertical; };
    const Divider dividers[] {
        { 218, 120, true }, { 218, 300, true }, { 389, 50, true }, { 389, 150, true }, { 527, 50, true },
        { 527, 220, true }, { 99, 300, true }, { 312, 320, true }, { 370, 320, true }, { 428, 320, true },
        { 486, 320, true }, { 584, 320, true },
        { 450, 103, false }, { 300, 203, false }, { 580, 185, false }, { 100, 239, false }, { 400, 255, false },
    };

    for (const auto& d : dividers)
    {
        SCOPED_TRACE (juce::String (d.x) + ", " + juce::String (d.y));
        const auto line = background.getPixelAt (d.x, d.y);
        EXPECT_LE (line.getRed(), 60);
        EXPECT_GE (line.getRed(), 46);

        const auto before = d.vertical ? juce::Point<int> (d.x - 2, d.y) : juce::Point<int> (d.x, d.y - 2);
        const auto after = d.vertical ? juce::Point<int> (d.x + 2, d.y) : juce::Point<int> (d.x, d.y + 2);
        EXPECT_GT (brightness (before.x, before.y), 0.75f);
        EXPECT_GT (brightness (after.x, after.y), 0.75f);
    }

    // Plates are light grey away from their bars, screws and markings.
    for (auto p : { juce::Point<int> (60, 150), juce::Point<int> (300, 60), juce::Point<int> (450, 60),
                    juce::Point<int> (600, 120), juce::Point<int> (50, 300), juce::Point<int> (260, 340) })
    {
        const auto c = background.getPixelAt (p.x, p.y);
        EXPECT_NEAR (c.getRed(), 237, 8) << p.x << ", " << p.y;
        EXPECT_EQ (c.getRed(), c.getBlue());
    }
}

} // namespace
} // namespace tonequill::test
