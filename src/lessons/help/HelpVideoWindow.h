#pragma once

// The help-video window: a modal document window that plays one film at a
// time in its content (HelpVideoComponent). Its close button, EXIT and a
// missing file all end in closeButtonPressed, which hides the window and
// hands it back to its owner; the owner does the work that waited for the
// film and then deletes the window. A second film can be loaded into the open
// window meanwhile; its title and mode stay.
//
// Modal through enterModalState, without a nested loop: the program's
// message loop goes on while it is up. Message thread only.

#include <memory>
#include <juce_gui_basics/juce_gui_basics.h>
#include "lessons/help/HelpVideoComponent.h"

namespace tonequill
{

class HelpVideoWindow : public juce::DocumentWindow
{
public:
    /** Makes the window with its content, centred at 912 x 650, shows it and
        enters its modal state. Give it the film with getContent().loadVideo. */
    HelpVideoWindow (HelpVideoOwner& owner, const juce::String& title, bool nextLessonMode,
                     std::unique_ptr<VideoBackend> backend);

    ~HelpVideoWindow() override;

    /** Logs the exit, hides the window, raises helpVideoClosed and asks the
        owner for its update. */
    void closeButtonPressed() override;

    /** Hides the window, which is modal no longer. */
    void hideAndLeaveModalState();

    /** Takes the content (back) without owning it, fits itself to it and
        becomes modal, taking the keyboard focus. */
    void showContent (HelpVideoComponent& content);

    HelpVideoComponent& getContent() noexcept { return *content; }

    /** The window keeps the picture's aspect ratio (456 / 325) and is at least 400 wide. */
    static constexpr double kAspectRatio = 456.0 / 325.0;
    static constexpr int kMinimumWidth = 400;

private:
    HelpVideoOwner& owner;
    std::unique_ptr<juce::ComponentBoundsConstrainer> constrainer;
    std::unique_ptr<HelpVideoComponent> content;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HelpVideoWindow)
};

} // namespace tonequill
