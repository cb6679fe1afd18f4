/*
 * Turns the command line into options and runs the game; the exit code is 2 for bad arguments, 0
 * for help, otherwise what Run returns.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "app/GameOptions.h"
#include "app/GameRunner.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto options = app::GameOptions::Parse(args, error);
    if (!options) {
        std::fprintf(stderr, "sidestunt: %s\n%s", error.c_str(), app::GameOptions::Usage());
        return 2;
    }
    if (options->help) {
        std::fputs(app::GameOptions::Usage(), stdout);
        return 0;
    }
    return app::GameRunner(std::move(*options)).Run();
}
