// The content component's header, layout, timers and sidebar: painting the
// window's background and header, placing the children for the sidebar shown
// or hidden, the sidebar toggle with the window's size and position, the
// "Loading" animation and the small hooks the screens call.

#include "TopComponent.h"

#include "HeaderGeometry.h"
#include "app/settings/ProgramFlags.h"
#include "app/window/MainWindow.h"
#include "lessons/SidebarComponent.h"
#include "online/LessonPackBox.h"
#include "users/UserProfile.h"

namespace tonequill
{

namespace
{
    const juce::Colour kWindowFill { 0xffebebeb };

    void drawAt (juce::Graphics& g, const juce::Image& image, int x, int y, juce::RectanglePlacement placement)
    {
        // The target has the image's own size, so the image is drawn unscaled at x, y.
        g.drawImage (image, juce::Rectangle<int> (x, y, image.getWidth(), image.getHeight()).toFloat(), placement);
    }

    /** A window can be sized and centred only where there is a screen; a
        machine without one keeps it at its position. */
    void centreWindow (juce::Component& window, juce::Rectangle<int> size)
    {
        if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() != nullptr)
            window.centreWithSize (size.getWidth(), size.getHeight());
        else
            window.setSize (size.getWidth(), size.getHeight());
    }
}

//==============================================================================
void TopComponent::paint (juce::Graphics& g)
{
    // The positions follow sidebarVisible, as they do in resized(), so a change of that flag needs
    // both a new layout and a repaint.
    const auto& geometry = getHeaderGeometry (sidebarVisible);

    g.fillAll (kWindowFill);
    g.setColour (juce::Colours::black);

    drawAt (g, guideBackground, geometry.moduleX, kGuideY, juce::RectanglePlacement::xLeft);
    drawAt (g, moduleBackground, geometry.moduleX, kModuleY, juce::RectanglePlacement::stretchToFit);
    drawAt (g, statusBackground, geometry.statusX, kStatusBarY, juce::RectanglePlacement::xLeft);

    if (currentModule != nullptr)
    {
        if (moduleType == standaloneModule)
        {
            // Painting also hands the keyboard its focus, so each repaint of this screen does it
            // again.
            currentModule->focusKeyboard();
        }
        else if (moduleType == lessonModule && currentModule->getLessonPart() == 1 && ! statusMessageShown)
        {
            // The frame and its stars belong to part 1 of a lesson, and give way while a status
            // message is shown.
            drawAt (g, starFrame, geometry.starX, kStarFrameY, juce::RectanglePlacement::xLeft);

            // The count is limited here and not where it is stored: a count above kMaxHeaderStars
            // draws just that many, and zero draws none.
            if (headerStarsShown)
                for (int star = 0; star < juce::jmin (headerStarCount, kMaxHeaderStars); ++star)
                    drawAt (g, headerStar, getHeaderStarX (geometry, star, headerStar.getWidth()), kStarY,
                            juce::RectanglePlacement::xLeft);

            // A lesson that is still loading is hidden and must not take the focus yet.
            if (currentModule->isVisible())
                currentModule->focusKeyboard();
        }
    }

    // Drawn last, so that the glass lies over the bar, the frame and the stars.
    drawAt (g, statusGlass, geometry.statusX, kStatusBarY, juce::RectanglePlacement::xLeft);
}

void TopComponent::resized()
{
    // A size set before setUpSidebar has run would lay out an unfinished header. setUpSidebar
    // raises the flag and then calls this method itself.
    if (! sidebarReady)
        return;

    const auto& geometry = getHeaderGeometry (sidebarVisible);

    guideLabel->setBounds (getGuideBounds (geometry));
    ovButton->setBounds (getToggleBounds (geometry));

    if (lessonPackBox != nullptr)
        lessonPackBox->setBounds (kLessonPackBoxBounds);

    if (sidebar != nullptr)
        sidebar->setBounds (kSidebarBounds);

    statusLabel->setBounds (getStatusLabelBounds (geometry, statusBackground.getWidth()));
}

//==============================================================================
void TopComponent::buttonClicked (juce::Button* button)
{
    // The pack box is created together with the sidebar in setUpSidebar, so this test covers the
    // uses of both below.
    if (button != ovButton.get() || sidebar == nullptr)
        return;

    // Read afresh, since the user may have moved the window since the last toggle.
    if (mainWindow != nullptr)
        windowX = mainWindow->getX();

    if (sidebarVisible)
    {
        sidebar->setVisible (false);
        lessonPackBox->setVisible (false);
        sidebarVisible = false;
        setToggleImages (false);
        userProfile->setSidebarVisible (false);
        // Hiding shifts the window right by the same amount that showing shifts it left, so a
        // window at 100 is back at 100 after two clicks.
        windowX += kSidebarWindowShift;
    }
    else
    {
        // Set before setBounds, because a change of size calls resized(), which reads the flag.
        sidebarVisible = true;
        setBounds (getX(), getY(), kGeometryWithSidebar.contentWidth, windowHeight);
        sidebar->setVisible (true);
        lessonPackBox->setVisible (true);
        setToggleImages (true);
        userProfile->setSidebarVisible (true);
        windowX -= kSidebarWindowShift;
    }

    const auto& geometry = getHeaderGeometry (sidebarVisible);

    // During a switch the new screen is still hidden, and pollModuleReadiness places it for the
    // layout in force when it is shown.
    if (! moduleSwitching && currentModule != nullptr)
        currentModule->setBounds (getModuleBounds (geometry));

    // Called outright, because setBounds calls it only when the size really changes.
    resized();
    repaint();

    // setSidebarVisible has written the user file with the new visibility.
    if (mainWindow != nullptr)
    {
        const auto size = mainWindow->getWindowSizeForContent (geometry.contentWidth, windowHeight);
        mainWindow->setBounds (windowX, mainWindow->getY(), size.getWidth(), size.getHeight());
    }
    else
    {
        setSize (geometry.contentWidth, windowHeight);
    }
}

void TopComponent::setToggleImages (bool sidebarShown)
{
    // The picture shows what a click will do, so a visible sidebar gets the "hide" images.
    const auto& normal = sidebarShown ? hideSidebarImage : showSidebarImage;
    const auto& down = sidebarShown ? hideSidebarDownImage : showSidebarDownImage;
    const auto clear = juce::Colours::transparentBlack;

    // The three false values keep the button at the bounds set in resized() and the image
    // unscaled. Normal and hovered share one image.
    ovButton->setImages (false, false, false,
                         normal, 1.0f, clear,
                         normal, 1.0f, clear,
                         down, 1.0f, clear);
}

//==============================================================================
void TopComponent::timerCallback (int timerID)
{
    if (timerID == showWindowTimer)
    {
        // This timer is meant to fire once, so it is stopped before the work. setUpSidebar comes
        // first because it settles sidebarVisible, from which the window's width follows.
        stopTimer (showWindowTimer);
        setUpSidebar();
        fitWindowToSidebar();
    }
    else if (timerID == newUserTimer)
    {
        stepNewUserLoading();
    }
    else if (timerID == packLoadingTimer)
    {
        stepPackLoading();
    }
    else if (timerID >= homeReadyTimer && timerID <= taskReadyTimer)
    {
        // The range test relies on the readiness timers' ids forming one run from homeReadyTimer
        // to taskReadyTimer, with the other three between them.
        pollModuleReadiness (timerID);
    }
}

// Each call adds one ">" to the text shown and returns true once kLoadingTextLimit is reached.
// stepPackLoading then ends the wait, while pollModuleReadiness starts the text again.
bool TopComponent::stepLoadingAnimation()
{
    statusText = statusLabel->getText() + ">";
    statusLabel->setText (statusText, juce::sendNotification);
    return statusLabel->getText().length() >= kLoadingTextLimit;
}

//==============================================================================
void TopComponent::setUpSidebar()
{
    // Must come before the visibility is read below: with a sidebar already on screen, its present
    // state is saved first and so survives. On the first run there is none, and the stored value
    // decides.
    saveSidebarState();

    const auto* props = userProfile->props.get();
    // Without a user file, or without the attribute in it, the sidebar starts hidden.
    sidebarVisible = props != nullptr && props->getBoolAttribute ("sidebarIsVisible", false);

    // Built once; later runs keep the sidebar, the box and the selector.
    if (sidebar == nullptr)
    {
        createSidebar (sidebarVisible);
        lessonPackBox = std::make_unique<LessonPackBox> ("lessonPackBox", *this);
        addChildComponent (*lessonPackBox);
        lessonPackBox->setVisible (sidebarVisible);

        // The download window's closing selects packs through the box.
        if (lessonPackSelector == nullptr)
            lessonPackSelector = [this] (const juce::String& pack, bool showLoading)
            {
                lessonPackBox->selectLessonPack (pack, showLoading);
            };
    }

    setToggleImages (sidebarVisible);

    // Raised before resized(), which would otherwise return without placing anything.
    sidebarReady = true;
    resized();
    userProfile->locateCurrentLesson();
    sidebar->refresh();
}

// Before the sidebar exists this comes down to the layout call. loadLessonPack also uses it, to
// hand the sidebar the user once the new pack is current.
void TopComponent::saveSidebarState()
{
    if (sidebar != nullptr)
    {
        userProfile->setSidebarVisible (sidebar->isVisible());
        sidebar->setUser (*userProfile);
    }

    resized();
}

void TopComponent::createSidebar (bool visible)
{
    sidebar = std::make_unique<SidebarComponent> (*userProfile, this);
    addChildComponent (*sidebar);
    sidebar->setVisible (visible);
}

void TopComponent::fitWindowToSidebar()
{
    const auto width = getHeaderGeometry (sidebarVisible).contentWidth;
    setBounds (getX(), getY(), width, windowHeight);

    if (mainWindow != nullptr)
    {
        // Sized and centred before it is made visible, so that it does not appear in one place and
        // jump to another.
        centreWindow (*mainWindow, mainWindow->getWindowSizeForContent (width, windowHeight));
        mainWindow->setVisible (true);
    }

    resized();
}

void TopComponent::clearHeaderStars()
{
    headerStarsShown = false;
    headerStarCount = 0;
    repaint();
}

// The count is stored as given; paint limits it and decides whether the screen shows stars at all.
void TopComponent::showHeaderStars (int stars)
{
    headerStarsShown = true;
    headerStarCount = stars;
    repaint();
}

void TopComponent::setGuideText (const juce::String& text)
{
    guideLabel->setText (text, juce::dontSendNotification);
}

void TopComponent::setSendScoreEnabled (bool enabled)
{
    if (mainWindow != nullptr)
        mainWindow->setSendScoreEnabled (enabled);
}

// statusText holds the last text given to setStatusText or built by the loading animation. A text
// put straight on the label leaves it alone, and can be undone here.
void TopComponent::restoreStatusText()
{
    statusLabel->setText (statusText, juce::dontSendNotification);
}

} // namespace tonequill
