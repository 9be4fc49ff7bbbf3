/*
 * Holds the one-copy lock from initialise to the end of shutdown, with the main window living
 * inside that span. A launch that finds the lock taken prints its path, sets the return value 1
 * and quits without a window, so the other methods must cope with a null mainWindow. A quit
 * request goes round between requestQuit and AsyncQuitRetrier until it finds no modal component
 * open, and only then reaches the window's closeButtonPressed.
 */
#include "TonequillApplication.h"

#include <iostream>
#include "InstanceLock.h"
#include "app/window/MainWindow.h"
#include "online/UsageStatistics.h"

namespace tonequill
{

namespace
{
    constexpr int kQuitRetryMilliseconds = 500;
}

// Defined here, where InstanceLock and MainWindow are complete types, as their unique_ptr members
// need; the header only declares the two classes.
TonequillApplication::TonequillApplication() = default;

TonequillApplication::~TonequillApplication()
{
    mainWindow.reset();
}

const juce::String TonequillApplication::getApplicationName()
{
    return "Tonequill";
}

const juce::String TonequillApplication::getApplicationVersion()
{
    return "1.6.503";
}

bool TonequillApplication::moreThanOneInstanceAllowed()
{
    return true;
}

void TonequillApplication::initialise (const juce::String&)
{
    instanceLock = std::make_unique<InstanceLock>();

    if (! instanceLock->isHeld())
    {
        std::cerr << "Tonequill is already running (" << instanceLock->getLockFile().getFullPathName() << ")." << std::endl;
        setApplicationReturnValue (1);
        quit();
        return;
    }

    mainWindow = std::make_unique<MainWindow>();
}

void TonequillApplication::shutdown()
{
    mainWindow.reset();

    // The statistics' destination sends a last batch and saves the rest.
    endUsageStatistics();
    // Released last, so that no second copy can start while the window closes or the statistics
    // are being saved.
    instanceLock.reset();
}

void TonequillApplication::anotherInstanceStarted (const juce::String&)
{
}

void TonequillApplication::systemRequestedQuit()
{
    requestQuit();
}

void TonequillApplication::requestQuit()
{
    auto* modalManager = juce::ModalComponentManager::getInstance();
    // Counted before the cancelling, so that a dialog dismissed by this very call still leads to a
    // retry and gets time to unwind.
    const auto anyModal = modalManager->getNumModalComponents() > 0;
    modalManager->cancelAllModalComponents();

    if (anyModal)
    {
        (new AsyncQuitRetrier())->startTimer (kQuitRetryMilliseconds);
        return;
    }

    if (mainWindow != nullptr)
        mainWindow->closeButtonPressed();
}

//==============================================================================
TonequillApplication::AsyncQuitRetrier::AsyncQuitRetrier() = default;
TonequillApplication::AsyncQuitRetrier::~AsyncQuitRetrier() = default;

void TonequillApplication::AsyncQuitRetrier::timerCallback()
{
    // The retrier is gone before requestQuit runs, which may start a new one; nothing after the
    // delete may touch a member.
    stopTimer();
    delete this;

    if (auto* application = dynamic_cast<TonequillApplication*> (juce::JUCEApplication::getInstance()))
        application->requestQuit();
}

} // namespace tonequill
