// The content component's lesson packs: loading an installed pack into the
// user's course (the document's part is LessonPackLoading), the way Home
// that follows it, the refusals' alerts and a new pack's launch film.
// Message thread.

#include "TopComponent.h"

#include "app/settings/ProgramValues.h"
#include "online/LessonPackLoading.h"
#include "online/ServiceSettings.h"
#include "ui/alerts/MyAlertWindow.h"

namespace tonequill
{

bool TopComponent::loadLessonPack (const juce::String& packName, bool showLoading)
{
    const auto registration = registerLessonPack (*userProfile, packName);

    if (registration.outcome != PackLoadOutcome::loaded)
    {
        const auto services = ServiceSettings::load();
        const auto alert = getPackRefusalAlert (registration.outcome, packName, services.getSupportContact(),
                                                services.getAccountPageAddress());
        juce::Logger::writeToLog ("Tonequill: lesson pack " + packName + " refused: " + alert.title);
        MyAlertWindow box (0, alert.title, "close", alert.message, nullptr, {});
        return false;
    }

    makeLessonPackCurrent (*userProfile, packName);
    saveSidebarState();
    showCurrentLesson();

    if (showLoading)
    {
        setModuleVisible (false);
        setStatusText (TRANS ("Loading"), juce::dontSendNotification);
        startTimer (packLoadingTimer, kPackLoadingStepMs);
    }
    else
    {
        setModule (homeModule, true);
    }

    if (registration.firstLoad)
        openHelpVideoWindow (contentFolder + "Demonstrations/" + packName + "/Launch.mp4", packName, false);

    return true;
}

void TopComponent::stepPackLoading()
{
    if (! stepLoadingAnimation())
        return;

    stopTimer (packLoadingTimer);
    setModule (homeModule, true);
}

} // namespace tonequill
