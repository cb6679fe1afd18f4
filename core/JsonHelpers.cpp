/*
 * Holds the non-template half of JsonHelpers: it builds paths under the JSON folder, loads
 * packaged text and logs failed parses. The typed reader and the plain text reader share
 * ReadResource, which checks a name before loading it.
 */
#include "core/JsonHelpers.h"

#include "core/MyLog.h"
#include "engine/data/Resources.h"
#include "engine/runtime/Log.h"

namespace {

constexpr std::string_view kFolder = "Json/";
// Enough of a bad text to recognise it in the log.
constexpr std::size_t kLoggedChars = 200;

}  // namespace

std::string JsonHelpers::Path() { return (engine::Resources::Root() / kFolder).string(); }

std::string JsonHelpers::GetPath(std::string_view fileName) { return Path() + std::string(fileName) + ".json"; }

std::optional<std::string> JsonHelpers::ReadResource(std::string_view fileName) {
    const std::string name = std::string(kFolder) + std::string(fileName);
    // Only names inside the resource folder: no "..", no absolute paths.
    if (fileName.empty() || !engine::Resources::IsResourcePath(name)) {
        MyLog::Error("Not a packaged JSON resource: \"" + std::string(fileName) + "\"");
        return std::nullopt;
    }
    return engine::Resources::LoadText(name);
}

std::string JsonHelpers::GetJsonStringFromFile(std::string_view fileName) {
    return ReadResource(fileName).value_or("");
}

void JsonHelpers::LogFailure(std::string_view json, const std::string& error) {
    // A text of 200 characters is logged whole, one of 201 is cut and gets the dots; substr clamps
    // the count, so shorter texts need no extra case.
    const bool cut = json.size() > kLoggedChars;
    engine::Log::Warning(std::string(json.substr(0, kLoggedChars)) + (cut ? "..." : ""));
    MyLog::Error("Error getting json: " + error);
}
