// The getters read from two other threads in a loop while the message thread
// loads, seeks, plays, closes and deletes views; meant for the thread
// sanitizer build as well.

#include <atomic>
#include <cmath>
#include <thread>
#include <vector>
#include "BackendTestSupport.h"
#include "lessons/video/VideoView.h"

using namespace tonequill;
using namespace tonequill::test;

TEST (VideoThreadSafety, GettersAreSafeWhileTheMessageThreadChangesTheFilm)
{
    const auto& films = FixtureFilms::get();
    ASSERT_TRUE (films.made.wasOk());

    std::atomic<bool> finished { false };
    std::atomic<VideoView*> view { nullptr };                 // readable while not null
    std::atomic<bool> readingView[2] { false, false };    // each reader's: it may hold the view
    std::atomic<const VideoStatus*> kept { nullptr };         // a status kept past its view
    std::atomic<int> oddValues { 0 }, reads { 0 };

    const auto reader = [&] (int index)
    {
        while (! finished)
        {
            // Raised before the pointer is loaded. If it came after, the message thread could see
            // the flag down and delete the view between the load and the first getter.
            readingView[index] = true;
            if (auto* v = view.load())
            {
                // The longest film lasts 4 s, so 4.0 bounds both values even after the seek to
                // 9.0. They are not compared with each other, since another film may be loaded
                // between the two reads.
                const double position = v->getPlayPosition(), duration = v->getVideoDuration();
                const double rate = v->getPlaySpeed();
                juce::ignoreUnused (v->isPlaying(), v->isAtEnd(), v->getAudioVolume(), v->isVideoOpen(),
                                    v->getVideoNativeSize());
                if (! std::isfinite (position) || position < 0.0 || position > 4.0 || duration < 0.0 || duration > 4.0
                    || (rate != 1.0 && rate != 2.0))
                    ++oddValues;
                ++reads;
            }
            readingView[index] = false;

            // Needs no flag: keptStatus owns the status until after the readers are joined.
            if (const auto* status = kept.load())
                juce::ignoreUnused (status->position.load(), status->playing.load(), status->duration.load());
        }
    };

    // Declared before the readers, so it is destroyed after them. Growing the vector moves the
    // shared pointers but not the statuses that kept points to.
    std::vector<std::shared_ptr<const VideoStatus>> keptStatus;
    struct Readers
    {
        std::atomic<bool>& finished;
        std::thread first, second;
        // Joins in the destructor because a failed ASSERT leaves the test early, and destroying a
        // thread that is still joinable ends the program. The flag must be set first, or the joins
        // would wait forever.
        ~Readers()
        {
            finished = true;
            first.join();
            second.join();
        }
    };
    std::unique_ptr<Readers> readers (new Readers { finished, std::thread (reader, 0), std::thread (reader, 1) });

    for (int round = 0; round < 3; ++round)
    {
        auto owned = std::make_unique<VideoView>();
        view = owned.get();

        for (const auto* file : { &films.film, &films.shortFilm, &films.silentFilm })
        {
            const auto loaded = owned->load (*file, FilmSoundMode::on);
            ASSERT_TRUE (loaded.wasOk()) << loaded.getErrorMessage();
            owned->play();
            // 9.0 lies past the end of all three films, and 3.9 past the end of the two shorter
            // ones.
            for (double t : { 0.5, 3.9, 1.2, 9.0, 0.0 })
            {
                owned->setPlayPosition (t);
                juce::MessageManager::getInstance()->runDispatchLoopUntil (15);
            }
            owned->setPlaySpeed (2.0);
            juce::MessageManager::getInstance()->runDispatchLoopUntil (15);
            owned->setPlaySpeed (1.0);
            owned->stop();
            owned->closeVideo();
        }

        ASSERT_TRUE (owned->load (films.film).wasOk());
        // Left playing on purpose: the deletion itself, with no stop or close before it, has to
        // reset the status checked below.
        owned->play();

        // The view goes; its status stays readable through the shared pointer.
        keptStatus.push_back (owned->shareStatus());
        kept = keptStatus.back().get();
        // Null first, then the wait. A reader that loaded the view earlier still has its flag up,
        // and one that comes later finds null, so once each flag has been seen down no reader can
        // hold the view.
        view = nullptr;
        for (auto& reading : readingView)
            while (reading.load())
                std::this_thread::yield();
        owned.reset();

        EXPECT_EQ (keptStatus.back()->duration.load(), 0.0) << "deleted means closed";
        EXPECT_FALSE (keptStatus.back()->playing.load());
    }

    // Joined before the totals are read, so the counts are final. The minimum number of reads
    // keeps the test from passing without having read much.
    readers.reset();
    EXPECT_GT (reads.load(), 100);
    EXPECT_EQ (oddValues.load(), 0);
}
