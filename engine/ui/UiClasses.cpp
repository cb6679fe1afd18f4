#include "engine/ui/UiClasses.h"

#include "engine/scene/ClassRegistry.h"

namespace engine {

void UiClasses::Register() {}

}  // namespace engine
