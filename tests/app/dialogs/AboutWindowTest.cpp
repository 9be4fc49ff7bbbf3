/*
 * Opens the real About window, reads and closes it from inside its modal loop, and checks
 * separately that the logo fits the layout. The dialog test arms a driver first, because the
 * window's constructor returns only after the dialog has closed; what the driver's action sees is
 * copied to local variables and compared afterwards.
 */
#include <gtest/gtest.h>
#include "ModalDialogDriver.h"
#include "../../ui/UiTestHelpers.h"
#include "app/dialogs/AboutWindow.h"
#include "ui/lookandfeel/SynthLookAndFeel.h"

using namespace tonequill;

namespace
{
    class AboutBox : public ::testing::Test
    {
    protected:
        SynthLookAndFeel look;

        void SetUp() override    { juce::LookAndFeel::setDefaultLookAndFeel (&look); }
        // JUCE keeps only a pointer to the default look, so it is reset here, before the fixture's
        // member is destroyed.
        void TearDown() override { juce::LookAndFeel::setDefaultLookAndFeel (nullptr); }
    };
}

TEST_F (AboutBox, ShowsNameVersionAndCreditsWithoutATitleAndClosesWithEscapeOrItsCloseButton)
{
    struct Case { const char* how; void (*close) (AboutWindow&); };
    const Case cases[] {
        { "Escape",       [] (AboutWindow& window) { test::pressEscape (window); } },
        { "close button", [] (AboutWindow& window) { window.closeButtonPressed(); } },
    };

    for (const auto& c : cases)
    {
        juce::StringArray texts;
        // The expected title is empty, so the starting text must differ, or an action that never
        // ran would pass.
        juce::String title = "not seen";
        bool shown = false;

        test::WhileDialogOpen<AboutWindow> driver ([&] (AboutWindow& window)
        {
            shown = window.isShowing() && window.getContentComponent() == window.content;
            title = window.getName();
            for (auto* label : { window.content->productNameLabel.get(), window.content->versionLabell.get(),
                                 window.content->companyLabel.get(), window.content->copyLabel.get() })
                texts.add (label->getName() + "=" + label->getText());

            // Both rows show the same content, so one picture is enough.
            if (juce::String (c.how) == "Escape")
                test::saveScreenshot (test::render (*window.content), "AboutBox");

            c.close (window);
        });

        {
            AboutWindow about;
            EXPECT_FALSE (about.isVisible()) << c.how;
        }

        EXPECT_TRUE (driver.ran()) << c.how;
        EXPECT_TRUE (shown) << c.how;
        EXPECT_EQ (title, "") << c.how;
        EXPECT_EQ (texts.joinIntoString ("|"),
                   "productNameLabel=Tonequill|versionLabell=Version 1.6.503|companyLabel=By the Tonequill developers|"
                   "copyLabel=" + juce::String::fromUTF8 ("\xc2\xa9") + " 2026 The Tonequill developers") << c.how;
    }
}

TEST_F (AboutBox, TheLogoFitsBesideTheLabelsAtItsOwnSize)
{
    AboutComponent about;
    EXPECT_TRUE (about.aboutBackground.isValid());
    // Stops here on a missing image: its size would be zero and both comparisons below would pass
    // without a logo.
    ASSERT_TRUE (about.aboutLogo.isValid());

    const juce::Rectangle<int> logo (19, 20, about.aboutLogo.getWidth(), about.aboutLogo.getHeight());
    // getRight() is x plus width, the first column past the logo, so a strict comparison leaves at
    // least one free column before the label.
    EXPECT_LT (logo.getRight(), about.productNameLabel->getX());
    EXPECT_LE (logo.getBottom(), AboutComponent::boxHeight);
}
