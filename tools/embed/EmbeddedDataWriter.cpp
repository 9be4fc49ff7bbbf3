#include "EmbeddedDataWriter.h"

namespace tonequill
{

namespace
{
    constexpr int kBytesPerLine = 24;   // keeps the generated source readable

    juce::Result writeThroughTemporary (const juce::File& file, const void* data, size_t size)
    {
        if (! file.getParentDirectory().createDirectory())
            return juce::Result::fail ("Cannot create the folder " + file.getParentDirectory().getFullPathName());

        juce::TemporaryFile temporary (file);

        if (! temporary.getFile().replaceWithData (data, size))
            return juce::Result::fail ("Cannot write " + temporary.getFile().getFullPathName());

        if (! temporary.overwriteTargetFileWithTemporary())
            return juce::Result::fail ("Cannot replace " + file.getFullPathName());

        return juce::Result::ok();
    }
}

EmbeddedDataWriter::EmbeddedDataWriter (juce::String namespaceToUse)
    : namespaceName (std::move (namespaceToUse))
{
}

bool EmbeddedDataWriter::add (const juce::String& name, const juce::MemoryBlock& data)
{
    if (name.isEmpty() || names.contains (name))
        return false;

    names.add (name);
    blocks.add (data);
    return true;
}

juce::Result EmbeddedDataWriter::writeTo (const juce::File& folder) const
{
    auto result = writeIfChanged (folder.getChildFile (namespaceName + ".h"), makeHeader());

    if (result.wasOk())
        result = writeIfChanged (folder.getChildFile (namespaceName + ".cpp"), makeSource());

    return result;
}

juce::Result EmbeddedDataWriter::writeIfChanged (const juce::File& file, const juce::String& text)
{
    const auto utf8 = text.toStdString();
    return writeIfChanged (file, juce::MemoryBlock (utf8.data(), utf8.size()));
}

juce::Result EmbeddedDataWriter::writeIfChanged (const juce::File& file, const juce::MemoryBlock& data)
{
    if (file.existsAsFile())
    {
        juce::MemoryBlock existing;

        if (file.loadFileAsData (existing) && existing == data)
            return juce::Result::ok();
    }

    return writeThroughTemporary (file, data.getData(), data.getSize());
}

juce::String EmbeddedDataWriter::makeHeader() const
{
    juce::String text;
    text << "// Made by the build; do not edit.\n"
         << "#pragma once\n\n"
         << "namespace " << namespaceName << "\n{\n"
         << "    /** The bytes of the named block and their count, or nullptr (count 0) when there is none. */\n"
         << "    const char* getNamedResource (const char* resourceName, int& dataSizeInBytes);\n\n"
         << "    /** The names of all blocks. */\n"
         << "    extern const char* namedResourceList[];\n"
         << "    extern const int namedResourceListSize;\n"
         << "}\n";
    return text;
}

juce::String EmbeddedDataWriter::makeSource() const
{
    juce::String text;
    text << "// Made by the build; do not edit.\n"
         << "#include \"" << namespaceName << ".h\"\n"
         << "#include <cstring>\n\n"
         << "namespace " << namespaceName << "\n{\n"
         << "namespace\n{\n";

    for (int i = 0; i < blocks.size(); ++i)
    {
        const auto& block = blocks.getReference (i);
        const auto* bytes = static_cast<const unsigned char*> (block.getData());

        text << "const unsigned char block" << i << "[] = {";

        for (size_t b = 0; b < block.getSize(); ++b)
        {
            if (b % kBytesPerLine == 0)
                text << "\n    ";

            text << (int) bytes[b] << ",";
        }

        // A zero at the end gives an empty block a valid array.
        text << "0\n};\n\n";
    }

    text << "struct Entry { const char* name; const unsigned char* data; int size; };\n\n"
         << "const Entry entries[] = {\n";

    for (int i = 0; i < blocks.size(); ++i)
        text << "    { \"" << names[i] << "\", block" << i << ", " << (int) blocks.getReference (i).getSize() << " },\n";

    text << "};\n"
         << "} // namespace\n\n"
         << "const char* namedResourceList[] = {\n";

    for (auto& name : names)
        text << "    \"" << name << "\",\n";

    text << "};\n\n"
         << "const int namedResourceListSize = " << names.size() << ";\n\n"
         << "const char* getNamedResource (const char* resourceName, int& dataSizeInBytes)\n{\n"
         << "    for (const auto& entry : entries)\n"
         << "    {\n"
         << "        if (std::strcmp (entry.name, resourceName) == 0)\n"
         << "        {\n"
         << "            dataSizeInBytes = entry.size;\n"
         << "            return reinterpret_cast<const char*> (entry.data);\n"
         << "        }\n"
         << "    }\n\n"
         << "    dataSizeInBytes = 0;\n"
         << "    return nullptr;\n"
         << "}\n"
         << "}\n";
    return text;
}

} // namespace tonequill
