#include "MyListBox.h"
#include "ui/resources/EmbeddedPictures.h"
#include "ui/resources/EmbeddedTypefaces.h"

namespace tonequill
{

namespace
{
    constexpr float kTickBoxProportion = 0.75f;     // of the row height
    constexpr float kTickBoxX = 2.0f;
    constexpr float kFontProportion = 0.6f;         // of the row height
    constexpr float kUnselectedAlpha = 0.6f;
    constexpr int kTextX = 22;
    constexpr int kTextY = 1;
    constexpr int kTextInset = 4;                   // the text box is this much narrower than the row
    constexpr int kScrollbarRoom = 12;              // the field leaves room at the right for the scrollbar
    constexpr int kFieldTop = 1;
    constexpr int kFieldHeightInset = 3;
}

MyListBox::MyListBox()
    : juce::ListBox ({}, nullptr),
      font (EmbeddedTypefaces::getSans()),
      innerImage (EmbeddedPictures::get ("listInnerImage")),
      frameImage (EmbeddedPictures::get ("listFrameImage"))
{
    setColour (juce::ListBox::backgroundColourId, juce::Colour (0x00ffffff));
    setColour (juce::ListBox::outlineColourId, juce::Colour (0x00ffffff));
}

MyListBox::~MyListBox() = default;

void MyListBox::paint (juce::Graphics& g)
{
    // The base fills the transparent background and brings the rows up to
    // date before the first paint.
    juce::ListBox::paint (g);

    g.drawImage (frameImage, getLocalBounds().toFloat(), juce::RectanglePlacement::stretchToFit);
    g.drawImage (innerImage,
                 juce::Rectangle<int> (0, kFieldTop, getWidth() - kScrollbarRoom, getHeight() - kFieldHeightInset).toFloat(),
                 juce::RectanglePlacement::stretchToFit);
}

void MyListBox::paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool rowIsSelected)
{
    if (row < 0 || row >= itemNames.size())
        return;

    const auto box = kTickBoxProportion * (float) height;
    getLookAndFeel().drawTickBox (g, *this, kTickBoxX, ((float) height - box) / 2.0f, box, box,
                                  rowIsSelected, true, true, false);

    font.setHeight (kFontProportion * (float) height);
    g.setFont (font);

    const auto textColour = findColour (juce::ListBox::textColourId, true);
    const auto alpha = (float) textColour.getAlpha() * (rowIsSelected ? 1.0f : kUnselectedAlpha);
    g.setColour (textColour.withAlpha ((juce::uint8) juce::jmin (255, juce::roundToInt (alpha))));
    g.drawText (itemNames[row], kTextX, kTextY, width - kTextInset, height,
                juce::Justification::centredLeft, true);

    // A ticked row becomes the list's selected row (Return then toggles it)
    // while none is selected. Moving the selection on to every ticked row in
    // turn would make two ticked rows repaint each other without end.
    if (rowIsSelected && getNumSelectedRows() == 0)
        selectRow (row, true, true);
}

} // namespace tonequill
