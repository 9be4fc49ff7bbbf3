/*
 * Shows a choice as a small picture on the box's face and as pictures with text in a popup menu.
 * The items list holds what is drawn, while the underlying juce::ComboBox holds the ids and the
 * selection, so addItem and clearItems change both. A press builds the menu from items, waits for
 * the choice and selects its id; paint then finds the item with that id. The items only point at
 * their pictures, which must outlive them.
 */
#include "ComboImageBox.h"
#include "ui/widgets/MidiLearnMenu.h"

namespace tonequill
{

namespace
{
    constexpr int kPulseItem = 1;               // the pulse wave is always the second item
    constexpr float kWideAbove = 0.38f;         // pulse widths above this show the square icon
    constexpr float kMediumAbove = 0.19f;       // above this the medium one, else the thin one
    constexpr int kDragRepeatMs = 300;
    constexpr int kSmallestItemHeight = 12;
    constexpr int kLargestItemHeight = 24;
    constexpr int kEmptyItemId = 1;

    // Where the selected item's picture sits on the face.
    const juce::Rectangle<int> kItemPictureArea { 9, 7, 18, 11 };
}

ComboImageBox::ComboImageBox (const juce::String& name, const PictureSet* faceImages,
                              const PulseWidthIcons* pulseIcons)
    : MyComboBox (name, faceImages),
      pulseWidthIcons (pulseIcons)
{
}

ComboImageBox::~ComboImageBox() = default;

// An item without a picture goes to the base box alone: it can be selected by id but is missing
// from the popup. This also keeps null pointers out of items, whose pictures are dereferenced
// unchecked elsewhere.
void ComboImageBox::addItem (const juce::Image* picture, const juce::String& text, int itemId)
{
    if (picture != nullptr)
        items.push_back ({ picture, text, itemId, true });

    // juce::ComboBox reserves id 0 for "nothing selected". The text is blank because the real one
    // lives in items.
    if (itemId != 0)
        juce::ComboBox::addItem (" ", itemId);
}

void ComboImageBox::clearItems()
{
    items.clear();
    // Index 0 is the wide icon, so the refilled second item should start with that picture: a wide
    // pulse width then matches this index and changes nothing.
    pulseWidthIconIndex = 0;
    clear (juce::dontSendNotification);
}

void ComboImageBox::setPulseWidthIcon (float pulseWidth)
{
    if (items.size() <= (size_t) kPulseItem || pulseWidthIcons == nullptr)
        return;

    // Both limits are exclusive: 0.5 gives 0, 0.25 gives 1, 0.1 gives 2, and exactly 0.38 still
    // gives 1.
    const auto index = pulseWidth > kWideAbove ? 0 : (pulseWidth > kMediumAbove ? 1 : 2);

    if (index == pulseWidthIconIndex)
        return;

    pulseWidthIconIndex = index;
    items[(size_t) kPulseItem].picture = &(*pulseWidthIcons)[(size_t) index];
    repaint();
}

void ComboImageBox::mouseDown (const juce::MouseEvent& event)
{
    if (MidiLearnMenu::isMenuClick (event))
    {
        MyComboBox::mouseDown (event);
        return;
    }

    beginDragAutoRepeat (kDragRepeatMs);

    // isEnabled is false when any parent is disabled.
    if (isEnabled())
        showPopup();
}

void ComboImageBox::paint (juce::Graphics& g)
{
    MyComboBox::paint (g);

    const auto selected = getSelectedId();

    for (const auto& item : items)
    {
        if (item.id != selected)
            continue;

        const auto picture = copyWithAlpha (*item.picture, imageAlpha);

        if (picture.isValid())
            g.drawImageWithin (picture, kItemPictureArea.getX(), kItemPictureArea.getY(),
                               kItemPictureArea.getWidth(), kItemPictureArea.getHeight(),
                               juce::RectanglePlacement::xLeft | juce::RectanglePlacement::yMid
                                   | juce::RectanglePlacement::onlyReduceInSize);
        // Stops at the first match, so of two items sharing an id the earlier one is drawn.
        return;
    }
}

juce::PopupMenu ComboImageBox::buildPopupMenu()
{
    juce::PopupMenu menu;
    menu.setLookAndFeel (&getLookAndFeel());

    for (const auto& item : items)
        menu.addItem (item.id, item.text, item.enabled, true, *item.picture);

    // A juce::PopupMenu without items opens no window; this disabled entry gives it something to
    // show that cannot be chosen.
    if (items.empty())
        menu.addItem (kEmptyItemId, "nuthin", false);

    return menu;
}

juce::PopupMenu::Options ComboImageBox::getPopupOptions()
{
    // Rows follow the box's height within 12 to 24 pixels: a height of 18 is kept, 30 becomes 24.
    return juce::PopupMenu::Options()
        .withTargetComponent (this)
        .withItemThatMustBeVisible (0)
        .withMinimumWidth (getWidth())
        .withMaximumNumColumns (1)
        .withStandardItemHeight (juce::jlimit (kSmallestItemHeight, kLargestItemHeight, getHeight()));
}

void ComboImageBox::showPopup()
{
    // showMenu blocks while the menu is open, and the box may be deleted meanwhile.
    const SafePointer<ComboImageBox> self (this);
    const auto result = buildPopupMenu().showMenu (getPopupOptions());

    // A result of 0 means the menu was dismissed, so the selection stays. Listeners hear of a new
    // one later, outside this mouse handler.
    if (self != nullptr && result > 0)
        setSelectedId (result, juce::sendNotificationAsync);
}

} // namespace tonequill
