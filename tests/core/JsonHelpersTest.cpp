// Records to and from JSON and the packaged "Json/" resources: a bad text or
// a missing resource gives the default and a log line, never a throw.
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

#include "core/JsonHelpers.h"
#include "core/SnapShot.h"
#include "engine/data/Resources.h"
#include "engine/runtime/LogCapture.h"

namespace {

TEST(JsonHelpers, ReadsPackagedResourcesAndGivesNothingForOthers) {
    const std::string levels = JsonHelpers::GetJsonStringFromFile("Levels");
    // Reads the file directly as well, so the helper's text is compared with the bytes on disk.
    std::string onDisk, error;
    ASSERT_TRUE(engine::Resources::ReadFile(engine::Resources::Root() / "Json/Levels.json", onDisk, error)) << error;
    EXPECT_EQ(levels, onDisk);
    engine::LogCapture log;
    // An unknown table, an empty name, a path that climbs out of the folder and an absolute path
    // each give empty text.
    for (const char* name : {"NoSuchTable", "", "../scenes/Base", "/etc/passwd"}) {
        EXPECT_EQ(JsonHelpers::GetJsonStringFromFile(name), "") << name;
    }
    EXPECT_TRUE(log.Contains("Not a packaged JSON resource: \"../scenes/Base\"", engine::LogLevel::Error));
    EXPECT_EQ(JsonHelpers::GetPath("Levels"), (engine::Resources::Root() / "Json/").string() + "Levels.json");
}

TEST(JsonHelpers, ARecordComesBackAsItWent) {
    const std::map<std::string, std::vector<int>> owned{{"cars", {101, 102}}, {"parts", {}}};
    const std::string text = JsonHelpers::Serialize(owned);
    EXPECT_NE(text.find('\n'), std::string::npos) << "pretty-printed";
    EXPECT_EQ(JsonHelpers::DeserializeObject<decltype(owned)>(text), owned);

    SnapShot snapshot;
    snapshot.Coins = 250;
    // A name outside ASCII has to survive the round trip too.
    snapshot.PlayerName = "玩家";
    // SnapShot has to go through its own ToJson, so both ways of writing a profile give the same
    // text.
    EXPECT_EQ(JsonHelpers::Serialize(snapshot), snapshot.ToJson(true)) << "the profile's own mapping";
    EXPECT_EQ(JsonHelpers::DeserializeObject<SnapShot>(JsonHelpers::Serialize(snapshot)), snapshot);
}

TEST(JsonHelpers, ABadTextLogsItAndTheReasonAndGivesNone) {
    struct Case {
        const char* json;
        bool snapshot;
    };
    // Two texts for each type: one that is not JSON, and one that parses but holds text where
    // numbers belong.
    for (const Case c : {Case{"{not json", false}, Case{R"({"cars": "many"})", false}, Case{"{not json", true},
                         Case{R"({"Coins": "many"})", true}}) {
        engine::LogCapture log;
        // The target type is a template argument, so the flag has to choose between two separate
        // calls. The "!" turns an empty result into true.
        const bool none = c.snapshot ? !JsonHelpers::DeserializeObject<SnapShot>(c.json)
                                     : !JsonHelpers::DeserializeObject<std::map<std::string, std::vector<int>>>(c.json);
        EXPECT_TRUE(none) << c.json;
        EXPECT_TRUE(log.Contains(c.json)) << c.json;
        EXPECT_TRUE(log.Contains("Error getting json: ", engine::LogLevel::Error)) << c.json;
    }
}

TEST(JsonHelpers, AMissingOrBadResourceGivesTheDefault) {
    // A value that neither resource could produce by chance, so getting it back shows that the
    // default was used.
    const std::vector<int> fallback{7};
    engine::LogCapture log;
    EXPECT_EQ(JsonHelpers::GetDataFromJsonJson("NoSuchTable", fallback), fallback);
    // The level table is a list of records, not a list of numbers.
    EXPECT_EQ(JsonHelpers::GetDataFromJsonJson("Levels", fallback), fallback);
    EXPECT_TRUE(log.Contains("Error getting json: ", engine::LogLevel::Error));
    // The default here is a null value, so a result that is not null must have come from the
    // resource.
    const auto remap = JsonHelpers::GetDataFromJsonJson("changedIndexMap", nlohmann::json());
    EXPECT_FALSE(remap.is_null());
    JsonHelpers::SaveJson(fallback, "Levels");
    EXPECT_FALSE(JsonHelpers::GetJsonStringFromFile("Levels").empty()) << "saving writes nothing";
}

}  // namespace
