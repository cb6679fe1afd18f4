/*
 * Grades a level by playing its script many times and noting how each run ends. Measure works in
 * the calling process: it parses the script, plays it as written and with the gas alone, and goes
 * on to the moved and shaken runs once the good run has finished. MeasureApart forks a child per
 * job, which calls Measure and hands its one grade back through a JSON file, because what the
 * child holds in memory is lost to the parent. Resample plays a few of the same runs again and
 * returns, as text, where they differ from stored measures.
 */
#include "tools/levelcheck/LevelGrader.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

#include "tools/levelcheck/DriveScript.h"
#include "tools/levelcheck/GradeSummary.h"

namespace {

// Measure compares this with the job's script as text, so an equal script written in another way
// is simply played a second time.
const std::string kGasAlone = "0:gas";

/// A run that stalls somewhere gives up this long after the good run's time.
constexpr double kStallSeconds = 20;

// Plays one level repeatedly, adding a rising number to the base data directory so that no two
// runs of one Runner share a directory.
class Runner {
public:
    Runner(int gon, const LevelDrive::Options& base) : gon_(gon), base_(base) {}
    LevelCheckReport::Level Play(const std::string& script, double maxSeconds) {
        LevelDrive::Options o = base_;
        o.dataDir = base_.dataDir + "-" + std::to_string(run_++);
        o.maxSeconds = maxSeconds;
        return LevelDrive::Run(gon_, &script, o);
    }

private:
    int gon_;
    LevelDrive::Options base_;
    int run_ = 0;
};

// Only a step later than 0 counts as timed: "0:gas" gives false, "0:gas;3.1:gas+flipb" gives true.
bool TimesAnything(const DriveScript& script) {
    for (const DriveScript::Step& step : script.Steps())
        if (step.time > 0) return true;
    return false;
}

}  // namespace

LevelGrade LevelGrader::Measure(const Job& job, const LevelDrive::Options& base) {
    LevelGrade g;
    g.gon = job.gon;
    g.name = job.name;
    g.fingerprint = job.fingerprint;
    std::string error;
    const auto script = DriveScript::Parse(job.script, error);
    if (!script) {
        // The index and code are still unset at this point, since they come from the good run's
        // report.
        g.failure = "bad script: " + error;
        return g;
    }
    g.inputs = script->DistinctControls();
    g.windows = script->TimedWindows();
    Runner runner(job.gon, base);
    const LevelCheckReport::Level good = runner.Play(job.script, base.maxSeconds);
    g.index = good.index;
    g.code = good.code;
    g.racing = good.racing;
    g.finished = good.finished;
    g.failure = good.failure;
    g.time = good.time;
    g.runStars = good.stars;
    g.coinsCollected = good.coinsCollected;
    g.coinsInLevel = good.coinsInLevel;
    // Here the good run is itself the gas-alone run, so its result serves for both and one run is
    // saved.
    if (job.script == kGasAlone) {
        g.gasOnlyFinished = good.finished;
        g.gasOnlyTime = good.time;
    } else {
        const LevelCheckReport::Level gas = runner.Play(kGasAlone, base.maxSeconds);
        g.gasOnlyFinished = gas.finished;
        g.gasOnlyTime = gas.time;
    }
    // There is nothing to move when the script fails as written. The tolerance and the shaken runs
    // stay at 0, and SuccessShare() then reads 1 for want of runs.
    if (!g.finished) {
        g.Round();
        return g;
    }
    const double limit = good.time + kStallSeconds;
    // 1.0 / 0.05 gives 20 steps. It is rounded, not cut, because a quotient of two doubles can
    // land just under the whole number.
    const int steps = static_cast<int>(std::lround(LevelGrade::MaxShift / LevelGrade::ShiftStep));
    // Nothing timed, nothing to move: every such run is the good run.
    if (!TimesAnything(*script)) g.earlier = g.later = LevelGrade::MaxShift;
    // Each direction is searched outward and stops at its first failure, so reach ends an unbroken
    // row of finishes. A first failure at 0.20 s leaves 0.15 s, even if 0.25 s would finish again;
    // a failure at the first step leaves 0.
    for (const int direction : {-1, 1}) {
        if (!TimesAnything(*script)) break;
        double& reach = direction < 0 ? g.earlier : g.later;
        for (int k = 1; k <= steps; ++k) {
            const float delta = static_cast<float>(direction * k * LevelGrade::ShiftStep);
            if (!runner.Play(script->Shifted(delta).ToText(), limit).finished) break;
            reach = k * LevelGrade::ShiftStep;
        }
    }
    // Seeded by the level's index: a level's draws do not depend on the others.
    std::mt19937 random(LevelGrade::Seed + static_cast<unsigned>(g.index));
    // All runs draw from the one generator in turn, so an extra draw anywhere changes every later
    // run. The lift's moment is the draw divided by 2^32, a share in [0, 1) of the good run's
    // time: a draw of 2147483648 on a 30 s run lets go at 15 s.
    for (int i = 0; i < LevelGrade::ShakenRuns; ++i) {
        const DriveScript shaken = script->Jittered(random, LevelGrade::JitterSpread);
        // ... and the gas let go once, somewhere along the run.
        const float liftAt = static_cast<float>(static_cast<double>(random()) / 4294967296.0 * good.time);
        const bool finished =
            runner.Play(shaken.WithGasLift(liftAt, static_cast<float>(LevelGrade::GasLift)).ToText(), limit).finished;
        ++g.shakenRuns;
        g.shakenFinished += finished ? 1 : 0;
        g.shaken += finished ? 'f' : 'x';
    }
    g.Round();
    return g;
}

// Fills the free places with children, waits for one to end, takes its result and repeats. Results
// are stored by job position, so the order in which children end does not show. Result files and
// data directories are named by gon, so one call must not hold the same gon twice.
std::vector<LevelGrade> LevelGrader::MeasureApart(const std::vector<Job>& jobs, const LevelDrive::Options& base,
                                                  int parallel,
                                                  const std::function<void(const LevelGrade&, double)>& done) {
    using Clock = std::chrono::steady_clock;
    std::vector<LevelGrade> out(jobs.size());
    // What the parent has to remember about a child until waitpid names its pid.
    struct Child {
        std::size_t job;
        std::string resultPath;
        Clock::time_point start;
    };
    std::map<pid_t, Child> running;
    auto failed = [&](std::size_t i, const std::string& why) {
        LevelGrade g;
        g.gon = jobs[i].gon;
        g.name = jobs[i].name;
        g.fingerprint = jobs[i].fingerprint;
        g.failure = why;
        return g;
    };
    std::size_t next = 0;
    while (next < jobs.size() || !running.empty()) {
        while (next < jobs.size() && static_cast<int>(running.size()) < std::max(1, parallel)) {
            const std::size_t i = next++;
            Child child{i, base.dataDir + "-level-" + std::to_string(jobs[i].gon) + ".json", Clock::now()};
            // Text still buffered at the fork would be copied into the child and printed by both
            // processes.
            std::fflush(stdout);
            std::fflush(stderr);
            const pid_t pid = fork();
            if (pid == 0) {
                LevelDrive::Options o = base;
                o.dataDir = base.dataDir + "-" + std::to_string(jobs[i].gon);
                GradeSummary one;
                one.levels.push_back(Measure(jobs[i], o));
                std::string error;
                std::fflush(stdout);
                // _exit skips the exit handlers and static destructors inherited from the parent.
                // It does not flush stdio either, hence the fflush before it.
                _exit(GradeSummary::WriteFile(child.resultPath, one.ToJson(), error) ? 0 : 3);
            }
            if (pid < 0) {
                out[i] = failed(i, "could not start a process for the level");
                if (done) done(out[i], 0);
                continue;
            }
            running.emplace(pid, child);
        }
        // Empty here means that every fork of this round failed, so there is no child to wait for.
        if (running.empty()) continue;
        int status = 0;
        const pid_t pid = waitpid(-1, &status, 0);
        const auto it = running.find(pid);
        if (it == running.end()) continue;
        const Child child = it->second;
        running.erase(it);
        std::string error;
        // The file is read and removed before the exit status is judged, so a failed child's
        // result does not stay behind.
        const auto text = GradeSummary::ReadFile(child.resultPath, 1 << 20, error);
        std::error_code ec;
        std::filesystem::remove(child.resultPath, ec);
        const auto one = text ? GradeSummary::FromJson(*text, error) : std::nullopt;
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || !one || one->levels.size() != 1) {
            out[child.job] = failed(
                child.job, WIFSIGNALED(status) ? "the measuring crashed with signal " + std::to_string(WTERMSIG(status))
                                               : "the measuring left no result");
        } else {
            out[child.job] = one->levels[0];
        }
        if (done) done(out[child.job], std::chrono::duration<double>(Clock::now() - child.start).count());
    }
    return out;
}

std::vector<std::string> LevelGrader::Resample(const Job& job, const LevelGrade& committed,
                                               const LevelDrive::Options& base) {
    std::vector<std::string> out;
    const std::string level = "level " + std::to_string(committed.index) + ": ";
    std::string error;
    const auto script = DriveScript::Parse(job.script, error);
    if (!script) return {level + "bad script: " + error};
    Runner runner(job.gon, base);
    char line[256];
    // A changed outcome is reported by itself; times are compared only when both runs finished.
    // Against 12.40 s, 12.55 s gives a line and 12.45 s does not.
    auto compare = [&](const char* what, const LevelCheckReport::Level& run, bool finished, double time) {
        if (run.finished != finished) {
            std::snprintf(line, sizeof line, "%s%s %s now, %s in the summary", level.c_str(), what,
                          run.finished ? "finishes" : "fails", finished ? "finished" : "failed");
            out.push_back(line);
        } else if (finished && std::fabs(run.time - time) > 0.1) {
            std::snprintf(line, sizeof line, "%s%s takes %.3f s now, %.3f s in the summary", level.c_str(), what,
                          run.time, time);
            out.push_back(line);
        }
    };
    const LevelCheckReport::Level good = runner.Play(job.script, base.maxSeconds);
    compare("the good run", good, committed.finished, committed.time);
    if (good.finished && committed.finished && good.stars != committed.runStars)
        out.push_back(level + "the good run earns " + std::to_string(good.stars) + " stars now, " +
                      std::to_string(committed.runStars) + " in the summary");
    compare("the gas alone", runner.Play(kGasAlone, base.maxSeconds), committed.gasOnlyFinished, committed.gasOnlyTime);
    // A script that times nothing was given the full tolerance without a moved run, so there is
    // nothing to replay.
    if (!committed.finished || !TimesAnything(*script)) return out;
    for (const int direction : {-1, 1}) {
        const double reach = direction < 0 ? committed.earlier : committed.later;
        // Half the reach, cut down to a shift that Measure played: 0.35 s gives 3.5 steps, so 3,
        // so 0.15 s. The 1e-9 keeps a quotient just under a whole number from losing a step. A
        // reach of 0.05 s gives 0 and is skipped.
        const double half = std::floor(reach / 2 / LevelGrade::ShiftStep + 1e-9) * LevelGrade::ShiftStep;
        if (half <= 0) continue;
        if (!runner.Play(script->Shifted(static_cast<float>(direction * half)).ToText(), committed.time + kStallSeconds)
                 .finished) {
            std::snprintf(line, sizeof line, "%sthe good run moved %.2f s %s fails now, inside the tolerance",
                          level.c_str(), half, direction < 0 ? "earlier" : "later");
            out.push_back(line);
        }
    }
    return out;
}
