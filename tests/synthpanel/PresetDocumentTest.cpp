// The preset document's text, byte for byte, and its numbers read back.

#include <cstring>
#include <gtest/gtest.h>
#include "TemporaryDataFolders.h"
#include "app/settings/OutsideXml.h"
#include "synthpanel/PresetDocument.h"

namespace tonequill::test
{
namespace
{

// Pins down the preset format from both directions. A sparse table of values is spread into a full
// array, turned into attributes and then into text, which is compared with a fixed string both in
// memory and as file bytes; random patches and hand-written number texts are read back the other
// way. Two attribute builders are in play: makePresetAttributes shapes a value to its kind of
// control, while makeNumberFormAttributes keeps the float as it is. The tests that need a file
// work in a temporary root folder.
struct PatchValue
{
    int index;
    // A double, so that an entry written as a float literal keeps its single-precision error:
    // 0.38f comes out as 0.37999999523162841797, while the double 0.484 comes out as
    // 0.48399999999999998579.
    double value;
};

// A two-oscillator lead, with numbers that show each form of the text:
// doubles and single-precision values, a tiny and a huge exponent.
const PatchValue kGoldenPatch[] {
    { Param::osc1Fine, 9 }, { Param::osc1PW, 0.5 }, { Param::osc2Fine, -9 }, { Param::osc2Semi, 7 },
    { Param::osc2PW, 0.25f }, { Param::oscMix, 0.5 }, { Param::subVol, -82 }, { Param::noise, -82 },
    { Param::cutoff, 0.38f }, { Param::res, 0.484 }, { Param::fEnvAmt, 0.74f }, { Param::aFilEnv, 75 },
    { Param::dFilEnv, 375 }, { Param::sFilEnv, 0.3f }, { Param::rFilEnv, 1.0e-5 }, { Param::aAmpEnv, 2 },
    { Param::dAmpEnv, 515 }, { Param::sAmpEnv, 1 }, { Param::rAmpEnv, 188 }, { Param::lfoRate, 3 },
    { Param::mainVol, -6 }, { Param::unisonDetune, 0.09f }, { Param::delayTime, 2 }, { Param::delayFeed, 0.5 },
    { Param::reverbSize, 1.0e20 },
    { Param::osc1Wave, 1 }, { Param::osc2Wave, 2 }, { Param::subWave, 2 }, { Param::filterType, 1 },
    { Param::mEnvDest, 1 }, { Param::lfoWave, 2 }, { Param::lfoDest, 1 }, { Param::voiceCount, 4.7 },
    { Param::unisonVoice, 1 }, { Param::mwDest, 1 }, { Param::velDest, 3 }, { Param::pbRange, 3 },
    { Param::osc1On, 1 }, { Param::osc2On, 1 }, { Param::lfoMono, 0.5 }, { Param::poly, 1 }, { Param::osc1Semi, 12 },
};

// Numbers have up to 20 significant digits without trailing zeros, and take an exponent below 1e-4
// or from 1e20 on. Lines end in CR LF, and continuation lines are indented by 11 spaces to stand
// under the first attribute. Sliders come first, then combo boxes, then toggles.
const char* const kGoldenText =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
    "\r\n"
    "<Tonequill osc1Fine=\"9\" osc1PW=\"0.5\" osc2Fine=\"-9\" osc2Semi=\"7\" osc2PW=\"0.25\"\r\n"
    "           oscMix=\"0.5\" subVol=\"-82\" noise=\"-82\" fm=\"0\" key=\"0\" cutoff=\"0.37999999523162841797\"\r\n"
    "           res=\"0.48399999999999998579\" fEnvAmt=\"0.74000000953674316406\"\r\n"
    "           aFilEnv=\"75\" dFilEnv=\"375\" sFilEnv=\"0.30000001192092895508\" rFilEnv=\"1.0000000000000000818e-05\"\r\n"
    "           aAmpEnv=\"2\" dAmpEnv=\"515\" sAmpEnv=\"1\" rAmpEnv=\"188\" aModEnv=\"0\"\r\n"
    "           dModEnv=\"0\" mEnvAmt=\"0\" lfoRate=\"3\" lfoAmt=\"0\" mainVol=\"-6\" porta=\"0\"\r\n"
    "           velAmt=\"0\" mwAmt=\"0\" unisonSpread=\"0\" unisonDetune=\"0.090000003576278686523\"\r\n"
    "           distAmt=\"0\" chorusMix=\"0\" chorusRate=\"0\" phaserMix=\"0\" phaserFeed=\"0\"\r\n"
    "           delayMix=\"0\" delayTime=\"2\" delayFeed=\"0.5\" delaySpread=\"0\" reverbMix=\"0\"\r\n"
    "           reverbSize=\"1e+20\" osc1Wave=\"1\" osc2Wave=\"2\" subWave=\"2\" filterType=\"1\"\r\n"
    "           mEnvDest=\"1\" lfoWave=\"2\" lfoDest=\"1\" voiceCount=\"4\" unisonVoice=\"1\"\r\n"
    "           mwDest=\"1\" velDest=\"3\" pbRange=\"3\" osc1On=\"1\" osc2On=\"1\" ring=\"0\"\r\n"
    "           sync=\"0\" start=\"0\" lfoMono=\"1\" lfoPoly=\"0\" lfoTrig=\"0\" lfoSync=\"0\"\r\n"
    "           unisonOn=\"0\" mono=\"0\" legato=\"0\" poly=\"1\"/>\r\n";

std::array<double, kNumParameters> goldenValues()
{
    // The braces set everything to 0, so a parameter without an entry in the table still appears
    // in the text, as fm="0" does.
    std::array<double, kNumParameters> values {};

    for (const auto& entry : kGoldenPatch)
        values[(size_t) entry.index] = entry.value;

    return values;
}

class PresetDocumentFile : public TemporaryDataFolders {};

//==============================================================================
TEST (PresetDocument, TheTextIsByteForByteTheFormat)
{
    // Combo boxes are truncated to their id, toggles above 0 are on, and
    // osc1Semi, which has no control, is left out.
    EXPECT_EQ (writePresetText (makePresetAttributes (goldenValues())), juce::String (kGoldenText));
}

TEST_F (PresetDocumentFile, TheFileHoldsExactlyTheText)
{
    const auto file = root.getChildFile ("LEAD Golden");
    // The target already exists, so the write has to replace it; old bytes left over or text
    // appended would change the size checked below.
    ASSERT_TRUE (file.replaceWithText ("an older preset"));
    ASSERT_TRUE (writePresetFile (file, makePresetAttributes (goldenValues())));

    juce::MemoryBlock bytes;
    ASSERT_TRUE (file.loadFileAsData (bytes));
    // Has to stop the test on a mismatch, because the memcmp below reads this many bytes from both
    // blocks.
    ASSERT_EQ (bytes.getSize(), std::strlen (kGoldenText));
    EXPECT_EQ (std::memcmp (bytes.getData(), kGoldenText, bytes.getSize()), 0);

    // Nothing is left beside it: the temporary file replaced the target.
    EXPECT_EQ (root.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1);
}

TEST_F (PresetDocumentFile, NumbersReadBackBitForBit)
{
    // Every float a patch can hold survives writing and reading unchanged.
    std::array<float, kNumParameters> patch {};
    // A fixed seed gives the same patch on every run, so a failure can be repeated.
    juce::Random random (1317);

    for (int i = 0; i < kNumParameters; ++i)
    {
        const auto range = getAcceptedRange (i);
        // nextFloat() lies from 0 up to but not including 1, which spreads the values over the
        // range the parameter accepts.
        patch[(size_t) i] = range.getStart() + random.nextFloat() * range.getLength();
    }

    const auto file = root.getChildFile ("random");
    // Boxes and toggles get fractions here too. makePresetAttributes would cut those to an id or
    // to on and off, so this round trip needs the builder that keeps the number.
    ASSERT_TRUE (writePresetFile (file, makeNumberFormAttributes (patch)));
    const auto read = readPresetFile (file);
    ASSERT_NE (read, nullptr);

    for (int i = 0; i < kNumParameters; ++i)
    {
        if (i == Param::osc1Semi)
            continue;   // no control, no attribute

        const auto back = readPresetNumber (*read, parameterIds[(size_t) i]);
        // Compares the bits, because == would accept -0 in place of 0.
        EXPECT_EQ (std::memcmp (&back, &patch[(size_t) i], sizeof (float)), 0) << parameterIds[(size_t) i];
    }

    EXPECT_FALSE (read->hasAttribute ("osc1Semi"));
}

TEST (PresetDocument, NumberTextsAsTheReadersTakeThem)
{
    struct Case { const char* text; float expected; };
    // Leading spaces are skipped and text after the number is ignored. What is not finite becomes
    // 0, and that includes 1e999, which overflows a double to infinity. 1e300 still fits a double
    // but not a float, so it becomes the largest float instead.
    const Case cases[] {
        { "0.5", 0.5f }, { "-82", -82.0f }, { "  7", 7.0f }, { "3abc", 3.0f }, { "abc", 0.0f }, { "", 0.0f },
        { "nan", 0.0f }, { "inf", 0.0f }, { "-inf", 0.0f }, { "1e999", 0.0f },
        { "1e300", std::numeric_limits<float>::max() }, { "-1e300", -std::numeric_limits<float>::max() },
    };

    for (const auto& c : cases)
    {
        juce::XmlElement patch (kPresetRootTag);
        patch.setAttribute ("cutoff", c.text);
        // The parameter's own range is not applied at this stage: even the largest float comes
        // back for cutoff, so the limiting is left to the code that uses the number.
        EXPECT_EQ (readPresetNumber (patch, "cutoff"), c.expected) << c.text;
    }

    EXPECT_EQ (readPresetNumber (juce::XmlElement (kPresetRootTag), "cutoff"), 0.0f);   // missing
}

TEST (PresetDocument, OnlyTheExactRootTagIsAPreset)
{
    struct Case { const char* text; bool preset; };
    const Case cases[] {
        { "<Tonequill cutoff=\"0.5\"/>", true },
        { "<tonequill cutoff=\"0.5\"/>", false },
        { "<TONEQUILL/>", false },
        { "<Vireon cutoff=\"0.5\"/>", false },
    };

    for (const auto& c : cases)
        EXPECT_EQ (isPresetRoot (parseOutsideXml (c.text).root.get()), c.preset) << c.text;

    // Null counts as no preset, so a caller can pass on a missing root without checking it first.
    EXPECT_FALSE (isPresetRoot (nullptr));
}

} // namespace
} // namespace tonequill::test
