// The help video as it plays: the usage events of each button, the sound
// kept in step with the film, the slider, the end and the restart, a film
// without a readable sound track, a second film in the open window, and full
// screen with Escape.

#include "HelpVideoTestSupport.h"

using namespace tonequill;
using namespace tonequill::test;

namespace
{
    // One usage event as a test expects it. Other parameters, such as the length and position, are
    // left to the calling test.
    struct Expected
    {
        const char* name;
        const char* videoName;
    };

    // Compares the recorded events one by one and in order, so an additional, missing or swapped
    // event fails. The size is asserted first because the loop indexes both lists. A failed ASSERT
    // leaves only this helper, and the calling test carries on.
    void expectEvents (const ScopedUsageEventRecorder& recorder, const std::vector<Expected>& expected)
    {
        const auto events = recorder.getEvents();
        ASSERT_EQ (events.size(), expected.size()) << recorder.getNames().joinIntoString (", ");
        for (size_t i = 0; i < expected.size(); ++i)
        {
            EXPECT_EQ (events[i].name, juce::String (expected[i].name)) << i;
            EXPECT_EQ (events[i].parameters["videoName"], juce::String (expected[i].videoName)) << i;
        }
    }
}

// Each row opens its own window, brings the film to 1.5 s, clicks one button and compares the log
// with what became of the window. A lesson's title is logged as the videoName, while under "Help
// Video" the film's own name "Intro" stands there. The second helpVideoExit, logged as the window
// goes, names "Intro" in the lesson rows too.
TEST_F (HelpVideoTest, EachButtonLogsItsEventsBeforeItActs)
{
    using Button = juce::Button& (*) (HelpVideoComponent&);
    // Lambdas without captures convert to plain function pointers, so the table can name a button
    // before the component that holds it exists.
    const Button playButton = [] (HelpVideoComponent& c) -> juce::Button& { return c.playButton; };
    const Button exitButton = [] (HelpVideoComponent& c) -> juce::Button& { return c.exitButton; };
    const Button nextButton = [] (HelpVideoComponent& c) -> juce::Button& { return c.nextLessonButton; };
    const Button fullButton = [] (HelpVideoComponent& c) -> juce::Button& { return c.fullButton; };
    const struct
    {
        const char* title;
        bool nextLessonMode;
        Button button;
        // True when the film is to be paused before the click under test, which turns that click
        // from a stop into a play.
        bool pauseFirst;
        std::vector<Expected> expected;
        bool closed, nextLesson;
    } cases[] {
        { "Help Video",   false, playButton, false, { { "helpVideoStop", "Intro" } }, false, false },
        { "Help Video",   false, playButton, true,  { { "helpVideoPlay", "Intro" } }, false, false },
        { "Lesson Three", false, playButton, false, { { "helpVideoStop", "Lesson Three" } }, false, false },
        { "Help Video",   false, exitButton, false,
          { { "helpVideoExit", "Intro" }, { "helpVideoExit", "Intro" } }, true, false },
        { "Lesson Three", true,  exitButton, false,
          { { "helpVideoExit", "Lesson Three" }, { "helpVideoExit", "Intro" } }, true, false },
        { "Lesson Three", true,  nextButton, false,
          { { "helpVideoNextLesson", "Lesson Three" }, { "helpVideoExit", "Intro" } }, false, true },
        { "Help Video",   false, fullButton, false, {}, false, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.title) + ", " + (c.expected.empty() ? "FULL" : c.expected.front().name));
        // These flags and the count outlive a row's window, and TearDown runs only after the last
        // row, so each row has to start them afresh.
        helpVideoClosed = helpVideoNextLesson = false;
        owner.handBacks = 0;

        auto& content = open (TRANS (c.title), c.nextLessonMode);
        content.loadVideo (films.intro.getFullPathName());
        ASSERT_TRUE (pumpUntil ([&] { return content.video.isPlaying(); }));
        // The film must be playing before its clock is moved. This 1.5 s is the currentPosition
        // expected in the events below.
        backend->advance (1.5);

        if (c.pauseFirst)
        {
            content.playButton.triggerClick();
            ASSERT_TRUE (pumpUntil ([&] { return ! content.video.isPlaying(); }));
        }

        // Drops the events of loading and of the pausing click, leaving only those of the button
        // under test.
        events.clear();
        // triggerClick only posts the click, so the message loop has to run before anything can be
        // checked.
        c.button (content).triggerClick();
        pump();

        expectEvents (events, c.expected);
        // Runs no checks for FULL, which logs nothing. Whole seconds are written without decimals:
        // 4.0 becomes "4".
        for (const auto& event : events.getEvents())
        {
            EXPECT_EQ (event.parameters["videoLength"], juce::String ("4"));
            EXPECT_EQ (event.parameters["currentPosition"], juce::String ("1.5"));
        }

        EXPECT_EQ (helpVideoClosed, c.closed);
        EXPECT_EQ (helpVideoNextLesson, c.nextLesson);
        // The window is handed back once, even where two exit events were logged.
        EXPECT_EQ (owner.handBacks, c.closed || c.nextLesson ? 1 : 0);
        EXPECT_EQ (window->isVisible(), ! (c.closed || c.nextLesson));

        if (c.closed)
        {
            EXPECT_FALSE (content.video.isPlaying()) << "EXIT stops the film";
        }

        // After the FULL row the content is still on the desktop, outside its window, and has to
        // return before that window is destroyed.
        if (content.fullScreen)
            content.leaveFullScreen();

        // Destroys this row's window before open() constructs the next. Assigning over it would
        // let both exist for a moment. The content reference is dead from here on.
        window.reset();
    }
}

// The start event is logged with length and position "0", although the fake back end has known its
// 4 s since before the window was made.
TEST_F (HelpVideoTest, LoadingLogsTheStartWithNothingYetKnown)
{
    auto& content = play (films.intro);
    juce::ignoreUnused (content);

    // Guards the index 0 used below, since a failed size check inside expectEvents would not end
    // this test.
    ASSERT_GE (events.getEvents().size(), 2u);
    expectEvents (events, { { "helpVideoStart", "Intro" }, { "helpVideoPlay", "Intro" } });
    EXPECT_EQ (events.getEvents()[0].parameters["videoLength"], juce::String ("0"));
    EXPECT_EQ (events.getEvents()[0].parameters["currentPosition"], juce::String ("0"));
    EXPECT_EQ (backend->getLoadedSoundMode(), FilmSoundMode::off) << "the sound track plays, not the film's own sound";
}

TEST_F (HelpVideoTest, TheSoundFollowsTheFilmWhenItStraysTooFar)
{
    auto& content = play (films.intro);
    auto& transport = *content.transport;
    // The MP3 must really be loaded, or the positions set below would mean nothing.
    ASSERT_GT (transport.getLengthInSeconds(), 3.9);

    // Nothing pulls the sound in a test, so it stays wherever it was put.
    const struct { double filmAdvance; double soundBefore; double soundAfter; } cases[] {
        { 0.5,  0.0, 0.5 },     // 0.5 s behind: moved to the film
        { 0.05, 0.5, 0.5 },     // 0.05 s behind: left alone
        { 0.0,  0.62, 0.62 },   // 0.07 s ahead: left alone
        { 0.0,  1.0, 0.55 },    // 0.45 s ahead: moved back
    };

    // The film's clock adds up over the rows and stands at 0.5, 0.55, 0.55 and 0.55 s, so the rows
    // depend on their order. Together they place the tolerated gap somewhere between 0.07 and 0.45
    // s.
    for (const auto& c : cases)
    {
        backend->advance (c.filmAdvance);
        transport.setPosition (c.soundBefore);
        // Calls the update directly, so its correction is done by the time the position is read.
        content.handleAsyncUpdate();
        EXPECT_NEAR (transport.getCurrentPosition(), c.soundAfter, 0.001) << "film at " << content.video.getPlayPosition();
    }
}

TEST_F (HelpVideoTest, TheSliderShowsTheSoundsPlaceButNeverItsEnd)
{
    auto& content = play (films.intro);
    auto& transport = *content.transport;
    const auto soundLength = transport.getLengthInSeconds();

    backend->advance (1.0);
    transport.setPosition (1.0);
    content.handleAsyncUpdate();
    // The slider shows a fraction of the sound track's length, not of the film's. The two need not
    // match exactly for an MP3.
    EXPECT_NEAR (content.slider.getValue(), 1.0 / soundLength, 0.001);

    // At the film's end the sound is near its own: the slider stops at 0.999.
    backend->advance (5.0);
    transport.setPosition (soundLength);
    content.handleAsyncUpdate();
    EXPECT_DOUBLE_EQ (content.slider.getValue(), 0.999);
}

// The update runs twice at the end, yet the stop may be logged only once.
TEST_F (HelpVideoTest, TheEndShowsPlayOnceAndPlayThenStartsOver)
{
    auto& content = play (films.intro);
    // Five seconds on a film of four, so the end is surely passed.
    backend->advance (kFilmSeconds + 1.0);
    ASSERT_TRUE (backend->getStatus().atEnd.load());
    events.clear();

    content.handleAsyncUpdate();
    content.handleAsyncUpdate();

    ASSERT_EQ (events.getNames(), juce::StringArray ("helpVideoStop"));
    // The stop event of a button carries videoLength and currentPosition as well; this one must
    // not.
    EXPECT_EQ (events.getEvents()[0].parameters.size(), 1) << "the end names the film only";
    EXPECT_EQ (events.getEvents()[0].parameters["videoName"], juce::String ("Intro"));
    EXPECT_TRUE (content.playButton.getNormalImage() == content.playButton.playImage);
    EXPECT_FALSE (content.transport->isPlaying());

    events.clear();
    content.playButton.triggerClick();
    ASSERT_TRUE (pumpUntil ([&] { return content.video.isPlaying(); }));

    // PLAY after the end logs a restart ahead of the usual play event.
    EXPECT_EQ (events.getNames(), juce::StringArray ({ "helpVideoRestart", "helpVideoPlay" }));
    // Can be compared exactly, because the fake film's clock moves only when the test advances it.
    EXPECT_EQ (content.video.getPlayPosition(), 0.0);
    EXPECT_NEAR (content.transport->getCurrentPosition(), 0.0, 0.001);
    EXPECT_TRUE (content.transport->isPlaying());
    EXPECT_TRUE (content.playButton.getNormalImage() == content.playButton.stopImage);
    EXPECT_TRUE (content.timeUpdater.isThreadRunning());
}

// One slider value is applied to each length separately: 0.5 puts the film at 2.0 s and the sound
// at half of its own track.
TEST_F (HelpVideoTest, DraggingTheSliderMovesFilmAndSoundAlike)
{
    auto& content = play (films.intro);
    const auto soundLength = content.transport->getLengthInSeconds();

    // The synchronous notification calls the slider's listeners inside setValue, so no message
    // loop is needed before the checks.
    content.slider.setValue (0.5, juce::sendNotificationSync);

    EXPECT_DOUBLE_EQ (content.video.getPlayPosition(), kFilmSeconds * 0.5);
    EXPECT_NEAR (content.transport->getCurrentPosition(), soundLength * 0.5, 0.001);
}

TEST_F (HelpVideoTest, WithoutAReadableSoundTrackTheSliderFollowsTheFilm)
{
    // Has to exist before the film is loaded, so that it catches a box shown during loading.
    BoxTitles boxes;
    auto& content = play (films.mute);
    EXPECT_TRUE (boxes.titles.isEmpty()) << "an unreadable sound track is no missing one";
    EXPECT_EQ (content.transport->getLengthInSeconds(), 0.0);

    backend->advance (1.0);
    content.handleAsyncUpdate();

    // With a sound length of 0 the film's own length is the measure: 1.0 of 4.0 s gives 0.25.
    EXPECT_DOUBLE_EQ (content.slider.getValue(), 0.25);
    EXPECT_EQ (content.transport->getCurrentPosition(), 0.0);
    EXPECT_TRUE (window->isVisible());
}

TEST_F (HelpVideoTest, ASecondFilmInTheOpenWindowIsFollowedToItsOwnEnd)
{
    auto& content = play (films.intro);
    // The first film's length must be known before the second loads, or there would be no old
    // length to outlive.
    ASSERT_TRUE (pumpUntil ([&] { return content.lengthKnown.load(); }));

    // The same back end serves both films, so the new length is set before the load that reads it.
    backend->setDuration (8.0);
    content.loadVideo (films.mute.getFullPathName());
    ASSERT_TRUE (pumpUntil ([&] { return content.video.isPlaying() && content.lengthKnown.load(); }));
    EXPECT_EQ (content.videoName, juce::String ("Mute"));

    // Past the first film's length the updater still runs for this one.
    backend->advance (5.0);
    // Wakes the updater thread, then gives it and the message loop time to bring the new position
    // to the slider.
    content.timeUpdater.wake();
    pump (200);
    EXPECT_TRUE (content.timeUpdater.isThreadRunning());
    // Measured against the first film's 4 s this would be 1.25, beyond the slider's end.
    EXPECT_DOUBLE_EQ (content.slider.getValue(), 5.0 / 8.0);
}

TEST_F (HelpVideoTest, FullScreenCoversTheDisplayAndEscapeReturns)
{
    auto& content = play (films.intro);
    const auto escape = juce::KeyPress (juce::KeyPress::escapeKey);

    EXPECT_FALSE (content.keyPressed (escape)) << "Escape in the window is not the window's";

    content.fullButton.triggerClick();
    ASSERT_TRUE (pumpUntil ([&] { return content.fullScreen; }));
    EXPECT_EQ (juce::Desktop::getInstance().getKioskModeComponent(), &content);
    EXPECT_TRUE (content.isOnDesktop());
    // The content has been taken out of its window and put on the desktop itself, and the window
    // gives up its modal state meanwhile.
    EXPECT_EQ (window->getContentComponent(), nullptr);
    EXPECT_FALSE (window->isCurrentlyModal (false));
    EXPECT_EQ (content.getScreenBounds(), juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->totalArea);
    EXPECT_TRUE (content.fullButton.getNormalImage() == content.minImage);

    // Only Escape without modifiers leaves full screen.
    EXPECT_FALSE (content.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey, juce::ModifierKeys::shiftModifier, 0)));
    EXPECT_TRUE (content.keyPressed (escape));
    ASSERT_TRUE (pumpUntil ([&] { return ! content.fullScreen; }));

    EXPECT_EQ (juce::Desktop::getInstance().getKioskModeComponent(), nullptr);
    EXPECT_FALSE (content.isOnDesktop());
    EXPECT_EQ (window->getContentComponent(), &content);
    EXPECT_TRUE (window->isCurrentlyModal (false));
    EXPECT_EQ (content.getBounds(), juce::Rectangle<int> (0, 0, 912, 650));
    EXPECT_TRUE (content.fullButton.getNormalImage() == content.fullImage);
    EXPECT_TRUE (content.video.isPlaying()) << "full screen changes nothing of the film";

    // EXIT from full screen brings the content back into its window before the window closes.
    content.fullButton.triggerClick();
    ASSERT_TRUE (pumpUntil ([&] { return content.fullScreen; }));
    content.exitButton.triggerClick();
    ASSERT_TRUE (pumpUntil ([&] { return helpVideoClosed; }));
    EXPECT_FALSE (content.fullScreen);
    EXPECT_EQ (juce::Desktop::getInstance().getKioskModeComponent(), nullptr);
    EXPECT_EQ (window->getContentComponent(), &content);
    EXPECT_FALSE (window->isVisible());
}
