#pragma once

// Where the content component puts its header, module area and sidebar, with
// the table of contents shown (992 wide) and hidden (665 wide). The window's
// content is exactly the content component, 650 high either way. Any thread.

#include <juce_graphics/juce_graphics.h>

namespace tonequill
{

struct HeaderGeometry
{
    int contentWidth;
    int moduleX;        // left edge of the module, its background and the guide strip
    int statusX;        // left edge of the status bar
    int toggleX;        // left edge of the sidebar toggle
    int starX;          // left edge of the star frame and of the first star
};

constexpr HeaderGeometry kGeometryWithSidebar { 992, 335, 522, 332, 890 };
constexpr HeaderGeometry kGeometryWithoutSidebar { 665, 8, 195, 5, 563 };

inline const HeaderGeometry& getHeaderGeometry (bool sidebarShown)
{
    return sidebarShown ? kGeometryWithSidebar : kGeometryWithoutSidebar;
}

constexpr int kContentHeight = 650;

/** The window moves this far left when it widens for the sidebar (and back),
    so that the module stays roughly in place while the window grows by 327. */
constexpr int kSidebarWindowShift = 160;

constexpr int kModuleY = 53;
constexpr int kModuleWidth = 652;
constexpr int kModuleHeight = 561;
constexpr int kGuideY = 622;
constexpr int kGuideWidth = 651;
constexpr int kGuideHeight = 24;
constexpr int kStatusBarY = 8;
constexpr int kStatusLabelInset = 4;   // on each side, within the status bar
constexpr int kStatusLabelY = 12;
constexpr int kStatusLabelHeight = 32;
constexpr int kToggleY = 21;
constexpr int kToggleWidth = 52;
constexpr int kToggleHeight = 28;
constexpr int kStarFrameY = 12;
constexpr int kStarY = 13;
constexpr int kMaxHeaderStars = 3;

/** The lesson-pack box and the table of contents, left of the module area. */
inline const juce::Rectangle<int> kLessonPackBoxBounds { 6, 8, 320, 28 };
inline const juce::Rectangle<int> kSidebarBounds { 6, 40, 320, 605 };

inline juce::Rectangle<int> getModuleBounds (const HeaderGeometry& geometry)
{
    return { geometry.moduleX, kModuleY, kModuleWidth, kModuleHeight };
}

inline juce::Rectangle<int> getGuideBounds (const HeaderGeometry& geometry)
{
    return { geometry.moduleX, kGuideY, kGuideWidth, kGuideHeight };
}

inline juce::Rectangle<int> getToggleBounds (const HeaderGeometry& geometry)
{
    return { geometry.toggleX, kToggleY, kToggleWidth, kToggleHeight };
}

/** The status line within a status bar picture of that width. */
inline juce::Rectangle<int> getStatusLabelBounds (const HeaderGeometry& geometry, int statusBarWidth)
{
    return { geometry.statusX + kStatusLabelInset, kStatusLabelY,
             statusBarWidth - 2 * kStatusLabelInset, kStatusLabelHeight };
}

/** The left edge of lit star 0, 1 or 2 for a star picture of that width:
    one pixel apart, then three. */
inline int getHeaderStarX (const HeaderGeometry& geometry, int star, int starWidth)
{
    constexpr int gaps[kMaxHeaderStars] { 0, 1, 3 };
    return geometry.starX + star * starWidth + gaps[star];
}

} // namespace tonequill
