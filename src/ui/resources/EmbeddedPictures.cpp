/*
 * Looks up embedded pictures by name and hands them out through JUCE's image cache. The frame and
 * set helpers build numbered names and use the same lookup, so a missing frame comes back as an
 * invalid image in its own slot.
 */
#include "EmbeddedPictures.h"
#include "TonequillPictures.h"

namespace tonequill::EmbeddedPictures
{

juce::Image get (const char* name)
{
    int size = 0;
    const auto* data = TonequillPictures::getNamedResource (name, size);

    if (data == nullptr)
        return {};

    return juce::ImageCache::getFromMemory (data, size);
}

juce::Image getFrame (const char* name, int frame)
{
    // Pads to at least two digits: frame 7 of "x" becomes "x_07", frame 12 "x_12".
    const auto frameName = juce::String (name) + "_" + juce::String (frame).paddedLeft ('0', 2);
    return get (frameName.toRawUTF8());
}

juce::Array<juce::Image> getFrames (const char* name, int count)
{
    juce::Array<juce::Image> frames;

    for (int i = 0; i < count; ++i)
        frames.add (getFrame (name, i));

    return frames;
}

PictureSet getPictureSet (const char* name)
{
    PictureSet set;

    for (int i = 0; i < kNumMatchStates; ++i)
        set[(size_t) i] = getFrame (name, i);

    return set;
}

bool exists (const char* name)
{
    int size = 0;
    return TonequillPictures::getNamedResource (name, size) != nullptr;
}

} // namespace tonequill::EmbeddedPictures
