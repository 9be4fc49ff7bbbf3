// Every lesson of the installed course map has what its kind needs, found by
// the rules the screens follow: a quiz its document and every example of
// every offered answer, a task its film and the sound track its player asks
// for, a challenge with a demonstration film its "DemoAudio.mp3" (or, without
// one, its challenge file's "noVid").

#include <functional>
#include "CourseContentSupport.h"
#include "FilmInspection.h"
#include "synthpanel/PresetDocument.h"

using namespace tonequill;
using namespace tonequill::test;

namespace
{
    bool isReadableMidiWithNotes (const juce::File& file)
    {
        juce::FileInputStream stream (file);
        juce::MidiFile midi;
        if (! stream.openedOk() || ! midi.readFrom (stream) || midi.getNumTracks() == 0)
            return false;

        for (const auto* event : *midi.getTrack (0))
            if (event->message.isNoteOn())
                return true;
        return false;
    }

    /** A quiz document as the Quiz screen takes it, with every file its examples play. */
    void expectValidQuiz (const juce::File& index)
    {
        const auto document = readOutsideXmlFile (index);
        ASSERT_NE (document.root, nullptr) << index.getFullPathName() << ": " << document.refusal;
        EXPECT_EQ (document.root->getTagName(), "quiz");
        EXPECT_GT (document.root->getNumChildElements(), 0);

        const auto folder = index.getParentDirectory();
        int number = 0;
        for (const auto* question : document.root->getChildIterator())
        {
            SCOPED_TRACE ("question " + juce::String (++number));
            const auto offered = offeredLetters (*question);
            EXPECT_TRUE (question->getStringAttribute ("question").isNotEmpty());
            EXPECT_GE (offered.size(), 2);
            EXPECT_TRUE (offered.contains (question->getStringAttribute ("answer")))
                << "the answer \"" << question->getStringAttribute ("answer") << "\" is an offered lower-case letter";

            if (question->getStringAttribute ("type") != "audio")
                continue;

            for (const auto& letter : offered)
            {
                const auto preset = quizPresetFile (folder, *question, letter);
                EXPECT_NE (readPresetFile (preset), nullptr) << preset.getFullPathName();
            }

            const auto midiLetters = quizBoolean (*question, "addLetterToMidiPath") ? offered : juce::StringArray { "" };
            for (const auto& letter : midiLetters)
            {
                const auto midi = quizMidiFile (folder, *question, letter);
                EXPECT_TRUE (isReadableMidiWithNotes (midi)) << midi.getFullPathName();
            }

            if (quizBoolean (*question, "metro"))
            {
                EXPECT_GT (question->getDoubleAttribute ("metroVol"), 0.0) << "a metronome that is heard";
            }
        }
    }

    void expectFilmWithTrack (const CourseLesson& lesson)
    {
        EXPECT_TRUE (lesson.getFilm().existsAsFile()) << lesson.getFilm().getFullPathName();
        const auto track = SoundTrack::read (lesson.getSoundTrack());
        EXPECT_GT (track.getSeconds(), 0.0) << lesson.getSoundTrack().getFullPathName();
    }
}

TEST (CourseContent, EveryLessonHasItsFilesByKind)
{
    const auto lessons = readCourseLessons();
    ASSERT_FALSE (lessons.empty()) << getCourseMap().getFullPathName();

    for (const auto& lesson : lessons)
    {
        SCOPED_TRACE (lesson.name + " (" + lesson.kind + ")");
        if (lesson.kind == "quiz")
        {
            expectValidQuiz (lesson.getIndexFile());
        }
        else if (lesson.kind == "task")
        {
            expectFilmWithTrack (lesson);
        }
        else if (lesson.getFilm().existsAsFile())
        {
            expectFilmWithTrack (lesson);
        }
        else if (lesson.getIndexFile().existsAsFile())
        {
            const auto index = readOutsideXmlFile (lesson.getIndexFile());
            ASSERT_NE (index.root, nullptr) << index.refusal;
            EXPECT_TRUE (index.root->hasAttribute ("noVid")) << "a challenge without a film says so";
        }
    }
}

TEST (CourseContent, TheQuizzesCarryEveryKindOfQuestion)
{
    using QuestionTest = std::function<bool (const juce::XmlElement&)>;
    const auto audio = [] (const juce::XmlElement& q) { return q.getStringAttribute ("type") == "audio"; };
    const struct { const char* kind; QuestionTest has; } kinds[] = {
        { "a text-only question", [&] (const juce::XmlElement& q) { return ! audio (q); } },
        { "an audio question with one MIDI file",
          [&] (const juce::XmlElement& q) { return audio (q) && ! quizBoolean (q, "addLetterToMidiPath"); } },
        { "an audio question with a MIDI file per answer and an mSuffix",
          [&] (const juce::XmlElement& q) {
              return audio (q) && quizBoolean (q, "addLetterToMidiPath") && q.getStringAttribute ("mSuffix").isNotEmpty();
          } },
        { "a question with only three answers", [] (const juce::XmlElement& q) { return offeredLetters (q).size() == 3; } },
        { "an answer with a \"/\"",
          [] (const juce::XmlElement& q) {
              for (const auto& letter : offeredLetters (q))
                  if (q.getStringAttribute (letter).containsChar ('/'))
                      return true;
              return false;
          } },
        { "a question with the metronome and its volume",
          [] (const juce::XmlElement& q) { return quizBoolean (q, "metro") && q.hasAttribute ("metroVol"); } },
    };

    std::vector<std::unique_ptr<juce::XmlElement>> quizzes;
    for (const auto& lesson : readCourseLessons())
        if (lesson.kind == "quiz")
            quizzes.push_back (readOutsideXmlFile (lesson.getIndexFile()).root);
    ASSERT_GE (quizzes.size(), 2u);

    for (const auto& kind : kinds)
    {
        bool found = false;
        for (const auto& quiz : quizzes)
            if (quiz != nullptr)
                for (const auto* question : quiz->getChildIterator())
                    found = found || kind.has (*question);
        EXPECT_TRUE (found) << "no quiz has " << kind.kind;
    }
}
