// The quiz's result panel: the plate (a light upper band for the score and
// the comment, a dark lower band for the buttons), the row of three grey
// stars with the blue star laid over it once per star earned, the large
// blue NEXT LESSON and TRY AGAIN buttons, the grey EXIT and small TRY AGAIN
// buttons, and the small grey NEXT LESSON of a quiz without stars.

#include "PictureRegistry.h"
#include "PictureStyle.h"
#include "PushButtonDrawing.h"

namespace tonequill
{

namespace
{
    using namespace PictureStyle;

    constexpr int kPlateWidth = 603, kPlateHeight = 274;
    constexpr float kPlateCorner = 10.0f;
    constexpr float kUpperBandShare = 0.55f;   // of the plate's height, down to the buttons' band
    const juce::Colour kLowerBandTop { 0xff3a3d42 };
    const juce::Colour kLowerBandBottom { 0xff26282c };

    void drawPlate (juce::Graphics& g, const PictureFrame& frame)
    {
        const auto area = frame.bounds().reduced (1.0f);
        juce::Path shape;
        shape.addRoundedRectangle (area, kPlateCorner);

        const auto split = area.getY() + area.getHeight() * kUpperBandShare;
        const auto upper = area.withBottom (split);
        const auto lower = area.withTop (split);

        {
            juce::Graphics::ScopedSaveState state (g);
            g.reduceClipRegion (shape);
            g.setGradientFill (verticalGradient (kPlate, kPlateShade, upper));
            g.fillRect (upper);
            g.setGradientFill (verticalGradient (kLowerBandTop, kLowerBandBottom, lower));
            g.fillRect (lower);
            g.setColour (kShadow.withAlpha (0.5f));
            g.drawHorizontalLine ((int) split, area.getX(), area.getRight());
        }

        g.setColour (kBorder);
        g.strokePath (shape, juce::PathStrokeType (1.0f));
    }

    //==============================================================================
    // The lit star is 18 pixels wide and the panel lays them 17 apart, the
    // first two pixels left of the grey row: the row's stars sit under them.
    constexpr int kStarSize = 18, kStarPitch = 17, kRowStarOffset = -2;
    const juce::Colour kGreyStar { 0xff8c8c8c };

    juce::Path makeStar (juce::Rectangle<float> box)
    {
        juce::Path star;
        star.addStar (box.getCentre(), 5, box.getWidth() * 0.21f, box.getWidth() * 0.5f);
        return star;
    }

    void drawStarRow (juce::Graphics& g, const PictureFrame&)
    {
        for (int i = 0; i < 3; ++i)
        {
            const auto box = juce::Rectangle<float> ((float) (kRowStarOffset + i * kStarPitch), 0.0f,
                                                     (float) kStarSize, (float) kStarSize).reduced (1.5f);
            g.setColour (kGreyStar);
            g.fillPath (makeStar (box));
            g.setColour (kGreyStar.darker (0.4f));
            g.strokePath (makeStar (box), juce::PathStrokeType (0.8f));
        }
    }

    void drawLitStar (juce::Graphics& g, const PictureFrame& frame)
    {
        const auto box = frame.bounds().reduced (1.5f);
        g.setGradientFill (verticalGradient (kLightBlue, kPlainBlue.darker (0.2f), box));
        g.fillPath (makeStar (box));
        g.setColour (kPlainBlue.darker (0.6f));
        g.strokePath (makeStar (box), juce::PathStrokeType (0.8f));
    }

    //==============================================================================
    constexpr float kButtonCorner = 6.0f;

    /** A grey push button with one or two lines of capitals. */
    template <bool pressed>
    void drawGreyButton (juce::Graphics& g, const PictureFrame& frame, const char* word, float fontHeight)
    {
        const auto labelArea = PushButtonDrawing::drawPlate (g, frame, kButtonCorner, pressed);
        PushButtonDrawing::drawLabel (g, word, labelArea, fontHeight, pressed);
    }

    /** The large blue button of the lower band: its words on two lines in white. */
    template <bool pressed>
    void drawBlueButton (juce::Graphics& g, const PictureFrame& frame, const char* firstLine, const char* secondLine)
    {
        auto plate = PushButtonDrawing::getPlateArea (frame, pressed);
        juce::Path shape;
        shape.addRoundedRectangle (plate, kButtonCorner + 2.0f);

        const auto top = pressed ? kPlainBlue.darker (0.25f) : kLightBlue;
        const auto bottom = pressed ? kPlainBlue.darker (0.1f) : kPlainBlue.darker (0.15f);

        if (! pressed)
            drawShadow (g, shape, 0.45f, 3, { 0, 1 });

        g.setGradientFill (verticalGradient (top, bottom, plate));
        g.fillPath (shape);

        if (pressed)
            drawInnerShadow (g, shape, 0.4f);

        g.setColour (kPlainBlue.darker (0.6f));
        g.strokePath (shape, juce::PathStrokeType (1.0f));

        g.setColour (kHighlight.withAlpha (pressed ? 0.85f : 1.0f));
        g.setFont (getPictureFont (PictureFace::arialBold, 16.0f));
        const auto lines = plate.reduced (4.0f, plate.getHeight() * 0.18f);
        g.drawText (firstLine, lines.withTrimmedBottom (lines.getHeight() * 0.5f), juce::Justification::centred);
        g.drawText (secondLine, lines.withTrimmedTop (lines.getHeight() * 0.5f), juce::Justification::centred);
    }

    template <bool pressed>
    void drawNextLesson (juce::Graphics& g, const PictureFrame& frame) { drawBlueButton<pressed> (g, frame, "NEXT", "LESSON"); }

    template <bool pressed>
    void drawTryAgainBig (juce::Graphics& g, const PictureFrame& frame) { drawBlueButton<pressed> (g, frame, "TRY", "AGAIN"); }

    template <bool pressed>
    void drawExit (juce::Graphics& g, const PictureFrame& frame) { drawGreyButton<pressed> (g, frame, "EXIT", 15.0f); }

    template <bool pressed>
    void drawTryAgain (juce::Graphics& g, const PictureFrame& frame) { drawGreyButton<pressed> (g, frame, "TRY AGAIN", 13.0f); }

    template <bool pressed>
    void drawNextSmall (juce::Graphics& g, const PictureFrame& frame) { drawGreyButton<pressed> (g, frame, "NEXT LESSON", 12.0f); }
}

PictureList getQuizResultPictures()
{
    return {
        { "quizResultPlate",           kPlateWidth, kPlateHeight, 1, drawPlate },
        { "quizResultStarRow",         49, 18, 1, drawStarRow },
        { "quizResultStar",            kStarSize, kStarSize, 1, drawLitStar },
        { "quizResultNextLesson",      107, 71, 1, drawNextLesson<false> },
        { "quizResultNextLessonDown",  107, 71, 1, drawNextLesson<true> },
        { "quizResultTryAgainBig",     107, 71, 1, drawTryAgainBig<false> },
        { "quizResultTryAgainBigDown", 107, 71, 1, drawTryAgainBig<true> },
        { "quizResultExit",            85, 44, 1, drawExit<false> },
        { "quizResultExitDown",        85, 44, 1, drawExit<true> },
        { "quizResultTryAgain",        85, 44, 1, drawTryAgain<false> },
        { "quizResultTryAgainDown",    85, 44, 1, drawTryAgain<true> },
        { "quizResultNextSmall",       85, 44, 1, drawNextSmall<false> },
        { "quizResultNextSmallDown",   85, 44, 1, drawNextSmall<true> },
    };
}

} // namespace tonequill
