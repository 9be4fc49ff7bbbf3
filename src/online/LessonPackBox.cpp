#include "LessonPackBox.h"

namespace tonequill
{

namespace
{
    const juce::Colour kPlate { 0xff252525 };
}

LessonPackBox::LessonPackBox (const juce::String& name)
    : juce::ComboBox (name)
{
}

LessonPackBox::~LessonPackBox() = default;

void LessonPackBox::paint (juce::Graphics& g)
{
    g.fillAll (kPlate);
}

} // namespace tonequill
