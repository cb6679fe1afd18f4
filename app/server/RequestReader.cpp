/*
 * Turns a raw request body into a typed struct, or gives nothing and leaves the reason in `error`.
 * Each reader passes through the same stages: size check, percent-decoding, JSON parsing, then a
 * comparison of the members against a fixed list of names and kinds. Only after that list has
 * matched are values read out by name, because the const lookups used here require the key to
 * exist. Range rules that a kind can't express, such as a score not being negative, come last in
 * the individual reader. Nothing is kept between calls.
 */
#include "app/server/RequestReader.h"

#include <chrono>
#include <climits>
#include <cmath>
#include <initializer_list>
#include <utility>

namespace server {

namespace {

using nlohmann::json;

enum class Kind { Id, Int, Bool, Number, String, Name, Object, MatchId, MatchIds };

struct Member {
    const char* name;
    Kind kind;
};

// Gives 0 to 15 for a hex digit in either case; -1 is outside that range, so callers can test for
// a negative result.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The unsigned test has to come first. A parsed 18446744073709551615 is held unsigned, and read as
// a signed 64-bit number it would turn into -1 and pass the range test. Numbers held as floating
// point, such as 1.0, are refused.
bool IsInt32(const json& v) {
    if (v.is_number_unsigned()) return v.get<std::uint64_t>() <= static_cast<std::uint64_t>(INT_MAX);
    if (v.is_number_integer()) {
        const auto n = v.get<std::int64_t>();
        return n >= INT_MIN && n <= INT_MAX;
    }
    return false;
}

// The type test stands before each get_ref, which throws when the value isn't a string.
bool Fits(const json& v, Kind kind) {
    switch (kind) {
        case Kind::Id:
            return v.is_string() && RequestReader::IsId(v.get_ref<const std::string&>());
        case Kind::Int:
            return IsInt32(v);
        case Kind::Bool:
            return v.is_boolean();
        case Kind::Number:
            return v.is_number() && std::isfinite(v.get<double>());
        case Kind::String:
            return v.is_string();
        case Kind::Name: {
            if (!v.is_string()) return false;
            // CodePoints gives none for malformed text, so `n` is tested before its value; an
            // empty name fails the lower limit.
            const auto n = RequestReader::CodePoints(v.get_ref<const std::string&>());
            return n && *n >= 1 && *n <= RequestReader::kMaxNameLength;
        }
        case Kind::Object:
            return v.is_object();
        case Kind::MatchId:
            return v.is_string() && RequestReader::IsMatchId(v.get_ref<const std::string&>());
        case Kind::MatchIds:
            // Exactly three entries are required here, which is what lets DailyRankRequest index 0
            // to 2 without checking again.
            if (!v.is_array() || v.size() != 3) return false;
            for (const json& e : v)
                if (!Fits(e, Kind::MatchId)) return false;
            return true;
    }
    return false;
}

/// Exactly these members, each of its kind.
bool Exactly(const json& object, std::initializer_list<Member> members, const std::string& where, std::string& error) {
    if (!object.is_object()) {
        error = where + " is not an object";
        return false;
    }
    // Stops at the first missing or misfitting member, so `error` names just one problem even when
    // there are several.
    for (const Member& m : members) {
        const auto it = object.find(m.name);
        if (it == object.end()) {
            error = where + " lacks \"" + m.name + "\"";
            return false;
        }
        if (!Fits(*it, m.kind)) {
            error = where + " has a bad \"" + m.name + "\"";
            return false;
        }
    }
    // Every listed name has been found by now, and the names in a list are distinct, so a
    // differing size can only mean extra members. With 2 listed and 3 present, one is unknown and
    // the body is refused.
    if (object.size() != members.size()) {
        error = where + " has members it should not have";
        return false;
    }
    return true;
}

// The shared front half of the readers. A result means each listed member exists and has its kind,
// so callers may use operator[] and get without testing again.
std::optional<json> Checked(std::string_view body, std::initializer_list<Member> members, std::string& error) {
    auto j = RequestReader::Parse(body, error);
    if (!j || !Exactly(*j, members, "the body", error)) return std::nullopt;
    return j;
}

// Call it only on an object that passed a list holding both kName and kPlayer; the const
// operator[] has no defined result for an absent key.
RequestReader::Identity WhoOf(const json& j) {
    return {j["platformName"].get<std::string>(), j["platformID"].get<std::string>()};
}

constexpr Member kName{"platformName", Kind::Id};
constexpr Member kPlayer{"platformID", Kind::Id};

}  // namespace

// For example, "%41" gives 4 * 16 + 1 = 65, the letter A. A plus sign is copied as it is, not
// turned into a space. The output is never longer than the input, so the one reservation is
// enough.
std::optional<std::string> RequestReader::PercentDecode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out.push_back(text[i]);
            continue;
        }
        // Both digits must lie inside the text: "%4" has size 2, and 0 + 2 >= 2 refuses it before
        // text[i + 2] is read.
        if (i + 2 >= text.size()) return std::nullopt;
        const int hi = HexValue(text[i + 1]), lo = HexValue(text[i + 2]);
        if (hi < 0 || lo < 0) return std::nullopt;
        out.push_back(static_cast<char>(hi * 16 + lo));
        // Skips the two digits; the loop's own step then moves past the percent sign's position.
        i += 2;
    }
    return out;
}

std::optional<nlohmann::json> RequestReader::Parse(std::string_view wireBody, std::string& error) {
    // Checked before decoding so that an oversized body is never copied. This limit allows for
    // full escaping, so an unescaped body of 2 MiB gets past it and is caught by the second check,
    // on the decoded size.
    if (wireBody.size() > kMaxWireBytes) {
        error = "the body is larger than 1 MiB";
        return std::nullopt;
    }
    const auto text = PercentDecode(wireBody);
    if (!text) {
        error = "the body's escaping is broken";
        return std::nullopt;
    }
    if (text->size() > kMaxBodyBytes) {
        error = "the body is larger than 1 MiB";
        return std::nullopt;
    }
    // With exceptions turned off, a syntax error comes back as a discarded value, which must be
    // tested before anything else is done with it.
    json j = json::parse(*text, nullptr, false);
    if (j.is_discarded()) {
        error = "the body is not JSON";
        return std::nullopt;
    }
    if (!j.is_object()) {
        error = "the body is not a JSON object";
        return std::nullopt;
    }
    return j;
}

std::optional<RequestReader::Identity> RequestReader::Login(std::string_view body, std::string& error) {
    const auto j = Checked(body, {kName, kPlayer}, error);
    if (!j) return std::nullopt;
    return WhoOf(*j);
}

std::optional<RequestReader::Upload> RequestReader::UploadGameData(std::string_view body, std::string& error) {
    const auto j = Checked(
        body, {{"dataVersion", Kind::Int}, kName, kPlayer, {"clearOrder", Kind::Int}, {"gameData", Kind::Object}},
        error);
    if (!j) return std::nullopt;
    const json& game = (*j)["gameData"];
    // The order matters: the first check proves that "snapShot" exists and is an object, and ||
    // stops there on failure, so the second never looks up an absent key. The contents of
    // "PlayerData" aren't checked beyond its being an object.
    if (!Exactly(game,
                 {{"EventId", Kind::Int},
                  {"EventUserDataIndex0", Kind::Int},
                  {"EventUserDataIndex1", Kind::Int},
                  {"EventUserDataIndex2", Kind::Int},
                  {"HasUnlockCupTutorialShowed", Kind::Bool},
                  {"HasUnlockEventTutorialShowed", Kind::Bool},
                  {"HasUnlockEndlessTutorialShowed", Kind::Bool},
                  {"HasUpgradeTutorialShowed", Kind::Bool},
                  {"HasReviveTutorialShowed", Kind::Bool},
                  {"LatestOpenedEventIndex", Kind::Int},
                  {"CurrentGlobalOrderNumber", Kind::Int},
                  {"ColumnsUnlocked", Kind::Int},
                  {"snapShot", Kind::Object}},
                 "gameData", error) ||
        !Exactly(game["snapShot"],
                 {{"Coins", Kind::Int},
                  {"Gems", Kind::Int},
                  {"TimeStamp", Kind::String},
                  {"PlayerData", Kind::Object},
                  {"PlayerName", Kind::String}},
                 "gameData.snapShot", error)) {
        return std::nullopt;
    }
    const int version = (*j)["dataVersion"].get<int>();
    const int clearOrder = (*j)["clearOrder"].get<int>();
    // Kind::Int admits any 32-bit value, so the narrower ranges are enforced here.
    if (version < 0 || (clearOrder != 0 && clearOrder != 1)) {
        error = "the body has a bad \"dataVersion\" or \"clearOrder\"";
        return std::nullopt;
    }
    // Only the "gameData" object is serialised again; the version, the clear order and the
    // identity travel as separate fields.
    return Upload{WhoOf(*j), version, clearOrder, game.dump()};
}

std::optional<RequestReader::Identity> RequestReader::EndlessRank(std::string_view body, std::string& error) {
    // The body has the same two members as a login, so a change to Login's list changes this
    // request too.
    return Login(body, error);
}

std::optional<RequestReader::EndlessScore> RequestReader::UploadEndlessRank(std::string_view body, std::string& error) {
    const auto j = Checked(body, {kName, kPlayer, {"score", Kind::Int}, {"playerName", Kind::Name}}, error);
    if (!j) return std::nullopt;
    const int score = (*j)["score"].get<int>();
    if (score < 0) {
        error = "the body has a bad \"score\"";
        return std::nullopt;
    }
    return EndlessScore{WhoOf(*j), score, (*j)["playerName"].get<std::string>()};
}

std::optional<RequestReader::DailyRank> RequestReader::DailyRankRequest(std::string_view body, std::string& error) {
    const auto j = Checked(body, {kName, kPlayer, {"matchId", Kind::MatchIds}}, error);
    if (!j) return std::nullopt;
    DailyRank r{WhoOf(*j), {}};
    // Keeps the order of the request, which ServerStore::DailyPlaces follows in its answer.
    for (std::size_t i = 0; i < 3; ++i) r.matchIds[i] = (*j)["matchId"][i].get<std::string>();
    return r;
}

std::optional<RequestReader::DailyResult> RequestReader::UploadDailyRank(std::string_view body, std::string& error) {
    const auto j =
        Checked(body, {{"time", Kind::Number}, {"win", Kind::Int}, {"matchId", Kind::MatchId}, kName, kPlayer}, error);
    if (!j) return std::nullopt;
    const double time = (*j)["time"].get<double>();
    const int win = (*j)["win"].get<int>();
    // A race lasts minutes; a day is already far beyond any.
    if (time < 0 || time > 86400 || (win != 0 && win != 1)) {
        error = "the body has a bad \"time\" or \"win\"";
        return std::nullopt;
    }
    // `win` is known to be 0 or 1 here, so the comparison loses nothing.
    return DailyResult{WhoOf(*j), time, win == 1, (*j)["matchId"].get<std::string>()};
}

bool RequestReader::IsId(std::string_view text) {
    if (text.empty() || text.size() > kMaxIdLength) return false;
    for (const char c : text) {
        const bool ok =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
        if (!ok) return false;
    }
    return true;
}

bool RequestReader::IsMatchId(std::string_view text) {
    const std::size_t at = text.find('@');
    // The first @ must follow eight date digits. Sizes 10 to 15 then leave 1 to 6 digits for the
    // number; "20240229@7" has size 10.
    if (at != 8 || text.size() < 10 || text.size() > 15) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (i == at) continue;
        // A second @ is refused here, since only the first one is skipped.
        if (text[i] < '0' || text[i] > '9') return false;
    }
    // Needs digits throughout the range, which the loop above has established. It is used on at
    // most four of them, so the int can't overflow.
    const auto number = [&](std::size_t from, std::size_t count) {
        int n = 0;
        for (std::size_t i = from; i < from + count; ++i) n = n * 10 + (text[i] - '0');
        return n;
    };
    using namespace std::chrono;
    const year_month_day date{year{number(0, 4)}, month{static_cast<unsigned>(number(4, 2))},
                              day{static_cast<unsigned>(number(6, 2))}};
    // ok() knows month lengths and leap years: 20240229 passes, 20230229 doesn't.
    return date.ok() && number(0, 4) >= 2000;
}

std::optional<std::size_t> RequestReader::CodePoints(std::string_view text) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < text.size(); ++count) {
        const auto c = static_cast<unsigned char>(text[i]);
        // The lead byte gives the sequence length, with 0 for a byte that can't start one. For C3
        // A9, 0xC3 >> 5 is 6, so the length is 2; 0xA9 >> 6 is 2, a proper continuation, and the
        // pair counts as one.
        const std::size_t length = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        // Refuses a sequence cut off by the end of the text before its continuation bytes are
        // read.
        if (length == 0 || i + length > text.size()) return std::nullopt;
        for (std::size_t k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(text[i + k]) >> 6) != 0x2) return std::nullopt;
        i += length;
    }
    return count;
}

}  // namespace server
