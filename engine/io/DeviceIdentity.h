#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

/// A stable identifier of this device: 32 lower-case hexadecimal digits,
/// drawn at random on first use and kept in the data folder, so that it
/// stays the same from run to run (and through a wipe of the preferences).
class DeviceIdentity {
public:
    static constexpr std::string_view FileName = "device-id";

    /// The identifier kept in Application::PersistentDataPath().
    static std::string UniqueIdentifier();
    /// The identifier kept in `folder`; an empty folder gives one identifier per run.
    static std::string UniqueIdentifier(const std::filesystem::path& folder);
    /// Forgets the identifier read last: the next call reads the folder again
    /// (and one kept for an empty folder is drawn anew).
    static void Reset();
};

}  // namespace engine
