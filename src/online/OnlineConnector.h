#pragma once

// Runs one web request at a time in the background and animates a status
// label meanwhile: the label shows baseText, then one more stepText every
// 100 ms, starting again at baseText once the text is longer than the limit;
// afterwards the label's previous text comes back and the reply goes to the
// listener. The content component owns the one connector, with its status
// line as the label and itself as the listener. Message thread.
//
// For now the connector holds its set-up and stays idle: no request is made
// yet.

#include <juce_gui_basics/juce_gui_basics.h>
#include "OnlineConnectorListener.h"

namespace tonequill
{

class OnlineConnector
{
public:
    /** label may be null (no animation). */
    OnlineConnector (juce::Label* label, OnlineConnectorListener& listener);
    ~OnlineConnector();

    juce::Label* defaultLabel;
    int defaultMaxLength = 20;                      // longest animated text, in characters
    juce::String baseText { TRANS ("Connecting") };
    juce::String stepText { ">" };
    OnlineConnectorListener& listener;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OnlineConnector)
};

} // namespace tonequill
