#pragma once

// The rows of the table of contents, made by its tree items when they come
// into view and deleted when the rows are rebuilt (every rebuild makes new
// rows, so every GO button is armed and normal again). A row keeps only its
// element and reads its attributes at every paint, so scores, locks and marks
// never lag behind the user file. Rows reach the content component through
// the sidebar they sit in. Message thread only.
//
// Counts come from the user file, which is outside input: a level's star bar
// fills at most its 40 columns and a lesson row draws at most 3 stars.

#include <memory>
#include "SidebarComponent.h"
#include "ui/buttons/MyImageButton.h"

namespace tonequill
{

/** The columns of a level's star bar that show score / totalStars of its
    barWidth columns: none while totalStars is 0 or less; a share above 0 and
    below one column shows one; any other is truncated, at most barWidth. */
int getStarBarFill (double score, double totalStars, int barWidth);

/** The earned stars a lesson row draws for its "score": 0 to 3. */
int getLessonStarsShown (int score);

/** A row's shade by its level's index among the section's levels: odd dark,
    even (or -1, not found) light. */
juce::Colour getRowShade (int levelIndex);

/** The shade of the separator on a row of the given shade. */
juce::Colour getOtherShade (juce::Colour shade);

//==============================================================================
/** A GO button that cannot be pressed while disarmed. */
class GoButton : public MyImageButton
{
public:
    explicit GoButton (const juce::String& name);

    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

    bool armed = true;
};

/** A lesson row's name: a press, drag or release on it is one on the row. */
class LessonLabel : public juce::Label
{
public:
    LessonLabel (const juce::String& name, juce::Component& row);

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

    juce::Component& owner;
};

/** A level row's name: a press on it is one on the row. */
class SidebarLabel : public juce::Label
{
public:
    SidebarLabel (const juce::String& name, juce::Component& row);

    void mouseDown (const juce::MouseEvent&) override;

    juce::Component& owner;
};

//==============================================================================
/** The row of a level: its arrow, name and star bar. A press anywhere on it
    opens or closes the level and scrolls its last lesson into view. */
class OVTreeLevelComp : public juce::Component
{
public:
    OVTreeLevelComp (OVTreeViewItem& item, juce::XmlElement& level);
    ~OVTreeLevelComp() override;

    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;

    static constexpr int kStarBarX = 258, kStarBarY = 8;

    juce::Image closedArrow, openArrow, barBack, barFill, barGloss;
    std::unique_ptr<SidebarLabel> nameLabel;
    OVTreeViewItem& item;
    juce::XmlElement& level;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OVTreeLevelComp)
};

/** The row of a lesson: GO or a padlock, the name, the stars, the mark of a
    challenge left half done and the dot of a lesson from another pack. */
class OVTreeLessonComp : public juce::Component,
                         public juce::Button::Listener
{
public:
    OVTreeLessonComp (OVTreeViewItem& item, juce::XmlElement& lesson);
    ~OVTreeLessonComp() override;

    /** A popup-menu press (the right button, or with control) opens the lock menu. */
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override {}
    void mouseUp (const juce::MouseEvent&) override {}
    void paint (juce::Graphics&) override;
    void resized() override;

    /** GO: ignored during a screen switch; otherwise asks the content
        component whether the shown screen may be left and on yes makes this
        lesson current and opens it. */
    void buttonClicked (juce::Button*) override;

    /** The menu of one item, "Lock Lesson" or "Unlock Lesson", opened asynchronously. */
    void showLockMenu();

    /** The menu's result for the row, which is null when the row was deleted
        meanwhile: toggles "ul", rebuilds the rows and saves the user file. */
    static void lockMenuFinished (int result, OVTreeLessonComp* row);

    /** Whether the lesson is the current one, open on a screen and unfinished. */
    bool isActiveLesson() const;

    static constexpr int kStarsX = 259, kStarsY = 7;
    static constexpr int kFirstStarX = 257, kStarStep = 14, kStarY = 6;
    static constexpr int kProgressMarkX = 240, kProgressMarkY = 7;
    static constexpr int kPadlockX = 26, kPadlockY = 5;

    juce::XmlElement& lesson;
    std::unique_ptr<LessonLabel> nameLabel;
    juce::Image goImage, goActiveImage, padlock, emptyStars, star, progressMark;
    std::unique_ptr<GoButton> goButton;
    OVTreeViewItem& item;
    OVTreeViewItem* levelItem;

private:
    void showGoPictures (bool active);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OVTreeLessonComp)
};

} // namespace tonequill
