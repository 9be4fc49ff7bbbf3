#pragma once

// One frame of a course film, 640 x 360: the picture area above, where the
// scene's screen is shown (zoomed to the scene's view) with its highlights
// marked, and the caption band below, the scene's words in the embedded sans.
//
// Pure functions of their arguments; the film maker's thread.

#include <juce_graphics/juce_graphics.h>
#include "FilmScreens.h"

namespace tonequill::FilmLayout
{

constexpr int kWidth = 640;
constexpr int kHeight = 360;
constexpr int kFramesPerSecond = 15;
const juce::Rectangle<int> kPictureArea { 0, 0, kWidth, 300 };
const juce::Rectangle<int> kCaptionArea { 0, 300, kWidth, 60 };

/** How long a scene's highlights take to fade in. */
constexpr double kHighlightFadeSeconds = 0.4;

/** The part of the screen the picture area shows: the named places with a
    margin, or the whole screen when none are named, widened to the picture
    area's shape and zoomed at most so far. Fails for a name the screen lacks. */
juce::Result findView (const FilmScreenPicture& screen, const juce::StringArray& names, juce::Rectangle<float>& view);

/** The places to mark; fails for a name the screen lacks. */
juce::Result findHighlights (const FilmScreenPicture& screen, const juce::StringArray& names,
                             juce::Array<juce::Rectangle<int>>& places);

/** Whether a caption fits the band's two lines at its size. */
bool captionFits (const juce::String& caption);

/** The caption band, drawn into kCaptionArea. */
void drawCaption (juce::Graphics& g, const juce::String& caption);

/** A whole frame without its highlights: the view of the screen and the caption. */
juce::Image compose (const FilmScreenPicture& screen, juce::Rectangle<float> view, const juce::String& caption);

/** A copy of a composed frame with the highlights marked; highlightAmount
    runs from 0 (not yet shown) to 1. */
juce::Image withHighlights (const juce::Image& frame, juce::Rectangle<float> view,
                            const juce::Array<juce::Rectangle<int>>& highlights, float highlightAmount);

} // namespace tonequill::FilmLayout
