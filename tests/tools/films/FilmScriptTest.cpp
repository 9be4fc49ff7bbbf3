// Film scripts: what a scene says, what it inherits, where its times fall,
// and the mistakes a script writer makes, each refused with its scene named.

#include <gtest/gtest.h>
#include "FilmScript.h"

using namespace tonequill;

namespace
{
    // Wraps scene markup in the root element. Cases that test the root itself pass their text
    // without this helper.
    juce::String film (const juce::String& scenes) { return "<film>" + scenes + "</film>"; }
}

// One good script is read three ways: each scene's settings, the timeline the lengths add up to,
// and the list of content files. The lengths 2.5, 4 and 1 put the scene starts at 0, 2.5 and 6.5.
TEST (FilmScript, ScenesInOrderWithTheirOwnSettings)
{
    FilmScript script;
    const auto result = parseFilmScript (film (R"(
        <scene seconds="2.5" screen="title" patch="Vireon/Presets/Init" title="Hello" caption="First."/>
        <scene seconds="4" screen="synth" caption="Second." highlight="cutoff  res" view="filterLabel"
               notes="0 C3 1; 2 G3 2"/>
        <scene seconds="1" screen="home" patch="Vireon/Presets/Bass" course="Tonequill/Master.xml" caption="Third."/>)"), script);
    ASSERT_TRUE (result.wasOk()) << result.getErrorMessage();
    // An assertion that stops the test, since the lines below index the scenes directly.
    ASSERT_EQ (script.scenes.size(), 3u);

    EXPECT_EQ (script.scenes[0].getSetting ("title"), "Hello");
    EXPECT_EQ (script.scenes[1].patch, "Vireon/Presets/Init") << "a scene keeps the patch before it";
    // Two spaces stand between the names in the script, so a run of blanks must not yield an empty
    // highlight.
    EXPECT_EQ (script.scenes[1].highlights, juce::StringArray ({ "cutoff", "res" }));
    EXPECT_EQ (script.scenes[1].view, juce::StringArray ({ "filterLabel" }));
    EXPECT_EQ (script.scenes[1].notes.notes.size(), 2u);
    EXPECT_EQ (script.scenes[1].getSetting ("title", "none"), "none");

    // These lengths are exact in binary, so the sums can be compared without a tolerance.
    EXPECT_EQ (script.getLength(), 7.5);
    EXPECT_EQ (script.getSceneStart (2), 6.5);
    // A boundary belongs to the scene that starts there: 2.49 is still scene 0, 2.5 is already
    // scene 1. The film's end at 7.5 and times beyond it stay with the last scene, so the lookup
    // gives a usable index for late times too.
    const struct { double seconds; size_t scene; } times[] = { { 0.0, 0 }, { 2.49, 0 }, { 2.5, 1 }, { 6.49, 1 },
                                                               { 6.5, 2 }, { 7.5, 2 }, { 100.0, 2 } };
    for (const auto& t : times)
        EXPECT_EQ (script.findScene (t.seconds), t.scene) << t.seconds;

    // The files come in order of first use. The patch that scene 2 inherits is listed once, and
    // the third scene gives its patch before its course.
    EXPECT_EQ (script.getContentFiles(), juce::StringArray ({ "Vireon/Presets/Init", "Vireon/Presets/Bass", "Tonequill/Master.xml" }));
}

TEST (FilmScript, MistakesAreRefusedWithTheirScene)
{
    // A valid scene placed before a faulty one, which proves that the message counts scenes and
    // does not just say 1.
    const juce::String good (R"(<scene seconds="2" screen="synth" patch="P" caption="Fine."/>)");
    // Each message is a fragment that the full error must contain. In the last case the note
    // starts at 1.5 and lasts 0.6, ending at 2.1 in a scene of 2 seconds.
    const struct { juce::String text; const char* message; } cases[] = {
        { "<movie/>", "a \"film\" element without attributes" },
        { "<film length=\"3\"/>", "a \"film\" element without attributes" },
        { "<film>", "not a film script" },
        { film (""), "a film needs a scene" },
        { film (good + "<shot/>"), "after scene 1: \"shot\" is no scene" },
        { film (R"(<scene seconds="2" screen="cinema" patch="P" caption="C."/>)"), "scene 1: no screen is called \"cinema\"" },
        { film (good + R"(<scene seconds="2" screen="synth" title="T" caption="C."/>)"), "scene 2: the synth screen takes no \"title\"" },
        { film (R"(<scene seconds="2" screen="synth" patch="P" caption="C." hightlight="cutoff"/>)"), "takes no \"hightlight\"" },
        { film (R"(<scene seconds="0.2" screen="synth" patch="P" caption="C."/>)"), "not 0.5 to 30 seconds" },
        { film (R"(<scene seconds="31" screen="synth" patch="P" caption="C."/>)"), "not 0.5 to 30 seconds" },
        { film (R"(<scene seconds="2s" screen="synth" patch="P" caption="C."/>)"), "not 0.5 to 30 seconds" },
        { film (R"(<scene screen="synth" patch="P" caption="C."/>)"), "not 0.5 to 30 seconds" },
        { film (R"(<scene seconds="2" screen="synth" patch="P" caption="  "/>)"), "scene 1: it has no caption" },
        { film (R"(<scene seconds="2" screen="synth" caption="C."/>)"), "the first scene must name its patch" },
        { film (R"(<scene seconds="2" screen="synth" patch="../Presets/P" caption="C."/>)"), "is not a path inside the content folder" },
        { film (R"(<scene seconds="2" screen="synth" patch="/etc/P" caption="C."/>)"), "is not a path inside the content folder" },
        { film (R"(<scene seconds="2" screen="home" patch="P" course="a//b" caption="C."/>)"), "its course \"a//b\" is not a path" },
        { film (R"(<scene seconds="2" screen="challenge" patch="P" button="GO" caption="C."/>)"),
          "its button is \"GO\", not one of START, SUBMIT, NEXT, FINISH" },
        { film (R"(<scene seconds="2" screen="synth" patch="P" caption="C." notes="0 C3"/>)"), "scene 1: its notes: \"0 C3\"" },
        { film (R"(<scene seconds="2" screen="synth" patch="P" caption="C." notes="tempo 90; 0 C3 1"/>)"), "take no tempo" },
        { film (R"(<scene seconds="2" screen="synth" patch="P" caption="C." notes="1.5 C3 0.6"/>)"), "its notes run past its end" },
    };

    for (const auto& c : cases)
    {
        FilmScript script;
        // A single blank scene serves as a marker: clearing the list or adding to it on failure
        // would change the count checked below.
        script.scenes.resize (1);
        const auto result = parseFilmScript (c.text, script);
        ASSERT_TRUE (result.failed()) << c.text;
        EXPECT_TRUE (result.getErrorMessage().contains (c.message)) << c.text << "\n" << result.getErrorMessage();
        EXPECT_EQ (script.scenes.size(), 1u) << "a refused script leaves the script as it was";
    }
}
