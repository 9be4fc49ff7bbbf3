// Loading a lesson pack from the shell's side, with the real help-video
// window on a fake film: the way Home ("Loading" or at once), the launch
// film of a first load, and a refused pack's alert followed by the core pack.

#include "ContentTestSupport.h"
#include "UserTestSupport.h"
#include "app/settings/ProgramFlags.h"
#include "app/window/MainWindow.h"
#include "lessons/help/HelpVideoComponent.h"
#include "online/DownloadWindow.h"
#include "online/LessonPackBox.h"

using namespace tonequill;
using namespace tonequill::test;

namespace
{
    // Three kinds of pack are on disk for each test: the core course, Bass with a launch film, and
    // Lead, which is refused because of the minimum version it names.
    class LessonPackLoadTest : public ContentTest
    {
    protected:
        BoxRecorder boxes;

        void SetUp() override
        {
            ContentTest::SetUp();
            installWoodblock();
            installCoreCourse();

            // Bass adds a lesson to the core pack's first level and has its launch film.
            writePack ("Bass", "<master name=\"Bass\" trueLessonPack=\"The Groundwork\"><level id=\"100\">"
                               "<lesson name=\"Extra Bass\" path=\"01 Extra\" id=\"250\" type=\"challenge\" ul=\"false\" finished=\"false\"/>"
                               "</level></master>");
            // The launch film lies in the pack's own demonstrations folder and needs its sound
            // track beside it.
            touch (contentFolder + "Demonstrations/Bass/Launch.mp4");
            touch (contentFolder + "Demonstrations/Bass/Launch.mp3");
            writePack ("Lead", "<master name=\"Lead\" minimumTonequillVersion=\"16504\"/>");
        }

        // Static, so that the lambda in the download test can call it without capturing the
        // fixture.
        static void writePack (const juce::String& name, const juce::String& text)
        {
            const juce::File master (contentFolder + "Challenges/" + name + "/Master.xml");
            // A failed ASSERT leaves only this helper, not the test that called it.
            ASSERT_TRUE (master.getParentDirectory().createDirectory());
            ASSERT_TRUE (master.replaceWithText (text));
        }

        /** Ann in the core pack, with the sidebar and the box set up. */
        void openAnn (TopComponent& content)
        {
            giveUser (content, userFileText ("username=\"Ann\" currentSection=\"The Groundwork\""));
            auto& user = *content.userProfile;
            user.installDocument (std::move (user.props));
            user.locateCurrentSection();
            // Saved now, so the file on disk already holds this user when a test reads it. The
            // sidebar comes last, when the profile is complete.
            ASSERT_TRUE (user.save());
            content.setUpSidebar();
        }
    };
}

TEST_F (LessonPackLoadTest, AChosenPackGoesHomeThroughLoadingAndPlaysItsFilmOnlyTheFirstTime)
{
    MainWindow window;
    auto& content = window.getContent();
    skipStart (content);
    giveAudioOutput (content);
    useFakeFilms (content);
    openAnn (content);
    auto& synth = showModule (content, standaloneModule);
    auto& box = *content.lessonPackBox;
    // The core pack leads, the others follow by name, and the download entry closes the list.
    ASSERT_EQ (box.packs, juce::StringArray ({ "The Groundwork", "Bass", "Lead", "Download Lesson Packs..." }));

    // From the menu: the shown screen is hidden while "Loading" runs on to Home.
    const auto synthGone = synth.deleted;
    box.selectLessonPack ("Bass", true);

    // Only the start is compared, as the animation adds characters behind the word.
    EXPECT_TRUE (content.statusText.startsWith ("Loading"));
    EXPECT_TRUE (content.isTimerRunning (TopComponent::packLoadingTimer));
    // Hidden but still in place: the old screen is deleted later, when Home takes over.
    EXPECT_FALSE (synth.isVisible());
    EXPECT_EQ (box.label.getText(), "BASS");
    ASSERT_NE (content.helpVideoWindow, nullptr) << "the launch film";
    EXPECT_EQ (content.helpVideoWindow->getName(), "Bass");
    EXPECT_FALSE (content.helpVideoWindow->getContent().nextLessonMode);

    // The greeting replaces "Loading" when the animation has run out, so it marks the arrival at
    // Home.
    ASSERT_TRUE (pumpUntil ([&] { return content.statusText == "Hey Ann"; }));
    // The screen is gone by now and its reference is dead, so the flag is read through the copy
    // taken before the load.
    EXPECT_TRUE (*synthGone);
    EXPECT_EQ (content.moduleType, homeModule);
    EXPECT_FALSE (content.isTimerRunning (TopComponent::packLoadingTimer));
    EXPECT_EQ (content.userProfile->props->getStringAttribute ("currentSection"), "Bass");
    // Closed first, so that a window found after the second load could only be a new one.
    ASSERT_TRUE (closeHelpVideo (content));

    // Again, at once: Home without "Loading", and no second film.
    showModule (content, standaloneModule);
    // With false, the change is complete when the call returns, and nothing needs pumping.
    box.selectLessonPack ("Bass", false);
    EXPECT_EQ (content.moduleType, homeModule);
    EXPECT_EQ (content.statusText, "Hey Ann");
    EXPECT_EQ (content.helpVideoWindow, nullptr);
    EXPECT_TRUE (boxes.asked.empty());
}

TEST_F (LessonPackLoadTest, ARefusedPackIsToldAndTheCorePackOpensAtOnce)
{
    MainWindow window;
    auto& content = window.getContent();
    skipStart (content);
    giveAudioOutput (content);
    useFakeFilms (content);
    openAnn (content);
    const auto before = content.userProfile->userFile.loadFileAsString();
    auto& box = *content.lessonPackBox;

    // The animation is asked for, but the refusal drops it and opens the core pack directly.
    box.selectLessonPack ("Lead", true);

    // An ASSERT, because the next lines index the first box and would read past the end of an
    // empty list.
    ASSERT_EQ (boxes.titles(), juce::StringArray ({ "Please update Tonequill" }));
    EXPECT_TRUE (boxes.asked[0].message.startsWith ("You'll need the latest version of Tonequill to launch Lead. "));
    EXPECT_FALSE (boxes.asked[0].twoButtons);
    EXPECT_EQ (content.moduleType, homeModule) << "the core pack, without the animation";
    EXPECT_FALSE (content.isTimerRunning (TopComponent::packLoadingTimer));
    EXPECT_EQ (content.userProfile->props->getStringAttribute ("currentSection"), "The Groundwork");
    EXPECT_EQ (box.label.getText(), "THE GROUNDWORK");
    EXPECT_EQ (content.helpVideoWindow, nullptr);
    // The pack that really opened is recorded in the file, and the refused one leaves no trace
    // there.
    EXPECT_TRUE (content.userProfile->userFile.loadFileAsString().contains ("<pack name=\"The Groundwork\"/>"));
    EXPECT_FALSE (content.userProfile->userFile.loadFileAsString().contains ("Lead")) << before;
}

TEST_F (LessonPackLoadTest, AfterTheDownloadWindowThePackJustInstalledIsListedAndOpens)
{
    MainWindow window;
    auto& content = window.getContent();
    skipStart (content);
    giveAudioOutput (content);
    useFakeFilms (content);
    openAnn (content);
    auto& box = *content.lessonPackBox;

    // While the window is up, Arp arrives and a row makes it ready to open.
    content.downloadWindowRunner = [] (DownloadWindow& downloads)
    {
        writePack ("Arp", "<master name=\"Arp\"/>");
        // This global names the pack to open once the window is done with; the pack's file is
        // written first, so it can be found.
        lastDownloadedPack = "Arp";
        downloads.setVisible (false);
    };
    content.openDownloadWindow ("launchDownload", "<packs/>");

    // Read again from disk after the window: Arp wasn't there when the box was set up, and it
    // takes its place by name before Bass.
    EXPECT_EQ (box.packs, juce::StringArray ({ "The Groundwork", "Arp", "Bass", "Lead", "Download Lesson Packs..." }));
    EXPECT_EQ (box.label.getText(), "ARP");
    // The section changes at once, while the way Home is still running its animation.
    EXPECT_EQ (content.userProfile->props->getStringAttribute ("currentSection"), "Arp");
    EXPECT_TRUE (content.isTimerRunning (TopComponent::packLoadingTimer)) << "with the animation";
    // Emptied after use, so the same pack isn't opened again after the next download window.
    EXPECT_TRUE (lastDownloadedPack.isEmpty());
}
