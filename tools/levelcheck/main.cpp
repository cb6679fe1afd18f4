// The level check: plays every campaign level headless with its scripted good
// run, through the game's own --input run, and reports, per level, whether it
// finished, in what time and with how many stars. Exits 0 only when every
// level finished and beat its target time.
// Each level is a game session of its own, one after another in this process;
// --apart plays each in a child process instead, as a fresh process would;
// --compare plays them both ways and fails when any result differs.
// --shard K/N plays only the levels whose number leaves K divided by N, so the
// check can run as N tests side by side (each still plays several levels in
// one process, which is what catches state left behind).
//
//   sidestunt_levelcheck [--resources DIR] [--scripts FILE] [--level GON]...
//                        [--shard K/N] [--report FILE] [--trace] [--apart | --compare]
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "core/LevelDataBaker.h"
#include "engine/data/Resources.h"
#include "engine/runtime/Log.h"
#include "tools/levelcheck/LevelCheckReport.h"
#include "tools/levelcheck/LevelDrive.h"
#include "tools/levelcheck/ScriptBook.h"

namespace {

int Usage(const std::string& why) {
    std::fprintf(stderr,
                 "sidestunt_levelcheck: %s\nusage: sidestunt_levelcheck [--resources DIR] [--scripts FILE] "
                 "[--level GON]... [--shard K/N] [--report FILE] [--trace] [--apart | --compare]\n",
                 why.c_str());
    return 2;
}

/// Plays one level in a child process, as a fresh process would.
LevelCheckReport::Level RunApart(int gon, const std::string* script, const LevelDrive::Options& options) {
    const std::string resultPath = options.dataDir + ".json";
    std::fflush(stdout);
    const pid_t child = fork();
    if (child == 0) {
        LevelCheckReport one;
        one.levels.push_back(LevelDrive::Run(gon, script, options));
        std::string error;
        std::fflush(stdout);
        _exit(one.Write(resultPath, error) ? 0 : 3);
    }
    LevelCheckReport::Level failed;
    failed.gon = gon;
    failed.result = "Crashed";
    if (child < 0) {
        failed.failure = "could not start a process for the run";
        return failed;
    }
    int status = 0;
    waitpid(child, &status, 0);
    // The child's one-level report: small, and read no further than a bound.
    std::string text(1 << 16, '\0');
    std::ifstream in(resultPath, std::ios::binary);
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(in.gcount()));
    in.close();
    std::error_code ec;
    std::filesystem::remove(resultPath, ec);
    std::string error;
    auto one = LevelCheckReport::FromJson(text, error);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || !one || one->levels.size() != 1) {
        failed.failure = WIFSIGNALED(status) ? "the run crashed with signal " + std::to_string(WTERMSIG(status))
                                             : "the run left no result";
        return failed;
    }
    return one->levels[0];
}

}  // namespace

int main(int argc, char** argv) {
    std::string resources = SIDESTUNT_RESOURCE_DIR;
    std::string scriptsPath;
    std::string reportPath;
    std::vector<int> only;
    bool trace = false;
    bool apart = false;
    bool compare = false;
    int shard = 0;
    int shards = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        if (a == "--shard") {
            const char* v = value();
            int k = -1;
            int n = 0;
            char tail = 0;
            if (!v || std::sscanf(v, "%d/%d%c", &k, &n, &tail) != 2 || n < 1 || n > 1000 || k < 0 || k >= n)
                return Usage("--shard needs K/N with 0 <= K < N");
            shard = k;
            shards = n;
        } else if (a == "--resources" || a == "--scripts" || a == "--report" || a == "--level") {
            const char* v = value();
            if (!v) return Usage(a + " needs a value");
            if (a == "--resources") {
                resources = v;
            } else if (a == "--scripts") {
                scriptsPath = v;
            } else if (a == "--report") {
                reportPath = v;
            } else {
                char* end = nullptr;
                const long gon = std::strtol(v, &end, 10);
                if (!*v || *end || gon < 0 || gon > 100000) return Usage("--level needs a level number");
                only.push_back(static_cast<int>(gon));
            }
        } else if (a == "--trace") {
            trace = true;
        } else if (a == "--apart") {
            apart = true;
        } else if (a == "--compare") {
            compare = true;
        } else {
            return Usage("unknown option " + a);
        }
    }
    if (scriptsPath.empty()) scriptsPath = resources + "/levelcheck/scripts.json";
    std::string error;
    const auto book = ScriptBook::Load(scriptsPath, error);
    if (!book) return Usage(error);
    engine::Log::SetMinimumLevel(engine::LogLevel::Error);

    engine::Resources::SetRoot(resources);
    const std::vector<LevelData> table = LevelDataBaker::GetLevelDataFromJson();
    if (table.empty()) return Usage("no level table under " + resources);
    std::vector<int> gons = only;
    if (gons.empty())
        for (int gon = 0; gon < static_cast<int>(table.size()); ++gon) gons.push_back(gon);
    std::erase_if(gons, [&](int gon) { return gon % shards != shard; });

    for (const int gon : gons)
        if (gon >= static_cast<int>(table.size())) return Usage("no level " + std::to_string(gon) + " in the table");

    const std::string stem =
        (std::filesystem::temp_directory_path() / ("sidestunt-levelcheck-" + std::to_string(getpid()) + "-")).string();
    auto check = [&](bool eachApart) {
        LevelCheckReport report;
        for (const int gon : gons) {
            LevelDrive::Options options;
            options.resourceDir = resources;
            options.dataDir = stem + std::to_string(gon);
            options.trace = trace ? stdout : nullptr;
            const int index = table[gon].Index;
            const std::string* script = book->Text(index);
            report.levels.push_back(eachApart ? RunApart(gon, script, options) : LevelDrive::Run(gon, script, options));
            if (script) report.levels.back().script = *script;
            report.levels.back().allCoins = book->MustTakeAllCoins(index);
            if (table[gon].IsRacingLevel) {
                // A race nobody drives is lost to the computer drivers.
                static const std::string still = "0:none";
                options.dataDir = stem + std::to_string(gon) + "-still";
                const LevelCheckReport::Level idle =
                    eachApart ? RunApart(gon, &still, options) : LevelDrive::Run(gon, &still, options);
                report.levels.back().standingStill = idle.result + " " + idle.failure;
            }
        }
        return report;
    };
    const LevelCheckReport report = check(apart && !compare);
    const std::string text = report.ToText();
    std::fputs(text.c_str(), stdout);
    bool same = true;
    if (compare) {
        const std::vector<std::string> differences = LevelCheckReport::Differences(report, check(true));
        for (const std::string& d : differences) std::fprintf(stderr, "in one process against apart: %s\n", d.c_str());
        same = differences.empty();
        std::fputs(same ? "the same results in one process as in one process per level\n"
                        : "the results in one process differ from one process per level\n",
                   stdout);
    }
    if (!reportPath.empty() && !report.Write(reportPath, error)) {
        std::fprintf(stderr, "sidestunt_levelcheck: %s\n", error.c_str());
        return 1;
    }
    return report.AllPassed() && same ? 0 : 1;
}
