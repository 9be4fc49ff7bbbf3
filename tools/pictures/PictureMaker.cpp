// Build-time generator of the program's pictures: draws every entry of the
// registry with juce::Graphics, writes each as a PNG file (for looking at
// them) and as embedded data that the ui library compiles in.
//
// Usage: tonequill_picture_maker <output folder>

#include "EmbeddedDataWriter.h"
#include "PictureRegistry.h"
#include <iostream>

namespace
{
    // Stops at the first pixel with any alpha, so even one faint pixel counts as drawn; colour is
    // ignored. The answer means "nothing drawn" only because main starts from a cleared image.
    bool isBlank (const juce::Image& image)
    {
        const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readOnly);

        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (pixels.getPixelColour (x, y).getAlpha() != 0)
                    return false;

        return true;
    }

    // Hands back the exit code 1, so that main can report and stop in one statement: return fail
    // (...).
    int fail (const juce::String& message)
    {
        std::cerr << "tonequill_picture_maker: " << message << std::endl;
        return 1;
    }
}

int main (int argc, char** argv)
{
    using namespace tonequill;

    if (argc != 2)
        return fail ("usage: tonequill_picture_maker <output folder>");

    // A relative argument is resolved against the working directory; an absolute path is taken as
    // it stands.
    const juce::File folder (juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]));
    const auto pngFolder = folder.getChildFile ("png");
    EmbeddedDataWriter writer ("TonequillPictures");
    juce::PNGImageFormat png;

    for (const auto& entry : getAllPictures())
    {
        // Checked before any image is made: a count of 0 would otherwise skip the entry silently,
        // and a null function would be called.
        if (entry.width <= 0 || entry.height <= 0 || entry.frames <= 0 || entry.draw == nullptr)
            return fail (juce::String ("bad registry entry ") + entry.name);

        for (int frame = 0; frame < entry.frames; ++frame)
        {
            const auto name = getStoredPictureName (entry, frame);
            juce::Image image (juce::Image::ARGB, entry.width, entry.height, true);

            {
                // The inner block ends the graphics context, and with it any drawing still
                // pending, before isBlank and the encoder read the pixels.
                juce::Graphics g (image);
                entry.draw (g, { entry.width, entry.height, frame, entry.frames });
            }

            if (isBlank (image))
                return fail (name + " is blank");

            juce::MemoryOutputStream encoded;

            if (! png.writeImageToStream (image, encoded))
                return fail ("cannot encode " + name);

            // Frame names can clash with single ones too: frame 0 of a two-frame "dial" is stored
            // as "dial_00", the same as a single picture of that name.
            if (! writer.add (name, encoded.getMemoryBlock()))
                return fail ("two pictures are named " + name);

            const auto written = EmbeddedDataWriter::writeIfChanged (pngFolder.getChildFile (name + ".png"),
                                                                     encoded.getMemoryBlock());
            if (written.failed())
                return fail (written.getErrorMessage());
        }
    }

    // Reached only once every picture has passed. A failure inside the loop leaves the PNG files
    // written so far but does not get to this step.
    const auto result = writer.writeTo (folder);

    if (result.failed())
        return fail (result.getErrorMessage());

    return 0;
}
