/*
 * Tests each essential path with existsAsFile, so a folder of that name counts as missing too.
 */
#include "ContentCheck.h"

#include "engine/playback/Metronome.h"

namespace tonequill
{

juce::Array<juce::File> findMissingContent()
{
    juce::Array<juce::File> missing;

    for (const auto& file : { getWoodblockFile() })
        if (! file.existsAsFile())
            missing.add (file);

    return missing;
}

} // namespace tonequill
