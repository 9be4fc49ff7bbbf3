#pragma once

// The menu commands of the main window, their names and when each one is
// enabled. What a command does is the content component's performCommand.
// Message thread.

#include <array>
#include <juce_gui_basics/juce_gui_basics.h>

namespace tonequill
{

enum CommandIDs : juce::CommandID
{
    newUser                 = 0x2002,   // 8194
    loadUser                = 8195,
    showAudioSettings       = 8196,
    launchStandaloneSynth   = 8197,
    changeKnobNotches       = 8198,
    loadPreset              = 8199,
    sendFeedback            = 8200,
    sendScore               = 8201,
    helpIntroduction        = 8208,
    helpDemonstration       = 8209,
    helpChallenge1          = 8210,
    helpChallenge2          = 8211,
    helpFinishingChallenges = 8212,
    helpQuiz                = 8213,
    helpDetails             = 8214,
    showAbout               = 8215,
    helpStandaloneSynth     = 8216,
    showPreferences         = 8217,
    downloadLessonPacks     = 8229
};

/** The help-video commands, in the order of their enable flags. */
constexpr std::array<juce::CommandID, 8> kHelpVideoCommands {
    helpIntroduction, helpDemonstration, helpChallenge1, helpChallenge2,
    helpFinishingChallenges, helpQuiz, helpDetails, helpStandaloneSynth
};

/** The commands registered with the command manager, in registration order. */
constexpr std::array<juce::CommandID, 17> kRegisteredCommands {
    newUser, loadUser, showAudioSettings, launchStandaloneSynth, downloadLessonPacks,
    changeKnobNotches, loadPreset, sendFeedback, sendScore,
    helpIntroduction, helpDemonstration, helpChallenge1, helpChallenge2,
    helpFinishingChallenges, helpQuiz, helpDetails, helpStandaloneSynth
};

/** The translated name of a command (its short name and menu text), or an
    empty string for an id that has none. */
juce::String getCommandName (juce::CommandID id);

/** The translated description and category of a registered command; empty otherwise. */
juce::String getCommandDescription (juce::CommandID id);
juce::String getCommandCategory (juce::CommandID id);

/** The flags that decide which commands are enabled at a given moment; the
    main window keeps one set and changes it through its setters. */
struct CommandEnables
{
    bool loadPresetEnabled = false;
    bool standaloneEnabled = true;
    std::array<bool, kHelpVideoCommands.size()> helpVideoEnabled { true, true, true, true, true, true, true, true };
    bool menusEnabled = true;           // off while a dialog opened by a command is up
    bool helpVideoIdle = true;          // off while a help video chosen from the menus plays
    bool sendScoreEnabled = false;
    bool knobNotchesEnabled = false;
};

/** Whether a registered command is enabled under those flags (the others are never disabled). */
bool isCommandEnabled (juce::CommandID id, const CommandEnables& enables);

} // namespace tonequill
