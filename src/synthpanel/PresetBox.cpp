/*
 * Shows the current preset's name in a combo-style box and turns a click into a loaded preset. A
 * scan fills a catalogue with a folder tree and a flat list; the menu is built from the tree, and
 * the number it returns is looked up in the list. Both must therefore be walked in the same order,
 * with a counter shared by the menu builders supplying the numbers. A choice updates the current
 * path and name, then the label, and last asks the enclosing host to load the file.
 */
#include "PresetBox.h"

#include "ui/resources/EmbeddedPictures.h"
#include "PresetFolders.h"

namespace tonequill
{

namespace
{
    constexpr float kLabelFontHeight = 14.0f;
    const juce::Colour kLabelTextColour { 0xff868686 };
    constexpr int kDragRepeatMs = 300;          // as the framework's combo box on a click
    constexpr int kLabelRightMargin = 10;       // keeps the name off the arrows
    constexpr float kArrowX = 0.92f;            // the arrows' corner, as proportions of the box
    constexpr float kArrowY = 0.3f;
    constexpr int kMinItemHeight = 12;
    constexpr int kMaxItemHeight = 24;
}

PresetBox::PresetBox (const PictureSet* faceImages)
    : MyComboBox ("presetBox", faceImages),
      globalRoot (getFactoryPresetFolder()),
      localRoot (getUserPresetRoot()),
      boxLabel ("presetLabel", {}, this),
      arrowImage (EmbeddedPictures::get ("presetBoxArrows"))
{
    boxLabel.setFont (juce::Font ("Arial", kLabelFontHeight, juce::Font::plain));
    boxLabel.setColour (juce::Label::textColourId, kLabelTextColour);
    boxLabel.setMouseClickGrabsKeyboardFocus (false);
    addAndMakeVisible (boxLabel);

    // The folders are made before the scan, which leaves out a root that is not a directory.
    for (const auto& folder : { localRoot, getUserPresetFolder(), getFavouritesFolder() })
        folder.createDirectory();

    rescan();
}

PresetBox::~PresetBox() = default;

void PresetBox::rescan()
{
    // Tree and list are replaced together, since menu numbers taken from one are used as positions
    // in the other. The current path is kept, so its tick returns if the file is still there.
    catalogue = scanPresetFolders (globalRoot, localRoot);
}

juce::String PresetBox::findPresetPath (const juce::String& name) const
{
    for (const auto& entry : catalogue.list)
        if (entry.name == name)
            return entry.path;

    return {};
}

//==============================================================================
bool PresetBox::addItems (juce::PopupMenu& menu, const juce::XmlElement& element)
{
    bool ticked = false;

    for (auto* preset : element.getChildWithTagNameIterator ("preset"))
    {
        const bool current = preset->getStringAttribute ("path") == currentPresetPath;
        // The counter is raised before use, so numbering starts at 1; the menu returns 0 when it
        // is dismissed.
        menu.addItem (++itemCounter, preset->getStringAttribute ("name"), true, current);
        ticked = ticked || current;
    }

    return ticked;
}

bool PresetBox::addFolderMenus (juce::PopupMenu& menu, const juce::XmlElement& element)
{
    bool ticked = false;

    for (auto* dir : element.getChildWithTagNameIterator ("dir"))
    {
        // The folder's own folders first, then its presets: the list's order.
        juce::PopupMenu folderMenu;
        const bool inFolders = addFolderMenus (folderMenu, *dir);
        // The two calls are kept apart on purpose. Joined in one || expression, a tick found in
        // the sub-folders would skip addItems, losing this folder's presets from the menu and
        // shifting all later numbers.
        const bool inItems = addItems (folderMenu, *dir);
        const bool inside = inFolders || inItems;

        // An empty folder gives an empty sub-menu, which the menu shows disabled.
        menu.addSubMenu (TRANS (dir->getStringAttribute ("name")), folderMenu, true, juce::Image(), inside, 0);
        // The result travels up through the recursion, so every folder on the way to the current
        // preset is ticked too.
        ticked = ticked || inside;
    }

    return ticked;
}

juce::PopupMenu PresetBox::buildMenu()
{
    // Numbered from the tree as it was scanned, so that item k is always
    // list entry k - 1, even when a root has gone since.
    juce::PopupMenu menu;
    menu.setLookAndFeel (&getLookAndFeel());
    itemCounter = 0;

    for (const auto* tag : { "global", "local" })
    {
        // A root left out of the scan has no element and no list entries, so skipping it keeps the
        // numbers in step.
        if (auto* root = catalogue.tree->getChildByName (tag))
        {
            // At a root the presets come before the folders, the reverse of the order inside a
            // folder; the scan does the same. With presets A and B in the root and C in a folder,
            // the items are A 1, B 2 and C 3.
            addItems (menu, *root);
            addFolderMenus (menu, *root);
        }
    }

    return menu;
}

void PresetBox::choosePreset (int result)
{
    if (result <= 0)
        return;

    const auto index = (size_t) (result - 1);
    // A number beyond the list gives an empty entry, which clears the name and passes an empty
    // path to the host.
    const auto entry = index < catalogue.list.size() ? catalogue.list[index] : PresetEntry();

    // Path and name are set before the label, whose change notice may reach listeners that read
    // them.
    currentPresetPath = entry.path;
    currentPresetName = entry.name;
    boxLabel.setText (entry.name, juce::sendNotification);

    if (auto* screen = findParentComponentOfClass<PresetBoxHost>())
        screen->loadPresetFile (entry.path);
}

void PresetBox::showPopup()
{
    auto menu = buildMenu();
    // Items are as tall as the box within limits: a height of 21 stays 21, 40 becomes 24 and 8
    // becomes 12.
    const auto options = juce::PopupMenu::Options()
                             .withTargetComponent (this)
                             .withMinimumWidth (getWidth())
                             .withMaximumNumColumns (1)
                             .withStandardItemHeight (juce::jlimit (kMinItemHeight, kMaxItemHeight, getHeight()));

    choosePreset (menu.showMenu (options));
}

void PresetBox::mouseDown (const juce::MouseEvent&)
{
    setWantsKeyboardFocus (false);
    juce::Desktop::getInstance().beginDragAutoRepeat (kDragRepeatMs);

    // isEnabled is false also while a parent is disabled.
    if (isEnabled())
        showPopup();
}

//==============================================================================
void PresetBox::paint (juce::Graphics& g)
{
    MyComboBox::paint (g);

    // The target has the picture's own size, so the arrows are not scaled. In a box of 200 x 30
    // their corner is at 184, 9.
    if (arrowImage.isValid())
        g.drawImageWithin (arrowImage, juce::roundToInt ((float) getWidth() * kArrowX),
                           juce::roundToInt ((float) getHeight() * kArrowY), arrowImage.getWidth(),
                           arrowImage.getHeight(),
                           juce::RectanglePlacement::centred | juce::RectanglePlacement::onlyReduceInSize);
}

void PresetBox::resized()
{
    MyComboBox::resized();
    boxLabel.setBounds (0, 0, getWidth() - kLabelRightMargin, getHeight());
}

} // namespace tonequill
