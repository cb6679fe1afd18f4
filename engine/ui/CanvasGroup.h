#pragma once

#include "engine/scene/Behaviour.h"

namespace engine {

template <class T>
class Fields;

/// Fades, locks or makes click-through a whole subtree. Alphas multiply
/// down the tree; a group that ignores its parents starts afresh.
class CanvasGroup final : public Behaviour {
public:
    static void Describe(Fields<CanvasGroup>& f);

    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;
};

}  // namespace engine
