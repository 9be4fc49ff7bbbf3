#pragma once

// The download window, "Download", 992 x 650 and not resizable, opened
// modally by the content component on the reply to the pack catalogue
// request. Its content, DownloadComponent, shows the title "Download Lesson
// Packs", the pack list (DownloadDisplayComponent.h) in a viewport that
// scrolls by dragging, and CLOSE.
//
// While a row's download runs, CLOSE and the other rows are disabled, and the
// title bar's close button only says to wait or to pause: the window is never
// closed under a running download. Hiding the window ends its modal loop.
//
// Message thread only.

#include <juce_gui_basics/juce_gui_basics.h>
#include "DownloadDisplayComponent.h"
#include "ui/buttons/MyImageButton.h"
#include "ui/panels/DraggableViewport.h"

namespace tonequill
{

class DownloadComponent : public juce::Component,
                          public juce::Button::Listener
{
public:
    DownloadComponent (const juce::String& indexText, bool autoStart, const juce::String& packToStart);
    ~DownloadComponent() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void buttonClicked (juce::Button*) override;

    /** CLOSE, then the rows that are not downloading. */
    void setButtonsEnabled (bool enable);

    DownloadDisplayComponent& getList() noexcept { return *list; }

    juce::Label topLabel { "topLabel", {} };
    MyImageButton closeButton { "closeButton" };
    DraggableViewport viewport { "viewport" };

private:
    DownloadDisplayComponent* list = nullptr;   // owned by the viewport
    juce::Image backgroundImage, listPanelImage;
    juce::Font titleFont;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DownloadComponent)
};

class DownloadWindow : public juce::DocumentWindow
{
public:
    DownloadWindow (const juce::String& indexText, bool autoStart, const juce::String& packToStart);

    /** Hides itself first; the content and its list go with it. */
    ~DownloadWindow() override;

    /** While a download runs: the warning, and the window stays. Otherwise hidden. */
    void closeButtonPressed() override;

    DownloadComponent& getContent();

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DownloadWindow)
};

} // namespace tonequill
