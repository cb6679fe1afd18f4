#include "engine/graphics/MeshFilter.h"

#include "engine/scene/Fields.h"

namespace engine {

void MeshFilter::Describe(Fields<MeshFilter>& f) { f("sharedMesh", &MeshFilter::sharedMesh); }

}  // namespace engine
