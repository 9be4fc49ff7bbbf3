#pragma once

// The heading typeface of the course's dialogs (the new-user, favourite and
// download windows' titles, at height 30): the heavy sans the program
// carries. Message thread.

#include "EmbeddedTypefaces.h"

namespace tonequill
{

inline juce::Typeface::Ptr headingTypeface()
{
    return EmbeddedTypefaces::getHeavy();
}

} // namespace tonequill
