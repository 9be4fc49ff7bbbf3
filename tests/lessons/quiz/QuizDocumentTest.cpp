// The quiz document as pure functions: when a file is a quiz and how many
// questions it holds, the paths of a question's example files (with the
// names that would leave the lesson folder refused), and how its flags and
// the metronome's gain are read.

#include <gtest/gtest.h>
#include "lessons/QuizDocument.h"

namespace tonequill::test
{
namespace
{

// Checks how a quiz file is read and how the attributes of a question turn into file paths, flags
// and a gain. Each test gets a lesson folder of its own, made in SetUp and deleted with its
// contents in TearDown. Tests of the document write an Index.xml there and read it back through
// readQuizDocument(). Tests of a single question skip the file and build an element from attribute
// text with question(). Most checks run over tables, where a null pointer stands for something
// absent and an empty string for something present but empty.
class QuizDocumentTest : public ::testing::Test
{
protected:
    // This only picks an unused name; the directory itself exists from SetUp on.
    juce::File folder = juce::File::createTempFile ("quiz-lesson");

    void SetUp() override { ASSERT_TRUE (folder.createDirectory()); }
    void TearDown() override { folder.deleteRecursively(); }

    // The text is pasted into the tag unescaped, so it must already be valid XML attributes;
    // otherwise the result is null. The caller owns the element.
    static std::unique_ptr<juce::XmlElement> question (const juce::String& attributes)
    {
        return juce::parseXML ("<question " + attributes + "/>");
    }
};

struct ValidityCase
{
    const char* name;
    const char* text;       // null: no file at all
    bool valid;
    // Also expected for invalid documents, so the count must be readable, as 0, without a root.
    int questions;
};

// Valid and empty are different things: a bare quiz root is valid with 0 questions. In the row of
// foreign tags the three elements count and the text between them does not.
const ValidityCase kValidityCases[] {
    { "a quiz",             "<quiz><question answer=\"a\"/><question/></quiz>", true, 2 },
    { "another case",       "<Quiz><question/></Quiz>",                          false, 0 },
    { "not XML",            "<quiz><question></quiz>",                           false, 0 },
    { "a missing file",     nullptr,                                             false, 0 },
    { "an empty file",      "",                                                  false, 0 },
    { "no questions",       "<quiz/>",                                           true, 0 },
    { "foreign tags",       "<quiz><q/><anything a=\"x\"/>text<question/></quiz>", true, 3 },
    { "a challenge",        "<challenge><presets p0=\"A\"/></challenge>",        false, 0 },
};

TEST_F (QuizDocumentTest, AFileIsAQuizOnlyWhenItParsesWithTheRootQuiz)
{
    for (const auto& c : kValidityCases)
    {
        SCOPED_TRACE (c.name);
        const auto file = folder.getChildFile ("Index.xml");
        // All rows use the same file name, so without this the row with no file would read what
        // the row before it wrote.
        file.deleteFile();

        if (c.text != nullptr)
        {
            ASSERT_TRUE (file.replaceWithText (c.text));
        }

        const auto document = readQuizDocument (file);
        EXPECT_EQ (document.isValid(), c.valid);
        EXPECT_EQ (document.getQuestionCount(), c.questions);
    }
}

TEST_F (QuizDocumentTest, ChildrenOfAnyTagAreTheQuestionsInDocumentOrder)
{
    const auto file = folder.getChildFile ("Index.xml");
    // The text node sits between the first two elements, so an index that counted it would give
    // the wrong question from 1 on.
    ASSERT_TRUE (file.replaceWithText ("<quiz><q question=\"1\"/>text<anything question=\"2\"/><question question=\"3\"/></quiz>"));
    const auto document = readQuizDocument (file);

    // Stops the test on a wrong count, since the loop dereferences each question without a null
    // check.
    ASSERT_EQ (document.getQuestionCount(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ (getQuizQuestion (*document.root, i)->getStringAttribute ("question"), juce::String (i + 1));
    // One past the last index gives null instead of a question.
    EXPECT_EQ (getQuizQuestion (*document.root, 3), nullptr);
}

//==============================================================================
struct PathCase
{
    const char* name;
    const char* attributes;
    bool preset;            // else the MIDI file
    // For a preset it names the attribute that holds the answer, so b with b="Dark" leads to Dark.
    // For a MIDI file it becomes part of the name after a blank: b with the suffix 2 gives "Midi
    // b2.mid". Empty means no letter.
    const char* letter;
    const char* expected;   // relative to the lesson folder; null: no path
};

// Answer text and suffixes follow different rules. In an answer each / becomes a blank, so
// "../../x" ends as the plain name ".. .. x" and is accepted, while a name that is just ".." or
// empty gives no path. A suffix is not rewritten: one with a slash, a backslash or ".." is
// refused, even where the result, such as "Midi...mid", would still be a name inside the folder.
const PathCase kPathCases[] {
    { "one MIDI file",               "",                              false, "",     "Midi/Midi.mid" },
    { "its suffix",                  "mSuffix=\"3\"",                 false, "",     "Midi/Midi3.mid" },
    { "a letter and a suffix",       "mSuffix=\"2\"",                 false, "b",    "Midi/Midi b2.mid" },
    { "a letter alone",              "",                              false, "d",    "Midi/Midi d.mid" },
    { "a MIDI suffix with ..",        "mSuffix=\"/../../../etc/x\"",   false, "",     nullptr },
    { "a MIDI suffix with a .. only", "mSuffix=\"..\"",                false, "",     nullptr },
    { "a MIDI suffix with \\",        "mSuffix=\"\\x\"",               false, "",     nullptr },
    { "a letter that climbs",        "",                              false, "../x", nullptr },
    { "an answer's preset",          "a=\"Half Open\"",               true,  "a",    "Presets/Half Open" },
    { "its suffix, the extension",   "b=\"Dark\" pSuffix=\".xml\"",   true,  "b",    "Presets/Dark.xml" },
    { "a / becomes a blank",         "a=\"Saw/Square\" pSuffix=\".xml\"", true, "a",  "Presets/Saw Square.xml" },
    { "nothing else changes",        "a=\"../../x\"",                 true,  "a",    "Presets/.. .. x" },
    { "no answer text",              "pSuffix=\".xml\"",              true,  "c",    "Presets/.xml" },
    { "no letter",                   "pSuffix=\".xml\"",              true,  "",     "Presets/.xml" },
    { "an answer that is ..",        "a=\"..\"",                      true,  "a",    nullptr },
    { "nothing at all",              "",                              true,  "a",    nullptr },
    { "a preset suffix with /",      "a=\"Saw\" pSuffix=\"/../../x\"", true,  "a",    nullptr },
    { "a preset suffix with ..",     "a=\"Saw\" pSuffix=\"..\"",      true,  "a",    nullptr },
    { "a preset suffix with \\",     "a=\"Saw\" pSuffix=\"\\x\"",     true,  "a",    nullptr },
};

TEST_F (QuizDocumentTest, ExampleFilesAreBuiltFromTheQuestionAndNeverLeaveTheLessonFolder)
{
    for (const auto& c : kPathCases)
    {
        SCOPED_TRACE (c.name);
        const auto element = question (c.attributes);
        // A typing error in the table's attribute text shows up here, before the element is
        // dereferenced.
        ASSERT_NE (element, nullptr);

        // Neither Midi nor Presets is created in the folder, so a path is expected whether or not
        // its file exists.
        const auto file = c.preset ? getQuestionPresetFile (folder, *element, c.letter)
                                   : getQuestionMidiFile (folder, *element, c.letter);

        // A default-made File is the answer for no path.
        if (c.expected == nullptr)
            EXPECT_EQ (file, juce::File());
        else
            EXPECT_EQ (file.getFullPathName(), folder.getFullPathName() + "/" + c.expected);
    }
}

//==============================================================================
TEST_F (QuizDocumentTest, FlagsUseTheBooleanReadingAndTheTypeMustBeAudioExactly)
{
    // JUCE looks only at the first character after leading blanks: 1, t or y in either case means
    // true. That is why " t" and "True" are true, and why an empty or missing attribute is false.
    const std::pair<const char*, bool> spellings[] {
        { "1", true }, { "yes", true }, { "True", true }, { " t", true }, { "Y", true },
        { "0", false }, { "false", false }, { "no", false }, { "", false }, { nullptr, false },
    };

    for (const auto& [text, expected] : spellings)
    {
        SCOPED_TRACE (text != nullptr ? juce::String ("\"") + text + "\"" : juce::String ("missing"));
        // A null leaves the attribute out, while an empty string writes metro="", so the two are
        // separate cases.
        const auto element = question (text != nullptr ? juce::String ("metro=\"") + text + "\"" : juce::String());
        EXPECT_EQ (element->getBoolAttribute ("metro"), expected);
    }

    // Unlike the flags, the type is compared with its case, so "Audio" is not an audio question.
    EXPECT_TRUE (isAudioQuestion (*question ("type=\"audio\"")));
    EXPECT_FALSE (isAudioQuestion (*question ("type=\"Audio\"")));
    EXPECT_FALSE (isAudioQuestion (*question ("")));
}

TEST_F (QuizDocumentTest, TheMetronomeGainIsZeroWhenMissingAndHeldToZeroToOne)
{
    // Numbers outside the range go to the nearer end: 2 gives 1 and -1 gives 0. Infinity is not
    // treated as a large number and gives 0, not 1, as do NaN and text that is no number.
    const std::pair<const char*, float> volumes[] {
        { nullptr, 0.0f }, { "0.5", 0.5f }, { "1", 1.0f }, { "2", 1.0f }, { "-1", 0.0f },
        { "loud", 0.0f }, { "inf", 0.0f }, { "nan", 0.0f },
    };

    for (const auto& [text, gain] : volumes)
    {
        SCOPED_TRACE (text != nullptr ? text : "missing");
        const auto element = question (text != nullptr ? juce::String ("metroVol=\"") + text + "\"" : juce::String());
        EXPECT_FLOAT_EQ (getQuestionMetronomeGain (*element), gain);
    }
}

} // namespace
} // namespace tonequill::test
