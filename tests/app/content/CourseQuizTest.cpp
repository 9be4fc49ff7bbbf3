// The demo course's first quiz in the program: the content component opens
// the current lesson in the Quiz screen, which plays its questions with the
// course's own examples and responses to its result panel; leaving asks
// first only while the quiz is unfinished, and EXIT after the result moves
// the user on to the next lesson.

#include "ContentTestSupport.h"
#include "../../ui/UiTestHelpers.h"
#include "lessons/QuizComponent.h"
#include "users/ContentPaths.h"

namespace tonequill::test
{
namespace
{

const juce::File kBuiltContent (TONEQUILL_BUILT_CONTENT "/Tonequill");
const juce::String kQuizLesson ("Challenges/The Groundwork/01 Meet the Synth/03 Bright or Dark");

class CourseQuizTest : public ContentTest
{
protected:
    /** The quiz lesson and the response sounds as the content step installs
        them, and a user of the demo course whose current lesson is the quiz. */
    void giveQuizUser (TopComponent& content)
    {
        const juce::File installed (contentFolder);
        ASSERT_TRUE (kBuiltContent.getChildFile (kQuizLesson).copyDirectoryTo (installed.getChildFile (kQuizLesson)));
        ASSERT_TRUE (kBuiltContent.getChildFile ("Audio").copyDirectoryTo (installed.getChildFile ("Audio")));

        const auto master = juce::parseXML (kBuiltContent.getChildFile ("Challenges/The Groundwork/Master.xml"));
        ASSERT_NE (master, nullptr);
        auto props = std::make_unique<juce::XmlElement> ("props");
        props->setAttribute ("username", "Ann");
        props->setAttribute ("currentSection", "The Groundwork");
        props->setAttribute ("currentLevel", "1. Meet the Synth");
        props->setAttribute ("currentLesson", "Bright or Dark?");
        props->setAttribute ("autoLaunchHelpVids", "false");
        props->addChildElement (new juce::XmlElement (*master));

        // The lessons before the quiz are done.
        for (auto* lesson : props->getChildByName ("master")->getChildElement (0)->getChildElement (0)->getChildIterator())
            if (lesson->getStringAttribute ("type") != "quiz")
                lesson->setAttribute ("finished", "true");

        auto& user = *content.userProfile;
        user.userFile = root.getChildFile ("Ann.tql");
        user.installDocument (std::move (props));
        user.locateCurrentSection();
        user.locateCurrentLesson();
        ASSERT_EQ (user.lessonFolder, "01 Meet the Synth/03 Bright or Dark/");
    }

    /** Opens the current lesson and waits until its screen shows: the quiz. */
    static QuizComponent* startQuiz (TopComponent& content)
    {
        content.startCurrentLesson();

        if (! pumpUntil ([&content] { return content.currentModule != nullptr && content.currentModule->isVisible(); }))
            return nullptr;

        return dynamic_cast<QuizComponent*> (content.currentModule.get());
    }

    static void click (juce::Button& button)
    {
        button.triggerClick();
        pumpFor (40);
    }
};

TEST_F (CourseQuizTest, TheFirstQuizRunsFromItsFirstQuestionToItsPanelAndOnToTheNextLesson)
{
    TopComponent content (nullptr);
    skipStart (content);
    giveAudioOutput (content);
    giveQuizUser (content);
    BoxRecorder boxes;

    auto* quiz = startQuiz (content);
    ASSERT_NE (quiz, nullptr);
    EXPECT_EQ (content.moduleType, quizModule);
    EXPECT_EQ (content.statusText, "Question 1 of 3");
    EXPECT_TRUE (lessonInProgress);

    // Unfinished, leaving asks; "cancel" keeps the quiz.
    boxes.answer = MyAlertWindow::Answer::no;
    click (*quiz->xButton);
    EXPECT_EQ (boxes.titles(), juce::StringArray ({ "Are you sure you want to exit the current quiz?" }));
    ASSERT_EQ (content.currentModule.get(), quiz);

    // A text question, then two audio ones whose examples the course carries.
    for (const auto letter : { 0, 1, 1 })
    {
        click (*quiz->letterButtons[(size_t) letter]);
        EXPECT_EQ (content.statusText, "Correct!");
        click (*quiz->nextButton);
    }

    EXPECT_EQ (boxes.asked.size(), 1u);      // no file of the course is missing
    ASSERT_TRUE (quiz->isFinished());
    EXPECT_FALSE (lessonInProgress);
    EXPECT_EQ (quiz->finishPanel->starCount, 3);
    EXPECT_EQ (currentLessonXml->getStringAttribute ("score"), "3");
    EXPECT_EQ (currentLessonXml->getStringAttribute ("finished"), "true");

    // Finished, leaving asks nothing; EXIT moves on to the next lesson.
    boxes.asked.clear();
    click (*quiz->finishPanel->exitButton);
    EXPECT_TRUE (boxes.asked.empty());
    EXPECT_EQ (content.moduleType, homeModule);
    EXPECT_EQ (content.userProfile->props->getStringAttribute ("currentLesson"), "Picking a Wave");
    EXPECT_EQ (currentLessonXml->getStringAttribute ("ul"), "true");
}

TEST_F (CourseQuizTest, AFinishedQuizIsLeftByItsCloseButtonWithoutAQuestion)
{
    TopComponent content (nullptr);
    skipStart (content);
    giveAudioOutput (content);
    giveQuizUser (content);
    BoxRecorder boxes;

    auto* quiz = startQuiz (content);
    ASSERT_NE (quiz, nullptr);

    // The first wrong, then right when retried; the screen as the program
    // shows it, with the header, after the wrong answer and at the end.
    content.setUpSidebar();
    content.setSize (665, 650);

    for (const auto letter : { 1, 1, 1, 0 })
    {
        click (*quiz->letterButtons[(size_t) letter]);

        if (quiz->showWrong)
            saveScreenshot (render (content), "ProgramQuizWrongAnswer");

        click (*quiz->nextButton);
    }

    ASSERT_TRUE (quiz->isFinished());
    EXPECT_EQ (quiz->finishPanel->starCount, 3);
    saveScreenshot (render (content), "ProgramQuizResult");

    click (*quiz->xButton);
    EXPECT_TRUE (boxes.asked.empty());
    EXPECT_EQ (content.moduleType, homeModule);
}

} // namespace
} // namespace tonequill::test
