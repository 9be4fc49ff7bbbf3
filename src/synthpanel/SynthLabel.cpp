/*
 * Hands the name and text to juce::Label and adds no behaviour.
 */
#include "SynthLabel.h"

namespace tonequill
{

SynthLabel::SynthLabel (const juce::String& name, const juce::String& text)
    : juce::Label (name, text)
{
}

SynthLabel::~SynthLabel() = default;

} // namespace tonequill
