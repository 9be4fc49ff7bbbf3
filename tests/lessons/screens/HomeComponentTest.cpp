// The Home screen: the fill rule of the progress bar, the texts and labels it
// reads once, the bar that follows the section's counts at every paint, the
// finished section, START LESSON, and screenshots to look at.

#include "LessonsTestSupport.h"
#include "lessons/HomeComponent.h"

namespace tonequill::test
{
namespace
{

// The total is fixed at 40, so one passed lesson is worth 516 / 40 = 12.9 pixels of the bar.
// %FINISHED% takes a whole attribute or nothing, so an unfinished section has no "finished"
// attribute at all rather than one set to false.
const char* const kHomeUser = R"(<props username="Anna" currentSection="The Groundwork" currentLevel="1. Sources" currentLesson="Square Waves">
  <master>
    <section name="The Groundwork" lessonsPassed="%PASSED%" totalLessons="40" %FINISHED%>
      <level name="1. Sources" path="01">
        <lesson name="Square Waves" path="01" ul="true" finished="false"/>
      </level>
    </section>
  </master>
</props>)";

class HomeScreen : public CourseScreenTest
{
protected:
    std::unique_ptr<HomeComponent> home;

    void openHome (int passed, bool finished = false)
    {
        // The document must be in place before Home is built, because the count label is filled
        // from it once and does not follow later changes.
        openUser (juce::String (kHomeUser).replace ("%PASSED%", juce::String (passed))
                                          .replace ("%FINISHED%", finished ? "finished=\"true\"" : ""));
        // On a repeated call the assignment builds the new Home first and then destroys the old
        // one, so for a moment the old screen lives on beside the new user's document.
        home = std::make_unique<HomeComponent> (*host);
        home->setSize (652, 561);
    }

    void TearDown() override
    {
        // Home was built on *host, so it has to go before the base fixture takes its own things
        // down.
        home.reset();
        CourseScreenTest::TearDown();
    }

    /** Home over the screens' dark panel, as the window shows it. */
    juce::Image renderOnPanel() const
    {
        // The last argument clears the image, so pixels that neither the panel nor Home covers
        // stay transparent instead of holding leftover memory.
        juce::Image image (juce::Image::ARGB, home->getWidth(), home->getHeight(), true);
        juce::Graphics g (image);
        g.drawImage (EmbeddedPictures::get ("moduleBackground"), image.getBounds().toFloat());
        // Paints Home with its children straight into the image, which needs no window and no
        // message loop. It comes after the panel so that the panel shows through wherever Home
        // leaves it uncovered.
        home->paintEntireComponent (g, true);
        return image;
    }

    // A pixel of the bar's lower half, clear of its gloss: column c of the bar.
    static constexpr int kBarLeft = 31, kBarRow = 172 + 25;
};

TEST (HomeFillWidth, FollowsThePassedShareOfTheBar)
{
    struct Case { int passed, total, expected; const char* what; };
    // The expected width is passed * 516 / total, cut to whole pixels, raised to 5 when anything
    // at all is passed, and held between 0 and 516. For 1 of 200 that is 2.58, hence 5. The last
    // row needs more than int arithmetic: 2147483647 * 516 would overflow before the upper limit
    // could apply.
    const Case cases[] {
        { 0, 40, 0, "nothing passed shows only the track" },
        { 1, 40, 12, "12.9 pixels are truncated to 12" },
        { 1, 200, 5, "a share of 2.6 pixels shows the smallest fill" },
        { 1, 1000000, 5, "any share above none shows" },
        { 20, 40, 258, "half" },
        { 40, 40, 516, "all passed fills the bar" },
        { 0, 0, 0, "no lessons count as none passed" },
        { 5, 0, 0, "passed lessons of a section without lessons show nothing" },
        { 45, 40, 516, "more passed than there are stops at the bar's end" },
        { -3, 40, 0, "a negative count shows nothing" },
        { 2147483647, 1, 516, "a huge count stops at the bar's end" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (getProgressFillWidth (c.passed, c.total, 516), c.expected) << c.what;
}

TEST_F (HomeScreen, LabelsAsGiven)
{
    openHome (1);
    // setSize has already laid the screen out once. Doing it again must give the same bounds, so a
    // layout that moves things relative to their current place would fail here.
    home->resized();

    struct Row { juce::Label* label; const char* text; float height; juce::uint32 colour; juce::Rectangle<int> bounds; };
    // The bar ends at 31 + 516 = 547, so the count label at 552 starts five pixels to its right.
    // The other three labels span the full 652 and rely on centred text.
    const Row rows[] {
        { home->lessonsComLabel.get(), "LESSONS COMPLETED", 20.0f, 0xff5db6d4, { 0, 138, 652, 26 } },
        { home->nextLessonLabel.get(), "NEXT LESSON:", 12.0f, 0xff5db6d4, { 0, 263, 652, 16 } },
        { home->lessonNameLabel.get(), "Square Waves", 15.7f, 0xffd8d8d8, { 0, 286, 652, 22 } },
        { home->lessonCountLabel.get(), "1/40", 15.7f, 0xffe3e3e3, { 552, 176, 64, 26 } },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.label->getName());
        EXPECT_EQ (row.label->getText(), row.text);
        EXPECT_EQ (row.label->getFont().getTypefaceName(), "Arial");
        EXPECT_FLOAT_EQ (row.label->getFont().getHeight(), row.height);
        EXPECT_EQ (row.label->findColour (juce::Label::textColourId), juce::Colour (row.colour));
        EXPECT_EQ (row.label->getJustificationType(), juce::Justification (juce::Justification::centred));
        EXPECT_FALSE (row.label->isEditableOnSingleClick() || row.label->isEditableOnDoubleClick());
        EXPECT_EQ (row.label->getBounds(), row.bounds);
        EXPECT_TRUE (row.label->isVisible());
    }

    EXPECT_TRUE (home->startLessonButton->isVisible());
    EXPECT_EQ (home->startLessonButton->getBounds(), juce::Rectangle<int> (249, 362, 147, 64));
    EXPECT_TRUE (home->isReady());
}

TEST_F (HomeScreen, TheCountIsReadOnceAndTheBarAtEveryPaint)
{
    openHome (1);
    const auto fill = EmbeddedPictures::get ("homeBarFill");
    const auto track = EmbeddedPictures::get ("homeBarTrack");

    auto image = renderOnPanel();
    // One of 40 fills 12 columns, 0 to 11, so column 11 is the last of the fill and column 12 the
    // first of the track. Comparing with the same column of the source pictures also shows that
    // they are drawn unscaled and unshifted.
    EXPECT_EQ (image.getPixelAt (kBarLeft + 11, kBarRow), fill.getPixelAt (11, 25));
    EXPECT_EQ (image.getPixelAt (kBarLeft + 12, kBarRow), track.getPixelAt (12, 25));
    EXPECT_EQ (image.getPixelAt (kBarLeft + 300, kBarRow), track.getPixelAt (300, 25));

    // Changes the attribute behind Home's back, with no notification, so the next paint can show
    // it only by reading the section again. 30 of 40 gives 387 columns: 300 turns to fill while
    // 390 is still track.
    currentSectionXml->setAttribute ("lessonsPassed", 30);
    image = renderOnPanel();
    EXPECT_EQ (image.getPixelAt (kBarLeft + 300, kBarRow), fill.getPixelAt (300, 25));
    EXPECT_EQ (image.getPixelAt (kBarLeft + 390, kBarRow), track.getPixelAt (390, 25));
    EXPECT_EQ (home->lessonCountLabel->getText(), "1/40") << "the count stays as it was read";
}

TEST_F (HomeScreen, AFinishedSectionShowsTheClosingSentenceAndNoButton)
{
    openHome (40, true);
    EXPECT_FALSE (home->lessonsRemain);
    EXPECT_FALSE (home->startLessonButton->isVisible());
    // The button is hidden but stays a child of Home.
    EXPECT_EQ (home->startLessonButton->getParentComponent(), home.get());
    EXPECT_EQ (home->lessonNameLabel->getText(), "Congrats! You've finished. Now go forth and program...");
    EXPECT_EQ (home->lessonCountLabel->getText(), "40/40");
}

TEST_F (HomeScreen, StartLessonClearsTheContentsFlagAndStartsTheCurrentLesson)
{
    openHome (1);
    // Set beforehand, so that the false found below can come only from the click.
    launchedFromContents = true;

    // triggerClick posts a message instead of calling the handler, so nothing has happened until
    // pump() runs the message loop.
    home->startLessonButton->triggerClick();
    pump();

    EXPECT_FALSE (launchedFromContents);
    EXPECT_EQ (host->lessonsStarted, 1);
}

TEST_F (HomeScreen, Screenshots)
{
    struct Shot { const char* name; int passed; bool finished; };
    // Both ends of the bar and its middle: fills of 0, 258 and 516 pixels, the last with the
    // closing sentence. The pictures are saved to be looked at, not compared.
    for (const auto& shot : { Shot { "homeNothingPassed", 0, false }, Shot { "homeHalfway", 20, false },
                              Shot { "homeFinished", 40, true } })
    {
        openHome (shot.passed, shot.finished);
        saveScreenshot (renderOnPanel(), shot.name);
    }
}

} // namespace
} // namespace tonequill::test
