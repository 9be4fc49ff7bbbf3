/*
 * Shows a clickable caption with an arrow and keeps the folded state that the settings panel's
 * layout depends on. A click flips the state, rebuilds the arrow path and then makes the panel lay
 * itself out again, while painting just fills the path built last.
 */
#include "AdvancedSettingsComponent.h"

namespace tonequill
{

namespace
{
    const juce::Rectangle<int> kLabelBounds { 10, 5, 174, 22 };
    constexpr float kLabelFontHeight = 12.0f;
    const juce::Colour kLabelColour { 0xff434343 };
    const juce::Colour kArrowColour { 0xff808080 };

    // The arrow's corners: pointing down while open, right while folded.
    const juce::Point<float> kOpenArrow[] { { 3.0f, 12.0f }, { 13.0f, 12.0f }, { 8.0f, 20.0f } };
    const juce::Point<float> kFoldedArrow[] { { 4.0f, 11.0f }, { 13.0f, 15.0f }, { 4.0f, 20.0f } };
}

AdvancedSettingsComponent::AdvancedSettingsComponent (juce::Component* settingsPanel)
    : advancedLabel ("advancedLabel", TRANS ("Advanced Audio Settings"), this),
      panel (settingsPanel)
{
    addAndMakeVisible (advancedLabel);
    advancedLabel.setFont (juce::Font ("Arial", kLabelFontHeight, juce::Font::plain));
    advancedLabel.setJustificationType (juce::Justification::centredLeft);
    advancedLabel.setEditable (false, false, false);
    advancedLabel.setColour (juce::Label::textColourId, kLabelColour);
    advancedLabel.setColour (juce::TextEditor::textColourId, juce::Colours::black);
    advancedLabel.setColour (juce::TextEditor::backgroundColourId, juce::Colour (0x00000000));
}

AdvancedSettingsComponent::~AdvancedSettingsComponent() = default;

void AdvancedSettingsComponent::mouseDown (const juce::MouseEvent&)
{
    expanded = ! expanded;
    // Called directly because a click does not change this component's size, so JUCE would not
    // call it; it must follow the flip, since it picks the arrow from the new state.
    resized();
    repaint();

    if (panel != nullptr)
        panel->resized();
}

void AdvancedSettingsComponent::resized()
{
    advancedLabel.setBounds (kLabelBounds);

    const auto& corners = expanded ? kOpenArrow : kFoldedArrow;
    // addTriangle appends to the path, so without clearing, the previous arrow would be filled
    // along with the new one.
    arrowPath.clear();
    arrowPath.addTriangle (corners[0], corners[1], corners[2]);
}

void AdvancedSettingsComponent::paint (juce::Graphics& g)
{
    g.setColour (kArrowColour);
    g.fillPath (arrowPath);
}

} // namespace tonequill
