// The Task screen headless: its 24 readiness polls, its children, the film
// that starts by itself, and the ways out (close and LAUNCH), the last lesson
// of a section and a missing film.

#include "LessonTestSupport.h"

namespace tonequill::test
{
namespace
{

// Puts a TaskComponent through its life without a running shell: isReady() is polled by hand, the
// buttons are passed straight to buttonClicked(), and the effects are read from the profile, the
// module switches, the aborts and the film's load count. Each test sets up in the same order,
// which matters: giveCourse() fills the profile, writeFilm() supplies the film where one is
// wanted, and makeTask() then builds the screen on that state. Tests of the ways out first poll up
// to readiness.
class TaskScreenTest : public LessonTest
{
public:
    std::unique_ptr<TaskComponent> task;

    // The screen was built on lessonShell, so it is destroyed before the base fixture tears down.
    void TearDown() override
    {
        task.reset();
        LessonTest::TearDown();
    }

    /** The task "Tour" at "Level/Lesson/", followed by "Next" unless it is the section's last lesson. */
    void giveCourse (bool taskIsLast)
    {
        // An empty string leaves "Tour" as the level's only lesson. It is a juce::String because
        // two plain literals could not be joined with + below.
        const juce::String next = taskIsLast ? "" : "<lesson name=\"Next\" path=\"Next\" type=\"challenge\" ul=\"false\" finished=\"false\"/>";
        shell.profile.installDocument (juce::parseXML (
            "<props currentSection=\"The Groundwork\" currentLevel=\"Level\" currentLesson=\"Tour\"><master>"
            "<section name=\"The Groundwork\"><level name=\"Level\" path=\"Level\">"
            "<lesson name=\"Tour\" path=\"Lesson\" type=\"task\" ul=\"true\" finished=\"false\"/>"
            + next + "</level></section></master></props>"));
        shell.profile.autoLaunchHelpVids = false;
        // The folder is joined from the path attributes, not the names: "Level" and "Lesson" give
        // "Level/Lesson/", although the lesson is called "Tour".
        shell.profile.locateCurrentSection();
        shell.profile.locateCurrentLesson();
        ASSERT_EQ (shell.profile.lessonFolder, "Level/Lesson/");
    }

    // Call it after giveCourse() and writeFilm(), as hasVideo is read straight after it. The
    // bounds expected in the first test belong to this size.
    void makeTask()
    {
        task = std::make_unique<TaskComponent> (lessonShell);
        task->setSize (652, 561);
    }

    /** Polls as the shell's readiness timer does; the number of polls until true, or 0. */
    int pollUntilReady()
    {
        // The limit of 100 lies well above the expected 24, so a screen that never becomes ready
        // gives 0 instead of hanging the test.
        for (int poll = 1; poll <= 100; ++poll)
            if (task->isReady())
                return poll;

        return 0;
    }

    juce::String currentLesson() const { return shell.profile.props->getStringAttribute ("currentLesson"); }
};

TEST_F (TaskScreenTest, ChildrenAndBoundsAreAsGiven)
{
    giveCourse (false);
    writeFilm();
    makeTask();

    // The names are compared in child order, which in JUCE is also the drawing order, so the
    // player has to stay last, in front of the others.
    juce::StringArray names;
    for (auto* child : task->getChildren())
        names.add (child->getName());

    EXPECT_EQ (names, juce::StringArray ({ "lessonLabel", "nextLessonLabel", "xButton", "nextLessonButton",
                                           "MyVideoComponent" }));
    EXPECT_EQ (task->lessonLabel->getText(), "TOUR");
    EXPECT_EQ (task->nextLessonLabel->getText(), "NEXT LESSON");
    EXPECT_EQ (task->video->getBounds(), juce::Rectangle<int> (4, 37, 645, 551));
    EXPECT_EQ (task->video->videoTop, 1);
    EXPECT_EQ (task->lessonLabel->getBounds(), juce::Rectangle<int> (42, 4, 376, 28));
    EXPECT_EQ (task->xButton->getBounds(), juce::Rectangle<int> (5, 2, 30, 31));
    EXPECT_EQ (task->nextLessonButton->getBounds(), juce::Rectangle<int> (523, 4, 57, 32));
    EXPECT_EQ (task->nextLessonLabel->getBounds(), juce::Rectangle<int> (576, 4, 74, 28));
    EXPECT_TRUE (task->nextLessonButton->isVisible() && task->nextLessonLabel->isVisible());
    // The film has been found, but no poll has been made yet, so the player is still hidden.
    EXPECT_FALSE (task->video->isVisible());
    EXPECT_TRUE (task->hasVideo);
}

TEST_F (TaskScreenTest, TheFilmStartsByItselfOnThe24thPoll)
{
    giveCourse (false);
    writeFilm();
    makeTask();

    for (int poll = 1; poll <= 24; ++poll)
    {
        SCOPED_TRACE (poll);
        // The result is kept in a local because every call counts as a poll. A second call within
        // one pass would bring the start forward to the 12th pass.
        const auto ready = task->isReady();
        EXPECT_EQ (ready, poll == 24);
        EXPECT_EQ (getFilm (*task->video).getLoadCount(), poll == 24 ? 1 : 0) << "started on the 24th only";
    }

    EXPECT_TRUE (task->isVisible());
    EXPECT_TRUE (task->video->isVisible());
    EXPECT_TRUE (task->video->playButton->isRegisteredForShortcut (juce::KeyPress (juce::KeyPress::spaceKey)));
    // The load is counted as soon as the 24th poll returns, but playing is waited for, so the
    // status text and the events are read only after this.
    ASSERT_TRUE (pumpUntil ([this] { return task->video->video->isPlaying(); }, 1000));
    EXPECT_EQ (shell.statusText, "Demonstration Playing");
    EXPECT_EQ (eventNames(), juce::StringArray ({ "loadVideo", "videoPlay" }));

    // The screen's visibility is the player's.
    task->setVisible (false);
    EXPECT_FALSE (task->video->isVisible());
    EXPECT_FALSE (task->video->video->isPlaying());
}

TEST_F (TaskScreenTest, CloseGoesHomeOneLessonOnWithoutAQuestion)
{
    giveCourse (false);
    writeFilm();
    makeTask();
    ASSERT_EQ (pollUntilReady(), 24);

    // The handler is called directly, so its effects can be checked on the very next lines.
    task->buttonClicked (task->xButton.get());

    EXPECT_FALSE (lessonInProgress);
    // Closing moves the profile on from "Tour" to "Next" before the user is back home, and that
    // takes a single module switch.
    EXPECT_EQ (currentLesson(), "Next");
    EXPECT_EQ (shell.switches, juce::Array<int> ({ homeModule }));
    EXPECT_TRUE (shell.leaveQuestions.isEmpty());
    EXPECT_TRUE (boxes.empty());
}

TEST_F (TaskScreenTest, LaunchStartsTheNextLesson)
{
    giveCourse (false);
    writeFilm();
    makeTask();
    ASSERT_EQ (pollUntilReady(), 24);

    task->buttonClicked (task->nextLessonButton.get());

    EXPECT_EQ (currentLesson(), "Next");
    // Unlike close, LAUNCH also moves the lesson folder on and starts a lesson through
    // lessonShell, with no module switch.
    EXPECT_EQ (shell.profile.lessonFolder, "Level/Next/");
    EXPECT_EQ (lessonShell.lessonsStarted, 1);
    EXPECT_TRUE (shell.switches.isEmpty());
}

TEST_F (TaskScreenTest, TheLastLessonHasNoLaunchAndCloseChangesNothing)
{
    giveCourse (true);
    writeFilm();
    makeTask();
    EXPECT_FALSE (task->nextLessonButton->isVisible());
    EXPECT_FALSE (task->nextLessonLabel->isVisible());

    ASSERT_EQ (pollUntilReady(), 24);
    task->buttonClicked (task->xButton.get());

    // With no lesson to move on to, the profile stays on "Tour", yet close still goes home.
    EXPECT_EQ (currentLesson(), "Tour");
    EXPECT_EQ (shell.switches, juce::Array<int> ({ homeModule }));
}

TEST_F (TaskScreenTest, AMissingFilmStillBecomesReadyThenGoesHome)
{
    giveCourse (false);
    makeTask();
    EXPECT_FALSE (task->hasVideo);

    // The count is the same 24 as with a film. The difference is that the abort is reported,
    // nothing is loaded and the screen stays hidden.
    EXPECT_EQ (pollUntilReady(), 24) << "ready, so that the shell records the task as finished";
    EXPECT_EQ (shell.aborts, juce::StringArray ({ "Demonstration is missing" }));
    EXPECT_EQ (getFilm (*task->video).getLoadCount(), 0);
    EXPECT_FALSE (task->isVisible());
    EXPECT_TRUE (eventNames().isEmpty());
}

} // namespace
} // namespace tonequill::test
