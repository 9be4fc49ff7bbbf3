/*
 * Draws the level and lesson rows of the sidebar's tree and carries out their clicks. The rows
 * keep references to the user's elements and read scores and locks again at paint time, so a
 * change shows with the next repaint; before reading or acting they ask the item's isLive. A click
 * on a level toggles it and queues a scroll, while the lock menu and GO change the user's data
 * through the sidebar and the host. Those two can outlive the row that began them, so they check
 * for it after waiting and take what they need before a rebuild.
 */
#include "SidebarRows.h"

#include "CourseHost.h"
#include "app/settings/ProgramFlags.h"
#include "ui/resources/EmbeddedPictures.h"
#include "users/CourseTree.h"
#include "users/UserProfile.h"

namespace tonequill
{

namespace
{
    const juce::Colour kDarkShade  { 0xff363636 };
    const juce::Colour kLightShade { 0xff464646 };
    const juce::Colour kNameColour { 0xffd8d8d8 };
    const juce::Colour kDotColour  { 0xffffffff };

    constexpr float kNameFontHeight = 13.0f;
    constexpr int kArrowX = 5;
    constexpr float kArrowHeightShare = 0.35f;
    constexpr int kDotX = 7, kDotSize = 5;
    constexpr float kDotHeightShare = 0.4f;
    const juce::Rectangle<int> kSeparator { 16, 0, 294, 1 };
    const juce::Rectangle<int> kLevelNameBounds { 14, 1, 232, 24 };
    const juce::Rectangle<int> kLessonNameBounds { 45, 1, 192, 24 };
    const juce::Rectangle<int> kGoBounds { 16, 5, 30, 19 };

    void setUpName (juce::Label& label, const juce::String& text)
    {
        label.setText (text, juce::dontSendNotification);
        label.setFont (juce::Font ("Arial", kNameFontHeight, juce::Font::plain));
        label.setJustificationType (juce::Justification::centredLeft);
        label.setEditable (false, false, false);
        label.setColour (juce::Label::textColourId, kNameColour);
        label.setColour (juce::Label::backgroundColourId, juce::Colours::transparentBlack);
        label.setWantsKeyboardFocus (false);
        label.setMouseClickGrabsKeyboardFocus (false);
    }

    /** The index of a level's item among the section's levels, or -1. */
    int indexAmongLevels (const juce::TreeViewItem* levelItem)
    {
        if (levelItem == nullptr)
            return -1;

        if (auto* root = levelItem->getParentItem())
            for (int i = 0; i < root->getNumSubItems(); ++i)
                if (root->getSubItem (i) == levelItem)
                    return i;

        return -1;
    }

    void fillShade (juce::Graphics& g, juce::Colour shade, int height)
    {
        g.setColour (shade);
        g.fillRect (0, 0, OVTreeViewItem::kWidth, height);
    }
}

//==============================================================================
int getStarBarFill (double score, double totalStars, int barWidth)
{
    // Guards the division; a level with no stars to earn shows an empty bar.
    if (totalStars <= 0.0 || barWidth <= 0)
        return 0;

    const auto columns = (float) barWidth * (float) (score / totalStars);

    // A first star stays visible however long the level: 1 of 300 on a bar 100 wide is 0.33
    // columns, which would truncate to 0 and is drawn as 1.
    if (columns > 0.0f && columns < 1.0f)
        return 1;

    // Keeps the fill inside the picture: more stars than the total give the full width, a negative
    // score none. 45 of 60 on 100 columns gives 75.
    return (int) juce::jlimit (0.0f, (float) barWidth, columns);
}

int getLessonStarsShown (int score)
{
    return juce::jlimit (0, kMaxLessonStars, score);
}

juce::Colour getRowShade (int levelIndex)
{
    // Levels alternate from light at index 0 to dark at 1, and -1 for no level is light as well. A
    // lesson passes its level's index, so it shares that level's shade.
    return levelIndex >= 0 && levelIndex % 2 == 1 ? kDarkShade : kLightShade;
}

juce::Colour getOtherShade (juce::Colour shade)
{
    return shade == kDarkShade ? kLightShade : kDarkShade;
}

//==============================================================================
GoButton::GoButton (const juce::String& name)
    : MyImageButton (name)
{
}

void GoButton::mouseDown (const juce::MouseEvent& e)
{
    // Disarmed, the button stays visible but swallows the press, so no mouse click reaches the
    // row's buttonClicked.
    if (armed)
        MyImageButton::mouseDown (e);
}

void GoButton::mouseUp (const juce::MouseEvent& e)
{
    if (armed)
        MyImageButton::mouseUp (e);
}

LessonLabel::LessonLabel (const juce::String& name, juce::Component& row)
    : juce::Label (name), owner (row)
{
}

// The label covers much of the row and would keep the mouse to itself; events are passed on in the
// row's coordinates, so a popup click on the name opens the lock menu.
void LessonLabel::mouseDown (const juce::MouseEvent& e) { owner.mouseDown (e.getEventRelativeTo (&owner)); }
void LessonLabel::mouseDrag (const juce::MouseEvent& e) { owner.mouseDrag (e.getEventRelativeTo (&owner)); }
void LessonLabel::mouseUp (const juce::MouseEvent& e)   { owner.mouseUp (e.getEventRelativeTo (&owner)); }

SidebarLabel::SidebarLabel (const juce::String& name, juce::Component& row)
    : juce::Label (name), owner (row)
{
}

void SidebarLabel::mouseDown (const juce::MouseEvent& e) { owner.mouseDown (e.getEventRelativeTo (&owner)); }

//==============================================================================
OVTreeLevelComp::OVTreeLevelComp (OVTreeViewItem& itemToShow, juce::XmlElement& levelToShow)
    : item (itemToShow), level (levelToShow)
{
    setName ("level");
    setWantsKeyboardFocus (false);
    setMouseClickGrabsKeyboardFocus (false);

    nameLabel = std::make_unique<SidebarLabel> ("nameLabel", *this);
    setUpName (*nameLabel, TRANS (level.getStringAttribute ("name")));
    addAndMakeVisible (*nameLabel);

    closedArrow = EmbeddedPictures::get ("tocArrowClosed");
    openArrow = EmbeddedPictures::get ("tocArrowOpen");
    barBack = EmbeddedPictures::get ("tocStarBarBack");
    barFill = EmbeddedPictures::get ("tocStarBarFill");
    barGloss = EmbeddedPictures::get ("tocStarBarGloss");

    repaint();
    setSize (OVTreeViewItem::kWidth, OVTreeViewItem::kHeight);
}

OVTreeLevelComp::~OVTreeLevelComp() = default;

void OVTreeLevelComp::resized()
{
    nameLabel->setBounds (kLevelNameBounds);
}

void OVTreeLevelComp::paint (juce::Graphics& g)
{
    const auto h = getHeight();
    // Painted even when the item is not live, since the shade depends on the tree and not on the
    // element.
    fillShade (g, getRowShade (indexAmongLevels (&item)), h);

    if (! item.isLive())
        return;

    g.drawImageAt (item.isOpen() ? openArrow : closedArrow, kArrowX, juce::roundToInt ((float) h * kArrowHeightShare));

    g.drawImageAt (barBack, kStarBarX, kStarBarY);
    const auto filled = getStarBarFill (level.getDoubleAttribute ("score"), level.getDoubleAttribute ("totalStars"),
                                        barBack.getWidth());
    // The left part of the fill picture is copied at its own size, not squeezed, and the gloss
    // goes on last, over fill and back.
    if (filled > 0)
        g.drawImage (barFill, kStarBarX, kStarBarY, filled, barFill.getHeight(), 0, 0, filled, barFill.getHeight());
    g.drawImageAt (barGloss, kStarBarX, kStarBarY);
}

void OVTreeLevelComp::mouseDown (const juce::MouseEvent&)
{
    if (! item.isLive())
        return;

    item.setOpen (! item.isOpen());

    // Read after the toggle, because a first opening creates the lessons. Scrolling to the last of
    // them brings the opened list into view; scrollIntoView waits for the layout, as new rows have
    // no position yet.
    const auto count = item.getNumSubItems();
    if (auto* sidebar = item.getSidebar(); sidebar != nullptr && count > 0)
        if (auto* last = dynamic_cast<OVTreeViewItem*> (item.getSubItem (count - 1)))
            sidebar->scrollIntoView (last->element);
}

//==============================================================================
OVTreeLessonComp::OVTreeLessonComp (OVTreeViewItem& itemToShow, juce::XmlElement& lessonToShow)
    : lesson (lessonToShow),
      item (itemToShow),
      levelItem (dynamic_cast<OVTreeViewItem*> (itemToShow.getParentItem()))
{
    setName ("lesson");
    setWantsKeyboardFocus (false);
    setMouseClickGrabsKeyboardFocus (false);

    goImage = EmbeddedPictures::get ("tocGo");
    goActiveImage = EmbeddedPictures::get ("tocGoActive");
    padlock = EmbeddedPictures::get ("tocPadlock");
    emptyStars = EmbeddedPictures::get ("tocEmptyStars");
    star = EmbeddedPictures::get ("tocStar");
    progressMark = EmbeddedPictures::get ("tocProgressMark");

    nameLabel = std::make_unique<LessonLabel> ("nameLabel", *this);
    setUpName (*nameLabel, lesson.getStringAttribute ("name"));
    addAndMakeVisible (*nameLabel);

    goButton = std::make_unique<GoButton> ("goButton");
    showGoPictures (false);
    goButton->setWantsKeyboardFocus (false);
    goButton->setMouseClickGrabsKeyboardFocus (false);
    addAndMakeVisible (*goButton);
    goButton->addListener (this);
}

OVTreeLessonComp::~OVTreeLessonComp() = default;

void OVTreeLessonComp::showGoPictures (bool active)
{
    showButtonPictures (*goButton, active ? goActiveImage : goImage, goActiveImage);
}

void OVTreeLessonComp::resized()
{
    nameLabel->setBounds (kLessonNameBounds);
    goButton->setBounds (kGoBounds);
}

bool OVTreeLessonComp::isActiveLesson() const
{
    // The level's name has to match too, since another level may hold a lesson of the same name.
    return lessonInProgress && currentLessonXml != nullptr && currentLevelXml != nullptr
        && lesson.getStringAttribute ("name") == currentLessonXml->getStringAttribute ("name")
        && levelItem != nullptr
        && levelItem->element.getStringAttribute ("name") == currentLevelXml->getStringAttribute ("name");
}

void OVTreeLessonComp::paint (juce::Graphics& g)
{
    const auto h = getHeight();
    const auto shade = getRowShade (indexAmongLevels (levelItem));
    fillShade (g, shade, h);

    if (! item.isLive())
        return;

    // The dot needs a lessonPack that differs from the current section; a lesson without the
    // attribute gets none. In a row 25 high it sits at y = 10.
    if (lesson.hasAttribute ("lessonPack") && currentSectionXml != nullptr
        && lesson.getStringAttribute ("lessonPack") != currentSectionXml->getStringAttribute ("name"))
    {
        g.setColour (kDotColour);
        g.fillEllipse ((float) kDotX, (float) juce::roundToInt ((float) h * kDotHeightShare), (float) kDotSize, (float) kDotSize);
    }

    g.setColour (getOtherShade (shade));
    g.fillRect (kSeparator);

    // The armed flag lets this happen once instead of at each paint. Painting only switches to the
    // active look; the way back is a rebuilt row or a declined leave question.
    if (isActiveLesson() && goButton->armed)
    {
        showGoPictures (true);
        goButton->armed = false;
    }

    if (lesson.getStringAttribute ("type") != "task")
    {
        g.drawImageAt (emptyStars, kStarsX, kStarsY);
        for (int i = 0; i < getLessonStarsShown (lesson.getIntAttribute ("score")); ++i)
            g.drawImageAt (star, kFirstStarX + kStarStep * i, kStarY);
    }

    if (findChildWithTag (&lesson, "progress") != nullptr)
        g.drawImageAt (progressMark, kProgressMarkX, kProgressMarkY);

    // Only the exact text "false" locks; a lesson without the attribute is open.
    const auto locked = lesson.getStringAttribute ("ul") == "false";

    // Equal means out of step: visible while locked, or hidden while unlocked. Changing it only
    // then avoids asking for another repaint from within each paint.
    if (goButton->isVisible() == locked)
        goButton->setVisible (! locked);

    if (locked)
        g.drawImageAt (padlock, kPadlockX, kPadlockY);
}

void OVTreeLessonComp::mouseDown (const juce::MouseEvent& e)
{
    if (e.mods.isPopupMenu())
        showLockMenu();
}

void OVTreeLessonComp::showLockMenu()
{
    if (! item.isLive())
        return;

    juce::PopupMenu menu;
    menu.addItem (1, lesson.getStringAttribute ("ul") != "false" ? TRANS ("Lock Lesson") : TRANS ("Unlock Lesson"));
    // The call returns at once and the row can be deleted while the menu is open; forComponent
    // then passes null instead of this row.
    menu.showMenuAsync (juce::PopupMenu::Options(), juce::ModalCallbackFunction::forComponent (lockMenuFinished, this));
}

void OVTreeLessonComp::lockMenuFinished (int result, OVTreeLessonComp* row)
{
    // 0 is a menu closed without a choice. The row is tested before its item is touched, and the
    // document may have been replaced while the menu was up.
    if (result == 0 || row == nullptr || ! row->item.isLive())
        return;

    auto& element = row->lesson;
    // A missing attribute counts as unlocked, so the first toggle writes "false".
    element.setAttribute ("ul", element.getStringAttribute ("ul") == "false" ? "true" : "false");

    // The rebuild deletes this row: what the save needs is taken first.
    auto* sidebar = row->item.getSidebar();
    auto& user = sidebar->getUser();
    sidebar->refresh();
    user.save();
}

void OVTreeLessonComp::buttonClicked (juce::Button* button)
{
    if (button != goButton.get() || moduleSwitching || ! item.isLive())
        return;

    auto* sidebar = item.getSidebar();
    auto* host = sidebar->getHost();
    if (host == nullptr)
        return;

    // Pressed-looking and deaf while the question is up.
    showGoPictures (true);
    goButton->armed = false;

    // The question can outlast this row: the pointer turns null if the row is deleted before the
    // answer.
    const juce::Component::SafePointer<OVTreeLessonComp> self (this);
    const auto leave = host->confirmLeaveModule ("Are you sure you want to launch this lesson?", false, true);

    // The pointer is tested first, because item is a member of the row and cannot be reached once
    // the row is gone.
    if (self == nullptr || ! item.isLive())
        return;

    // Only staying makes the button usable again; on leaving it stays deaf, since the rows are
    // about to be rebuilt.
    if (! leave)
    {
        showGoPictures (false);
        goButton->armed = true;
        return;
    }

    // Setting the lesson saves, and the switch rebuilds the rows, this one
    // among them: everything is read first and the switch comes last.
    const auto levelName = levelItem != nullptr ? levelItem->name : juce::String();
    const auto lessonName = lesson.getStringAttribute ("name");
    const auto type = getModuleTypeForLesson (lesson.getStringAttribute ("type"));
    auto& tree = sidebar->getTree();

    sidebar->getUser().setCurrentLesson (levelName, lessonName);

    if (auto* root = tree.getRootItem())
        root->treeHasChanged();

    launchedFromContents = true;
    host->setModule (type, true);
}

} // namespace tonequill
