/*
 * Forwards to the owning game object without a null check, so a component's constructor is too
 * early for these calls.
 */
#include "engine/scene/Component.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace engine {

Transform& Component::transform() const { return gameObject_->transform(); }
const std::string& Component::Name() const { return gameObject_->Name(); }
bool Component::CompareTag(std::string_view tag) const { return gameObject_->CompareTag(tag); }

}  // namespace engine
