#pragma once

// The drop-down box above the table of contents that names the current lesson
// pack and switches to another installed one. The content component creates
// it with the table of contents and lays it out (320 x 28). Message thread only.
//
// Its entries are the folders of the content folder's "Challenges": the core
// pack "The Groundwork" always first (listed even when its folder is
// missing), the other packs sorted by name (ignoring case, then exactly, so
// every machine shows one order), and "Download Lesson Packs..." last.
//
// The box draws itself and its own label and shows its own menu: the
// juce::ComboBox base gives only the component's behaviour, its item list
// stays empty. selectLessonPack is the one way the program makes a pack
// current: from this menu, on opening a user file, at the first run and
// after the download window.

#include <functional>
#include <juce_gui_basics/juce_gui_basics.h>
#include "ui/combos/CustomBox.h"

namespace tonequill
{

class LessonPackBox : public juce::ComboBox,
                      public CustomBox
{
public:
    /** What the box asks of the window it is in (the content component). */
    struct Owner
    {
        virtual ~Owner() = default;

        /** Makes the pack the user's course; false when it was refused. */
        virtual bool loadLessonPack (const juce::String& packName, bool showLoading) = 0;

        /** Asks before the screen shown now is left; true to go on. */
        virtual bool confirmLeaveModule (const juce::String& question, bool goHomeAfter, bool launchHelpVideoAfter) = 0;

        /** Opens the lesson-pack downloads. */
        virtual void downloadLessonPacks() = 0;
    };

    /** Scans the packs; the label shows the core pack. */
    LessonPackBox (const juce::String& name, Owner& owner);
    ~LessonPackBox() override;

    /** Appends the installed packs, with the two fixed entries, to the list.
        Without any pack folder the user is told so. */
    void scanLessonPacks();

    /** A listed pack is loaded (the label then names it), falling back to
        the core pack, without the animation, when it is refused; a pack not
        listed is reported and the core pack loaded instead. */
    void selectLessonPack (const juce::String& packName, bool showLoading);

    /** The menu as it would open now: the entries numbered from 1, the pack
        shown now ticked. */
    juce::PopupMenu buildMenu() const;

    /** What a menu result does: 0 nothing; k takes entry k - 1 (the pack
        shown now: nothing; the download entry: the downloads; another pack:
        after the leave question, that pack with the animation). */
    void choosePack (int result);

    /** Opens the menu at the box and waits for the choice. */
    void showPopup() override;

    /** A press on the box or its label: the menu, while the box and its parents are enabled. */
    void mouseDown (const juce::MouseEvent&) override;

    void paint (juce::Graphics&) override;
    void resized() override;

    /** The text of the download entry, the last one. */
    static const juce::String downloadEntry;

    //==============================================================================
    juce::Image arrowImage;
    CustomBoxLabel label;
    juce::StringArray packs;
    Owner& owner;

    /** Shows the menu and returns the chosen id (0: none); tests answer in its place. */
    std::function<int (const juce::PopupMenu&, const juce::PopupMenu::Options&)> runMenu;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LessonPackBox)
};

} // namespace tonequill
