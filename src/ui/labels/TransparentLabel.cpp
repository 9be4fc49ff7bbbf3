/*
 * Forwards a press on the label to the owner component's own mouseDown(), or drops it when the
 * owner is null.
 */
#include "TransparentLabel.h"

namespace tonequill
{

TransparentLabel::TransparentLabel (const juce::String& name, const juce::String& text, juce::Component* clickOwner)
    : juce::Label (name, text),
      owner (clickOwner)
{
}

TransparentLabel::~TransparentLabel() = default;

void TransparentLabel::mouseDown (const juce::MouseEvent& event)
{
    if (owner != nullptr)
        owner->mouseDown (event);
}

} // namespace tonequill
