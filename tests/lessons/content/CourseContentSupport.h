#pragma once

// The demo course as the content step installs it, and the rules by which
// the screens find a lesson's files: the lesson's folders, the quiz's example
// files, a film's sound track by the player that plays it.

#include <gtest/gtest.h>
#include "app/settings/OutsideXml.h"
#include "users/CourseTree.h"

namespace tonequill::test
{

const juce::File kContentFolder (TONEQUILL_CONTENT_DIR "/Tonequill");
const juce::File kFilmScripts (TONEQUILL_FILM_SCRIPTS);
const juce::String kCorePack ("The Groundwork");
constexpr double kFilmFrameSeconds = 1.0 / 15.0;

inline juce::File getCourseMap()
{
    return kContentFolder.getChildFile ("Challenges/" + kCorePack + "/Master.xml");
}

/** One lesson of the course map, with where its files are. */
struct CourseLesson
{
    juce::String name;
    juce::String kind;            // "challenge", "quiz" or "task"
    juce::String folder;          // level path + "/" + lesson path
    bool inHelpVideoPlayer = false;

    juce::File getIndexFile() const { return kContentFolder.getChildFile ("Challenges/" + kCorePack + "/" + folder + "/Index.xml"); }
    juce::File getFilm() const { return kContentFolder.getChildFile ("Demonstrations/" + kCorePack + "/" + folder + "/Demo.mp4"); }

    /** The film's sound track: the help-video window's rule (the film's name
        with its last letter "3") for a task played there, else the
        demonstration player's "DemoAudio.mp3" beside it. */
    juce::File getSoundTrack() const
    {
        const auto film = getFilm().getFullPathName();
        return inHelpVideoPlayer ? juce::File (film.dropLastCharacters (1) + "3") : getFilm().getSiblingFile ("DemoAudio.mp3");
    }
};

/** Every lesson of the course map's first section, in course order. */
inline std::vector<CourseLesson> readCourseLessons()
{
    std::vector<CourseLesson> lessons;
    const auto map = readOutsideXmlFile (getCourseMap());
    for (auto* level : childrenWithTag (findChildWithTag (map.root.get(), CourseTag::section), CourseTag::level))
    {
        for (auto* lesson : childrenWithTag (level, CourseTag::lesson))
        {
            const auto type = lesson->getStringAttribute ("type");
            lessons.push_back ({ lesson->getStringAttribute ("name"), type == "quiz" || type == "task" ? type : "challenge",
                                 level->getStringAttribute ("path") + "/" + lesson->getStringAttribute ("path"),
                                 lesson->getStringAttribute ("useHelpVideoPlayer") == "true" });
        }
    }
    return lessons;
}

//==============================================================================
// A quiz's questions; their example files follow the Quiz screen's own rules
// (lessons/QuizDocument.h).

const juce::StringArray kQuizLetters { "a", "b", "c", "d" };

/** The letters whose answers are offered: those with text. */
inline juce::StringArray offeredLetters (const juce::XmlElement& question)
{
    juce::StringArray letters;
    for (const auto& letter : kQuizLetters)
        if (question.getStringAttribute (letter).isNotEmpty())
            letters.add (letter);
    return letters;
}

} // namespace tonequill::test
