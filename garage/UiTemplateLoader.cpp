/*
 * Instantiates the template under this object's transform, at most once.
 */
#include "garage/UiTemplateLoader.h"

#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

void UiTemplateLoader::Describe(engine::Fields<UiTemplateLoader>& f) { f("uiTemplate", &UiTemplateLoader::uiTemplate); }

engine::GameObject* UiTemplateLoader::EnsureScreen() {
    const engine::Template* t = uiTemplate.Get();
    // A missing template leaves made_ false, so a later call can still succeed; once the copy
    // exists, further calls return null.
    if (made_ || !t || !t->Root()) return nullptr;
    made_ = true;
    return engine::World::Current().Instantiate(*t, &transform());
}
