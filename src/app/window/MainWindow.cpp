#include "MainWindow.h"

#include "app/content/TopComponent.h"
#include "app/settings/ProgramFlags.h"
#include "lessons/help/HelpVideoWindow.h"
#include "ui/screens/Module.h"
#include "online/UsageStatistics.h"
#include "users/UserProfile.h"

namespace tonequill
{

namespace
{
    const juce::Colour kWindowBackground { 0xffd3d3d3 };

    enum MenuIndex { fileMenu, optionsMenu, helpMenu };

    /** Long enough for the loop to have gone back to waiting for events. */
    constexpr int kQuitDelayMs = 20;
}

MainWindow::MainWindow()
    : juce::DocumentWindow ("Tonequill", kWindowBackground,
                            juce::DocumentWindow::minimiseButton | juce::DocumentWindow::closeButton, false)
{
    // Set up before it joins the desktop: on Linux, JUCE brings a window that
    // is already there to the front when its title bar or resizability
    // changes, which maps it on the screen while it should stay hidden.
    setUsingNativeTitleBar (true);

    // The content component installs the program's look-and-feel, which the
    // menu bar below already uses.
    content = std::make_unique<TopComponent> (this);

    commandManager.registerAllCommandsForTarget (this);

    // The application contributes the framework's own commands, "Quit" among them.
    if (auto* application = juce::JUCEApplication::getInstance())
        commandManager.registerAllCommandsForTarget (application);

    commandManager.setFirstCommandTarget (this);

    // Ctrl+Q, the framework's key for "Quit"; the program's own commands have no keys.
    addKeyListener (commandManager.getKeyMappings());

    setContentNonOwned (content.get(), false);
    setResizable (false, false);

    setMenuBar (this);
    setApplicationCommandManagerToWatch (&commandManager);

    setWantsKeyboardFocus (false);
    addToDesktop();
}

MainWindow::~MainWindow()
{
    setMenuBar (nullptr);
    setApplicationCommandManagerToWatch (nullptr);
    removeKeyListener (commandManager.getKeyMappings());
    clearContentComponent();
}

void MainWindow::closeButtonPressed()
{
    if (moduleLoading)
        return;

    // Going Home on the way out could start a help video and mark it watched
    // in the user's file, so the leave question is asked without either.
    if (! content->confirmLeaveModule ("Are you sure you want to quit Tonequill?", false, false))
        return;

    if (content->helpVideoWindow != nullptr)
    {
        content->helpVideoWindow->setVisible (false);
        content->helpVideoWindow.reset();
    }

    logShutdownEvent (content->userProfile->analyticsStarted);

    // The quit is posted from a message of its own. When the question above
    // ran its modal loop inside the message that brought us here, JUCE's
    // Linux loop takes that message for no event at all and sleeps on without
    // looking at the quit, leaving the window up until the next event (the
    // standalone synth asks, so quitting from it would seem to hang).
    juce::Timer::callAfterDelay (kQuitDelayMs, [] { juce::JUCEApplicationBase::quit(); });
}

//==============================================================================
juce::StringArray MainWindow::getMenuBarNames()
{
    return { TRANS ("File"), TRANS ("Options"), TRANS ("Help ") };
}

juce::PopupMenu MainWindow::getMenuForIndex (int topLevelMenuIndex, const juce::String&)
{
    juce::PopupMenu menu;

    switch (topLevelMenuIndex)
    {
        case fileMenu:
            menu.addCommandItem (&commandManager, newUser);
            menu.addCommandItem (&commandManager, loadUser);
            menu.addSeparator();
            menu.addCommandItem (&commandManager, juce::StandardApplicationCommandIDs::quit);
            break;

        case optionsMenu:
            menu.addCommandItem (&commandManager, showAudioSettings);
            menu.addSeparator();
            menu.addCommandItem (&commandManager, launchStandaloneSynth);
            menu.addSeparator();
            menu.addCommandItem (&commandManager, downloadLessonPacks);
            menu.addSeparator();
            menu.addItem (showPreferences, getCommandName (showPreferences));
            break;

        case helpMenu:
        {
            menu.addCommandItem (&commandManager, sendFeedback);
            menu.addCommandItem (&commandManager, sendScore);
            menu.addSeparator();

            juce::PopupMenu videos;
            for (const auto id : kHelpVideoCommands)
                videos.addCommandItem (&commandManager, id);

            menu.addSubMenu (TRANS ("Help Videos"), videos);
            menu.addSeparator();
            menu.addItem (showAbout, getCommandName (showAbout));
            break;
        }

        default:
            break;
    }

    return menu;
}

void MainWindow::menuItemSelected (int menuItemID, int)
{
    // Command items reach perform() through the command manager instead.
    if (menuItemID == showAbout || menuItemID == showPreferences)
        content->performCommand (menuItemID);
}

//==============================================================================
juce::ApplicationCommandTarget* MainWindow::getNextCommandTarget()
{
    return findFirstTargetParentComponent();
}

void MainWindow::getAllCommands (juce::Array<juce::CommandID>& commands)
{
    for (const auto id : kRegisteredCommands)
        commands.add (id);
}

void MainWindow::getCommandInfo (juce::CommandID commandID, juce::ApplicationCommandInfo& result)
{
    if (std::find (kRegisteredCommands.begin(), kRegisteredCommands.end(), commandID) == kRegisteredCommands.end())
        return;

    result.setInfo (getCommandName (commandID), getCommandDescription (commandID), getCommandCategory (commandID), 0);
    result.setActive (isCommandEnabled (commandID, enables));
}

bool MainWindow::perform (const InvocationInfo& info)
{
    return content->performCommand (info.commandID);
}

//==============================================================================
void MainWindow::setMenusEnabled (bool enabled)
{
    enables.menusEnabled = enabled;
}

void MainWindow::setHelpVideoClosed (bool closed)
{
    enables.helpVideoIdle = closed;
}

void MainWindow::setPlayingHelpVideo (juce::CommandID playing)
{
    for (size_t i = 0; i < kHelpVideoCommands.size(); ++i)
        enables.helpVideoEnabled[i] = kHelpVideoCommands[i] != playing;
}

void MainWindow::updateCommandsForModule (int moduleKind)
{
    if (moduleKind < homeModule || moduleKind > standaloneModule)
        return;

    enables.loadPresetEnabled = moduleKind == standaloneModule;
    enables.standaloneEnabled = moduleKind != standaloneModule;
    enables.knobNotchesEnabled = moduleKind == lessonModule || moduleKind == standaloneModule;
    commandManager.commandStatusChanged();
}

void MainWindow::setSendScoreEnabled (bool enabled)
{
    enables.sendScoreEnabled = enabled;
    commandManager.commandStatusChanged();
}

juce::Rectangle<int> MainWindow::getWindowSizeForContent (int contentWidth, int contentHeight)
{
    const auto border = getContentComponentBorder();
    return { contentWidth + border.getLeftAndRight(), contentHeight + border.getTopAndBottom() };
}

} // namespace tonequill
