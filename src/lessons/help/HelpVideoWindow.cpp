/*
 * Keeps a modal window and the content it owns through showing, hiding and hand-back. The
 * constructor ends in showContent, so the window is visible and modal as soon as it exists.
 * Closing only hides it and raises a flag, and the owner, asked last, is left to delete it.
 */
#include "lessons/help/HelpVideoWindow.h"
#include "app/settings/ProgramFlags.h"

namespace tonequill
{

namespace
{
    const juce::Colour kWindowColour { 0xffd3d3d3 };
}

HelpVideoWindow::HelpVideoWindow (HelpVideoOwner& ownerToUse, const juce::String& title, bool nextLessonMode,
                                  std::unique_ptr<VideoBackend> backend)
    : juce::DocumentWindow (title, kWindowColour, minimiseButton | closeButton, true),
      owner (ownerToUse)
{
    constrainer = std::make_unique<juce::ComponentBoundsConstrainer>();
    constrainer->setFixedAspectRatio (kAspectRatio);
    constrainer->setMinimumWidth (kMinimumWidth);
    setConstrainer (constrainer.get());

    // A machine without a display cannot centre anything; the size is enough there.
    if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() != nullptr)
        centreWithSize (HelpVideoComponent::kWidth, HelpVideoComponent::kHeight);
    else
        setSize (HelpVideoComponent::kWidth, HelpVideoComponent::kHeight);

    setResizable (false, false);
    setUsingNativeTitleBar (true);

    content = std::make_unique<HelpVideoComponent> (owner, *this, title, nextLessonMode, std::move (backend));
    showContent (*content);
}

HelpVideoWindow::~HelpVideoWindow()
{
    if (isCurrentlyModal (false))
        exitModalState (0);

    // The base class holds plain pointers to the content and the constrainer, and it outlives this
    // class's members, so both are detached before they are freed.
    clearContentComponent();
    setConstrainer (nullptr);
    constrainer.reset();
    content.reset();
}

void HelpVideoWindow::closeButtonPressed()
{
    content->logExit();
    hideAndLeaveModalState();
    helpVideoClosed = true;
    owner.handBackHelpVideoWindow();
}

void HelpVideoWindow::hideAndLeaveModalState()
{
    // A hidden window that stayed modal would block the main window until the
    // owner's update deletes it.
    exitModalState (0);
    setVisible (false);
}

void HelpVideoWindow::showContent (HelpVideoComponent& contentToShow)
{
    // With true the window takes the content's size, so the content must have its size before it
    // comes here.
    setContentNonOwned (&contentToShow, true);
    setVisible (true);
    enterModalState (true);
}

} // namespace tonequill
