// The demonstration player on FakeVideoBackend, its clock moved by hand: its
// children, loading, PLAY and STOP with their events and status texts, the
// end and starting over, hiding, the slider, the sound track as the clock,
// and going away while its end check waits.

#include "LessonTestSupport.h"

namespace tonequill::test
{
namespace
{

// Plays a lesson's film in a MyVideoComponent and judges the player by the usage events it logs,
// the shell's status text and the seeks the film records. A test either calls loadFilm(), which
// leaves a visible player, a loaded film and an empty event list, or takes makePlayer() and loads
// by itself. Time passes for the film only through film().advance(). The end check works on a
// thread of its own and its report arrives later, so tests that need it pump the message loop. The
// slider and the film's correction are instead checked at a chosen moment by calling
// handleAsyncUpdate() directly.
class PlayerTest : public LessonTest
{
public:
    std::unique_ptr<MyVideoComponent> player;

    // The player was built on lessonShell, so it goes before the base fixture is taken down.
    void TearDown() override
    {
        player.reset();
        LessonTest::TearDown();
    }

    // The player starts hidden and without a film. videoTop is the film's y inside the player: 7
    // puts the film at (0, 7).
    void makePlayer (int videoTop = 1)
    {
        player = std::make_unique<MyVideoComponent> (lessonShell, videoTop);
        player->setBounds (4, 36, 645, 527);
    }

    // Needs makePlayer() first, because it dereferences player.
    FakeVideoBackend& film() { return getFilm (*player); }

    /** A visible player with the lesson's film of that length loaded. */
    void loadFilm (double seconds = kFilmSeconds)
    {
        // The file has to exist before loadVideo(), which does nothing for a path without one.
        writeFilm();
        makePlayer();
        // The length is set before the load, so the end check that loadVideo() starts finds a
        // known length.
        film().setDuration (seconds);
        player->setVisible (true);
        player->loadVideo (getFilmFile().getFullPathName());
        // Drops the "loadVideo" event, so that tests can compare the whole list with what they
        // cause themselves.
        events->clear();
    }

    // One button is both PLAY and STOP, depending on whether the film plays. The handler is called
    // directly, so its effects are there on return; only the start after an end needs the message
    // loop, for a click posted from inside.
    void clickPlay() { player->buttonClicked (player->playButton.get()); }

    // JUCE compares images by their shared pixel data, not pixel by pixel, so this holds only
    // while the button shows the very picture kept in playImage.
    bool showsPlay() const { return player->playButton->getNormalImage() == player->playButton->playImage; }

    // Looks for a "videoEnd" anywhere in the list, so an earlier one must be cleared first. The
    // event does not mean that the end check's thread has already finished.
    bool waitForEnd()
    {
        return pumpUntil ([this] { return eventNames().contains ("videoEnd"); });
    }

    // The keys come in the order they were added, and the arrays are compared in order, so these
    // checks also fix the order of an event's parameters.
    static juce::StringArray keysOf (const UsageEvent& event) { return event.parameters.getAllKeys(); }
};

//==============================================================================
TEST_F (PlayerTest, ChildrenNamesAndBoundsAreAsGiven)
{
    // A top other than the default 1 shows that the argument reaches the film's bounds.
    makePlayer (7);
    EXPECT_EQ (player->getName(), "MyVideoComponent");
    EXPECT_FALSE (player->isVisible());

    juce::StringArray names;
    for (auto* child : player->getChildren())
        names.add (child->getName());

    // The film comes first, and so lies behind the controls; it is the child with the empty name.
    EXPECT_EQ (names, juce::StringArray ({ "", "playButton", "startOverButton", "timeSlider" }));
    EXPECT_EQ (player->getChildComponent (0), player->video.get());

    EXPECT_EQ (player->video->getBounds(), juce::Rectangle<int> (0, 7, 100, 100)) << "hidden: 100 x 100";
    player->setVisible (true);
    EXPECT_EQ (player->video->getBounds(), juce::Rectangle<int> (0, 7, 644, 454));
    // The slider reaches past both sides of the 645 wide player: it starts at -5 and ends at -5 +
    // 653 = 648. Its top is two pixels below the film's lower edge, 7 + 454 = 461.
    EXPECT_EQ (player->timeSlider->getBounds(), juce::Rectangle<int> (-5, 463, 653, 11));
    EXPECT_EQ (player->playButton->getBounds(), juce::Rectangle<int> (271, 480, 105, 44));
    EXPECT_TRUE (showsPlay());

    EXPECT_FALSE (player->startOverButton->isVisible());
    EXPECT_EQ (player->startOverButton->getButtonText(), "<<");
    EXPECT_TRUE (player->startOverButton->isRegisteredForShortcut (juce::KeyPress (juce::KeyPress::leftKey)));
    EXPECT_EQ (player->timeSlider->getSliderStyle(), juce::Slider::LinearHorizontal);
    EXPECT_EQ (player->timeSlider->getTextBoxPosition(), juce::Slider::NoTextBox);

    EXPECT_EQ (player->endCheck->getThreadName(), "Video End Check Thread");
    EXPECT_EQ (player->readAheadThread->getThreadName(), "audioBuffer");
    EXPECT_FALSE (player->endCheck->isThreadRunning());
}

TEST_F (PlayerTest, LoadingOpensTheFilmWithoutItsOwnSoundAndStartsTheEndCheck)
{
    writeFilm();
    makePlayer();
    player->loadVideo (getFilmFile().getFullPathName());

    EXPECT_EQ (film().getLoadCount(), 1);
    // The sound comes from the separate DemoAudio.mp3 through the transport, so the film's own
    // sound would double it.
    EXPECT_EQ (film().getLoadedSoundMode(), FilmSoundMode::off);
    EXPECT_TRUE (player->endCheck->isThreadRunning());
    // With steps of 0.001 the slider can hold 0.999, the highest value that the sync gives it.
    EXPECT_DOUBLE_EQ (player->timeSlider->getInterval(), 0.001);

    const auto loaded = lastEvent ("loadVideo");
    EXPECT_EQ (keysOf (loaded), juce::StringArray ({ "pack", "name", "section", "type", "videoName" }));
    // "pack" carries the name of the course section, while "section" carries the lesson's path.
    EXPECT_EQ (loaded.parameters["pack"], "The Groundwork");
    EXPECT_EQ (loaded.parameters["name"], "Test Lesson");
    EXPECT_EQ (loaded.parameters["section"], "Level/Lesson/");
    EXPECT_EQ (loaded.parameters["type"], "challenge");
    EXPECT_EQ (loaded.parameters["videoName"], "Demo.mp4");
}

TEST_F (PlayerTest, AMissingFilmLogsNothingStartsNoThreadAndLeavesTheStatus)
{
    makePlayer();

    // An empty path, a bare file name and a full path whose file was not written, since
    // writeFilm() is not called here.
    for (const auto& path : { juce::String(), juce::String ("Demo.mp4"), getFilmFile().getFullPathName() })
    {
        SCOPED_TRACE (path);
        // A text the player does not use itself, so any change to the status shows.
        shell.setStatusText ("Before", juce::dontSendNotification);
        events->clear();

        player->loadVideo (path);

        EXPECT_TRUE (eventNames().isEmpty());
        EXPECT_FALSE (player->endCheck->isThreadRunning());
        EXPECT_EQ (film().getLoadCount(), 0);
        EXPECT_EQ (shell.statusText, "Before");
    }
}

TEST_F (PlayerTest, PlayAndStopLogBeforeTheyActAndSayWhereTheFilmIs)
{
    loadFilm();

    clickPlay();
    EXPECT_TRUE (player->video->isPlaying());
    EXPECT_FALSE (showsPlay()) << "STOP while it plays";
    EXPECT_EQ (shell.statusText, "Demonstration Playing");

    const auto played = lastEvent ("videoPlay");
    EXPECT_EQ (keysOf (played), juce::StringArray ({ "pack", "name", "section", "type", "videoLength", "videoPosition" }));
    EXPECT_EQ (played.parameters["videoLength"], "4");
    EXPECT_EQ (played.parameters["videoPosition"], "0");

    // The position is logged as it is at the click, so the stop must report 1.5 and not the 0 of
    // the start.
    film().advance (1.5);
    clickPlay();
    EXPECT_FALSE (player->video->isPlaying());
    EXPECT_TRUE (showsPlay());
    EXPECT_EQ (shell.statusText, "Demonstration Stopped");

    const auto stopped = lastEvent ("videoStop");
    EXPECT_EQ (keysOf (stopped), keysOf (played));
    EXPECT_EQ (stopped.parameters["videoPosition"], "1.5");
    EXPECT_EQ (eventNames(), juce::StringArray ({ "videoPlay", "videoStop" }));
}

TEST_F (PlayerTest, StopLogsItsOwnOrderAndLeavesTheStatus)
{
    loadFilm();
    clickPlay();
    film().advance (2.25);

    player->stop();
    EXPECT_FALSE (player->video->isPlaying());
    EXPECT_TRUE (showsPlay());
    EXPECT_EQ (shell.statusText, "Demonstration Playing") << "the status line is left alone";

    const auto stopped = lastEvent ("videoStop");
    // stop() puts "type" before "section", the reverse of what the button's STOP logs, and the
    // comparison fails if the two are made alike.
    EXPECT_EQ (keysOf (stopped), juce::StringArray ({ "pack", "name", "type", "section", "videoLength", "videoPosition" }));
    EXPECT_EQ (stopped.parameters["videoPosition"], "2.25");

    events->clear();
    player->stop();
    EXPECT_TRUE (eventNames().isEmpty()) << "nothing while the film does not play";
}

TEST_F (PlayerTest, NumbersAreWrittenInTheGeneralForm)
{
    // The general form keeps six significant digits and turns to an exponent from a million on, so
    // 1000000 is written "1e+06" while 12.5 stays as it is.
    loadFilm (1.0e6);
    clickPlay();
    film().advance (12.5);
    clickPlay();

    const auto stopped = lastEvent ("videoStop");
    EXPECT_EQ (stopped.parameters["videoLength"], "1e+06");
    EXPECT_EQ (stopped.parameters["videoPosition"], "12.5");
}

TEST_F (PlayerTest, HidingWhilePlayingStopsAndShrinksTheFilm)
{
    loadFilm();
    clickPlay();
    film().advance (1.0);
    // Removes the "videoPlay", so the list below holds only what hiding causes.
    events->clear();

    player->setVisible (false);
    EXPECT_FALSE (player->video->isPlaying());
    EXPECT_EQ (eventNames(), juce::StringArray ({ "videoStop" }));
    EXPECT_EQ (player->video->getBounds(), juce::Rectangle<int> (0, 1, 100, 100));
    EXPECT_FALSE (player->video->isVisible());

    player->setVisible (true);
    EXPECT_EQ (player->video->getBounds(), juce::Rectangle<int> (0, 1, 644, 454));
    EXPECT_DOUBLE_EQ (player->video->getPlayPosition(), 1.0) << "the film keeps its place";
}

//==============================================================================
TEST_F (PlayerTest, TheEndIsShownAndPlayAfterItStartsOver)
{
    loadFilm();
    clickPlay();
    film().advance (kFilmSeconds);     // the film stops by itself at its end

    ASSERT_TRUE (waitForEnd());
    EXPECT_EQ (shell.statusText, "End Of Demonstration");
    EXPECT_TRUE (showsPlay());
    EXPECT_EQ (lastEvent ("videoEnd").parameters["videoPosition"], "4");
    // The event can arrive while the thread is still finishing. Without this wait, the later check
    // that it runs could see the old run instead of the new one.
    ASSERT_TRUE (pumpUntil ([this] { return ! player->endCheck->isThreadRunning(); }));

    events->clear();
    clickPlay();      // starts over; its own click follows
    EXPECT_DOUBLE_EQ (player->video->getPlayPosition(), 0.0);
    EXPECT_TRUE (player->endCheck->isThreadRunning());
    // Starting over must clear the end mark at once, before the posted click arrives, or that
    // click would find the film still at its end.
    EXPECT_EQ (player->endReached.load(), 0);

    ASSERT_TRUE (pumpUntil ([this] { return player->video->isPlaying(); }, 1000));
    // The click at the end only rewinds and posts another click, so just the second one logs.
    EXPECT_EQ (eventNames(), juce::StringArray ({ "videoPlay" })) << "one play and no stop";
    EXPECT_EQ (lastEvent ("videoPlay").parameters["videoPosition"], "0");
    EXPECT_EQ (shell.statusText, "Demonstration Playing");
}

TEST_F (PlayerTest, PlayWhileTheFilmStillPlaysAtItsEndDoesNothing)
{
    loadFilm();
    clickPlay();
    // 4 - 0.05 = 3.95 counts as the end for the check, but the fake film stops only at its full
    // length. The player is thus at its end and playing at the same time.
    film().advance (kFilmSeconds - 0.05);   // within the end's tolerance, still playing

    ASSERT_TRUE (waitForEnd());
    ASSERT_TRUE (player->video->isPlaying());
    events->clear();

    clickPlay();
    // Gives a posted click the time to arrive, so a start over would be noticed here too.
    pump (100);
    EXPECT_TRUE (player->video->isPlaying());
    EXPECT_DOUBLE_EQ (player->video->getPlayPosition(), kFilmSeconds - 0.05);
    EXPECT_TRUE (eventNames().isEmpty());
}

TEST_F (PlayerTest, ASliderMoveAfterTheEndLeavesIt)
{
    loadFilm();
    clickPlay();
    film().advance (kFilmSeconds);
    ASSERT_TRUE (waitForEnd());

    // Half of the 4 second film is 2.0. The notification is synchronous, so the seek is done when
    // setValue() returns.
    player->timeSlider->setValue (0.5, juce::sendNotificationSync);
    EXPECT_DOUBLE_EQ (player->video->getPlayPosition(), 2.0);
    EXPECT_EQ (player->endReached.load(), 0);
    // The check stopped when it found the end, so it has to start again for the film's next end to
    // be found.
    EXPECT_TRUE (player->endCheck->isThreadRunning());
}

//==============================================================================
TEST_F (PlayerTest, WithoutAUsableSoundTrackTheFilmIsTheClock)
{
    struct Case { const char* name; bool unreadableTrack; };

    for (const auto& c : { Case { "no DemoAudio.mp3", false }, Case { "one no reader takes", true } })
    {
        SCOPED_TRACE (c.name);
        prepareMixer();
        writeFilm();

        if (c.unreadableTrack)
        {
            ASSERT_TRUE (getFilmFile().getSiblingFile ("DemoAudio.mp3").replaceWithText ("not a sound"));
        }

        loadFilm();
        // A length of 0 stands for both a missing and an unreadable track, and makes the sync fall
        // back on the film.
        EXPECT_DOUBLE_EQ (player->transport->getLengthInSeconds(), 0.0);

        clickPlay();
        film().advance (1.0);
        player->handleAsyncUpdate();
        // One second of four is 0.25. After three more the share would be 1.0, which is held at
        // 0.999.
        EXPECT_DOUBLE_EQ (player->timeSlider->getValue(), 0.25) << "the film's share";
        EXPECT_TRUE (film().getSeeks().empty()) << "nothing corrects the film";

        film().advance (3.0);
        player->handleAsyncUpdate();
        EXPECT_DOUBLE_EQ (player->timeSlider->getValue(), 0.999);

        // The player goes before the track's file is deleted, so nothing holds the file, and the
        // next case starts without a leftover.
        player.reset();
        getFilmFile().getSiblingFile ("DemoAudio.mp3").deleteFile();
    }
}

TEST_F (PlayerTest, TheSoundTrackIsTheClock)
{
    prepareMixer();
    writeFilm();
    // The track is shorter than the 4 second film, so the two shares differ: one second is about
    // 0.33 of the sound but 0.25 of the film.
    writeSoundTrack (3.0);
    loadFilm();

    // The transport, pulled through the mixer by hand as the device would.
    const auto length = player->transport->getLengthInSeconds();
    EXPECT_NEAR (length, 3.0, 0.1) << "the MP3's length, with the encoder's padding";

    clickPlay();
    // Sleeping instead of pumping keeps the message loop still, so no update moves the film before
    // the test asks for one.
    juce::Thread::sleep (300);   // the read-ahead fills its buffer

    float loudest = 0.0f;
    // Pulls kRate samples in whole blocks, about one second of sound; the last block may run a
    // little past it, which the tolerance below allows for.
    for (int pulled = 0; pulled < kRate; pulled += kBlock)
        loudest = std::max (loudest, pullBlock());

    const auto position = player->transport->getCurrentPosition();
    EXPECT_NEAR (position, 1.0, 0.05);
    EXPECT_GT (loudest, 0.3f) << "the tone plays through the mixer";

    // The film has not moved: it is more than 0.1 s from the sound, and is moved to it.
    player->handleAsyncUpdate();
    ASSERT_FALSE (film().getSeeks().empty());
    EXPECT_DOUBLE_EQ (film().getSeeks().back(), position);
    EXPECT_NEAR (player->timeSlider->getValue(), position / length, 0.002);

    // A film 0.05 s away is left alone.
    film().advance (0.05);
    const auto seeks = film().getSeeks().size();
    player->handleAsyncUpdate();
    EXPECT_EQ (film().getSeeks().size(), seeks);

    // STOP with no device running stops the sound at once, where it was.
    const auto before = juce::Time::getMillisecondCounterHiRes();
    clickPlay();
    // JUCE's transport waits on stop for an audio callback to confirm it, and none comes here. The
    // limit shows that the player does not sit through that wait.
    EXPECT_LT (juce::Time::getMillisecondCounterHiRes() - before, 200.0);
    EXPECT_FALSE (player->transport->isPlaying());
    EXPECT_NEAR (player->transport->getCurrentPosition(), position, 0.001);
}

TEST_F (PlayerTest, TheSliderAtItsRightEndSeeksASecondBeforeBothEnds)
{
    prepareMixer();
    writeFilm();
    writeSoundTrack (2.5);
    loadFilm();
    const auto length = player->transport->getLengthInSeconds();
    ASSERT_GT (length, 2.0);

    player->timeSlider->setValue (1.0, juce::sendNotificationSync);

    // Each side steps back from its own end: the film goes to 4 - 1 = 3.0 and the sound of about
    // 2.5 s to about 1.5.
    ASSERT_FALSE (film().getSeeks().empty());
    EXPECT_DOUBLE_EQ (film().getSeeks().back(), kFilmSeconds - 1.0);
    EXPECT_NEAR (player->transport->getCurrentPosition(), length - 1.0, 0.001);
}

//==============================================================================
TEST_F (PlayerTest, DestroyingThePlayerWhileItsEndCheckWaitsRunsNothingAfterwards)
{
    struct Case { const char* name; bool filmKnown; };

    for (const auto& c : { Case { "waiting a second", true }, Case { "waiting for a film never known", false } })
    {
        SCOPED_TRACE (c.name);
        writeFilm();
        makePlayer();

        if (c.filmKnown)
            film().setDuration (kFilmSeconds);
        else
            film().failNextLoad ("cannot be opened");

        player->setVisible (true);
        player->loadVideo (getFilmFile().getFullPathName());
        clickPlay();
        pump (300);      // the end check is inside its wait

        // At its end, so that a run left to go on would report it.
        film().advance (kFilmSeconds);
        shell.setStatusText ("Left", juce::dontSendNotification);
        events->clear();

        const auto before = juce::Time::getMillisecondCounterHiRes();
        player.reset();
        // The end check must be woken to leave its wait; a destructor that let the wait run out
        // would take longer than this.
        EXPECT_LT (juce::Time::getMillisecondCounterHiRes() - before, 700.0) << "woken, not waited out";

        // Longer than the end check's one second wait, so a report that outlived the player would
        // show in the events or the status.
        pump (1500);
        EXPECT_TRUE (eventNames().isEmpty());
        EXPECT_EQ (shell.statusText, "Left");
    }
}

} // namespace
} // namespace tonequill::test
