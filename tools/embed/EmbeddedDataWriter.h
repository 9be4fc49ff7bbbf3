#pragma once

// Collects named blocks of bytes and writes them as one C++ header and source
// that a library compiles into the program. The header declares, in its own
// namespace, the same look-up that JUCE's binary data gives:
//
//     const char* getNamedResource (const char* name, int& sizeInBytes);
//     extern const char* namedResourceList[];
//     extern const int namedResourceListSize;
//
// Files are rewritten only when their text changes, so an unchanged drawing
// does not rebuild what depends on it. Used by the build-time generators only.

#include <juce_core/juce_core.h>

namespace tonequill
{

class EmbeddedDataWriter
{
public:
    explicit EmbeddedDataWriter (juce::String namespaceName);

    /** Adds one block; a second block with the same name is refused. */
    bool add (const juce::String& name, const juce::MemoryBlock& data);

    int getNumBlocks() const noexcept { return names.size(); }

    /** Writes <namespace>.h and <namespace>.cpp into the folder. */
    juce::Result writeTo (const juce::File& folder) const;

    /** Writes the text unless the file already holds exactly that text. */
    static juce::Result writeIfChanged (const juce::File& file, const juce::String& text);

    static juce::Result writeIfChanged (const juce::File& file, const juce::MemoryBlock& data);

private:
    juce::String makeHeader() const;
    juce::String makeSource() const;

    juce::String namespaceName;
    juce::StringArray names;
    juce::Array<juce::MemoryBlock> blocks;
};

} // namespace tonequill
