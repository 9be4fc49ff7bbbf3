#pragma once

// The preset document, the one format of every stored patch: factory, user
// and favourite presets, the reset patch, the hidden patches of challenges
// and quizzes, and the saved current patch.
//
//     <?xml version="1.0" encoding="UTF-8"?>
//     (blank line)
//     <Tonequill osc1Fine="0" osc1PW="0.5" osc2Fine="0" osc2Semi="7" osc2PW="0.5"
//                oscMix="0.5" ...
//                poly="1"/>
//
// The root is "Tonequill", with one numeric attribute per panel control (68:
// osc1Semi has none), no children and no text. The writers that walk the
// panel write the sliders, then the combo boxes, then the toggles, each in
// the panel's list order. A slider's value is written as the C library's
// "%.20g" gives it (0.5, -82, 0.37999999523162841797 for the float 0.38),
// a combo box as its item id (0 when none is selected), a toggle as 1 or 0.
// Once the attributes on a line, counted with their leading spaces, pass 60
// characters, the next one starts a new line indented under the first; every
// line ends with "\r\n". Readers require the root tag exactly, ignore the
// order and read a missing attribute as 0.
//
// Pure functions of their arguments, except the file readers and writers.
// Any thread for the text functions; the panel walk on the message thread.

#include <array>
#include <memory>
#include <vector>
#include <juce_core/juce_core.h>
#include "engine/parameters/SynthParameters.h"

namespace tonequill
{

class SynthComponent;

constexpr const char* kPresetRootTag = "Tonequill";

/** One attribute of a preset document: a parameter identifier and its text. */
struct PresetAttribute
{
    juce::String name;
    juce::String value;
};

using PresetAttributes = std::vector<PresetAttribute>;

/** A number as "%.20g" writes it, whatever the locale. */
juce::String formatPresetNumber (double value);

/** The 68 attributes in the panel's list order from values by parameter
    index: sliders in the number form, combo boxes as the integer part of
    their value, toggles 1 when above 0, else 0. */
PresetAttributes makePresetAttributes (const std::array<double, kNumParameters>& values);

/** The same attributes with every value in the number form, as a writer
    that takes its values from a float patch writes them (the saved current
    patch): whole numbers then look the same as integers. */
PresetAttributes makeNumberFormAttributes (const std::array<float, kNumParameters>& values);

/** The panel's controls as they stand, in the panel's list order. */
PresetAttributes makePanelAttributes (const SynthComponent& panel);

/** The whole document text for the attributes, in their order. */
juce::String writePresetText (const PresetAttributes& attributes);

/** Writes the document through a temporary file that then replaces the
    target; false (and the target untouched) when that fails. */
bool writePresetFile (const juce::File& file, const PresetAttributes& attributes);

/** Whether an element is a preset document's root: the tag is exactly "Tonequill". */
bool isPresetRoot (const juce::XmlElement* element);

/** A file's preset root, read through the outside-document reader; null for a
    missing or unreadable file, one that is not XML, or another root tag. */
std::unique_ptr<juce::XmlElement> readPresetFile (const juce::File& file);

/** An attribute's value as the readers take it: the number the text starts
    with (0 for a missing attribute or one that does not start with a
    number), made finite (0 for "nan" or "inf") and narrowed to float. */
float readPresetNumber (const juce::XmlElement& patch, const juce::String& name);

/** A value from outside as the engine and the panel take it: finite (else 0)
    and within the parameter's accepted range. */
float clampToAcceptedRange (int parameterIndex, float value);

} // namespace tonequill
