// Every reader of a file the player or a packager can touch, against the ways a
// file goes wrong: special files that would block or never end, link loops,
// oversized, cut and flipped files, bad JSON and bad numbers. Each read runs
// under a time-out of its own, names the file in what it reports and leaves
// the good data where it was.
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "core/LevelDataBaker.h"
#include "core/LevelDataManager.h"
#include "core/LocalDataManager.h"
#include "engine/audio/AudioClip.h"
#include "engine/data/LoadContext.h"
#include "engine/data/Resources.h"
#include "engine/data/SceneDocument.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/PreferencesStore.h"
#include "engine/io/TempDataFolder.h"
#include "engine/runtime/LogCapture.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace {

namespace fs = std::filesystem;

enum class Damage { Fifo, Folder, LinkLoop, DevZero, Oversize, Truncated, Flipped, BadJson, BadNumber };

const char* Name(Damage d) {
    switch (d) {
        case Damage::Fifo:
            return "FIFO";
        case Damage::Folder:
            return "folder";
        case Damage::LinkLoop:
            return "symlink loop";
        case Damage::DevZero:
            return "/dev/zero";
        case Damage::Oversize:
            return "oversize";
        case Damage::Truncated:
            return "truncated";
        case Damage::Flipped:
            return "flipped byte";
        case Damage::BadJson:
            return "bad JSON";
        case Damage::BadNumber:
            return "bad number";
    }
    return "?";
}

/// What the special kinds make every reader say.
std::string Reason(Damage d) {
    switch (d) {
        case Damage::Fifo:
            return "is a FIFO, not a regular file";
        case Damage::Folder:
            return "is a folder, not a regular file";
        case Damage::LinkLoop:
            return "Too many levels of symbolic links";
        case Damage::DevZero:
            return "is a character device, not a regular file";
        case Damage::Oversize:
            return "allowed";
        default:
            return "";
    }
}

std::string ReadBytes(const fs::path& path) {
    std::string bytes, error;
    engine::AtomicFile::Read(path, 1 << 24, bytes, error);
    return bytes;
}

void WriteBytes(const fs::path& path, const std::string& bytes) {
    std::string error;
    ASSERT_TRUE(engine::AtomicFile::Write(path, bytes, error)) << error;
}

/// Damages `path` (a good file) in place; `json` and `number` are the replacements of the two content kinds.
void Apply(Damage d, const fs::path& path, const std::string& json, const std::string& number) {
    std::error_code ec;
    const std::string good = ReadBytes(path);
    switch (d) {
        case Damage::Fifo:
            fs::remove(path, ec);
            ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
            break;
        case Damage::Folder:
            fs::remove(path, ec);
            fs::create_directory(path, ec);
            break;
        case Damage::LinkLoop:
            fs::remove(path, ec);
            fs::create_symlink(path.filename(), path, ec);
            break;
        case Damage::DevZero:
            fs::remove(path, ec);
            fs::create_symlink("/dev/zero", path, ec);
            break;
        case Damage::Oversize:
            // Sparse: the size is what a reader must refuse, not the disk it takes.
            fs::resize_file(path, (std::uintmax_t{65} << 20), ec);
            break;
        case Damage::Truncated:
            WriteBytes(path, good.substr(0, good.size() / 2));
            break;
        case Damage::Flipped: {
            // Bits cleared so that the byte becomes a control character: wrong in any JSON text as well.
            std::string flipped = good;
            flipped[flipped.size() / 2] &= 0x1F;
            WriteBytes(path, flipped);
            break;
        }
        case Damage::BadJson:
            WriteBytes(path, json);
            break;
        case Damage::BadNumber:
            WriteBytes(path, number);
            break;
    }
    ASSERT_FALSE(ec) << ec.message();
}

/// Runs `body` on a thread of its own; false when it has not finished within `limit`.
bool FinishesWithin(std::chrono::seconds limit, const std::string& what, const std::function<void()>& body) {
    struct State {
        std::mutex m;
        std::condition_variable done;
        bool finished = false;
    };
    auto state = std::make_shared<State>();
    std::thread worker([state, body] {
        body();
        std::lock_guard lock(state->m);
        state->finished = true;
        state->done.notify_all();
    });
    std::unique_lock lock(state->m);
    if (!state->done.wait_for(lock, limit, [&] { return state->finished; })) {
        // A reader that hangs would hang the test process too: report and leave.
        std::fprintf(stderr, "%s: the reader hangs\n", what.c_str());
        std::fflush(stderr);
        std::_Exit(1);
    }
    lock.unlock();
    worker.join();
    return true;
}

std::string WavBytes(std::uint32_t dataBytes, std::uint16_t bits, bool withData) {
    std::string b;
    auto u32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    };
    auto u16 = [&](std::uint16_t v) {
        b.push_back(static_cast<char>(v & 0xFF));
        b.push_back(static_cast<char>(v >> 8));
    };
    const std::uint16_t channels = 2;
    b += "RIFF";
    u32(36 + dataBytes);
    b += "WAVEfmt ";
    u32(16);
    u16(1);
    u16(channels);
    u32(44100);
    u32(44100u * channels * bits / 8u);
    u16(static_cast<std::uint16_t>(channels * bits / 8u));
    u16(bits);
    b += "data";
    u32(dataBytes);
    if (withData) b.append(dataBytes, '\x10');
    return b;
}

/// One reader: where its file lies, how to make it good, how to read it, and
/// whether the good data survived. `Read` gives what the reader reported.
struct Reader {
    const char* name;
    fs::path file;
    std::vector<Damage> damages;
    std::function<void()> makeGood;
    std::function<std::string()> read;
    std::function<void(Damage)> expectGoodData;
    std::string badJson{};
    std::string badNumber{};
};

class HostileFilesTest : public ::testing::Test {
protected:
    HostileFilesTest() { engine::Resources::SetRoot(resources); }
    ~HostileFilesTest() override { engine::Resources::SetRoot(SIDESTUNT_RESOURCE_DIR); }

    void Fresh() {
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(data.Path(), ec)) fs::remove_all(entry.path(), ec);
        fs::create_directories(resources / "Json", ec);
        fs::create_directories(resources / "scenes", ec);
        fs::create_directories(resources / "audio", ec);
    }

    std::string Logged(const engine::LogCapture& log) const {
        std::string all;
        for (const auto& line : log.Lines()) all += line.text + "\n";
        return all;
    }

    /// The names in the data folder that begin with `prefix`.
    std::vector<std::string> FilesStartingWith(const std::string& prefix) const {
        std::vector<std::string> found;
        for (const auto& name : data.Files()) {
            if (name.rfind(prefix, 0) == 0) found.push_back(name);
        }
        return found;
    }

    engine::test::TempDataFolder data;
    fs::path resources = data.Path() / "res";
};

TEST_F(HostileFilesTest, EveryReaderRefusesWhatIsNotItsFileNamesItAndKeepsTheGoodData) {
    const std::vector<Damage> special = {Damage::Fifo,     Damage::Folder,    Damage::LinkLoop, Damage::DevZero,
                                         Damage::Oversize, Damage::Truncated, Damage::Flipped};
    auto with = [&](std::vector<Damage> more) {
        std::vector<Damage> all = special;
        all.insert(all.end(), more.begin(), more.end());
        return all;
    };
    const fs::path realTables = fs::path(SIDESTUNT_RESOURCE_DIR) / "Json";
    const std::string goodScene = R"({"objects": [{"id": 1, "name": "Ground"}]})";
    std::unique_ptr<engine::World> world;

    const Reader readers[] = {
        {"save", data / "data.dat", special,
         [&] {
             // Two saves: the previous good one holds the car as well.
             world = std::make_unique<engine::World>();
             auto* store = engine::GameObject::Create("Store")->AddComponent<LocalDataManager>();
             store->SetCurrentCar(7);
             store->SetRateMeDone(true);
             world.reset();
         },
         [&] {
             engine::LogCapture log;
             world = std::make_unique<engine::World>();
             engine::GameObject::Create("Store")->AddComponent<LocalDataManager>();
             return Logged(log);
         },
         [&](Damage) {
             EXPECT_EQ(LocalDataManager::Instance->CurrentCar(), 7);
             EXPECT_EQ(FilesStartingWith("data.dat.damaged-").size(), 1u);
             world.reset();
             // The restored save reads cleanly from now on.
             engine::LogCapture log;
             world = std::make_unique<engine::World>();
             engine::GameObject::Create("Store")->AddComponent<LocalDataManager>();
             EXPECT_EQ(LocalDataManager::Instance->CurrentCar(), 7);
             EXPECT_EQ(log.Count(engine::LogLevel::Error), 0) << Logged(log);
             world.reset();
         }},
        {"preferences", data / "preferences.dat", special,
         [&] {
             engine::PreferencesStore store(data.Path());
             store.SetInt("volume", 3);
             ASSERT_TRUE(store.Save());
         },
         [&] {
             engine::LogCapture log;
             engine::PreferencesStore store(data.Path());
             EXPECT_EQ(store.GetInt("volume", -1), -1);
             return Logged(log);
         },
         [&](Damage) {
             // Nothing the player had is destroyed: whatever stood there is kept aside, and saving works again.
             EXPECT_EQ(FilesStartingWith("preferences.dat.damaged-").size(), 1u);
             engine::PreferencesStore store(data.Path());
             store.SetInt("volume", 4);
             EXPECT_TRUE(store.Save());
             EXPECT_EQ(engine::PreferencesStore(data.Path()).GetInt("volume", -1), 4);
         }},
        {"level table", resources / "Json" / "Levels.json", with({Damage::BadJson, Damage::BadNumber}),
         [&] {
             std::error_code ec;
             fs::copy_file(realTables / "Levels.json", resources / "Json" / "Levels.json", ec);
             fs::copy_file(realTables / "changedIndexMap.json", resources / "Json" / "changedIndexMap.json", ec);
         },
         [&] {
             engine::LogCapture log;
             EXPECT_TRUE(LevelDataBaker::GetLevelDataFromJson().empty());
             return Logged(log);
         },
         [&](Damage) {
             // The other table still reads; nothing under resources/ is ever written.
             EXPECT_FALSE(LevelDataManager::GetChangedIndexMapFromJson().empty());
         },
         R"({"Levels": [{"Index": 0, "SceneNumber": 1,)", R"({"Levels": [{"Index": 1e999}]})"},
        {"scene", resources / "scenes" / "Hostile.json", with({Damage::BadJson, Damage::BadNumber}),
         [&] {
             WriteBytes(resources / "scenes" / "Hostile.json", goodScene);
             WriteBytes(resources / "scenes" / "Good.json", goodScene);
         },
         [&] {
             engine::LoadContext context("scenes/Hostile.json", nullptr);
             EXPECT_EQ(engine::SceneDocument::Load(resources / "scenes" / "Hostile.json", context), nullptr);
             return context.JoinedErrors();
         },
         [&](Damage) {
             engine::LoadContext context("scenes/Good.json", nullptr);
             EXPECT_NE(engine::SceneDocument::Load(resources / "scenes" / "Good.json", context), nullptr)
                 << context.JoinedErrors();
         },
         R"({"objects": [{"id": 1, "name": "Ground"})", R"({"objects": [{"id": 1e999, "name": "Ground"}]})"},
        // Samples carry no check of their own: a changed sample byte plays as a click, so no flip here.
        {"sound",
         resources / "audio" / "hit.wav",
         {Damage::Fifo, Damage::Folder, Damage::LinkLoop, Damage::DevZero, Damage::Oversize, Damage::Truncated,
          Damage::BadNumber},
         [&] {
             WriteBytes(resources / "audio" / "hit.wav", WavBytes(4000, 16, true));
             WriteBytes(resources / "audio" / "good.wav", WavBytes(4000, 16, true));
         },
         [&] {
             std::string error;
             EXPECT_EQ(engine::AudioClip::LoadFile(resources / "audio" / "hit.wav", error), nullptr);
             return error;
         },
         [&](Damage) {
             std::string error;
             EXPECT_NE(engine::AudioClip::LoadFile(resources / "audio" / "good.wav", error), nullptr) << error;
         },
         "",
         // A small file whose header asks for 1 GiB of 8-bit samples, four times that once decoded.
         WavBytes(1u << 30, 8, false)},
    };

    for (const Reader& reader : readers) {
        for (const Damage damage : reader.damages) {
            SCOPED_TRACE(std::string(reader.name) + ", " + Name(damage));
            Fresh();
            reader.makeGood();
            Apply(damage, reader.file, reader.badJson, reader.badNumber);
            std::string reported;
            const std::string what = std::string(reader.name) + ", " + Name(damage);
            EXPECT_TRUE(FinishesWithin(std::chrono::seconds(20), what, [&] { reported = reader.read(); }));
            EXPECT_NE(reported.find(reader.file.filename().string()), std::string::npos) << reported;
            EXPECT_NE(reported.find(Reason(damage)), std::string::npos) << reported;
            reader.expectGoodData(damage);
            world.reset();
        }
    }
}

}  // namespace
