/*
 * Turns attributes of a user document into usable values, falling back to a default when the
 * attribute or the whole document is missing. The flags follow the table in the header, while the
 * volume is parsed strictly and then clamped.
 */
#include "UserAttributes.h"

#include <cmath>

namespace tonequill
{

bool readUserFlag (const juce::XmlElement* props, UserFlag flag)
{
    // The flag is the row index, so UserFlag::count must not be passed.
    const auto& reading = kUserFlagReadings[(size_t) flag];
    const bool present = props != nullptr && props->hasAttribute (reading.attribute);
    const auto text = present ? props->getStringAttribute (reading.attribute) : juce::String();

    switch (reading.rule)
    {
        case UserFlagReading::Rule::exactlyTrue: return text == "true";
        case UserFlagReading::Rule::boolean:     return present && props->getBoolAttribute (reading.attribute);
        case UserFlagReading::Rule::notFalse:    return text != "false";
    }

    return false;
}

double readResponseVolume (const juce::XmlElement* props)
{
    if (props == nullptr || ! props->hasAttribute ("responseVolume"))
        return kDefaultResponseVolume;

    const auto text = props->getStringAttribute ("responseVolume").trim();
    auto start = text.getCharPointer();
    // readDoubleValue moves end past what it read: "0.5x" leaves "x" and so gives the default.
    auto end = start;
    const double value = juce::CharacterFunctions::readDoubleValue (end);

    // Nothing read, something left over, or NaN and infinity: not a volume.
    if (end == start || ! end.isEmpty() || ! std::isfinite (value))
        return kDefaultResponseVolume;

    return juce::jlimit (0.0, kMaxResponseVolume, value);
}

} // namespace tonequill
