#include "StoredMidiAssignments.h"

#include "engine/midi/MidiLearn.h"
#include "engine/parameters/SynthParameters.h"

namespace tonequill
{

namespace
{
    constexpr const char* kAssignmentsTag = "midiAssignments";
}

void clearControllerTableOnce()
{
    static bool cleared = false;

    if (cleared)
        return;

    for (auto& entry : midiControllerMap)
        entry.store (-1);

    cleared = true;
}

int parseStoredController (const juce::String& text)
{
    constexpr int kMostDigits = 3;  // "127"
    const auto digits = text.trim();

    if (digits.isEmpty() || ! digits.containsOnly ("0123456789"))
        return -1;

    const auto significant = digits.trimCharactersAtStart ("0");

    if (significant.length() > kMostDigits)
        return -1;

    const auto controller = significant.getIntValue();
    return controller < kNumMidiControllers ? controller : -1;
}

int applyStoredMidiAssignments (const juce::XmlElement* settingsRoot)
{
    if (settingsRoot == nullptr)
        return 0;

    int bound = 0;

    for (const auto* child : settingsRoot->getChildIterator())
    {
        if (child->getTagName() != kAssignmentsTag)
            continue;

        for (int i = 0; i < child->getNumAttributes(); ++i)
        {
            const auto index = findParameterIndex (child->getAttributeName (i));
            const auto controller = parseStoredController (child->getAttributeValue (i));

            if (index < 0 || controller < 0)
                continue;

            midiLearnParameter = index;
            midiLearnArmed = true;
            completeMidiLearn (controller, false);
            ++bound;
        }

        break;
    }

    return bound;
}

} // namespace tonequill
