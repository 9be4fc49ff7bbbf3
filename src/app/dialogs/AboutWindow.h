#pragma once

// The About box: the product's name and version and the makers' lines over
// the program's logo. The caller builds the window on its own stack; the
// constructor shows it, runs its modal loop and returns once it has been
// closed (its title bar's close button or Escape):
//
//     AboutWindow about;
//
// Message thread only.

#include <memory>
#include <juce_gui_basics/juce_gui_basics.h>

namespace tonequill
{

class AboutComponent : public juce::Component
{
public:
    static constexpr int boxWidth = 600;
    static constexpr int boxHeight = 300;

    AboutComponent();
    ~AboutComponent() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    //==============================================================================
    std::unique_ptr<juce::Label> productNameLabel;
    std::unique_ptr<juce::Label> versionLabell;
    std::unique_ptr<juce::Label> companyLabel;
    std::unique_ptr<juce::Label> copyLabel;

    juce::Image aboutBackground;    // stretched over the whole box
    juce::Image aboutLogo;          // at its own size, only ever made smaller

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AboutComponent)
};

class AboutWindow : public juce::DialogWindow
{
public:
    /** Builds the box, runs it modally and returns when it is closed. */
    AboutWindow();
    ~AboutWindow() override;

    /** Hides the window, which ends the modal loop; Escape does the same. */
    void closeButtonPressed() override;

    AboutComponent* content = nullptr;  // owned by the window as its content

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AboutWindow)
};

} // namespace tonequill
