// Every lesson of the installed course map has what its kind needs, found by
// the rules the screens follow: a challenge a definition the challenge
// folder's reader accepts, with every hidden patch and example sequence it
// names, and either its demonstration film with "DemoAudio.mp3" or "noVid";
// a quiz its document and every example of every offered answer; a task its
// film and the sound track its player asks for.

#include <functional>
#include "CourseContentSupport.h"
#include "FilmInspection.h"
#include "challenge/screen/ChallengeIndex.h"
#include "lessons/QuizDocument.h"
#include "synthpanel/PresetDocument.h"

using namespace tonequill;
using namespace tonequill::test;

namespace
{
    // The checks run in order, so a file that did not open is not parsed, and a file without
    // tracks returns before the first track is fetched. Notes are looked for in the first track
    // alone, and a note-on with velocity 0 does not count, since isNoteOn() treats it as a
    // note-off.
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
        const auto document = readQuizDocument (index);
        // An ASSERT leaves just this helper, so the lessons after an invalid quiz are still
        // checked.
        ASSERT_TRUE (document.isValid()) << index.getFullPathName();
        EXPECT_GT (document.getQuestionCount(), 0);

        const auto folder = index.getParentDirectory();
        int number = 0;
        for (const auto* question : document.root->getChildIterator())
        {
            SCOPED_TRACE ("question " + juce::String (++number));
            // The letters with answer text, in the order a to d. The comparison with the answer is
            // case-sensitive, so "B" fails where "b" is offered.
            const auto offered = offeredLetters (*question);
            EXPECT_TRUE (question->getStringAttribute ("question").isNotEmpty());
            EXPECT_GE (offered.size(), 2);
            EXPECT_TRUE (offered.contains (question->getStringAttribute ("answer")))
                << "the answer \"" << question->getStringAttribute ("answer") << "\" is an offered lower-case letter";

            // A question of another type plays nothing and needs no files; its text and answers
            // have been checked by now.
            if (question->getStringAttribute ("type") != "audio")
                continue;

            for (const auto& letter : offered)
            {
                const auto preset = getQuestionPresetFile (folder, *question, letter);
                EXPECT_NE (readPresetFile (preset), nullptr) << preset.getFullPathName();
            }

            // With addLetterToMidiPath there is one MIDI file per offered answer, otherwise one
            // for the whole question. A question with three answers thus needs three presets and
            // either three MIDI files or one.
            const auto midiLetters = question->getBoolAttribute ("addLetterToMidiPath") ? offered : juce::StringArray { "" };
            for (const auto& letter : midiLetters)
            {
                const auto midi = getQuestionMidiFile (folder, *question, letter);
                EXPECT_TRUE (isReadableMidiWithNotes (midi)) << midi.getFullPathName();
            }

            if (question->getBoolAttribute ("metro"))
            {
                // A missing metroVol reads as 0 and fails here too.
                EXPECT_GT (question->getDoubleAttribute ("metroVol"), 0.0) << "a metronome that is heard";
            }
        }
    }

    /** A challenge folder as the Challenge screen reads it, and its demonstration. */
    void expectValidChallenge (const CourseLesson& lesson)
    {
        // Each stage needs the one before: the document gives the lock element, and both give the
        // lists. The ASSERTs stop at the first that fails, before a null pointer is used.
        const auto document = readOutsideXmlFile (lesson.getIndexFile());
        ASSERT_NE (document.root, nullptr) << lesson.getIndexFile().getFullPathName() << ": " << document.refusal;
        const auto* locks = ChallengeIndex::findLockElement (*document.root);
        ASSERT_NE (locks, nullptr);

        const auto folder = lesson.getIndexFile().getParentDirectory();
        const auto reading = ChallengeIndex::readLists (*document.root, *locks, folder.getFullPathName() + "/");
        ASSERT_EQ (reading.problem, ChallengeIndex::Problem::none);
        // Preset names are used as listed, while MIDI names get ".mid" added.
        for (const auto& name : reading.lists.presetNames)
            EXPECT_NE (readPresetFile (folder.getChildFile ("Presets/" + name)), nullptr) << name;
        for (const auto& name : reading.lists.midiNames)
            EXPECT_TRUE (isReadableMidiWithNotes (folder.getChildFile ("Midi/" + name + ".mid"))) << name;

        const bool hasFilm = lesson.getFilm().existsAsFile();
        // The two values must differ, so a film together with "noVid" fails, and so does a lesson
        // with neither.
        EXPECT_NE (hasFilm, document.root->hasAttribute ("noVid")) << "a demonstration film, or \"noVid\"";
        if (hasFilm)
        {
            EXPECT_GT (SoundTrack::read (lesson.getSoundTrack()).getSeconds(), 0.0) << lesson.getSoundTrack().getFullPathName();
        }
    }

    // A task has no "noVid" way out: its film must exist. The sound track depends on the player:
    // Demo.mp4 has Demo.mp3 in the help-video window and DemoAudio.mp3 otherwise. Both checks are
    // EXPECTs, so one run reports a missing film and a missing track together.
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
    // An unreadable or empty map would leave the loop below nothing to check, and the test would
    // pass without having looked at a lesson.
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
        else
        {
            // readCourseLessons() names any type other than quiz or task a challenge, so a
            // mistyped type is checked as one.
            expectValidChallenge (lesson);
        }
    }
}

// Keeps the course's quizzes varied: for each kind in the table at least one question must exist
// somewhere. One question may serve several kinds, and the failure message names the kind that was
// lost.
TEST (CourseContent, TheQuizzesCarryEveryKindOfQuestion)
{
    using QuestionTest = std::function<bool (const juce::XmlElement&)>;
    const auto audio = [] (const juce::XmlElement& q) { return q.getStringAttribute ("type") == "audio"; };
    const struct { const char* kind; QuestionTest has; } kinds[] = {
        { "a text-only question", [&] (const juce::XmlElement& q) { return ! audio (q); } },
        { "an audio question with one MIDI file",
          [&] (const juce::XmlElement& q) { return audio (q) && ! q.getBoolAttribute ("addLetterToMidiPath"); } },
        { "an audio question with a MIDI file per answer and an mSuffix",
          [&] (const juce::XmlElement& q) {
              return audio (q) && q.getBoolAttribute ("addLetterToMidiPath") && q.getStringAttribute ("mSuffix").isNotEmpty();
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
          [] (const juce::XmlElement& q) { return q.getBoolAttribute ("metro") && q.hasAttribute ("metroVol"); } },
    };

    // This list owns the documents, so the question elements visited below live as long as it
    // does.
    std::vector<std::unique_ptr<juce::XmlElement>> quizzes;
    for (const auto& lesson : readCourseLessons())
        if (lesson.kind == "quiz")
            quizzes.push_back (readQuizDocument (lesson.getIndexFile()).root);
    ASSERT_GE (quizzes.size(), 2u);

    for (const auto& kind : kinds)
    {
        // Once a question has matched, the || skips the test for the rest. A quiz without a
        // document is passed over.
        bool found = false;
        for (const auto& quiz : quizzes)
            if (quiz != nullptr)
                for (const auto* question : quiz->getChildIterator())
                    found = found || kind.has (*question);
        EXPECT_TRUE (found) << "no quiz has " << kind.kind;
    }
}
