/*
 * Passes a press on the label on to the CustomBox it was given, and drops it when that pointer is
 * null.
 */
#include "CustomBox.h"

namespace tonequill
{

CustomBoxLabel::CustomBoxLabel (const juce::String& name, const juce::String& text, CustomBox* ownerBox)
    : juce::Label (name, text),
      box (ownerBox)
{
}

CustomBoxLabel::~CustomBoxLabel() = default;

void CustomBoxLabel::mouseDown (const juce::MouseEvent& event)
{
    if (box != nullptr)
        box->mouseDown (event);
}

} // namespace tonequill
