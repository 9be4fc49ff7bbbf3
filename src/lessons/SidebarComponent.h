#pragma once

// The table of contents at the left edge of the main window: the levels and
// lessons of the user's current section. The content component creates it
// once a user is open, gives it its bounds (320 x 605) and shows or hides it.
// Message thread only.
//
// For now it draws its empty panel; the rows of the course tree come with the
// course's own screens.

#include <juce_gui_basics/juce_gui_basics.h>

namespace tonequill
{

class UserProfile;

class SidebarComponent : public juce::Component
{
public:
    explicit SidebarComponent (UserProfile& user);
    ~SidebarComponent() override;

    /** Shows that user's current section. */
    void setUser (UserProfile& user);

    /** Rebuilds the rows from the user's progress. */
    void refresh();

    /** Opens the current level and scrolls to the current lesson. */
    void showCurrentLesson();

    void paint (juce::Graphics&) override;

    /** The area the panel fills. */
    static constexpr int kFillWidth = 309;
    static constexpr int kFillHeight = 635;

private:
    UserProfile* user;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SidebarComponent)
};

} // namespace tonequill
