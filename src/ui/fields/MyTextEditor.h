#pragma once

// The program's text box: one line of text drawn over its own picture (a
// light blue field with a dark border; an owner may put another picture in
// its place), on a transparent background, whose Return key clicks a linked
// button, such as a dialog's save or submit button. A caller that wants
// Return to start a new line switches returnClicksButton off. Message thread.

#include <juce_gui_basics/juce_gui_basics.h>

namespace tonequill
{

class MyImageButton;

class MyTextEditor : public juce::TextEditor
{
public:
    /** returnButton may be null: Return then does nothing. */
    MyTextEditor (MyImageButton* returnButton, const juce::String& name);
    ~MyTextEditor() override;

    /** The background picture, stretched over the whole box. */
    void paint (juce::Graphics&) override;

    /** Clicks the linked button (the click arrives later, as a mouse click's does). */
    void returnPressed() override;

    //==============================================================================
    juce::Image backgroundImage;            // 232 x 23
    MyImageButton* returnButton;            // not owned
    bool returnClicksButton = true;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MyTextEditor)
};

} // namespace tonequill
