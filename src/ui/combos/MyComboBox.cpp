/*
 * Draws the box from pictures: paint() takes the face for matchState, fades it by imageAlpha and
 * lays the arrow over it. A press goes either to the MIDI-learn menu or to the base combo box,
 * never to both.
 */
#include "MyComboBox.h"
#include "ui/buttons/MyImageButton.h"
#include "ui/resources/EmbeddedPictures.h"
#include "ui/widgets/MidiLearnMenu.h"

namespace tonequill
{

namespace
{
    // Where the arrow sits, as proportions of the box's size.
    constexpr float kArrowX = 0.93f;
    constexpr float kArrowY = 0.23f;
}

juce::Image copyWithAlpha (const juce::Image& picture, float alpha)
{
    // A juce::Image shares its pixels when it is copied by value, so the fade below needs
    // createCopy(); working on the argument would fade the owner's picture further at each paint.
    if (! picture.isValid() || alpha >= 1.0f)
        return picture;

    auto copy = picture.createCopy();
    copy.multiplyAllAlphas (alpha);
    return copy;
}

MyComboBox::MyComboBox (const juce::String& name, const PictureSet* faceImages)
    : juce::ComboBox (name),
      images (faceImages),
      arrowImage (EmbeddedPictures::get ("comboArrowImage"))
{
    setJustificationType (juce::Justification::centredLeft);
}

MyComboBox::~MyComboBox() = default;

void MyComboBox::setBoundsFromImage (int x, int y)
{
    setBounds (getBoundsFromPicture (x, y, getPictureForState (images, 0)));
}

void MyComboBox::mouseDown (const juce::MouseEvent& event)
{
    if (MidiLearnMenu::isMenuClick (event))
    {
        MidiLearnMenu::show (*this, parameterIndex, lockState);
        return;
    }

    juce::ComboBox::mouseDown (event);
}

void MyComboBox::paint (juce::Graphics& g)
{
    const auto face = copyWithAlpha (getPictureForState (images, matchState), imageAlpha);

    if (face.isValid())
        g.drawImageWithin (face, 0, 0, getWidth(), kFaceHeight,
                           juce::RectanglePlacement (imagePlacement | juce::RectanglePlacement::xMid
                                                     | juce::RectanglePlacement::yTop));

    // The arrow keeps its own size and only its corner follows the box: at 100 x 25 the corner is
    // (93, 6), since 5.75 rounds to 6.
    if (showArrow && arrowImage.isValid())
        g.drawImageWithin (arrowImage,
                           juce::roundToInt ((float) getWidth() * kArrowX),
                           juce::roundToInt ((float) getHeight() * kArrowY),
                           arrowImage.getWidth(), arrowImage.getHeight(),
                           juce::RectanglePlacement (imagePlacement));
}

void MyComboBox::valueChanged (juce::Value&)
{
    repaint();
}

} // namespace tonequill
