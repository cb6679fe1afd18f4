/*
 * Describes materials to the data reader, numbers them in order of creation and stores their named
 * numbers. Those numbers sit in a small unsorted list searched from the front, so if a file
 * repeats a name, the first entry is the one read and set.
 */
#include "engine/graphics/Material.h"

#include "engine/scene/Fields.h"

namespace engine {

void MaterialFloat::Describe(Fields<MaterialFloat>& f) {
    f("name", &MaterialFloat::name);
    f("value", &MaterialFloat::value);
}

std::uint64_t Material::MadeNumber::Next() {
    // Materials are made on the game's thread only.
    static std::uint64_t made = 0;
    // The first material gets 1, so 0 is never handed out.
    return ++made;
}

void Material::Describe(Fields<Material>& f) {
    f("name", &Material::name);
    f("color", &Material::color);
    f("mainTexture", &Material::mainTexture);
    f("mainTextureOffset", &Material::mainTextureOffset);
    f("mainTextureScale", &Material::mainTextureScale);
    f("blendTexture", &Material::blendTexture);
    f("vertexColors", &Material::vertexColors);
    f("transparent", &Material::transparent);
    f("unlit", &Material::unlit);
    f("fog", &Material::fog);
    f("doubleSided", &Material::doubleSided);
    f("renderQueue", &Material::renderQueue);
    f("floats", &Material::floats);
}

bool Material::HasProperty(std::string_view property) const {
    for (const MaterialFloat& p : floats)
        if (p.name == property) return true;
    return false;
}

// A stored 0 and a missing number look alike here; HasProperty tells them apart.
float Material::GetFloat(std::string_view property) const {
    for (const MaterialFloat& p : floats)
        if (p.name == property) return p.value;
    return 0.0f;
}

void Material::SetFloat(std::string_view property, float value) {
    for (MaterialFloat& p : floats) {
        if (p.name == property) {
            p.value = value;
            return;
        }
    }
    // Growing the list may move its entries, so don't hold pointers into floats across a first
    // set.
    floats.push_back({std::string(property), value});
}

}  // namespace engine
