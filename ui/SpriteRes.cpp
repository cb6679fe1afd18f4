#include "ui/SpriteRes.h"

#include "engine/scene/Fields.h"

namespace Common {

SpriteRes* SpriteRes::Instance = nullptr;

void SpriteRes::Describe(engine::Fields<SpriteRes>& f) {
    f("m_SpCoin", &SpriteRes::m_SpCoin);
    f("m_SpGem", &SpriteRes::m_SpGem);
}

void SpriteRes::Awake() { Instance = this; }

void SpriteRes::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

}  // namespace Common
