// The help videos' files: the film of a key with the overlay's replacement,
// and the sound track beside any film.

#include <gtest/gtest.h>
#include "lessons/help/HelpVideos.h"

using namespace tonequill;

// The replacement is taken only if the customHelpVideos element has an attribute named exactly
// like the key with the value "true". Upper and lower case count in the element, the attribute and
// the value, and "1" does not stand for true. An attribute for another key changes nothing:
// Chal1="true" leaves Intro in "Help Videos".
TEST (HelpVideoRules, TheFilmOfAKeyAndItsReplacement)
{
    const juce::String folder ("/data/Tonequill/");
    const struct
    {
        const char* key;
        const char* overlay;    // null: no overlay document
        const char* film;
    } cases[] {
        { "Chal1", nullptr,                                                  "Help Videos/Chal1.mp4" },
        { "Chal1", "<adjust/>",                                              "Help Videos/Chal1.mp4" },
        { "Chal1", "<adjust><customHelpVideos/></adjust>",                   "Help Videos/Chal1.mp4" },
        { "Chal1", "<adjust><customHelpVideos Chal1=\"true\"/></adjust>",    "Demo Adjustments/Chal1.mp4" },
        { "Chal1", "<adjust><customHelpVideos Chal1=\"TRUE\"/></adjust>",    "Help Videos/Chal1.mp4" },
        { "Chal1", "<adjust><customHelpVideos Chal1=\"1\"/></adjust>",       "Help Videos/Chal1.mp4" },
        { "Chal1", "<adjust><customHelpVideos chal1=\"true\"/></adjust>",    "Help Videos/Chal1.mp4" },
        { "Intro", "<adjust><customHelpVideos Chal1=\"true\"/></adjust>",    "Help Videos/Intro.mp4" },
        { "Intro", "<adjust><CustomHelpVideos Intro=\"true\"/></adjust>",    "Help Videos/Intro.mp4" },
        { "Intro", "<adjust><customHelpVideos Intro=\"true\" Quiz=\"true\"/></adjust>", "Demo Adjustments/Intro.mp4" },
    };

    for (const auto& c : cases)
    {
        // Owns the parsed document for the length of the row. Without overlay text it stays empty,
        // and get() then passes a null pointer.
        const auto overlay = c.overlay != nullptr ? juce::parseXML (c.overlay) : nullptr;
        // The path is joined as plain text, which is why the folder ends in a slash.
        EXPECT_EQ (getHelpVideoFilm (folder, c.key, overlay.get()), folder + c.film)
            << c.key << " with " << (c.overlay != nullptr ? c.overlay : "no overlay");
    }
}

// Only Quiz.mp4 is written, yet Demo is answered with its replacement too: the overlay alone
// decides, and the disk is not asked.
TEST (HelpVideoRules, TheReplacementIsTakenWhetherOrNotItsFileExists)
{
    // createTempFile only picks an unused name; createDirectory below makes this folder along with
    // the one inside it.
    const auto folder = juce::File::createTempFile ("tonequill-overlay");
    ASSERT_TRUE (folder.getChildFile ("Demo Adjustments").createDirectory());
    const auto overlay = juce::parseXML ("<adjust><customHelpVideos Quiz=\"true\" Demo=\"true\"/></adjust>");
    ASSERT_TRUE (folder.getChildFile ("Demo Adjustments/Quiz.mp4").replaceWithText ("film"));
    // getFullPathName gives no trailing slash, so it is added here.
    const auto base = folder.getFullPathName() + "/";

    for (const auto* key : { "Quiz", "Demo" })
        EXPECT_EQ (getHelpVideoFilm (base, key, overlay.get()), base + "Demo Adjustments/" + key + ".mp4") << key;

    folder.deleteRecursively();
}

// The ending is not looked at: "Film.mov" becomes "Film.mo3", and an empty path stays empty.
TEST (HelpVideoRules, TheSoundTrackIsTheFilmWithItsLastCharacterAThree)
{
    const struct { const char* film; const char* soundTrack; } cases[] {
        { "/c/Help Videos/Intro.mp4",       "/c/Help Videos/Intro.mp3" },
        { "/c/Demonstrations/L1/Demo.mp4",  "/c/Demonstrations/L1/Demo.mp3" },
        { "/c/Challenges/Pack/Launch.mp4",  "/c/Challenges/Pack/Launch.mp3" },
        { "/c/odd/Film.mov",                "/c/odd/Film.mo3" },
        { "",                               "" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (getSoundTrackPath (c.film), juce::String (c.soundTrack)) << c.film;
}

// The steps keep one fixed order, whatever is asked for together. Starting a challenge brings the
// keyboard focus step with it.
TEST (HelpVideoRules, TheWorkAfterAHelpVideoInItsOrder)
{
    using Step = AfterHelpVideoStep;
    const struct
    {
        // Rows with four values leave the fifth member at its default. Set to true, it asks for
        // the focus step alone, placed before submitPatch; together with a challenge the step
        // still appears only once.
        WorkAfterHelpVideo work;
        std::vector<Step> steps;
    } cases[] {
        { { false, false, false, false }, {} },
        { { true, false, false, false },  { Step::goOnWithStartUp } },
        { { false, true, false, false },  { Step::startChallenge, Step::takeKeyboardFocus } },
        { { false, false, true, false },  { Step::submitPatch } },
        { { false, false, false, true },  { Step::finishChallenge } },
        { { true, true, true, true },     { Step::goOnWithStartUp, Step::startChallenge, Step::takeKeyboardFocus,
                                            Step::submitPatch, Step::finishChallenge } },
        { { false, true, false, true },   { Step::startChallenge, Step::takeKeyboardFocus, Step::finishChallenge } },
        { { false, false, true, false, true }, { Step::takeKeyboardFocus, Step::submitPatch } },
        { { false, true, false, false, true }, { Step::startChallenge, Step::takeKeyboardFocus } },
    };

    // The rows have no names, so the index tells which one failed.
    for (size_t i = 0; i < std::size (cases); ++i)
        EXPECT_EQ (getStepsAfterHelpVideo (cases[i].work), cases[i].steps) << "case " << i;
}
