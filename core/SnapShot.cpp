/*
 * Turns a snapshot of the player's progress into JSON text and back. Writing goes from WriteJson
 * through Writer, which places commas, line breaks and indentation, so the functions above it only
 * name members and values. Reading parses the whole text first, then Reader copies the members it
 * knows into typed fields and keeps the first fault with its path, which FromJson returns as the
 * error. Member names are spelled out separately on both sides and must stay the same. Members
 * missing from the text keep their defaults, and unknown ones are skipped.
 */
#include "core/SnapShot.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <nlohmann/json.hpp>
#include <vector>

#include "core/CarExtensionMethods.h"
#include "core/GeneralNumberFormat.h"
#include "engine/data/JsonFile.h"

namespace {

using Json = nlohmann::json;
using LocalDateTime = Common::MyTimeUtils::LocalDateTime;

// The dictionary keys of CarLevelData are the enumerator names; they are part of the format.
std::string CarName(Car car) { return CarExtensionMethods::GetEnumName(car); }

// The reverse of CarName, found by trying each value from 0 up to and including Car::None. This
// needs the enumerators to be contiguous with None last: a car placed after None would be written
// but not read back. The match is exact, case included.
std::optional<Car> ParseCarName(std::string_view name) {
    for (int value = 0; value <= static_cast<int>(Car::None); ++value) {
        if (CarExtensionMethods::GetEnumName(static_cast<Car>(value)) == name) return static_cast<Car>(value);
    }
    return std::nullopt;
}

// Digits and decimal exponent of the shortest text that reads back to `value`
// (finite, not zero); laid out in the general format: fixed from 0.0001 up to
// the given power of ten, E notation with a signed two-digit exponent outside.
template <class T>
std::string GeneralFormat(T value, int fixedBelowExponent) {
    // The longest shortest-form double takes 24 characters, as in -1.7976931348623157e+308, so 64
    // cannot run out and the error code needs no test. T decides the digits: 0.1f gives 1e-01,
    // while the same value widened to double would give 0.1's float error as extra digits.
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    const std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
    return GeneralNumberFormat::Layout(text, fixedBelowExponent);
}

// Valid UTF-8 as RFC 3629 has it: no overlong forms, no surrogates, nothing past U+10FFFF.
bool IsValidUtf8(std::string_view text) {
    // Bytes are compared as unsigned, since with a signed char those from 0x80 up would be
    // negative and pass for ASCII.
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const auto* end = p + text.size();
    while (p < end) {
        const unsigned c = *p;
        if (c < 0x80) {
            ++p;
            continue;
        }
        int extra = 0;
        // The allowed range of the second byte. Four lead bytes narrow it: E0 and F0 exclude
        // overlong forms, ED excludes surrogates (U+D800 would be ED A0 80), and F4 stops at
        // U+10FFFF, which is F4 8F BF BF.
        unsigned low = 0x80, high = 0xBF;
        if (c >= 0xC2 && c <= 0xDF) {
            extra = 1;
        } else if (c >= 0xE0 && c <= 0xEF) {
            extra = 2;
            if (c == 0xE0) low = 0xA0;
            if (c == 0xED) high = 0x9F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            extra = 3;
            if (c == 0xF0) low = 0x90;
            if (c == 0xF4) high = 0x8F;
        } else {
            // Reached by a continuation byte with no lead, by C0 and C1, which could only start
            // overlong forms, and by F5 and above.
            return false;
        }
        // Counts the lead byte too, so a sequence cut off by the end of the text fails here and
        // the reads below stay inside it: E2 82 at the end leaves 2 bytes where 3 are needed.
        if (end - p <= extra) return false;
        if (p[1] < low || p[1] > high) return false;
        for (int k = 2; k <= extra; ++k) {
            if (p[k] < 0x80 || p[k] > 0xBF) return false;
        }
        p += extra + 1;
    }
    return true;
}

// The JSON string of `text`, as the JSON library writes it (bytes kept, quote,
// backslash and control characters escaped), appended in place.
void AppendQuoted(std::string& out, std::string_view text) {
    if (!IsValidUtf8(text)) {
        // Replace rather than throw on text that is not valid UTF-8 (a host-supplied name, say).
        out += Json(std::string(text)).dump(-1, ' ', false, Json::error_handler_t::replace);
        return;
    }
    out.push_back('"');
    for (const char ch : text) {
        // Without this cast the bytes of a multi-byte character could be negative, fall below 0x20
        // and be escaped as control characters.
        const auto c = static_cast<unsigned char>(ch);
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (c < 0x20) {
                    char escaped[8];
                    std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
                    out += escaped;
                } else {
                    out.push_back(ch);
                }
        }
    }
    out.push_back('"');
}

// Writes JSON in the layout of the save store: two spaces per level, "name": value,
// into the caller's text (whose storage a repeated save reuses).
class Writer {
public:
    // The Writer keeps a reference, so the text must outlive it; whatever it held before is
    // dropped.
    Writer(std::string& out, bool indented) : indented_(indented), out_(out) { out_.clear(); }

    void BeginObject() { Open('{'); }
    void EndObject() { Close('}'); }
    void BeginArray() { Open('['); }
    void EndArray() { Close(']'); }
    // A key must be followed by exactly one value. The flag set here tells the next Separate to
    // add nothing, so the value stays on the key's line instead of getting a comma and a line
    // break of its own.
    void Key(std::string_view name) {
        Separate();
        AppendQuoted(out_, name);
        out_ += indented_ ? ": " : ":";
        afterKey_ = true;
    }
    // The text goes out unquoted and unescaped, so it must already be a complete JSON value.
    void Raw(std::string_view text) {
        Separate();
        out_ += text;
    }
    void Int(int value) {
        // The longest int, -2147483648, takes 11 characters.
        char text[16];
        const auto result = std::to_chars(text, text + sizeof text, value);
        Raw(std::string_view(text, static_cast<std::size_t>(result.ptr - text)));
    }
    void Bool(bool value) { Raw(value ? "true" : "false"); }
    void Float(float value) { Raw(SnapShot::FloatToJson(value)); }
    void Double(double value) { Raw(SnapShot::DoubleToJson(value)); }
    void String(std::string_view value) {
        Separate();
        AppendQuoted(out_, value);
    }

private:
    // The record nests a few levels deep; deeper is a fault of the writer.
    static constexpr std::size_t kMaxDepth = 32;

    void Open(char bracket) {
        // The bracket is itself a value of the enclosing level, so it is separated before depth_
        // goes up.
        Separate();
        out_.push_back(bracket);
        // Levels past kMaxDepth have no flag and would get no commas. The deepest text written
        // here, a level's bonusCollected list, reaches depth 5.
        if (depth_ < kMaxDepth) empty_[depth_] = true;
        ++depth_;
    }
    void Close(char bracket) {
        // Lowering the depth first puts the closing bracket at the indentation of the line that
        // opened it. Each Close needs its Open, since depth_ is unsigned and would wrap below
        // zero.
        --depth_;
        const bool wasEmpty = depth_ < kMaxDepth ? empty_[depth_] : false;
        // A container with no members closes on the same line, as {} or [].
        if (!wasEmpty) NewLine();
        out_.push_back(bracket);
    }
    // Runs before each key and each value. After a key it adds nothing, and neither does it for
    // the outermost value. Otherwise it puts a comma before all but the first member of the
    // container and starts a new line: in the list 4, 7 the 4 only clears the flag, and the 7 gets
    // the comma.
    void Separate() {
        if (afterKey_) {
            afterKey_ = false;
            return;
        }
        if (depth_ == 0) return;
        const std::size_t top = depth_ - 1;
        if (top < kMaxDepth) {
            if (!empty_[top]) out_.push_back(',');
            empty_[top] = false;
        }
        NewLine();
    }
    void NewLine() {
        // The compact form has no whitespace between its parts; Key drops the space after the
        // colon to match.
        if (!indented_) return;
        out_.push_back('\n');
        out_.append(depth_ * 2, ' ');
    }

    bool indented_;
    bool afterKey_ = false;
    // Entry d is true while the container opened at depth d has no member yet.
    std::array<bool, kMaxDepth> empty_{};
    std::size_t depth_ = 0;
    std::string& out_;
};

void WriteIntList(Writer& w, const std::vector<int>& list) {
    w.BeginArray();
    for (const int value : list) w.Int(value);
    w.EndArray();
}

// Each name here must also be known to Reader::Endless, spelling included. A name known only here
// is written but skipped without an error on reading, so its value would be lost on the next load.
void WriteEndlessData(Writer& w, const EndlessData& d) {
    w.BeginObject();
    w.Key("EndlessFurthestDistanceEver");
    w.Int(d.EndlessFurthestDistanceEver);
    w.Key("EndlessDistancedrivenAllTime");
    w.Int(d.EndlessDistancedrivenAllTime);
    w.Key("EndlessHighestAmountOfChallengePartsCompleted");
    w.Int(d.EndlessHighestAmountOfChallengePartsCompleted);
    w.Key("EndlessPointsBestPointMultiplerEver");
    w.Float(d.EndlessPointsBestPointMultiplerEver);
    w.Key("EndlessFlipsAlltime");
    w.Int(d.EndlessFlipsAlltime);
    w.Key("EndlessBackFlipsAlltime");
    w.Int(d.EndlessBackFlipsAlltime);
    w.Key("EndlessFrontFlipsAlltime");
    w.Int(d.EndlessFrontFlipsAlltime);
    w.Key("EndlessDoubleFlipsAlltime");
    w.Int(d.EndlessDoubleFlipsAlltime);
    w.Key("EndlessTripleFlipsAlltime");
    w.Int(d.EndlessTripleFlipsAlltime);
    w.Key("EndlessChallengesCompletedAlltime");
    w.Int(d.EndlessChallengesCompletedAlltime);
    w.Key("EndlessChallengesFailedAlltime");
    w.Int(d.EndlessChallengesFailedAlltime);
    w.Key("EndlessFlameWheelsAlltime");
    w.Int(d.EndlessFlameWheelsAlltime);
    w.Key("EndlessFlameWheelsInSingleRun");
    w.Int(d.EndlessFlameWheelsInSingleRun);
    w.Key("EndlessBestPlacementInDailyLeaderboard");
    w.Int(d.EndlessBestPlacementInDailyLeaderboard);
    w.EndObject();
}

void WritePlayerData(Writer& w, const PlayerData& p) {
    w.BeginObject();
    w.Key("LevelData");
    w.BeginObject();
    // The maps are walked in key order, so equal data gives equal text. Text keys sort as text:
    // "10" comes before "2".
    for (const auto& [key, level] : p.LevelData) {
        w.Key(key);
        w.BeginObject();
        w.Key("stars");
        w.Int(level.stars);
        w.Key("time");
        w.Float(level.time);
        w.Key("bonusCollected");
        WriteIntList(w, level.bonusCollected);
        w.EndObject();
    }
    w.EndObject();
    w.Key("OwnedItems");
    WriteIntList(w, p.OwnedItems);
    w.Key("CarLevelData");
    w.BeginObject();
    // Ordered by enumerator value, though the name is what gets written.
    for (const auto& [car, level] : p.CarLevelData) {
        w.Key(CarName(car));
        w.Int(level);
    }
    w.EndObject();
    w.Key("SecretCollectibles");
    w.BeginObject();
    for (const auto& [key, keys] : p.SecretCollectibles) {
        w.Key(key);
        WriteIntList(w, keys);
    }
    w.EndObject();
    w.Key("AdsRemoved");
    w.Bool(p.AdsRemoved);
    w.Key("XpData");
    w.BeginObject();
    w.Key("XP");
    w.Int(p.XpData.XP);
    w.Key("Level");
    w.Int(p.XpData.Level);
    w.EndObject();
    w.Key("EventData");
    w.BeginObject();
    for (const auto& [key, record] : p.EventData) {
        w.Key(key);
        w.BeginObject();
        w.Key("attempts");
        w.Int(record.attempts);
        w.Key("hasWon");
        w.Bool(record.hasWon);
        w.Key("bestTime");
        w.Float(record.bestTime);
        w.EndObject();
    }
    w.EndObject();
    w.Key("Cups");
    w.BeginObject();
    for (const auto& [key, place] : p.Cups) {
        w.Key(key);
        w.Int(place);
    }
    w.EndObject();
    w.Key("EndlessData");
    WriteEndlessData(w, p.EndlessData);
    w.Key("hasEnteredReleaseGame");
    w.Bool(p.hasEnteredReleaseGame);
    w.Key("endlessBestScore");
    w.Int(p.endlessBestScore);
    w.Key("endlessTodayBestScore");
    w.Int(p.endlessTodayBestScore);
    w.Key("endlessTodayBestScoreTime");
    // Written as a double, so a whole number keeps its decimal part: 5 becomes 5.0, where Float
    // would write 5.
    w.Double(p.endlessTodayBestScoreTime);
    w.EndObject();
}

// ---- reading ------------------------------------------------------------------

// Reads typed values out of a parsed document; the first fault is kept with its member path.
class Reader {
public:
    bool Failed() const { return !error_.empty(); }
    const std::string& Error() const { return error_; }

    // Returns false so that a reader can pass the fault on in one statement. Later faults don't
    // replace the first. Paths are built from the member names, as in "PlayerData.XpData.Level:
    // out of range".
    bool Fail(const std::string& path, std::string_view what) {
        if (error_.empty()) error_ = path + ": " + std::string(what);
        return false;
    }

    bool Int(const Json& v, const std::string& path, int& out) {
        // Tested first because the library counts unsigned numbers as integers too. Read as a
        // signed 64-bit value, 18446744073709551615 would become -1 and pass the range test.
        if (v.is_number_unsigned()) {
            const auto value = v.get<std::uint64_t>();
            if (value > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return Fail(path, "out of range");
            out = static_cast<int>(value);
            return true;
        }
        if (v.is_number_integer()) {
            const auto value = v.get<std::int64_t>();
            // Negative numbers from the parser arrive here. A number with a fraction or exponent,
            // even 5.0, is stored as floating point and is refused below.
            if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) {
                return Fail(path, "out of range");
            }
            out = static_cast<int>(value);
            return true;
        }
        return Fail(path, "expected an integer");
    }

    // Whole numbers are accepted too, which the writer relies on, since it writes a zero as plain
    // 0.
    bool Float(const Json& v, const std::string& path, float& out) {
        if (!v.is_number()) return Fail(path, "expected a number");
        const double value = v.get<double>();
        // The range is tested while the value is still a double, because converting one beyond the
        // float range is undefined. 3.5e38 is refused.
        if (!std::isfinite(value) || std::fabs(value) > std::numeric_limits<float>::max()) {
            return Fail(path, "out of range");
        }
        out = static_cast<float>(value);
        return true;
    }

    bool Double(const Json& v, const std::string& path, double& out) {
        if (!v.is_number()) return Fail(path, "expected a number");
        out = v.get<double>();
        return true;
    }

    // Only the JSON words count; 0 and 1 are refused.
    bool Bool(const Json& v, const std::string& path, bool& out) {
        if (!v.is_boolean()) return Fail(path, "expected true or false");
        out = v.get<bool>();
        return true;
    }

    bool String(const Json& v, const std::string& path, std::string& out) {
        // Null stands for an empty text here, as it stands for an empty list in IntList.
        if (v.is_null()) {
            out.clear();
            return true;
        }
        if (!v.is_string()) return Fail(path, "expected a text");
        out = v.get<std::string>();
        return true;
    }

    bool IntList(const Json& v, const std::string& path, std::vector<int>& out) {
        out.clear();
        if (v.is_null()) return true;
        if (!v.is_array()) return Fail(path, "expected a list");
        out.reserve(v.size());
        for (std::size_t i = 0; i < v.size(); ++i) {
            int value = 0;
            // One bad element fails the whole list, and its index goes into the path, as in
            // "OwnedItems[2]". The elements before it stay in out, so a caller must not use the
            // list after a failure.
            if (!Int(v[i], path + "[" + std::to_string(i) + "]", value)) return false;
            out.push_back(value);
        }
        return true;
    }

    /// Null reads as an empty record: the caller then reads no members.
    bool Object(const Json& v, const std::string& path) {
        if (v.is_null() || v.is_object()) return true;
        return Fail(path, "expected an object");
    }

    // Reads an object with free keys into a map. The read callback takes the element, its path and
    // the value to fill, and returns false once it has reported a fault. An entry is added only
    // after its value was read in full.
    template <class Value, class ReadValue>
    bool Dictionary(const Json& v, const std::string& path, std::map<std::string, Value>& out, ReadValue read) {
        out.clear();
        if (!Object(v, path)) return false;
        if (v.is_null()) return true;
        for (const auto& [key, element] : v.items()) {
            Value value{};
            if (!read(element, path + "." + key, value)) return false;
            out[key] = std::move(value);
        }
        return true;
    }

    // Starts from a default record, so members missing from the text keep their defaults, and
    // names not listed are passed over. The leading :: is needed because inside Reader the plain
    // name Level means this method.
    bool Level(const Json& v, const std::string& path, ::Level& out) {
        out = {};
        if (!Object(v, path)) return false;
        if (v.is_null()) return true;
        for (const auto& [key, element] : v.items()) {
            const std::string at = path + "." + key;
            if (key == "stars") {
                if (!Int(element, at, out.stars)) return false;
            } else if (key == "time") {
                if (!Float(element, at, out.time)) return false;
            } else if (key == "bonusCollected") {
                if (!IntList(element, at, out.bonusCollected)) return false;
            }
        }
        return true;
    }

    // Follows the same rules as Level: null or missing members leave defaults, and a known member
    // of the wrong type fails the read.
    bool Event(const Json& v, const std::string& path, ::EventData& out) {
        out = {};
        if (!Object(v, path)) return false;
        if (v.is_null()) return true;
        for (const auto& [key, element] : v.items()) {
            const std::string at = path + "." + key;
            if (key == "attempts") {
                if (!Int(element, at, out.attempts)) return false;
            } else if (key == "hasWon") {
                if (!Bool(element, at, out.hasWon)) return false;
            } else if (key == "bestTime") {
                if (!Float(element, at, out.bestTime)) return false;
            }
        }
        return true;
    }

    bool Xp(const Json& v, const std::string& path, ::XpData& out) {
        out = {};
        if (!Object(v, path)) return false;
        if (v.is_null()) return true;
        for (const auto& [key, element] : v.items()) {
            const std::string at = path + "." + key;
            if (key == "XP") {
                if (!Int(element, at, out.XP)) return false;
            } else if (key == "Level") {
                if (!Int(element, at, out.Level)) return false;
            }
        }
        return true;
    }

    bool Endless(const Json& v, const std::string& path, ::EndlessData& out) {
        out = {};
        if (!Object(v, path)) return false;
        if (v.is_null()) return true;
        // Ties a member name to the int field it fills, so one loop serves them all. A new int
        // field needs a row in the table and a matching line in WriteEndlessData.
        struct IntMember {
            std::string_view name;
            int ::EndlessData::*member;
        };
        static constexpr IntMember ints[] = {
            {"EndlessFurthestDistanceEver", &::EndlessData::EndlessFurthestDistanceEver},
            {"EndlessDistancedrivenAllTime", &::EndlessData::EndlessDistancedrivenAllTime},
            {"EndlessHighestAmountOfChallengePartsCompleted",
             &::EndlessData::EndlessHighestAmountOfChallengePartsCompleted},
            {"EndlessFlipsAlltime", &::EndlessData::EndlessFlipsAlltime},
            {"EndlessBackFlipsAlltime", &::EndlessData::EndlessBackFlipsAlltime},
            {"EndlessFrontFlipsAlltime", &::EndlessData::EndlessFrontFlipsAlltime},
            {"EndlessDoubleFlipsAlltime", &::EndlessData::EndlessDoubleFlipsAlltime},
            {"EndlessTripleFlipsAlltime", &::EndlessData::EndlessTripleFlipsAlltime},
            {"EndlessChallengesCompletedAlltime", &::EndlessData::EndlessChallengesCompletedAlltime},
            {"EndlessChallengesFailedAlltime", &::EndlessData::EndlessChallengesFailedAlltime},
            {"EndlessFlameWheelsAlltime", &::EndlessData::EndlessFlameWheelsAlltime},
            {"EndlessFlameWheelsInSingleRun", &::EndlessData::EndlessFlameWheelsInSingleRun},
            {"EndlessBestPlacementInDailyLeaderboard", &::EndlessData::EndlessBestPlacementInDailyLeaderboard},
        };
        for (const auto& [key, element] : v.items()) {
            const std::string at = path + "." + key;
            // The one float of the record, handled apart because the table can only point at int
            // fields.
            if (key == "EndlessPointsBestPointMultiplerEver") {
                if (!Float(element, at, out.EndlessPointsBestPointMultiplerEver)) return false;
                continue;
            }
            for (const IntMember& m : ints) {
                if (m.name == key) {
                    if (!Int(element, at, out.*m.member)) return false;
                    break;
                }
            }
        }
        return true;
    }

    bool Player(const Json& v, const std::string& path, ::PlayerData& out) {
        out = {};
        if (!Object(v, path)) return false;
        if (v.is_null()) return true;
        for (const auto& [key, element] : v.items()) {
            const std::string at = path + "." + key;
            // Stays true for a name that matches no branch, so a save with additional members
            // still loads.
            bool ok = true;
            if (key == "LevelData") {
                ok = Dictionary(element, at, out.LevelData,
                                [this](const Json& e, const std::string& p, ::Level& l) { return Level(e, p, l); });
            } else if (key == "OwnedItems") {
                ok = IntList(element, at, out.OwnedItems);
            } else if (key == "CarLevelData") {
                ok = CarLevels(element, at, out.CarLevelData);
            } else if (key == "SecretCollectibles") {
                ok = Dictionary(
                    element, at, out.SecretCollectibles,
                    [this](const Json& e, const std::string& p, std::vector<int>& l) { return IntList(e, p, l); });
            } else if (key == "AdsRemoved") {
                ok = Bool(element, at, out.AdsRemoved);
            } else if (key == "XpData") {
                ok = Xp(element, at, out.XpData);
            } else if (key == "EventData") {
                ok = Dictionary(element, at, out.EventData,
                                [this](const Json& e, const std::string& p, ::EventData& r) { return Event(e, p, r); });
            } else if (key == "Cups") {
                ok = Dictionary(element, at, out.Cups,
                                [this](const Json& e, const std::string& p, int& place) { return Int(e, p, place); });
            } else if (key == "EndlessData") {
                ok = Endless(element, at, out.EndlessData);
            } else if (key == "hasEnteredReleaseGame") {
                ok = Bool(element, at, out.hasEnteredReleaseGame);
            } else if (key == "endlessBestScore") {
                ok = Int(element, at, out.endlessBestScore);
            } else if (key == "endlessTodayBestScore") {
                ok = Int(element, at, out.endlessTodayBestScore);
            } else if (key == "endlessTodayBestScoreTime") {
                ok = Double(element, at, out.endlessTodayBestScoreTime);
            }
            // Stops at the first fault with out partly filled; FromJson then throws the whole
            // snapshot away.
            if (!ok) return false;
        }
        return true;
    }

    // Unlike Dictionary, the keys must be known here: a single unknown car name fails the read
    // instead of being skipped.
    bool CarLevels(const Json& v, const std::string& path, std::map<Car, int>& out) {
        out.clear();
        if (!Object(v, path)) return false;
        if (v.is_null()) return true;
        for (const auto& [key, element] : v.items()) {
            const auto car = ParseCarName(key);
            if (!car) return Fail(path + "." + key, "not a car name");
            // The entry is created before its number is read, so after a fault it remains in the
            // map with whatever it held.
            if (!Int(element, path + "." + key, out[*car])) return false;
        }
        return true;
    }

private:
    std::string error_;
};

// Gives 0 to 99, so "07" is 7. Both characters must be digits; a sign, a space or the end of the
// text gives nothing.
std::optional<int> TwoDigits(std::string_view text, std::size_t at) {
    if (at + 2 > text.size()) return std::nullopt;
    const char a = text[at];
    const char b = text[at + 1];
    if (a < '0' || a > '9' || b < '0' || b > '9') return std::nullopt;
    return (a - '0') * 10 + (b - '0');
}

std::optional<int> FourDigits(std::string_view text, std::size_t at) {
    const auto high = TwoDigits(text, at);
    const auto low = TwoDigits(text, at + 2);
    if (!high || !low) return std::nullopt;
    // "2024" is read as 20 and 24, giving 20 * 100 + 24.
    return *high * 100 + *low;
}

std::optional<LocalDateTime> MakeDateTime(int year, int month, int day, int hour, int minute, int second) {
    using namespace std::chrono;
    const year_month_day date{std::chrono::year{year}, std::chrono::month{static_cast<unsigned>(month)},
                              std::chrono::day{static_cast<unsigned>(day)}};
    // date.ok() knows the month lengths and leap years, so 30 February and month 0 are refused.
    // The time parts need only upper limits because TwoDigits never gives a negative number; a
    // leap second, 60, is refused.
    if (!date.ok() || hour > 23 || minute > 59 || second > 59) return std::nullopt;
    // The parts are added up as local time, with no time zone conversion.
    return LocalDateTime(local_days(date).time_since_epoch() + hours{hour} + minutes{minute} + seconds{second});
}

}  // namespace

// Formats with the digits a float needs and switches to E notation from 10,000,000 up. Negative
// zero equals zero and is also written as 0, which GeneralFormat could not take.
std::string SnapShot::FloatToJson(float value) {
    // JSON has no infinities or NaN; such a value is no measurement worth keeping.
    if (!std::isfinite(value) || value == 0.0f) return "0";
    return GeneralFormat(value, 7);
}

std::string SnapShot::DoubleToJson(double value) {
    if (!std::isfinite(value) || value == 0.0) return "0.0";
    std::string text = GeneralFormat(value, 15);
    // Marks the value as floating point where the layout gave bare digits: 1500 becomes 1500.0,
    // while 0.5 or a text in E notation stays as it is.
    if (text.find_first_of(".E") == std::string::npos) text += ".0";
    return text;
}

// The returned view points into the caller's buffer and is good only as long as that buffer.
// Nothing is allocated, which suits frequent saves.
std::string_view SnapShot::TimeStampText(const LocalDateTime& value, char (&text)[32]) {
    using namespace std::chrono;
    // floor rounds towards the past, so the time of day is not negative even before 1970: one
    // second before that year begins gives 12/31/1969 23:59:59. Fractions of a second are dropped.
    const auto day = floor<days>(value);
    const year_month_day date{day};
    const hh_mm_ss time{floor<seconds>(value - day)};
    const int length = std::snprintf(
        text, sizeof text, "%02u/%02u/%04d %02d:%02d:%02d", static_cast<unsigned>(date.month()),
        static_cast<unsigned>(date.day()), static_cast<int>(date.year()), static_cast<int>(time.hours().count()),
        static_cast<int>(time.minutes().count()), static_cast<int>(time.seconds().count()));
    // snprintf returns the length it wanted, which can exceed the buffer, so it is capped at 31,
    // the room left beside the terminator. A negative result gives an empty text; an ordinary date
    // takes 19 characters.
    return std::string_view(text, length > 0 ? std::min<std::size_t>(static_cast<std::size_t>(length), 31) : 0);
}

std::string SnapShot::TimeStampToString(const LocalDateTime& value) {
    char text[32];
    // Copied into a string because the buffer ends with this function.
    return std::string(TimeStampText(value, text));
}

// Tells two layouts apart by their length and separators, then checks the digits and the calendar.
// The length is tested first, which keeps the fixed positions within the text.
std::optional<LocalDateTime> SnapShot::ParseTimeStamp(std::string_view text) {
    // MM/dd/yyyy HH:mm:ss
    if (text.size() == 19 && text[2] == '/' && text[5] == '/' && text[10] == ' ' && text[13] == ':' &&
        text[16] == ':') {
        const auto month = TwoDigits(text, 0), day = TwoDigits(text, 3), year = FourDigits(text, 6);
        const auto hour = TwoDigits(text, 11), minute = TwoDigits(text, 14), second = TwoDigits(text, 17);
        if (!month || !day || !year || !hour || !minute || !second) return std::nullopt;
        return MakeDateTime(*year, *month, *day, *hour, *minute, *second);
    }
    // yyyy-MM-ddTHH:mm:ss[.fffffff][zone]: the form other JSON writers give a date.
    if (text.size() >= 19 && text[4] == '-' && text[7] == '-' && text[10] == 'T' && text[13] == ':' &&
        text[16] == ':') {
        // The layout has the same 19 leading characters with or without a fraction or zone, and
        // nothing after them is read: 2024-03-05T10:20:30+02:00 gives 10:20:30.
        const auto year = FourDigits(text, 0), month = TwoDigits(text, 5), day = TwoDigits(text, 8);
        const auto hour = TwoDigits(text, 11), minute = TwoDigits(text, 14), second = TwoDigits(text, 17);
        if (!month || !day || !year || !hour || !minute || !second) return std::nullopt;
        return MakeDateTime(*year, *month, *day, *hour, *minute, *second);
    }
    return std::nullopt;
}

std::string SnapShot::ToJson(bool indented) const {
    std::string out;
    WriteJson(out, Coins, Gems, TimeStamp, PlayerData, PlayerName, indented);
    return out;
}

// Takes the values one by one, so a caller can save its live data without first copying it into a
// SnapShot. playerName must not point into out, which is cleared before anything is written.
void SnapShot::WriteJson(std::string& out, int coins, int gems, const Common::MyTimeUtils::LocalDateTime& timeStamp,
                         const ::PlayerData& playerData, std::string_view playerName, bool indented) {
    Writer w(out, indented);
    w.BeginObject();
    w.Key("Coins");
    w.Int(coins);
    w.Key("Gems");
    w.Int(gems);
    w.Key("TimeStamp");
    // Must live until String has copied the text, since TimeStampText returns a view into it.
    char stamp[32];
    w.String(TimeStampText(timeStamp, stamp));
    w.Key("PlayerData");
    WritePlayerData(w, playerData);
    w.Key("PlayerName");
    w.String(playerName);
    w.EndObject();
}

// Returns either a complete snapshot or nothing; a partly read one is never handed out. The error
// pointer may be null, and on success its text is left as it was.
std::optional<SnapShot> SnapShot::FromJson(std::string_view json, std::string* error) {
    const auto fail = [error](std::string reason) -> std::optional<SnapShot> {
        if (error) *error = std::move(reason);
        return std::nullopt;
    };
    // The shared reader bounds the nesting before parsing and never throws.
    std::string parseError;
    const std::optional<Json> parsed = engine::JsonFile::Parse(std::string(json), parseError);
    if (!parsed) return fail(parseError);
    const Json& doc = *parsed;
    if (!doc.is_object()) return fail("the snapshot is not a JSON object");

    Reader read;
    SnapShot snapshot;
    // The order of the members in the text doesn't matter, and those that are missing keep the
    // values of a new SnapShot.
    for (const auto& [key, element] : doc.items()) {
        if (key == "Coins") {
            // The result can be ignored here and in the branches below because Reader remembers
            // the fault, which is tested at the end of each pass.
            read.Int(element, key, snapshot.Coins);
        } else if (key == "Gems") {
            read.Int(element, key, snapshot.Gems);
        } else if (key == "TimeStamp") {
            // Null is refused here, unlike for PlayerData and PlayerName, where it reads as empty.
            if (!element.is_string()) {
                read.Fail(key, "expected a date-time text");
            } else if (const auto stamp = ParseTimeStamp(element.get_ref<const std::string&>())) {
                snapshot.TimeStamp = *stamp;
            } else {
                read.Fail(key, "not a date-time");
            }
        } else if (key == "PlayerData") {
            read.Player(element, key, snapshot.PlayerData);
        } else if (key == "PlayerName") {
            read.String(element, key, snapshot.PlayerName);
        }
        if (read.Failed()) return fail(read.Error());
    }
    return snapshot;
}
