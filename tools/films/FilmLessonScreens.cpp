// The screens of a lesson as the films show them: the Lesson screen's two
// parts (the Demonstration and the Challenge), the result panel over a
// finished challenge, and the Quiz screen. Positions are the program's own;
// the Challenge screen has its own pictures and its own cover over the panel.

#include "FilmDrawing.h"
#include "FilmScreens.h"
#include "FilmScript.h"
#include "FilmStage.h"
#include "challenge/screen/HiddenPatchCover.h"
#include "ui/resources/EmbeddedPictures.h"
#include "ui/text/DisplayUpperCase.h"

namespace tonequill
{

namespace
{
    using namespace FilmDrawing;

    // Size of every picture made here; the places recorded for views and highlights are pixels of
    // this area, with any part's offset already added.
    constexpr int kModuleWidth = 652;
    constexpr int kModuleHeight = 561;

    // The Lesson screen's top row.
    const juce::Rectangle<int> kCloseButton { 5, 2, 30, 31 };
    const juce::Rectangle<int> kLessonLabel { 42, 4, 376, 28 };
    const juce::Rectangle<int> kVidButton { 427, 3, 108, 35 };
    const juce::Rectangle<int> kChalButton { 539, 3, 108, 35 };
    // Rectangles listed below as lying inside a part need this added before drawing: the film area
    // at (0, 1) is painted at (4, 37).
    const juce::Point<int> kLessonPart { 4, 36 };          // where either part lies

    // The Demonstration player inside its part.
    const juce::Rectangle<int> kFilmArea { 0, 1, 645, 454 };
    const juce::Rectangle<int> kVideoSlider { 10, 466, 625, 11 };
    const juce::Rectangle<int> kVideoPlay { 271, 480, 105, 44 };

    // The Challenge screen inside its part.
    const juce::Point<int> kChallengeHost { 0, 1 };
    // Starts at the same corner as the synth panel, kChallengeHost, so that it lies exactly over
    // the panel's top left.
    const juce::Rectangle<int> kCover { 0, 1, 645, 377 };
    const juce::Rectangle<int> kLoopLabel { 399, 481, 34, 18 };
    const juce::Rectangle<int> kClickLabel { 399, 501, 34, 18 };

    /** A button of the Challenge screen: its place and the picture it shows. */
    struct ChallengeButtonPlace
    {
        // The key under which the button is recorded in the picture's places, and so the name a
        // scene uses for it.
        const char* name;
        juce::Point<int> topLeft;
        // Name of the embedded picture, whose own size decides how large the recorded place is.
        const char* picture;
    };

    const ChallengeButtonPlace kChallengeButtons[] {
        { "resetButton", { 7, 467 },   "challengeResetImage" },
        { "favButton",   { 7, 495 },   "challengeFavImage" },
        { "playButton",  { 271, 480 }, "playImage" },
        { "LoopButton",  { 387, 482 }, "switchOnImage" },
        { "metroButton", { 387, 502 }, "switchOffImage" },
    };
    const juce::Point<int> kMyPatchButton { 77, 480 };
    const juce::Point<int> kHiddenPatchButton { 165, 480 };
    const juce::Point<int> kNextButton { 552, 480 };

    // The result panel, over the whole screen.
    constexpr int kResultX = 25;
    const juce::Rectangle<int> kResultPlate { kResultX + 10, 112, 562, 250 };
    const juce::Rectangle<int> kFinalScore { kResultX + 175, 139, 150, 26 };
    // Just wide enough for three stars of 18 pixels with two gaps of 2: 54 + 4 = 58. A change of
    // kStarSize has to change this width too.
    const juce::Rectangle<int> kStarRow { kResultX + 326, 142, 58, 18 };
    const juce::Rectangle<int> kComment { kResultX + 19, 172, 554, 62 };
    const juce::Rectangle<int> kExitButton { kResultX + 432, 285, 85, 44 };
    const juce::Rectangle<int> kNextLessonButton { kResultX + 300, 270, 107, 71 };
    const juce::Rectangle<int> kRetryButton { kResultX + 200, 285, 85, 44 };
    constexpr int kStarSize = 18;

    // The Quiz screen.
    const juce::Rectangle<int> kQuestionText { 26, 90, 600, 92 };
    const juce::Point<int> kQuizPlay { 271, 185 };
    constexpr int kFirstRowY = 233;
    constexpr int kRowX = 56;
    // This table and the two after it are indexed by answer, 0 to 3, and need an entry for each of
    // the four rows.
    const int kRowOffsets[] { 0, 48, 96, 144 };
    // Not evenly spaced like the rows: the steps are 48, 50 and 46, so these positions can't be
    // worked out from kRowOffsets.
    const int kLetterY[] { 239, 287, 337, 383 };
    const int kAnswerY[] { 241, 287, 337, 383 };
    const juce::Rectangle<int> kQuizNext { 283, 510, 85, 44 };
    const juce::Colour kAnswerRow { 0xffc9cbce };
    const juce::Colour kCorrectRow { 0xff4fb848 };
    const juce::Colour kWrongRow { 0xffdc4436 };
    const juce::Colour kPlate { 0xffededed };
    // The letter at an answer's index is compared with the scene's "chosen" and "answer" settings,
    // and also forms the names of its places and picture.
    const juce::String kLetters ("abcd");

    /** The top row that every lesson screen shares; part 0 is the Demonstration, 1 the Challenge. */
    void drawLessonTop (juce::Graphics& g, FilmScreenPicture& picture, const FilmScene& scene, int part)
    {
        // The background covers the whole module, so this has to run before anything else is drawn
        // on the picture.
        drawModuleBackground (g, picture.image.getBounds());
        drawCloseButton (g, kCloseButton);
        drawLabel (g, toDisplayUpperCase (scene.getSetting ("lesson")), kLessonLabel, 14.0f, kLabel);
        drawLampButton (g, kVidButton, "DEMONSTRATION", part == 0, 9.0f);
        drawLampButton (g, kChalButton, "CHALLENGE", part == 1, 9.0f);
        picture.places["xButton"] = kCloseButton;
        picture.places["lessonLabel"] = kLessonLabel;
        picture.places["vidButton"] = kVidButton;
        picture.places["chalButton"] = kChalButton;
    }

    /** The Challenge screen with its top-left corner at origin. */
    void drawChallenge (juce::Graphics& g, FilmScreenPicture& picture, const FilmScene& scene, FilmStage& stage,
                        const std::vector<int>& heldNotes, const juce::String& nextWord)
    {
        const auto origin = kLessonPart;
        const auto at = [origin] (juce::Rectangle<int> r) { return r + origin; };
        // The panel comes first because the cover is painted over it; the held notes show on its
        // keyboard.
        picture.showHost (stage, g, kChallengeHost + origin, heldNotes);

        // The screen's own cover: opaque until the patch is graded, then a veil.
        const auto cover = scene.getSetting ("cover", "none");
        if (cover != "none")
        {
            // A real cover component is built just for this one painting, so the film shows the
            // same cover as the program.
            HiddenPatchCoverComponent covering (EmbeddedPictures::get ("hiddenStampImage"),
                                                EmbeddedPictures::get ("coverScrewImage"));
            covering.setBounds (at (kCover));
            // Only "hidden" shows the opaque layer; any other value except "none" leaves the veil
            // alone.
            covering.fullyHiddenCover.setVisible (cover == "hidden");
            juce::Graphics::ScopedSaveState state (g);
            // A component paints itself from its own (0, 0), so the origin moves to the cover's
            // corner, (4, 37). The saved state puts it back before the buttons are drawn.
            g.setOrigin (covering.getPosition());
            covering.paintEntireComponent (g, true);
            picture.places["cover"] = covering.getBounds();
        }

        // drawPicture returns the bounds it painted, so each place matches its picture. A picture
        // the program lacks leaves an empty rectangle under the name.
        for (const auto& button : kChallengeButtons)
            picture.places[button.name] = drawPicture (g, button.picture, button.topLeft + origin);

        const auto showingHidden = scene.getSetting ("showing", "mine") == "hidden";
        // The two pictures always show opposite states: exactly one of the pair is the "On"
        // picture.
        const auto myPatch = drawPicture (g, showingHidden ? "myPatchOffImage" : "myPatchOnImage", kMyPatchButton + origin);
        const auto hiddenPatch = drawPicture (g, showingHidden ? "hiddenPatchOnImage" : "hiddenPatchOffImage",
                                              kHiddenPatchButton + origin);
        picture.places["myPatchButton"] = myPatch;
        picture.places["hiddenPatchButton"] = hiddenPatch;
        // Lets a scene show or mark both buttons as one place.
        picture.places["patchSwitch"] = myPatch.getUnion (hiddenPatch);
        drawLabel (g, "LOOP", at (kLoopLabel), 9.0f, kLabel);
        drawLabel (g, "CLICK", at (kClickLabel), 9.0f, kLabel);

        // Builds the picture's name from the word: "START" gives "challengeStartImage" and
        // "FINISH" gives "challengeFinishImage". The first letter is kept as written, so the
        // setting must begin with a capital.
        const auto word = nextWord.substring (0, 1) + nextWord.substring (1).toLowerCase();
        picture.places["nextButton"] = drawPicture (g, "challenge" + word + "Image", kNextButton + origin);
    }

    // Splits at "|" and pads with empty answers up to four, so "yes|no" gives "yes", "no" and two
    // blanks. An empty answer between two bars keeps its position, and so the letters of the
    // answers after it.
    juce::StringArray splitAnswers (const juce::String& text)
    {
        juce::StringArray answers;
        answers.addTokens (text, "|", "");
        while (answers.size() < 4)
            answers.add ({});
        return answers;
    }
}

//==============================================================================
FilmScreenPicture drawDemonstrationScreen (const FilmScene& scene, FilmStage& stage, const std::vector<int>&)
{
    FilmScreenPicture picture;
    picture.image = juce::Image (juce::Image::ARGB, kModuleWidth, kModuleHeight, true);
    juce::Graphics g (picture.image);
    drawLessonTop (g, picture, scene, 0);

    // The player: a film of the synth in its area, then its slider and PLAY.
    const auto film = kFilmArea + kLessonPart;
    g.setColour (juce::Colours::black);
    g.fillRect (film);
    // Painted with no keys held, since the scene's held notes play no part on this screen.
    const auto host = stage.paintHost ({});
    // The panel is centred in the black area at 90 percent of its own size.
    g.drawImage (host, film.toFloat().reduced (24.0f).withSizeKeepingCentre ((float) host.getWidth() * 0.9f,
                                                                            (float) host.getHeight() * 0.9f),
                 juce::RectanglePlacement::centred);

    const auto slider = kVideoSlider + kLessonPart;
    g.setColour (juce::Colour (0xff18191b));
    g.fillRoundedRectangle (slider.toFloat(), 5.0f);
    g.setColour (kStarBlue);
    // A fixed position: the filled part is 0.3 x 625, about 187 pixels, whatever the moment in the
    // scene.
    g.fillRoundedRectangle (slider.toFloat().reduced (2.0f).withWidth ((float) slider.getWidth() * 0.3f), 4.0f);

    picture.places["video"] = film;
    picture.places["slider"] = slider;
    picture.places["playButton"] = drawPicture (g, "playImage", kVideoPlay.getPosition() + kLessonPart);
    return picture;
}

// The only screen here that passes the held notes on to the panel. The "button" setting chooses
// the word at the lower right and falls back to START.
FilmScreenPicture drawChallengeScreen (const FilmScene& scene, FilmStage& stage, const std::vector<int>& heldNotes)
{
    FilmScreenPicture picture;
    picture.image = juce::Image (juce::Image::ARGB, kModuleWidth, kModuleHeight, true);
    juce::Graphics g (picture.image);
    drawLessonTop (g, picture, scene, 1);
    drawChallenge (g, picture, scene, stage, heldNotes, scene.getSetting ("button", "START"));
    return picture;
}

// Draws a complete finished challenge first and then lays a veil and the result plate over it. The
// places recorded for the challenge are dropped on the way, so a scene can name only what belongs
// to the plate.
FilmScreenPicture drawResultScreen (const FilmScene& scene, FilmStage& stage, const std::vector<int>&)
{
    FilmScreenPicture picture;
    picture.image = juce::Image (juce::Image::ARGB, kModuleWidth, kModuleHeight, true);
    juce::Graphics g (picture.image);
    drawLessonTop (g, picture, scene, 1);
    drawChallenge (g, picture, scene, stage, {}, "FINISH");
    picture.findHostPlace = nullptr;   // the panel lies under the veil now
    // Has to follow drawLessonTop and drawChallenge, which fill these places, and come before the
    // plate's own are added.
    picture.places.clear();

    // Black at alpha 0xaa, 170 of 255, so about a third of the challenge still shows through.
    g.setColour (juce::Colour (0xaa000000));
    g.fillAll();
    g.setColour (kPlate);
    g.fillRoundedRectangle (kResultPlate.toFloat(), 12.0f);

    // A missing setting counts as 3. Text that isn't a number reads as 0, and "5" is held to 3.
    const int stars = juce::jlimit (0, 3, scene.getSetting ("stars", "3").getIntValue());
    drawLabel (g, "FINAL SCORE: ", kFinalScore, 16.0f, kDarkText, juce::Justification::centredRight);
    // Stars stand 20 pixels apart, at x 351, 371 and 391. With 2 earned, the first two are blue
    // and the third is grey.
    for (int i = 0; i < 3; ++i)
        drawStar (g, juce::Rectangle<int> (kStarSize, kStarSize).withPosition (kStarRow.getX() + i * (kStarSize + 2), kStarRow.getY()).toFloat(),
                  i < stars ? kStarBlue : juce::Colour (0xffb5b5b5));

    // One star is enough to pass. This decides the comment and which of two buttons appears, and
    // only the button drawn gets a place, so a scene can't mark the other.
    const auto passed = stars >= 1;
    drawLabel (g, passed ? "CONGRATS! YOU CAN NOW MOVE ON TO THE NEXT LESSON!" : "KEEP AT IT: TRY THE LESSON AGAIN.",
               kComment, 12.0f, kDarkText, juce::Justification::centredTop, false, 2);
    drawPushButton (g, kExitButton, "EXIT", 14.0f, 7.0f);
    if (passed)
    {
        drawPushButton (g, kNextLessonButton, "NEXT LESSON", 15.0f, 9.0f);
        picture.places["nextLessonButton"] = kNextLessonButton;
    }
    else
    {
        drawPushButton (g, kRetryButton, "TRY AGAIN", 13.0f, 7.0f);
        picture.places["tryAgainButton"] = kRetryButton;
    }

    picture.places["stars"] = kStarRow;
    // Covers the words and the stars together, from x 200 to 409.
    picture.places["finalScoreLabel"] = kFinalScore.getUnion (kStarRow);
    picture.places["commentLabel"] = kComment;
    picture.places["exitButton"] = kExitButton;
    picture.places["result"] = kResultPlate;
    return picture;
}

// Needs neither the stage nor held notes: everything comes from the scene's settings. An empty
// "chosen" shows the question still open; a letter shows it answered, with coloured rows and a
// NEXT button.
FilmScreenPicture drawQuizScreen (const FilmScene& scene, FilmStage&, const std::vector<int>&)
{
    FilmScreenPicture picture;
    picture.image = juce::Image (juce::Image::ARGB, kModuleWidth, kModuleHeight, true);
    juce::Graphics g (picture.image);
    drawModuleBackground (g, picture.image.getBounds());
    drawCloseButton (g, kCloseButton);
    drawLabel (g, toDisplayUpperCase (scene.getSetting ("lesson")), kLessonLabel, 14.0f, kLabel);
    drawLabel (g, scene.getSetting ("question"), kQuestionText, 22.0f, kLabel, juce::Justification::topLeft, false, 3);
    picture.places["xButton"] = kCloseButton;
    picture.places["questionText"] = kQuestionText;
    // The PLAY button and its place are left out for any value but "true"; without the setting
    // they are there.
    if (scene.getSetting ("audio", "true") == "true")
        picture.places["playButton"] = drawPicture (g, "playImage", kQuizPlay);

    const auto answers = splitAnswers (scene.getSetting ("answers"));
    const auto chosen = scene.getSetting ("chosen");
    const auto answer = scene.getSetting ("answer");
    for (int i = 0; i < 4; ++i)
    {
        // A blank answer takes no row, but the others stay where their index puts them.
        if (answers[i].isEmpty())
            continue;

        const auto letter = kLetters.substring (i, i + 1);
        const juce::Rectangle<int> row { kRowX, kFirstRowY + kRowOffsets[i], 574, 40 };
        // The correct row is tested first, so a right choice is green, not red. With "b" chosen
        // and "c" correct, b is red, c green and the rest grey. Until something is chosen, no row
        // is coloured, so the answer isn't given away.
        const auto colour = chosen.isNotEmpty() && letter == answer ? kCorrectRow
                          : letter == chosen ? kWrongRow : kAnswerRow;
        g.setColour (colour);
        // The bar is 32 pixels high inside its 40 pixel row; the recorded place keeps the full
        // row.
        g.fillRoundedRectangle (row.toFloat().reduced (0.0f, 4.0f), 6.0f);
        drawLabel (g, answers[i], { 60 + 10, kAnswerY[i], 562, 26 }, 16.0f, juce::Colour (0xff202124));

        // Before a choice row a shows "letterAImage"; afterwards each row shows the play icon
        // instead, still recorded as "aButton".
        const auto pictureName = chosen.isEmpty() ? "letter" + letter.toUpperCase() + "Image" : juce::String ("playIconImage");
        picture.places[letter + "Button"] = drawPicture (g, pictureName.toRawUTF8(), { 19, kLetterY[i] });
        picture.places[letter + "Row"] = row;
    }

    if (chosen.isNotEmpty())
    {
        drawPushButton (g, kQuizNext, "NEXT", 14.0f, 7.0f);
        picture.places["nextButton"] = kQuizNext;
    }
    return picture;
}

} // namespace tonequill
