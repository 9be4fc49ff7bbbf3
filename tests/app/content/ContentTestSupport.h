#pragma once

// The content component's tests: a screen that answers as the test says, and
// a fixture with the program's data folders in a temporary folder and a user
// document in memory.

#include <gtest/gtest.h>
#include "app/content/TopComponent.h"
#include "app/settings/ProgramFlags.h"
#include "lessons/Module.h"
#include "users/UserProfile.h"
#include "TemporaryDataFolders.h"

namespace tonequill::test
{

class FakeModule : public Module
{
public:
    int lessonPart = -1;
    bool finished = false;
    bool resumable = false;
    juce::Array<bool> keyboardFocusWishes;
    int focusKeyboardCalls = 0;

    bool isFinished() override { return finished; }
    bool canResumeLater() override { return resumable; }
    int getLessonPart() override { return lessonPart; }
    void setKeyboardWantsFocus (bool wants) override { keyboardFocusWishes.add (wants); }
    void focusKeyboard() override { ++focusKeyboardCalls; }
};

class ContentTest : public TemporaryDataFolders
{
protected:
    void TearDown() override
    {
        sidebarVisible = false;
        moduleLoading = false;
        moduleSwitching = false;
        TemporaryDataFolders::TearDown();
    }

    /** Gives the profile a user document, saved to a file in the temporary folder. */
    void giveUser (TopComponent& content, const juce::String& propsText)
    {
        auto& user = *content.userProfile;
        user.props = juce::parseXML (propsText);
        user.userFile = root.getChildFile ("Ann.tql");
    }

    /** Shows a fake screen of that kind, as the module switch leaves it. */
    static FakeModule& showModule (TopComponent& content, int kind)
    {
        auto module = std::make_unique<FakeModule>();
        auto& fake = *module;
        content.currentModule = std::move (module);
        content.addAndMakeVisible (fake);
        content.moduleType = kind;
        return fake;
    }

    /** Runs the message loop until the condition holds, for at most five seconds. */
    template <typename Condition>
    static bool pumpUntil (Condition condition)
    {
        for (int waited = 0; waited < 5000 && ! condition(); waited += 20)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (20);

        return condition();
    }

    static void pumpFor (int milliseconds)
    {
        juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
    }
};

} // namespace tonequill::test
