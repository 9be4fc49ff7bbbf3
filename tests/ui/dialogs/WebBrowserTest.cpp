// The browser seam: addresses the shell that starts the browser could misread
// are refused before anything opens; the others reach the recorder.

#include <gtest/gtest.h>
#include "ui/dialogs/WebBrowser.h"

namespace tonequill::test
{
namespace
{

TEST (WebBrowser, RefusesAddressesTheShellCouldMisread)
{
    struct Case { const char* address; bool safe; };
    // Quotes and spaces pass in percent-encoded form and are refused raw. Parentheses and & pass,
    // while $( is refused for its dollar sign: the second row has a(b) and %24. The empty address
    // is refused too.
    const Case cases[] {
        { "https://share.example/scripts/share/share.php?site=twitter&lessonName=Saw%20%22x%22", true },
        { "https://share.example/a(b)c?x=1&y=%24", true },
        { "https://share.example/\"; rm -rf ~; \"", false },
        { "https://share.example/$(id)", false },
        { "https://share.example/`id`", false },
        { "https://share.example/a\\b", false },
        { "https://share.example/a b", false },
        { "https://share.example/a\nb", false },
        { "", false },
    };

    for (const auto& c : cases)
        EXPECT_EQ (WebBrowser::isSafeToOpen (c.address), c.safe) << c.address;
}

TEST (WebBrowser, TheRecorderGetsWhatPassedAndNothingElse)
{
    const ScopedBrowserRecorder browser;

    // withParameter escapes the value, so its quotes, spaces and dollar sign reach the check
    // encoded. The second address has a raw $ in its path and is turned away, which leaves one
    // entry in the recorder.
    EXPECT_TRUE (WebBrowser::open (juce::URL ("https://share.example/page").withParameter ("name", "a \"b\" $c")));
    EXPECT_FALSE (WebBrowser::open (juce::URL ("https://share.example/$(id)")));

    ASSERT_EQ (browser.opened.size(), 1);
    // Passing true includes the parameters in the text.
    EXPECT_EQ (browser.opened[0].toString (true), "https://share.example/page?name=a%20%22b%22%20%24c");
}

} // namespace
} // namespace tonequill::test
