/*
 * Picks the folder and the next free file name for screenshots, keeping the running number in the
 * preferences.
 */
#include "core/ScreenshotFiles.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <system_error>

#include "core/OptionsHelper.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Log.h"

namespace {

bool IsFolder(const std::filesystem::path& path) {
    std::error_code ec;
    return !path.empty() && std::filesystem::is_directory(path, ec);
}

}  // namespace

std::filesystem::path ScreenshotFiles::Folder() {
    std::filesystem::path desktop;
    // A variable set to nothing counts as unset. A filled XDG_DESKTOP_DIR that is no folder leads
    // to the data folder, without trying HOME.
    if (const char* xdg = std::getenv("XDG_DESKTOP_DIR"); xdg && *xdg) {
        desktop = xdg;
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        desktop = std::filesystem::path(home) / "Desktop";
    }
    const std::filesystem::path base =
        IsFolder(desktop) ? desktop : std::filesystem::path(engine::Application::PersistentDataPath());
    return base / "ScreenShots";
}

std::filesystem::path ScreenshotFiles::Next() {
    const std::filesystem::path folder = Folder();
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    // The folder itself is tested because create_directories also returns false when it already
    // exists.
    if (!IsFolder(folder)) {
        engine::Log::Error("No screenshot folder " + folder.string() + (ec ? ": " + ec.message() : ""));
        return {};
    }
    int number = std::max(0, OptionsHelper::GetInt(NumberKey, 0));
    std::filesystem::path file;
    // With 3 stored and pictures 3 and 4 present, this returns ScreenShot5.png and stores 6.
    do file = folder / ("ScreenShot" + std::to_string(number++) + ".png");
    while (std::filesystem::exists(file, ec));
    OptionsHelper::SetInt(NumberKey, number);
    return file;
}
