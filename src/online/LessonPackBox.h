#pragma once

// The drop-down box above the table of contents that names the current lesson
// pack. The content component creates it with the table of contents and lays
// it out (320 x 28). Message thread only.
//
// For now it draws its dark plate; the list of installed packs and the menu
// come with the lesson packs.

#include <juce_gui_basics/juce_gui_basics.h>

namespace tonequill
{

class LessonPackBox : public juce::ComboBox
{
public:
    explicit LessonPackBox (const juce::String& name);
    ~LessonPackBox() override;

    void paint (juce::Graphics&) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LessonPackBox)
};

} // namespace tonequill
