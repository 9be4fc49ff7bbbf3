// Saving a user file, which happens after every change of the course: a
// generated file of 500 lessons in 25 levels, five of them with the saved
// progress of an interrupted challenge, written whole to a temporary folder.

#include <benchmark/benchmark.h>
#include "users/NewUserDocument.h"
#include "users/UserProfile.h"

using namespace tonequill;

namespace
{
    constexpr int kLevels = 25, kLessonsPerLevel = 20, kLessonsWithProgress = 5, kProgressEntries = 40;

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
                lesson->setAttribute ("name", "Lesson " + juce::String (l * kLessonsPerLevel + n + 1));
                lesson->setAttribute ("path", juce::String::formatted ("%02d Lesson", n + 1));
                lesson->setAttribute ("type", n % 5 == 4 ? "quiz" : (n % 7 == 6 ? "task" : "challenge"));
                lesson->setAttribute ("ul", l < 3 ? "true" : "false");
                lesson->setAttribute ("finished", l < 2 ? "true" : "false");
                lesson->setAttribute ("score", l < 2 ? n % 4 : 0);
                lesson->setAttribute ("id", (n + 1) * 100);

                if (l == 2 && withProgress < kLessonsWithProgress && n % 3 == 0)
                {
                    auto* progress = lesson->createNewChildElement ("progress");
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
