// The Lesson and Task screens' pictures: the two tabs at the top of a lesson,
// DEMONSTRATION and CHALLENGE, each with a grey lamp while its part is not
// shown and a green one while it is; the round close button with its cross
// that both screens carry at their top left; and the Task screen's LAUNCH
// button for the next lesson.

#include "PictureRegistry.h"
#include "PictureStyle.h"
#include "PushButtonDrawing.h"

namespace tonequill
{

namespace
{
    using namespace PictureStyle;

    //==============================================================================
    // The tabs: 108 x 35 plates with the lamp before the word.
    constexpr float kTabCorner = 6.0f;
    constexpr float kTabLampSize = 10.0f;
    constexpr float kTabFontHeight = 11.0f;

    template <bool challenge, bool lit, bool pressed>
    void drawTab (juce::Graphics& g, const PictureFrame& frame)
    {
        const auto area = PushButtonDrawing::drawPlate (g, frame, kTabCorner, pressed);
        const auto lamp = juce::Rectangle<float> (area.getX() + 7.0f, area.getCentreY() - kTabLampSize * 0.5f,
                                                  kTabLampSize, kTabLampSize);
        PushButtonDrawing::drawLamp (g, lamp, lit, pressed);

        const auto words = area.withTrimmedLeft (lamp.getRight() - area.getX() + 1.0f).withTrimmedRight (3.0f);
        PushButtonDrawing::drawLabel (g, challenge ? "CHALLENGE" : "DEMONSTRATION", words, kTabFontHeight, pressed);
    }

    //==============================================================================
    // The close button: a cross inside a round frame on a dark disc, 30 x 31,
    // the extra row below for the frame's shadow.
    const juce::Colour kCloseDiscTop    { 0xff4a4a4a };
    const juce::Colour kCloseDiscBottom { 0xff262626 };
    const juce::Colour kCloseFrame      { 0xffc8c8c8 };
    const juce::Colour kCloseCross      { 0xffe6e6e6 };

    template <bool pressed>
    void drawClose (juce::Graphics& g, const PictureFrame& frame)
    {
        const auto disc = juce::Rectangle<float> (1.0f, 1.0f, (float) frame.width - 2.0f, (float) frame.width - 2.0f)
                              .translated (0.0f, pressed ? 1.0f : 0.0f);
        juce::Path shape;
        shape.addEllipse (disc);

        if (! pressed)
            drawShadow (g, shape, 0.4f, 2, { 0, 1 });

        g.setGradientFill (verticalGradient (pressed ? kCloseDiscBottom : kCloseDiscTop,
                                             pressed ? kCloseDiscTop : kCloseDiscBottom, disc));
        g.fillPath (shape);

        const auto frameColour = pressed ? kCloseFrame.darker (0.3f) : kCloseFrame;
        g.setColour (frameColour);
        g.drawEllipse (disc.reduced (2.0f), 2.0f);

        const auto cross = disc.reduced (disc.getWidth() * 0.32f);
        juce::Path strokes;
        strokes.startNewSubPath (cross.getTopLeft());
        strokes.lineTo (cross.getBottomRight());
        strokes.startNewSubPath (cross.getTopRight());
        strokes.lineTo (cross.getBottomLeft());
        g.setColour (pressed ? kCloseCross.darker (0.3f) : kCloseCross);
        g.strokePath (strokes, juce::PathStrokeType (2.6f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    }

    //==============================================================================
    // LAUNCH: a push button like the Challenge screen's RESET.
    constexpr float kLaunchCorner = 6.0f;
    constexpr float kLaunchFontHeight = 11.0f;

    template <bool pressed>
    void drawLaunch (juce::Graphics& g, const PictureFrame& frame)
    {
        const auto labelArea = PushButtonDrawing::drawPlate (g, frame, kLaunchCorner, pressed);
        PushButtonDrawing::drawLabel (g, "LAUNCH", labelArea, kLaunchFontHeight, pressed);
    }
}

PictureList getLessonPictures()
{
    return {
        { "lessonDemoOffImage",             108, 35, 1, drawTab<false, false, false> },
        { "lessonDemoOffPressedImage",      108, 35, 1, drawTab<false, false, true> },
        { "lessonDemoOnImage",              108, 35, 1, drawTab<false, true, false> },
        { "lessonDemoOnPressedImage",       108, 35, 1, drawTab<false, true, true> },
        { "lessonChallengeOffImage",        108, 35, 1, drawTab<true, false, false> },
        { "lessonChallengeOffPressedImage", 108, 35, 1, drawTab<true, false, true> },
        { "lessonChallengeOnImage",         108, 35, 1, drawTab<true, true, false> },
        { "lessonChallengeOnPressedImage",  108, 35, 1, drawTab<true, true, true> },
        { "lessonCloseImage",                30, 31, 1, drawClose<false> },
        { "lessonClosePressedImage",         30, 31, 1, drawClose<true> },
        { "taskLaunchImage",                 57, 32, 1, drawLaunch<false> },
        { "taskLaunchPressedImage",          57, 32, 1, drawLaunch<true> },
    };
}

} // namespace tonequill
