// Switching between screens. A switch checks that the lesson's content and an
// audio output are there, logs its usage event, deletes the old screen and
// builds the new one hidden; a readiness timer of the new kind then polls it
// every 60 ms and places and shows it once it is ready. Leaving a screen that
// holds unsaved work first asks the user.

#include "TopComponent.h"

#include <array>
#include "HeaderGeometry.h"
#include "app/settings/ProgramFlags.h"
#include "app/settings/UsageEvents.h"
#include "app/window/MainWindow.h"
#include "lessons/HomeComponent.h"
#include "lessons/LessonComponent.h"
#include "lessons/QuizComponent.h"
#include "lessons/SidebarComponent.h"
#include "lessons/TaskComponent.h"
#include "online/ServiceSettings.h"
#include "synthpanel/StandaloneComponent.h"
#include "ui/alerts/MyAlertWindow.h"
#include "users/ContentPaths.h"
#include "users/UserProfile.h"

namespace tonequill
{

namespace
{
    /** The readiness timer of each kind, by ModuleType (index 0, no kind, unused). */
    constexpr std::array<int, 6> kReadinessTimers {
        -1,
        TopComponent::homeReadyTimer,
        TopComponent::lessonReadyTimer,
        TopComponent::quizReadyTimer,
        TopComponent::taskReadyTimer,
        TopComponent::standaloneReadyTimer,
    };
    // The table is indexed by the kind's number, so a kind added before standaloneModule needs its
    // own entry at the same position.
    static_assert (kReadinessTimers.size() == standaloneModule + 1, "one readiness timer for every kind of screen");

    /** abortToHome stops the readiness timers in this order. */
    constexpr std::array<int, 5> kAbortStopOrder {
        TopComponent::homeReadyTimer, TopComponent::lessonReadyTimer, TopComponent::quizReadyTimer,
        TopComponent::taskReadyTimer, TopComponent::standaloneReadyTimer,
    };

    // The kinds that need a lesson file on disk, and that setModule marks as a lesson in progress.
    bool isCourseModule (int type)
    {
        return type == lessonModule || type == quizModule || type == taskModule;
    }

    // The path is tested first because juce::File expects an absolute one; an empty or relative
    // path, or a folder, gives false.
    bool fileExists (const juce::String& path)
    {
        return juce::File::isAbsolutePath (path) && juce::File (path).existsAsFile();
    }

    // With no current lesson the result is empty, so comparisons such as == "true" simply fail.
    juce::String lessonAttribute (const juce::String& name)
    {
        return currentLessonXml != nullptr ? currentLessonXml->getStringAttribute (name) : juce::String();
    }
}

// Any number outside the known kinds gives -1, which setModule reads as "no timer to start".
int TopComponent::getReadinessTimer (int type) noexcept
{
    return type >= homeModule && type <= standaloneModule ? kReadinessTimers[(size_t) type] : -1;
}

//==============================================================================
void TopComponent::setStatusText (const juce::String& text, juce::NotificationType notification)
{
    // The text is kept in statusText as well, so that restoreStatusText can bring it back after a
    // passing message.
    statusLabel->setText (text, notification);
    statusText = text;
}

bool TopComponent::hasAudioOutput()
{
    return deviceManager.getAudioDeviceSetup().outputDeviceName.isNotEmpty();
}

juce::StringPairArray TopComponent::makeModuleEventParameters (int type, const juce::String& moduleName) const
{
    // With no user file open the event still goes out, with an empty lesson name.
    const auto* props = userProfile->props.get();
    juce::StringPairArray parameters;
    parameters.set ("moduleType", juce::String (type));
    parameters.set ("moduleName", moduleName);
    parameters.set ("pack", getCurrentSection (props));
    parameters.set ("name", props != nullptr ? props->getStringAttribute ("currentLesson") : juce::String());
    parameters.set ("type", lessonAttribute ("type"));
    parameters.set ("section", userProfile->lessonFolder);
    return parameters;
}

//==============================================================================
std::unique_ptr<Module> TopComponent::createModuleComponent (int type)
{
    // The old kind is kept before it is overwritten, because setModule asks afterwards whether
    // Home was reached from the standalone screen. Both fields change even for an unknown kind,
    // which yields null.
    previousModuleType = moduleType;
    moduleType = type;

    switch (type)
    {
        case homeModule:       return std::make_unique<HomeComponent> (*this);
        case lessonModule:     return std::make_unique<LessonComponent> (*this);
        case quizModule:       return std::make_unique<QuizComponent> (*this);
        case taskModule:       return std::make_unique<TaskComponent> (*this);
        case standaloneModule: return std::make_unique<StandaloneComponent> (*this);
        default:               return nullptr;
    }
}

// Nothing on screen changes until the checks have passed. From then on the old screen is gone and
// the new one stays hidden until pollModuleReadiness shows it. For kinds other than Home,
// launchHelpVideo is merely logged.
void TopComponent::setModule (int type, bool launchHelpVideo)
{
    // Read before anything below finishes the lesson or selects another, so it tells whether the
    // lesson had been finished before this start.
    userProfile->lessonRetry = lessonAttribute ("finished") == "true";

    // A task needs its demonstration film, the other lesson kinds their challenge index. The path
    // is also made for Home and the standalone screen, but not tested for them.
    const auto lessonFile = type == taskModule ? getDemonstrationFile (*userProfile, false)
                                               : getChallengeIndexFile (*userProfile);

    juce::String refusal;

    // A missing lesson takes precedence over missing audio. Home passes both tests, so it can
    // never be refused; refuseModule depends on that when it falls back to Home.
    if (isCourseModule (type) && ! fileExists (lessonFile))
        refusal = "no lesson";
    else if (type != homeModule && ! hasAudioOutput())
        refusal = "no audio";

    if (refusal.isNotEmpty())
    {
        refuseModule (type, refusal);
        return;
    }

    // A task lesson made for the help-video player plays its film there, with
    // Home behind it.
    if (type == taskModule && lessonAttribute ("useHelpVideoPlayer") == "true")
    {
        // The lesson is unlocked and finished as soon as its film is launched, without waiting for
        // the end.
        openHelpVideoWindow (lessonFile, lessonAttribute ("name"), true);
        unlockCurrentLesson();
        userProfile->finishCurrentLesson();
        userProfile->updateScores();
        // Noted after finishCurrentLesson and before Home selects the first unfinished lesson,
        // which may be a different one. startLessonAfterHelpVideo makes the noted lesson current
        // again when the film window asks for the next.
        taskLessonName = userProfile->props != nullptr ? userProfile->props->getStringAttribute ("currentLesson")
                                                       : juce::String();
        // From here on the call is an ordinary switch to Home, for the timer, the commands and the
        // film test alike.
        type = homeModule;
    }

    // The old screen goes before the new one is built, so the two never exist side by side.
    deleteCurrentModule();
    guideLabel->setText ({}, juce::dontSendNotification);

    if (type == homeModule)
    {
        setStatusText (TRANS ("Hey ") + userProfile->username, juce::dontSendNotification);
        guideLabel->setText (TRANS ("Click the \"Start Lesson\" button to begin."), juce::dontSendNotification);
        // Selected before HomeComponent is built, so that the new screen finds the lesson already
        // chosen.
        userProfile->selectFirstUnfinishedLesson();
        userProfile->updateScores();
    }
    else
    {
        // The text to which the readiness polling adds its ">" marks.
        setStatusText (TRANS ("Loading"), juce::dontSendNotification);
    }

    repaint();
    currentModule = createModuleComponent (type);

    if (currentModule != nullptr)
        addChildComponent (*currentModule);

    // Both stay true until pollModuleReadiness shows the screen; meanwhile the sidebar toggle
    // leaves the screen's bounds alone.
    moduleLoading = moduleSwitching = true;

    if (type == homeModule)
    {
        lessonInProgress = false;

        // This film comes once, after the intro has been watched, and not on the way back from the
        // standalone screen. The last test keeps it from replacing a film that is already open,
        // such as a task's opened above.
        if (launchHelpVideo && userProfile->hasWatchedVideo ("introVidWatched")
            && ! userProfile->hasWatchedVideo ("miscVidWatched") && previousModuleType != standaloneModule
            && helpVideoWindow == nullptr)
            autoLaunchHelpVideo ("Details", "miscVidWatched", false, false, false, false);

        if (! launchedFromContents)
            showCurrentLesson();
    }
    else
    {
        // Built after the new screen exists, because the event carries that screen's name.
        auto parameters = makeModuleEventParameters (type, currentModule != nullptr ? currentModule->getName() : juce::String());
        parameters.set ("helpVideo", launchHelpVideo ? "true" : "false");
        parameters.set ("lessonRetry", userProfile->lessonRetry ? "true" : "false");
        logUsageEvent (type == standaloneModule ? "startSynth" : "startLesson", parameters);

        if (isCourseModule (type))
        {
            // Unlocked before the save, so that the mark is in the user file even if the lesson is
            // never completed.
            unlockCurrentLesson();
            userProfile->save();
            // launchHelpVideo reads this flag to choose between pausing the playback and merely
            // releasing the keyboard.
            lessonInProgress = true;
        }
    }

    // A null screen gets its timer too; the polling counts it as ready and ends the loading state.
    if (const auto timer = getReadinessTimer (type); timer >= 0)
        startTimer (timer, kReadinessPollMs);

    if (sidebar != nullptr)
        sidebar->refresh();

    if (mainWindow != nullptr)
        mainWindow->updateCommandsForModule (type);
}

void TopComponent::refuseModule (int type, const juce::String& reason)
{
    // The kind logged is the refused one, while the name is that of the screen still showing.
    auto parameters = makeModuleEventParameters (type, currentModule != nullptr ? currentModule->getName() : juce::String());
    parameters.set ("reason", reason);
    logUsageEvent ("invalidLesson", parameters);

    // This call goes back into setModule but no deeper, since Home is not refused. A Home already
    // on screen is kept as it is.
    if (moduleType != homeModule)
        setModule (homeModule, true);

    // The switch above has made this selection already; the call matters when Home was on screen
    // and no switch took place.
    if (reason == "no lesson")
        userProfile->selectFirstUnfinishedLesson();

    if (reason == "no audio")
    {
        MyAlertWindow box (0, TRANS ("You have no audio output device selected!"), "close",
                           TRANS ("You must enable an audio output device\nbefore you launch a lesson"), nullptr, {});
        // The refused screen is not tried again here after the settings; the user has to start it
        // once more.
        openDeviceSettings (false);
    }

    // The command enables stay as the screen shown now has them.
    if (sidebar != nullptr)
        sidebar->refresh();

    if (mainWindow != nullptr)
        mainWindow->getCommandManager().commandStatusChanged();
}

//==============================================================================
void TopComponent::pollModuleReadiness (int timerID)
{
    // Asked before the timer is tested, because the question itself can lead to abortToHome. No
    // screen at all counts as ready, so the polling cannot run on for ever.
    const bool ready = currentModule == nullptr || currentModule->isReady();

    // The readiness check may have given up on the screen (abortToHome),
    // which stops this timer: the screen is then not shown. A task that gave
    // up on its film was ready all the same, and counts as seen: its lesson
    // is finished now, while it is still the current one, before Home follows.
    if (! isTimerRunning (timerID))
    {
        if (ready && timerID == taskReadyTimer)
            finishTaskLesson();

        return;
    }

    if (! ready)
    {
        // The marks grow as "Loading>", "Loading>>" and so on up to the limit, then the text
        // starts again from "Loading".
        if (stepLoadingAnimation())
            setStatusText (TRANS ("Loading"), juce::sendNotification);

        return;
    }

    // Stopped before the films below: a box shown while one opens runs the message loop, in which
    // this timer could fire again.
    stopTimer (timerID);

    if (currentModule != nullptr)
    {
        // The bounds are worked out only now, since the sidebar may have been toggled while the
        // screen was hidden.
        currentModule->setBounds (getModuleBounds (getHeaderGeometry (sidebarVisible)));
        currentModule->setVisible (true);
    }

    moduleLoading = moduleSwitching = false;

    // launchHelpVideo sets each watched flag when it launches the film, so each comes by itself
    // once. A task has no film here: being shown is enough to finish its lesson.
    if (timerID == standaloneReadyTimer && ! userProfile->hasWatchedVideo ("standaloneVidWatched"))
        autoLaunchHelpVideo ("Standalone", "standaloneVidWatched", false, false, false, false);
    else if (timerID == quizReadyTimer && ! userProfile->hasWatchedVideo ("quizVidWatched"))
        autoLaunchHelpVideo ("Quiz", "quizVidWatched", false, false, false, false);
    else if (timerID == taskReadyTimer)
        finishTaskLesson();
}

// The sidebar is refreshed last, so that it is redrawn after the lesson and the scores have
// changed.
void TopComponent::finishTaskLesson()
{
    userProfile->finishCurrentLesson();
    userProfile->updateScores();

    if (sidebar != nullptr)
        sidebar->refresh();
}

//==============================================================================
void TopComponent::startCurrentLesson()
{
    // The kind follows from the lesson's type attribute, and setModule then makes its usual
    // checks, so this start can also end in a refusal.
    setModule (getModuleTypeForLesson (lessonAttribute ("type")), true);
}

void TopComponent::refreshSidebar()
{
    if (sidebar != nullptr)
        sidebar->refresh();
}

juce::URL TopComponent::getSharePageUrl()
{
    return ServiceSettings::load().getSharePageUrl();
}

void TopComponent::unlockCurrentLesson()
{
    // Changes the lesson's element in memory only; setModule saves the user file after it for a
    // lesson screen.
    if (currentLessonXml != nullptr)
        setAttributeTrue (*currentLessonXml, "ul");
}

void TopComponent::deleteCurrentModule()
{
    if (currentModule == nullptr)
        return;

    // The header's stars belong to the screen being deleted, so they are cleared with it.
    currentModule.reset();
    headerStarsShown = false;
    headerStarCount = 0;
    repaint();
}

//==============================================================================
bool TopComponent::confirmLeaveModule (const juce::String& question, bool goHomeAfter, bool launchHelpVideoAfter)
{
    // True tells the caller to go on. With no screen there is nothing to lose, and no event is
    // logged.
    if (currentModule == nullptr)
        return true;

    // Already at Home, so goHomeAfter is not acted on and no leave event is logged.
    if (moduleType == homeModule)
    {
        if (mainWindow != nullptr)
            mainWindow->setSendScoreEnabled (false);

        return true;
    }

    // Leaving a task is never questioned, but it is logged below like the others.
    if (moduleType != taskModule)
    {
        juce::String message;
        bool ask = false;

        if (moduleType == standaloneModule)
        {
            ask = true;
            message = "You will lose any unsaved settings";
        }
        else if (moduleType == lessonModule)
        {
            // A lesson not yet begun, or already finished, is left without a question; only one in
            // between has progress to mention.
            ask = ! currentModule->isFinished() && currentModule->canResumeLater();
            message = "Your progress will be saved and you can resume later.";
        }
        else
        {
            ask = ! currentModule->isFinished();
            message = "You haven't finished so you'll have to start over.";
        }

        if (ask)
        {
            // Starts as false, so the screen is left only if the box sets it to true.
            bool leave = false;
            // The keyboard lets go while the box is up and is given back before the answer is
            // looked at, so a cancelled leave finds it working again.
            currentModule->setKeyboardWantsFocus (false);
            MyAlertWindow box (1, TRANS (question), "yes", TRANS (message), &leave, "cancel");
            currentModule->setKeyboardWantsFocus (true);

            if (! leave)
                return false;
        }
    }

    // Gathered and logged before the switch below, which deletes the screen these values are read
    // from.
    auto parameters = makeModuleEventParameters (moduleType, currentModule->getName());
    parameters.set ("moduleStarted", currentModule->canResumeLater() ? "true" : "false");
    parameters.set ("moduleFinished", currentModule->isFinished() ? "true" : "false");
    logUsageEvent (moduleType == standaloneModule ? "leaveSynth" : "leaveLesson", parameters);

    if (mainWindow != nullptr)
        mainWindow->setSendScoreEnabled (false);

    // Without goHomeAfter the old screen stays in place, and the caller does the next switch.
    if (goHomeAfter)
        setModule (homeModule, launchHelpVideoAfter);

    return true;
}

void TopComponent::abortToHome (const juce::String& message)
{
    // Stopped at once, so that a screen that cannot go on is never shown.
    for (const auto timer : kAbortStopOrder)
        stopTimer (timer);

    // A screen may report more than once before the switch has happened. Each report stops the
    // timers again, but only the first queues a box and the way Home.
    if (std::exchange (homeAbortPending, true))
        return;

    // The caller is the screen itself, from its timer or readiness check:
    // going Home deletes it, so the switch waits until the caller has returned.
    juce::MessageManager::callAsync ([safe = juce::Component::SafePointer<TopComponent> (this), message]
    {
        // The pointer turns null if the component was deleted between the request and this call.
        if (safe == nullptr)
            return;

        MyAlertWindow box (0, TRANS (message), "close", {}, nullptr, {});

        // The program may have been closed while the box was up.
        if (auto* content = safe.getComponent())
        {
            // The pending mark is lifted only after Home has been built, so reports arriving until
            // then do not queue a second box.
            content->setModule (homeModule, true);
            content->homeAbortPending = false;
        }
    });
}

} // namespace tonequill
