#pragma once

// The page of the new-user dialog: the name field with its caption and the
// switch that lets help videos start by themselves, on at first. Return in
// the name field clicks the dialog's enter button. The page writes nothing:
// the dialog reads the field and the switch when the user accepts.
// Message thread.

#include <memory>
#include <juce_gui_basics/juce_gui_basics.h>
#include "ui/buttons/ChallengeButton.h"
#include "ui/fields/MyTextEditor.h"

namespace tonequill
{

class MyImageButton;

class AddUserComponent : public juce::Component
{
public:
    /** helpVideoChoice and username are the dialog's caller's, not owned;
        enterButton is the button that Return in the name field clicks. */
    AddUserComponent (bool* helpVideoChoice, juce::String* username, MyImageButton* enterButton);
    ~AddUserComponent() override;

    void resized() override;

    //==============================================================================
    bool* helpVideoChoice;
    juce::String* username;
    std::unique_ptr<MyTextEditor> emailText;
    std::unique_ptr<juce::Label> usernameLabel;
    std::unique_ptr<ChallengeButton> autoHelpButton;
    std::unique_ptr<juce::Label> autoHelpLabel;

    static constexpr int kWidth = 587;
    static constexpr int kHeight = 192;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AddUserComponent)
};

} // namespace tonequill
