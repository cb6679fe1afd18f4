#pragma once

#include <string>

/// The name label over a car (the in-game widget `CarCanvas` above the
/// vehicles), as a ghost car finds it among its car model's objects and
/// names it.
class ICarLabel {
public:
    /// Shows the label with the name and the flag of the country code.
    virtual void SetNameAndFlag(const std::string& name, const std::string& flag) = 0;
    /// Shows the label with the name only.
    virtual void SetOnlyName(const std::string& name) = 0;

protected:
    ~ICarLabel() = default;
};
