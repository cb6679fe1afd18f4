#include "ui/SuccessAdBonus.h"

#include "engine/scene/Fields.h"
#include "engine/ui/Text.h"

void SuccessAdBonus::Describe(engine::Fields<SuccessAdBonus>& f) {
    f("coinsAmountText", &SuccessAdBonus::coinsAmountText);
    f("gemsAmountText", &SuccessAdBonus::gemsAmountText);
}
