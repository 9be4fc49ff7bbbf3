#pragma once

// The download window's numbers, as pure functions of its size: where the
// list's viewport and the panel behind it go, with and without the
// viewport's vertical scroll bar, where each row of the list starts and where
// the lines between rows are drawn. Products of a size and a proportion are
// taken in 32-bit floating point and rounded to the nearest whole pixel, ties
// to even, as the window has always drawn them. Any thread.

#include <juce_graphics/juce_graphics.h>

namespace tonequill::DownloadLayout
{

constexpr int kWindowWidth = 992;
constexpr int kWindowHeight = 650;
constexpr int kRowHeight = 115;
constexpr int kScrollBarThickness = 10;

/** The product of a size and a proportion in single precision, rounded to
    nearest with ties to even. */
int scaled (int size, float proportion);

/** The list's viewport in a window content of that size. */
juce::Rectangle<int> getViewportBounds (int width, int height, bool scrollBarShown);

/** The panel picture behind the list. */
juce::Rectangle<int> getListPanelBounds (int width, int height, bool scrollBarShown);

/** The top of row `index` (from 0) in the list: 3, 118, 233 ... */
int getRowTop (int index);

/** The y of each line between two rows, for that many rows (none below two). */
juce::Array<int> getSeparatorLines (int numRows);

/** Where the lines between rows end, for a list of that width. */
int getSeparatorEnd (int listWidth);

/** The bounds of a row's children, for a row of that width. */
struct RowBounds
{
    juce::Rectangle<int> nameLabel, primaryButton, secondaryButton, secondaryLabel, progressBar;
};

RowBounds getRowBounds (int rowWidth);

/** Where a row draws its description. */
inline juce::Rectangle<float> getDescriptionArea() { return { 15.0f, 48.0f, 550.0f, 80.0f }; }

} // namespace tonequill::DownloadLayout
