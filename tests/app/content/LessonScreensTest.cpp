// The content component with the demo course's Lesson and Task screens: the
// switch builds them, polls them and places them, they reach the shell back
// through its lesson shell, and a task whose film is missing is finished
// before the user lands on Home. Films play on FakeVideoBackend.

#include "DemoCourseSupport.h"
#include "app/settings/UsageEvents.h"
#include "lessons/LessonComponent.h"
#include "lessons/TaskComponent.h"

namespace tonequill::test
{
namespace
{

using LessonScreensTest = DemoCourseTest;

TEST_F (LessonScreensTest, ALessonOpensThroughTheSwitchAndPlaysItsDemonstration)
{
    TopComponent content (nullptr);
    skipStart (content);
    giveAudioOutput (content);
    giveDemoCourse (content, "1. Meet the Synth", "Opening the Filter");
    BoxRecorder boxes;

    content.setModule (lessonModule, true);
    auto* lesson = waitForScreen<LessonComponent> (content);
    ASSERT_NE (lesson, nullptr);

    EXPECT_TRUE (lesson->isVisible());
    EXPECT_EQ (lesson->getBounds(), juce::Rectangle<int> (8, 53, 652, 561));
    EXPECT_FALSE (moduleSwitching);
    EXPECT_TRUE (lessonInProgress);
    ASSERT_TRUE (pumpUntil ([&] { return lesson->video->video->isPlaying(); }));
    EXPECT_EQ (content.statusText, "Demonstration Playing");
    EXPECT_EQ (content.guideLabel->getText(), lesson->demonstrationGuideText);
    EXPECT_EQ (lesson->lessonLabel->getText(), "OPENING THE FILTER");

    lesson->buttonClicked (lesson->chalButton.get());
    EXPECT_EQ (content.currentModule->getLessonPart(), 1);
    EXPECT_EQ (content.statusText, "Challenge Loaded");
    EXPECT_EQ (content.guideLabel->getText(), lesson->challengeGuideText);

    // Not begun: the close button leaves at once.
    ScopedUsageEventRecorder events;
    lesson->buttonClicked (lesson->xButton.get());
    EXPECT_EQ (content.moduleType, homeModule);
    EXPECT_TRUE (events.getNames().contains ("leaveLesson"));
    EXPECT_TRUE (boxes.asked.empty()) << boxes.titles().joinIntoString (", ");
}

TEST_F (LessonScreensTest, ATaskPlaysItsFilmAndLaunchMovesOnToTheNextLesson)
{
    TopComponent content (nullptr);
    skipStart (content);
    giveAudioOutput (content);
    giveDemoCourse (content, "1. Meet the Synth", "A Tour of the Panel");
    BoxRecorder boxes;

    content.setModule (taskModule, true);
    auto* task = waitForScreen<TaskComponent> (content);
    ASSERT_NE (task, nullptr);
    EXPECT_TRUE (task->video->isVisible());
    ASSERT_TRUE (pumpUntil ([&] { return task->video->video->isPlaying(); }));
    EXPECT_EQ (lessonAttribute ("A Tour of the Panel", "finished"), "true") << "finished once shown";
    EXPECT_EQ (lessonAttribute ("Opening the Filter", "ul"), "true");

    task->buttonClicked (task->nextLessonButton.get());
    EXPECT_EQ (content.moduleType, lessonModule);
    EXPECT_NE (waitForScreen<LessonComponent> (content), nullptr);
    EXPECT_EQ (content.userProfile->props->getStringAttribute ("currentLesson"), "Opening the Filter");
    EXPECT_TRUE (boxes.asked.empty()) << boxes.titles().joinIntoString (", ");
}

TEST_F (LessonScreensTest, ATaskWhoseFilmIsMissingIsFinishedThenTheUserLandsOnHome)
{
    // The shell finds the film in the section's folder; the screen looks
    // where the pack's master file sends it, and finds nothing there.
    const juce::File master (getPackMasterFile ("The Groundwork"));
    auto masterXml = juce::parseXML (master);
    masterXml->setAttribute ("trueLessonPack", "Moved");
    ASSERT_TRUE (masterXml->writeTo (master));

    TopComponent content (nullptr);
    skipStart (content);
    giveAudioOutput (content);
    giveDemoCourse (content, "1. Meet the Synth", "A Tour of the Panel");
    ASSERT_TRUE (juce::File (getDemonstrationFile (*content.userProfile, false)).existsAsFile());
    BoxRecorder boxes;

    content.setModule (taskModule, true);
    ASSERT_TRUE (pumpUntil ([&] { return content.moduleType == homeModule; }));

    EXPECT_EQ (boxes.titles(), juce::StringArray ({ "Demonstration is missing" }));
    EXPECT_EQ (lessonAttribute ("A Tour of the Panel", "finished"), "true") << "the task's own lesson";
    EXPECT_EQ (lessonAttribute ("Opening the Filter", "finished"), "false") << "never the next one";
    EXPECT_EQ (lessonAttribute ("Opening the Filter", "ul"), "true");
    EXPECT_EQ (content.userProfile->props->getStringAttribute ("currentLesson"), "Opening the Filter");
    EXPECT_FALSE (lessonInProgress);
}

} // namespace
} // namespace tonequill::test
