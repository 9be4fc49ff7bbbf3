// The result panel: setScore as one table over the final stars and the
// stored score (the buttons, their pictures and places, the share row, what
// is written and the table of contents rebuilt), the lit stars as drawn, and
// what EXIT and TRY AGAIN do with "passed".

#include "LessonsTestSupport.h"
#include "lessons/FinishComponent.h"

namespace tonequill::test
{
namespace
{

// Scores a lesson on a FinishComponent and checks the panel's children, the host's records and the
// user file on disk. The user has two lessons, the first current and the second still locked, and
// %SCORE% must be replaced before the text is XML. setScore() asks showResult() for the verdict,
// which the panels here supply: RecordingFinish sets passed itself, GoingOnFinish calls
// passLesson(). The buttons then act on that verdict, through posted clicks that need a pump().
const char* const kFinishUser = R"(<props username="Anna" currentSection="The Groundwork" currentLevel="1. Sources" currentLesson="Saw">
  <master>
    <section name="The Groundwork">
      <level name="1. Sources" path="01" totalStars="6">
        <lesson name="Saw" path="01" ul="true" finished="false" %SCORE%/>
        <lesson name="Square" path="02" ul="false" finished="false"/>
      </level>
    </section>
  </master>
</props>)";

/** A panel whose verdict is recorded: it passes at one star or more. */
class RecordingFinish : public FinishComponent
{
public:
    using FinishComponent::FinishComponent;

    // starCount already holds the new score when setScore() calls this. The list shows both the
    // value and that the verdict is asked for once per score.
    void showResult() override
    {
        verdicts.add (starCount);
        passed = starCount >= 1;
    }

    // Keeps passed as it is at the moment of the call, since looking at it after the click could
    // not tell whether it was cleared before or after the retry.
    void retry() override
    {
        passedAtRetry = passed;
        ++retries;
    }

    juce::Array<int> verdicts;
    // Starts as true, so a retry that never came cannot look like one with passed cleared.
    bool passedAtRetry = true;
    int retries = 0;
};

class ResultPanel : public CourseScreenTest
{
protected:
    std::unique_ptr<RecordingFinish> panel;

    // An empty storedScore leaves the attribute out altogether instead of writing score="", the
    // state of a lesson never scored. Each call opens a fresh user, so one case's score does not
    // reach the next.
    void openPanel (const juce::String& storedScore = {})
    {
        openUser (juce::String (kFinishUser).replace ("%SCORE%", storedScore.isEmpty() ? juce::String()
                                                                                      : "score=\"" + storedScore + "\""));
        panel = std::make_unique<RecordingFinish> (*host);
    }

    void TearDown() override
    {
        // The panel was built on the host, so it goes before the base fixture is taken down.
        panel.reset();
        CourseScreenTest::TearDown();
    }

    static juce::Image renderOverAScreen (FinishComponent& shown)
    {
        juce::Image image (juce::Image::ARGB, shown.getWidth(), shown.getHeight(), true);
        juce::Graphics g (image);
        g.fillAll (juce::Colour (0xff6f7a80));   // a screen behind the veil
        shown.paintEntireComponent (g, true);
        return image;
    }

    // The over picture is the normal one, so only a press changes the look. JUCE compares images
    // by shared pixel data, so this relies on EmbeddedPictures::get() returning the same image
    // each time.
    static void expectPictures (const juce::ImageButton& button, const char* normal, const char* down)
    {
        EXPECT_EQ (button.getNormalImage(), EmbeddedPictures::get (normal)) << button.getName();
        EXPECT_EQ (button.getOverImage(), EmbeddedPictures::get (normal)) << button.getName();
        EXPECT_EQ (button.getDownImage(), EmbeddedPictures::get (down)) << button.getName();
    }
};

TEST_F (ResultPanel, IsBuiltHiddenButForTheScoreAndTheComment)
{
    openPanel();
    EXPECT_EQ (panel->getName(), "FinishComponent");
    EXPECT_EQ (panel->getBounds(), juce::Rectangle<int> (0, 0, 668, 530));
    EXPECT_TRUE (panel->finalScoreLabel->isVisible());
    EXPECT_EQ (panel->finalScoreLabel->getText(), "FINAL SCORE: ");
    EXPECT_TRUE (panel->commentLabel->isVisible());
    EXPECT_EQ (panel->shareLabel->getText(), "SHARE YOUR SUCCESS!");

    // These stay hidden until setScore() decides which of them the result allows.
    for (auto* button : { panel->nextLessonButton.get(), panel->exitButton.get(), panel->tryAgainButton.get(),
                          panel->facebookButton.get(), panel->twitterButton.get() })
        EXPECT_FALSE (button->isVisible()) << button->getName();

    EXPECT_EQ (panel->shareLabel->getBounds(), juce::Rectangle<int> (175, 200, 150, 13));
    EXPECT_EQ (panel->facebookButton->getBounds(), juce::Rectangle<int> (325, 193, 57, 32));
    EXPECT_EQ (panel->twitterButton->getBounds(), juce::Rectangle<int> (387, 193, 57, 32));
    EXPECT_EQ (panel->exitButton->getBounds(), juce::Rectangle<int> (457, 285, 85, 44));
}

TEST_F (ResultPanel, SetScoreShowsTheResultAndKeepsTheBestScore)
{
    struct Case
    {
        int stars;
        const char* stored;      // empty: no "score" yet
        const char* scoreAfter;  // "" for none
        bool written;
    };

    // A score is stored only if it beats the old one: 3 over "2" writes "3", 1 over "2" keeps "2".
    // Zero stars without a stored score leave no attribute, not a "0".
    const Case cases[] {
        { 0, "",  "",  false },
        { 0, "2", "2", false },
        { 1, "",  "1", true },
        { 1, "2", "2", false },
        { 3, "",  "3", true },
        { 3, "2", "3", true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.stars) + " stars over a stored score of \"" + c.stored + "\"");
        openPanel (c.stored);
        // Starts after openPanel(), so only what setScore() writes counts.
        const WriteWatch watch (userFile);

        panel->setScore (c.stars);

        EXPECT_EQ (panel->starCount, c.stars);
        EXPECT_EQ (panel->verdicts, juce::Array<int> ({ c.stars }));
        EXPECT_TRUE (panel->exitButton->isVisible());
        EXPECT_EQ (panel->exitButton->getBounds(), juce::Rectangle<int> (457, 285, 85, 44));
        expectPictures (*panel->exitButton, "finishExit", "finishExitDown");
        EXPECT_TRUE (panel->tryAgainButton->isVisible());

        const bool pass = c.stars >= 1;
        EXPECT_EQ (panel->nextLessonButton->isVisible(), pass);
        EXPECT_EQ (panel->shareLabel->isVisible(), pass);
        EXPECT_EQ (panel->facebookButton->isVisible(), pass);
        EXPECT_EQ (panel->twitterButton->isVisible(), pass);

        if (pass)
        {
            expectPictures (*panel->nextLessonButton, "finishNextLesson", "finishNextLessonDown");
            // NEXT LESSON and the large TRY AGAIN share this middle place. A pass therefore moves
            // TRY AGAIN to the left in its small form, and a fail must hide NEXT LESSON.
            EXPECT_EQ (panel->nextLessonButton->getBounds(), juce::Rectangle<int> (273, 273, 107, 71));
            expectPictures (*panel->tryAgainButton, "finishTryAgainSmall", "finishTryAgainSmallDown");
            EXPECT_EQ (panel->tryAgainButton->getBounds(), juce::Rectangle<int> (115, 285, 85, 44));
        }
        else
        {
            expectPictures (*panel->tryAgainButton, "finishTryAgainBig", "finishTryAgainBigDown");
            EXPECT_EQ (panel->tryAgainButton->getBounds(), juce::Rectangle<int> (273, 273, 107, 71));
        }

        EXPECT_EQ (currentLessonXml->getStringAttribute ("score"), c.scoreAfter);
        EXPECT_EQ (watch.written(), c.written);
        // The refresh follows the pass and not the writing: 1 star over a stored "2" writes
        // nothing but still refreshes once.
        EXPECT_EQ (host->sidebarRefreshes, pass ? 1 : 0);

        if (c.written)
        {
            const auto onDisk = readBack();
            ASSERT_NE (onDisk, nullptr);
            EXPECT_EQ (findLesson (*onDisk, "Saw")->getStringAttribute ("score"), c.scoreAfter);
            // The level's score adds up its lessons, and Square has none, so it equals the stars
            // of Saw alone.
            EXPECT_EQ (findLevelNamed (*onDisk, "1. Sources")->getIntAttribute ("score"), c.stars) << "rolled up";
        }

        // Counting starts from zero again, so that each case can expect its own 0 or 1.
        host->sidebarRefreshes = 0;
    }
}

TEST_F (ResultPanel, DrawsOneLitStarPerStarOverTheGreyRow)
{
    openPanel();
    const auto lit = EmbeddedPictures::get ("finishStar");
    const auto litCentre = lit.getPixelAt (9, 9);

    // Both scores go to the same panel, so the second must replace the stars drawn for the first.
    for (const int stars : { 1, 3 })
    {
        panel->setScore (stars);
        const auto image = render (*panel);

        for (int i = 0; i < 3; ++i)
        {
            // The stars are 17 pixels apart from x = 349, and 9 is the offset to the centre: the
            // third is read at 349 + 34 + 9 = 392, 151.
            const auto centre = image.getPixelAt (349 + 17 * i + 9, 142 + 9);
            if (i < stars)
                EXPECT_EQ (centre, litCentre) << stars << " stars, star " << i;
            else
                EXPECT_NE (centre, litCentre) << stars << " stars, star " << i;
        }
    }

    // The image starts out transparent, so the veil's own colour is read: black with alpha 0xcc,
    // 204 of 255 or 80 percent.
    EXPECT_EQ (render (*panel).getPixelAt (5, 5), juce::Colour (0xcc000000)) << "the veil";
}

TEST_F (ResultPanel, ExitAdvancesOnlyWhenPassed)
{
    for (const bool passed : { true, false })
    {
        openPanel();
        // Set by hand without a score, so the flag alone decides whether EXIT moves on to the next
        // lesson. Both ways lead to the home module.
        panel->passed = passed;
        panel->exitButton->setVisible (true);

        panel->exitButton->triggerClick();
        pump();

        EXPECT_EQ (profile->props->getStringAttribute ("currentLesson"), passed ? "Square" : "Saw") << passed;
        EXPECT_EQ (host->modulesSet, juce::Array<int> ({ homeModule })) << passed;
        EXPECT_TRUE (host->lastHelpVideoFlag);
        host->modulesSet.clear();
    }
}

TEST_F (ResultPanel, NextLessonAdvancesAndStartsIt)
{
    openPanel();
    // Two stars make the verdict a pass, which shows the button and lets it move on.
    panel->setScore (2);
    panel->nextLessonButton->triggerClick();
    pump();

    EXPECT_EQ (profile->props->getStringAttribute ("currentLesson"), "Square");
    EXPECT_EQ (host->lessonsStarted, 1);
}

TEST_F (ResultPanel, TryAgainClearsPassedBeforeTheRetryAndAFailThenShowsNoNextLesson)
{
    openPanel();
    // The pass comes first, so that there is a true flag for TRY AGAIN to clear and a visible NEXT
    // LESSON for the later fail to hide.
    panel->setScore (2);
    ASSERT_TRUE (panel->passed);

    panel->tryAgainButton->triggerClick();
    pump();
    EXPECT_EQ (panel->retries, 1);
    EXPECT_FALSE (panel->passedAtRetry);

    // The large TRY AGAIN takes the middle place; NEXT LESSON no longer sits under it.
    panel->setScore (0);
    EXPECT_FALSE (panel->nextLessonButton->isVisible());
    EXPECT_EQ (panel->tryAgainButton->getBounds(), juce::Rectangle<int> (273, 273, 107, 71));
}

/** A verdict that lets the user go on at any score, with the small NEXT LESSON below a star. */
class GoingOnFinish : public FinishComponent
{
public:
    using FinishComponent::FinishComponent;

    // Passes the lesson at any score. The small button is asked for only without a star, because
    // from one star on setScore() shows the large NEXT LESSON itself.
    void showResult() override
    {
        passLesson();
        if (starCount <= 0)
            showSmallNextLessonButton();
    }
};

TEST_F (ResultPanel, AVerdictThatLetsTheUserGoOnWithoutAStarFinishesTheLessonAndOffersTheSmallNext)
{
    openUser (juce::String (kFinishUser).replace ("%SCORE%", {}));
    GoingOnFinish goingOn (*host);
    const WriteWatch watch (userFile);

    goingOn.setScore (0);

    EXPECT_TRUE (goingOn.passed);
    EXPECT_TRUE (goingOn.nextLessonButton->isVisible());
    expectPictures (*goingOn.nextLessonButton, "finishNextSmall", "finishNextSmallDown");
    const auto small = EmbeddedPictures::get ("finishNextSmall");
    EXPECT_EQ (goingOn.nextLessonButton->getBounds(), juce::Rectangle<int> (101, 285, small.getWidth(), small.getHeight()));
    // Without a star TRY AGAIN keeps the large middle place although the lesson is passed, which
    // is why NEXT LESSON is small and stands to its left.
    EXPECT_EQ (goingOn.tryAgainButton->getBounds(), juce::Rectangle<int> (273, 273, 107, 71));
    // The share row depends on the stars and not on passed, so it stays hidden here.
    EXPECT_FALSE (goingOn.shareLabel->isVisible());

    // The lesson is finished and the next unlocked on disk; no score is stored.
    ASSERT_TRUE (watch.written());
    const auto onDisk = readBack();
    ASSERT_NE (onDisk, nullptr);
    EXPECT_EQ (findLesson (*onDisk, "Saw")->getStringAttribute ("finished"), "true");
    // Passing and scoring are separate: the lesson is finished, but zero stars leave no score
    // behind.
    EXPECT_FALSE (findLesson (*onDisk, "Saw")->hasAttribute ("score"));
    EXPECT_EQ (findLesson (*onDisk, "Square")->getStringAttribute ("ul"), "true");

    goingOn.exitButton->triggerClick();
    pump();
    EXPECT_EQ (profile->props->getStringAttribute ("currentLesson"), "Square") << "EXIT moves on once passed";
}

TEST_F (ResultPanel, Screenshots)
{
    for (const int stars : { 0, 3 })
    {
        openPanel();
        panel->setScore (stars);
        if (stars == 0)
            panel->commentLabel->setText ("SORRY. YOU NEED TO AVERAGE AT LEAST 1 STAR TO UNLOCK THE NEXT LESSON. \nTRY AGAIN.",
                                          juce::dontSendNotification);

        saveScreenshot (renderOverAScreen (*panel), "resultPanel" + juce::String (stars) + "Stars");
    }

    // Uses the user left by the loop, whose lesson holds 3 stars; a score of 0 does not lower
    // that.
    GoingOnFinish goingOn (*host);
    goingOn.setScore (0);
    goingOn.commentLabel->setText ("YOU CAN MOVE ON TO THE NEXT LESSON, \nBUT YOU SHOULD TRY TO SCORE AT LEAST ONE STAR BEFORE DOING SO.",
                                   juce::dontSendNotification);
    saveScreenshot (renderOverAScreen (goingOn), "resultPanelGoingOn0Stars");
}

} // namespace
} // namespace tonequill::test
