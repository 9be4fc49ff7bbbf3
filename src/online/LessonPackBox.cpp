/*
 * Shows the lesson packs found on disk in a drop-down box and has its owner load the chosen one.
 * The list in packs is the base for everything: the core pack first, the other folder names
 * sorted, the download entry last. buildMenu numbers the menu items by their place in that list
 * and choosePack turns the number back into an entry, so the list must not change while the menu
 * is open. Loading, downloading and the question before leaving a module belong to the owner.
 */
#include "LessonPackBox.h"

#include "app/settings/ProgramValues.h"
#include "online/ServiceSettings.h"
#include "ui/alerts/MyAlertWindow.h"
#include "ui/resources/EmbeddedPictures.h"
#include "ui/text/DisplayUpperCase.h"
#include "users/UserProfile.h"

namespace tonequill
{

namespace
{
    const juce::Colour kPlate { 0xff252525 };
    const juce::Colour kLabelTextColour { 0xffd8d8d8 };
    constexpr float kLabelFontHeight = 14.0f;
    constexpr int kLabelRightMargin = 10;       // keeps the name off the arrows
    constexpr float kArrowX = 0.95f;            // the arrows' corner, as proportions of the box
    constexpr float kArrowY = 0.35f;
    constexpr int kDragRepeatMs = 300;          // as the framework's combo box on a click
    constexpr int kMinItemHeight = 12;
    constexpr int kMaxItemHeight = 24;

    juce::String getLabelText (const juce::String& packName)
    {
        return toDisplayUpperCase (TRANS (packName));
    }
}

const juce::String LessonPackBox::downloadEntry ("Download Lesson Packs...");

LessonPackBox::LessonPackBox (const juce::String& name, Owner& ownerToUse)
    : juce::ComboBox (name),
      arrowImage (EmbeddedPictures::get ("presetBoxArrows")),
      label ("lessonPackLabel", {}, this),
      owner (ownerToUse)
{
    label.setFont (juce::Font ("Arial", kLabelFontHeight, juce::Font::plain));
    label.setColour (juce::Label::textColourId, kLabelTextColour);
    label.setMouseClickGrabsKeyboardFocus (false);
    addAndMakeVisible (label);

    // Must come before the label is set, as it puts the core pack at index 0. Nothing is loaded
    // here; only the name is shown.
    scanLessonPacks();
    label.setText (toDisplayUpperCase (packs[0]), juce::dontSendNotification);
}

LessonPackBox::~LessonPackBox() = default;

// Adds to packs without clearing it first.
void LessonPackBox::scanLessonPacks()
{
    const auto challenges = juce::File (contentFolder).getChildFile ("Challenges");
    auto folders = challenges.isDirectory()
                       ? challenges.findChildFiles (juce::File::findDirectories, false, "*")
                       : juce::Array<juce::File>();

    // The list is still built after the message, so the core pack and the download entry are
    // offered even without any folder.
    if (folders.isEmpty())
    {
        MyAlertWindow box (0, TRANS ("Uh Oh! The Lesson Packs are missing"), "close",
                           TRANS ("Please contact " + ServiceSettings::load().getSupportContact() + "."), nullptr, {});
    }

    // The file system lists folders in no useful order.
    juce::StringArray names;
    for (const auto& folder : folders)
        names.add (folder.getFileName());

    std::sort (names.begin(), names.end(), [] (const juce::String& a, const juce::String& b)
    {
        // Names that differ only in case are ordered by a second, exact comparison, so "Blues"
        // comes before "blues" whatever order the disk gave.
        const int caseless = a.compareIgnoreCase (b);
        return caseless != 0 ? caseless < 0 : a.compare (b) < 0;
    });

    // Taking the core pack out and putting it in front lists it once, whether or not its folder
    // was found. Folders b, A and the core pack give: core pack, A, b, download entry.
    names.removeString (kCorePackName);
    packs.addArray (names);
    packs.insert (0, kCorePackName);
    packs.add (downloadEntry);
}

void LessonPackBox::selectLessonPack (const juce::String& packName, bool showLoading)
{
    if (packs.contains (packName))
    {
        // The label takes the new name only once the owner reports success; otherwise the owner is
        // told to load the core pack.
        if (owner.loadLessonPack (packName, showLoading))
            label.setText (getLabelText (packName), juce::sendNotification);
        else
            owner.loadLessonPack (kCorePackName, false);

        return;
    }

    MyAlertWindow box (0, packName + " " + TRANS ("has not been downloaded yet"), "close",
                       TRANS ("Go to Options -> Download Lesson Packs to download now"), nullptr, {});
    owner.loadLessonPack (kCorePackName, showLoading);
}

//==============================================================================
juce::PopupMenu LessonPackBox::buildMenu() const
{
    juce::PopupMenu menu;
    menu.setLookAndFeel (&getLookAndFeel());

    for (int i = 0; i < packs.size(); ++i)
    {
        // Before the first pack after the core one and before the download
        // entry; with only the core pack the two are the one separator.
        if (i == 1 || (i == packs.size() - 1 && i > 1))
            menu.addSeparator();

        const auto& entry = packs[i];
        // Numbers start at 1 because a menu returns 0 when it is closed without a choice.
        menu.addItem (i + 1, TRANS (entry), true, toDisplayUpperCase (entry) == label.getText());
    }

    return menu;
}

void LessonPackBox::choosePack (int result)
{
    // Leaves out the 0 of a dismissed menu and keeps the index below in range: result 3 means
    // packs[2].
    if (result <= 0 || result > packs.size())
        return;

    const auto entry = packs[result - 1];

    // Picking the entry already shown ends here, before the user is asked anything or a pack is
    // loaded again.
    if (toDisplayUpperCase (entry) == label.getText())
        return;

    // This entry is an action, not a pack, so it must not get as far as selectLessonPack.
    if (entry == downloadEntry)
    {
        owner.downloadLessonPacks();
        return;
    }

    if (owner.confirmLeaveModule ("Are you sure you want to change Lesson Packs?", false, true))
        selectLessonPack (entry, true);
}

void LessonPackBox::showPopup()
{
    const auto menu = buildMenu();
    const auto options = juce::PopupMenu::Options()
                             .withTargetComponent (this)
                             .withMinimumWidth (getWidth())
                             .withMaximumNumColumns (1)
                             .withStandardItemHeight (juce::jlimit (kMinItemHeight, kMaxItemHeight, getHeight()));

    // runMenu, when set, stands in for the real menu and supplies the result. showMenu is not
    // const, hence the copy; it returns only when the menu has closed.
    choosePack (runMenu != nullptr ? runMenu (menu, options) : juce::PopupMenu (menu).showMenu (options));
}

// Takes the place of the framework's own handling, so the click opens the menu built here and not
// the combo box's item list.
void LessonPackBox::mouseDown (const juce::MouseEvent&)
{
    setWantsKeyboardFocus (false);
    juce::Desktop::getInstance().beginDragAutoRepeat (kDragRepeatMs);

    // isEnabled is false also while a parent is disabled.
    if (isEnabled())
        showPopup();
}

//==============================================================================
void LessonPackBox::paint (juce::Graphics& g)
{
    g.fillAll (kPlate);
    // In a box of 200 by 20 the picture's top left corner is at 190, 7.
    g.drawImageAt (arrowImage, juce::roundToInt ((float) getWidth() * kArrowX),
                   juce::roundToInt ((float) getHeight() * kArrowY));
}

void LessonPackBox::resized()
{
    // The label ends short of the right edge by the margin plus the picture's width: with a box of
    // 200 and a picture of 8 it is 182 wide.
    label.setBounds (0, 0, getWidth() - kLabelRightMargin - arrowImage.getWidth(), getHeight());
}

} // namespace tonequill
