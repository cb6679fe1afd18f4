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
// --grade measures how hard each level is and writes the summary table the
// level generator takes grades and times to beat from (see Help below).
#include <algorithm>
#include <cmath>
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
#include "tools/levelcheck/CampaignRun.h"
#include "tools/levelcheck/GradeSummary.h"
#include "tools/levelcheck/LevelCheckReport.h"
#include "tools/levelcheck/LevelDrive.h"
#include "tools/levelcheck/LevelGrader.h"
#include "tools/levelcheck/ScriptBook.h"

namespace {

const char* const kUsage =
    "usage: sidestunt_levelcheck [--resources DIR] [--scripts FILE] [--level GON]... [--shard K/N]\n"
    "                            [--report FILE] [--trace] [--apart | --compare]\n"
    "       sidestunt_levelcheck --grade [--reuse] [--jobs N] [--summary FILE] [--level GON]...\n"
    "       sidestunt_levelcheck --grade --check [--sample N] [--summary FILE]\n"
    "       sidestunt_levelcheck --campaign [--levels N] [--tap SECONDS] [--trace]\n";

// Returns 2, which sets a call that could not begin, such as one with a bad option or an
// unreadable script book, apart from a check that ran and failed, which gives 1.
int Usage(const std::string& why) {
    std::fprintf(stderr, "sidestunt_levelcheck: %s\n%s", why.c_str(), kUsage);
    return 2;
}

int Help() {
    std::fputs(kUsage, stdout);
    std::fputs(
        "\n"
        "Without --grade: plays each level's good run (resources/levelcheck/scripts.json) and reports whether it\n"
        "finished within its target time, with its stars.\n"
        "\n"
        "--grade measures how hard each level is: the controls and timed inputs its good run needs, how far\n"
        "every timed input can move earlier or later before the run fails (the tolerance), the share of runs\n"
        "with seeded random shakes of the timings (and a moment off the gas) that still finish, and the time\n"
        "of the gas alone. From these it works out each level's difficulty grade and time to beat, and writes\n"
        "the summary table\n"
        "resources/levelcheck/summary.json and summary.md (--summary FILE names the JSON; the .md goes beside\n"
        "it). Each level is measured in a process of its own, --jobs at a time (default: 8). With --reuse only\n"
        "levels whose course, table row or script changed since the summary was written are measured again;\n"
        "--level GON measures just those levels and keeps the others' rows (or marks them not measured).\n"
        "--grade --check writes nothing and fails when the summary is stale for the current levels and scripts,\n"
        "was edited, or the level table does not carry its grades and targets; --sample N also replays N levels\n"
        "cheaply against their measures.\n"
        "\n"
        "After changing levels or scripts, regrade in one step:\n"
        "  scripts/regrade-levels.sh\n"
        "which runs  sidestunt_levelcheck --grade --reuse,  then  python3 tools/levels/make_levels.py  (it\n"
        "writes the grades and targets into the level table and scenes), then  sidestunt_levelcheck --grade\n"
        "--check.\n"
        "\n"
        "--campaign plays the campaign in one session from a first start as a player would: each level with\n"
        "its good run, the results' menu button, the next level in order tapped on the level map and played.\n"
        "It fails when a level is lost or a screen is not there, and when the endless mode is not open by\n"
        "the end. --levels N stops after the first N levels; --tap SECONDS sets the pause between taps on the\n"
        "map (default 0.5), which moves each level's start against the physics steps.\n",
        stdout);
    return 0;
}

// Replaces the last extension, so ".md" turns "out/summary.json" into "out/summary.md"; a path
// without an extension has it added.
std::string WithExtension(const std::string& path, const char* extension) {
    return std::filesystem::path(path).replace_extension(extension).string();
}

// The options that matter to --grade alone. A sample of 0 replays nothing, and an empty
// summaryPath is filled in by main once all the options are read.
struct GradeArgs {
    bool check = false;
    bool reuse = false;
    int jobs = 8;
    int sample = 0;
    std::string summaryPath;
};

/// The --campaign mode: each level alone first, for the clock its script
/// counts from, then all of them in one session through the menus.
int Campaign(const std::string& resources, const ScriptBook& book, const std::vector<LevelData>& table, int levels,
             double tapSeconds, bool trace, const std::string& stem) {
    // A negative count stands for the whole table, and one that is too large is cut to it: 50
    // asked of a table of 30 plays 30.
    const int count = levels < 0 ? static_cast<int>(table.size()) : std::min(levels, static_cast<int>(table.size()));
    CampaignRun::Options options;
    options.resourceDir = resources;
    options.dataDir = stem + "campaign";
    options.book = &book;
    options.levels = count;
    options.tapSeconds = tapSeconds;
    options.log = trace ? stdout : nullptr;
    std::vector<LevelCheckReport::Level> alone;
    // Both lists grow by one entry per level in table order, so entry gon belongs to level gon.
    // The lookup by l.gon further down relies on that.
    for (int gon = 0; gon < count; ++gon) {
        LevelDrive::Options o;
        o.resourceDir = resources;
        o.dataDir = stem + "alone-" + std::to_string(gon);
        LevelDrive::Watch watch;
        alone.push_back(LevelDrive::Run(gon, book.Text(table[gon].Index), o, &watch));
        options.freshStart.push_back(watch.startTime);
    }
    const CampaignRun::Result result = CampaignRun::Run(options);
    int won = 0;
    for (const CampaignRun::Level& l : result.levels) {
        const LevelCheckReport::Level& a = alone[static_cast<std::size_t>(l.gon)];
        std::printf("level %2d: %-7s %6.2f s, %d stars (alone: %s %6.2f s, %d stars)\n", l.gon, l.result.c_str(),
                    l.time, l.stars, a.result.c_str(), a.time, a.stars);
        won += l.result == "Victory" ? 1 : 0;
    }
    std::printf("won %d of %d levels in order through the level map", won, count);
    if (result.endlessLevel >= 0)
        std::printf("; the map's endless mark is at level %d; the endless mode opened %s", result.endlessLevel,
                    result.endlessOpenedAfter >= 0
                        ? ("after level " + std::to_string(result.endlessOpenedAfter)).c_str()
                        : "never");
    std::printf("\n");
    if (!result.failure.empty()) std::printf("stopped at %s\n", result.failure.c_str());
    // The endless mode has to open only when no --levels was given. A count that happens to cover
    // the whole table drops the demand too, because the test looks at the argument and not at
    // count.
    const bool endlessHeld = levels >= 0 || result.endlessOpenedAfter >= 0;
    // Comparing won with count also fails a session that ended early, since levels that were not
    // reached add nothing to won.
    return result.failure.empty() && won == count && endlessHeld ? 0 : 1;
}

/// The --grade mode: measure (or check) every level of the table.
int Grade(const GradeArgs& args, const std::string& resources, const ScriptBook& book,
          const std::vector<LevelData>& table, const std::vector<int>& only, const std::string& stem) {
    std::string error;
    // The table is read a second time here, as raw JSON, because the fingerprint is taken from the
    // row in that form and not from LevelData. The size test below makes sure that row gon exists
    // for each level of the table.
    const auto tableText = GradeSummary::ReadFile(resources + "/Json/Levels.json", 8u << 20, error);
    if (!tableText) return Usage(error);
    const nlohmann::json rows = nlohmann::json::parse(*tableText, nullptr, false);
    if (rows.is_discarded() || !rows.contains("Levels") || !rows["Levels"].is_array() ||
        rows["Levels"].size() != table.size())
        return Usage("the level table does not read as it did");

    std::vector<LevelGrader::Job> jobs;
    // One job per level in table order, so that jobs[gon] is the job of level gon. The replay
    // under --check indexes the list that way, so no level may be left out here, even one without
    // a script.
    for (int gon = 0; gon < static_cast<int>(table.size()); ++gon) {
        LevelGrader::Job job;
        job.gon = gon;
        job.name = table[gon].NameOrNull.value_or("");
        const std::string* script = book.Text(table[gon].Index);
        job.script = script ? *script : "";
        job.fingerprint = GradeSummary::Fingerprint(resources, rows["Levels"][gon], job.script, error);
        // An empty fingerprint is how a failure shows, with the reason in error. Going on would
        // store a row that could not tell a changed level from an unchanged one.
        if (job.fingerprint.empty()) return Usage(error);
        jobs.push_back(std::move(job));
    }

    std::optional<GradeSummary> committed;
    std::optional<std::string> committedJson, committedMarkdown;
    // A summary that does not exist yet is no error, as measuring will write it. One that exists
    // but does not parse is reported and then treated as absent, which ends a --check and leaves a
    // measuring run with no old rows to keep.
    if (std::filesystem::exists(args.summaryPath)) {
        // The raw text is kept next to the parsed summary because --check compares the files
        // character by character with what it would write itself.
        committedJson = GradeSummary::ReadFile(args.summaryPath, 8u << 20, error);
        if (committedJson) committed = GradeSummary::FromJson(*committedJson, error);
        if (!committed)
            std::fprintf(stderr, "sidestunt_levelcheck: the summary %s: %s\n", args.summaryPath.c_str(), error.c_str());
        committedMarkdown = GradeSummary::ReadFile(WithExtension(args.summaryPath, ".md"), 8u << 20, error);
    }
    // Finds a level's stored row by its stable index and returns it only if fingerprint, number
    // and name all still match. A level that was merely moved or renamed therefore counts as
    // changed. The pointer leads into committed, so that must stay as it is while the pointer is
    // in use.
    auto fresh = [&](const LevelGrader::Job& job) -> const LevelGrade* {
        const LevelGrade* row = committed ? committed->Find(table[job.gon].Index) : nullptr;
        return row && row->fingerprint == job.fingerprint && row->gon == job.gon && row->name == job.name ? row
                                                                                                          : nullptr;
    };

    if (args.check) {
        if (!committed) {
            std::printf("no summary to check at %s: run sidestunt_levelcheck --grade\n", args.summaryPath.c_str());
            return 1;
        }
        std::vector<std::string> problems;
        // Collects the stored rows in table order. Writing them out again gives the stored text
        // only if the files hold the same rows in the same order and were not altered by hand.
        GradeSummary rebuilt;
        for (const LevelGrader::Job& job : jobs) {
            const LevelData& row = table[job.gon];
            const LevelGrade* grade = fresh(job);
            if (!grade) {
                problems.push_back("level " + std::to_string(job.gon) + " (index " + std::to_string(row.Index) +
                                   ") changed or is new since it was measured");
                // A stale row is left out of rebuilt. That does not disturb the text comparison
                // below, which runs only when no problem was found.
                continue;
            }
            rebuilt.levels.push_back(*grade);
            if (!grade->finished)
                problems.push_back("level " + std::to_string(job.gon) + " did not finish: " + grade->failure);
            // Grade and target are worked out again from the stored measures, not read as results.
            // The target may differ by 0.0001 s, since the table's value has been through text and
            // back, while the grade must match exactly.
            if (std::fabs(row.TargetTime - grade->Target()) > 1e-4 ||
                static_cast<int>(row.Difficulty) != grade->Grade())
                problems.push_back("level " + std::to_string(job.gon) +
                                   " does not carry its measured grade and target in the level table "
                                   "(run tools/levels/make_levels.py)");
        }
        // Catches rows for levels that are no longer in the table, which the loop above does not
        // meet because it goes through the jobs.
        if (committed->levels.size() != jobs.size())
            problems.push_back("the summary holds " + std::to_string(committed->levels.size()) + " levels, the table " +
                               std::to_string(jobs.size()));
        // The order of the tests matters: the Markdown text may be absent and is looked at only
        // after that has been ruled out. The JSON text is present whenever committed is, which was
        // settled above.
        if (problems.empty() &&
            (rebuilt.ToJson() != *committedJson || !committedMarkdown || rebuilt.ToMarkdown() != *committedMarkdown))
            problems.push_back("the summary files are not what the tool writes of their measures");
        // The cheap replay: the levels that time the most inputs, the shortest first.
        std::vector<const LevelGrade*> order;
        // These pointers lead into rebuilt.levels, so nothing may be added to it from here on.
        for (const LevelGrade& l : rebuilt.levels)
            if (l.finished) order.push_back(&l);
        // Rows with 5 windows and 20 s, 2 windows and 8 s, and 5 windows and 12 s come out as 12
        // s, 20 s, 8 s. The stable sort leaves equal rows in table order, so the same summary
        // gives the same sample.
        std::stable_sort(order.begin(), order.end(), [](const LevelGrade* a, const LevelGrade* b) {
            return a->windows != b->windows ? a->windows > b->windows : a->time < b->time;
        });
        // A sample larger than the number of finished levels replays them all. The row's gon is a
        // valid place in jobs because fresh() accepted the row only with the job's own number.
        for (int i = 0; i < args.sample && i < static_cast<int>(order.size()); ++i) {
            LevelDrive::Options options;
            options.resourceDir = resources;
            options.dataDir = stem + "sample-" + std::to_string(order[i]->gon);
            for (const std::string& d : LevelGrader::Resample(jobs[order[i]->gon], *order[i], options))
                problems.push_back(d);
            std::printf("replayed level %d (index %d) against its measures\n", order[i]->gon, order[i]->index);
        }
        for (const std::string& p : problems) std::printf("%s\n", p.c_str());
        if (!problems.empty()) {
            std::printf("the grade summary is stale: run scripts/regrade-levels.sh\n");
            return 1;
        }
        std::printf("the grade summary holds for all %zu levels; the gas alone earns the time star on %d of %d\n",
                    rebuilt.levels.size(), rebuilt.GasOnlyStars(), rebuilt.TimeStarLevels());
        return 0;
    }

    std::vector<LevelGrader::Job> toMeasure;
    for (const LevelGrader::Job& job : jobs) {
        const bool chosen = only.empty() || std::find(only.begin(), only.end(), job.gon) != only.end();
        // Levels named with --level are measured whatever --reuse says. With none named, --reuse
        // leaves out those whose stored row is still fresh, and without it the whole table is
        // measured.
        if (only.empty() ? !(args.reuse && fresh(job)) : chosen) toMeasure.push_back(job);
    }
    LevelDrive::Options options;
    options.resourceDir = resources;
    options.dataDir = stem + "grade";
    // The callback runs in this process between waits for children, so it can update these plain
    // locals without a lock. With nothing to measure they keep 0 and -1, and the closing line
    // prints them so.
    double slowest = 0;
    int slowestGon = -1;
    const std::vector<LevelGrade> measured =
        LevelGrader::MeasureApart(toMeasure, options, args.jobs, [&](const LevelGrade& g, double seconds) {
            std::printf(
                "level %2d (index %d): %s, score %.1f, grade %d, tolerance %.2f s, success %d of %d, "
                "gas alone %s; measured in %.1f s\n",
                g.gon, g.index, g.finished ? "finished" : ("not finished: " + g.failure).c_str(), g.Score(), g.Grade(),
                g.Tolerance(), g.shakenFinished, g.shakenRuns, g.gasOnlyFinished ? "finishes" : "fails", seconds);
            // Without this, progress would sit in the buffer for a long time when stdout is a file
            // or a pipe.
            std::fflush(stdout);
            if (seconds > slowest) {
                slowest = seconds;
                slowestGon = g.gon;
            }
        });
    GradeSummary summary;
    bool allFinished = true;
    // Each table level gets exactly one row: the new measures if it was measured now, else the
    // stored row, else a placeholder marked as not measured. The summary therefore covers the
    // whole table, in its order, even after a run with --level.
    for (const LevelGrader::Job& job : jobs) {
        auto it = std::find_if(toMeasure.begin(), toMeasure.end(),
                               [&](const LevelGrader::Job& m) { return m.gon == job.gon; });
        // Looked up without asking whether it is fresh. A stale row that is kept also keeps its
        // old fingerprint, so --check still reports that level as changed.
        const LevelGrade* kept = committed ? committed->Find(table[job.gon].Index) : nullptr;
        LevelGrade g;
        if (it != toMeasure.end()) {
            // measured is in the order of toMeasure, so a position in one is the position in the
            // other.
            g = measured[static_cast<std::size_t>(it - toMeasure.begin())];
        } else if (kept) {
            g = *kept;
        } else {
            g.index = table[job.gon].Index;
            g.code = table[job.gon].LevelCode;
            g.fingerprint = job.fingerprint;
            g.failure = "not measured yet";
        }
        if (it == toMeasure.end()) {
            // Kept from the summary: the level's place and name as the table has them now.
            g.gon = job.gon;
            g.name = job.name;
        }
        // Kept rows and placeholders count as well: a level not measured yet makes the exit code
        // 1, even if every level measured now finished.
        allFinished = allFinished && g.finished;
        summary.levels.push_back(std::move(g));
    }
    // The JSON is written first, and the Markdown is not attempted if that fails. The summary is
    // written even when some level did not finish; only the exit code tells of that.
    if (!GradeSummary::WriteFile(args.summaryPath, summary.ToJson(), error) ||
        !GradeSummary::WriteFile(WithExtension(args.summaryPath, ".md"), summary.ToMarkdown(), error)) {
        std::fprintf(stderr, "sidestunt_levelcheck: %s\n", error.c_str());
        return 1;
    }
    // Against the targets the table has now, before it takes the summary's.
    int gasStarsNow = 0;
    // Both kinds of row carry the job's gon by now, so table[g.gon] is the level's own row. The
    // count further down uses the measured Target() instead, so the two numbers can differ until
    // the table takes on the new targets.
    for (const LevelGrade& g : summary.levels)
        gasStarsNow += !g.racing && g.gasOnlyFinished && g.gasOnlyTime <= table[g.gon].TargetTime ? 1 : 0;
    std::printf("against the level table's targets as they stand, the gas alone earns the time star on %d levels\n",
                gasStarsNow);
    std::printf(
        "measured %zu of %zu levels (the slowest, level %d, in %.1f s); the gas alone earns the time star "
        "on %d of %d levels; %d gambles\nwrote %s; now run python3 tools/levels/make_levels.py\n",
        toMeasure.size(), jobs.size(), slowestGon, slowest, summary.GasOnlyStars(), summary.TimeStarLevels(),
        summary.Gambles(), args.summaryPath.c_str());
    return allFinished ? 0 : 1;
}

/// Plays one level in a child process, as a fresh process would.
LevelCheckReport::Level RunApart(int gon, const std::string* script, const LevelDrive::Options& options) {
    // The child cannot hand its report back through memory, so it leaves it in a file named after
    // the run's data directory.
    const std::string resultPath = options.dataDir + ".json";
    // Empties the buffer before the fork, or both processes would print what it still holds.
    std::fflush(stdout);
    const pid_t child = fork();
    if (child == 0) {
        LevelCheckReport one;
        one.levels.push_back(LevelDrive::Run(gon, script, options));
        std::string error;
        std::fflush(stdout);
        // Leaves without running the exit handlers and destructors inherited from the parent. The
        // code 3 says that the run ended but its report could not be written.
        _exit(one.Write(resultPath, error) ? 0 : 3);
    }
    // Prepared before the outcome is known, so that each way of failing below returns a report
    // with the level's number and only has to add the reason.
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
    // A report shorter than the buffer makes the read stop early, and gcount then gives the true
    // length. It is 0 when the file could not be opened, so the text becomes empty and fails to
    // parse.
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(in.gcount()));
    in.close();
    std::error_code ec;
    // Removed before the result is judged, so that a failed run leaves no report behind either.
    // With the error code passed in, a file that is not there raises no exception.
    std::filesystem::remove(resultPath, ec);
    std::string error;
    auto one = LevelCheckReport::FromJson(text, error);
    // The report is taken only if the child exited by itself with 0 and the text holds exactly one
    // level. A signal is named in the failure; the other cases share one message.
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
    bool grade = false;
    bool campaign = false;
    // A value below 0 means that --levels was not given, which Campaign reads as the whole table
    // with the endless mode demanded at the end.
    int campaignLevels = -1;
    double tapSeconds = 0.5;
    GradeArgs gradeArgs;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Takes the next argument and moves the loop past it, so it must be called once per
        // option. At the end of the list it returns null and leaves i alone.
        auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        if (a == "--shard") {
            const char* v = value();
            int k = -1;
            int n = 0;
            char tail = 0;
            // The extra %c catches trailing text: "1/4" converts two fields and passes, while
            // "1/4x" converts three and is refused, as "4/4" is by k >= n.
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
                // *end is nonzero when text follows the number, and !*v refuses an empty argument.
                // The upper bound keeps the value within an int; whether the table has such a
                // level is tested once it is loaded.
                if (!*v || *end || gon < 0 || gon > 100000) return Usage("--level needs a level number");
                only.push_back(static_cast<int>(gon));
            }
        } else if (a == "--help" || a == "-h") {
            return Help();
        } else if (a == "--grade") {
            grade = true;
        } else if (a == "--campaign") {
            campaign = true;
        } else if (a == "--levels") {
            const char* v = value();
            char* end = nullptr;
            const long n = v ? std::strtol(v, &end, 10) : -1;
            // !v comes first because end is still null when the value is absent, and the later
            // tests read through it.
            if (!v || !*v || *end || n < 1 || n > 100000) return Usage("--levels needs a count");
            campaignLevels = static_cast<int>(n);
        } else if (a == "--tap") {
            const char* v = value();
            char* end = nullptr;
            const double seconds = v ? std::strtod(v, &end) : -1;
            // The range is written as a negated "inside" test so that NaN, which strtod accepts as
            // "nan", is refused too. Asking for seconds < 0.05 || seconds > 10 would let it
            // through.
            if (!v || !*v || *end || !(seconds >= 0.05 && seconds <= 10))
                return Usage("--tap needs 0.05 to 10 seconds");
            tapSeconds = seconds;
        } else if (a == "--check") {
            gradeArgs.check = true;
        } else if (a == "--reuse") {
            gradeArgs.reuse = true;
        } else if (a == "--summary") {
            const char* v = value();
            if (!v) return Usage("--summary needs a file");
            gradeArgs.summaryPath = v;
        } else if (a == "--jobs" || a == "--sample") {
            const char* v = value();
            char* end = nullptr;
            const long n = v ? std::strtol(v, &end, 10) : -1;
            // --jobs starts at 1 because at least one process is needed, while --sample may be 0,
            // which means no replay.
            if (!v || !*v || *end || n < (a == "--jobs" ? 1 : 0) || n > 256) return Usage(a + " needs a count");
            (a == "--jobs" ? gradeArgs.jobs : gradeArgs.sample) = static_cast<int>(n);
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
    // The defaults are built after all the options are read, so --resources counts for them
    // wherever it stands on the command line.
    if (scriptsPath.empty()) scriptsPath = resources + "/levelcheck/scripts.json";
    if (gradeArgs.summaryPath.empty()) gradeArgs.summaryPath = resources + "/levelcheck/summary.json";
    if (!grade && (gradeArgs.check || gradeArgs.reuse || gradeArgs.sample > 0))
        return Usage("--check, --reuse and --sample go with --grade");
    std::string error;
    const auto book = ScriptBook::Load(scriptsPath, error);
    if (!book) return Usage(error);
    engine::Log::SetMinimumLevel(engine::LogLevel::Error);

    // The table reader takes no path, so the root has to be set before it is called.
    engine::Resources::SetRoot(resources);
    const std::vector<LevelData> table = LevelDataBaker::GetLevelDataFromJson();
    if (table.empty()) return Usage("no level table under " + resources);
    // A copy, because sharding thins it out below. Grade is given only itself, where an empty list
    // means every level, so --shard does not narrow what it measures.
    std::vector<int> gons = only;
    if (gons.empty())
        for (int gon = 0; gon < static_cast<int>(table.size()); ++gon) gons.push_back(gon);
    // With --shard 1/4 and ten levels, 1, 5 and 9 stay. The default of 0/1 keeps everything,
    // because any number leaves 0 when divided by 1.
    std::erase_if(gons, [&](int gon) { return gon % shards != shard; });

    // Must come before the loops that index the table with these numbers. It runs after sharding,
    // so a number that belongs to another shard is not reported here.
    for (const int gon : gons)
        if (gon >= static_cast<int>(table.size())) return Usage("no level " + std::to_string(gon) + " in the table");

    // The process id keeps runs side by side, such as the shards of one check, from using each
    // other's data directories.
    const std::string stem =
        (std::filesystem::temp_directory_path() / ("sidestunt-levelcheck-" + std::to_string(getpid()) + "-")).string();
    if (grade) return Grade(gradeArgs, resources, *book, table, only, stem);
    if (campaign) return Campaign(resources, *book, table, campaignLevels, tapSeconds, trace, stem);
    // Plays the chosen levels once and builds the whole report, either in this process or with a
    // child per run. It is a lambda so that --compare can do both with the same levels and
    // options.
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
            // Script and coin mark are filled in here after the run, in the same way for both
            // kinds of run, so they cannot make two reports differ.
            if (script) report.levels.back().script = *script;
            report.levels.back().allCoins = book->MustTakeAllCoins(index);
            if (table[gon].IsRacingLevel) {
                // A race nobody drives is lost to the computer drivers.
                static const std::string still = "0:none";
                // The idle race gets a data directory of its own, apart from the one its good run
                // has just used.
                options.dataDir = stem + std::to_string(gon) + "-still";
                const LevelCheckReport::Level idle =
                    eachApart ? RunApart(gon, &still, options) : LevelDrive::Run(gon, &still, options);
                report.levels.back().standingStill = idle.result + " " + idle.failure;
            }
        }
        return report;
    };
    // With --compare the first pass stays in this process even if --apart is given too; otherwise
    // two passes of the same kind would be compared.
    const LevelCheckReport report = check(apart && !compare);
    const std::string text = report.ToText();
    std::fputs(text.c_str(), stdout);
    bool same = true;
    if (compare) {
        // The second pass serves this comparison alone: the text printed above and the file
        // written below come from the first.
        const std::vector<std::string> differences = LevelCheckReport::Differences(report, check(true));
        for (const std::string& d : differences) std::fprintf(stderr, "in one process against apart: %s\n", d.c_str());
        same = differences.empty();
        std::fputs(same ? "the same results in one process as in one process per level\n"
                        : "the results in one process differ from one process per level\n",
                   stdout);
    }
    // A report that was asked for but cannot be written fails the check, even when every level
    // passed.
    if (!reportPath.empty() && !report.Write(reportPath, error)) {
        std::fprintf(stderr, "sidestunt_levelcheck: %s\n", error.c_str());
        return 1;
    }
    return report.AllPassed() && same ? 0 : 1;
}
