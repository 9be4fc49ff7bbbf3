// The quiz's result panel: the result of each star count (the comment, the
// buttons and their places, the share row, the lesson finished and the next
// one unlocked whatever the stars, the score stored only when it beats the
// stored one, the table of contents rebuilt after a star), the end of a quiz
// on its panel with the screen's keys silent below it, the share page of a
// passed quiz, TRY AGAIN from the first question, and NEXT LESSON and EXIT
// moving on.
// Renders go to screenshots/ in the test's working folder.

#include "QuizTestSupport.h"
#include "../../ui/UiTestHelpers.h"
#include "ui/dialogs/WebBrowser.h"
#include "ui/screens/Module.h"

namespace tonequill::test
{
namespace
{

const char* const kNoStarComment =
    "YOU CAN MOVE ON TO THE NEXT LESSON, \nBUT YOU SHOULD TRY TO SCORE AT LEAST ONE STAR BEFORE DOING SO.";
const char* const kPassComment = "GREAT JOB! GO ON TO THE NEXT LESSON!";

class QuizFinishTest : public QuizTest
{
public:
    void SetUp() override
    {
        QuizTest::SetUp();

        // The quiz, then a task lesson, still locked.
        shell.profile.installDocument (juce::parseXML (
            "<props currentLevel=\"Level\" currentLesson=\"Bright or Dark?\"><master><section name=\"The Groundwork\">"
            "<level name=\"Level\" path=\"Level\">"
            "<lesson name=\"Bright or Dark?\" path=\"Lesson\" type=\"quiz\" ul=\"true\"/>"
            "<lesson name=\"Watch This\" path=\"Watch\" type=\"task\"/>"
            "</level></section></master></props>"));
        shell.profile.locateCurrentSection();
        shell.profile.locateCurrentLesson();
        ASSERT_NE (currentLessonXml, nullptr);
        ASSERT_EQ (shell.profile.lessonFolder, "Level/Lesson/");
    }

    void TearDown() override
    {
        QuizTest::TearDown();
        currentSectionXml = currentLevelXml = nullptr;
    }

    QuizFinishComponent& panel() { return *quiz->finishPanel; }

    juce::XmlElement* lesson (int index) const
    {
        return shell.profile.props->getChildByName ("master")->getChildElement (0)->getChildElement (0)
                   ->getChildElement (index);
    }

    juce::String currentLesson() const { return shell.profile.props->getStringAttribute ("currentLesson"); }

    /** The stored user file's quiz lesson, as read back. */
    juce::String storedScore() const
    {
        const auto stored = juce::parseXML (shell.profile.userFile);
        auto* quizLesson = stored != nullptr ? stored->getChildByName ("master")->getChildElement (0)
                                                   ->getChildElement (0)->getChildElement (0)
                                             : nullptr;
        return quizLesson != nullptr ? quizLesson->getStringAttribute ("score", "none") : "no file";
    }

    /** The standard quiz answered all right and ended: its panel shows 3 stars. */
    void finishStandardQuiz()
    {
        writeStandardQuiz();
        ASSERT_TRUE (makeQuiz());

        for (const auto letter : { 'a', 'b', 'c' })
        {
            answer (letter);
            next();
        }

        ASSERT_TRUE (panel().isVisible());
    }
};

struct ResultRow
{
    const char* name;
    int stars;
    const char* storedBefore;           // the lesson's "score", null for none
    int shownStars;
    const char* comment;
    bool smallNext;                     // the small NEXT LESSON at (101, 285), else the large one
    juce::Rectangle<int> nextBounds, tryAgainBounds;
    const char* storedAfter;            // the lesson's "score" in the user file afterwards, "none" for none
};

const ResultRow kResults[] {
    { "no star",            0, nullptr, 0, kNoStarComment, true,
      { 101, 285, 85, 44 }, { 273, 273, 107, 71 }, "none" },
    { "one star, new",      1, nullptr, 1, kPassComment, false,
      { 273, 273, 107, 71 }, { 115, 285, 85, 44 }, "1" },
    { "two under three",    2, "3",     2, kPassComment, false,
      { 273, 273, 107, 71 }, { 115, 285, 85, 44 }, "3" },
    { "three over one",     3, "1",     3, kPassComment, false,
      { 273, 273, 107, 71 }, { 115, 285, 85, 44 }, "3" },
    { "more than three",    7, nullptr, 3, kPassComment, false,
      { 273, 273, 107, 71 }, { 115, 285, 85, 44 }, "3" },
};

TEST_F (QuizFinishTest, EveryResultLetsTheUserGoOnAndOnlyABetterScoreIsStored)
{
    writeQuiz ("<question a=\"x\" b=\"y\" answer=\"a\"/>");
    ASSERT_TRUE (makeQuiz());

    for (const auto& row : kResults)
    {
        SCOPED_TRACE (row.name);
        shell.profile.userFile.deleteFile();
        currentLessonXml->removeAttribute ("finished");
        lesson (1)->removeAttribute ("ul");
        lessonShell.sidebarRefreshes = 0;

        if (row.storedBefore != nullptr)
            currentLessonXml->setAttribute ("score", row.storedBefore);
        else
            currentLessonXml->removeAttribute ("score");

        panel().setScore (row.stars);

        EXPECT_EQ (panel().starCount, row.shownStars);
        EXPECT_TRUE (panel().passed);
        EXPECT_EQ (currentLessonXml->getStringAttribute ("finished"), "true");
        EXPECT_EQ (lesson (1)->getStringAttribute ("ul"), "true");
        EXPECT_EQ (storedScore(), row.storedAfter);
        EXPECT_EQ (currentLessonXml->getStringAttribute ("score", "none"), row.storedAfter);
        EXPECT_EQ (panel().commentLabel->getText(), row.comment);

        const auto& next = *panel().nextLessonButton;
        EXPECT_TRUE (next.isVisible());
        EXPECT_EQ (next.getBounds(), row.nextBounds);
        EXPECT_EQ (next.getNormalImage(), row.smallNext ? panel().nextSmallImage : panel().nextLessonImage);

        const auto& tryAgain = *panel().tryAgainButton;
        EXPECT_TRUE (tryAgain.isVisible());
        EXPECT_EQ (tryAgain.getBounds(), row.tryAgainBounds);
        EXPECT_EQ (tryAgain.getNormalImage(), row.stars > 0 ? panel().tryAgainSmallImage : panel().tryAgainBigImage);

        EXPECT_TRUE (panel().exitButton->isVisible());
        EXPECT_EQ (panel().exitButton->getBounds(), juce::Rectangle<int> (457, 285, 85, 44));

        // The share row and the rebuilt table of contents come with a star.
        const bool starred = row.stars > 0;
        EXPECT_EQ (panel().shareLabel->isVisible(), starred);
        EXPECT_EQ (panel().facebookButton->isVisible(), starred);
        EXPECT_EQ (panel().twitterButton->isVisible(), starred);
        EXPECT_EQ (lessonShell.sidebarRefreshes, starred ? 1 : 0);
    }

    const std::pair<const juce::Image*, juce::Point<int>> pictures[] {
        { &panel().plate, { 603, 274 } }, { &panel().starRow, { 49, 18 } }, { &panel().litStar, { 18, 18 } },
        { &panel().nextLessonImage, { 107, 71 } }, { &panel().nextLessonDownImage, { 107, 71 } },
        { &panel().tryAgainBigImage, { 107, 71 } }, { &panel().tryAgainBigDownImage, { 107, 71 } },
        { &panel().exitImage, { 85, 44 } }, { &panel().exitDownImage, { 85, 44 } },
        { &panel().tryAgainSmallImage, { 85, 44 } }, { &panel().tryAgainSmallDownImage, { 85, 44 } },
        { &panel().nextSmallImage, { 85, 44 } }, { &panel().nextSmallDownImage, { 85, 44 } },
    };

    for (const auto& [picture, size] : pictures)
    {
        EXPECT_TRUE (picture->isValid());
        EXPECT_EQ (juce::Point<int> (picture->getWidth(), picture->getHeight()), size);
    }
}

TEST_F (QuizFinishTest, TheQuizEndsOnItsPanelAndTheKeysBelowItDoNothing)
{
    finishStandardQuiz();
    EXPECT_TRUE (quiz->isFinished());
    EXPECT_EQ (panel().starCount, 3);
    EXPECT_EQ (panel().getBounds(), quiz->getLocalBounds());

    const auto image = renderScreen();
    saveScreenshot (image, "QuizResult");

    // The lit stars lie over the grey row, one for each star.
    const auto lit = panel().litStar.getPixelAt (9, 9);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ (image.getPixelAt (349 + i * 17 + 9, 142 + 9), lit) << i;

    // The letters, NEXT and PLAY keep their keys under the panel: they act on nothing.
    for (auto* button : std::initializer_list<juce::Button*> { &letterButton ('b'), quiz->nextButton.get(),
                                                              quiz->playButton.get() })
        quiz->buttonClicked (button);

    EXPECT_FALSE (engine().playing.load());
    EXPECT_TRUE (panel().isVisible());
    EXPECT_EQ (quiz->progress.questionNumber, 4);
    EXPECT_EQ (events->getNames().size(), 7);   // three questions and scores, the end
}

TEST_F (QuizFinishTest, NoStarsShowTheTextThatLetsTheUserMoveOn)
{
    writeStandardQuiz();
    writeQuiz ("<question a=\"x\" b=\"y\" answer=\"a\"/>");
    ASSERT_TRUE (makeQuiz());
    answer ('b');
    next();
    answer ('b');
    next();

    ASSERT_TRUE (panel().isVisible());
    EXPECT_EQ (panel().starCount, 0);
    EXPECT_EQ (panel().nextLessonButton->getBounds().getPosition(), juce::Point<int> (101, 285));
    saveScreenshot (renderScreen(), "QuizResultNoStars");
}

TEST_F (QuizFinishTest, TheShareButtonsOpenTheSharePageWithTheQuizStars)
{
    lessonShell.sharePage = juce::URL ("https://share.example/scripts/share/share.php");
    const ScopedBrowserRecorder browser;
    finishStandardQuiz();

    panel().twitterButton->triggerClick();
    pump (40);

    ASSERT_EQ (browser.opened.size(), 1);
    const auto& address = browser.opened.getFirst();
    EXPECT_TRUE (address.toString (false).startsWith ("https://share.example/scripts/share/share.php"));
    EXPECT_EQ (address.getParameterValues()[0], "twitter");
    EXPECT_EQ (address.getParameterValues()[1], "3");
    EXPECT_EQ (address.getParameterValues()[2], "Bright or Dark?");
    EXPECT_TRUE (panel().isVisible()) << "sharing leaves the panel up";
}

TEST_F (QuizFinishTest, TryAgainAsksTheQuestionsAgainFromTheFirst)
{
    finishStandardQuiz();
    shell.statusTexts.clear();

    panel().tryAgainButton->triggerClick();
    pump (40);

    EXPECT_FALSE (panel().isVisible());
    EXPECT_FALSE (quiz->isFinished());
    EXPECT_FALSE (panel().passed);
    EXPECT_TRUE (lessonInProgress);
    EXPECT_EQ (quiz->progress.questionNumber, 1);
    EXPECT_EQ (quiz->progress.scores, juce::Array<int> ({ 0, 0, 0 }));
    EXPECT_EQ (shell.statusTexts[0], "Question 1 of 3");
    EXPECT_FALSE (showsFinish());
    EXPECT_TRUE (engine().playing.load());      // the first question's example, by itself

    // Not passed since: leaving moves nobody on.
    panel().exitToHome();
    EXPECT_EQ (currentLesson(), "Bright or Dark?");
    EXPECT_EQ (shell.switches, juce::Array<int> ({ homeModule }));
}

TEST_F (QuizFinishTest, NextLessonAndExitMoveOnToTheNextLesson)
{
    const struct { const char* name; bool exit; int lessonsStarted; juce::Array<int> switches; } rows[] {
        { "NEXT LESSON starts it",  false, 1, {} },
        { "EXIT goes Home",         true,  0, { homeModule } },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        shell.profile.setCurrentLesson ("Level", "Bright or Dark?");
        shell.switches.clear();
        lessonShell.lessonsStarted = 0;
        finishStandardQuiz();

        (row.exit ? panel().exitButton : panel().nextLessonButton)->triggerClick();
        pump (40);

        EXPECT_EQ (currentLesson(), "Watch This");
        EXPECT_EQ (lessonShell.lessonsStarted, row.lessonsStarted);
        EXPECT_EQ (shell.switches, row.switches);
        quiz.reset();
    }
}

} // namespace
} // namespace tonequill::test
