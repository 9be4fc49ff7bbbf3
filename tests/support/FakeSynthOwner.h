/*
 * Stands in for the real owner in tests: the calls that change something only append their
 * arguments to a list, raise a counter or both keep and count, so a test drives the code under
 * test and then reads the public members back in call order.
 */
#pragma once

// A SynthOwner that records what the engine and the panel call on it.

#include <vector>
#include "engine/parameters/SynthOwner.h"

namespace tonequill::test
{

class FakeSynthOwner : public SynthOwner
{
public:
    // Answered by getTempo; a test changes it to simulate another tempo.
    double tempo = 120.0;
    std::vector<std::pair<int, float>> parametersSet;
    std::vector<std::pair<int, int>> controllers;
    std::vector<std::pair<juce::String, int>> controllerValuesShown;
    std::vector<float> lfoDivisions;
    std::vector<float> delayDivisions;
    int applyCount = 0, allSoundOffCount = 0, restartCount = 0, setAllCount = 0;
    std::vector<bool> velocityColouring;
    // Each call overwrites it, and it starts as zeros, so setAllCount is needed to tell a patch of
    // zeros from no call.
    std::array<float, kNumParameters> lastPatch {};   // the values of the last setAllParameters
    juce::StringArray statusMessages;

    void setParameter (int index, float value) override            { parametersSet.emplace_back (index, value); }
    void applyParameterChanges() override                          { ++applyCount; }
    double getTempo() override                                     { return tempo; }
    void showControllerValue (const juce::String& name, int value) override { controllerValuesShown.emplace_back (name, value); }
    void handleMidiController (int number, int value) override     { controllers.emplace_back (number, value); }
    void allSoundOff() override                                    { ++allSoundOffCount; }
    void restartAudioDevice() override                             { ++restartCount; }
    void setAllParameters (const std::array<float, kNumParameters>& values) override { ++setAllCount; lastPatch = values; }
    void setLfoRateDivision (float division) override              { lfoDivisions.push_back (division); }
    void setDelayDivision (float value) override                   { delayDivisions.push_back (value); }
    void setVelocityColouring (bool on) override                   { velocityColouring.push_back (on); }
    // Leaves no trace, so a test cannot see that it was called.
    void emptyOperation() override                                 {}
    void showStatusMessage (const juce::String& text) override     { statusMessages.add (text); }
    // Empties the whole list, so messages shown before a clear can no longer be checked after it.
    void clearStatusMessage() override                             { statusMessages.clear(); }
};

} // namespace tonequill::test
