#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/io/NrbfClassShape.h"
#include "engine/io/NrbfValue.h"

namespace engine {

/// A class instance of a binary object graph: its shape and one value per
/// member, in the shape's order.
class NrbfObject {
public:
    NrbfObject(std::shared_ptr<const NrbfClassShape> shape, std::vector<NrbfValue> values)
        : shape_(std::move(shape)), values_(std::move(values)) {}

    const NrbfClassShape& Shape() const { return *shape_; }
    const std::shared_ptr<const NrbfClassShape>& SharedShape() const { return shape_; }
    const std::vector<NrbfValue>& Values() const { return values_; }
    /// The value of the member with that name, or null when the class has none.
    const NrbfValue* Member(std::string_view name) const;

private:
    std::shared_ptr<const NrbfClassShape> shape_;
    std::vector<NrbfValue> values_;
};

}  // namespace engine
