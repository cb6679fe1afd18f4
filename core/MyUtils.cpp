/*
 * Reads loosely typed JSON members with a fallback, removes child objects and puts paths together.
 * The three readers look the key up through Member, then try the value types they accept and
 * return the default for the rest. A caller therefore can't tell a missing key from an unusable
 * value, unless it picks a default that no real value has.
 */
#include "core/MyUtils.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <filesystem>
#include <limits>

#include "engine/data/Resources.h"
#include "engine/runtime/Application.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

namespace Pellawin {

namespace {

// The pointer leads into json and holds only while that object lives unchanged. A key whose value
// is JSON null is found, and the readers then fall through to their default.
const nlohmann::json* Member(const nlohmann::json& json, std::string_view key) {
    if (!json.is_object()) return nullptr;
    const auto it = json.find(key);
    return it == json.end() ? nullptr : &*it;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    // The sizes are compared first, because std::equal here takes b to be as long as a. The casts
    // are needed since tolower is undefined for negative char values.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

}  // namespace

int MyUtils::TryGetInt(const nlohmann::json& json, std::string_view key, int defaultValue) {
    const nlohmann::json* value = Member(json, key);
    if (!value) return defaultValue;
    // Tested before the signed case, because is_number_integer is true for unsigned values too.
    // 3000000000 does not fit an int and gives the default instead of wrapping.
    if (value->is_number_unsigned()) {
        const auto v = value->get<std::uint64_t>();
        return v <= static_cast<std::uint64_t>(std::numeric_limits<int>::max()) ? static_cast<int>(v) : defaultValue;
    }
    if (value->is_number_integer()) {
        const auto v = value->get<std::int64_t>();
        // Out of range means the default, not the nearest limit.
        return v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max() ? static_cast<int>(v)
                                                                                            : defaultValue;
    }
    if (value->is_number_float()) {
        const double v = value->get<double>();
        const bool whole = v == static_cast<double>(static_cast<long long>(v));
        return whole && v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max()
                   ? static_cast<int>(v)
                   : defaultValue;
    }
    if (value->is_string()) {
        const std::string& text = value->get_ref<const std::string&>();
        int parsed = 0;
        const char* end = text.data() + text.size();
        const auto [ptr, ec] = std::from_chars(text.data(), end, parsed);
        // The whole text must be the number: "-42" is read, while "42 ", "4.2", "+42" and a number
        // too large for int give the default.
        return ec == std::errc() && ptr == end && !text.empty() ? parsed : defaultValue;
    }
    return defaultValue;
}

bool MyUtils::TryGetBool(const nlohmann::json& json, std::string_view key, bool defaultValue) {
    const nlohmann::json* value = Member(json, key);
    if (!value) return defaultValue;
    if (value->is_boolean()) return value->get<bool>();
    // Text counts in any letter case, so "True" is true. Numbers are not taken as booleans: 1
    // gives the default.
    if (value->is_string()) {
        const std::string& text = value->get_ref<const std::string&>();
        if (EqualsIgnoringCase(text, "true")) return true;
        if (EqualsIgnoringCase(text, "false")) return false;
    }
    return defaultValue;
}

std::string MyUtils::TryGetString(const nlohmann::json& json, std::string_view key, std::string_view defaultValue) {
    const nlohmann::json* value = Member(json, key);
    if (!value) return std::string(defaultValue);
    if (value->is_string()) return value->get<std::string>();
    // dump writes the JSON form, so 5 becomes "5" and true becomes "true". Null, arrays and
    // objects give the default.
    if (value->is_number() || value->is_boolean()) return value->dump();
    return std::string(defaultValue);
}

void MyUtils::RemoveChildren(engine::Transform& transform) {
    // From last to first, so that a child leaving the list does not shift the indices still to be
    // visited.
    for (int i = transform.ChildCount() - 1; i >= 0; --i) {
        engine::World::Current().Destroy(&transform.GetChild(i)->gameObject());
    }
}

std::string MyUtils::GetPathFromAssets(std::string_view relative) {
    // The argument must not start with a slash: joining an absolute path replaces the base instead
    // of extending it.
    return (std::filesystem::path("Assets") / relative).string();
}

std::string MyUtils::GetAbsoulePath(std::string_view relative) {
    return (engine::Resources::Root() / relative).string();
}

// Trailing slashes go, so callers can append "/" and a name: "/data/game//" becomes "/data/game".
// An empty path stays empty.
std::string MyUtils::DataFolder() {
    std::string folder = engine::Application::PersistentDataPath();
    // "/" itself stays: stripping it would turn the root into the working folder.
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return folder;
}

std::string MyUtils::DriversFolder() {
    // The path join adds a separator only where one is missing, so the data path needs no trimming
    // here.
    return (std::filesystem::path(engine::Application::PersistentDataPath()) / "Drives").string();
}

}  // namespace Pellawin
