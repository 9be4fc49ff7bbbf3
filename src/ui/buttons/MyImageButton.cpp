/*
 * Sets the pictures of image buttons and derives button bounds from a picture's size.
 */
#include "MyImageButton.h"

namespace tonequill
{

void showButtonPictures (juce::ImageButton& button, const juce::Image& normal, const juce::Image& down)
{
    const auto none = juce::Colours::transparentBlack;
    // The leading flags mean, in order: resize the button now, rescale the images with it, keep
    // their proportions. The closing 0.0f is the alpha threshold for hits.
    button.setImages (false, true, true,
                      normal, 1.0f, none,
                      normal, 1.0f, none,
                      down, 1.0f, none,
                      0.0f);
}

juce::Rectangle<int> getBoundsFromPicture (int x, int y, const juce::Image& picture)
{
    if (! picture.isValid())
        return { x, y, 0, 0 };

    return { x, y, picture.getWidth(), picture.getHeight() };
}

MyImageButton::MyImageButton (const juce::String& name)
    : juce::ImageButton (name)
{
}

MyImageButton::~MyImageButton() = default;

// Needs the pictures to be set first: without a normal picture the button becomes 0 x 0.
void MyImageButton::setBoundsFromImage (int x, int y)
{
    setBounds (getBoundsFromPicture (x, y, getNormalImage()));
}

} // namespace tonequill
