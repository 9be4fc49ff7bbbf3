#include "QuizDocument.h"

#include <cmath>
#include "app/settings/OutsideXml.h"
#include "app/settings/ProgramValues.h"

namespace tonequill
{

namespace
{
    /** Text from the file that may be part of a file name: no separator and no "..". */
    bool isSafeNamePart (const juce::String& text)
    {
        return ! text.containsChar ('/') && ! text.containsChar ('\\') && ! text.contains ("..");
    }

    /** folder + sub-folder + "/" + name, when that names a file inside the folder. */
    juce::File fileInside (const juce::File& lessonFolder, const char* subFolder, const juce::String& name)
    {
        if (name.isEmpty() || name == "." || name == ".." || name.containsChar ('/')
            || lessonFolder == juce::File())
            return {};

        const juce::File file (lessonFolder.getFullPathName() + pathSeparator + subFolder + pathSeparator + name);
        return file.isAChildOf (lessonFolder) ? file : juce::File();
    }
}

int QuizDocument::getQuestionCount() const
{
    int count = 0;

    if (root != nullptr)
        for (auto* child : root->getChildIterator())
            count += child->isTextElement() ? 0 : 1;

    return count;
}

juce::XmlElement* getQuizQuestion (const juce::XmlElement& root, int index)
{
    for (auto* child : root.getChildIterator())
        if (! child->isTextElement() && index-- == 0)
            return child;

    return nullptr;
}

QuizDocument readQuizDocument (const juce::File& file)
{
    // A missing file is empty text, which no parser accepts.
    const auto text = file.existsAsFile() ? file.loadFileAsString() : juce::String();
    auto parsed = parseOutsideXml (text);

    QuizDocument document;

    // The tag is compared exactly: "Quiz" is not a quiz.
    if (parsed.root != nullptr && parsed.root->getTagName() == "quiz")
        document.root = std::move (parsed.root);

    return document;
}

juce::File getQuestionMidiFile (const juce::File& lessonFolder, const juce::XmlElement& question,
                                const juce::String& letter)
{
    const auto suffix = question.getStringAttribute ("mSuffix");

    if (! isSafeNamePart (suffix) || ! isSafeNamePart (letter))
        return {};

    const auto name = "Midi" + (letter.isNotEmpty() ? " " + letter : juce::String()) + suffix + ".mid";
    return fileInside (lessonFolder, "Midi", name);
}

juce::File getQuestionPresetFile (const juce::File& lessonFolder, const juce::XmlElement& question,
                                  const juce::String& letter)
{
    const auto suffix = question.getStringAttribute ("pSuffix");

    if (! isSafeNamePart (suffix))
        return {};

    // The answer's own text names its preset; its "/" becomes a blank and
    // nothing else changes.
    const auto answerText = letter.isNotEmpty() ? question.getStringAttribute (letter) : juce::String();
    return fileInside (lessonFolder, "Presets", answerText.replaceCharacter ('/', ' ') + suffix);
}

bool isAudioQuestion (const juce::XmlElement& question)
{
    return question.getStringAttribute ("type") == "audio";
}

float getQuestionMetronomeGain (const juce::XmlElement& question)
{
    const auto gain = question.getDoubleAttribute ("metroVol", 0.0);
    return std::isfinite (gain) ? (float) juce::jlimit (0.0, 1.0, gain) : 0.0f;
}

} // namespace tonequill
