#pragma once

#include <exception>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

/// Records to and from JSON, and the packaged JSON text resources under
/// "Json/". A record maps through its own ToJson / FromJson when it has them
/// (the profile's records), else through nlohmann's to_json / from_json.
class JsonHelpers {
public:
    /// The folder of the packaged JSON resources, with a closing separator.
    static std::string Path();
    /// Path() + fileName + ".json".
    static std::string GetPath(std::string_view fileName);

    /// Pretty-printed.
    template <class T>
    static std::string Serialize(const T& data) {
        if constexpr (requires { data.ToJson(true); }) {
            return data.ToJson(true);
        } else {
            return nlohmann::ordered_json(data).dump(2);
        }
    }

    /// The record, or none after logging the text and "Error getting json: " with the
    /// reason (after `source`, the file the text came from, when one is given).
    template <class T>
    static std::optional<T> DeserializeObject(std::string_view json, std::string_view source = {}) {
        std::string error;
        if constexpr (requires { T::FromJson(json, &error); }) {
            if (std::optional<T> record = T::FromJson(json, &error)) return record;
        } else {
            try {
                return nlohmann::json::parse(json).get<T>();
            } catch (const std::exception& e) {
                error = e.what();
            }
        }
        LogFailure(json, source.empty() ? error : std::string(source) + ": " + error);
        return std::nullopt;
    }

    /// The record in the resource "Json/" + fileName; defaultValue when it is missing or unreadable.
    template <class T>
    static T GetDataFromJsonJson(std::string_view fileName, T defaultValue) {
        const std::optional<std::string> text = ReadResource(fileName);
        if (!text) return defaultValue;
        std::optional<T> record = DeserializeObject<T>(*text, GetPath(fileName));
        return record ? std::move(*record) : std::move(defaultValue);
    }

    /// The text of the resource "Json/" + fileName; "" when it is missing or unreadable.
    static std::string GetJsonStringFromFile(std::string_view fileName);

    /// Packaged resources are read-only: nothing is written.
    template <class T>
    static void SaveJson(const T&, std::string_view) {}

private:
    static std::optional<std::string> ReadResource(std::string_view fileName);
    static void LogFailure(std::string_view json, const std::string& error);
};
