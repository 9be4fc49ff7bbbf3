#pragma once

// The three pictures of a control that shows whether it matches the hidden
// patch: 0 plain, 1 matches the target, 2 differs. The panel owns the sets;
// controls point at them.

#include <array>
#include <juce_graphics/juce_graphics.h>

namespace tonequill
{

constexpr int kNumMatchStates = 3;

using PictureSet = std::array<juce::Image, kNumMatchStates>;

/** The picture for a match state, the state limited to the pictures that
    exist; an invalid image when there is no set. */
inline juce::Image getPictureForState (const PictureSet* pictures, int matchState)
{
    if (pictures == nullptr)
        return {};

    return (*pictures)[(size_t) juce::jlimit (0, kNumMatchStates - 1, matchState)];
}

} // namespace tonequill
