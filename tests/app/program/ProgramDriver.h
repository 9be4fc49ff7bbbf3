#pragma once

// Drives the real program as a separate process, the way scripts/run starts
// it (the content step, then the program, in a fresh home folder with no
// Tonequill variables set), through xdotool as a user would drive it. Each
// test gets an X display of its own, so that the windows other tests open
// meanwhile neither cover the program nor take the keyboard focus from it.

#include <gtest/gtest.h>
#include <csignal>
#include <cstdio>
#include <map>
#include <sys/wait.h>
#include <unistd.h>
#include <juce_graphics/juce_graphics.h>

extern char** environ;

namespace tonequill::test
{

using Environment = std::map<std::string, std::string>;

/** The X display the program and xdotool use, ":<n>": the test's own server. */
inline juce::String display;

/** The test's own environment with a fresh home and without the variables
    that would point the program elsewhere. */
inline Environment freshMachine (const juce::File& home)
{
    Environment environment;
    for (auto** entry = environ; *entry != nullptr; ++entry)
    {
        const std::string text (*entry);
        const auto equals = text.find ('=');
        if (equals != std::string::npos)
            environment[text.substr (0, equals)] = text.substr (equals + 1);
    }

    for (const auto* name : { "TONEQUILL_SYSTEM_DATA", "TONEQUILL_USER_DATA", "TONEQUILL_INSTANCE_NAME",
                              "XDG_DATA_HOME", "XDG_CONFIG_HOME" })
        environment.erase (name);

    environment["HOME"] = home.getFullPathName().toStdString();
    environment["DISPLAY"] = display.toStdString();
    environment.erase ("XAUTHORITY");
    return environment;
}

/** A child process with its own environment and its output in files. */
class Process
{
public:
    Process (const juce::StringArray& command, const Environment& environment, const juce::File& logFolder)
        : output (logFolder.getNonexistentChildFile ("out", ".txt")),
          errors (logFolder.getNonexistentChildFile ("err", ".txt"))
    {
        // Everything the child needs is made before fork: it only redirects and execs.
        std::vector<std::string> arguments, variables;
        for (const auto& argument : command)
            arguments.push_back (argument.toStdString());
        for (const auto& [name, value] : environment)
            variables.push_back (name + "=" + value);

        std::vector<char*> argv, envp;
        for (auto& a : arguments) argv.push_back (a.data());
        for (auto& v : variables) envp.push_back (v.data());
        argv.push_back (nullptr);
        envp.push_back (nullptr);

        const auto outPath = output.getFullPathName().toStdString();
        const auto errPath = errors.getFullPathName().toStdString();

        pid = fork();
        if (pid == 0)
        {
            if (std::freopen (outPath.c_str(), "w", stdout) == nullptr || std::freopen (errPath.c_str(), "w", stderr) == nullptr)
                _exit (126);
            execve (argv[0], argv.data(), envp.data());
            _exit (127);
        }
    }

    ~Process()
    {
        if (running())
        {
            kill (pid, SIGKILL);
            waitpid (pid, nullptr, 0);
        }
    }

    /** Asks it to end (SIGTERM) and waits briefly. */
    void stop()
    {
        if (running())
            kill (pid, SIGTERM);

        waitForExit (3000);
    }

    bool running()
    {
        if (exitCode >= 0 || pid <= 0)
            return false;

        int status = 0;
        if (waitpid (pid, &status, WNOHANG) == pid)
        {
            exitCode = WIFEXITED (status) ? WEXITSTATUS (status) : 128 + WTERMSIG (status);
            return false;
        }
        return true;
    }

    /** The exit code, or -1 when it has not ended within the time. */
    int waitForExit (int milliseconds)
    {
        for (int waited = 0; running() && waited < milliseconds; waited += 50)
            juce::Thread::sleep (50);

        return running() ? -1 : exitCode;
    }

    juce::String errorText() const { return errors.loadFileAsString(); }
    juce::String outputText() const { return output.loadFileAsString(); }

    pid_t pid = -1;

private:
    juce::File output, errors;
    int exitCode = -1;
};

inline juce::String run (const juce::String& command)
{
    const auto shellCommand = "DISPLAY=" + display + " " + command;
    juce::String text;
    if (auto* pipe = popen (shellCommand.toRawUTF8(), "r"))
    {
        char buffer[256];
        while (fgets (buffer, sizeof (buffer), pipe) != nullptr)
            text << buffer;
        pclose (pipe);
    }
    return text.trim();
}

/** The process's visible window of that name, waiting for it; empty when none came. */
inline juce::String waitForWindow (Process& process, const juce::String& name, int milliseconds)
{
    for (int waited = 0; waited < milliseconds && process.running(); waited += 100)
    {
        const auto found = run ("xdotool search --all --onlyvisible --pid " + juce::String (process.pid)
                                + " --name '^" + name + "$' 2>/dev/null");
        if (found.isNotEmpty())
            return juce::StringArray::fromLines (found)[0];

        juce::Thread::sleep (100);
    }
    return {};
}

inline juce::Rectangle<int> geometryOf (const juce::String& window)
{
    const auto lines = juce::StringArray::fromLines (run ("xwininfo -id " + window));
    auto value = [&] (const char* key)
    {
        for (const auto& line : lines)
            if (line.trim().startsWith (key))
                return line.fromLastOccurrenceOf (":", false, false).trim().getIntValue();
        return -1;
    };
    return { value ("Absolute upper-left X"), value ("Absolute upper-left Y"), value ("Width"), value ("Height") };
}

/** The File menu, opened with a click on "File"; its window, or empty when none came. */
inline juce::String openFileMenu (Process& process, const juce::String& window)
{
    // A program that is still busy (a slow machine, a sanitizer build) can
    // miss the first click: it is clicked again until the menu opens.
    juce::String menu;
    for (int tries = 0; tries < 4 && menu.isEmpty(); ++tries)
    {
        run ("xdotool windowraise " + window + " mousemove --window " + window + " 24 12 click 1");
        menu = waitForWindow (process, "menu", 1500);
    }
    return menu;
}

/** File > Quit, as a user picks it: a click on "File", then one on the
    menu's last item. */
inline bool chooseFileQuit (Process& process, const juce::String& window)
{
    const auto menu = openFileMenu (process, window);
    if (menu.isEmpty())
        return false;

    // The menu follows the pointer on its own timer: let it see the
    // pointer on the item before the click.
    const auto area = geometryOf (menu);
    juce::Thread::sleep (300);
    run ("xdotool mousemove " + juce::String (area.getX() + 20) + " " + juce::String (area.getBottom() - 12));
    juce::Thread::sleep (300);
    run ("xdotool click 1");
    return true;
}

/** A menu's item, as a user picks it from the keyboard once the menu bar is
    open: a click on "File", Right to the menu at that index of the bar
    ("File", "Options", "Help "), then Down to the item at that index
    (separators are passed over) and Return. False when no menu came or it
    did not close. */
inline bool chooseMenuItem (Process& process, const juce::String& window, int menuIndex, int itemIndex)
{
    if (openFileMenu (process, window).isEmpty())
        return false;

    // Each menu opens on its own timer: let it settle before the next key.
    juce::Thread::sleep (300);
    run ("xdotool windowfocus --sync " + window);
    for (int i = 0; i < menuIndex; ++i)
    {
        run ("xdotool key Right");
        juce::Thread::sleep (300);
    }
    for (int i = 0; i <= itemIndex; ++i)
        run ("xdotool key Down");
    juce::Thread::sleep (200);
    run ("xdotool key Return");

    for (int waited = 0; waited < 5000; waited += 100)
    {
        if (waitForWindow (process, "menu", 100).isEmpty())
            return true;

        juce::Thread::sleep (100);
    }
    return false;
}

/** Options > Launch Standalone Synth, the Options menu's second item. */
inline bool launchStandaloneSynth (Process& process, const juce::String& window)
{
    return chooseMenuItem (process, window, 1, 1);
}

/** Waits for the process's visible window of that name (a message box has
    none), gives it the keyboard focus and sends it xdotool's key commands in
    turn (such as "key Escape", or "type 'Anna'" then "key Return"), then
    waits until it has gone. False when no such window came or it did not close. */
inline bool answerWithKeys (Process& process, const juce::String& name, const juce::StringArray& keys, int milliseconds)
{
    if (waitForWindow (process, name, milliseconds).isEmpty())
        return false;

    // Let the dialog settle into its modal loop before the keys. The window
    // is looked up again after the pause: a busy program can show a passing
    // window of the same name (an unnamed one, as a box has) before the
    // dialog's own.
    juce::Thread::sleep (300);
    const auto window = waitForWindow (process, name, 5000);
    if (window.isEmpty())
        return false;

    run ("xdotool windowfocus --sync " + window);
    for (const auto& command : keys)
        run ("xdotool " + command);

    for (int waited = 0; waited < 5000; waited += 100)
    {
        const auto shown = run ("xdotool search --all --onlyvisible --pid " + juce::String (process.pid) + " 2>/dev/null");
        if (! juce::StringArray::fromLines (shown).contains (window))
            return true;

        juce::Thread::sleep (100);
    }
    return false;
}

inline bool dismissWithEscape (Process& process, const juce::String& name, int milliseconds)
{
    return answerWithKeys (process, name, { "key Escape" }, milliseconds);
}

/** A first run's new user, as a user makes one: the name typed into the
    new-user dialog (the first window without a name), with the help videos
    switched off or not, and Return, then Return in the save dialog, which
    saves where it proposes. */
inline bool createFirstUser (Process& process, const juce::String& name, int milliseconds, bool helpVideos = true)
{
    // The help-video switch sits at (165, 158) in the dialog, the focused window.
    juce::StringArray keys;
    if (! helpVideos)
        keys.add ("getwindowfocus mousemove --window %1 171 164 click 1");
    keys.addArray ({ "type --delay 40 '" + name + "'", "key Return" });

    return answerWithKeys (process, "", keys, milliseconds)
        && answerWithKeys (process, "Save New User...", { "key Return" }, 5000);
}

class ProgramTest : public ::testing::Test
{
protected:
    juce::TemporaryFile folder;
    juce::File home;
    std::unique_ptr<Process> server;

    void SetUp() override
    {
        const auto xvfb = juce::File ("/usr/bin/Xvfb");
        if (! xvfb.existsAsFile() || ! juce::File ("/usr/bin/xdotool").existsAsFile())
            GTEST_SKIP() << "needs Xvfb and xdotool (scripts/deps test installs them)";

        ASSERT_TRUE (folder.getFile().createDirectory());
        home = folder.getFile().getChildFile ("home");
        ASSERT_TRUE (home.createDirectory());

        // The server picks a free display number and writes it to its output.
        server = std::make_unique<Process> (juce::StringArray { xvfb.getFullPathName(), "-displayfd", "1", "-nolisten", "tcp",
                                                                "-screen", "0", "1280x1024x24" },
                                            Environment(), folder.getFile());
        for (int waited = 0; waited < 10000 && server->outputText().trim().isEmpty(); waited += 50)
            juce::Thread::sleep (50);

        const auto number = server->outputText().trim();
        ASSERT_TRUE (number.isNotEmpty() && number.containsOnly ("0123456789")) << server->errorText();
        display = ":" + number;
    }

    void TearDown() override
    {
        if (server != nullptr)
            server->stop();

        folder.getFile().deleteRecursively();
    }

    std::unique_ptr<Process> start (const juce::String& program, Environment environment, juce::StringArray arguments = {})
    {
        arguments.insert (0, program);
        return std::make_unique<Process> (arguments, environment, folder.getFile());
    }
};

} // namespace tonequill::test
