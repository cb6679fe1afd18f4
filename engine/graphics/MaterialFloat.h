#pragma once

#include <string>

namespace engine {

template <class T>
class Fields;

/// One named number of a material ("_Offset" = 0.25).
struct MaterialFloat {
    static void Describe(Fields<MaterialFloat>& f);

    std::string name;
    float value = 0.0f;
};

}  // namespace engine
