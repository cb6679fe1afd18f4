/*
 * Calls each MyLog function under a log capture and compares the number of lines, the level and
 * the text with a table. Plain Info is expected to write nothing, the coloured variants write at
 * Info level, and Warn is recorded as an error with a prefix.
 */
#include <functional>
#include <gtest/gtest.h>
#include <string>

#include "core/MyLog.h"
#include "engine/runtime/LogCapture.h"

namespace {

struct LogCase {
    const char* name;
    std::function<void()> write;
    int lines;
    engine::LogLevel level;
    const char* text;
};

TEST(MyLogTest, EachLevelGoesWhereItBelongs) {
    const LogCase cases[] = {
        {"Info", [] { MyLog::Info("===> [OnGameFinished] Called!"); }, 0, engine::LogLevel::Info, ""},
        {"InfoAt",
         [] {
             MyLog::Info("spawn", engine::Vector3{1, 2, 3});
         },
         0, engine::LogLevel::Info, ""},
        {"GreenInfo", [] { MyLog::GreenInfo("loaded"); }, 1, engine::LogLevel::Info, "<color=#00FF00>loaded</color>"},
        {"BlueInfo", [] { MyLog::BlueInfo("登录"); }, 1, engine::LogLevel::Info, "<color=#0000FF>登录</color>"},
        {"Warn", [] { MyLog::Warn("slow frame"); }, 1, engine::LogLevel::Error, "MyLog: slow frame"},
        {"Error", [] { MyLog::Error("Error getting json: bad"); }, 1, engine::LogLevel::Error,
         "Error getting json: bad"},
    };
    for (const LogCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new capture per case keeps earlier lines out of the count, which must hold before
        // Lines()[0] is read.
        engine::LogCapture log;
        c.write();
        ASSERT_EQ(log.Lines().size(), static_cast<std::size_t>(c.lines));
        if (c.lines == 0) continue;
        EXPECT_EQ(log.Lines()[0].level, c.level);
        EXPECT_EQ(log.Lines()[0].text, c.text);
    }
}

}  // namespace
