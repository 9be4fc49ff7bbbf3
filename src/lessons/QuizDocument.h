#pragma once

// The quiz document: a lesson's "Index.xml" whose root is "quiz", one child
// element per question (whatever its tag), and the rules that turn a
// question and an answer letter into the paths of its example files:
//
//   MIDI    F + "Midi/Midi" + (" " + L when there is a letter) + mSuffix + ".mid"
//   preset  F + "Presets/" + N + pSuffix, N the untranslated text of the
//           answer named L with every "/" turned into a blank
//
// F is the lesson folder (the document's own folder). Attributes of a question:
// "question", "a" to "d", "answer" (compared exactly: "B" is not "b"),
// "type" ("audio" for a question with examples), "addLetterToMidiPath" and
// "metro" (JUCE's boolean reading: true when the first non-blank character
// is 1, t, T, y or Y), "metroVol" (the metronome's gain, 0 when missing),
// "mSuffix" and "pSuffix" (text appended to the files' names).
//
// Every name here comes from a lesson file: a path that would leave the
// lesson folder (a suffix or letter holding a separator or "..", a name that
// is "." or "..", anything not inside F) is no path at all, which the screen
// treats as a missing file.
//
// Pure functions; any thread.

#include <memory>
#include <juce_core/juce_core.h>

namespace tonequill
{

/** A read quiz document: its root, when it parsed and is a "quiz". */
struct QuizDocument
{
    std::unique_ptr<juce::XmlElement> root;

    bool isValid() const noexcept { return root != nullptr; }

    /** Every child element of the root is a question, in document order
        (text between them is none). */
    int getQuestionCount() const;
};

/** The question of that 0-based index among the root's child elements, or null. */
juce::XmlElement* getQuizQuestion (const juce::XmlElement& root, int index);

/** Reads the whole file (a missing one reads as empty text) through the
    hardened reader. The root is kept only when its tag is exactly "quiz". */
QuizDocument readQuizDocument (const juce::File& file);

/** The question's MIDI file for a letter (empty: the question's one file);
    juce::File() when the path would leave the lesson folder. */
juce::File getQuestionMidiFile (const juce::File& lessonFolder, const juce::XmlElement& question,
                                const juce::String& letter);

/** The preset of the answer named by the letter (its attribute's untranslated
    text, "/" turned into blanks; an empty letter gives an empty name);
    juce::File() when the path would leave the lesson folder. */
juce::File getQuestionPresetFile (const juce::File& lessonFolder, const juce::XmlElement& question,
                                  const juce::String& letter);

/** Whether the question has sound examples ("type" is exactly "audio"). */
bool isAudioQuestion (const juce::XmlElement& question);

/** "metroVol" as the metronome voice's gain: 0 when missing, held to 0..1,
    and 0 for a value that is not a finite number. */
float getQuestionMetronomeGain (const juce::XmlElement& question);

} // namespace tonequill
