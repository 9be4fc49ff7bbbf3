/*
 * Runs a whole question inside the constructor, either in a real modal window or through a
 * responder that stands in for the user. With a responder installed, the constructor passes it the
 * request, stores its answer and returns before building any content. Otherwise it creates the
 * content component, places the window and blocks in runModalLoop until the window is hidden. The
 * responder is one shared static that ScopedAlertResponder swaps in and puts back, so nested
 * scopes must end in reverse order.
 */
#include "MyAlertWindow.h"
#include "MyAlertComponent.h"
#include <utility>

namespace tonequill
{

namespace
{
    const juce::Colour kWindowColour { 0xaa000000 };
}

MyAlertWindow::Responder& MyAlertWindow::getResponder()
{
    static Responder responder;
    return responder;
}

MyAlertWindow::Responder MyAlertWindow::setResponder (Responder responder)
{
    return std::exchange (getResponder(), std::move (responder));
}

MyAlertWindow::MyAlertWindow (int twoButtons, const juce::String& title, const juce::String& yesKeyword,
                              const juce::String& message, bool* resultFlag, const juce::String& noKeyword)
    : juce::DialogWindow ({}, kWindowColour, true, getResponder() == nullptr),
      result (resultFlag)
{
    if (auto& responder = getResponder())
    {
        const auto answer = responder ({ twoButtons != 0, title, yesKeyword, message, noKeyword });

        if (result != nullptr && answer != Answer::dismissed)
            *result = answer == Answer::yes;

        return;
    }

    auto* content = new MyAlertComponent (twoButtons != 0, title, yesKeyword, message, noKeyword);

    setTitleBarHeight (0);
    // The window owns the content from here on; false keeps it from resizing itself to the
    // content.
    setContentOwned (content, false);

    // A machine without a screen has no main display: the box then keeps its
    // size at the origin.
    const juce::Rectangle<int> size (MyAlertComponent::kBoxWidth, MyAlertComponent::kBoxHeight);

    // For a user area of 1920 x 1040 at the origin, the box lands at x 667, y 412.
    if (auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay())
        setBounds (size.withCentre (display->userArea.getCentre()));
    else
        setBounds (size);

    setResizable (false, false);
    setVisible (true);
    setOpaque (false);
    // The last argument keeps JUCE from deleting the window on dismissal, since it belongs to the
    // caller.
    enterModalState (true, nullptr, false);
    toFront (true);
    runModalLoop();
}

MyAlertWindow::~MyAlertWindow() = default;

void MyAlertWindow::closeButtonPressed()
{
    setVisible (false);
}

//==============================================================================
ScopedAlertResponder::ScopedAlertResponder (MyAlertWindow::Responder responder)
    : previous (MyAlertWindow::setResponder (std::move (responder)))
{
}

ScopedAlertResponder::~ScopedAlertResponder()
{
    MyAlertWindow::setResponder (std::move (previous));
}

} // namespace tonequill
