#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "services/RankItemData.h"

namespace engine {
template <class T>
class Fields;
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace Common {

/// One row of the endless board's list; rows are recycled as the list scrolls.
class EndlessRankItemUI : public engine::Behaviour {
public:
    static void Describe(engine::Fields<EndlessRankItemUI>& f);

    engine::Ref<engine::Text> m_lbRank;
    engine::Ref<engine::Text> m_lbName;
    engine::Ref<engine::Text> m_lbScore;
    engine::Ref<engine::Image> m_imgBg;

    int Index() const { return m_Index; }
    engine::RectTransform* RT();
    /// Writes the row; its highlight is on exactly for the player's own place.
    /// Names are shown as sent: tags in them are text, not markup.
    void SetData(const RankItemData& rankItemDataData, int index, int myRank);

private:
    int m_Index = -1;
};

}  // namespace Common
