#pragma once

// The screen of a task lesson (ModuleType taskModule): the lesson's film in
// the demonstration player, its name, a close button and, unless the lesson
// is the last of its section, LAUNCH for the next lesson. The shell records
// a task as finished as soon as its screen is shown, so leaving it in any
// way moves the user on.
//
// The screen is ready on its 24th readiness poll (about 1.4 s at the shell's
// 60 ms), and then starts its film by itself. A task whose film is missing
// still becomes ready, then goes Home with "Demonstration is missing".
//
// Message thread only.

#include <memory>
#include "ui/buttons/MyImageButton.h"
#include "ui/screens/Module.h"
#include "LessonShell.h"
#include "MyVideoComponent.h"

namespace tonequill
{

class TaskComponent : public Module,
                      public juce::Button::Listener
{
public:
    /** The film of the owner's current lesson. */
    explicit TaskComponent (LessonShell& owner);
    ~TaskComponent() override;

    /** The player follows the screen. */
    void setVisible (bool shouldBeVisible) override;

    bool isReady() override;
    void start() override;

    void buttonClicked (juce::Button*) override;
    void resized() override;

    //==============================================================================
    LessonShell& owner;
    std::unique_ptr<MyVideoComponent> video;
    std::unique_ptr<juce::Label> lessonLabel;
    std::unique_ptr<MyImageButton> xButton;
    std::unique_ptr<MyImageButton> nextLessonButton;
    std::unique_ptr<juce::Label> nextLessonLabel;
    bool hasVideo = true;
    int readyTicks = 0;
    juce::String demonstrationFile;
    juce::Image closeImage, closePressedImage;      // 30 x 31
    juce::Image launchImage, launchPressedImage;    // 57 x 32

    /** Polls answered false before the screen starts. */
    static constexpr int kPollsBeforeReady = 23;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TaskComponent)
};

} // namespace tonequill
