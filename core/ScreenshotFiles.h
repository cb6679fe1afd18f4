#pragma once

#include <filesystem>
#include <string_view>

/// Where developer screenshots go and what they are called: "ScreenShot<n>.png"
/// in the desktop's "ScreenShots" folder (the data folder's when there is no
/// desktop), numbered on from the preference "CurrentScreenshotNumber".
class ScreenshotFiles {
public:
    static constexpr std::string_view NumberKey = "CurrentScreenshotNumber";

    /// $XDG_DESKTOP_DIR or $HOME/Desktop when it is a folder, else the data
    /// folder; with "ScreenShots" joined.
    static std::filesystem::path Folder();
    /// The file for the stored number (the next one that is not taken, so an
    /// older picture is never replaced), the folder made; stores the number
    /// after it. Empty (logged) when the folder cannot be made.
    static std::filesystem::path Next();
};
