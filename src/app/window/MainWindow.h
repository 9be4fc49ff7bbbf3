#pragma once

// The program's one top-level window: it shows the content component, holds
// the menu bar ("File", "Options", "Help ") inside the window, owns the
// command manager, is the target of every menu command and keeps the flags
// that enable them. Its close button and every quit request lead to the quit
// question. What a command does is TopComponent::performCommand. Message
// thread only.
//
// The "About Tonequill" and "Preferences..." items, which a Mac shows in the
// application menu, close the "Help " and "Options" menus here; "Quit" (the
// application's own command) closes "File".

#include <memory>
#include <juce_gui_basics/juce_gui_basics.h>
#include "CommandIDs.h"

namespace tonequill
{

class TopComponent;

class MainWindow : public juce::DocumentWindow,
                   public juce::MenuBarModel,
                   public juce::ApplicationCommandTarget
{
public:
    /** Builds the window hidden: the content component shows it once start-up is done. */
    MainWindow();
    ~MainWindow() override;

    /** The quit question; ends the program on yes. */
    void closeButtonPressed() override;

    //==============================================================================
    juce::StringArray getMenuBarNames() override;
    juce::PopupMenu getMenuForIndex (int topLevelMenuIndex, const juce::String& menuName) override;
    void menuItemSelected (int menuItemID, int topLevelMenuIndex) override;

    juce::ApplicationCommandTarget* getNextCommandTarget() override;
    void getAllCommands (juce::Array<juce::CommandID>& commands) override;
    void getCommandInfo (juce::CommandID commandID, juce::ApplicationCommandInfo& result) override;
    bool perform (const InvocationInfo& info) override;

    //==============================================================================
    /** Master enable of the menu commands (off while a dialog opened by a command is up). */
    void setMenusEnabled (bool enabled);

    /** True when no help video chosen from the menus plays. */
    void setHelpVideoClosed (bool closed);

    /** Disables the command of the help video now playing; 0 (or any other id) enables all eight. */
    void setPlayingHelpVideo (juce::CommandID playing);

    /** The enables that follow the shown module's kind (1 Home to 5 Standalone); other kinds change nothing. */
    void updateCommandsForModule (int moduleKind);

    void setSendScoreEnabled (bool enabled);

    const CommandEnables& getCommandEnables() const noexcept { return enables; }

    juce::ApplicationCommandManager& getCommandManager() noexcept { return commandManager; }

    TopComponent& getContent() noexcept { return *content; }

    /** The size the window takes for a content of that size: the menu bar sits above the content. */
    juce::Rectangle<int> getWindowSizeForContent (int contentWidth, int contentHeight);

private:
    std::unique_ptr<TopComponent> content;
    juce::ApplicationCommandManager commandManager;
    CommandEnables enables;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainWindow)
};

} // namespace tonequill
