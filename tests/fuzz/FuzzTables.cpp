// The JSON the game reads: the level table and the profile snapshot kept in the save.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/LevelDataBaker.h"
#include "core/SnapShot.h"
#include "engine/runtime/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Every refused input logs; thousands of lines a second would only slow the run.
    static const bool quiet = (engine::Log::SetSink([](engine::LogLevel, std::string_view) {}), true);
    (void)quiet;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    LevelDataBaker::GetLevelDataFromJson(text);
    std::string error;
    if (auto snapshot = SnapShot::FromJson(text, &error)) snapshot->ToJson(false);
    return 0;
}
