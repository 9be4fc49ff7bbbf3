#pragma once

// What the tests of the Home screen, the result panel and the table of
// contents share: a user file opened into a profile (UserFileTest), a content
// component that records what the screens ask of it, and the program's flags
// put back to their start values around every test.

#include "../../users/UserFileTestSupport.h"
#include "../../ui/UiTestHelpers.h"
#include "app/settings/ProgramFlags.h"
#include "lessons/CourseHost.h"
#include "lessons/SidebarComponent.h"
#include "ui/resources/EmbeddedPictures.h"

namespace tonequill::test
{

/** Answers the leave question as told and records every call. */
class RecordingCourseHost : public CourseHost
{
public:
    explicit RecordingCourseHost (UserProfile& profileToUse) : profile (profileToUse) {}

    UserProfile& getUserProfile() override { return profile; }

    void setStatusText (const juce::String& text, juce::NotificationType) override { statusText = text; }
    void abortToHome (const juce::String& message) override { aborts.add (message); }

    bool confirmLeaveModule (const juce::String& question, bool goHomeAfter, bool launchHelpVideoAfter) override
    {
        questions.add (question);
        lastGoHomeAfter = goHomeAfter;
        lastHelpVideoFlag = launchHelpVideoAfter;
        if (whileAsking)
            whileAsking();
        return leaveAnswer;
    }

    void setModule (int type, bool launchHelpVideo) override
    {
        modulesSet.add (type);
        lastHelpVideoFlag = launchHelpVideo;
    }

    void startCurrentLesson() override { ++lessonsStarted; }

    void refreshSidebar() override
    {
        ++sidebarRefreshes;
        if (sidebar != nullptr)
            sidebar->refresh();
    }

    juce::URL getSharePageUrl() override { return sharePage; }

    UserProfile& profile;
    SidebarComponent* sidebar = nullptr;
    juce::URL sharePage { "https://share.example/scripts/share/share.php" };
    bool leaveAnswer = true;
    std::function<void()> whileAsking;

    juce::String statusText;
    juce::StringArray questions, aborts;
    juce::Array<int> modulesSet;
    bool lastGoHomeAfter = false;
    bool lastHelpVideoFlag = false;
    int lessonsStarted = 0;
    int sidebarRefreshes = 0;
};

/** A user file test with the recording host and the flags reset. */
class CourseScreenTest : public UserFileTest
{
protected:
    std::unique_ptr<RecordingCourseHost> host;

    void SetUp() override
    {
        UserFileTest::SetUp();
        resetFlags();
        host = std::make_unique<RecordingCourseHost> (*profile);
    }

    void TearDown() override
    {
        host.reset();
        resetFlags();
        UserFileTest::TearDown();
    }

    static void resetFlags()
    {
        moduleSwitching = false;
        moduleLoading = false;
        lessonInProgress = false;
        launchedFromContents = false;
    }

    /** Runs the message loop, for JUCE's tree to lay out its rows. */
    static void pump (int milliseconds = 30)
    {
        juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
    }

    /** Whether the user file on disk was written since it was deleted: the
        file is deleted now and the function asks afterwards. */
    struct WriteWatch
    {
        explicit WriteWatch (const juce::File& fileToWatch) : file (fileToWatch) { file.deleteFile(); }
        bool written() const { return file.existsAsFile(); }
        juce::File file;
    };
};

/** The colour a picture has at a point, for comparing with a render. */
inline juce::Colour pixelOf (const char* picture, int x, int y)
{
    return EmbeddedPictures::get (picture).getPixelAt (x, y);
}

} // namespace tonequill::test
