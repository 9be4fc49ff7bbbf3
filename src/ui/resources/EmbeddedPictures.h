#pragma once

// The pictures the program carries, drawn at build time by the picture
// generator (tools/pictures) and looked up here by the name its registry
// gives them. Each picture is decoded once into JUCE's image cache and shared
// by every widget that asks for it. Message thread.

#include <juce_graphics/juce_graphics.h>
#include "ui/widgets/PictureSet.h"

namespace tonequill::EmbeddedPictures
{

/** The named picture, or an invalid image when the program carries none by
    that name. */
juce::Image get (const char* name);

/** Frame i of a picture drawn in frames, stored as <name>_00, <name>_01, ... */
juce::Image getFrame (const char* name, int frame);

/** Frames 0 to count - 1 of a picture drawn in frames. */
juce::Array<juce::Image> getFrames (const char* name, int count);

/** The plain, matching and differing frames of a control's picture. */
PictureSet getPictureSet (const char* name);

/** Whether a picture of that name is carried. */
bool exists (const char* name);

} // namespace tonequill::EmbeddedPictures
