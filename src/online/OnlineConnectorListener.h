#pragma once

// What receives the reply of an online connector's request. Message thread.

#include <juce_core/juce_core.h>

namespace tonequill
{

class OnlineConnectorListener
{
public:
    virtual ~OnlineConnectorListener() = default;

    /** The reply text of the request of that name. */
    virtual void onlineConnectorFinished (const juce::String& requestName, const juce::String& reply) = 0;
};

} // namespace tonequill
