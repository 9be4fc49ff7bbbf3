#include "AudioPrefsWindow.h"
#include "AudioPrefs.h"
#include "StoredDeviceSetup.h"
#include "app/settings/ProgramValues.h"
#include "app/settings/SettingsDocuments.h"

namespace tonequill
{

namespace
{
    const juce::Colour kBackgroundColour { 0xffd3d3d3 };
}

AudioPrefsWindow::AudioPrefsWindow (juce::AudioDeviceManager& manager, std::function<void()> refreshShownModule,
                                    bool firstSetup)
    : juce::DialogWindow (TRANS ("MIDI and Audio Preferences"), kBackgroundColour, true, true),
      deviceManager (manager)
{
    // A manager that has never been given a set-up (the first run opens this
    // dialog before any user file) has no current device type yet, so the
    // dialog would show no audio panel; it gets the stored or default one.
    if (deviceManager.getCurrentAudioDevice() == nullptr && deviceManager.createStateXml() == nullptr)
        initialiseDeviceManager (deviceManager, usersMasterXml.get());

    content = new AudioPrefs (deviceManager, std::move (refreshShownModule), firstSetup);

    setUsingNativeTitleBar (true);
    setContentOwned (content, false);

    // A machine without a screen has no main display: the window then keeps
    // its size at the origin.
    if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() != nullptr)
        centreWithSize (AudioPrefs::contentWidth, AudioPrefs::contentHeight);
    else
        setSize (AudioPrefs::contentWidth, AudioPrefs::contentHeight);

    setResizable (false, false);
    setVisible (true);

    enterModalState (true, nullptr, false);
    toFront (true);
    runModalLoop();
}

AudioPrefsWindow::~AudioPrefsWindow() = default;

void AudioPrefsWindow::closeButtonPressed()
{
    // Without a settings document (it is made at the first run before this
    // dialog opens) nothing is stored. A failed write is not reported: the
    // document in memory holds the new state for the next writer.
    if (usersMasterXml != nullptr)
    {
        storeDeviceSetup (*usersMasterXml, deviceManager);
        writeSettingsFile();
    }

    setVisible (false);
}

bool AudioPrefsWindow::escapeKeyPressed()
{
    closeButtonPressed();
    return true;
}

} // namespace tonequill
