#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace engine {
template <class T>
class Fields;
class GameObject;
}  // namespace engine

/// A piece of the map's path from one button to the next, open or closed.
class LevelButtonConnector : public engine::Behaviour {
public:
    static void Describe(engine::Fields<LevelButtonConnector>& f);

    engine::Ref<engine::GameObject> pathIsOpenParent;
    engine::Ref<engine::GameObject> pathIsClosedParent;

    void SetPathIsOpen(bool opened);
    /// The look last set.
    bool IsOpen() const { return open_; }

private:
    bool open_ = false;
};
