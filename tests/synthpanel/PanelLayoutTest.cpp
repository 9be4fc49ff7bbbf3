// Where every control and caption sits, whatever size the panel is given,
// and that the background is drawn at its own size at the origin.

#include "PanelTestSupport.h"
#include "../ui/UiTestHelpers.h"
#include "synthpanel/PanelLayout.h"

namespace tonequill::test
{
namespace
{

// Positions as the layout gives them, one or more per plate, and the ones a
// computation or a given size decides.
const LayoutRow kGolden[] {
    { "osc1On",          10,  18, 17, 19, LayoutKind::fromPicture },
    { "osc2Semi",         8, 139, 38, 40, LayoutKind::fromPicture },
    { "subLabel",        34, 202, 36, 12, LayoutKind::givenSize },
    { "oscMix",         151,  10, 49, 51, LayoutKind::fromPicture },
    { "noise",          173,  66, 40, 44, LayoutKind::fromPicture },
    { "filterType",     240,  22, 92, 21, LayoutKind::fromPicture },
    { "filterTypeLabel", 270, 40, 32, 10, LayoutKind::givenSize },
    { "key",            340,  17, 33, 35, LayoutKind::givenSize },
    { "keyLabel",       343,  49, 26,  8, LayoutKind::followsKey },
    { "rFilEnv",        340, 116, 20, 67, LayoutKind::fromPicture },
    { "aAmpEnv",        404,  20, 20, 67, LayoutKind::fromPicture },
    { "mEnvDest",       455, 118, 70, 21, LayoutKind::fromPicture },
    { "lfoDest",        540, 146, 92, 21, LayoutKind::fromPicture },
    { "lfoTrig",        607,  55, 17, 19, LayoutKind::fromPicture },
    { "mainVol",        560, 194, 49, 51, LayoutKind::fromPicture },
    { "voiceCount",      22, 289, 52, 21, LayoutKind::fromPicture },
    { "mwAmt",          175, 260, 33, 35, LayoutKind::givenSize },
    { "velAmt",         175, 300, 33, 35, LayoutKind::givenSize },
    { "unisonVoiceCountLabel", 246, 307, 42, 8, LayoutKind::givenSize },
    { "distAmt",        322, 296, 40, 44, LayoutKind::fromPicture },
    { "chorusMix",      438, 325, 38, 40, LayoutKind::fromPicture },
    { "delayLabel",     510, 257, 50, 12, LayoutKind::givenSize },
    { "reverbMix",      595, 325, 38, 40, LayoutKind::fromPicture },
};

void expectLaidOut (SynthComponent& panel)
{
    for (const auto& row : panelLayout)
    {
        auto* child = panel.findPanelChild (row.name);
        ASSERT_NE (child, nullptr) << row.name;
        EXPECT_EQ (child->getBounds(), juce::Rectangle<int> (row.x, row.y, row.width, row.height)) << row.name;
    }
}

TEST_F (PanelTest, EveryChildSitsWhereTheLayoutPutsIt)
{
    expectLaidOut (*panel);

    for (const auto& golden : kGolden)
        EXPECT_EQ (panel->findPanelChild (golden.name)->getBounds(),
                   juce::Rectangle<int> (golden.x, golden.y, golden.width, golden.height)) << golden.name;

    // Controls sized by their pictures are exactly their first picture's size.
    for (auto* s : panel->sliders)
    {
        if (s->getName() == "key" || s->getName() == "mwAmt" || s->getName() == "velAmt")
            continue;

        const auto picture = (*s->images)[0];
        const auto width = s->getSliderStyle() == juce::Slider::LinearVertical ? 20 : picture.getWidth();
        EXPECT_EQ (s->getBounds().getWidth(), width) << s->getName();
        EXPECT_EQ (s->getBounds().getHeight(), picture.getHeight()) << s->getName();
    }

    EXPECT_EQ ((*slider (Param::key).images)[0].getBounds(), juce::Rectangle<int> (0, 0, 38, 40));
}

TEST_F (PanelTest, OnlyTheLfoSyncToggleAndItsCaptionAreUnplaced)
{
    juce::StringArray unplaced;

    for (auto* child : panel->getChildren())
        if (child->getBounds().isEmpty())
            unplaced.add (child->getName());

    EXPECT_EQ (unplaced, juce::StringArray ({ "lfoSyncLabel", "lfoSync" }));
    EXPECT_EQ (panelLayout.size() + 2, (size_t) panel->getNumChildComponents());
}

TEST_F (PanelTest, ResizingMovesNothing)
{
    for (auto size : { juce::Point<int> (300, 200), juce::Point<int> (1200, 900), juce::Point<int> (645, 375) })
    {
        panel->setSize (size.x, size.y);
        expectLaidOut (*panel);
    }
}

TEST_F (PanelTest, BackgroundLiesUnscaledAtTheOrigin)
{
    const auto image = render (*panel);
    const auto& background = panel->panelBackground;

    // Pixels no child covers: the border, the logo plate, the last shown row.
    for (auto p : { juce::Point<int> (0, 0), juce::Point<int> (1, 200), juce::Point<int> (643, 100),
                    juce::Point<int> (300, 230), juce::Point<int> (480, 250), juce::Point<int> (100, 374),
                    juce::Point<int> (218, 374) })
        EXPECT_EQ (image.getPixelAt (p.x, p.y), background.getPixelAt (p.x, p.y)) << p.x << ", " << p.y;

    // The panel is one column wider than its picture: that column stays uncovered.
    EXPECT_EQ (image.getPixelAt (644, 100).getAlpha(), 0);
}

} // namespace
} // namespace tonequill::test
