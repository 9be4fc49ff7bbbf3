#include "StoredDeviceSetup.h"

namespace tonequill
{

const char* const kDeviceSetupTag = "DEVICESETUP";

namespace
{
    constexpr int kWantedChannels = 2;

    // Tags are compared exactly: XmlElement::getChildByName ignores case.
    juce::XmlElement* findSetupChild (const juce::XmlElement& root)
    {
        for (auto* child : root.getChildIterator())
            if (child->getTagName() == kDeviceSetupTag)
                return child;

        return nullptr;
    }

    bool namesOutputDevice (const juce::XmlElement& setup)
    {
        // Older states name one device for both directions.
        return setup.getStringAttribute ("audioOutputDeviceName").isNotEmpty()
            || setup.getStringAttribute ("audioDeviceName").isNotEmpty();
    }
}

const juce::XmlElement* findStoredDeviceSetup (const juce::XmlElement& settingsRoot)
{
    const auto* setup = findSetupChild (settingsRoot);
    return setup != nullptr && namesOutputDevice (*setup) ? setup : nullptr;
}

bool storeDeviceSetup (juce::XmlElement& settingsRoot, const juce::AudioDeviceManager& manager)
{
    auto state = manager.createStateXml();

    // Nothing chosen yet: no element at all, rather than an empty one.
    if (state == nullptr)
        return false;

    if (auto* old = findSetupChild (settingsRoot))
        settingsRoot.replaceChildElement (old, state.release());
    else
        settingsRoot.addChildElement (state.release());

    return true;
}

bool initialiseDeviceManager (juce::AudioDeviceManager& manager, const juce::XmlElement* settingsRoot)
{
    const auto* stored = settingsRoot != nullptr ? findStoredDeviceSetup (*settingsRoot) : nullptr;

    // The error text is empty even when nothing could be opened, so the
    // device itself is what tells.
    manager.initialise (kWantedChannels, kWantedChannels, stored, true);
    return manager.getCurrentAudioDevice() != nullptr
        && manager.getCurrentAudioDevice()->getActiveOutputChannels().countNumberOfSetBits() > 0;
}

} // namespace tonequill
