// The pictures of the buttons, combo boxes, fields and message box are
// carried at exactly the sizes their widgets take.

#include <gtest/gtest.h>
#include "ui/resources/EmbeddedPictures.h"

namespace tonequill
{
namespace
{

struct ExpectedPicture
{
    // The key handed to EmbeddedPictures::get, so it must match the carried name exactly,
    // including a frame suffix such as _00.
    const char* name;
    int width;
    int height;
};

// A picture replaced by one of another size fails here until its row is changed as well. The
// matched and differs lamps are two pixels larger each way than the plain ones, 19 by 21 against
// 17 by 19.
const ExpectedPicture kExpectedPictures[] {
    { "playImage", 105, 44 }, { "playPressedImage", 105, 44 },
    { "stopImage", 105, 44 }, { "stopPressedImage", 105, 44 },
    { "letterAImage", 31, 31 }, { "letterAPressedImage", 31, 31 },
    { "letterBImage", 31, 31 }, { "letterBPressedImage", 31, 31 },
    { "letterCImage", 31, 31 }, { "letterCPressedImage", 31, 31 },
    { "letterDImage", 31, 31 }, { "letterDPressedImage", 31, 31 },
    { "playIconImage", 31, 31 }, { "playIconPressedImage", 31, 31 },
    { "stopIconImage", 31, 31 }, { "stopIconPressedImage", 31, 31 },
    { "switchOnImage", 15, 18 }, { "switchOnPressedImage", 15, 18 },
    { "switchOffImage", 15, 18 }, { "switchOffPressedImage", 15, 18 },
    // toggle lamps: on plain, matched, differs; off plain, matched, differs
    { "toggleLamps_00", 17, 19 }, { "toggleLamps_01", 19, 21 }, { "toggleLamps_02", 19, 21 },
    { "toggleLamps_03", 17, 19 }, { "toggleLamps_04", 19, 21 }, { "toggleLamps_05", 19, 21 },
    { "toggleLampPressed", 17, 19 },
    { "comboBackgroundsWide_00", 92, 21 }, { "comboBackgroundsWide_01", 92, 21 }, { "comboBackgroundsWide_02", 92, 21 },
    { "comboBackgroundsMedium_00", 70, 21 }, { "comboBackgroundsMedium_01", 70, 21 }, { "comboBackgroundsMedium_02", 70, 21 },
    { "comboBackgroundsSmall_00", 52, 21 }, { "comboBackgroundsSmall_01", 52, 21 }, { "comboBackgroundsSmall_02", 52, 21 },
    { "comboArrowImage", 13, 15 },
    { "pulseIcons_00", 21, 12 }, { "pulseIcons_01", 21, 12 }, { "pulseIcons_02", 21, 12 },
    { "sawIcon", 18, 12 }, { "sineIcon", 20, 12 }, { "triangleIcon", 20, 12 }, { "sampleHoldIcon", 19, 13 },
    { "textEditorImage", 232, 23 }, { "listInnerImage", 190, 66 }, { "listFrameImage", 202, 69 },
    { "alertBackground", 587, 216 },
};

TEST (ToolkitPictures, EveryPictureIsCarriedAtItsSize)
{
    for (const auto& expected : kExpectedPictures)
    {
        SCOPED_TRACE (expected.name);
        const auto image = EmbeddedPictures::get (expected.name);
        // A picture that cannot be found ends the whole test at once, while a wrong size is
        // reported and the loop goes on to the next name.
        ASSERT_TRUE (image.isValid());
        EXPECT_EQ (image.getWidth(), expected.width);
        EXPECT_EQ (image.getHeight(), expected.height);
    }
}

TEST (ToolkitPictures, PressedPicturesDifferFromTheirNormalOnes)
{
    const std::pair<const char*, const char*> pairs[] {
        { "playImage", "playPressedImage" }, { "letterAImage", "letterAPressedImage" },
        { "switchOnImage", "switchOnPressedImage" }, { "alertClose", "alertClosePressed" },
    };

    for (const auto& [normal, pressed] : pairs)
    {
        const auto a = EmbeddedPictures::get (normal);
        const auto b = EmbeddedPictures::get (pressed);
        // Both pictures must exist before their pixels are compared; an invalid one would have no
        // size to walk over.
        ASSERT_TRUE (a.isValid() && b.isValid()) << normal;

        int differing = 0;

        // Walks the normal picture's area. Where the pressed one is smaller, getPixelAt gives
        // transparent black, which counts as a difference from an opaque pixel.
        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                differing += a.getPixelAt (x, y) != b.getPixelAt (x, y) ? 1 : 0;

        // More than a quarter of the pixels must differ: for 105 by 44 that is over 1155 of 4620,
        // for 15 by 18 over 67 of 270. The same picture carried under both names would give 0.
        EXPECT_GT (differing, a.getWidth() * a.getHeight() / 4) << normal;
    }
}

} // namespace
} // namespace tonequill
