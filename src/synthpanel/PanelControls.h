#pragma once

// The synth panel's controls as data: one row per control (68 for the 69
// parameters; osc1Semi has none) with its widget class, pictures, combo
// items, double-click value, radio group, drag sensitivity, skew and caption
// (a slider's notches are its parameter's, engine/parameters/ParameterNotches.h);
// one row per caption (80); and the fixed orders of the panel's lists, which
// every per-control loop and every preset writer walks.
//
// Both tables are in building order: the panel creates, section by section,
// the section's captions, then its controls, then the captions marked to
// follow them. The tables are constant and may be read from any thread.

#include <array>
#include <cstddef>
#include <optional>
#include "engine/parameters/SynthParameters.h"

namespace tonequill
{

constexpr int kNumPanelControls = 68;
constexpr int kNumPanelSliders = 43;
constexpr int kNumPanelComboBoxes = 12;
constexpr int kNumPanelToggles = 13;
constexpr int kNumPanelCaptions = 80;
constexpr int kNumHeaderCaptions = 15;

/** The sections of the panel, in building order. */
enum class PanelSection
{
    osc1, osc2, sub, mix, filter, filterEnvelope, ampEnvelope, modEnvelope, lfo,
    voices, performance, unison, distortion, phaser, chorus, delay, reverb,
    count
};

/** The widget class a control is made of. */
enum class ControlClass
{
    toggle,         // MyButton
    pictureCombo,   // ComboImageBox
    textCombo,      // MyComboBox
    fixed,          // FixedSlider and the value-text sliders below
    time,
    fine,
    zeroToOne,
    decibels,
    mix,
    oscMix,
    pulseWidth,
    rhythm,
    semitones
};

/** Which of the panel's picture sets a control shows. */
enum class PanelPictures
{
    knobLarge, knobMedium, knobSmall, faderTrack,
    comboWide, comboMedium, comboSmall,
    lamps
};

enum class WaveIcon { none, saw, pulse, triangle, sine, sampleHold };

/** The range arc drawn beside a fine-tuning knob. */
enum class RangeArc { none, up, down };

enum class SkewKind { none, factor, midPoint };

struct ComboItem
{
    const char* text;
    int id;             // the parameter value the item stands for
    WaveIcon icon;      // picture boxes only
};

/** A read-only view of a constant array. */
template <typename T>
struct TableList
{
    const T* data = nullptr;
    int size = 0;

    constexpr const T* begin() const noexcept { return data; }
    constexpr const T* end() const noexcept { return data + size; }
    constexpr const T& operator[] (int i) const noexcept { return data[i]; }
};

struct ControlRow
{
    int index;                          // Param::Index
    PanelSection section;
    ControlClass type;
    PanelPictures pictures;
    const char* caption;                // the caption linked to the control; nullptr for none
    TableList<ComboItem> items;         // combo boxes: in the order added
    std::optional<float> doubleClick;   // sliders: the double-click value
    int radioGroup = 0;                 // toggles: 0 none
    int dragSensitivity = 0;            // knobs: pixels for a full sweep; 0 keeps the default
    SkewKind skew = SkewKind::none;
    float skewValue = 0.0f;             // the factor, or the value shown at mid-travel
    RangeArc arc = RangeArc::none;
    bool pulseIconFollowsWidth = false; // picture boxes: the pulse item follows the oscillator's width
    bool onAfterBuilding = false;       // toggles: turned on, silently, once built

    constexpr bool isSlider() const noexcept { return type >= ControlClass::fixed; }
    constexpr bool isComboBox() const noexcept { return type == ControlClass::pictureCombo || type == ControlClass::textCombo; }
    constexpr bool isToggle() const noexcept { return type == ControlClass::toggle; }
    constexpr bool isFader() const noexcept { return pictures == PanelPictures::faderTrack; }
};

struct CaptionRow
{
    const char* name;
    const char* text;
    PanelSection section;
    bool header;            // a section header, in the heavy face
    bool afterControls;     // created after the section's controls
};

/** Every control, in building order. */
extern const std::array<ControlRow, kNumPanelControls> panelControls;

/** Every caption, in building order within its section. */
extern const std::array<CaptionRow, kNumPanelCaptions> panelCaptions;

/** The panel's lists, by parameter index, in their fixed orders. */
extern const std::array<int, kNumPanelSliders> panelSliderOrder;
extern const std::array<int, kNumPanelComboBoxes> panelComboBoxOrder;
extern const std::array<int, kNumPanelToggles> panelToggleOrder;
extern const std::array<const char*, kNumHeaderCaptions> panelHeaderOrder;

/** The row of a parameter's control, or nullptr for a parameter without one. */
const ControlRow* findControlRow (int parameterIndex);

} // namespace tonequill
