#pragma once

// Where the synth panel's controls and captions sit: absolute positions in
// panel pixels on the 644 x 377 background, plate by plate, in the order the
// layout sets them. Nothing scales. The LFO sync toggle and its caption have
// no row: they exist but are never placed.

#include <array>
#include <cstddef>

namespace tonequill
{

constexpr int kPanelWidth = 645;
constexpr int kPanelHeight = 375;
constexpr int kNumLayoutRows = 146;

enum class LayoutKind
{
    fromPicture,    // a control sized by its first picture: only x and y are used
    givenSize,      // a caption, or a knob drawn smaller than its ring picture
    followsKey      // keyLabel, centred under the key knob
};

struct LayoutRow
{
    const char* name;       // the component name: a parameter identifier or a caption name
    int x;
    int y;
    int width;              // for fromPicture rows, the size the picture gives
    int height;
    LayoutKind kind;
};

extern const std::array<LayoutRow, kNumLayoutRows> panelLayout;

/** keyLabel: 26 x 8, centred under the key knob, overlapping its last 3 rows. */
constexpr int kKeyLabelWidth = 26;
constexpr int kKeyLabelHeight = 8;
constexpr int kKeyLabelOverlap = 3;

} // namespace tonequill
