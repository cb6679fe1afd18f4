/*
 * Reads a JSON book of level scripts into two maps, the parsed scripts and their texts, filled
 * together so that an index is found in both or in neither. Load reads the file and hands its text
 * to Parse, which stops at the first fault and returns no partial book.
 */
#include "tools/levelcheck/ScriptBook.h"

#include <charconv>
#include <fstream>
#include <nlohmann/json.hpp>

std::optional<ScriptBook> ScriptBook::Parse(const std::string& text, std::string& error) {
    if (text.size() > MaxBytes) {
        error = "larger than " + std::to_string(MaxBytes) + " bytes";
        return std::nullopt;
    }
    // The false turns exceptions off, so malformed text comes back as a discarded value.
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded()) {
        error = "not JSON";
        return std::nullopt;
    }
    if (!doc.is_object() || !doc.contains("scripts") || !doc["scripts"].is_object()) {
        error = "expected an object with an object \"scripts\"";
        return std::nullopt;
    }
    ScriptBook book;
    for (const auto& [key, value] : doc["scripts"].items()) {
        int index = -1;
        const auto [end, ec] = std::from_chars(key.data(), key.data() + key.size(), index);
        // The number must fill the whole key: "3a", " 3" and "" are refused, as is "-1".
        if (ec != std::errc() || end != key.data() + key.size() || index < 0) {
            error = "\"" + key + "\" is not a level index";
            return std::nullopt;
        }
        if (!value.is_string()) {
            error = "the script of level " + key + " is not a string";
            return std::nullopt;
        }
        std::string why;
        auto script = DriveScript::Parse(value.get<std::string>(), why);
        if (!script) {
            error = "level " + key + ": " + why;
            return std::nullopt;
        }
        book.scripts_.emplace(index, std::move(*script));
        book.texts_.emplace(index, value.get<std::string>());
    }
    if (doc.contains("allCoins")) {
        const nlohmann::json& marked = doc["allCoins"];
        if (!marked.is_array()) {
            error = "\"allCoins\" is not a list of level indices";
            return std::nullopt;
        }
        for (const auto& index : marked) {
            // The type is tested before the value is read. Find needs the scripts in place, so
            // this block must follow the loop above.
            if (!index.is_number_integer() || index.get<long long>() < 0 || !book.Find(index.get<int>())) {
                error = "\"allCoins\" holds " + index.dump() + ", not a level index with a script";
                return std::nullopt;
            }
            book.allCoins_.insert(index.get<int>());
        }
    }
    return book;
}

std::optional<ScriptBook> ScriptBook::Load(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot open";
        return std::nullopt;
    }
    std::string text;
    char buffer[8192];
    // The last, short read fails but still leaves its bytes in gcount, which the second test picks
    // up.
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        text.append(buffer, static_cast<std::size_t>(in.gcount()));
        // Reading can stop once past the bound, because Parse then refuses the text for its size.
        if (text.size() > MaxBytes) break;
    }
    auto book = Parse(text, error);
    if (!book) error = path + ": " + error;
    return book;
}

// The pointer leads into the book and must not outlive it.
const DriveScript* ScriptBook::Find(int levelIndex) const {
    const auto it = scripts_.find(levelIndex);
    return it == scripts_.end() ? nullptr : &it->second;
}

const std::string* ScriptBook::Text(int levelIndex) const {
    const auto it = texts_.find(levelIndex);
    return it == texts_.end() ? nullptr : &it->second;
}
