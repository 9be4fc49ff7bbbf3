// The course's screens in the content component: Home as the module of
// kind 1 with the user's greeting, and the table of contents' GO reaching the
// module switch through the content component.

#include <gtest/gtest.h>
#include "ContentTestSupport.h"
#include "../../ui/UiTestHelpers.h"
#include "lessons/HomeComponent.h"
#include "lessons/SidebarRows.h"
#include "users/ContentPaths.h"

namespace tonequill::test
{
namespace
{

// Checks what the user sees of the course in the content component: Home's texts and bounds, and
// the way from a lesson's GO button to its screen. The fixture builds a user of two levels whose
// saved lesson is already finished, so that the saved lesson and the first unfinished one differ.
// Each test installs that user before it sets up the sidebar, then switches to Home and waits for
// it, because screens appear through the message loop.
class CourseScreensTest : public ContentTest
{
protected:
    void giveTwoLevelUser (TopComponent& content)
    {
        giveUser (content, R"(<props username="Ann" currentSection="Pack" currentLevel="L1" currentLesson="One" sidebarIsVisible="true">
  <master><section name="Pack" totalLessons="4">
    <level name="L1" path="Level1" totalStars="6">
      <lesson name="One" path="One" finished="true" ul="true" score="2"/>
      <lesson name="Two" path="Two" type="quiz" finished="false" ul="true"/>
    </level>
    <level name="L2" path="Level2" totalStars="6">
      <lesson name="Three" path="Three" finished="false" ul="false"/>
      <lesson name="Four" path="Four" finished="false" ul="false"/>
    </level>
  </section></master></props>)");
        auto& user = *content.userProfile;
        user.installDocument (std::move (user.props));
        user.locateCurrentSection();
        user.locateCurrentLesson();
    }

    // Null means that the module is not Home or that it did not become visible in time, so callers
    // must check the result before using it.
    static HomeComponent* showHome (TopComponent& content)
    {
        content.setModule (homeModule, false);
        auto* home = dynamic_cast<HomeComponent*> (content.currentModule.get());
        return home != nullptr && pumpUntil ([home] { return home->isVisible(); }) ? home : nullptr;
    }
};

TEST_F (CourseScreensTest, HomeGreetsTheUserAndNamesTheFirstUnfinishedLesson)
{
    TopComponent content (nullptr);
    skipStart (content);
    giveTwoLevelUser (content);
    content.setUpSidebar();
    content.fitWindowToSidebar();

    auto* home = showHome (content);
    ASSERT_NE (home, nullptr);

    EXPECT_EQ (content.statusLabel->getText(), "Hey Ann");
    EXPECT_EQ (content.guideLabel->getText(), "Click the \"Start Lesson\" button to begin.");
    // "One" is the saved lesson but has finished="true", so Home names "Two".
    EXPECT_EQ (home->lessonNameLabel->getText(), "Two");
    // One of the four lessons has finished="true", and the section's totalLessons is 4.
    EXPECT_EQ (home->lessonCountLabel->getText(), "1/4") << "the roll-up ran before Home read it";
    EXPECT_EQ (home->getBounds(), juce::Rectangle<int> (335, 53, 652, 561));
    EXPECT_TRUE (content.sidebar->getTree().getRootItem()->getSubItem (0)->isOpen()) << "the current lesson is shown";

    saveScreenshot (render (content), "homeInWindow");
}

TEST_F (CourseScreensTest, GoInTheTableOfContentsOpensTheLessonsScreen)
{
    TopComponent content (nullptr);
    skipStart (content);
    giveAudioOutput (content);
    giveTwoLevelUser (content);
    content.setUpSidebar();
    ASSERT_NE (showHome (content), nullptr);

    // The quiz's content, so that the switch takes it.
    content.userProfile->setCurrentLesson ("L1", "Two");
    // The index path is derived from the user's current lesson, which is why "Two" is made current
    // just before this and "One" again afterwards. Without the way back, the last check would hold
    // even if GO changed nothing.
    const juce::File index (getChallengeIndexFile (*content.userProfile));
    ASSERT_TRUE (index.getParentDirectory().createDirectory());
    ASSERT_TRUE (index.replaceWithText ("<quiz/>"));
    content.userProfile->setCurrentLesson ("L1", "One");

    auto& tree = content.sidebar->getTree();
    auto* quizItem = tree.getRootItem()->getSubItem (0)->getSubItem (1);
    // The tree makes its row components while messages are pumped, so the row may not exist yet.
    ASSERT_TRUE (pumpUntil ([&] { return tree.getItemComponent (quizItem) != nullptr; }));
    auto* row = dynamic_cast<OVTreeLessonComp*> (tree.getItemComponent (quizItem)->getChildComponent (0));
    ASSERT_NE (row, nullptr);

    row->goButton->triggerClick();
    ASSERT_TRUE (pumpUntil ([&] { return content.moduleType == quizModule; }));

    EXPECT_TRUE (launchedFromContents);
    EXPECT_TRUE (lessonInProgress);
    EXPECT_EQ (content.userProfile->props->getStringAttribute ("currentLesson"), "Two");
}

} // namespace
} // namespace tonequill::test
