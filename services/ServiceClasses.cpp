#include "services/ServiceClasses.h"

#include "engine/scene/ClassRegistry.h"
#include "services/DonotDestroy.h"

void ServiceClasses::Register() { engine::ClassRegistry::Register<Common::DonotDestroy>("DonotDestroy"); }
