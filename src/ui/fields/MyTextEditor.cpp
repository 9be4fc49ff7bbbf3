/*
 * Sets up a single-line editor that draws a picture as its background and turns Return into a
 * click on the linked button.
 */
#include "MyTextEditor.h"
#include "ui/buttons/MyImageButton.h"
#include "ui/resources/EmbeddedPictures.h"

namespace tonequill
{

MyTextEditor::MyTextEditor (MyImageButton* button, const juce::String& name)
    : juce::TextEditor (name, 0),
      backgroundImage (EmbeddedPictures::get ("textEditorImage")),
      returnButton (button)
{
    setMultiLine (false, true);
    setReturnKeyStartsNewLine (false);
    setReadOnly (false);
    setScrollbarsShown (false);
    setCaretVisible (true);
    setPopupMenuEnabled (true);
    // These colours are fully transparent so that no background, shadow or focus outline of the
    // base editor covers the picture.
    setColour (juce::TextEditor::backgroundColourId, juce::Colour (0x00ffffff));
    setColour (juce::TextEditor::shadowColourId, juce::Colour (0x00000000));
    setColour (juce::TextEditor::focusedOutlineColourId, juce::Colour (0x00000000));
}

MyTextEditor::~MyTextEditor() = default;

void MyTextEditor::paint (juce::Graphics& g)
{
    if (backgroundImage.isValid())
        g.drawImage (backgroundImage, getLocalBounds().toFloat(), juce::RectanglePlacement::stretchToFit);
}

void MyTextEditor::returnPressed()
{
    // The base version is not called, so juce::TextEditor listeners hear nothing of Return.
    if (returnClicksButton && returnButton != nullptr)
        returnButton->triggerClick();
}

} // namespace tonequill
