/*
 * Registers the size overrides and the ignore flag under their field names. The component only
 * stores these values; it neither checks them nor computes a layout itself.
 */
#include "engine/ui/LayoutElement.h"

#include "engine/scene/Fields.h"

namespace engine {

void LayoutElement::Describe(Fields<LayoutElement>& f) {
    f("ignoreLayout", &LayoutElement::ignoreLayout);
    f("minWidth", &LayoutElement::minWidth);
    f("minHeight", &LayoutElement::minHeight);
    f("preferredWidth", &LayoutElement::preferredWidth);
    f("preferredHeight", &LayoutElement::preferredHeight);
    f("flexibleWidth", &LayoutElement::flexibleWidth);
    f("flexibleHeight", &LayoutElement::flexibleHeight);
}

}  // namespace engine
