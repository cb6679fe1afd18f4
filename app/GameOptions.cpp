#include "app/GameOptions.h"

#include <charconv>
#include <limits>

#include "app/InputScript.h"
#include "core/Car.h"
#include "core/CarExtensionMethods.h"
#include "core/CountryCodeLookup.h"
#include "services/ServerUrl.h"

namespace app {

namespace {

template <class T>
bool ParseNumber(const std::string& text, T& out, T minimum) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && out >= minimum;
}

// A car model by its enumerator's name, as saves and logs write it.
bool IsCarName(const std::string& name) {
    for (int i = 0; i < static_cast<int>(Car::NumberOfCars); ++i)
        if (CarExtensionMethods::GetEnumName(static_cast<Car>(i)) == name) return true;
    return false;
}

}  // namespace

const char* GameOptions::Usage() {
    return "usage: sidestunt [--headless] [--data-dir DIR] [--resources DIR] [--frames N] [--seed N]\n"
           "                 [--report FILE] [--verbose] [--level GON_OR_NAME] [--input SCRIPT]\n"
           "                 [--screenshot FILE] [--width N] [--height N] [--fixed-step] [--server URL]\n"
           "                 [--debug] [--photo CAR=FILE] [--geolocation URL]\n"
           "                 [--audio FILE]\n"
           "server, geolocation: https://..., or http:// to localhost or 127.x.x.x only\n"
           "photo: a car model's name (Camaro, Charger, ...) and the PNG file to write\n"
           "input script: TIME:CONTROLS;... with CONTROLS gas, brake, flipf, flipb joined by '+', none,\n"
           "              click=BUTTON, scroll=SCROLLVIEW:X (0..1) or type=INPUTFIELD:TEXT;\n"
           "              TIME in seconds of game time, e.g. \"0:gas;2.5:gas+flipf;3:none\"\n";
}

std::optional<GameOptions> GameOptions::Parse(const std::vector<std::string>& args, std::string& error) {
    GameOptions o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](const char* what) -> const std::string* {
            if (i + 1 >= args.size()) {
                error = a + " needs " + what;
                return nullptr;
            }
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
        } else if (a == "--help" || a == "-h") {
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
            if (v->empty()) {
                error = a + " needs a value";
                return std::nullopt;
            }
            if (a == "--input" && !InputScript::Parse(*v, error)) return std::nullopt;
            (a == "--level" ? o.level : a == "--input" ? o.input : o.screenshot) = *v;
        } else if (a == "--width" || a == "--height") {
            const std::string* v = value("a number of pixels");
            if (!v) return std::nullopt;
            int n = 0;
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
                error = "--server " + *v + ": " + error;
                return std::nullopt;
            }
            o.server = *url;
        } else if (a == "--photo") {
            const std::string* v = value("CAR=FILE");
            if (!v) return std::nullopt;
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
        } else if (a == "--seed") {
            const std::string* v = value("a number");
            if (!v) return std::nullopt;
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
    return o;
}

}  // namespace app
