// Build-time generator of the program's typefaces: copies the glyphs of free
// fonts installed on the build machine into serialised juce::CustomTypeface
// streams (gzip-compressed) that the ui library compiles in, so the program
// draws the same letters on every machine. The status line's seven-segment
// face is drawn here from scratch (SevenSegmentFace.cpp).
//
// Usage: tonequill_typeface_maker <output folder>

#include "EmbeddedDataWriter.h"
#include "SevenSegmentFace.h"
#include <iostream>
#include <juce_graphics/juce_graphics.h>

namespace
{
    struct TypefaceEntry
    {
        const char* name;        // the name the program looks the stream up by
        const char* fontFile;
        const char* family;      // the family name written into the stream
        const char* style;
    };

    // The regular humanist sans of the look-and-feel, lists and dialogs; its
    // bold; the heavy wide face of headers and headings; and the faces behind
    // the name "Arial".
    const TypefaceEntry kTypefaces[] {
        { "sans",      "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",                  "Tonequill Sans",  "Regular" },
        { "sansBold",  "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",             "Tonequill Sans",  "Bold" },
        { "heavy",     "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",             "Tonequill Heavy", "Regular" },
        { "arial",     "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf", "Arial",           "Regular" },
        { "arialBold", "/usr/share/fonts/truetype/liberation2/LiberationSans-Bold.ttf",    "Arial",           "Bold" },
    };

    // Characters copied: printable ASCII, Latin-1 (the Spanish letters among
    // them) and the punctuation that translated texts use.
    const juce::Range<juce::juce_wchar> kCharacterRanges[] {
        { 0x20, 0x7f },
        { 0xa0, 0x100 },
        { 0x2013, 0x2015 },     // en and em dash
        { 0x2018, 0x201a },     // single quotes
        { 0x201c, 0x201e },     // double quotes
        { 0x2022, 0x2023 },     // bullet
        { 0x2026, 0x2027 },     // ellipsis
        { 0x20ac, 0x20ad },     // euro sign
    };

    int fail (const juce::String& message)
    {
        std::cerr << "tonequill_typeface_maker: " << message << std::endl;
        return 1;
    }
}

int main (int argc, char** argv)
{
    using namespace tonequill;

    if (argc != 2)
        return fail ("usage: tonequill_typeface_maker <output folder>");

    const juce::File folder (juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]));
    EmbeddedDataWriter writer ("TonequillTypefaces");

    for (const auto& entry : kTypefaces)
    {
        juce::MemoryBlock fontData;

        if (! juce::File (entry.fontFile).loadFileAsData (fontData))
            return fail (juce::String ("cannot read ") + entry.fontFile + " (install fonts-dejavu-core and fonts-liberation2)");

        auto source = juce::Typeface::createSystemTypefaceFor (fontData.getData(), fontData.getSize());

        if (source == nullptr)
            return fail (juce::String ("cannot load ") + entry.fontFile);

        juce::CustomTypeface copy;
        copy.setCharacteristics (entry.family, entry.style, source->getAscent(), ' ');

        for (const auto& range : kCharacterRanges)
            copy.addGlyphsFromOtherTypeface (*source, range.getStart(), range.getLength());

        juce::MemoryOutputStream stream;

        if (! copy.writeToStream (stream))
            return fail (juce::String ("cannot write ") + entry.name);

        writer.add (entry.name, stream.getMemoryBlock());
    }

    juce::MemoryOutputStream segments;

    if (! makeSevenSegmentTypeface()->writeToStream (segments))
        return fail ("cannot write segments");

    writer.add ("segments", segments.getMemoryBlock());

    const auto result = writer.writeTo (folder);
    return result.wasOk() ? 0 : fail (result.getErrorMessage());
}
