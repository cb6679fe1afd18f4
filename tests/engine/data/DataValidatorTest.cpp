/*
 * Runs DataValidator over three folders and checks the list of errors it returns: the game's
 * resources, the checked-in fixtures and a folder broken on purpose. The first two must come out
 * without faults, apart from classes this binary doesn't register. The third pins the wording of
 * each fault, how many there are, and that the validator leaves the caller's World current. The
 * helpers turn the list into readable failure output and pick the class name out of an error.
 */
#include <algorithm>
#include <gtest/gtest.h>

#include "DataTestSupport.h"
#include "engine/data/DataValidator.h"
#include "engine/scene/ClassRegistry.h"
#include "engine/scene/World.h"

namespace engine::test {
namespace {

std::string Lines(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& line : lines) out += line + "\n";
    return out;
}

/// The class an "unknown component type" or "unknown asset type" error names, or "".
std::string UnknownClassIn(const std::string& error) {
    // For example, an error ending in unknown asset type "Rocket" gives Rocket. A marker without a
    // closing quote after it is passed over, so the result can be empty even though the marker was
    // found.
    for (const std::string marker : {"unknown component type \"", "unknown asset type \""}) {
        const std::size_t at = error.find(marker);
        if (at == std::string::npos) continue;
        const std::size_t start = at + marker.size();
        const std::size_t end = error.find('"', start);
        if (end != std::string::npos) return error.substr(start, end - start);
    }
    return "";
}

// The game's classes live in modules this binary does not link, so a file
// naming one cannot be built here; every other fault must be absent. A file
// with many game components hits the error cap; its count line is no fault
// of its own (the game's resource test checks every file completely).
TEST(DataValidatorTest, TheGameResourcesHaveNoErrorsButClassesRegisteredElsewhere) {
    DataValidator validator(SIDESTUNT_RESOURCE_DIR);
    const std::vector<std::string> errors = validator.Run();
    std::vector<std::string> unexpected;
    for (const std::string& e : errors) {
        const std::string name = UnknownClassIn(e);
        if (e.ends_with(" more errors not shown")) continue;
        // Two kinds of error count: one that names no unknown class at all, and one that calls a
        // class unknown although the registry here has it.
        if (name.empty() || ClassRegistry::Find(name)) unexpected.push_back(e);
    }
    EXPECT_TRUE(unexpected.empty()) << Lines(unexpected);
    // A wrong folder would also give no errors, so the test insists that some file was looked at.
    EXPECT_FALSE(validator.CheckedFiles().empty());
}

TEST(DataValidatorTest, TheTestFixturesHaveNoErrors) {
    RegisterTestClasses();
    DataValidator validator(TestData());
    const std::vector<std::string> errors = validator.Run();
    EXPECT_TRUE(errors.empty()) << Lines(errors);
    EXPECT_GE(validator.CheckedFiles().size(), 4u);
}

TEST(DataValidatorTest, ReportsEveryBrokenFileOnceAndRestoresTheWorld) {
    RegisterTestClasses();
    TempDir dir;
    dir.Write("scenes/BuildList.json", R"({"scenes": ["Good", "Gone"]})");
    dir.Write("scenes/Good.json", R"({"objects": [{"id": 1, "name": "A", "components": [
        {"id": 2, "type": "Everything", "fields": {"spawn": "templates/Two"}}]}]})");
    // Two faults in one component: no entry has id 5, and "many" is not an integer. Both are
    // expected below, so reading must go on after the first.
    dir.Write("scenes/Sub/Dangling.json", R"({"objects": [{"id": 1, "name": "A", "components": [
        {"id": 2, "type": "Everything", "fields": {"target": 5, "count": "many"}}]}]})");
    // The two roots cause two errors: one for this file, and one for Good.json, whose "spawn"
    // field refers to it.
    dir.Write("templates/Two.json", R"({"objects": [{"id": 1, "name": "A"}, {"id": 2, "name": "B"}]})");
    dir.Write("settings/Bad.json", R"({"type": "Rocket"})");
    // The comma before the closing bracket is the fault. The parser stops at the bracket, the 18th
    // character, hence column 18 below.
    dir.Write("Json/Levels.json", R"({"levels": [1, 2,]})");
    // This one has no "objects" and is still no fault: files in this folder need only parse.
    dir.Write("Json/Plain.json", R"({"levels": [1, 2]})");

    World world;
    DataValidator validator(dir.Path());
    const std::vector<std::string> errors = validator.Run();
    // The validator may use a World of its own while it runs, but the one made above must be
    // current again afterwards.
    EXPECT_EQ(World::TryCurrent(), &world);

    const std::vector<std::string> expected = {
        R"(scenes/BuildList.json: scene "Gone": no such scene file)",
        R"(Json/Levels.json: parse error at line 1, column 18)",
        R"(scenes/Good.json: object 1 "A", component "Everything", field "spawn": asset "templates/Two" did not load)",
        R"(scenes/Sub/Dangling.json: object 1 "A", component "Everything", field "target": no object or component)",
        R"(scenes/Sub/Dangling.json: object 1 "A", component "Everything", field "count": expected an integer)",
        R"(settings/Bad.json: unknown asset type "Rocket")",
        R"(templates/Two.json: a template has exactly one root object, this one has 2)",
    };
    // The equal count and the search for each fragment work together: a fault reported twice or an
    // extra one breaks the count, a missing one breaks the search. The order of the errors is left
    // open.
    EXPECT_EQ(errors.size(), expected.size()) << Lines(errors);
    for (const std::string& fragment : expected) {
        EXPECT_TRUE(std::any_of(errors.begin(), errors.end(),
                                [&](const std::string& e) { return e.find(fragment) != std::string::npos; }))
            << fragment << "\n  in:\n"
            << Lines(errors);
    }
    EXPECT_EQ(Target::Live(), 0);
}

}  // namespace
}  // namespace engine::test
