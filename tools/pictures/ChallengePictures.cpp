// The Challenge screen's pictures: its push buttons (RESET, TRY AGAIN, START,
// NEXT, SUBMIT, FINISH, HINT, FAV), the two patch switches MY PATCH and
// HIDDEN PATCH with a grey lamp when not selected and a green one when
// selected, and for the cover over the hidden patch the HIDDEN rubber stamp
// and the screw at its corners.

#include "PictureRegistry.h"
#include "PictureStyle.h"
#include "PushButtonDrawing.h"

namespace tonequill
{

namespace
{
    using namespace PictureStyle;

    //==============================================================================
    // Push buttons: a grey plate with its word, as the message box's keys.
    struct PushButton
    {
        const char* word;
        const char* name;
        const char* pressedName;
        int width, height;
        int pressedHeight;      // HINT and FAV sink into a shorter picture when pressed
        float fontHeight;
    };

    constexpr PushButton kPushButtons[] {
        { "RESET",     "challengeResetImage",    "challengeResetPressedImage",    57, 32, 32, 11.0f },
        { "TRY AGAIN", "challengeTryAgainImage", "challengeTryAgainPressedImage", 85, 44, 44, 13.0f },
        { "START",     "challengeStartImage",    "challengeStartPressedImage",    85, 44, 44, 15.0f },
        { "NEXT",      "challengeNextImage",     "challengeNextPressedImage",     85, 44, 44, 15.0f },
        { "SUBMIT",    "challengeSubmitImage",   "challengeSubmitPressedImage",   85, 44, 44, 15.0f },
        { "FINISH",    "challengeFinishImage",   "challengeFinishPressedImage",   85, 44, 44, 15.0f },
        { "HINT",      "challengeHintImage",     "challengeHintPressedImage",     57, 33, 30, 11.0f },
        { "FAV",       "challengeFavImage",      "challengeFavPressedImage",      57, 33, 30, 11.0f },
    };

    constexpr int kNumPushButtons = (int) std::size (kPushButtons);
    static_assert (kNumPushButtons == 8, "every push button of the Challenge screen has a picture pair");

    constexpr float kPushCorner = 6.0f;

    template <int button, bool pressed>
    void drawPushButton (juce::Graphics& g, const PictureFrame& frame)
    {
        const auto labelArea = PushButtonDrawing::drawPlate (g, frame, kPushCorner, pressed);
        PushButtonDrawing::drawLabel (g, kPushButtons[button].word, labelArea, kPushButtons[button].fontHeight, pressed);
    }

    template <int... buttons>
    void addPushButtons (PictureList& list, std::integer_sequence<int, buttons...>)
    {
        (list.push_back ({ kPushButtons[buttons].name, kPushButtons[buttons].width, kPushButtons[buttons].height,
                           1, drawPushButton<buttons, false> }), ...);
        (list.push_back ({ kPushButtons[buttons].pressedName, kPushButtons[buttons].width,
                           kPushButtons[buttons].pressedHeight, 1, drawPushButton<buttons, true> }), ...);
    }

    //==============================================================================
    // The patch switches: 85 x 45 plates with a round lamp before two lines of text.
    constexpr float kLampSize = 10.0f;
    constexpr float kSwitchFontHeight = 11.0f;

    template <bool hiddenPatch, bool lit, bool pressed>
    void drawPatchSwitch (juce::Graphics& g, const PictureFrame& frame)
    {
        const auto area = PushButtonDrawing::drawPlate (g, frame, kPushCorner, pressed);
        const auto lamp = juce::Rectangle<float> (area.getX() + 6.0f, area.getCentreY() - kLampSize * 0.5f,
                                                  kLampSize, kLampSize);
        PushButtonDrawing::drawLamp (g, lamp, lit, pressed);

        const auto words = area.withTrimmedLeft (lamp.getRight() - area.getX() + 1.0f).withTrimmedRight (2.0f);
        const auto half = words.getHeight() * 0.5f;
        PushButtonDrawing::drawLabel (g, hiddenPatch ? "HIDDEN" : "MY", words.withHeight (half).translated (0.0f, 2.0f),
                                      kSwitchFontHeight, pressed);
        PushButtonDrawing::drawLabel (g, "PATCH", words.withTrimmedTop (half).translated (0.0f, -2.0f),
                                      kSwitchFontHeight, pressed);
    }

    //==============================================================================
    // The stamp: HIDDEN in worn red capitals inside a double frame, slightly
    // tilted, as if pressed onto the cover by hand.
    const juce::Colour kStampInk { 0xffc0262d };
    constexpr float kStampTilt = -0.07f;   // radians
    constexpr juce::int64 kStampWearSeed = 0x57a3;

    void drawStamp (juce::Graphics& g, const PictureFrame& frame)
    {
        const auto bounds = frame.bounds();
        const auto rotation = juce::AffineTransform::rotation (kStampTilt, bounds.getCentreX(), bounds.getCentreY());

        juce::Path ink;
        const auto outer = bounds.reduced (18.0f, 38.0f);
        ink.addRoundedRectangle (outer, 10.0f);
        ink.addRoundedRectangle (outer.reduced (6.0f), 6.0f);
        juce::PathStrokeType (5.0f).createStrokedPath (ink, ink);

        juce::GlyphArrangement word;
        auto font = getPictureFont (PictureFace::sansBold, 72.0f);
        font.setExtraKerningFactor (0.08f);
        word.addFittedText (font, "HIDDEN", outer.getX() + 14.0f, outer.getY() + 10.0f,
                            outer.getWidth() - 28.0f, outer.getHeight() - 20.0f, juce::Justification::centred, 1);
        juce::Path letters;
        word.createPath (letters);
        ink.addPath (letters);

        // Wear: small gaps where the ink did not take, the same on every build.
        juce::Random wear (kStampWearSeed);

        for (int i = 0; i < 320; ++i)
        {
            const auto x = (int) (outer.getX() + wear.nextFloat() * outer.getWidth());
            const auto y = (int) (outer.getY() + wear.nextFloat() * outer.getHeight());
            g.excludeClipRegion ({ x, y, 1 + wear.nextInt (3), 1 + wear.nextInt (2) });
        }

        g.setColour (kStampInk);
        g.fillPath (ink, rotation);
    }

    // The screw: 8 x 9, a round slotted head with its light rim below.
    void drawScrew (juce::Graphics& g, const PictureFrame&)
    {
        const juce::Rectangle<float> head { 0.5f, 0.5f, 7.0f, 7.0f };

        g.setColour (kHighlight.withAlpha (0.9f));
        g.fillEllipse (head.translated (0.0f, 1.2f));
        g.setColour (kShadow.withAlpha (0.5f));
        g.fillEllipse (head);
        g.setGradientFill (juce::ColourGradient (juce::Colour (0xffdedede), head.getX(), head.getY(),
                                                 juce::Colour (0xff747474), head.getRight(), head.getBottom(), false));
        g.fillEllipse (head.reduced (0.6f));

        juce::Path slot;
        slot.startNewSubPath (head.getX() + 1.6f, head.getCentreY() + 1.0f);
        slot.lineTo (head.getRight() - 1.6f, head.getCentreY() - 1.0f);
        g.setColour (juce::Colour (0xff363636));
        g.strokePath (slot, juce::PathStrokeType (1.0f));
    }
}

PictureList getChallengePictures()
{
    PictureList list;
    addPushButtons (list, std::make_integer_sequence<int, kNumPushButtons>());

    const PictureList switches {
        { "myPatchOffImage",            85, 45, 1, drawPatchSwitch<false, false, false> },
        { "myPatchOffPressedImage",     85, 45, 1, drawPatchSwitch<false, false, true> },
        { "myPatchOnImage",             85, 45, 1, drawPatchSwitch<false, true, false> },
        { "myPatchOnPressedImage",      85, 45, 1, drawPatchSwitch<false, true, true> },
        { "hiddenPatchOffImage",        85, 45, 1, drawPatchSwitch<true, false, false> },
        { "hiddenPatchOffPressedImage", 85, 45, 1, drawPatchSwitch<true, false, true> },
        { "hiddenPatchOnImage",         85, 45, 1, drawPatchSwitch<true, true, false> },
        { "hiddenPatchOnPressedImage",  85, 45, 1, drawPatchSwitch<true, true, true> },
        { "hiddenStampImage",          311, 206, 1, drawStamp },
        { "coverScrewImage",             8,  9, 1, drawScrew },
    };

    list.insert (list.end(), switches.begin(), switches.end());
    return list;
}

} // namespace tonequill
