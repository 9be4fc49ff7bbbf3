/*
 * Plays a film and its separate sound track as one demonstration and keeps the two together.
 * loadVideo opens both and starts the end check, whose updates arrive in handleAsyncUpdate, where
 * the slider follows the sound and the film is moved if it has drifted. Play, stop and seek act on
 * film and transport in pairs, so a change to one side needs its counterpart on the other.
 * endReached links the threads: while it is 1 the play button rewinds instead of toggling, and the
 * end check must be started again before a new run is watched.
 */
#include "MyVideoComponent.h"

#include "app/settings/UsageEvents.h"
#include "challenge/screen/ChallengeRules.h"
#include "challenge/screen/VoiceSilence.h"
#include "DemonstrationSync.h"

namespace tonequill
{

namespace
{
    const juce::Rectangle<int> kSliderBounds { -5, 463, 653, 11 };
    const juce::Rectangle<int> kPlayButtonBounds { 271, 480, 105, 44 };
    constexpr int kSliderTextBoxWidth = 80;
    constexpr int kSliderTextBoxHeight = 20;
    constexpr double kSliderStep = 0.001;

    /** A player that finished its run is at most returning from it. */
    constexpr int kEndedCheckExitMilliseconds = 200;

    constexpr const char* kSoundTrackName = "DemoAudio.mp3";
}

//==============================================================================
MyVideoComponent::ScopedBackendMaker::ScopedBackendMaker (BackendMaker maker)
    : previous (std::exchange (getBackendMaker(), std::move (maker)))
{
}

MyVideoComponent::ScopedBackendMaker::~ScopedBackendMaker()
{
    // Putting the former maker back lets these scopes nest, as long as they end in the reverse
    // order of their creation.
    getBackendMaker() = std::move (previous);
}

MyVideoComponent::BackendMaker& MyVideoComponent::getBackendMaker()
{
    // Built on first use and empty until a scope fills it; an empty maker sends the constructor to
    // the default VideoView.
    static BackendMaker maker;
    return maker;
}

//==============================================================================
MyVideoComponent::MyVideoComponent (LessonShell& ownerToUse, int videoTopToUse)
    : juce::Component ("MyVideoComponent"),
      owner (ownerToUse),
      videoTop (videoTopToUse)
{
    formats.registerBasicFormats();

    transport = std::make_unique<juce::AudioTransportSource>();
    // With false the mixer does not own the transport, so the destructor has to take it out of the
    // mixer before deleting it.
    owner.getSynthHostOwner().getMixer().addInputSource (transport.get(), false);

    const auto& makeBackend = getBackendMaker();
    video = makeBackend ? std::make_unique<VideoView> (makeBackend()) : std::make_unique<VideoView>();
    addAndMakeVisible (*video);

    playButton = std::make_unique<PlayButton> ("playButton", true);
    addAndMakeVisible (*playButton);
    playButton->addListener (this);

    startOverButton = std::make_unique<juce::TextButton> ("startOverButton");
    addChildComponent (*startOverButton);
    startOverButton->setButtonText ("<<");
    startOverButton->addListener (this);
    startOverButton->addShortcut (juce::KeyPress (juce::KeyPress::leftKey));

    timeSlider = std::make_unique<juce::Slider> ("timeSlider");
    addAndMakeVisible (*timeSlider);
    timeSlider->setSliderStyle (juce::Slider::LinearHorizontal);
    timeSlider->setTextBoxStyle (juce::Slider::NoTextBox, false, kSliderTextBoxWidth, kSliderTextBoxHeight);
    timeSlider->addListener (this);

    endCheck = std::make_unique<EndCheck> (*video, *this);
    // Created but not running yet: loadVideo starts it once a sound track has a reader.
    readAheadThread = std::make_unique<juce::TimeSliceThread> ("audioBuffer");
}

MyVideoComponent::~MyVideoComponent()
{
    // The sound first: the mixer must never keep a source of a player that is
    // going. Without a running device there is nothing to fade out.
    if (transport->isPlaying() && isDeviceRunning())
        transport->stop();

    readAheadThread->signalThreadShouldExit();
    readAheadThread->notify();
    // Out of the mixer first, so that the audio thread cannot pull from a deleted transport. The
    // transport's read-ahead buffer is a client of the thread and the transport merely borrows
    // readerSource, so both are deleted after it.
    owner.getSynthHostOwner().getMixer().removeInputSource (transport.get());
    transport.reset();
    readAheadThread.reset();

    if (video->isPlaying())
        video->stop();

    video->closeVideo();

    // A run that ends now must not tell a player that is going.
    endCheck->reportEnd = false;
    // The end check holds references to the film and to this player, so its thread has to be gone
    // before video is reset below.
    endCheck->signalThreadShouldExit();
    endCheck->notify();
    endCheck.reset();

    video.reset();
    timeSlider.reset();
    startOverButton.reset();
    playButton.reset();
    readerSource.reset();
    // Cancelled after the end check is gone, when that thread can no longer trigger another
    // update.
    cancelPendingUpdate();
}

bool MyVideoComponent::isDeviceRunning()
{
    return isAudioDeviceRunning (owner.getSynthHostOwner().getDeviceManager());
}

//==============================================================================
void MyVideoComponent::resized()
{
    const auto shown = isVisible();
    video->setBounds (0, videoTop, shown ? videoWidth : kHiddenVideoSize, shown ? videoHeight : kHiddenVideoSize);
    timeSlider->setBounds (kSliderBounds);
    playButton->setBounds (kPlayButtonBounds);
}

void MyVideoComponent::setVisible (bool shouldBeVisible)
{
    if (video->isPlaying())
        stop();

    video->setSize (shouldBeVisible ? videoWidth : kHiddenVideoSize, shouldBeVisible ? videoHeight : kHiddenVideoSize);
    video->setVisible (shouldBeVisible);
    // The base version is named in full, since an unqualified call would come back into this
    // method without end.
    juce::Component::setVisible (shouldBeVisible);
}

//==============================================================================
void MyVideoComponent::loadVideo (const juce::String& path)
{
    // isAbsolutePath is asked first because juce::File asserts on a relative path in debug builds.
    // An empty path ends here too.
    if (! juce::File::isAbsolutePath (path) || ! juce::File (path).existsAsFile())
        return;

    const juce::File film (path);
    video->closeVideo();
    video->load (film);   // a film that cannot be opened stays unknown, and the end check waits

    // The slider holds a share of the length, not seconds: 0.25 is a quarter of the way through,
    // whatever the film and the sound last.
    timeSlider->setRange (0.0, 1.0, kSliderStep);

    auto parameters = getLessonEventParameters (owner.getUserProfile());
    parameters.set ("videoName", getFileNameOfPath (path));
    logUsageEvent ("loadVideo", parameters);

    const auto soundTrack = film.getSiblingFile (kSoundTrackName);

    if (soundTrack.existsAsFile())
    {
        stopSoundTrack();
        // The transport lets go of the old source before that is deleted; the other way round, it
        // would still point at freed memory.
        transport->setSource (nullptr);
        readerSource.reset();

        if (auto* reader = formats.createReaderFor (soundTrack))
        {
            // Kept for stopSoundTrack, which attaches the same source again. The transport needs
            // the rate to resample, for instance a 44100 Hz track on a 48000 Hz device.
            soundTrackRate = reader->sampleRate;
            // The source owns the reader from here on (true) and deletes it with itself.
            readerSource = std::make_unique<juce::AudioFormatReaderSource> (reader, true);
            readerSource->setLooping (false);
            readAheadThread->startThread();
            attachSoundTrack();
        }
    }

    endCheck->startThread();
}

void MyVideoComponent::attachSoundTrack()
{
    // The buffer holds 44100 samples, which is one second of a 44100 Hz track and about 0.92
    // seconds of a 48000 Hz one.
    transport->setSource (readerSource.get(), kReadAheadSamples, readAheadThread.get(), soundTrackRate);
}

void MyVideoComponent::stopSoundTrack()
{
    if (! transport->isPlaying())
        return;

    // stop() waits for the audio thread to fade the sound out, for up to a
    // second; without a running device none would. The source given again
    // stops the transport at once, and it stays where it was.
    if (isDeviceRunning())
    {
        transport->stop();
        return;
    }

    // Attaching a source sets its read position to 0, so the place is saved before and restored
    // after.
    const auto position = transport->getCurrentPosition();
    attachSoundTrack();
    transport->setPosition (position);
}

//==============================================================================
void MyVideoComponent::buttonClicked (juce::Button* button)
{
    if (button == startOverButton.get())
    {
        startOver();
        return;
    }

    if (button != playButton.get())
        return;

    if (endReached.load() == 1)
    {
        // The film may still be playing out its last moments; then nothing.
        if (! video->isPlaying())
            startOver();

        return;
    }

    // Read once before anything changes: the log entry and the branch below both need the state at
    // the moment of the press.
    const auto playing = video->isPlaying();
    logUsageEvent (playing ? "videoStop" : "videoPlay", makeEventParameters (false));

    if (playing)
    {
        video->stop();
        stopSoundTrack();
        // The argument says whether the button offers PLAY, so true goes with a stopped film and
        // false with a running one.
        playButton->setPlaying (true);
        setStatus ("Demonstration Stopped");
    }
    else
    {
        video->play();
        transport->start();
        playButton->setPlaying (false);
        setStatus ("Demonstration Playing");
    }

    endCheck->notify();
}

void MyVideoComponent::startOver()
{
    video->setPlayPosition (0.0);
    transport->setPosition (0.0);
    // endReached must be back at 0 before the posted click arrives; if it were still 1,
    // buttonClicked would start over again instead of playing.
    restartEndCheckIfEnded();
    playButton->triggerClick();
}

void MyVideoComponent::sliderValueChanged (juce::Slider* slider)
{
    if (slider != timeSlider.get())
        return;

    const auto value = timeSlider->getValue();
    // Film and sound each get a target from their own length, as the two need not last equally
    // long.
    video->setPlayPosition (getSliderSeekTarget (value, video->getVideoDuration()));
    transport->setPosition (getSliderSeekTarget (value, transport->getLengthInSeconds()));
    restartEndCheckIfEnded();
}

void MyVideoComponent::restartEndCheckIfEnded()
{
    // A run that has found the end does nothing more than return.
    if (endReached.load() == 1)
        endCheck->waitForThreadToExit (kEndedCheckExitMilliseconds);

    if (endCheck->isThreadRunning())
        return;

    // Cleared before the thread starts; cleared afterwards, it could wipe out an end that the new
    // run has already reported.
    endReached = 0;
    endCheck->startThread();
}

void MyVideoComponent::handleAsyncUpdate()
{
    if (endReached.load() == 1)
    {
        // The film and the transport stop by themselves at their ends.
        setStatus ("End Of Demonstration");
        playButton->setPlaying (true);
        logUsageEvent ("videoEnd", makeEventParameters (false));
        return;
    }

    const auto sync = getDemonstrationSync (video->getPlayPosition(), video->getVideoDuration(),
                                            transport->getCurrentPosition(), transport->getLengthInSeconds());
    // With a notification, sliderValueChanged would run on each update and seek both the film and
    // the sound.
    timeSlider->setValue (sync.sliderValue, juce::dontSendNotification);

    // No value means that the film may stay where it is. The sound is not moved here, so the
    // correction does not make it jump.
    if (sync.filmSeek.has_value())
        video->setPlayPosition (*sync.filmSeek);
}

void MyVideoComponent::stop()
{
    if (! video->isPlaying())
        return;

    video->stop();
    // Logged after the film has stopped, whereas buttonClicked logs before it acts.
    logUsageEvent ("videoStop", makeEventParameters (true));
    stopSoundTrack();
    playButton->setPlaying (true);
}

//==============================================================================
void MyVideoComponent::setStatus (const char* text)
{
    owner.setStatusText (TRANS (text), juce::dontSendNotification);
}

juce::StringPairArray MyVideoComponent::makeEventParameters (bool typeBeforeSection) const
{
    const auto lesson = getLessonEventParameters (owner.getUserProfile());

    // StringPairArray keeps keys in the order in which they were first set, and setting one again
    // does not move it. A fresh array is therefore filled key by key.
    juce::StringPairArray parameters;
    parameters.set ("pack", lesson["pack"]);
    parameters.set ("name", lesson["name"]);

    const char* const middle[] { typeBeforeSection ? "type" : "section", typeBeforeSection ? "section" : "type" };

    for (const auto* key : middle)
        parameters.set (key, lesson[key]);

    parameters.set ("videoLength", formatGeneralNumber (video->getVideoDuration()));
    parameters.set ("videoPosition", formatGeneralNumber (video->getPlayPosition()));
    return parameters;
}

} // namespace tonequill
