#pragma once

// The rules of a challenge folder's definition, "Index.xml":
//
//   <challenge customReset sameNames metroOn isGroup disable>   any root tag
//     <locks cutoff="1" filterLabel="1" aAmp2 osc1Wave="1" osc1Tri ...>
//                                     the first child element, whatever its tag:
//                                     one lock value per control and heading,
//                                     the selectors' options, the wheels
//     <presets p0="Bright" p1="Dark"/>   after the lock element: the hidden patches
//     <midiseqs p0="Tune" p1="Tune"/>    after "presets", unless sameNames
//     <resets p0="..."/>                 with customReset: a reset patch per patch
//     <primary p0="cutoff"/>             optional: the grading's primary parameters
//   </challenge>
//
// Tags are compared without case, attribute names exactly; lists are the
// attribute values in file order, whatever the attributes are called.
// Integers are the text's leading decimal number (0 when missing or not a
// number); booleans are true when the first non-blank character is 1, t, T,
// y or Y.
//
// The folder comes from outside the program (a downloaded or edited pack),
// so every name in its lists must be a plain file name that stays inside the
// folder's "Presets" or "Midi" folder, and the lists must be long enough for
// the patches they serve; anything else makes the folder corrupt.
//
// Pure functions of their arguments; any thread.

#include <array>
#include <juce_core/juce_core.h>
#include "synthpanel/PanelControls.h"

namespace tonequill::ChallengeIndex
{

int readInteger (const juce::XmlElement& element, const juce::String& name);
bool readBoolean (const juce::XmlElement& element, const juce::String& name);

/** The first child element of parent after `after` (from the first when
    null) whose tag is `tag`, compared without case; null when none. */
const juce::XmlElement* findChild (const juce::XmlElement& parent, const juce::String& tag,
                                   const juce::XmlElement* after = nullptr);

/** The root's first child that is an element (not text): the lock element. */
const juce::XmlElement* findLockElement (const juce::XmlElement& root);

/** The attribute values of an element, in file order. */
juce::StringArray getAttributeValues (const juce::XmlElement& element);

//==============================================================================
// The selectors whose choices a challenge narrows.

struct SelectorItem
{
    const char* text;
    int id;
    const char* option;     // the boolean that offers the item; nullptr: always offered
    bool unlessOption;      // offered only while the option is false
};

struct SelectorRow
{
    int parameterIndex;
    bool booleanTest;       // the test reads the lock value as a boolean, not as an integer
    TableList<SelectorItem> items;
    int selectedId;
};

constexpr int kNumSelectors = 8;

/** osc1Wave, osc2Wave, filterType, lfoWave, lfoDest, mEnvDest, mwDest, velDest. */
extern const std::array<SelectorRow, kNumSelectors> selectorRows;

/** Whether the lock element refills the selector (else it is locked to the
    hidden patch): its lock value, named as the selector's parameter, is not
    0, or for a boolean test reads as true. */
bool isSelectorRefilled (const SelectorRow& row, const juce::XmlElement& locks);

/** The items the lock element's options offer, in the row's order. */
juce::Array<const SelectorItem*> getOfferedItems (const SelectorRow& row, const juce::XmlElement& locks);

//==============================================================================
// The lists of patches.

struct Lists
{
    juce::StringArray presetNames;          // the hidden patches, files in Presets/
    juce::StringArray resetNames;           // with customReset and a "resets" element
    juce::StringArray midiNames;            // files in Midi/, without ".mid"
    juce::StringArray primaryParameters;    // parameter ids
    juce::String resetFilePath;             // with customReset: the first patch's reset patch; else empty
};

enum class Problem
{
    none,
    noPresets,              // no "presets" element after the lock element
    noPatches,              // a "presets" element without names
    tooFewResets,           // customReset with fewer "resets" names than patches
    noMidiSequences,        // neither sameNames nor a "midiseqs" element after "presets"
    tooFewMidiSequences,
    unsafeName              // a name that is not a plain file name inside the folder
};

struct ListsReading
{
    Lists lists;
    Problem problem = Problem::none;
};

/** The lists of a definition whose lock element is `locks`, for the folder
    (a full path ending with "/"). Reset paths are folder + "Presets/" + name;
    with customReset and no "resets" element, folder + "Presets/Reset". */
ListsReading readLists (const juce::XmlElement& root, const juce::XmlElement& locks, const juce::String& folder);

/** Whether a name from the lists may name a file of the folder's
    sub-folder: a plain file name (no separator, not "." or ".."), and the
    file, with the suffix, lies inside the folder. */
bool isSafeFileName (const juce::String& folder, const juce::String& subFolder, const juce::String& name,
                     const juce::String& suffix = {});

} // namespace tonequill::ChallengeIndex
