/*
 * Sends presses, drags and releases to the parent while passThrough is on; a label without a
 * parent then drops them.
 */
#include "PassThruLabel.h"

namespace tonequill
{

PassThruLabel::PassThruLabel (const juce::String& name, const juce::String& text)
    : juce::Label (name, text)
{
}

PassThruLabel::~PassThruLabel() = default;

void PassThruLabel::mouseDown (const juce::MouseEvent& event)
{
    // The event goes on unchanged, so its position is still measured from the label, not from the
    // parent.
    if (auto* parent = getParentComponent(); passThrough && parent != nullptr)
        parent->mouseDown (event);
}

void PassThruLabel::mouseDrag (const juce::MouseEvent& event)
{
    if (auto* parent = getParentComponent(); passThrough && parent != nullptr)
        parent->mouseDrag (event);
}

void PassThruLabel::mouseUp (const juce::MouseEvent& event)
{
    if (! passThrough)
    {
        juce::Label::mouseUp (event);
        return;
    }

    if (auto* parent = getParentComponent())
        parent->mouseUp (event);
}

} // namespace tonequill
