/*
 * Shows the current section of the user's course as a tree that fills itself on demand: setUser
 * makes a root item over the section, opening an item adds its children, and refresh empties and
 * refills the levels. Items hold references into the user's document, so isLive compares the
 * root's element with the shared currentSectionXml and keeps rows from reading a document that was
 * replaced. Scroll requests queue as element addresses and are carried out in handleAsyncUpdate,
 * after the tree has laid out its rows.
 */
#include "SidebarComponent.h"

#include "SidebarRows.h"
#include "ui/resources/EmbeddedPictures.h"
#include "users/UserProfile.h"

namespace tonequill
{

namespace
{
    const juce::Colour kFill { 0xff363636 };
    const juce::Rectangle<int> kTreeBounds { 3, 1, 320, 603 };
    const juce::Rectangle<int> kEdgeBounds { 310, 0, 9, 207 };

    /** Rows are laid out by the tree's own update, usually the message before
        ours; a few more rounds are allowed before a scroll is given up. */
    constexpr int kMostLayoutWaits = 8;

    // A child without "integration" is listed as it is; one with it must name the pack being
    // studied. While "Scales" is studied, an integrated child with the lessonPack "Chords" is left
    // out.
    bool isListed (const juce::XmlElement& child, const juce::String& currentSectionName)
    {
        return ! child.hasAttribute ("integration") || child.getStringAttribute ("lessonPack") == currentSectionName;
    }
}

//==============================================================================
OVTreeViewItem::OVTreeViewItem (juce::XmlElement& elementToShow)
    : element (elementToShow),
      name (elementToShow.getStringAttribute ("name"))
{
}

OVTreeViewItem::~OVTreeViewItem() = default;

SidebarComponent* OVTreeViewItem::getSidebar() const
{
    auto* view = getOwnerView();
    return view != nullptr ? dynamic_cast<SidebarComponent*> (view->getParentComponent()) : nullptr;
}

bool OVTreeViewItem::isLive() const
{
    const auto* sidebar = getSidebar();
    return sidebar != nullptr && sidebar->isShowingCurrentSection();
}

bool OVTreeViewItem::mightContainSubItems()
{
    return isLive() && element.getNumChildElements() > 0;
}

juce::String OVTreeViewItem::getUniqueName() const
{
    return element.getTagName();
}

void OVTreeViewItem::itemOpennessChanged (bool isNowOpen)
{
    // Children are added once and kept when the item closes, so opening it again keeps the same
    // items; refresh clears them first to get new ones.
    if (! isNowOpen || getNumSubItems() > 0 || ! isLive())
        return;

    const auto& section = getSidebar()->getCurrentSectionName();

    for (auto* child : element.getChildIterator())
        if (isListed (*child, section))
            addSubItem (new OVTreeViewItem (*child));
}

int OVTreeViewItem::getItemWidth() const  { return kWidth; }
int OVTreeViewItem::getItemHeight() const { return kHeight; }

std::unique_ptr<juce::Component> OVTreeViewItem::createItemComponent()
{
    if (! isLive())
        return nullptr;

    if (element.getTagName() == "level")
        return std::make_unique<OVTreeLevelComp> (*this, element);

    if (element.getTagName() == "lesson")
        return std::make_unique<OVTreeLessonComp> (*this, element);

    return nullptr;
}

juce::var OVTreeViewItem::getDragSourceDescription()
{
    return "TreeView Items";
}

//==============================================================================
SidebarComponent::SidebarComponent (UserProfile& userToShow, CourseHost* hostToUse)
    : user (&userToShow),
      host (hostToUse)
{
    setWantsKeyboardFocus (false);
    setMouseClickGrabsKeyboardFocus (false);

    tree = std::make_unique<juce::TreeView> (juce::String());
    addAndMakeVisible (*tree);
    // The tree has to be a child of this component by now: opening the root asks isLive, which
    // finds the sidebar through the tree's parent, and without it no level would be added.
    setUser (userToShow);

    tree->setRootItemVisible (false);
    tree->setOpenCloseButtonsVisible (false);
    tree->setIndentSize (0);
    tree->setWantsKeyboardFocus (false);
    tree->setMouseClickGrabsKeyboardFocus (false);

    auto* viewport = tree->getViewport();
    viewport->setScrollBarsShown (true, false);
    viewport->setScrollBarThickness (kScrollbarThickness);
    auto& bar = viewport->getVerticalScrollBar();
    bar.setAutoHide (false);
    bar.setName ("sidebarScrollbar");

    edge = EmbeddedPictures::get ("tocEdge");
}

SidebarComponent::~SidebarComponent()
{
    cancelPendingUpdate();
    // The tree view does not own its root item, so it is deleted here.
    tree->deleteRootItem();
}

void SidebarComponent::setUser (UserProfile& userToShow)
{
    user = &userToShow;
    // Set before the root opens, because itemOpennessChanged filters the levels by this name.
    currentSectionName = getCurrentSection (user->props.get());
    pendingScrolls.clear();

    tree->deleteRootItem();

    if (currentSectionXml != nullptr)
    {
        // Attached before it is opened: an item outside a tree has no owner view and would count
        // as not live.
        tree->setRootItem (new OVTreeViewItem (*currentSectionXml));
        tree->getRootItem()->setOpen (true);
    }
}

bool SidebarComponent::isShowingCurrentSection() const noexcept
{
    const auto* root = dynamic_cast<const OVTreeViewItem*> (tree->getRootItem());
    // Only addresses are compared, so the test holds even when the root's element is gone.
    return root != nullptr && currentSectionXml != nullptr && &root->element == currentSectionXml;
}

void SidebarComponent::refresh()
{
    auto* root = tree->getRootItem();
    if (root == nullptr)
        return;

    for (int i = 0; i < root->getNumSubItems(); ++i)
    {
        auto* level = root->getSubItem (i);
        level->clearSubItems();
        // Called directly, since the openness itself does not change and setOpen would do nothing.
        // An open level refills at once, a closed one stays empty until it is opened.
        level->itemOpennessChanged (level->isOpen());
    }

    root->treeHasChanged();
}

void SidebarComponent::showCurrentLesson()
{
    auto* root = tree->getRootItem();
    if (root == nullptr || currentLevelXml == nullptr || ! isShowingCurrentSection())
        return;

    const auto levelName = currentLevelXml->getStringAttribute ("name");
    const auto lessonName = currentLessonXml != nullptr ? currentLessonXml->getStringAttribute ("name") : juce::String();

    for (int i = 0; i < root->getNumSubItems(); ++i)
    {
        auto* level = dynamic_cast<OVTreeViewItem*> (root->getSubItem (i));
        if (level == nullptr || level->element.getStringAttribute ("name") != levelName)
            continue;

        // Opening creates the lesson items, so it has to come before the loop over them.
        level->setOpen (true);
        scrollIntoView (level->element);

        for (int j = 0; j < level->getNumSubItems(); ++j)
            if (auto* lesson = dynamic_cast<OVTreeViewItem*> (level->getSubItem (j));
                lesson != nullptr && currentLessonXml != nullptr && lesson->element.getStringAttribute ("name") == lessonName)
                scrollIntoView (lesson->element);
    }
}

void SidebarComponent::scrollIntoView (const juce::XmlElement& element)
{
    pendingScrolls.add (&element);
    // A new request starts the count of waits again for the whole queue.
    layoutWaits = 0;
    triggerAsyncUpdate();
}

OVTreeViewItem* SidebarComponent::findItemFor (const juce::XmlElement* element) const
{
    auto* root = tree->getRootItem();
    if (root == nullptr)
        return nullptr;

    for (int i = 0; i < root->getNumSubItems(); ++i)
    {
        auto* level = dynamic_cast<OVTreeViewItem*> (root->getSubItem (i));
        if (level == nullptr)
            continue;

        if (&level->element == element)
            return level;

        for (int j = 0; j < level->getNumSubItems(); ++j)
            if (auto* lesson = dynamic_cast<OVTreeViewItem*> (level->getSubItem (j)); lesson != nullptr && &lesson->element == element)
                return lesson;
    }

    return nullptr;
}

void SidebarComponent::handleAsyncUpdate()
{
    // The tree has laid its rows out once its content is as tall as its rows.
    auto* content = tree->getViewport()->getViewedComponent();
    const auto rowsHeight = tree->getNumRowsInTree() * OVTreeViewItem::kHeight;

    // Ten rows should give a content height of 250. Until the heights agree the update posts
    // itself again, at most eight times per count; after that the scrolls are tried on the layout
    // as it stands.
    if (content != nullptr && content->getHeight() != rowsHeight && layoutWaits++ < kMostLayoutWaits)
    {
        triggerAsyncUpdate();
        return;
    }

    // Items are looked up only now, as a refresh since the request may have replaced them; an
    // element without an item is skipped.
    for (const auto* element : pendingScrolls)
        if (auto* item = findItemFor (element))
            tree->scrollToKeepItemVisible (item);

    pendingScrolls.clear();
}

void SidebarComponent::paint (juce::Graphics& g)
{
    g.setColour (kFill);
    g.fillRect (0, 0, kFillWidth, kFillHeight);
    g.drawImage (edge, kEdgeBounds.toFloat(), juce::RectanglePlacement::stretchToFit);
}

void SidebarComponent::resized()
{
    tree->setBounds (kTreeBounds);
}

} // namespace tonequill
