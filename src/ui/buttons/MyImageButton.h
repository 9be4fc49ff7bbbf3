#pragma once

// Picture buttons take their size from their pictures: layout code gives a
// position only. MyImageButton is the plain one, the button of the message
// box and of most screens; the helpers here give every picture button of the
// program its pictures the same way. Message thread.

#include <juce_gui_basics/juce_gui_basics.h>

namespace tonequill
{

/** Shows a picture pair on an image button: normal and mouse-over the first,
    pressed the second, each fully opaque without overlay colour; the button
    is not resized to them, they are rescaled with the button keeping their
    proportions, and clicks count anywhere in the button. */
void showButtonPictures (juce::ImageButton& button, const juce::Image& normal, const juce::Image& down);

/** A picture's size at (x, y); 0 x 0 when there is no picture. */
juce::Rectangle<int> getBoundsFromPicture (int x, int y, const juce::Image& picture);

class MyImageButton : public juce::ImageButton
{
public:
    explicit MyImageButton (const juce::String& name);
    ~MyImageButton() override;

    /** Bounds at (x, y) with the size of the button's current normal picture. */
    void setBoundsFromImage (int x, int y);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MyImageButton)
};

} // namespace tonequill
