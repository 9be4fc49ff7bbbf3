/*
 * Computes the download window's rectangles and line positions from nothing but the sizes passed
 * in, and holds no state. The window-level heights and the panel's width go through scaled, while
 * the row functions work from kRowHeight and the width of the row.
 */
#include "DownloadLayout.h"

#include <cmath>

namespace tonequill::DownloadLayout
{

namespace
{
    constexpr float kPanelHeight = 0.8f;
    constexpr float kPanelWidthWithScrollBar = 0.975f;
    constexpr float kPanelWidthWithout = 0.985f;
    constexpr float kViewportHeight = 0.77f;
    constexpr float kRowOffset = 0.03f;       // of a row's height, above the first row
    constexpr float kSeparatorEnd = 0.95f;
}

int scaled (int size, float proportion)
{
    // std::nearbyint rounds in the current mode, which is to nearest, ties to even.
    const float product = (float) size * proportion;
    // At a height of 650 the viewport's product is exactly 500.5 in single precision and becomes
    // 500, the even neighbour.
    return (int) std::nearbyint (product);
}

juce::Rectangle<int> getViewportBounds (int width, int height, bool scrollBarShown)
{
    return { 17, 78, scrollBarShown ? width - 20 : width - 7, scaled (height, kViewportHeight) };
}

juce::Rectangle<int> getListPanelBounds (int width, int height, bool scrollBarShown)
{
    return { 9, 69, scaled (width, scrollBarShown ? kPanelWidthWithScrollBar : kPanelWidthWithout),
             scaled (height, kPanelHeight) };
}

int getRowTop (int index)
{
    // The cast drops the fraction, so 3.45 gives 3 and 118.45 gives 118.
    return (int) ((double) index * kRowHeight + (double) kRowHeight * (double) kRowOffset);
}

juce::Array<int> getSeparatorLines (int numRows)
{
    juce::Array<int> lines;
    for (int k = 1; k < numRows; ++k)
        lines.add (k * kRowHeight);
    return lines;
}

int getSeparatorEnd (int listWidth)
{
    return juce::roundToInt ((double) listWidth * (double) kSeparatorEnd);
}

RowBounds getRowBounds (int rowWidth)
{
    RowBounds b;
    b.nameLabel = { 8, 8, 500, 40 };
    b.primaryButton = { rowWidth - 120, 8, 70, 40 };
    b.secondaryButton = b.primaryButton.translated (0, b.primaryButton.getHeight());
    b.secondaryLabel = { b.primaryButton.getX() - 300, b.secondaryButton.getY() + 8, 300, 24 };
    // The bar ends 5 pixels left of the primary button: in a row 900 wide it spans 595 to 775, and
    // the button starts at 780.
    b.progressBar = { b.primaryButton.getX() - 185, 16, 180, 20 };
    return b;
}

} // namespace tonequill::DownloadLayout
