// Rebuilding the table of contents, which every screen switch does: a
// generated course of 500 lessons in 25 levels, every level open, refreshed,
// and the tree's own update that lays the rows out and makes the visible
// ones run before the next round.

#include <benchmark/benchmark.h>
#include <juce_gui_basics/juce_gui_basics.h>
#include "lessons/SidebarComponent.h"
#include "users/UserProfile.h"

namespace
{
    using namespace tonequill;

    constexpr int kLevels = 25, kLessonsPerLevel = 20;

    // Builds props, master, section, level and lesson elements in memory, with no file involved.
    // The section's name has to equal currentSection, because the benchmark goes on to locate the
    // current section.
    std::unique_ptr<juce::XmlElement> makeUser()
    {
        auto props = std::make_unique<juce::XmlElement> ("props");
        props->setAttribute ("username", "Bench");
        props->setAttribute ("currentSection", "The Groundwork");
        auto* section = props->createNewChildElement ("master")->createNewChildElement ("section");
        section->setAttribute ("name", "The Groundwork");

        for (int l = 0; l < kLevels; ++l)
        {
            auto* level = section->createNewChildElement ("level");
            level->setAttribute ("name", juce::String (l + 1) + ". A Level Named at Some Length");
            level->setAttribute ("score", l * 3);
            level->setAttribute ("totalStars", kLessonsPerLevel * 3);

            for (int n = 0; n < kLessonsPerLevel; ++n)
            {
                auto* lesson = level->createNewChildElement ("lesson");
                lesson->setAttribute ("name", "Lesson " + juce::String (l * kLessonsPerLevel + n + 1));
                // The quiz test comes first: n = 4, 9, 14 and 19 are quizzes, 6 and 13 are tasks,
                // and the other 14 of a level's 20 lessons are challenges.
                lesson->setAttribute ("type", n % 5 == 4 ? "quiz" : (n % 7 == 6 ? "task" : "challenge"));
                lesson->setAttribute ("ul", l < 3 ? "true" : "false");
                lesson->setAttribute ("score", n % 4);

                // Holds for n = 5, 11 and 17. Of these, 5 and 17 leave 5 when divided by 12 and
                // name this section's own title as their pack; 11 names another.
                if (n % 6 == 5)
                {
                    lesson->setAttribute ("integration", "yes");
                    lesson->setAttribute ("lessonPack", n % 12 == 5 ? "The Groundwork" : "Another Pack");
                }
            }
        }

        return props;
    }

    void BM_RefreshSidebar (benchmark::State& state)
    {
        // Static, because the benchmark library may call this function several times while it
        // settles on an iteration count, and the GUI set-up should happen once.
        static juce::ScopedJuceInitialiser_GUI juce;

        UserProfile user;
        user.installDocument (makeUser());
        user.locateCurrentSection();

        SidebarComponent sidebar (user);
        sidebar.setBounds (0, 0, 320, 605);
        auto& tree = sidebar.getTree();
        // Fetched once and used again after every refresh, so the benchmark relies on refresh()
        // keeping the same root item. The items below it are looked up afresh each time.
        auto* root = tree.getRootItem();

        for (int i = 0; i < root->getNumSubItems(); ++i)
            root->getSubItem (i)->setOpen (true);

        // The first lesson's row exists once the tree's update has run.
        auto rowsLaidOut = [&] { return tree.getItemComponent (root->getSubItem (0)->getSubItem (0)) != nullptr; };

        for (auto _ : state)
        {
            sidebar.refresh();

            // The tree lays out its rows in a later message, so messages are dispatched here until
            // the row appears; that wait is part of the measured time.
            while (! rowsLaidOut())
                juce::MessageManager::getInstance()->runDispatchLoopUntil (0);
        }

        state.counters["rows"] = (double) tree.getNumRowsInTree();
    }
}

BENCHMARK (BM_RefreshSidebar)->Unit (benchmark::kMillisecond);
