#pragma once

#include <string>
#include <utility>
#include <vector>

namespace engine {

/// What a class's data check found wrong with a freshly read object: each
/// issue names the field it is about. A class opts in with
///
///     static void CheckData(const Platform& self, engine::DataIssues& issues);
///
/// which the scene reader runs once every field of the file is read (so that
/// references resolve); any issue refuses the file like a bad field value.
class DataIssues {
public:
    void Field(std::string field, std::string message) { issues_.emplace_back(std::move(field), std::move(message)); }
    const std::vector<std::pair<std::string, std::string>>& All() const { return issues_; }
    bool Empty() const { return issues_.empty(); }

private:
    std::vector<std::pair<std::string, std::string>> issues_;
};

}  // namespace engine
