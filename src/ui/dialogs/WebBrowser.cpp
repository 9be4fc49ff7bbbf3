/*
 * open() turns the address into text, has isSafeToOpen() check it, and then gives the address to
 * the responder or, without one, to the default browser.
 */
#include "WebBrowser.h"

#include <utility>

namespace tonequill
{

WebBrowser::Responder& WebBrowser::getResponder()
{
    static Responder responder;
    return responder;
}

WebBrowser::Responder WebBrowser::setResponder (Responder responder)
{
    return std::exchange (getResponder(), std::move (responder));
}

bool WebBrowser::isSafeToOpen (const juce::String& address)
{
    if (address.isEmpty())
        return false;

    for (auto c : address)
        if (c <= ' ' || c == 0x7f || c == '"' || c == '$' || c == '`' || c == '\\')
            return false;

    return true;
}

bool WebBrowser::open (const juce::URL& address)
{
    // With true the text includes the query parameters, so the check sees their values as well.
    const auto text = address.toString (true);

    if (! isSafeToOpen (text))
    {
        juce::Logger::writeToLog ("Tonequill: not opening an address the shell could misread: " + text.quoted());
        return false;
    }

    if (auto& responder = getResponder())
    {
        responder (address);
        return true;
    }

    return address.launchInDefaultBrowser();
}

// The lambda keeps this, so the recorder must stay in place until its destructor puts the former
// responder back.
ScopedBrowserRecorder::ScopedBrowserRecorder()
    : previous (WebBrowser::setResponder ([this] (const juce::URL& address) { opened.add (address); }))
{
}

ScopedBrowserRecorder::~ScopedBrowserRecorder()
{
    WebBrowser::setResponder (std::move (previous));
}

} // namespace tonequill
