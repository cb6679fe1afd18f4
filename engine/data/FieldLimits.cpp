#include "engine/data/FieldLimits.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "engine/data/LoadContext.h"

namespace engine {
namespace {

std::string Number(double v) {
    char text[32];
    // Whole numbers in full (a count of 2147483647 reads as such), others short.
    if (v == std::floor(v) && std::fabs(v) < 1e15) {
        std::snprintf(text, sizeof text, "%.0f", v);
    } else {
        std::snprintf(text, sizeof text, "%.9g", v);
    }
    return text;
}

// The members at a dotted path: a list on the way stands for each of its elements
// (as "Objects.Distance" for every entry of a list of structs), with its place.
void Collect(const nlohmann::json& at, std::string_view path, std::string where,
             std::vector<std::pair<std::string, const nlohmann::json*>>& out) {
    if (path.empty()) {
        out.emplace_back(std::move(where), &at);
        return;
    }
    if (at.is_array()) {
        for (std::size_t i = 0; i < at.size(); ++i) Collect(at[i], path, where + "[" + std::to_string(i) + "]", out);
        return;
    }
    if (!at.is_object()) return;
    const std::size_t dot = path.find('.');
    const auto it = at.find(std::string(path.substr(0, dot)));
    if (it == at.end()) return;
    Collect(*it, dot == std::string_view::npos ? std::string_view() : path.substr(dot + 1), std::move(where), out);
}

bool Within(const nlohmann::json& v, const FieldLimit& limit, LoadContext& context) {
    const double x = v.get<double>();
    if (x >= limit.min && x <= limit.max) return true;
    context.Error(Number(x) + " is out of range (" + Number(limit.min) + " to " + Number(limit.max) + ")");
    return false;
}

}  // namespace

bool FieldLimits::Check(std::span<const FieldLimit> limits, const nlohmann::json& fields, LoadContext& context) {
    bool ok = true;
    std::vector<std::pair<std::string, const nlohmann::json*>> values;
    for (const FieldLimit& limit : limits) {
        values.clear();
        Collect(fields, limit.field, "", values);
        for (const auto& [where, value] : values) {
            LoadContext::Entry entry(context, "field \"" + std::string(limit.field) + "\"" + where);
            if (value->is_number()) {
                ok = Within(*value, limit, context) && ok;
            } else if (value->is_array() || value->is_object()) {
                // A vector or a list of numbers: each element; other members are the reader's to judge.
                std::size_t i = 0;
                for (const auto& element : *value) {
                    if (element.is_number()) {
                        LoadContext::Entry at(context, "[" + std::to_string(i) + "]");
                        ok = Within(element, limit, context) && ok;
                    }
                    ++i;
                }
            }
        }
    }
    return ok;
}

}  // namespace engine
