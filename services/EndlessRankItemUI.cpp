/*
 * Writes one board entry into the row's labels and remembers which list index it stands for. The
 * same object is refilled for other entries, so SetData must set everything that can differ
 * between them.
 */
#include "services/EndlessRankItemUI.h"

#include <string>

#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Common {

void EndlessRankItemUI::Describe(engine::Fields<EndlessRankItemUI>& f) {
    f("m_lbRank", &EndlessRankItemUI::m_lbRank);
    f("m_lbName", &EndlessRankItemUI::m_lbName);
    f("m_lbScore", &EndlessRankItemUI::m_lbScore);
    f("m_imgBg", &EndlessRankItemUI::m_imgBg);
}

engine::RectTransform* EndlessRankItemUI::RT() { return gameObject().GetComponent<engine::RectTransform>(); }

void EndlessRankItemUI::SetData(const RankItemData& data, int index, int myRank) {
    // The index is the zero-based list position, by which the manager decides whether a scrolled
    // row can stay.
    m_Index = index;
    if (engine::Text* rank = m_lbRank.Get()) rank->text = std::to_string(data.rank);
    if (engine::Text* name = m_lbName.Get()) {
        name->supportRichText = false;
        name->text = data.name;
    }
    if (engine::Text* score = m_lbScore.Get()) score->text = std::to_string(data.score);
    if (engine::Image* bg = m_imgBg.Get()) bg->SetEnabled(data.rank == myRank);
}

}  // namespace Common
