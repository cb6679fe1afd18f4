/*
 * Reads the version from the linked text component and maintains the shared Instance pointer.
 */
#include "core/VersionText.h"

#include "engine/scene/Fields.h"
#include "engine/ui/Text.h"

VersionText* VersionText::Instance = nullptr;

void VersionText::Describe(engine::Fields<VersionText>& f) { f("_text", &VersionText::_text); }

std::string VersionText::GetVersionString() const { return _text ? _text->text : std::string(); }

void VersionText::OnDestroy() {
    // A later instance may have taken the pointer; it then stays.
    if (Instance == this) Instance = nullptr;
}
