/*
 * Dresses a text and its shadow from the skin of its type, when the base class calls OnSkinUI on
 * Awake. Either component may be absent; the other is still skinned.
 */
#include "ui/FlexibleUIText.h"

#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Text.h"

void FlexibleUIText::Describe(engine::Fields<FlexibleUIText>& f) {
    // Brings in flexibleUiData, without which no skin could be looked up.
    f.Base<FlexibleUI>();
    f("textType", &FlexibleUIText::textType);
}

void FlexibleUIText::OnSkinUI() {
    text = GetComponent<engine::Text>();
    shadow = GetComponent<engine::Shadow>();
    const FlexibleTextData* skin = flexibleUiData ? flexibleUiData->GetTextData(textType) : nullptr;
    if (!skin) return;
    if (engine::Text* t = text.Get()) {
        if (skin->font) t->font = skin->font;
        t->color = skin->fontColor;
        t->fontStyle = skin->fontStyle;
    }
    if (engine::Shadow* s = shadow.Get()) {
        s->SetEnabled(skin->useShadow);
        s->effectColor = skin->shadowColor;
        s->effectDistance = skin->shadowDistance;
    }
}
