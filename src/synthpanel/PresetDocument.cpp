/*
 * Turns parameter values into preset XML and reads such files back. Values, from an array or
 * straight from the panel's widgets, become an ordered list of name and text pairs, which is then
 * made into one root element with an attribute per control and written as text or to a file.
 * Formatting is finished before any XML exists, so the writer only handles strings. Reading checks
 * the root's tag, and numbers taken from a file are forced to be finite before use.
 */
#include "PresetDocument.h"

#include <charconv>
#include <cmath>
#include <limits>
#include "app/settings/OutsideXml.h"
#include "PanelControls.h"
#include "SynthComponent.h"

namespace tonequill
{

namespace
{
    constexpr int kNumberPrecision = 20;    // significant digits of the number form
    constexpr int kLineWrapLength = 60;     // attributes on a line before the next one wraps

    enum class Form { number, integer, toggle };

    // The kind in the parameter table picks the form, unless the caller wants plain numbers
    // throughout. The switch has no default, so a compiler can warn when a kind is added.
    Form formOf (int index, bool everyValueAsNumber)
    {
        if (everyValueAsNumber)
            return Form::number;

        switch (parameterTable[(size_t) index].kind)
        {
            case ParameterKind::comboBox:  return Form::integer;
            case ParameterKind::button:    return Form::toggle;
            case ParameterKind::slider:    break;
        }

        return Form::number;
    }

    juce::String formatValue (double value, Form form)
    {
        switch (form)
        {
            // The cast drops any fraction, so 2.9 is written as 2.
            case Form::integer:  return juce::String ((int) value);
            case Form::toggle:   return value > 0.0 ? "1" : "0";
            case Form::number:   break;
        }

        return formatPresetNumber (value);
    }

    template <typename Value>
    PresetAttributes makeAttributes (const std::array<Value, kNumParameters>& values, bool everyValueAsNumber)
    {
        PresetAttributes attributes;
        attributes.reserve (kNumPanelControls);

        // Walking the fixed orders, not the parameter indices, sets the attribute order in the
        // file: 43 sliders, 12 combo boxes, then 13 toggles, 68 in all. A parameter without a
        // control is in none of the lists and is not written.
        for (const auto& order : { TableList<int> { panelSliderOrder.data(), kNumPanelSliders },
                                   TableList<int> { panelComboBoxOrder.data(), kNumPanelComboBoxes },
                                   TableList<int> { panelToggleOrder.data(), kNumPanelToggles } })
            for (const auto index : order)
                attributes.push_back ({ parameterIds[(size_t) index],
                                        formatValue ((double) values[(size_t) index], formOf (index, everyValueAsNumber)) });

        return attributes;
    }

    std::unique_ptr<juce::XmlElement> makeElement (const PresetAttributes& attributes)
    {
        auto root = std::make_unique<juce::XmlElement> (kPresetRootTag);

        // A new attribute goes after the existing ones, so the list's order becomes the file's.
        for (const auto& attribute : attributes)
            root->setAttribute (attribute.name, attribute.value);

        return root;
    }

    juce::XmlElement::TextFormat presetTextFormat()
    {
        // JUCE's writer gives the declaration, the blank line and the wrap
        // exactly as the format asks, once every value is already text.
        juce::XmlElement::TextFormat format;
        format.lineWrapLength = kLineWrapLength;
        format.newLineChars = "\r\n";
        return format;
    }
}

juce::String formatPresetNumber (double value)
{
    // std::to_chars in the general form is printf's "%.20g" without its locale.
    char text[64] {};
    // Twenty digits show the binary value rather than a rounded one: 0.5 gives "0.5", but 0.1
    // gives "0.10000000000000000555". The longest result, with sign, point and exponent, is under
    // 30 characters, so the buffer cannot run out.
    const auto result = std::to_chars (text, text + sizeof (text) - 1, value, std::chars_format::general, kNumberPrecision);
    return juce::String (text, (size_t) (result.ptr - text));
}

PresetAttributes makePresetAttributes (const std::array<double, kNumParameters>& values)
{
    return makeAttributes (values, false);
}

PresetAttributes makeNumberFormAttributes (const std::array<float, kNumParameters>& values)
{
    return makeAttributes (values, true);
}

PresetAttributes makePanelAttributes (const SynthComponent& panel)
{
    // Starts at zero, so an index that no widget fills still has a defined value. Doubles keep the
    // sliders' full precision.
    std::array<double, kNumParameters> values {};

    for (auto* slider : panel.sliders)
        values[(size_t) slider->parameterIndex] = slider->getValue();

    for (auto* box : panel.comboBoxes)
        values[(size_t) box->parameterIndex] = box->getSelectedId();

    for (auto* toggle : panel.toggleButtons)
        values[(size_t) toggle->parameterIndex] = toggle->getToggleState() ? 1.0 : 0.0;

    return makePresetAttributes (values);
}

juce::String writePresetText (const PresetAttributes& attributes)
{
    return makeElement (attributes)->toString (presetTextFormat());
}

bool writePresetFile (const juce::File& file, const PresetAttributes& attributes)
{
    return makeElement (attributes)->writeTo (file, presetTextFormat());
}

bool isPresetRoot (const juce::XmlElement* element)
{
    // Exactly: hasTagName ignores case.
    return element != nullptr && element->getTagName() == kPresetRootTag;
}

std::unique_ptr<juce::XmlElement> readPresetFile (const juce::File& file)
{
    auto document = readOutsideXmlFile (file);
    // A null root or one with another tag gives nullptr, so a caller has one case to test.
    return isPresetRoot (document.root.get()) ? std::move (document.root) : nullptr;
}

float readPresetNumber (const juce::XmlElement& patch, const juce::String& name)
{
    // A missing attribute reads as 0.
    const auto value = patch.getDoubleAttribute (name, 0.0);

    if (! std::isfinite (value))
        return 0.0f;

    constexpr auto kLargest = (double) std::numeric_limits<float>::max();
    // Converting a double beyond float's range is undefined, so it is limited first: 1e300 becomes
    // the largest float.
    return (float) juce::jlimit (-kLargest, kLargest, value);
}

float clampToAcceptedRange (int index, float value)
{
    // NaN fails every comparison and would pass through the clipping unchanged, so it is replaced
    // first. Infinity becomes 0 as well, not the end of the range, and that 0 is clipped in turn:
    // in a range of 1 to 8 it ends as 1.
    return getAcceptedRange (index).clipValue (std::isfinite (value) ? value : 0.0f);
}

} // namespace tonequill
