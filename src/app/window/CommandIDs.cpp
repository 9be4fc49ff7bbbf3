/*
 * Answers what a menu command is called and whether it can be used now, from one table with a row
 * per command. The text getters and isCommandEnabled find the row by id; the row's rule then picks
 * the flags of CommandEnables that count. Nothing is kept between calls, so a changed flag or
 * translation takes effect at the next one.
 */
#include "CommandIDs.h"

namespace tonequill
{

namespace
{
    /** Which flags a command's enable depends on. */
    enum class EnableRule
    {
        always,             // the two application-menu items
        // Needs menusEnabled and helpVideoIdle together; either one being false disables the
        // command.
        menusAndIdle,
        menusIdleAndScore,
        // This rule and the next two each follow a single flag of their own and do not look at
        // menusEnabled.
        standalone,
        knobNotches,
        loadPreset,
        // Needs menusEnabled and the video's own flag, found by its place in kHelpVideoCommands.
        helpVideo
    };

    struct CommandRow
    {
        juce::CommandID id;
        // Kept untranslated, as the key that TRANS looks up at each call.
        const char* name;
        const char* description;    // null: not registered
        const char* category;
        EnableRule rule;
    };

    // The help commands' category is "Help " with a trailing blank: the same
    // text as the third menu's name.
    const CommandRow kCommands[] {
        { newUser,                 "New User",                   "Allows you to create a new user",              "File",    EnableRule::menusAndIdle },
        { loadUser,                "Load User",                  "Allows you to load an existing user",          "File",    EnableRule::menusAndIdle },
        { showAudioSettings,       "MIDI and Audio Settings...", "Shows the MIDI and Audio settings",            "Options", EnableRule::menusAndIdle },
        { launchStandaloneSynth,   "Launch Standalone Synth",    "Launches the standalone synth",                "Options", EnableRule::standalone },
        { changeKnobNotches,       "Change Knob Notches",        "Changes appearance of knob notches",           "Options", EnableRule::knobNotches },
        { loadPreset,              "Load Preset...",             "Load's a previously saved synth preset",       "Options", EnableRule::loadPreset },
        { sendFeedback,            "Send Feedback",              "Launches feedback page on website",            "Help ",   EnableRule::menusAndIdle },
        { sendScore,               "Send Score",                 "Send faulty score",                            "Help ",   EnableRule::menusIdleAndScore },
        { helpIntroduction,        "Introduction",               "Launches the Intro help video",                "Help ",   EnableRule::helpVideo },
        { helpDemonstration,       "Demonstration",              "Launches the Demonstration help video",        "Help ",   EnableRule::helpVideo },
        { helpChallenge1,          "Challenge (Part 1)",         "Launches the Challenge 1 help video",          "Help ",   EnableRule::helpVideo },
        { helpChallenge2,          "Challenge (Part 2)",         "Launches the Challenge 2 help video",          "Help ",   EnableRule::helpVideo },
        { helpFinishingChallenges, "Finishing Challenges",       "Launches the Finishing Challenges help video", "Help ",   EnableRule::helpVideo },
        { helpQuiz,                "Quiz",                       "Launches the Quiz help video",                 "Help ",   EnableRule::helpVideo },
        { helpDetails,             "Details",                    "Launches the Details help video",              "Help ",   EnableRule::helpVideo },
        { showAbout,               "About Tonequill",            nullptr,                                        nullptr,   EnableRule::always },
        { helpStandaloneSynth,     "Standalone Synth",           "Launches the Standalone Synth help video",     "Help ",   EnableRule::helpVideo },
        { showPreferences,         "Preferences...",             nullptr,                                        nullptr,   EnableRule::always },
        { downloadLessonPacks,     "Download Lesson Packs...",   "Download Lesson Packs",                        "Options", EnableRule::menusAndIdle },
    };

    // Compares counts, not ids: 17 registered commands and 2 menu items make 19 rows. A command
    // added to kRegisteredCommands without a row stops the build.
    static_assert (std::size (kCommands) == kRegisteredCommands.size() + 2,
                   "every registered command and the two application-menu items have a row");

    // The pointer leads into the constant table, so it stays valid. An id without a row, such as
    // the framework's quit command, gives null, which callers have to check.
    const CommandRow* findRow (juce::CommandID id)
    {
        for (const auto& row : kCommands)
            if (row.id == id)
                return &row;

        return nullptr;
    }

    // The place in kHelpVideoCommands is also the index into helpVideoEnabled. It is searched for
    // because the ids have a gap: helpDetails (8214) is at 6, but helpStandaloneSynth (8216) is at
    // 7. isCommandEnabled uses the result as an index unchecked, so a row with the helpVideo rule
    // must also be listed in kHelpVideoCommands.
    int helpVideoIndex (juce::CommandID id)
    {
        for (size_t i = 0; i < kHelpVideoCommands.size(); ++i)
            if (kHelpVideoCommands[i] == id)
                return (int) i;

        return -1;
    }
}

juce::String getCommandName (juce::CommandID id)
{
    const auto* row = findRow (id);
    return row != nullptr ? TRANS (row->name) : juce::String();
}

juce::String getCommandDescription (juce::CommandID id)
{
    const auto* row = findRow (id);
    // The null test comes before TRANS because showAbout and showPreferences have a row without a
    // description.
    return row != nullptr && row->description != nullptr ? TRANS (row->description) : juce::String();
}

juce::String getCommandCategory (juce::CommandID id)
{
    const auto* row = findRow (id);
    return row != nullptr && row->category != nullptr ? TRANS (row->category) : juce::String();
}

bool isCommandEnabled (juce::CommandID id, const CommandEnables& enables)
{
    const auto* row = findRow (id);

    // An id without a row counts as enabled.
    if (row == nullptr)
        return true;

    switch (row->rule)
    {
        case EnableRule::always:            return true;
        case EnableRule::menusAndIdle:      return enables.menusEnabled && enables.helpVideoIdle;
        // With the default flags the first two are true and sendScoreEnabled is false, so "Send
        // Score" starts out disabled.
        case EnableRule::menusIdleAndScore: return enables.menusEnabled && enables.helpVideoIdle && enables.sendScoreEnabled;
        case EnableRule::standalone:        return enables.standaloneEnabled;
        case EnableRule::knobNotches:       return enables.knobNotchesEnabled;
        case EnableRule::loadPreset:        return enables.loadPresetEnabled;
        // helpVideoIdle plays no part here. While helpQuiz plays, setPlayingHelpVideo has cleared
        // flag 5 alone, so with the menus enabled helpQuiz is disabled and helpDetails, flag 6,
        // can still be chosen.
        case EnableRule::helpVideo:         return enables.helpVideoEnabled[(size_t) helpVideoIndex (id)] && enables.menusEnabled;
    }

    // None of the listed rules gets here, since each returns from its own case.
    return true;
}

} // namespace tonequill
