#pragma once

#include "engine/scene/Behaviour.h"

/// Kept from the online layer so that scenes naming it still load; it has no behaviour.
class QuestManager : public engine::Behaviour {
public:
    /// The latest created manager.
    static QuestManager* Instance;

protected:
    void Awake() override;
    void OnDestroy() override;
};
