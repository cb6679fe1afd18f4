// Writes the game's sound set (effects, car and object sounds, music) from
// the recipes in this folder, or checks that committed files match them.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tools/synth/OggWriter.h"
#include "tools/synth/Recipes.h"
#include "tools/synth/WavWriter.h"

namespace {

// Returns 2 so that a script can tell a bad command line from a failed run, which exits with 1.
int Usage() {
    std::fprintf(stderr,
                 "usage: sidestunt_synth --out DIR     write every sound under DIR\n"
                 "       sidestunt_synth --verify DIR  render every sound and compare with the files under DIR\n"
                 "       sidestunt_synth --list        print the files the recipes make\n"
                 "       add --only TEXT to keep the files whose path contains TEXT\n");
    return 2;
}

// Renders the recipe and encodes it in the format it asks for. On false, `error` holds the reason
// as far as one was given.
bool Encode(const synth::Recipe& recipe, std::vector<std::uint8_t>& bytes, std::string& error) {
    synth::Rendered r = recipe.render();
    if (r.samples.empty()) {
        error = "renders no samples";
        return false;
    }
    if (recipe.format == synth::FileFormat::Wav) {
        bytes = synth::WavWriter::Encode(r.samples, r.channels, r.rate);
    } else {
        bytes = synth::OggWriter::Encode(r.samples, r.channels, r.rate, recipe.quality, error);
    }
    // A WAV image has at least its header, so an empty result here can only come from the Ogg
    // encoder, which was handed `error` to fill.
    return !bytes.empty();
}

// Replaces `bytes` with the file's content. An empty file still counts as read; false means that
// it could not be opened.
bool ReadFile(const std::filesystem::path& file, std::vector<std::uint8_t>& bytes) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

// Writes to a ".tmp" file beside the target and renames it into place, so a write that fails
// leaves the earlier file as it was.
bool WriteFile(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes) {
    std::error_code ec;
    // The error code is not looked at here: if the folder could not be made, opening the temporary
    // file fails and the write below reports it.
    std::filesystem::create_directories(file.parent_path(), ec);
    const std::filesystem::path temp = file.string() + ".tmp";
    {
        // The inner scope closes the stream before the rename, so buffered bytes are flushed and
        // the file is no longer held open.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) {
            return false;
        }
    }
    std::filesystem::rename(temp, file, ec);
    return !ec;
}

}  // namespace

int main(int argc, char** argv) {
    std::string mode, folder, only;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // An option without its value falls through to the usage text. When several modes are
        // given, the last one counts.
        if ((arg == "--out" || arg == "--verify") && i + 1 < argc) {
            mode = arg;
            folder = argv[++i];
        } else if (arg == "--list") {
            mode = arg;
        } else if (arg == "--only" && i + 1 < argc) {
            only = argv[++i];
        } else {
            return Usage();
        }
    }
    if (mode.empty()) return Usage();

    std::vector<synth::Recipe> recipes;
    // An exception while the list is built ends the run, since there is nothing to work on; one
    // thrown by a single recipe further down fails only that recipe.
    try {
        recipes = synth::AllRecipes();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "sidestunt_synth: %s\n", e.what());
        return 1;
    }
    int failures = 0;
    std::uintmax_t total = 0;
    for (const synth::Recipe& recipe : recipes) {
        // A plain, case-sensitive substring test on the recipe's path, applied in all three modes.
        if (!only.empty() && recipe.file.find(only) == std::string::npos) continue;
        // Listing comes before Encode, so it renders nothing and needs no folder.
        if (mode == "--list") {
            std::printf("%s\n", recipe.file.c_str());
            continue;
        }
        std::vector<std::uint8_t> bytes;
        std::string error;
        bool ok = false;
        try {
            ok = Encode(recipe, bytes, error);
        } catch (const std::exception& e) {
            error = e.what();
        }
        if (!ok) {
            std::fprintf(stderr, "%s: %s\n", recipe.file.c_str(), error.c_str());
            ++failures;
            // The run goes on after a failure, so one pass reports every recipe that has a
            // problem.
            continue;
        }
        // Counts encoded bytes, also when verifying, where nothing is written.
        total += bytes.size();
        const std::filesystem::path file = std::filesystem::path(folder) / recipe.file;
        if (mode == "--out") {
            if (!WriteFile(file, bytes)) {
                std::fprintf(stderr, "%s: cannot write\n", file.string().c_str());
                ++failures;
            }
        } else {
            std::vector<std::uint8_t> committed;
            if (!ReadFile(file, committed)) {
                std::fprintf(stderr, "%s: missing\n", file.string().c_str());
                ++failures;
            } else if (committed != bytes) {
                // The comparison is byte for byte, so a change to an encoder or its settings shows
                // up here just as a changed recipe does.
                std::fprintf(stderr, "%s: differs from what its recipe makes\n", file.string().c_str());
                ++failures;
            }
        }
    }
    if (mode != "--list") std::printf("%zu recipes, %ju bytes, %d failures\n", recipes.size(), total, failures);
    // Listing never raises the failure count, so it ends with 0.
    return failures == 0 ? 0 : 1;
}
