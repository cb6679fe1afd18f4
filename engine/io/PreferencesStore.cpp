/*
 * Keeps typed settings in memory and moves them to and from a checksummed binary file.
 * Constructing a store with a non-empty folder loads its file at once; setters change the map and
 * mark it dirty, and Save encodes the whole map and hands it to AtomicFile. One shared store
 * follows the application's data folder and is saved by the quit and pause handlers that Current
 * subscribes. A file that cannot be decoded is moved aside; if that fails, or a file is there but
 * cannot be read, that store refuses to write.
 */
#include "engine/io/PreferencesStore.h"

#include <array>
#include <bit>
#include <memory>

#include "engine/io/AtomicFile.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Subscription.h"

namespace engine {

namespace {

constexpr std::string_view kMagic = "SSPF";
// Encode writes it and Decode demands exactly this number, so raising it makes existing files
// count as damaged and get moved aside.
constexpr std::uint8_t kVersion = 1;
// Magic, version, count, checksum.
constexpr std::size_t kFrameBytes = 4 + 1 + 4 + 4;
// Type, key length, and the smallest value (an empty string's length or an int).
constexpr std::size_t kSmallestEntry = 1 + 4 + 4;

// Reflected CRC-32 with all ones as start value and final XOR, as zlib computes it: "123456789"
// gives 0xCBF43926. The table is built once, on the first call.
std::uint32_t Crc32(std::string_view bytes) {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const char ch : bytes) crc = table[(crc ^ static_cast<std::uint8_t>(ch)) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

// Low byte first whatever the host's byte order: 258 (0x00000102) is written as 02 01 00 00, and
// Cursor::U32 puts it together again.
void PutU32(std::string& out, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<char>(value >> shift));
}

void PutText(std::string& out, std::string_view text) {
    PutU32(out, static_cast<std::uint32_t>(text.size()));
    out.append(text);
}

// Reads forward through bytes it does not own, so they must outlive it. Reads check what is left
// first and return false at the end; pos_ never passes the size, which keeps the subtraction in
// Left from wrapping.
class Cursor {
public:
    explicit Cursor(std::string_view bytes) : bytes_(bytes) {}
    std::size_t Left() const { return bytes_.size() - pos_; }
    bool U8(std::uint8_t& out) {
        if (Left() < 1) return false;
        out = static_cast<std::uint8_t>(bytes_[pos_++]);
        return true;
    }
    bool U32(std::uint32_t& out) {
        if (Left() < 4) return false;
        out = 0;
        for (int i = 0; i < 4; ++i)
            out |= static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes_[pos_++])) << (8 * i);
        return true;
    }
    bool Text(std::string& out) {
        std::uint32_t length = 0;
        // Testing the length before the copy refuses a damaged one such as 0xFFFFFFFF without
        // allocating for it.
        if (!U32(length) || length > Left()) return false;
        out.assign(bytes_.substr(pos_, length));
        pos_ += length;
        return true;
    }

private:
    std::string_view bytes_;
    std::size_t pos_ = 0;
};

struct Shared {
    std::unique_ptr<PreferencesStore> store;
    std::string folder;  // the data folder the store was opened for, compared without building a path
    Subscription quit;
    Subscription pause;
};

Shared& SharedState() {
    static Shared shared;
    return shared;
}

// Looks the store up when the event fires, because Current may have replaced it since subscribing.
// Does nothing when there is no store.
void SaveCurrent() {
    if (auto& store = SharedState().store) store->Save();
}

}  // namespace

// The returned reference lasts only until a call finds the data folder changed or Reset runs: both
// destroy the store behind it.
PreferencesStore& PreferencesStore::Current() {
    Shared& shared = SharedState();
    // Asked from running frames (the level map's columns, the ad gates): the folder is compared as
    // the string it is, so the question allocates nothing.
    const std::string& folder = Application::PersistentDataPath();
    if (!shared.store || shared.folder != folder) {
        // Only tests change the data folder; a folder they have already removed gets nothing written.
        std::error_code ec;
        // The old store's pending changes are written before it is destroyed. Without the folder
        // test, Save would create a removed folder again.
        if (shared.store && std::filesystem::is_directory(shared.store->folder_, ec)) shared.store->Save();
        shared.store = std::make_unique<PreferencesStore>(folder);
        shared.folder = folder;
    }
    // The handlers reach the store through SharedState, so they stay valid across folder changes.
    // Testing quit alone is enough, as both subscriptions are made and reset together.
    if (!shared.quit.Active()) {
        shared.quit = Application::OnQuitting().Add([] { SaveCurrent(); });
        shared.pause = Application::OnPauseChanged().Add([](bool paused) {
            if (paused) SaveCurrent();
        });
    }
    return *shared.store;
}

void PreferencesStore::Reset() {
    Shared& shared = SharedState();
    std::error_code ec;
    // An error from is_directory lands in ec and reads as false, so unsaved changes are then
    // dropped without an exception.
    if (shared.store && std::filesystem::is_directory(shared.store->folder_, ec)) shared.store->Save();
    shared.store.reset();
    shared.quit.Reset();
    shared.pause.Reset();
}

PreferencesStore::PreferencesStore(std::filesystem::path folder) : folder_(std::move(folder)) {
    // With an empty folder FilePath would be a bare file name in the working directory, so nothing
    // is loaded.
    if (!folder_.empty()) Load();
}

// The map's std::less<> lets find compare the string_view directly, so a lookup builds no
// temporary string.
int PreferencesStore::GetInt(std::string_view key, int defaultValue) const {
    const auto it = entries_.find(key);
    if (it == entries_.end()) return defaultValue;
    const auto* v = std::get_if<0>(&it->second);
    return v ? *v : defaultValue;
}

float PreferencesStore::GetFloat(std::string_view key, float defaultValue) const {
    const auto it = entries_.find(key);
    if (it == entries_.end()) return defaultValue;
    const auto* v = std::get_if<1>(&it->second);
    return v ? *v : defaultValue;
}

std::string PreferencesStore::GetString(std::string_view key, std::string_view defaultValue) const {
    const auto it = entries_.find(key);
    if (it == entries_.end()) return std::string(defaultValue);
    const auto* v = std::get_if<2>(&it->second);
    return v ? *v : std::string(defaultValue);
}

// Setting 5 over 5 leaves the store clean, but a float 5 over an int 5 is a change, since variants
// of different types are unequal. A NaN differs even from itself, so setting it again marks the
// store dirty each time.
void PreferencesStore::Set(std::string_view key, Value value) {
    const auto it = entries_.find(key);
    if (it == entries_.end()) {
        entries_.emplace(std::string(key), std::move(value));
    } else if (it->second != value) {
        it->second = std::move(value);
    } else {
        return;
    }
    dirty_ = true;
}

void PreferencesStore::DeleteKey(std::string_view key) {
    const auto it = entries_.find(key);
    if (it == entries_.end()) return;
    entries_.erase(it);
    dirty_ = true;
}

void PreferencesStore::DeleteAll() {
    if (entries_.empty()) return;
    entries_.clear();
    dirty_ = true;
}

bool PreferencesStore::Save() {
    // Tested first, so an unchanged store reports success even without a folder or when writing is
    // blocked.
    if (!dirty_) return true;
    if (folder_.empty()) return false;
    if (!writable_) {
        Log::Error("Preferences not saved: " + blockedReason_);
        return false;
    }
    std::error_code ec;
    // The result in ec is not looked at; the write below decides whether the save succeeded.
    std::filesystem::create_directories(folder_, ec);
    std::string error;
    if (!AtomicFile::Write(FilePath(), Encode(entries_), error)) {
        Log::Error("Preferences not saved: " + error);
        return false;
    }
    // Cleared only after a successful write, so a failed Save is tried again by the next one.
    dirty_ = false;
    return true;
}

// Entries stay empty unless the whole file decodes. Cases that return are settled; those that
// break out of the switch go on to have the file moved aside.
void PreferencesStore::Load() {
    std::string bytes;
    std::string error;
    const auto path = FilePath();
    switch (AtomicFile::Read(path, MaxFileBytes, bytes, error)) {
        case AtomicFile::ReadStatus::Missing:
            return;
        case AtomicFile::ReadStatus::Ok:
            if (Decode(bytes, entries_, error)) return;
            break;
        case AtomicFile::ReadStatus::TooLarge:
            break;
        case AtomicFile::ReadStatus::Failed: {
            // Something that is not a file at all (a FIFO, a folder, a link loop) never will be: it goes aside
            // like a damaged file, so that the preferences can be saved again.
            std::error_code ec;
            const auto target = std::filesystem::status(path, ec);
            // status follows links and reports an error on a link loop, so in that case
            // symlink_status looks at the link itself.
            const bool notAFile = ec ? std::filesystem::is_symlink(std::filesystem::symlink_status(path, ec))
                                     : std::filesystem::exists(target) && !std::filesystem::is_regular_file(target);
            if (notAFile) break;
            // Unreadable is not damaged: it may read again next time, so leave it be.
            writable_ = false;
            blockedReason_ = error;
            Log::Error("Preferences could not be read, using defaults: " + error);
            return;
        }
    }
    std::string moveError;
    // Once the damaged file has moved, its path is free and writable_ stays true, so the next
    // change can be saved.
    const auto aside = AtomicFile::MoveAside(path, "damaged", moveError);
    if (aside.empty()) {
        writable_ = false;
        blockedReason_ = "the damaged file " + path.string() + " could not be kept aside (" + moveError + ")";
        Log::Error("Preferences file " + path.string() + " is damaged (" + error + ") and " + moveError +
                   "; using defaults without saving");
        return;
    }
    Log::Error("Preferences file " + path.string() + " is damaged (" + error + "); kept as " + aside.string() +
               ", using defaults");
}

// Entries go out in key order, so equal contents give equal bytes. A single int under the key "hp"
// takes 9 bytes of header, 1 + 4 + 2 + 4 for the entry and 4 for the checksum, 24 in all.
std::string PreferencesStore::Encode(const Entries& entries) {
    std::string out;
    out.append(kMagic);
    out.push_back(static_cast<char>(kVersion));
    PutU32(out, static_cast<std::uint32_t>(entries.size()));
    for (const auto& [key, value] : entries) {
        // The variant's index is the type byte in the file, so reordering the types in Value would
        // change what existing files mean.
        out.push_back(static_cast<char>(value.index()));
        PutText(out, key);
        if (const auto* i = std::get_if<0>(&value)) PutU32(out, static_cast<std::uint32_t>(*i));
        if (const auto* f = std::get_if<1>(&value)) PutU32(out, std::bit_cast<std::uint32_t>(*f));
        if (const auto* s = std::get_if<2>(&value)) PutText(out, *s);
    }
    // The checksum is computed before PutU32 appends to out, so it covers everything but itself.
    PutU32(out, Crc32(out));
    return out;
}

bool PreferencesStore::Decode(std::string_view bytes, Entries& out, std::string& error) {
    // At least 13 bytes are certain from here on, which is why the results of reading the checksum
    // and the version are ignored below.
    if (bytes.size() < kFrameBytes || bytes.substr(0, kMagic.size()) != kMagic) {
        error = "not a preferences file";
        return false;
    }
    const std::string_view body = bytes.substr(0, bytes.size() - 4);
    Cursor tail(bytes.substr(body.size()));
    std::uint32_t checksum = 0;
    tail.U32(checksum);
    if (checksum != Crc32(body)) {
        error = "checksum mismatch";
        return false;
    }
    Cursor in(body.substr(kMagic.size()));
    std::uint8_t version = 0;
    std::uint32_t count = 0;
    in.U8(version);
    if (version != kVersion) {
        error = "unknown version " + std::to_string(version);
        return false;
    }
    // Each entry needs at least 9 bytes, so with 90 bytes left a count of 11 is refused before the
    // loop starts.
    if (!in.U32(count) || count > in.Left() / kSmallestEntry) {
        error = "entry count out of range";
        return false;
    }
    Entries entries;
    for (std::uint32_t n = 0; n < count; ++n) {
        std::uint8_t type = 0;
        std::string key;
        if (!in.U8(type) || !in.Text(key)) {
            error = "entry " + std::to_string(n) + " is cut short";
            return false;
        }
        Value value;
        std::uint32_t bits = 0;
        std::string text;
        bool ok = true;
        switch (type) {
            case 0:
                ok = in.U32(bits);
                value.emplace<0>(static_cast<std::int32_t>(bits));
                break;
            case 1:
                ok = in.U32(bits);
                value.emplace<1>(std::bit_cast<float>(bits));
                break;
            case 2:
                ok = in.Text(text);
                value.emplace<2>(std::move(text));
                break;
            default:
                error = "entry " + std::to_string(n) + " has unknown type " + std::to_string(type);
                return false;
        }
        // A short number read leaves bits at 0; the value built from it is thrown away here.
        if (!ok) {
            error = "entry " + std::to_string(n) + " is cut short";
            return false;
        }
        // Encode cannot produce a repeated key, as map keys are unique.
        if (!entries.emplace(std::move(key), std::move(value)).second) {
            error = "entry " + std::to_string(n) + " repeats a key";
            return false;
        }
    }
    if (in.Left() != 0) {
        error = std::to_string(in.Left()) + " bytes after the last entry";
        return false;
    }
    out = std::move(entries);
    return true;
}

}  // namespace engine
