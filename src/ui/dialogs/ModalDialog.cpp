#include "ModalDialog.h"

namespace tonequill
{

void runModalDialog (juce::DialogWindow& window, juce::Component* ownedContent, int width, int height,
                     bool nativeTitleBar)
{
    if (nativeTitleBar)
        window.setUsingNativeTitleBar (true);
    else
        window.setTitleBarHeight (0);

    window.setContentOwned (ownedContent, false);

    // A machine without a screen has no main display: the window then keeps
    // its size at the origin.
    if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() != nullptr)
        window.centreWithSize (width, height);
    else
        window.setSize (width, height);

    window.setResizable (false, false);
    window.setVisible (true);

    window.enterModalState (true, nullptr, false);
    window.toFront (true);
    window.runModalLoop();
}

} // namespace tonequill
