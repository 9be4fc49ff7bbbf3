// The factory presets and the reset patch as the build wrote them: complete
// preset documents within every range, and each one plays a chord that is
// clearly heard and never clips.

#include <cmath>
#include <gtest/gtest.h>
#include "engine/audio/SynthAudioSourceLoader.h"
#include "synthpanel/PanelControls.h"
#include "synthpanel/PresetDocument.h"

namespace tonequill::test
{
namespace
{

const juce::File kContent (TONEQUILL_CONTENT_DIR);

// The reset patch is added without checking that it exists; if it is missing, the test that reads
// each file has to report it.
juce::Array<juce::File> factoryFiles()
{
    auto files = kContent.getChildFile ("Vireon/Presets").findChildFiles (juce::File::findFiles, false, "*");
    files.add (kContent.getChildFile ("Tonequill/Challenges/Reset"));
    return files;
}

/** Peak and whether every sample was finite, over a chord held for a second and a half. */
std::pair<float, bool> playChord (const std::array<float, kNumParameters>& patch)
{
    constexpr double kRate = 44100.0;
    constexpr int kBlock = 512;
    juce::MidiKeyboardState keyboard;
    auto engine = SynthAudioSourceLoader::buildEngine (kRate, &keyboard, nullptr);
    engine->prepareToPlay (kBlock, kRate);
    engine->setAllParameters (patch);
    engine->renderOn = true;

    // The notes go in before the first block and are never released, so the peak covers attack and
    // sustain but no release.
    for (const auto note : { 48, 55, 60, 64 })
        keyboard.noteOn (1, note, 0.8f);

    juce::AudioBuffer<float> buffer (2, kBlock);
    float peak = 0.0f;
    bool finite = true;

    // 1.5 s at 44100 Hz is 66150 samples, and the integer division by 512 gives 129 whole blocks,
    // or 66048 samples.
    for (int block = 0; block < (int) (1.5 * kRate) / kBlock; ++block)
    {
        engine->getNextAudioBlock (juce::AudioSourceChannelInfo (buffer));

        for (int c = 0; c < buffer.getNumChannels(); ++c)
            for (int i = 0; i < kBlock; ++i)
            {
                const auto sample = buffer.getSample (c, i);
                // Tracked apart from the peak because std::max (peak, NaN) returns peak: a NaN
                // sample would leave no trace in the level.
                finite = finite && std::isfinite (sample);
                peak = std::max (peak, std::abs (sample));
            }
    }

    return { peak, finite };
}

TEST (FactoryPresets, TheBuildWroteTheNamedPresetsAndTheResetPatch)
{
    for (const auto* name : { "Vireon/Presets/Init", "Vireon/Presets/LEAD Cascading Sync", "Tonequill/Challenges/Reset" })
        EXPECT_TRUE (kContent.getChildFile (name).existsAsFile()) << name;
}

TEST (FactoryPresets, EachIsACompleteDocumentThatPlaysCleanly)
{
    const auto files = factoryFiles();
    // Keeps the loop below from passing on an empty folder. The reset patch counts too, so at
    // least four presets are needed.
    ASSERT_GE (files.size(), 5);

    for (const auto& file : files)
    {
        SCOPED_TRACE (file.getFileName().toStdString());
        const auto root = readPresetFile (file);
        ASSERT_NE (root, nullptr);
        EXPECT_EQ (root->getNumAttributes(), kNumPanelControls);

        // Parameters without a row in panelControls keep the value 0 when the chord is played.
        std::array<float, kNumParameters> patch {};

        for (const auto& row : panelControls)
        {
            const auto* id = parameterIds[(size_t) row.index];
            ASSERT_TRUE (root->hasAttribute (id)) << id;
            const auto value = readPresetNumber (*root, id);
            // A range's contains() leaves out its end, so a control stored at its maximum needs
            // the second comparison.
            EXPECT_TRUE (getAcceptedRange (row.index).contains (value) || value == getAcceptedRange (row.index).getEnd()) << id;
            patch[(size_t) row.index] = value;

            if (row.isComboBox())
            {
                // Being within the range is not enough for a combo box: the value must also be the
                // id of one of its items.
                bool isItem = false;
                for (const auto& item : row.items)
                    isItem = isItem || item.id == (int) value;
                EXPECT_TRUE (isItem) << id << " " << value;
            }
        }

        const auto [peak, finite] = playChord (patch);
        EXPECT_TRUE (finite);
        // As levels, the two bounds are -20 dB and about -0.4 dB, so a preset must be audible and
        // still keep a little headroom below full scale.
        EXPECT_GT (peak, 0.1f);
        EXPECT_LT (peak, 0.95f);
        std::cout << file.getFileName() << ": peak " << juce::Decibels::gainToDecibels (peak) << " dB\n";
    }
}

} // namespace
} // namespace tonequill::test
