#pragma once

// The content of the new-user dialog: its background, the heading "Create
// New User", the page with the name field and the help-video switch, and the
// ENTER button, which accepts a name that is not empty. The CANCEL button is
// built but not shown: the dialog is cancelled by closing its window (or
// Escape). Message thread.

#include <memory>
#include <juce_gui_basics/juce_gui_basics.h>
#include "AddUserComponent.h"
#include "ui/buttons/MyImageButton.h"

namespace tonequill
{

class UserComponent : public juce::Component,
                      public juce::Button::Listener,
                      public juce::AsyncUpdater
{
public:
    /** The page writes the name and the help-video choice into the caller's
        variables when the user accepts. */
    UserComponent (bool* helpVideoChoice, juce::String* username);
    ~UserComponent() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    /** ENTER: an empty name is refused with a message and the dialog stays;
        any other text is taken as typed and the window reports acceptance.
        CANCEL: the window reports a cancel. Either way the window is hidden,
        which ends its modal loop. */
    void buttonClicked (juce::Button*) override;

    /** Once the dialog is up: the name field takes the keyboard focus. */
    void handleAsyncUpdate() override;

    //==============================================================================
    juce::Image backgroundImage;                // 587 x 332
    juce::Image enterImage, enterDownImage;     // 107 x 71
    juce::Image cancelImage, cancelDownImage;   // 57 x 33
    std::unique_ptr<juce::Font> titleFont;
    std::unique_ptr<juce::Label> bigLabel;
    std::unique_ptr<MyImageButton> enterButton;
    std::unique_ptr<MyImageButton> cancelButton;
    std::unique_ptr<AddUserComponent> page;

    static constexpr int kWidth = 587;
    static constexpr int kHeight = 332;

private:
    void closeWindow (bool accepted);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (UserComponent)
};

} // namespace tonequill
