/*
 * Replays stored bindings through MIDI learn. Each attribute's name is looked up as a parameter
 * and its text parsed; only when both give a non-negative number is that parameter armed and
 * completeMidiLearn handed the controller. The learn state is shared, so it is set anew before
 * each call.
 */
#include "StoredMidiAssignments.h"

#include "engine/midi/MidiLearn.h"
#include "engine/parameters/SynthParameters.h"

namespace tonequill
{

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

    // Stripping the zeros first lets "0000064" pass as 64, and the length check then keeps the
    // conversion from overflowing. "0" becomes empty text, which getIntValue reads as 0.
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

    const auto* assignments = settingsRoot->getChildByName (kMidiAssignmentsTag);

    if (assignments == nullptr)
        return 0;

    int bound = 0;

    for (int i = 0; i < assignments->getNumAttributes(); ++i)
    {
        const auto index = findParameterIndex (assignments->getAttributeName (i));
        const auto controller = parseStoredController (assignments->getAttributeValue (i));

        if (index < 0 || controller < 0)
            continue;

        midiLearnParameter = index;
        midiLearnArmed = true;
        completeMidiLearn (controller, false);
        ++bound;
    }

    return bound;
}

} // namespace tonequill
