/*
 * Draws the buttons, labels, pictures and stars that films are composed of, each straight into the
 * caller's graphics context at the place given. The push and lamp buttons move the origin to their
 * area first, so the shared plate and label drawing can work as if on a separate picture. Pictures
 * and typefaces come from the embedded resources. Nothing is kept between calls, but some
 * functions leave their colour or font set in the context, so a caller should set its own before
 * drawing on.
 */
#include "FilmDrawing.h"

#include "PictureStyle.h"
#include "PushButtonDrawing.h"
#include "ui/resources/EmbeddedPictures.h"
#include "ui/resources/EmbeddedTypefaces.h"

namespace tonequill::FilmDrawing
{

namespace
{
    constexpr float kLampSize = 9.0f;
    constexpr float kLampGap = 5.0f;

    /** Draws into the area as if it were a picture of its own size at the origin. */
    template <typename Draw>
    void inArea (juce::Graphics& g, juce::Rectangle<int> area, Draw&& draw)
    {
        // Restores the origin on leaving, so shifts do not add up from one button to the next.
        juce::Graphics::ScopedSaveState state (g);
        g.setOrigin (area.getPosition());
        draw (PictureFrame { area.getWidth(), area.getHeight(), 0, 1 });
    }
}

juce::Font arial (float height, bool bold)
{
    // The weight is chosen by picking the typeface, not by a style flag on the font.
    return juce::Font (EmbeddedTypefaces::getArial (bold)).withHeight (height);
}

void drawModuleBackground (juce::Graphics& g, juce::Rectangle<int> area)
{
    // A module's area is as wide as the picture: drawn at its own size, as the
    // program draws it, the few rows below the area cut off.
    const auto picture = EmbeddedPictures::get ("moduleBackground");
    juce::Graphics::ScopedSaveState state (g);
    g.reduceClipRegion (area);
    // Images are drawn with the opacity of the current fill, so a translucent colour set earlier
    // would fade the picture.
    g.setOpacity (1.0f);
    if (picture.getWidth() == area.getWidth())
        g.drawImageAt (picture, area.getX(), area.getY());
    else
        g.drawImage (picture, area.toFloat(), juce::RectanglePlacement::stretchToFit);
}

void drawPushButton (juce::Graphics& g, juce::Rectangle<int> area, const juce::String& word, float fontHeight,
                     float cornerSize)
{
    // The plate goes first: it covers the ground and returns the rectangle the word is placed in.
    inArea (g, area, [&] (const PictureFrame& frame) {
        const auto label = PushButtonDrawing::drawPlate (g, frame, cornerSize, false);
        PushButtonDrawing::drawLabel (g, word, label, fontHeight, false);
    });
}

void drawLampButton (juce::Graphics& g, juce::Rectangle<int> area, const juce::String& words, bool lit, float fontHeight)
{
    inArea (g, area, [&] (const PictureFrame& frame) {
        const auto plate = PushButtonDrawing::drawPlate (g, frame, 6.0f, false);
        // Centred on the plate's height: with a centre at y 10, the 9-pixel lamp runs from 5.5 to
        // 14.5.
        const auto lamp = juce::Rectangle<float> (kLampSize, kLampSize)
                              .withPosition (plate.getX() + 7.0f, plate.getCentreY() - kLampSize * 0.5f);

        g.setColour (lit ? PictureStyle::kMatchGreen : PictureStyle::kPlainGrey.darker (0.3f));
        g.fillEllipse (lamp);
        g.setColour (PictureStyle::kBorder);
        g.drawEllipse (lamp, 1.0f);

        // withTrimmedLeft takes an amount, not a position, hence the subtraction of the plate's x.
        // The words start 7 + 9 + 5 = 21 pixels in from the plate's left edge.
        PushButtonDrawing::drawLabel (g, words, plate.withTrimmedLeft (lamp.getRight() + kLampGap - plate.getX()),
                                      fontHeight, false);
    });
}

void drawCloseButton (juce::Graphics& g, juce::Rectangle<int> area)
{
    const auto disc = area.toFloat().reduced (2.0f);
    g.setGradientFill (PictureStyle::verticalGradient (juce::Colour (0xff8a8d92), juce::Colour (0xff55585d), disc));
    g.fillEllipse (disc);
    g.setColour (juce::Colour (0xff2a2b2d));
    g.drawEllipse (disc, 1.0f);

    // The inset is a share of the disc's width: a 20-pixel square gives a 16-pixel disc, an inset
    // of 4.8 and a cross 6.4 pixels wide.
    const auto cross = disc.reduced (disc.getWidth() * 0.3f);
    g.setColour (juce::Colour (0xffeeeeee));
    g.drawLine ({ cross.getTopLeft(), cross.getBottomRight() }, 2.0f);
    g.drawLine ({ cross.getTopRight(), cross.getBottomLeft() }, 2.0f);
}

juce::Rectangle<int> drawPicture (juce::Graphics& g, const juce::String& name, juce::Point<int> topLeft)
{
    const auto picture = EmbeddedPictures::get (name.toRawUTF8());
    // With no valid picture nothing is drawn and the empty rectangle tells the caller so;
    // otherwise the result is the area covered.
    if (! picture.isValid())
        return {};

    g.setOpacity (1.0f);
    g.drawImageAt (picture, topLeft.x, topLeft.y);
    return picture.getBounds().withPosition (topLeft);
}

void drawLabel (juce::Graphics& g, const juce::String& text, juce::Rectangle<int> area, float height,
                juce::Colour colour, juce::Justification justification, bool bold, int maximumLines)
{
    g.setFont (arial (height, bold));
    g.setColour (colour);
    // The final 1.0 is the least horizontal scale, so long text is not squeezed narrower to fit.
    g.drawFittedText (text, area, justification, maximumLines, 1.0f);
}

void drawStar (juce::Graphics& g, juce::Rectangle<float> square, juce::Colour fill)
{
    juce::Path star;
    // Only the square's width sets the size: at 20 pixels the inner radius is 4.2 and the outer
    // 10. The outline is centred on the path, so it reaches half a pixel or more beyond the
    // points.
    star.addStar (square.getCentre(), 5, square.getWidth() * 0.21f, square.getWidth() * 0.5f);
    g.setColour (fill);
    g.fillPath (star);
    g.setColour (fill.darker (0.5f));
    g.strokePath (star, juce::PathStrokeType (1.0f));
}

} // namespace tonequill::FilmDrawing
