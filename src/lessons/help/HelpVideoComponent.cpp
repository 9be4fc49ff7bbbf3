/*
 * Plays a film whose picture comes from a video backend and whose sound is a separate file, played
 * by a transport in the owner's mixer. loadVideo() opens both and ends with a click on the play
 * button, so starting, stopping and restarting all pass through buttonClicked().
 * handleAsyncUpdate() then keeps the two together: the film's place corrects the sound, and the
 * sound's place moves the slider. The same component moves between its window and the desktop for
 * full screen, and leaveFullScreen() has to put it back before the window is closed or handed
 * over.
 */
#include "lessons/help/HelpVideoComponent.h"

#include <cmath>
#include <utility>
#include "app/settings/ProgramFlags.h"
#include "app/settings/ProgramValues.h"
#include "app/settings/UsageEvents.h"
#include "lessons/help/HelpVideoWindow.h"
#include "lessons/help/HelpVideos.h"
#include "ui/alerts/MyAlertWindow.h"
#include "ui/resources/EmbeddedPictures.h"
#include "ui/text/DisplayUpperCase.h"

namespace tonequill
{

namespace
{
    constexpr int kControlsAreaHeight = 80;     // below the film
    constexpr int kSliderFromBottom = 65;
    constexpr int kSliderHeight = 11;
    constexpr int kPlayWidth = 105;
    constexpr int kPlayGapBelowSlider = 5;
    constexpr int kSmallButtonGapBelowSlider = 11;
    constexpr int kFullGapAfterPlay = 10;
    // Measured to the left edge of EXIT, so a tenth of the picture's width stays free at its
    // right: a picture 50 wide in a row of 1000 starts at 945 and ends at 995.
    constexpr double kExitWidthsFromRight = 1.1;
    constexpr double kNextLessonShare = 0.33;   // of the way from FULL to EXIT
    constexpr int kLabelWidth = 114;
    constexpr int kLabelHeight = 28;
    constexpr float kLabelFontHeight = 10.0f;
    const juce::Colour kLabelColour { 0xffd8d8d8 };
    const juce::Colour kSliderSlot { 0xff0e0f10 };
    const juce::Colour kSliderFill { 0xff6dd4f8 };     // the status line's blue

    // The slider stops short of its end: the sound track may outlast the film a little.
    constexpr float kMostOfTheWay = 0.999f;
    constexpr double kSliderStep = 0.001;

    /** Seconds as plain decimal text, without an exponent or trailing zeros ("0", "2.35"). */
    juce::String toDecimalText (double seconds)
    {
        // A length that is infinite or not a number becomes 0. Three places are written and then
        // trimmed, zeros before the point: 2.35 goes from "2.350" to "2.35", 100 from "100.000"
        // over "100." to "100". A tiny negative such as -0.0001 ends as "-0", which the last line
        // turns into "0".
        auto text = juce::String (std::isfinite (seconds) ? seconds : 0.0, 3);

        if (text.containsChar ('.'))
            text = text.trimCharactersAtEnd ("0").trimCharactersAtEnd (".");

        return text == "-0" ? juce::String ("0") : text;
    }
}

//==============================================================================
HelpVideoComponent::HelpVideoComponent (HelpVideoOwner& ownerToUse, HelpVideoWindow& windowToClose,
                                        const juce::String& windowTitle, bool nextLesson,
                                        std::unique_ptr<VideoBackend> backend)
    : owner (ownerToUse),
      mixer (ownerToUse.getMixer()),
      window (windowToClose),
      title (windowTitle),
      nextLessonMode (nextLesson),
      video (std::move (backend)),
      timeUpdater (video.shareStatus(), *this, lengthKnown)
{
    setName ("helpVideoComponent");
    setWantsKeyboardFocus (true);
    // Without registered formats createReaderFor() would find no reader, and each film would run
    // silent.
    formats.registerBasicFormats();

    transport = std::make_unique<juce::AudioTransportSource>();
    // The mixer is told not to own the transport, so the destructor has to take it out before
    // deleting it. Until a film is loaded the transport has no source and adds only silence.
    mixer.addInputSource (transport.get(), false);

    fullImage = EmbeddedPictures::get ("helpFullImage");
    fullPressedImage = EmbeddedPictures::get ("helpFullPressedImage");
    minImage = EmbeddedPictures::get ("helpMinImage");
    minPressedImage = EmbeddedPictures::get ("helpMinPressedImage");
    exitImage = EmbeddedPictures::get ("helpExitImage");
    exitPressedImage = EmbeddedPictures::get ("helpExitPressedImage");
    launchImage = EmbeddedPictures::get ("helpLaunchImage");
    launchPressedImage = EmbeddedPictures::get ("helpLaunchPressedImage");
    controlBarImage = EmbeddedPictures::get ("helpControlBar");

    addAndMakeVisible (playButton);
    playButton.addListener (this);
    // The flag tells what the next press does, not whether the film runs: buttonClicked() passes
    // true after stopping and false after starting.
    playButton.setPlaying (true);
    playButton.addShortcut (juce::KeyPress (juce::KeyPress::spaceKey));

    addAndMakeVisible (slider);
    slider.setSliderStyle (juce::Slider::LinearBar);
    slider.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    slider.setColour (juce::Slider::backgroundColourId, kSliderSlot);
    slider.setColour (juce::Slider::trackColourId, kSliderFill);
    slider.addListener (this);

    addAndMakeVisible (fullButton);
    showButtonPictures (fullButton, fullImage, fullPressedImage);
    fullButton.addListener (this);

    addAndMakeVisible (exitButton);
    showButtonPictures (exitButton, exitImage, exitPressedImage);
    exitButton.addListener (this);

    addChildComponent (nextLessonLabel);
    nextLessonLabel.setText (toDisplayUpperCase (TRANS ("NEXT LESSON")), juce::dontSendNotification);
    nextLessonLabel.setFont (juce::Font ("Arial", kLabelFontHeight, juce::Font::plain));
    nextLessonLabel.setJustificationType (juce::Justification::centredLeft);
    nextLessonLabel.setEditable (false, false, false);
    nextLessonLabel.setColour (juce::Label::textColourId, kLabelColour);
    nextLessonLabel.setColour (juce::Label::backgroundColourId, juce::Colours::transparentBlack);

    addChildComponent (nextLessonButton);
    showButtonPictures (nextLessonButton, launchImage, launchPressedImage);
    nextLessonButton.addListener (this);
    nextLessonButton.setMouseClickGrabsKeyboardFocus (false);

    // The title of a task lesson's film is the lesson's name.
    if (nextLessonMode && ! owner.isLastLesson (title))
    {
        nextLessonButton.setVisible (true);
        nextLessonLabel.setVisible (true);
    }

    addAndMakeVisible (video);
    video.setComponentID ("vid");

    video.setSize (kWidth, kVideoHeight);
    // Comes last because a change of size runs resized(), which measures the pictures and places
    // the children set up above.
    setSize (kWidth, kHeight);
}

HelpVideoComponent::~HelpVideoComponent()
{
    // The sound first: out of the mixer before the transport and its
    // read-ahead thread go, so that the audio thread never sees them half gone.
    if (transport->isPlaying())
        transport->stop();

    // The thread is only asked to end here, so it can wind down during the next steps;
    // stopThread() below does the waiting.
    readAheadThread.signalThreadShouldExit();
    mixer.removeInputSource (transport.get());
    transport->setSource (nullptr);
    transport.reset();
    readAheadThread.stopThread (TimeUpdater::kStopTimeoutMilliseconds);
    // Freed only now, when the transport has let go of it and the thread that reads ahead from it
    // has been stopped.
    readerSource.reset();

    if (video.isPlaying())
        video.stop();

    video.closeVideo();
    timeUpdater.stop();
    // Follows the updater's stop, so that no update asked for before it can still reach this
    // object while it is being destroyed.
    cancelPendingUpdate();

    if (fullScreen)
    {
        // In full screen this component is a desktop window of its own, so kiosk mode has to
        // release it before its window goes.
        juce::Desktop::getInstance().setKioskModeComponent (nullptr);
        removeFromDesktop();
    }
}

//==============================================================================
void HelpVideoComponent::loadVideo (const juce::String& filmPath)
{
    if (video.isVideoOpen())
        video.closeVideo();

    // A relative path becomes an empty File, which does not exist and so takes the same way out as
    // a missing film.
    const auto film = juce::File::isAbsolutePath (filmPath) ? juce::File (filmPath) : juce::File();

    if (! film.existsAsFile())
    {
        showMissingFile (TRANS ("Video is missing"));
        window.closeButtonPressed();
        return;
    }

    videoName = film.getFileNameWithoutExtension();
    logUsageEvent ("helpVideoStart", getTiming (videoName));

    video.closeVideo();
    video.load (film);
    // The slider runs in shares of the whole, 0 to 1, not in seconds, so a film and a sound track
    // of different lengths can use the same scale.
    slider.setRange (0.0, 1.0, kSliderStep);

    // The earlier film's sound goes whether or not this one has any.
    detachSoundTrack();

    const juce::File soundTrack (getSoundTrackPath (film.getFullPathName()));

    if (! soundTrack.existsAsFile())
    {
        showMissingFile (TRANS ("Audio is missing"));
        window.closeButtonPressed();
    }
    else if (auto* reader = formats.createReaderFor (soundTrack))
    {
        // A file that no registered format can read gives no reader and skips this block; the film
        // then runs without sound. The file's rate goes to the transport, which resamples when the
        // device runs at another.
        const auto sampleRate = reader->sampleRate;
        // The true hands the reader to the source, which deletes it along with itself.
        readerSource = std::make_unique<juce::AudioFormatReaderSource> (reader, true);
        readerSource->setLooping (false);
        readAheadThread.startThread();
        transport->setSource (readerSource.get(), kReadAheadSamples, &readAheadThread, sampleRate);
    }

    // A new film has a new length: the updater starts again on it.
    timeUpdater.stop();
    // Cleared while the updater is stopped, because the updater was given this flag. With both
    // layout flags down, the next update that finds the length known lays the film out again.
    lengthKnown = false;
    laidOutWithLength = false;
    endReported = false;

    resized();
    timeUpdater.startIfStopped();
    playButton.triggerClick();
}

// The transport has to drop the source before the source is deleted, since the audio thread may be
// reading through it. The transport itself stays in the mixer for the next film.
void HelpVideoComponent::detachSoundTrack()
{
    transport->stop();
    transport->setSource (nullptr);
    readerSource.reset();
}

void HelpVideoComponent::showMissingFile (const juce::String& boxTitle)
{
    MyAlertWindow box (0, boxTitle, "close", TRANS ("Please contact ") + supportEmailAddress, nullptr, {});
}

// Called from buttonClicked() when the film is at its end. Both places must go back to 0 before
// the click: it returns to buttonClicked(), which would otherwise find the film at its end again
// and call this once more. Now it takes the ordinary play or stop branch.
void HelpVideoComponent::startOver()
{
    video.setPlayPosition (0.0);
    transport->setPosition (0.0);
    endReported = false;
    timeUpdater.startIfStopped();
    playButton.triggerClick();
}

//==============================================================================
void HelpVideoComponent::enterFullScreen()
{
    fullScreen = true;
    showButtonPictures (fullButton, minImage, minPressedImage);

    // Read while the component still sits in the window; once taken out, it has no parent to give
    // its place on the screen.
    const auto onScreen = getScreenBounds();
    // A window left modal would keep mouse and keys from this component as soon as it is outside
    // that window.
    window.exitModalState (0);
    window.clearContentComponent();

    setBounds (onScreen);
    addToDesktop (juce::ComponentPeer::windowAppearsOnTaskbar);
    setVisible (true);

    // A machine without a display has nothing to cover.
    if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() != nullptr)
        juce::Desktop::getInstance().setKioskModeComponent (this, false);

    toFront (true);
    // keyPressed() can see Escape only while this component or a child of it has the focus.
    grabKeyboardFocus();
}

// Does nothing in the window, so EXIT and LAUNCH can call it without asking first. The component
// is hidden while it changes parents, and must be off the desktop before the window takes it back.
void HelpVideoComponent::leaveFullScreen()
{
    if (! fullScreen)
        return;

    setVisible (false);
    juce::Desktop::getInstance().setKioskModeComponent (nullptr);
    removeFromDesktop();
    setVisible (true);
    window.showContent (*this);

    fullScreen = false;
    showButtonPictures (fullButton, fullImage, fullPressedImage);
}

//==============================================================================
void HelpVideoComponent::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::black);
    g.drawImage (controlBarImage, juce::Rectangle<int> (0, getHeight() - kBarHeight, getWidth(), kBarHeight).toFloat(),
                 juce::RectanglePlacement::stretchToFit);
}

// Only a bare Escape in full screen is used up, and it goes through the FULL button so that both
// ways out share one path. Any other key returns false and passes on to the parents.
bool HelpVideoComponent::keyPressed (const juce::KeyPress& key)
{
    if (fullScreen && key.isKeyCode (juce::KeyPress::escapeKey) && ! key.getModifiers().isAnyModifierKeyDown())
    {
        fullButton.triggerClick();
        return true;
    }

    return false;
}

void HelpVideoComponent::resized()
{
    const auto width = getWidth();
    const auto height = getHeight();

    videoArea = { 0, 0, width, height - kControlsAreaHeight };
    // The size is empty while no film has reported one, and the player then fills the area.
    // Otherwise the film keeps its proportions: 1600 x 800 in an area of 1000 x 600 scales by
    // 0.625 to 1000 x 500, with 50 free above and below.
    const auto native = video.getVideoNativeSize();

    if (native.isEmpty())
        video.setBounds (videoArea);
    else
        video.setBounds (juce::RectanglePlacement (juce::RectanglePlacement::centred)
                             .appliedTo (native.toDouble(), videoArea.toDouble()).toNearestInt());

    // The controls are placed from one another, so their order counts: slider, play, FULL, EXIT,
    // then LAUNCH. At a height of 600 the slider covers 535 to 546, play is placed at 551 and the
    // small buttons at 557.
    slider.setBounds (0, height - kSliderFromBottom, width, kSliderHeight);

    const auto playX = (int) (width / 2.0 - kPlayWidth / 2.0);
    playButton.setBounds (getBoundsFromPicture (playX, slider.getBottom() + kPlayGapBelowSlider, playButton.playImage));

    const auto smallButtonY = slider.getBottom() + kSmallButtonGapBelowSlider;
    fullButton.setBoundsFromImage (playButton.getRight() + kFullGapAfterPlay, smallButtonY);

    const auto exitX = (int) (slider.getRight() - kExitWidthsFromRight * exitImage.getWidth());
    exitButton.setBoundsFromImage (exitX, smallButtonY);

    if (nextLessonMode)
    {
        // With FULL at 600 and EXIT at 900 this gives 600 + 300 * 0.33 = 699.
        const auto nextX = (int) (fullButton.getX() + (exitButton.getX() - fullButton.getX()) * kNextLessonShare);
        nextLessonButton.setBoundsFromImage (nextX, exitButton.getY());
        nextLessonLabel.setBounds (nextLessonButton.getRight(), nextLessonButton.getY(), kLabelWidth, kLabelHeight);
    }
}

//==============================================================================
void HelpVideoComponent::buttonClicked (juce::Button* button)
{
    const auto position = video.getPlayPosition();
    const auto length = video.getVideoDuration();
    // Without the test for a length above 0, a film of unknown length would stand at 0 of 0 and
    // count as ended.
    const bool atEnd = position >= length && length > 0.0;

    if (button == &playButton)
    {
        // Logged before anything changes, so the event names what the press is about to do and
        // carries the place where it happened.
        logButtonEvent (atEnd ? "helpVideoRestart" : video.isPlaying() ? "helpVideoStop" : "helpVideoPlay");

        if (atEnd)
        {
            startOver();
        }
        else if (video.isPlaying())
        {
            video.stop();
            transport->stop();
            playButton.setPlaying (true);
        }
        else
        {
            video.play();
            transport->start();
            playButton.setPlaying (false);
        }

        playButton.repaint();
        timeUpdater.wake();
    }
    else if (button == &fullButton)
    {
        if (fullScreen)
            leaveFullScreen();
        else
            enterFullScreen();
    }
    else if (button == &exitButton)
    {
        logButtonEvent ("helpVideoExit");
        // In full screen the window has been emptied, so it gets its content back before it is
        // asked to close.
        leaveFullScreen();

        if (video.isPlaying())
            video.stop();

        window.closeButtonPressed();
    }
    else if (button == &nextLessonButton)
    {
        logButtonEvent ("helpVideoNextLesson");
        leaveFullScreen();
        logExit();
        window.hideAndLeaveModalState();
        // Set before the hand-back, so that the owner can already read it during that call.
        // Nothing of this object is used afterwards.
        helpVideoNextLesson = true;
        owner.handBackHelpVideoWindow();
    }
}

// Runs for the user's moves only, since handleAsyncUpdate() sets the slider without notification.
// The share is taken of each length separately: at 0.5, a film of 120 s goes to 60 and a sound
// track of 121 s to 60.5.
void HelpVideoComponent::sliderValueChanged (juce::Slider*)
{
    const auto fraction = slider.getValue();
    video.setPlayPosition (fraction * video.getVideoDuration());

    if (const auto soundLength = transport->getLengthInSeconds(); soundLength > 0.0)
        transport->setPosition (juce::jmax (0.0, fraction * soundLength));

    // Moving away from the end makes a later end count as new, and the updater may have stopped
    // there.
    endReported = false;
    timeUpdater.startIfStopped();
}

// Runs on the message thread, where several requests made in quick succession are merged into one
// call.
void HelpVideoComponent::handleAsyncUpdate()
{
    if (lengthKnown && ! laidOutWithLength)
    {
        // Raised before the layout, so that the extra pass happens once per film and not at every
        // update.
        laidOutWithLength = true;
        resized();
    }

    const auto filmPosition = video.getPlayPosition();
    const auto filmLength = video.getVideoDuration();
    const auto soundLength = transport->getLengthInSeconds();
    double fraction = 0.0;

    // With no readable sound track there is nothing to follow: the slider
    // shows the film's own place, and no sound is moved.
    if (soundLength > 0.0)
    {
        const auto soundPosition = transport->getCurrentPosition();
        fraction = soundPosition / soundLength;

        // The film leads and the sound is moved, but only beyond the allowed drift, because each
        // move is a jump in the sound. The share above was taken before the move, so the slider
        // shows the corrected place at the next update.
        if (std::abs (filmPosition - soundPosition) > kSoundDrift)
            transport->setPosition (filmPosition);
    }
    else if (filmLength > 0.0)
    {
        fraction = filmPosition / filmLength;
    }

    // Without dontSendNotification each update would come back through sliderValueChanged() and
    // seek the film. At 119.95 of 120 s the share is 0.9996, so the slider is held at 0.999.
    slider.setValue (juce::jmin (fraction, (double) kMostOfTheWay), juce::dontSendNotification);

    // The exchange stands last, so the flag is raised only when the film really is at its end.
    // Later updates then skip the block until loading, restarting or moving the slider clears it.
    if (filmLength > 0.0 && filmPosition >= filmLength && ! std::exchange (endReported, true))
    {
        // The sound track may be longer than the film and would otherwise play on.
        transport->stop();
        playButton.setPlaying (true);
        juce::StringPairArray parameters;
        parameters.set ("videoName", videoName);
        logUsageEvent ("helpVideoStop", parameters);
    }
}

//==============================================================================
void HelpVideoComponent::logExit()
{
    // Takes the file name, as the start event does, while the button events use
    // getEventVideoName().
    logUsageEvent ("helpVideoExit", getTiming (videoName));
}

void HelpVideoComponent::logButtonEvent (const juce::String& eventName)
{
    logUsageEvent (eventName, getTiming (getEventVideoName()));
}

juce::String HelpVideoComponent::getEventVideoName() const
{
    // The help videos from the menus and first occasions share one title, so
    // their file name tells them apart, in every language.
    return title == TRANS ("Help Video") ? videoName : title;
}

// Reads length and place at the moment of the call, so an event has to be logged before the film
// is rewound or closed if it is to carry the old place.
juce::StringPairArray HelpVideoComponent::getTiming (const juce::String& name) const
{
    juce::StringPairArray parameters;
    parameters.set ("videoName", name);
    parameters.set ("videoLength", toDecimalText (video.getVideoDuration()));
    parameters.set ("currentPosition", toDecimalText (video.getPlayPosition()));
    return parameters;
}

} // namespace tonequill
