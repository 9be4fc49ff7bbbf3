#pragma once

// Audio devices for the settings tests that need no sound card and no JACK
// server: a device type that offers the devices it is given, each with its
// own channels, rates and buffer sizes, opened and started without any
// audio thread. A type given no devices stands for a machine with none.

#include <juce_audio_devices/juce_audio_devices.h>
#include <vector>

namespace tonequill::test
{

struct FakeDeviceInfo
{
    juce::String name;
    int numOutputs = 2;
    juce::Array<double> rates { 44100.0, 48000.0 };
    juce::Array<int> bufferSizes { 256, 512, 1024 };
    int defaultBufferSize = 256;
    bool failsToOpen = false;

    juce::StringArray outputNames() const
    {
        juce::StringArray names;
        for (int i = 1; i <= numOutputs; ++i)
            names.add ("Out " + juce::String (i));
        return names;
    }
};

class FakeAudioDevice : public juce::AudioIODevice
{
public:
    FakeAudioDevice (const FakeDeviceInfo& s, const juce::String& deviceTypeName)
        : juce::AudioIODevice (s.name, deviceTypeName), info (s) {}

    ~FakeAudioDevice() override { close(); }

    juce::StringArray getOutputChannelNames() override { return info.outputNames(); }
    juce::StringArray getInputChannelNames() override { return {}; }
    juce::Array<double> getAvailableSampleRates() override { return info.rates; }
    juce::Array<int> getAvailableBufferSizes() override { return info.bufferSizes; }
    int getDefaultBufferSize() override { return info.defaultBufferSize; }

    juce::String open (const juce::BigInteger&, const juce::BigInteger& outputs, double rate, int bufferSize) override
    {
        if (info.failsToOpen)
            return "The fake device refuses to open";

        activeOutputs = outputs;
        activeOutputs.setRange (info.numOutputs, juce::jmax (0, activeOutputs.getHighestBit() + 1 - info.numOutputs), false);
        currentRate = rate;
        currentBufferSize = bufferSize;
        opened = true;
        return {};
    }

    void close() override
    {
        stop();
        opened = false;
    }

    bool isOpen() override { return opened; }

    void start (juce::AudioIODeviceCallback* newCallback) override
    {
        callback = newCallback;
        if (callback != nullptr)
            callback->audioDeviceAboutToStart (this);
    }

    void stop() override
    {
        if (auto* old = std::exchange (callback, nullptr))
            old->audioDeviceStopped();
    }

    bool isPlaying() override { return callback != nullptr; }
    juce::String getLastError() override { return {}; }
    int getCurrentBufferSizeSamples() override { return currentBufferSize; }
    double getCurrentSampleRate() override { return currentRate; }
    int getCurrentBitDepth() override { return 32; }
    juce::BigInteger getActiveOutputChannels() const override { return activeOutputs; }
    juce::BigInteger getActiveInputChannels() const override { return {}; }
    int getOutputLatencyInSamples() override { return 0; }
    int getInputLatencyInSamples() override { return 0; }

private:
    FakeDeviceInfo info;
    juce::BigInteger activeOutputs;
    double currentRate = 0.0;
    int currentBufferSize = 0;
    bool opened = false;
    juce::AudioIODeviceCallback* callback = nullptr;
};

class FakeDeviceType : public juce::AudioIODeviceType
{
public:
    FakeDeviceType (const juce::String& name, std::vector<FakeDeviceInfo> deviceInfos)
        : juce::AudioIODeviceType (name), infos (std::move (deviceInfos)) {}

    void scanForDevices() override {}

    juce::StringArray getDeviceNames (bool wantInputNames) const override
    {
        juce::StringArray names;
        if (! wantInputNames)
            for (const auto& info : infos)
                names.add (info.name);
        return names;
    }

    int getDefaultDeviceIndex (bool) const override { return 0; }

    int getIndexOfDevice (juce::AudioIODevice* device, bool asInput) const override
    {
        if (device == nullptr || asInput || device->getTypeName() != getTypeName())
            return -1;
        return getDeviceNames (false).indexOf (device->getName());
    }

    bool hasSeparateInputsAndOutputs() const override { return true; }

    juce::AudioIODevice* createDevice (const juce::String& outputName, const juce::String&) override
    {
        for (const auto& info : infos)
            if (info.name == outputName)
                return new FakeAudioDevice (info, getTypeName());
        return nullptr;
    }

private:
    std::vector<FakeDeviceInfo> infos;
};

/** The devices most tests use: a stereo output, one with eight outputs, one
    without a 512-sample buffer, and one that fails to open. */
inline std::vector<FakeDeviceInfo> standardDevices()
{
    return {
        { "Stereo Out", 2 },
        { "Eight Out", 8 },
        { "Small Buffers", 2, { 44100.0 }, { 128, 256 }, 128 },
        { "Broken Out", 2, { 44100.0 }, { 256 }, 256, true },
    };
}

/** Adds the type to the manager before it creates its own (ALSA, JACK),
    which it then never does. */
inline void useFakeType (juce::AudioDeviceManager& manager, std::vector<FakeDeviceInfo> devices = standardDevices())
{
    manager.addAudioDeviceType (std::make_unique<FakeDeviceType> ("Fake", std::move (devices)));
}

} // namespace tonequill::test
