#pragma once

// The base of the settings dialogs' tick-box lists (audio channels, MIDI
// inputs): a list box that is its own model, drawn as a light field inside a
// grey frame, whose rows are a round tick box and a name from itemNames.
// Subclasses give the row count, fill itemNames, decide which rows are
// ticked and call paintListBoxItem to draw a row. Message thread.

#include <juce_gui_basics/juce_gui_basics.h>

namespace tonequill
{

class MyListBox : public juce::ListBox,
                  public juce::ListBoxModel
{
public:
    /** No model yet: the subclass or its builder sets the list's model to the object itself. */
    MyListBox();
    ~MyListBox() override;

    /** The frame, then the field; the rows are drawn over them. */
    void paint (juce::Graphics&) override;

    /** A tick box ticked for a selected row, then the row's name. */
    void paintListBoxItem (int row, juce::Graphics&, int width, int height, bool rowIsSelected) override;

    //==============================================================================
    juce::StringArray itemNames;
    juce::Font font;
    juce::Image innerImage;     // 190 x 66
    juce::Image frameImage;     // 202 x 69

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MyListBox)
};

} // namespace tonequill
