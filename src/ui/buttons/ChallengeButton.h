#pragma once

// The small lamp switch of the preferences and other dialogs: light teal when
// on, dark when off, each with a pressed form; a click toggles it. Its
// builder shows the first state with showOnImage or showOffImage. Message
// thread.

#include <juce_gui_basics/juce_gui_basics.h>

namespace tonequill
{

class ChallengeButton : public juce::ImageButton
{
public:
    explicit ChallengeButton (const juce::String& name);
    ~ChallengeButton() override;

    /** Bounds at (x, y) with the size of the on picture. */
    void setBoundsFromImage (int x, int y);

    /** All three states show the on or the off lamp. */
    void showOnImage();
    void showOffImage();

    /** Shows the lamp for the new state, then sets it, notifying listeners. */
    void setToggle (bool on);

    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

    //==============================================================================
    juce::Image onImage, offPressedImage, offImage, onPressedImage;     // 15 x 18 each

private:
    void showStateImage();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ChallengeButton)
};

} // namespace tonequill
