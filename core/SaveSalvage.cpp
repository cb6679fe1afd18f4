/*
 * Recovers the readable key and value pairs from a serialized save whose bytes may be damaged. The
 * save holds two parallel string arrays, keys first, and StoreLayout learns their place and object
 * ids from an empty save. Salvage then steps through them with Walk, using the consecutive
 * numbering of new strings to notice damage. Pairs are joined by index, so a value that cannot be
 * read must still hold its place or end the reading.
 */
#include "core/SaveSalvage.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <unordered_map>

#include "core/LocalDataManager.h"

namespace {

constexpr std::uint8_t kObjectString = 6;
constexpr std::uint8_t kMemberReference = 9;
constexpr std::uint8_t kObjectNull = 10;
constexpr std::uint8_t kMessageEnd = 11;
constexpr std::uint8_t kNullMultiple256 = 13;
constexpr std::uint8_t kNullMultiple = 14;
constexpr std::uint8_t kArraySingleString = 17;
// The array header: record type, object id, length.
constexpr std::size_t kArrayHeaderBytes = 9;

// The caller must ensure four bytes from the given position. Bytes 2C 01 00 00 give 44 + 256 =
// 300. The inner cast to an unsigned byte prevents sign extension where char is signed.
std::int32_t Le32(std::string_view b, std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(static_cast<std::uint8_t>(b[at + i])) << (8 * i);
    return static_cast<std::int32_t>(v);
}

// Builds the nine header bytes exactly as a save holds them, so Salvage can compare with them or
// search for them.
std::string ArrayHeader(std::int32_t id, std::int32_t length) {
    std::string h(1, static_cast<char>(kArraySingleString));
    for (const std::int32_t v : {id, length}) {
        for (int i = 0; i < 4; ++i) h.push_back(static_cast<char>((static_cast<std::uint32_t>(v) >> (8 * i)) & 0xFF));
    }
    return h;
}

// A bounds-checked cursor that does not own the bytes. Failed Byte and Int32 calls leave position
// and output untouched; a failed String may already have passed part of its length prefix.
class Walk {
public:
    Walk(std::string_view bytes, std::size_t pos) : b_(bytes), pos_(pos) {}
    std::size_t Pos() const { return pos_; }
    bool AtEnd() const { return pos_ >= b_.size(); }
    bool Byte(std::uint8_t& out) {
        if (pos_ + 1 > b_.size()) return false;
        out = static_cast<std::uint8_t>(b_[pos_++]);
        return true;
    }
    bool Int32(std::int32_t& out) {
        if (pos_ + 4 > b_.size()) return false;
        out = Le32(b_, pos_);
        pos_ += 4;
        return true;
    }
    /// A length-prefixed string (7 bits of length per byte, at most 5 bytes).
    bool String(std::string& out) {
        // The low groups come first: bytes AC 02 give 44 + 2 * 128 = 300. Five groups can carry 35
        // bits, hence the 64-bit type.
        std::uint64_t length = 0;
        for (int shift = 0;; shift += 7) {
            std::uint8_t part = 0;
            if (shift > 28 || !Byte(part)) return false;
            length |= static_cast<std::uint64_t>(part & 0x7F) << shift;
            if (!(part & 0x80)) break;
        }
        // Compares with the bytes that remain instead of adding to the position, so a huge damaged
        // length cannot wrap around.
        if (length > b_.size() - pos_) return false;
        out.assign(b_.substr(pos_, static_cast<std::size_t>(length)));
        pos_ += static_cast<std::size_t>(length);
        return true;
    }

private:
    std::string_view b_;
    std::size_t pos_;
};

struct Layout {
    std::size_t keysAt = 0;
    std::int32_t keysId = 0;
    std::int32_t valuesId = 0;
    std::int32_t firstStringId = 0;
};

/// Where the store's own writer puts the arrays, read off an empty save.
const Layout& StoreLayout() {
    // Computed once, on first use. It relies on everything before the Keys array having the same
    // length in an empty save as in a full one.
    static const Layout layout = [] {
        const std::string empty = LocalDataManager::SerializableData{}.ToBytes();
        Layout l;
        // Empty store: ... Keys header, Values header, message end.
        l.keysAt = empty.size() - 2 * kArrayHeaderBytes - 1;
        // The added 1 skips the record type byte in front of the id.
        l.keysId = Le32(empty, l.keysAt + 1);
        l.valuesId = Le32(empty, l.keysAt + kArrayHeaderBytes + 1);
        // Strings are numbered after both arrays: with array ids 2 and 3, the first key is 4.
        l.firstStringId = std::max(l.keysId, l.valuesId) + 1;
        return l;
    }();
    return layout;
}

}  // namespace

SaveSalvage::Result SaveSalvage::Salvage(std::string_view bytes) {
    Result result;
    const Layout& layout = StoreLayout();
    if (bytes.size() < layout.keysAt + kArrayHeaderBytes) return result;
    Walk walk(bytes, layout.keysAt);
    std::uint8_t type = 0;
    std::int32_t id = 0;
    std::int32_t count = 0;
    // The damage may lie in the header, library or class record before it: they carry no pairs.
    if (!walk.Byte(type) || type != kArraySingleString || !walk.Int32(id) || id != layout.keysId ||
        !walk.Int32(count) || count < 0 || static_cast<std::size_t>(count) > bytes.size()) {
        return result;
    }
    const auto n = static_cast<std::size_t>(count);
    // Set before any element is read, so the caller can compare the declared count with the pairs
    // recovered even when the reading stops early.
    result.declared = n;

    std::unordered_map<std::int32_t, std::string> strings;
    std::vector<std::string> keys;
    std::int32_t nextId = layout.firstStringId;
    // Stops at the first element that is not a string with the expected id; a wrong id shows that
    // the reading has lost its place.
    while (keys.size() < n) {
        std::string key;
        if (!walk.Byte(type) || type != kObjectString || !walk.Int32(id) || id != nextId || !walk.String(key)) break;
        strings.emplace(id, key);
        keys.push_back(std::move(key));
        ++nextId;
    }
    const bool keysClean = keys.size() == n;
    std::size_t valuesAt = walk.Pos();
    const std::string valuesHeader = ArrayHeader(layout.valuesId, count);
    if (!keysClean) {
        // The last key that did read is dropped as well: a damaged length or text can pass as
        // valid and show only at the next record. The search below starts one byte back because
        // the failed read may have consumed the header's type byte.
        if (!keys.empty()) keys.pop_back();
        // Keys are distinct, so they used exactly n ids whatever was damaged; find the Values array by its header.
        valuesAt = bytes.find(valuesHeader, walk.Pos() > 0 ? walk.Pos() - 1 : 0);
        if (valuesAt == std::string_view::npos) return result;
    } else if (bytes.substr(valuesAt, valuesHeader.size()) != valuesHeader) {
        return result;
    }
    Walk values(bytes, valuesAt + valuesHeader.size());
    std::vector<std::optional<std::string>> slots;
    std::size_t lastString = n;  // index in slots of the last string element read
    // Value strings continue the numbering after the keys: with a first id of 4 and 5 keys, the
    // keys hold 4 to 8 and the first new value string is 9.
    nextId = layout.firstStringId + count;
    while (slots.size() < n) {
        if (!values.Byte(type)) break;
        if (type == kObjectString) {
            std::string text;
            if (!values.Int32(id) || id != nextId || !values.String(text)) break;
            strings.emplace(id, text);
            lastString = slots.size();
            slots.emplace_back(std::move(text));
            ++nextId;
        } else if (type == kMemberReference) {
            // A reference repeats a string met earlier, whether key or value, and uses up no id of
            // its own, so nextId stays.
            if (!values.Int32(id)) break;
            const auto it = strings.find(id);
            // A reference into a part that did not read keeps the place, without a value.
            lastString = slots.size();
            slots.emplace_back(it == strings.end() ? std::nullopt : std::optional(it->second));
        } else if (type == kObjectNull || type == kNullMultiple256 || type == kNullMultiple) {
            std::int32_t nulls = 1;
            if (type == kNullMultiple256) {
                std::uint8_t small = 0;
                if (!values.Byte(small)) break;
                nulls = small;
            } else if (type == kNullMultiple && !values.Int32(nulls)) {
                break;
            }
            // A run must fit the places left: with 10 declared and 7 read, a run of 4 is refused.
            // Testing for less than 1 first keeps the cast from seeing a negative number.
            if (nulls < 1 || static_cast<std::size_t>(nulls) > n - slots.size()) break;
            // Adds empty places, so the values after the run still line up with their keys.
            slots.resize(slots.size() + static_cast<std::size_t>(nulls));
        } else {
            break;
        }
    }
    std::uint8_t end = 0;
    // Clean requires every place filled, then the end marker, then no further byte; AtEnd must be
    // asked after the marker has been read.
    const bool valuesClean = slots.size() == n && values.Byte(end) && end == kMessageEnd && values.AtEnd();
    // Otherwise the last string or reference is suspect and goes, with any nulls behind it. With
    // strings in places 0 to 4 and a null in 5, lastString is 4 and places 0 to 3 remain. If only
    // nulls were read, lastString is still n and nothing is cut.
    if (!valuesClean && lastString < slots.size()) slots.resize(lastString);
    result.clean = keysClean && valuesClean;

    // Either array may have ended early: if the fourth of 5 keys is unreadable, the third is
    // dropped too, and 5 good values still give 2 pairs.
    const std::size_t pairs = std::min(keys.size(), slots.size());
    for (std::size_t i = 0; i < pairs; ++i) {
        // Places without a value are left out, so even a clean save can yield fewer pairs than
        // declared.
        if (slots[i]) result.pairs.emplace_back(keys[i], *slots[i]);
    }
    return result;
}
