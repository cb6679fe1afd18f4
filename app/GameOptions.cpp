/*
 * Turns the words of the command line into a GameOptions value, or into an error message at the
 * first word that does not fit. Parse reads from left to right, starting from the defaults, and a
 * repeated option keeps its last value. It judges the form of a value only: whether a level exists
 * or an output file can be written is checked later, when GameRunner sets up the run. The small
 * tests for words and numbers are shared by several options, so a change to one shifts what the
 * others accept.
 */
#include "app/GameOptions.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <limits>
#include <unistd.h>

#include "app/InputScript.h"
#include "core/Car.h"
#include "core/CarExtensionMethods.h"
#include "core/CountryCodeLookup.h"
#include "core/MyTimeUtils.h"
#include "engine/data/Resources.h"
#include "services/ServerUrl.h"

namespace app {

namespace {

// The whole text must be the number: "12x" stops at the x and fails, as do an empty text, a
// leading space or "+", and a value too large for T. `out` may already be changed when the result
// is false, so callers read it only after success.
template <class T>
bool ParseNumber(const std::string& text, T& out, T minimum) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && out >= minimum;
}

// A car model by its enumerator's name, as saves and logs write it.
bool IsCarName(const std::string& name) {
    // NumberOfCars is the count, not a model, so the loop stops before it. The comparison is
    // exact, upper and lower case included.
    for (int i = 0; i < static_cast<int>(Car::NumberOfCars); ++i)
        if (CarExtensionMethods::GetEnumName(static_cast<Car>(i)) == name) return true;
    return false;
}

}  // namespace

bool GameOptions::LooksLikeOption(const std::string& word) { return word.starts_with("--") || word == "-h"; }

bool GameOptions::IsLevelNumber(const std::string& word) {
    // Nine digits give at most 999999999, which fits a 32-bit int. "0" passes, "007" does not.
    return !word.empty() && word.size() <= 9 &&
           std::all_of(word.begin(), word.end(), [](char c) { return c >= '0' && c <= '9'; }) &&
           (word.size() == 1 || word.front() != '0');
}

bool GameOptions::IsLevelWord(const std::string& word) {
    if (IsLevelNumber(word)) return true;
    // Digits that failed the number test, such as "007" or a ten-digit word, are refused here
    // instead of becoming scene names. An empty word also ends here, because all_of is true for an
    // empty range, so front() below has a character to read.
    if (std::all_of(word.begin(), word.end(), [](char c) { return c >= '0' && c <= '9'; })) return false;
    // A name: a scene file's resource path. Signs, spaces and leading zeros would make a number
    // that the level table does not know run as a scene name instead.
    if (!engine::Resources::IsResourcePath(word)) return false;
    if (word.front() == '+' || word.front() == '-' || word.front() == '0') return false;
    // Taking the bytes as unsigned lets UTF-8 names through; as signed values, bytes from 0x80 up
    // would be negative and count as control characters.
    return std::none_of(word.begin(), word.end(), [](unsigned char c) { return c <= ' ' || c == 0x7f; });
}

bool GameOptions::CheckOutputFile(const std::string& path, std::string& error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path file(path);
    // With the error code this reports failure instead of throwing. A path that is missing or
    // cannot be examined counts as not existing and goes on to the folder test.
    const fs::file_status status = fs::status(file, ec);
    if (fs::exists(status)) {
        // A FIFO or a device would block the write at exit or swallow it.
        if (fs::is_directory(status)) {
            error = "\"" + path + "\" is a folder";
            return false;
        }
        if (!fs::is_regular_file(status)) {
            error = "\"" + path + "\" is not a regular file";
            return false;
        }
        if (::access(path.c_str(), W_OK) != 0) {
            error = "\"" + path + "\" cannot be written";
            return false;
        }
        return true;
    }
    // A bare "shot.png" has no parent path and is tested against the current folder;
    // "out/shot.png" is tested against "out".
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    if (!fs::is_directory(folder, ec)) {
        error = "the folder \"" + folder.string() + "\" of \"" + path + "\" does not exist";
        return false;
    }
    // Creating a new entry needs both write and search permission on the folder.
    if (::access(folder.c_str(), W_OK | X_OK) != 0) {
        error = "the folder \"" + folder.string() + "\" of \"" + path + "\" cannot be written";
        return false;
    }
    return true;
}

const char* GameOptions::Usage() {
    return "usage: sidestunt [--headless] [--data-dir DIR] [--resources DIR] [--frames N] [--seed N]\n"
           "                 [--report FILE] [--verbose] [--level GON_OR_NAME] [--input SCRIPT]\n"
           "                 [--screenshot FILE] [--screenshot-world] [--width N] [--height N] [--fixed-step]\n"
           "                 [--server URL] [--debug] [--photo CAR=FILE] [--geolocation URL]\n"
           "                 [--audio FILE] [--clock YYYY-MM-DDTHH:MM:SS] [--cup INDEX]\n"
           "server, geolocation: https://..., or http:// to localhost or 127.x.x.x only\n"
           "photo: a car model's name (Camaro, Charger, ...) and the PNG file to write\n"
           "screenshot-world: the screenshot without the interface (HUD, dialogs)\n"
           "input script: TIME:CONTROLS;... with CONTROLS gas, brake, flipf, flipb joined by '+', none,\n"
           "              click=BUTTON, scroll=SCROLLVIEW:X (0..1) or type=INPUTFIELD:TEXT;\n"
           "              TIME in seconds of game time, e.g. \"0:gas;2.5:gas+flipf;3:none\"\n";
}

std::optional<GameOptions> GameOptions::Parse(const std::vector<std::string>& args, std::string& error) {
    GameOptions o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Every option's value is a non-empty word that is not itself an option:
        // "--data-dir --headless" would otherwise make a folder named "--headless".
        auto value = [&](const char* what) -> const std::string* {
            if (i + 1 >= args.size()) {
                error = a + " needs " + what;
                return nullptr;
            }
            const std::string& v = args[i + 1];
            if (v.empty()) {
                error = a + " needs a value: " + what;
                return nullptr;
            }
            // Only "--..." and "-h" are caught here. "-5" passes as a value, and the number
            // options then refuse it with their own message.
            if (LooksLikeOption(v)) {
                error = a + " needs " + what + ", not the option \"" + v + "\"";
                return nullptr;
            }
            // Moves `i` onto the value so that the loop's own increment steps past it: in
            // "--frames 60 --debug", `i` goes from 0 to 1 here and the loop continues at 2. The
            // pointer refers into `args`.
            return &args[++i];
        };
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--verbose") {
            o.verbose = true;
        } else if (a == "--fixed-step") {
            o.fixedStep = true;
        } else if (a == "--debug") {
            o.debug = true;
        } else if (a == "--screenshot-world") {
            o.screenshotWorld = true;
        } else if (a == "--help" || a == "-h") {
            // Parsing goes on after a help request, so a later bad word still makes the whole call
            // fail.
            o.help = true;
        } else if (a == "--data-dir") {
            const std::string* v = value("a folder");
            if (!v) return std::nullopt;
            o.dataDir = *v;
        } else if (a == "--resources") {
            const std::string* v = value("a folder");
            if (!v) return std::nullopt;
            o.resourceDir = *v;
        } else if (a == "--report") {
            const std::string* v = value("a file name");
            if (!v) return std::nullopt;
            o.reportPath = *v;
        } else if (a == "--frames") {
            const std::string* v = value("a number of frames");
            if (!v) return std::nullopt;
            std::int64_t n = 0;
            // 0 is allowed and ends the run before its first tick; leaving the option out sets no
            // frame limit.
            if (!ParseNumber<std::int64_t>(*v, n, 0)) {
                error = "--frames needs a whole number of frames, not \"" + *v + "\"";
                return std::nullopt;
            }
            o.frames = n;
        } else if (a == "--level" || a == "--input" || a == "--screenshot") {
            const std::string* v = value(a == "--level"   ? "a level number or name"
                                         : a == "--input" ? "a script"
                                                          : "a file name");
            if (!v) return std::nullopt;
            if (a == "--level" && !IsLevelWord(*v)) {
                error = "--level needs a global order number (0, 1, ...) or a scene name, not \"" + *v + "\"";
                return std::nullopt;
            }
            // The script is parsed here only to refuse a bad one early. The text is what is kept,
            // and GameRunner parses it again during set-up.
            if (a == "--input" && !InputScript::Parse(*v, error)) return std::nullopt;
            (a == "--level" ? o.level : a == "--input" ? o.input : o.screenshot) = *v;
        } else if (a == "--cup") {
            const std::string* v = value("a cup index");
            if (!v) return std::nullopt;
            int n = 0;
            // ParseNumber alone would read "007" as 7; the level-number test refuses the leading
            // zeros first.
            if (!IsLevelNumber(*v) || !ParseNumber<int>(*v, n, 0)) {
                error = "--cup needs a cup index (0, 1, ...), not \"" + *v + "\"";
                return std::nullopt;
            }
            o.cup = n;
        } else if (a == "--width" || a == "--height") {
            const std::string* v = value("a number of pixels");
            if (!v) return std::nullopt;
            int n = 0;
            // ParseNumber has only a lower bound, so the upper one is tested here; 64 and 8192
            // themselves are accepted.
            if (!ParseNumber<int>(*v, n, 64) || n > 8192) {
                error = a + " needs a whole number of pixels from 64 to 8192, not \"" + *v + "\"";
                return std::nullopt;
            }
            (a == "--width" ? o.width : o.height) = n;
        } else if (a == "--server") {
            const std::string* v = value("an address");
            if (!v) return std::nullopt;
            const auto url = Common::ServerUrl::Check(*v, error);
            if (!url) {
                // The right side is built completely before the assignment, so the reason already
                // in `error` ends up behind the option's name.
                error = "--server " + *v + ": " + error;
                return std::nullopt;
            }
            o.server = *url;
        } else if (a == "--photo") {
            const std::string* v = value("CAR=FILE");
            if (!v) return std::nullopt;
            // The first "=" splits the word, so the file name may contain more of them:
            // "Camaro=a=b.png" gives the file "a=b.png". Without any "=", `car` is the whole word
            // and the npos test below refuses it.
            const std::size_t eq = v->find('=');
            const std::string car = v->substr(0, eq);
            if (eq == std::string::npos || eq + 1 == v->size() || !IsCarName(car)) {
                error = "--photo needs CAR=FILE with a car model's name such as Camaro, not \"" + *v + "\"";
                return std::nullopt;
            }
            o.photoCar = car;
            o.photoFile = v->substr(eq + 1);
        } else if (a == "--audio") {
            const std::string* v = value("a WAV file");
            if (!v) return std::nullopt;
            o.audio = *v;
        } else if (a == "--geolocation") {
            const std::string* v = value("an address");
            if (!v) return std::nullopt;
            const auto url = CountryCodeLookup::CheckUrl(*v, error);
            if (!url) {
                error = "--geolocation " + *v + ": " + error;
                return std::nullopt;
            }
            o.geolocation = *url;
        } else if (a == "--clock") {
            const std::string* v = value("a local date and time YYYY-MM-DDTHH:MM:SS");
            if (!v) return std::nullopt;
            // An unreadable time leaves clockMs empty, which is the same state as the option not
            // being given, so it has to be refused here.
            o.clockMs = Common::MyTimeUtils::ParseLocal(*v);
            if (!o.clockMs) {
                error = "--clock needs a local date and time YYYY-MM-DDTHH:MM:SS, not \"" + *v + "\"";
                return std::nullopt;
            }
        } else if (a == "--seed") {
            const std::string* v = value("a number");
            if (!v) return std::nullopt;
            // The type sets the upper limit: 4294967296 is out of range for from_chars, and a
            // minus sign is not accepted for an unsigned type.
            std::uint32_t n = 0;
            if (!ParseNumber<std::uint32_t>(*v, n, 0)) {
                error = "--seed needs a whole number from 0 to 4294967295, not \"" + *v + "\"";
                return std::nullopt;
            }
            o.seed = n;
        } else {
            error = "unknown option \"" + a + "\"";
            return std::nullopt;
        }
    }
    // Conflicts between options are not looked for here: "--cup 1 --level 3" parses, and
    // GameRunner refuses the pair at set-up.
    return o;
}

}  // namespace app
