#pragma once

// What the online tests share: the program's folders in a temporary folder
// (content, Documents, the factory presets, the Desktop logs), every message
// box answered and kept, and the log lines the program writes.

#include <gtest/gtest.h>
#include "TemporaryDataFolders.h"
#include "app/settings/ProgramValues.h"
#include "ui/alerts/MyAlertWindow.h"

namespace tonequill::test
{

/** Keeps every line written to JUCE's logger while it lives. */
class CapturedLog : public juce::Logger
{
public:
    CapturedLog() : previous (juce::Logger::getCurrentLogger()) { juce::Logger::setCurrentLogger (this); }
    ~CapturedLog() override { juce::Logger::setCurrentLogger (previous); }

    juce::StringArray lines;

    int countContaining (const juce::String& text) const
    {
        int count = 0;
        for (const auto& line : lines)
            if (line.contains (text))
                ++count;
        return count;
    }

protected:
    void logMessage (const juce::String& message) override { lines.add (message); }

private:
    juce::Logger* previous;
};

class OnlineTest : public TemporaryDataFolders
{
protected:
    juce::Array<MyAlertWindow::Request> boxes;
    std::unique_ptr<ScopedAlertResponder> responder;
    std::unique_ptr<CapturedLog> log;

    void SetUp() override
    {
        TemporaryDataFolders::SetUp();
        responder = std::make_unique<ScopedAlertResponder> ([this] (const MyAlertWindow::Request& request)
        {
            boxes.add (request);
            return MyAlertWindow::Answer::yes;
        });
        log = std::make_unique<CapturedLog>();
    }

    void TearDown() override
    {
        log.reset();
        responder.reset();
        TemporaryDataFolders::TearDown();
    }

    juce::File contentFile (const juce::String& relativePath) const
    {
        return juce::File (contentFolder).getChildFile (relativePath);
    }

    /** Makes a file (and its folders) with a little text in it. */
    static void makeFile (const juce::File& file)
    {
        ASSERT_TRUE (file.getParentDirectory().createDirectory());
        ASSERT_TRUE (file.replaceWithText ("installed"));
    }
};

} // namespace tonequill::test
