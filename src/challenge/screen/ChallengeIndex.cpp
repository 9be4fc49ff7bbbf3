/*
 * Turns the parsed index of a challenge folder into lists of names that have passed checks, and
 * decides which items the panel's selectors offer. A caller first gets the lock element with
 * findLockElement, then passes it to readLists, which looks for the patch list after it. The same
 * element answers isSelectorRefilled and getOfferedItems, which combine it with the constant table
 * selectorRows. No state is kept between calls. Returned pointers lead into the caller's XML tree
 * or into the constant tables, so the tree must outlive its pointers.
 */
#include "ChallengeIndex.h"

#include "users/ContentPaths.h"

namespace tonequill::ChallengeIndex
{

namespace
{
    // An item holds its text, its id, the lock attribute that governs it and whether that
    // attribute works in reverse. A null attribute means the item is always offered. Ids are not
    // positions: TRIANGLE is third but has id 4, so the gaps must stay.
    constexpr SelectorItem kOscWaveItems1[] {
        { "SAW", 1, nullptr, false }, { "PULSE", 2, nullptr, false },
        { "TRIANGLE", 4, "osc1Tri", false }, { "SINE", 5, "osc1Sine", false } };
    constexpr SelectorItem kOscWaveItems2[] {
        { "SAW", 1, nullptr, false }, { "PULSE", 2, nullptr, false },
        { "TRIANGLE", 4, "osc2Tri", false }, { "SINE", 5, "osc2Sine", false } };
    constexpr SelectorItem kFilterTypeItems[] {
        { "LOW PASS", 1, nullptr, false }, { "HIGH PASS", 3, "highPass", false }, { "BAND PASS", 4, "bandPass", false } };
    // The reversed items: with lfoTriOnly true, SAW, PULSE and S&H drop out and TRIANGLE alone is
    // left.
    constexpr SelectorItem kLfoWaveItems[] {
        { "TRIANGLE", 2, nullptr, false }, { "SAW", 3, "lfoTriOnly", true },
        { "PULSE", 5, "lfoTriOnly", true }, { "S&H", 6, "lfoTriOnly", true } };
    constexpr SelectorItem kLfoDestItems[] {
        { "OFF", 1, nullptr, false }, { "PITCH", 2, nullptr, false }, { "PITCH OSC 2", 4, "lfoPitchOsc2", false },
        { "PW", 5, nullptr, false }, { "VOLUME", 8, nullptr, false }, { "CUTOFF", 9, nullptr, false },
        { "PAN", 10, nullptr, false } };
    constexpr SelectorItem kModEnvDestItems[] {
        { "OFF", 1, nullptr, false }, { "PITCH", 4, nullptr, false },
        { "PITCH OSC 2", 3, "mEnvDestOsc2", false }, { "FM", 5, "mEnvDestFM", false } };
    constexpr SelectorItem kModWheelDestItems[] {
        { "OFF", 1, nullptr, false }, { "CUTOFF", 2, "mwCutoff", false }, { "RES", 3, "mwRes", false },
        { "LFO AMT", 4, "mwLFOAmt", false }, { "LFO RATE", 5, "mwLFORate", false } };
    constexpr SelectorItem kVelDestItems[] {
        { "OFF", 1, nullptr, false }, { "VOLUME", 2, "velDestVol", false },
        { "CUTOFF", 3, "velDestCutoff", false }, { "FILTER ENV", 4, "velDestEnv", false } };

    template <size_t n>
    constexpr TableList<SelectorItem> list (const SelectorItem (&items)[n])
    {
        // Keeps a pointer to the array, so the items need static storage, as the tables above
        // have.
        return { items, (int) n };
    }

    constexpr const char* kPresetsFolder = "Presets";
    constexpr const char* kMidiFolder = "Midi";
    constexpr const char* kMidiSuffix = ".mid";
    constexpr const char* kDefaultResetName = "Reset";
}

// The last number is the id selected after a refill. It must belong to an item without an option,
// or the selection could name an item that was left out; the LFO wave uses 2 because its list has
// no id 1.
const std::array<SelectorRow, kNumSelectors> selectorRows { {
    { Param::osc1Wave,   false, list (kOscWaveItems1),     1 },
    { Param::osc2Wave,   false, list (kOscWaveItems2),     1 },
    { Param::filterType, false, list (kFilterTypeItems),   1 },
    { Param::lfoWave,    false, list (kLfoWaveItems),      2 },
    { Param::lfoDest,    false, list (kLfoDestItems),      1 },
    { Param::mEnvDest,   false, list (kModEnvDestItems),   1 },
    { Param::mwDest,     true,  list (kModWheelDestItems), 1 },
    { Param::velDest,    true,  list (kVelDestItems),      1 },
} };

//==============================================================================
int readInteger (const juce::XmlElement& element, const juce::String& name)
{
    // JUCE reads the leading decimal number, or 0 for a text without one.
    return element.getIntAttribute (name, 0);
}

bool readBoolean (const juce::XmlElement& element, const juce::String& name)
{
    // JUCE looks at the first character: 1, t or y, in either case, means true. An attribute of
    // "2" is therefore false here, although readInteger gives 2.
    return element.getBoolAttribute (name, false);
}

const juce::XmlElement* findChild (const juce::XmlElement& parent, const juce::String& tag,
                                   const juce::XmlElement* after)
{
    // Without a starting element the search begins at the first child. Otherwise it begins at the
    // sibling following it, and an element that is not a child of this parent gives null.
    bool searching = after == nullptr;

    for (const auto* child : parent.getChildIterator())
    {
        if (! searching)
        {
            searching = child == after;
            continue;
        }

        if (child->getTagName().equalsIgnoreCase (tag))
            return child;
    }

    return nullptr;
}

const juce::XmlElement* findLockElement (const juce::XmlElement& root)
{
    // The lock element is known by its position, not its tag: it is the first child that is not
    // text.
    for (const auto* child : root.getChildIterator())
        if (! child->isTextElement())
            return child;

    return nullptr;
}

juce::StringArray getAttributeValues (const juce::XmlElement& element)
{
    juce::StringArray values;

    // Attribute names are ignored; the values are taken in document order, which gives a name its
    // index in the list.
    for (int i = 0; i < element.getNumAttributes(); ++i)
        values.add (element.getAttributeValue (i));

    return values;
}

//==============================================================================
bool isSelectorRefilled (const SelectorRow& row, const juce::XmlElement& locks)
{
    const juce::String name (parameterIds[(size_t) row.parameterIndex]);
    // The two tests differ for a value of 2: an integer row is refilled, but a boolean row is not,
    // and refillSelector then locks its box to the hidden patch.
    return row.booleanTest ? readBoolean (locks, name) : readInteger (locks, name) != 0;
}

juce::Array<const SelectorItem*> getOfferedItems (const SelectorRow& row, const juce::XmlElement& locks)
{
    juce::Array<const SelectorItem*> offered;

    for (const auto& item : row.items)
        if (item.option == nullptr || readBoolean (locks, item.option) != item.unlessOption)
            offered.add (&item);

    return offered;
}

//==============================================================================
bool isSafeFileName (const juce::String& folder, const juce::String& subFolder, const juce::String& name,
                     const juce::String& suffix)
{
    if (! isPlainFolderName (name) || ! juce::File::isAbsolutePath (folder))
        return false;

    // The folder must end with a separator. "/a/b/" gives "/a/b/Presets/X", but "/a/b" gives
    // "/a/bPresets/X", which is not below "/a/b/Presets" and is refused.
    const juce::File file (folder + subFolder + "/" + name + suffix);
    return file.isAChildOf (juce::File (folder).getChildFile (subFolder));
}

ListsReading readLists (const juce::XmlElement& root, const juce::XmlElement& locks, const juce::String& folder)
{
    ListsReading reading;
    auto& lists = reading.lists;

    // Returns a copy that carries the problem along with the lists read so far, so callers must
    // test the problem before using the lists.
    const auto fail = [&reading] (Problem problem) {
        reading.problem = problem;
        return reading;
    };

    // Only siblings after the lock element count, so locks must be a direct child of root.
    const auto* presets = findChild (root, "presets", &locks);

    if (presets == nullptr)
        return fail (Problem::noPresets);

    lists.presetNames = getAttributeValues (*presets);
    const auto count = lists.presetNames.size();

    // Nothing to play, and nothing to average at the end.
    if (count == 0)
        return fail (Problem::noPatches);

    if (readBoolean (root, "customReset"))
    {
        if (const auto* resets = findChild (root, "resets"))
        {
            lists.resetNames = getAttributeValues (*resets);

            // Extra names are accepted, missing ones are not. As count is at least 1 here, the
            // first name used below exists.
            if (lists.resetNames.size() < count)
                return fail (Problem::tooFewResets);

            lists.resetFilePath = folder + kPresetsFolder + "/" + lists.resetNames[0];
        }
        else
        {
            // Without a list of resets one default file serves, and resetNames stays empty.
            // Without customReset the path stays empty too, and loadChallenge keeps the loader's
            // own.
            lists.resetFilePath = folder + kPresetsFolder + "/" + kDefaultResetName;
        }
    }

    // Optional: without this element the list is empty and reading goes on.
    if (const auto* primary = findChild (root, "primary"))
        lists.primaryParameters = getAttributeValues (*primary);

    if (readBoolean (root, "sameNames"))
    {
        lists.midiNames = lists.presetNames;
    }
    else
    {
        // Unlike the resets and primary elements, this one is found only after the patch list.
        const auto* midiSequences = findChild (root, "midiseqs", presets);

        if (midiSequences == nullptr)
            return fail (Problem::noMidiSequences);

        lists.midiNames = getAttributeValues (*midiSequences);

        // With 5 patches, 4 sequences fail and 6 pass.
        if (lists.midiNames.size() < count)
            return fail (Problem::tooFewMidiSequences);
    }

    // Every name taken from the index as a file name is checked before success is reported. One
    // refused name fails the whole reading, and loadChallenge then uses none of the lists.
    for (const auto& name : lists.presetNames)
        if (! isSafeFileName (folder, kPresetsFolder, name))
            return fail (Problem::unsafeName);

    for (const auto& name : lists.resetNames)
        if (! isSafeFileName (folder, kPresetsFolder, name))
            return fail (Problem::unsafeName);

    for (const auto& name : lists.midiNames)
        if (! isSafeFileName (folder, kMidiFolder, name, kMidiSuffix))
            return fail (Problem::unsafeName);

    return reading;
}

} // namespace tonequill::ChallengeIndex
