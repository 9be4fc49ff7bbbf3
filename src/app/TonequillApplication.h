#pragma once

// The process's one application object: names the program, lets only one
// copy run for a user, builds the main window when the framework initialises
// it and deletes it at shutdown, and turns every quit request of the system
// into the main window's quit question, after first closing any modal dialog
// that is open. Message thread.

#include <memory>
#include <juce_gui_basics/juce_gui_basics.h>

namespace tonequill
{

class InstanceLock;
class MainWindow;

class TonequillApplication : public juce::JUCEApplication
{
public:
    TonequillApplication();
    ~TonequillApplication() override;

    const juce::String getApplicationName() override;
    const juce::String getApplicationVersion() override;

    /** The one-copy rule is kept by the program's own lock (InstanceLock),
        which tests can rename; JUCE's own lock, named after the application,
        cannot be, so JUCE is told that more copies are allowed. */
    bool moreThanOneInstanceAllowed() override;

    void initialise (const juce::String& commandLine) override;
    void shutdown() override;
    void anotherInstanceStarted (const juce::String& commandLine) override;
    void systemRequestedQuit() override;

    /** Closes every modal component; once none is left, asks the main window
        to close (the quit question). Retried every 500 ms until the dialogs
        have unwound. */
    void requestQuit();

    std::unique_ptr<MainWindow> mainWindow;

private:
    /** Retries a quit request once the modal dialogs have closed; deletes itself. */
    class AsyncQuitRetrier : public juce::Timer
    {
    public:
        AsyncQuitRetrier();
        ~AsyncQuitRetrier() override;
        void timerCallback() override;
    };

    std::unique_ptr<InstanceLock> instanceLock;
};

} // namespace tonequill
