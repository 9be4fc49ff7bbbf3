// Saving a user file, which happens after every change of the course, and
// opening one: a generated file of 500 lessons in 25 levels, five of them with
// the saved progress of an interrupted challenge, in a temporary folder.

#include <benchmark/benchmark.h>
#include "users/NewUserDocument.h"
#include "users/UserFileReading.h"
#include "users/UserFileMigration.h"
#include "users/UserProfile.h"

using namespace tonequill;

namespace
{
    constexpr int kLevels = 25, kLessonsPerLevel = 20, kLessonsWithProgress = 5, kProgressEntries = 40;

    // Builds the course alone; createNewUserProps wraps it into a whole user document. The first
    // two levels are finished, the third is unlocked but unfinished, and the rest are locked.
    std::unique_ptr<juce::XmlElement> makeCourse()
    {
        auto course = std::make_unique<juce::XmlElement> ("master");
        auto* section = course->createNewChildElement ("section");
        section->setAttribute ("name", "The Groundwork");
        int withProgress = 0;

        for (int l = 0; l < kLevels; ++l)
        {
            auto* level = section->createNewChildElement ("level");
            level->setAttribute ("name", juce::String (l + 1) + ". A Level Named at Some Length");
            level->setAttribute ("path", juce::String::formatted ("%02d Level", l + 1));
            level->setAttribute ("id", (l + 1) * 100);

            for (int n = 0; n < kLessonsPerLevel; ++n)
            {
                auto* lesson = level->createNewChildElement ("lesson");
                // Numbers run on through the whole course: l = 24 and n = 19 give 24 * 20 + 19 + 1
                // = 500, the lesson that BM_OpenUserFile makes current.
                lesson->setAttribute ("name", "Lesson " + juce::String (l * kLessonsPerLevel + n + 1));
                lesson->setAttribute ("path", juce::String::formatted ("%02d Lesson", n + 1));
                lesson->setAttribute ("type", n % 5 == 4 ? "quiz" : (n % 7 == 6 ? "task" : "challenge"));
                lesson->setAttribute ("ul", l < 3 ? "true" : "false");
                lesson->setAttribute ("finished", l < 2 ? "true" : "false");
                lesson->setAttribute ("score", l < 2 ? n % 4 : 0);
                lesson->setAttribute ("id", (n + 1) * 100);

                // Picks n = 0, 3, 6, 9 and 12 of the third level; the count then reaches
                // kLessonsWithProgress and n = 15 and 18 go without.
                if (l == 2 && withProgress < kLessonsWithProgress && n % 3 == 0)
                {
                    auto* progress = lesson->createNewChildElement ("progress");
                    // The values cycle through 0 to 3, so each list starts with p0="0" p1="1".
                    // BM_OpenUserFile searches for exactly that start, so the two must change
                    // together.
                    for (int p = 0; p < kProgressEntries; ++p)
                        progress->setAttribute ("p" + juce::String (p), p % 4);
                    ++withProgress;
                }
            }
        }

        return course;
    }
}

static void BM_SaveUserFile (benchmark::State& state)
{
    // Used only for its unique name, at which a folder is created. The folder is deleted
    // recursively at the end, since TemporaryFile's own clean-up does not remove a folder with
    // files in it.
    const juce::TemporaryFile folder;
    folder.getFile().createDirectory();

    UserProfile profile;
    profile.setUserFile (folder.getFile().getChildFile ("Bench.tql").getFullPathName());
    auto props = createNewUserProps ("Bench", true, true, makeCourse());
    completeNewUserCourse (*props);
    profile.installDocument (std::move (props));

    for (auto _ : state)
        if (! profile.save())
            state.SkipWithError ("the user file could not be written");

    state.counters["bytes"] = (double) profile.userFile.getSize();
    folder.getFile().deleteRecursively();
}
BENCHMARK (BM_SaveUserFile)->Unit (benchmark::kMillisecond);

// The file part of opening a user: read, check, repair, install, the
// migration check (the file is up to date) and finding the current lesson.
// The progress lists are named by bare numbers, as older versions wrote them,
// so that the repair has its work to do.
static void BM_OpenUserFile (benchmark::State& state)
{
    const juce::TemporaryFile folder;
    folder.getFile().createDirectory();
    const auto file = folder.getFile().getChildFile ("Bench.tql");

    auto props = createNewUserProps ("Bench", true, true, makeCourse());
    completeNewUserCourse (*props);
    // Level and lesson must match the names made by makeCourse. This is the very last lesson, so a
    // search from the front has to pass all the others.
    props->setAttribute ("currentLevel", "25. A Level Named at Some Length");
    props->setAttribute ("currentLesson", "Lesson 500");
    auto* updates = props->createNewChildElement ("updates");
    // Lists every update ID from 0 to kNumUserFileUpdates - 1 as already applied, so that the
    // migration check finds nothing left to do.
    for (int k = 0; k < kNumUserFileUpdates; ++k)
        updates->createNewChildElement ("update")->setAttribute ("updateID", k);

    // The renaming is done on the text because an XML name may not begin with a digit, so
    // XmlElement is no place for such attributes. The leading space and the "=" make each match a
    // whole name: " p1=" touches neither " p10=" nor " path=".
    auto text = props->toString();
    for (int p = kProgressEntries; --p >= 0;)
        text = text.replace (" p" + juce::String (p) + "=", " " + juce::String (p) + "=");
    file.replaceWithText (text);

    UserProfile profile;

    for (auto _ : state)
    {
        // Read anew in each round, because the document is moved into the profile below and
        // nothing of it is left to reuse.
        auto reading = readUserFile (file);
        if (reading.props == nullptr)
        {
            state.SkipWithError ("the user file was refused");
            break;
        }

        installUserFile (profile, file, std::move (reading.props));
        profile.locateCurrentLesson();
        benchmark::DoNotOptimize (currentLessonXml);
    }

    // Checked after the loop, outside the timing. The file on disk has only bare numbers, so
    // finding p0 and p1 proves that the repair ran; the unchanged text proves that no round
    // included a write.
    if (profile.props == nullptr || ! profile.props->toString().contains ("<progress p0=\"0\" p1=\"1\""))
        state.SkipWithError ("the progress lists were not repaired");
    else if (file.loadFileAsString() != text)
        state.SkipWithError ("opening wrote the file");

    state.counters["bytes"] = (double) file.getSize();
    folder.getFile().deleteRecursively();
}
BENCHMARK (BM_OpenUserFile)->Unit (benchmark::kMillisecond);
