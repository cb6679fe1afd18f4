#pragma once

#include <string>

#include "engine/scene/Behaviour.h"

namespace engine {
template <class T>
class Fields;
}  // namespace engine

/// Gives the first material of its renderer the pictures of a backdrop: the
/// day look as the main texture and, when named, the night look it blends
/// to. The pictures are PNG files of the resource folder, made by our tools.
class BackdropPicture : public engine::Behaviour {
public:
    static void Describe(engine::Fields<BackdropPicture>& f);

    std::string file;
    std::string blendFile;

protected:
    void Awake() override;
};
