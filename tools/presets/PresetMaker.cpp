// Build-time writer of the factory presets, the reset patch and the demo
// course's hidden patches and quiz examples, in the program's preset document
// format, into the content tree:
//   <content>/Vireon/Presets/<name>          every factory preset
//   <content>/Tonequill/Challenges/Reset     the patch a reset loads
//   <content>/Tonequill/Challenges/The Groundwork/<level>/<lesson>/Presets/<name>
//                                            the hidden patches of a challenge,
//                                            the examples of a quiz
//
// Usage: tonequill_preset_maker <content folder>

#include <iostream>
#include "ChallengePatches.h"
#include "QuizPatches.h"
#include "synthpanel/PresetDocument.h"

int main (int argc, char** argv)
{
    using namespace tonequill;

    if (argc != 2 || ! juce::File::isAbsolutePath (argv[1]))
    {
        std::cerr << "usage: tonequill_preset_maker <absolute content folder>\n";
        return 2;
    }

    const juce::File content (argv[1]);
    const auto presets = content.getChildFile ("Vireon").getChildFile ("Presets");
    const auto challenges = content.getChildFile ("Tonequill").getChildFile ("Challenges");
    const auto reset = challenges.getChildFile ("Reset");
    const auto course = challenges.getChildFile ("The Groundwork");

    const auto write = [] (const juce::File& file, const std::array<float, kNumParameters>& patch)
    {
        std::array<double, kNumParameters> values {};
        std::copy (patch.begin(), patch.end(), values.begin());

        if (file.getParentDirectory().createDirectory() && writePresetFile (file, makePresetAttributes (values)))
            return true;

        std::cerr << "could not write " << file.getFullPathName() << "\n";
        return false;
    };

    bool written = write (reset, makeInitPatch());

    for (const auto& patch : makeFactoryPatches())
        written = write (presets.getChildFile (patch.fileName), patch.values) && written;

    for (const auto& patch : makeChallengePatches())
        written = write (course.getChildFile (patch.lessonFolder).getChildFile ("Presets").getChildFile (patch.fileName),
                         patch.values) && written;

    for (const auto& patch : makeQuizPatches())
        written = write (course.getChildFile (patch.lessonFolder).getChildFile ("Presets").getChildFile (patch.fileName),
                         patch.values) && written;

    return written ? 0 : 1;
}
