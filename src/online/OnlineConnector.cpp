#include "OnlineConnector.h"

namespace tonequill
{

OnlineConnector::OnlineConnector (juce::Label* label, OnlineConnectorListener& replyListener)
    : defaultLabel (label),
      listener (replyListener)
{
}

OnlineConnector::~OnlineConnector() = default;

} // namespace tonequill
