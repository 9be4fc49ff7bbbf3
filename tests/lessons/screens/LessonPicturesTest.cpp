// The Lesson and Task screens' pictures, as the generator draws them.

#include <gtest/gtest.h>
#include "ui/resources/EmbeddedPictures.h"

namespace tonequill::test
{
namespace
{

struct Picture
{
    const char* name;
    int width, height;
};

// The pressed picture of a button has the same size as its normal one, so a press does not change
// the button's outline. A new picture needs a row here and a new count in the assertion below.
constexpr Picture kPictures[] {
    { "lessonDemoOffImage", 108, 35 },      { "lessonDemoOffPressedImage", 108, 35 },
    { "lessonDemoOnImage", 108, 35 },       { "lessonDemoOnPressedImage", 108, 35 },
    { "lessonChallengeOffImage", 108, 35 }, { "lessonChallengeOffPressedImage", 108, 35 },
    { "lessonChallengeOnImage", 108, 35 },  { "lessonChallengeOnPressedImage", 108, 35 },
    { "lessonCloseImage", 30, 31 },         { "lessonClosePressedImage", 30, 31 },
    { "taskLaunchImage", 57, 32 },          { "taskLaunchPressedImage", 57, 32 },
};

static_assert (std::size (kPictures) == 10 + 2, "the Lesson screen's ten and the Task screen's LAUNCH pair");

TEST (LessonPictures, EveryPictureIsCarriedAtItsSize)
{
    for (const auto& picture : kPictures)
    {
        SCOPED_TRACE (picture.name);
        const auto image = EmbeddedPictures::get (picture.name);
        // An invalid picture ends the whole test, so the rows after it go unchecked; a wrong size
        // is reported and the loop goes on.
        ASSERT_TRUE (image.isValid());
        EXPECT_EQ (image.getWidth(), picture.width);
        EXPECT_EQ (image.getHeight(), picture.height);
    }
}

/** The share of the picture's pixels in which green clearly leads. */
double greenShare (const juce::Image& image)
{
    int green = 0;

    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
        {
            const auto pixel = image.getPixelAt (x, y);
            // Green must lead both other channels by more than 40, so greys and white never count.
            // (60, 120, 70) counts, while (90, 120, 70) does not, as 120 is not above 130.
            if (pixel.getAlpha() > 128 && pixel.getGreen() > pixel.getRed() + 40 && pixel.getGreen() > pixel.getBlue() + 40)
                ++green;
        }

    // A picture without pixels gives 0.0 / 0, which is not a number and fails the comparisons
    // below, so a missing picture cannot pass as one without green.
    return (double) green / (image.getWidth() * image.getHeight());
}

TEST (LessonPictures, OnlyTheShownPartsTabHasAGreenLamp)
{
    for (const auto* tab : { "lessonDemo", "lessonChallenge" })
    {
        SCOPED_TRACE (tab);
        const juce::String name (tab);

        // A tab has 108 * 35 = 3780 pixels, so more than 0.01 means at least 38 green ones. The
        // Off pictures must not have a single one, which makes the exact comparison with 0.0
        // sound.
        EXPECT_GT (greenShare (EmbeddedPictures::get ((name + "OnImage").toRawUTF8())), 0.01);
        EXPECT_GT (greenShare (EmbeddedPictures::get ((name + "OnPressedImage").toRawUTF8())), 0.01);
        EXPECT_EQ (greenShare (EmbeddedPictures::get ((name + "OffImage").toRawUTF8())), 0.0);
        EXPECT_EQ (greenShare (EmbeddedPictures::get ((name + "OffPressedImage").toRawUTF8())), 0.0);
    }
}

} // namespace
} // namespace tonequill::test
