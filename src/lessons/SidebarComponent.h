#pragma once

// The table of contents at the left edge of the main window: the current
// section (lesson pack) of the user's course as a list of levels, each of
// which opens to show its lessons. A level row shows its name and a star bar
// (stars earned against stars possible); a lesson row its name, a GO button
// or a padlock, its stars, a mark for a challenge left half done and a dot
// for a lesson of another pack. GO starts that lesson after the content
// component's leave question; a popup-menu click on a lesson row locks or
// unlocks it and saves the user file. The rows are in SidebarRows.h.
//
// The tree mirrors the user's course tree live: the items point at the
// elements of the user's document (never owning them), rows read their
// element's attributes at every paint, and refresh rebuilds the rows. A level
// shows its own lessons and the lessons of other packs that name the pack
// being studied ("lessonPack" compared exactly); the lessons of any other
// pack are not listed.
//
// The content component creates the sidebar once a user is open, gives it
// its bounds (320 x 605), shows and hides it, calls setUser whenever the
// user's document or section changes (which rebuilds the tree with every
// level closed) and refresh at every screen switch. While the document the
// tree was built over has been replaced and setUser has not yet run, the
// rows neither paint their elements nor act on clicks.
//
// JUCE's tree lays its rows out on its own asynchronous update, so scrolling
// a row into view waits for that update (scrollIntoView). Message thread only.

#include <memory>
#include <juce_gui_basics/juce_gui_basics.h>

namespace tonequill
{

class CourseHost;
class UserProfile;

/** One item of the tree: a section (the hidden root), a level or a lesson element of the user file. */
class OVTreeViewItem : public juce::TreeViewItem
{
public:
    explicit OVTreeViewItem (juce::XmlElement& element);
    ~OVTreeViewItem() override;

    bool mightContainSubItems() override;
    juce::String getUniqueName() const override;

    /** Opening an item without sub-items adds one per listed child element. */
    void itemOpennessChanged (bool isNowOpen) override;

    int getItemWidth() const override;
    int getItemHeight() const override;
    std::unique_ptr<juce::Component> createItemComponent() override;
    juce::var getDragSourceDescription() override;

    /** The sidebar whose tree holds this item, or null. */
    class SidebarComponent* getSidebar() const;

    /** Whether the element may be read: the tree is still built over the current section. */
    bool isLive() const;

    static constexpr int kWidth = 303;
    static constexpr int kHeight = 25;

    juce::XmlElement& element;   // owned by the user file
    const juce::String name;     // the element's "name" when the item was made
};

class SidebarComponent : public juce::Component,
                         private juce::AsyncUpdater
{
public:
    /** The host is what GO and the lock menu reach the content component
        through; without one they do nothing. */
    SidebarComponent (UserProfile& user, CourseHost* host = nullptr);
    ~SidebarComponent() override;

    /** Shows that user's current section: a new tree, every level closed. */
    void setUser (UserProfile& user);

    /** Rebuilds the rows under every level from the user's progress; open levels stay open. */
    void refresh();

    /** Opens every level named as the current one and scrolls it, then each of
        its lessons named as the current one, into view. */
    void showCurrentLesson();

    /** Scrolls the row of that element into view once the tree has laid out
        its rows (requests are carried out in order). */
    void scrollIntoView (const juce::XmlElement& element);

    void paint (juce::Graphics&) override;
    void resized() override;

    UserProfile& getUser() const noexcept { return *user; }
    CourseHost* getHost() const noexcept { return host; }
    juce::TreeView& getTree() noexcept { return *tree; }

    /** The pack being studied, as setUser read it from the user's document. */
    const juce::String& getCurrentSectionName() const noexcept { return currentSectionName; }

    /** Whether the tree is built over the current section of the user's document. */
    bool isShowingCurrentSection() const noexcept;

    /** The item of that level or lesson element among the tree's items, or
        null. The element is only compared, so it may be one that is gone. */
    OVTreeViewItem* findItemFor (const juce::XmlElement* element) const;

    /** The area the panel fills. */
    static constexpr int kFillWidth = 309;
    static constexpr int kFillHeight = 635;
    static constexpr int kScrollbarThickness = 13;

private:
    void handleAsyncUpdate() override;

    juce::Image edge;
    std::unique_ptr<juce::TreeView> tree;
    UserProfile* user;
    CourseHost* host;
    juce::String currentSectionName;
    juce::Array<const juce::XmlElement*> pendingScrolls;   // compared, never read
    int layoutWaits = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SidebarComponent)
};

} // namespace tonequill
