/*
 * Keeps a random device identifier in a small file and hands the same text back on later calls.
 * The last folder asked for and its identifier sit in one static cache, so repeated calls for the
 * same folder skip the disk. A file that cannot be used is moved aside before a new identifier is
 * written in its place; if it cannot be moved, nothing is written.
 */
#include "engine/io/DeviceIdentity.h"

#include <random>

#include "engine/io/AtomicFile.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Log.h"

namespace engine {

namespace {

constexpr std::size_t kDigits = 32;

bool IsIdentifier(std::string_view text) {
    if (text.size() != kDigits) return false;
    for (const char c : text) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    return true;
}

std::string NewIdentifier() {
    static const char digits[] = "0123456789abcdef";
    std::random_device device;
    std::string id;
    id.reserve(kDigits);
    // Four draws of 32 bits give eight digits apiece, low four bits first: 0x1234ABCD becomes
    // "dcba4321".
    for (std::size_t i = 0; i < kDigits / 8; ++i) {
        std::uint32_t bits = device();
        for (int k = 0; k < 8; ++k, bits >>= 4) id.push_back(digits[bits & 0xF]);
    }
    return id;
}

struct Cache {
    std::filesystem::path folder;
    std::string id;
};

Cache& TheCache() {
    static Cache cache;
    return cache;
}

}  // namespace

std::string DeviceIdentity::UniqueIdentifier() { return UniqueIdentifier(Application::PersistentDataPath()); }

std::string DeviceIdentity::UniqueIdentifier(const std::filesystem::path& folder) {
    Cache& cache = TheCache();
    // Only the last folder is held, so going back and forth between two folders reads the file at
    // every switch.
    if (!cache.id.empty() && cache.folder == folder) return cache.id;
    cache.folder = folder;
    cache.id.clear();
    if (folder.empty()) {
        cache.id = NewIdentifier();
        return cache.id;
    }

    const auto path = folder / FileName;
    std::string text;
    std::string error;
    const auto status = AtomicFile::Read(path, 4096, text, error);
    if (status == AtomicFile::ReadStatus::Ok) {
        // The write below ends the text with a newline; one is dropped here, since the check wants
        // exactly 32 characters.
        if (!text.empty() && text.back() == '\n') text.pop_back();
        if (IsIdentifier(text)) {
            cache.id = text;
            return cache.id;
        }
        error = "not an identifier";
    }
    // Covers both a failed read and text that is not an identifier; a missing file goes straight
    // to a new one.
    if (status != AtomicFile::ReadStatus::Missing) {
        std::string moveError;
        const auto aside = AtomicFile::MoveAside(path, "damaged", moveError);
        if (aside.empty()) {
            // Without a kept file the identifier lasts this run only; the unreadable one stays untouched.
            Log::Error("Device identity " + path.string() + " is unreadable (" + error + "), " + moveError);
            cache.id = NewIdentifier();
            return cache.id;
        }
        Log::Error("Device identity " + path.string() + " is damaged (" + error + "); kept as " + aside.string());
    }
    cache.id = NewIdentifier();
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (!AtomicFile::Write(path, cache.id + "\n", error)) {
        Log::Error("Device identity not kept: " + error);
    }
    return cache.id;
}

void DeviceIdentity::Reset() { TheCache() = Cache{}; }

}  // namespace engine
