// Every picture a widget takes its size from is carried, at exactly the size
// the widget expects; the typefaces load and hold the letters the course uses.

#include <gtest/gtest.h>
#include "ui/resources/EmbeddedPictures.h"
#include "ui/resources/EmbeddedTypefaces.h"

namespace tonequill
{
namespace
{

// The frame count also selects the lookup: one frame is fetched by name alone, several by name and
// index.
struct ExpectedPicture
{
    const char* name;
    int frames;     // 1: a single picture stored under its name
    int width;
    int height;
};

const ExpectedPicture kExpectedPictures[] {
    // look-and-feel
    { "tickedImage",            1,  16,  16 },
    { "untickedImage",          1,  16,  16 },
    { "sliderTrackImage",       1, 982,  11 },
    { "sliderFillImage",        1, 982,  11 },
    { "scrollTrackImage",       1,   9, 638 },
    { "scrollThumbTopImage",    1,   9,  20 },
    { "scrollThumbBottomImage", 1,   9,  20 },
    { "scrollThumbMiddleImage", 1,   9,  30 },
    { "scrollThumbImage",       1,   9,  26 },
    { "faderThumbOnImage",      1,  18,  17 },
    { "faderThumbOffImage",     1,  18,  17 },
    { "scaleImageLarge",        1,  51,  43 },
    { "scaleImageMedium",       1,  40,  35 },
    { "scaleImageSmall",        1,  38,  31 },
    { "pointerFrames",         48,  49,  51 },
    { "wheelFrames",           32,  17,  47 },
    // synth panel knobs and faders: plain, matched, differs
    { "knobRingsLarge",         3,  49,  51 },
    { "knobRingsMedium",        3,  40,  44 },
    { "knobRingsSmall",         3,  38,  40 },
    { "faderTracks",            3,  12,  67 },
};

// Walks the table and fetches each picture through the lookup its frame count calls for, then
// compares the size in pixels. A resized or missing picture therefore fails here, named by the
// trace.
TEST (EmbeddedPictures, EveryPictureIsCarriedAtItsSize)
{
    for (const auto& expected : kExpectedPictures)
    {
        for (int frame = 0; frame < expected.frames; ++frame)
        {
            const auto image = expected.frames == 1 ? EmbeddedPictures::get (expected.name)
                                                    : EmbeddedPictures::getFrame (expected.name, frame);
            // Names the picture and frame in failures, as the assertions below show only sizes.
            SCOPED_TRACE (juce::String (expected.name) + " frame " + juce::String (frame));
            ASSERT_TRUE (image.isValid());
            EXPECT_EQ (image.getWidth(), expected.width);
            EXPECT_EQ (image.getHeight(), expected.height);
        }

        if (expected.frames > 1)
        {
            // Frames count from 0, so the index equal to the count is one past the end:
            // pointerFrames has 0 to 47, and 48 must give nothing. This catches a set that carries
            // more frames than the table says.
            EXPECT_FALSE (EmbeddedPictures::getFrame (expected.name, expected.frames).isValid()) << expected.name;
        }
    }
}

TEST (EmbeddedPictures, UnknownNamesGiveNoPicture)
{
    EXPECT_FALSE (EmbeddedPictures::get ("noSuchPicture").isValid());
    EXPECT_FALSE (EmbeddedPictures::exists ("noSuchPicture"));
    // A known name is asked for too, since a lookup that refused everything would pass the two
    // checks above.
    EXPECT_TRUE (EmbeddedPictures::exists ("tickedImage"));
}

TEST (EmbeddedPictures, OnePictureIsDecodedOnceAndShared)
{
    const auto first = EmbeddedPictures::get ("tickedImage");
    const auto second = EmbeddedPictures::get ("tickedImage");
    // An image is a handle to shared pixel data, so equal pointers mean one decoded picture. Both
    // handles are still held here, so the address cannot have been freed and reused.
    EXPECT_EQ (first.getPixelData(), second.getPixelData());
}

TEST (EmbeddedTypefaces, FacesCarryTheCourseLetters)
{
    // The bytes after the digits are ñ, Ñ, á, É, ü and ç in UTF-8, and the text must be built
    // through the UTF-8 pointer type to be read as such.
    const juce::String letters (juce::CharPointer_UTF8 ("AZaz09\xc3\xb1\xc3\x91\xc3\xa1\xc3\x89\xc3\xbc\xc3\xa7"));

    for (auto face : { EmbeddedTypefaces::getSans(), EmbeddedTypefaces::getSans (true),
                       EmbeddedTypefaces::getHeavy(), EmbeddedTypefaces::getArial(),
                       EmbeddedTypefaces::getArial (true) })
    {
        ASSERT_NE (face, nullptr);
        SCOPED_TRACE (face->getName() + " " + face->getStyle());
        // The ascent is a share of the font's height, not a pixel size, so one pair of bounds
        // suits all the faces.
        EXPECT_GT (face->getAscent(), 0.6f);
        EXPECT_LT (face->getAscent(), 0.9f);

        for (auto c : letters)
        {
            juce::Array<int> glyphs;
            juce::Array<float> offsets;
            face->getGlyphPositions (juce::String::charToString (c), glyphs, offsets);
            // Each letter must become a single glyph, and the index below relies on there being
            // one.
            ASSERT_EQ (glyphs.size(), 1);

            juce::Path outline;
            face->getOutlineForGlyph (glyphs[0], outline);
            // A glyph without a shape would leave a gap on screen. This works because each letter
            // listed is visible; a space would fail here.
            EXPECT_FALSE (outline.isEmpty()) << (int) c;
        }
    }
}

// The comparisons are between pointers, so the getters must hand out the same typeface object on
// each call. A font made with only a height, and so with the default name, falls to the sans face,
// and its bold style to the bold one.
TEST (EmbeddedTypefaces, FontNamesMapToCarriedFaces)
{
    EXPECT_EQ (EmbeddedTypefaces::getTypefaceForFont (juce::Font ("Arial", 9.0f, juce::Font::plain)),
               EmbeddedTypefaces::getArial());
    EXPECT_EQ (EmbeddedTypefaces::getTypefaceForFont (juce::Font ("Arial", 9.0f, juce::Font::bold)),
               EmbeddedTypefaces::getArial (true));
    EXPECT_EQ (EmbeddedTypefaces::getTypefaceForFont (juce::Font ("Arial Rounded MT Bold", 18.0f, juce::Font::plain)),
               EmbeddedTypefaces::getHeavy());
    EXPECT_EQ (EmbeddedTypefaces::getTypefaceForFont (juce::Font (11.0f)), EmbeddedTypefaces::getSans());
    EXPECT_EQ (EmbeddedTypefaces::getTypefaceForFont (juce::Font (11.0f, juce::Font::bold)),
               EmbeddedTypefaces::getSans (true));
}

} // namespace
} // namespace tonequill
