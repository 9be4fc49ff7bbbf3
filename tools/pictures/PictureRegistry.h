#pragma once

// The generator's table of every picture the program carries.
//
// Each family of widgets has one drawing file (KnobPictures.cpp,
// SliderPictures.cpp, ...) that defines a function returning its entries; the
// list in PictureRegistry.cpp joins the families. A picture is drawn into a
// transparent ARGB image of exactly its entry's size, so the size in the entry
// is the size the program's widget takes. An entry with more than one frame
// is drawn once per frame (frame 0 to frames - 1) and stored under its name
// followed by "_" and the two-digit frame number; a single picture is stored
// under its name alone.

#include <juce_graphics/juce_graphics.h>
#include <vector>

namespace tonequill
{

/** What a drawing function is asked to draw. */
struct PictureFrame
{
    int width;
    int height;
    int index;      // 0 to count - 1
    int count;      // 1 for a single picture

    juce::Rectangle<float> bounds() const noexcept { return { 0.0f, 0.0f, (float) width, (float) height }; }

    /** 0 for the first frame, 1 for the last (0 for a single picture). */
    float proportion() const noexcept { return count > 1 ? (float) index / (float) (count - 1) : 0.0f; }
};

using DrawPicture = void (*) (juce::Graphics&, const PictureFrame&);

struct PictureEntry
{
    const char* name;
    int width;
    int height;
    int frames;
    DrawPicture draw;
};

using PictureList = std::vector<PictureEntry>;

/** The name a frame is stored under. */
juce::String getStoredPictureName (const PictureEntry& entry, int frame);

/** Every family's entries, in registry order. */
PictureList getAllPictures();

} // namespace tonequill
