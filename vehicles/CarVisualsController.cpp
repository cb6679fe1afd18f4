/*
 * Turns one stored index per part kind into the models, materials and meshes shown on a car.
 * Initialize fills the indices from the stored choice, the test drive and the given part ids, and
 * SetCarPart changes one; both then run SetVisuals, which reapplies all kinds. Kinds backed by
 * catalogue templates instantiate a model when it is first needed, keep it in a map by index and
 * from then on toggle it, while spoilers and the built-in tyres toggle objects the car already
 * has. The body renderer is found lazily and its first material is what painted parts share.
 */
#include "vehicles/CarVisualsController.h"

#include "core/CarDataManager.h"
#include "core/CarPartInfo.h"
#include "core/ExtensionMehtods.h"
#include "core/GameData.h"
#include "core/TestDriveState.h"
#include "engine/anim/Animator.h"
#include "engine/graphics/MeshFilter.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "vehicles/CarBodyModel.h"
#include "vehicles/CarEffectController.h"
#include "vehicles/CarPartPaintJobChanger.h"

using engine::GameObject;
using engine::Transform;

namespace {
// The kinds Initialize loads; a kind left out here would keep its previous index.
constexpr CarPart kKinds[] = {CarPart::Engine, CarPart::Paintjob,     CarPart::Spoiler,     CarPart::Exhaust,
                              CarPart::Tire,   CarPart::HoodOrnament, CarPart::FrontBumper, CarPart::Accessories};

// A ref that resolves to null is skipped, so callers can pass lists with empty slots.
void Show(const engine::Ref<GameObject>& ref, bool shown) {
    if (GameObject* go = ref.Get()) go->SetActive(shown);
}
}  // namespace

void CarVisualsController::TireReferences::Describe(engine::Fields<TireReferences>& f) {
    f("array", &TireReferences::array);
}

// Pairs each field with a text key, so renaming a member does not rename its key. The model maps
// and the creation counter are not listed; they are filled at run time.
void CarVisualsController::Describe(engine::Fields<CarVisualsController>& f) {
    using C = CarVisualsController;
    f("CarType", &C::CarType);
    f("currentEngine", &C::currentEngine);
    f("currentPaintjob", &C::currentPaintjob);
    f("currentSpoiler", &C::currentSpoiler);
    f("currentExhaust", &C::currentExhaust);
    f("currentTires", &C::currentTires);
    f("currentHoodOrnament", &C::currentHoodOrnament);
    f("currentFrontBumper", &C::currentFrontBumper);
    f("currentAccessories", &C::currentAccessories);
    f("EngineParent", &C::EngineParent);
    f("HoodOrnamentParent", &C::HoodOrnamentParent);
    f("FrontBumperParent", &C::FrontBumperParent);
    f("AccessoriesParent", &C::AccessoriesParent);
    f("PaintJobParent", &C::PaintJobParent);
    f("WheelParents", &C::WheelParents);
    f("ExhaustFlamesParent", &C::ExhaustFlamesParent);
    f("EngineParents", &C::EngineParents);
    f("Spoilers", &C::Spoilers);
    f("Tires", &C::Tires);
    f("CarMeshRenderer", &C::CarMeshRenderer);
    f("CarMesh", &C::CarMesh);
    f("Materials", &C::Materials);
    f("CarMeshVariantsOrNull", &C::CarMeshVariantsOrNull);
    f("PaintJobExtraPropsOrNull", &C::PaintJobExtraPropsOrNull);
    f("VisualEffectParent", &C::VisualEffectParent);
    f("PalikkaPohja", &C::PalikkaPohja);
    f("UpgradeAnimator", &C::UpgradeAnimator);
}

// Returns a reference so that Initialize and SetCarPart write through the same mapping that
// CurrentIndex reads.
int& CarVisualsController::IndexOf(CarPart part) {
    switch (part) {
        case CarPart::Engine:
            return currentEngine;
        case CarPart::Paintjob:
            return currentPaintjob;
        case CarPart::Spoiler:
            return currentSpoiler;
        case CarPart::Exhaust:
            return currentExhaust;
        case CarPart::Tire:
            return currentTires;
        case CarPart::HoodOrnament:
            return currentHoodOrnament;
        case CarPart::FrontBumper:
            return currentFrontBumper;
        case CarPart::Accessories:
            return currentAccessories;
    }
    // Reached only by a value without a case above; it then reads and writes the engine index.
    return currentEngine;
}

int CarVisualsController::CurrentIndex(CarPart part) const {
    // The cast lets the const reader share the switch; IndexOf itself changes nothing.
    return const_cast<CarVisualsController*>(this)->IndexOf(part);
}

void CarVisualsController::Initialize(Car type, const std::vector<int>& carParts) {
    CarType = type;
    for (const CarPart kind : kKinds) {
        // A test drive replaces only the paint job; the other kinds still load the stored choice.
        IndexOf(kind) = (kind == CarPart::Paintjob && TestDriveState::IsTestDriving)
                            ? TestDriveState::TestDrivePaintjob
                            : CarDataManager::GetCurrentCarPart(type, kind);
    }
    // Given ids are applied after the stored choice and so override it. Parts of another car are
    // skipped, and of two parts of the same kind the later one in the returned list stays.
    if (!carParts.empty())
        if (const CarDataManager* data = CarDataManager::Instance)
            for (const CarPartData& part : data->GetCarPartDatas(carParts))
                if (part.Car == type) IndexOf(part.CarPart) = part.Index;
    SetVisuals();
}

// Stores the index without a range check, since each setter handles a bad one in its own way:
// engines and tyres keep what was shown, spoilers are all hidden, and paint falls back to 0 when
// the car has a body and materials.
void CarVisualsController::SetCarPart(CarPart part, int index) {
    IndexOf(part) = index;
    SetVisuals();
}

void CarVisualsController::SetVisuals() {
    SetEngines();
    SetTires();
    SetSpoilers();
    SetHoodOrnaments();
    SetFrontBumpers();
    SetExhaustFlames();
    SetAccessories();
    // Runs last because it recolours the engine and accessory models already in the maps; an
    // engine made after it would not be handed the material until the next paint pass.
    SetPaintJob();
}

// Null stands for no catalogue, no entry for this car, part and index, or an entry without a
// template; callers need not tell these apart.
const engine::Template* CarVisualsController::TemplateOf(CarPart part, int index) const {
    const CarPartInfo* info = CarPartInfo::Instance;
    if (!info) return nullptr;
    const auto entry = info->GetCarPartInfoContainer(CarType, part, index);
    return entry ? entry->template_.Get() : nullptr;
}

// Without resetScale only the local position and rotation are reset, so the scale that came with
// the template stays.
GameObject* CarVisualsController::Create(const engine::Template& t, Transform* parent, bool resetScale) {
    GameObject* go = engine::World::Current().Instantiate(t, parent);
    if (!go) return nullptr;
    // Counted only after a successful instantiate, so failed attempts do not show in
    // ModelsCreated.
    ++modelsCreated_;
    if (resetScale) {
        ExtensionMehtods::ResetLocalData(go->transform());
    } else {
        go->transform().SetLocalPositionAndRotation(engine::Vector3::zero(), engine::Quaternion::identity());
    }
    return go;
}

namespace {
// Without a data manager the count is 0, which makes the range checks reject every index and sends
// the exhausts to the default flames.
int PartCount(Car car, CarPart part) {
    const CarDataManager* data = CarDataManager::Instance;
    return data ? data->GetNumberOfCarParts(car, part) : 0;
}
}  // namespace

// Makes the model for the index if there is none yet, then shows it and hides the others in the
// map. Every early return comes before the switching loop, so a bad index or a missing template or
// mount leaves the earlier model visible. With engines 0 and 1 already made, asking for 1 creates
// nothing: the loop turns 0 off and 1 on.
void CarVisualsController::SetSingleModel(CarPart part, Transform* mount, int index,
                                          std::map<int, engine::Ref<GameObject>>& models) {
    if (index < 0 || index >= PartCount(CarType, part)) return;
    const engine::Template* t = TemplateOf(part, index);
    if (!t || !mount) return;
    // A key alone is not enough, as its ref may have become empty; the model is then made again
    // under the same index.
    if (!models.contains(index) || !models[index]) {
        GameObject* go = Create(*t, mount, false);
        if (!go) return;
        models[index] = go;
        // SetAccessories can be called on its own with no paint pass after it, so a new accessory
        // is coloured here.
        if (part == CarPart::Accessories)
            if (auto* changer = go->GetComponentInChildren<CarPartPaintJobChanger>(true))
                // The paint index may not be checked yet: the body's own material is the one in use.
                if (const auto material = CarMaterial()) changer->ChangeBasedOnPaintJob(material);
    }
    for (auto& [i, model] : models) Show(model, i == index);
}

void CarVisualsController::SetEngines() {
    SetSingleModel(CarPart::Engine, EngineParent.Get(), currentEngine, engineModels);
}
void CarVisualsController::SetHoodOrnaments() {
    SetSingleModel(CarPart::HoodOrnament, HoodOrnamentParent.Get(), currentHoodOrnament, hoodOrnamentModels);
}
void CarVisualsController::SetFrontBumpers() {
    SetSingleModel(CarPart::FrontBumper, FrontBumperParent.Get(), currentFrontBumper, frontBumperModels);
}
void CarVisualsController::SetAccessories() {
    SetSingleModel(CarPart::Accessories, AccessoriesParent.Get(), currentAccessories, accessoriesModels);
}

void CarVisualsController::SetTires() {
    // Checked before either tyre source is used, so a bad index leaves the present tyres as they
    // are.
    if (currentTires < 0 || currentTires >= PartCount(CarType, CarPart::Tire)) return;
    if (const engine::Template* t = TemplateOf(CarPart::Tire, currentTires)) {
        if (WheelParents.empty()) return;
        // Adds an empty set for a new index; if no mount yields a model it stays empty and the
        // next call tries again.
        auto& models = tireModels[currentTires];
        if (models.empty()) {
            // At most four wheels get a model. Mounts that do not resolve are skipped, so
            // positions in the set need not match positions in WheelParents.
            for (std::size_t w = 0; w < WheelParents.size() && w < 4; ++w)
                if (Transform* mount = WheelParents[w].Get())
                    if (GameObject* go = Create(*t, mount, false)) models.emplace_back(go);
        }
        for (auto& [i, set] : tireModels)
            for (auto& model : set) Show(model, i == currentTires);
        return;
    }
    // Without a catalogue template the built-in sets are matched by position: with currentTires at
    // 2, Tires[2] is shown and the other sets are hidden.
    for (std::size_t k = 0; k < Tires.size(); ++k)
        for (auto& model : Tires[k].array) Show(model, static_cast<int>(k) == currentTires);
}

void CarVisualsController::SetSpoilers() {
    // An index outside the list matches nothing, so -1 hides every spoiler.
    for (std::size_t i = 0; i < Spoilers.size(); ++i) Show(Spoilers[i], static_cast<int>(i) == currentSpoiler);
}

void CarVisualsController::SetExhaustFlames() {
    // Visits only mounts that resolve and are themselves switched on, so an inactive mount gets no
    // flame.
    const auto mounts = [this](auto&& each) {
        for (auto& ref : ExhaustFlamesParent)
            if (Transform* mount = ref.Get(); mount && mount->gameObject().ActiveSelf()) each(*mount);
    };
    // With fewer than two exhausts there is nothing to choose between, so the shared default
    // flames are used.
    if (PartCount(CarType, CarPart::Exhaust) < 2) {
        if (defaultExhaustFlamesInitialized) return;
        // Raised before the template is looked up, so the attempt is made once whether or not it
        // yields flames.
        defaultExhaustFlamesInitialized = true;
        const GameData* data = GameData::Instance;
        const engine::Template* t = data ? data->GetDefaultExhaustFlamesTemplate() : nullptr;
        if (t) mounts([&](Transform& mount) { Create(*t, &mount, true); });
        return;
    }
    // One set per exhaust index, holding a flame for each mount that was active when the set was
    // made.
    auto& flames = exhaustFlames[currentExhaust];
    if (flames.empty())
        if (const engine::Template* t = TemplateOf(CarPart::Exhaust, currentExhaust))
            mounts([&](Transform& mount) {
                if (GameObject* go = Create(*t, &mount, true)) flames.emplace_back(go);
            });
    for (auto& [i, set] : exhaustFlames)
        for (auto& flame : set) Show(flame, i == currentExhaust);
    // Comes after the switch, so the effect controller is told once the chosen set is the one
    // showing. It is told on each pass through here, not only after new flames are made.
    NotifyEffects();
}

void CarVisualsController::NotifyEffects() {
    if (auto* effects = GetComponent<CarEffectController>()) effects->OnExhaustFlamesCreated();
}

// Climbs to the nearest object tagged carmain, or to the topmost ancestor if none has the tag, and
// searches down from there. The result is kept in CarMeshRenderer; a failed search leaves that
// empty, so the next call looks again.
engine::MeshRenderer* CarVisualsController::BodyRenderer() {
    if (!CarMeshRenderer) {
        // The body rides on the car's swinging frame, beside the car object under the car's root.
        Transform* root = &transform();
        while (root->Parent() && !root->gameObject().CompareTag("carmain")) root = root->Parent();
        if (auto* body = root->gameObject().GetComponentInChildren<CarBodyModel>(true)) {
            // Must come before the lookup by path, which expects the built pieces under the body.
            body->Build();
            const std::string path = std::string(CarBodyModel::kPartsName) + "/Body";
            if (Transform* piece = body->transform().Find(path))
                CarMeshRenderer = piece->gameObject().GetComponent<engine::MeshRenderer>();
        }
    }
    return CarMeshRenderer.Get();
}

// Gives the material now on the body, not the one currentPaintjob points at, or null without a
// body or material. The cast is needed because BodyRenderer may fill CarMeshRenderer.
std::shared_ptr<engine::Material> CarVisualsController::CarMaterial() const {
    engine::MeshRenderer* r = const_cast<CarVisualsController*>(this)->BodyRenderer();
    if (!r || r->sharedMaterials.empty()) return nullptr;
    return r->sharedMaterials[0].Shared();
}

// Works in two stages. The first uses the car's own lists for the body material, mesh variant,
// props and painted parts; the second makes and switches the catalogue model under PaintJobParent,
// with its own range check against the catalogue count.
void CarVisualsController::SetPaintJob() {
    engine::MeshRenderer* body = BodyRenderer();
    if (body && !Materials.empty()) {
        // The corrected index is written back, so the steps below and CurrentIndex see it too.
        // With three materials, 5 and -1 both become 0 while 2 stays.
        if (currentPaintjob < 0 || currentPaintjob >= static_cast<int>(Materials.size())) currentPaintjob = 0;
        const std::shared_ptr<engine::Material> material =
            Materials[static_cast<std::size_t>(currentPaintjob)].Shared();
        if (material) {
            // Cleared first so that the body ends with exactly one material, in the slot
            // CarMaterial reads.
            body->sharedMaterials.clear();
            body->sharedMaterials.emplace_back(material);
        }
        // The variant list may be shorter than Materials; past its end, or at an empty entry, the
        // body keeps its present mesh.
        if (static_cast<std::size_t>(currentPaintjob) < CarMeshVariantsOrNull.size())
            if (auto mesh = CarMeshVariantsOrNull[static_cast<std::size_t>(currentPaintjob)].Shared())
                if (auto* filter = body->gameObject().GetComponent<engine::MeshFilter>()) filter->SetSharedMesh(mesh);
        if (!PaintJobExtraPropsOrNull.empty())
            for (std::size_t i = 0; i < PaintJobExtraPropsOrNull.size(); ++i)
                Show(PaintJobExtraPropsOrNull[i], static_cast<int>(i) == currentPaintjob);
        if (material) {
            // Hidden spoilers are painted as well, so SetSpoilers can switch to one without a
            // repaint.
            for (auto& spoiler : Spoilers) {
                GameObject* go = spoiler.Get();
                if (!go) continue;
                std::vector<engine::MeshRenderer*> renderers;
                go->GetComponentsInChildren(renderers, true);
                for (engine::MeshRenderer* r : renderers) {
                    r->sharedMaterials.clear();
                    r->sharedMaterials.emplace_back(material);
                }
            }
            // Models of unselected indices are included; otherwise SetEngines or SetAccessories
            // alone could bring one back in its old paint.
            for (auto* models : {&engineModels, &accessoriesModels})
                for (auto& [i, model] : *models)
                    if (GameObject* go = model.Get())
                        if (auto* changer = go->GetComponentInChildren<CarPartPaintJobChanger>(true))
                            changer->ChangeBasedOnPaintJob(material);
        }
    }
    if (currentPaintjob < 0 || currentPaintjob >= PartCount(CarType, CarPart::Paintjob)) return;
    if (const engine::Template* t = TemplateOf(CarPart::Paintjob, currentPaintjob)) {
        Transform* mount = PaintJobParent.Get();
        if (!mount) return;
        if (!paintJobModels.contains(currentPaintjob) || !paintJobModels[currentPaintjob])
            if (GameObject* go = Create(*t, mount, false)) paintJobModels[currentPaintjob] = go;
    }
    // Also reached when the index has no template, which hides the models of the other paint jobs.
    for (auto& [i, model] : paintJobModels) Show(model, i == currentPaintjob);
}

// Overwrites the stored tyre choice, so later SetVisuals calls keep set 0.
void CarVisualsController::SetGhostTires() {
    currentTires = 0;
    SetTires();
}

void CarVisualsController::TogglePalikkapohja(bool enabled) { Show(PalikkaPohja, enabled); }

// Switches the parent of the first mount rather than the mounts, so the per-mount active check in
// SetExhaustFlames and the choice of flame set are not disturbed.
void CarVisualsController::ToggleExhaustFlames(bool enabled) {
    if (ExhaustFlamesParent.empty()) return;
    if (Transform* mount = ExhaustFlamesParent[0].Get())
        if (Transform* group = mount->Parent()) group->gameObject().SetActive(enabled);
}

Transform* CarVisualsController::GetCarPartTransform(CarPart part) const {
    if (part != CarPart::Engine) return nullptr;
    // Uses find because a lookup must not add an entry. The result is null until SetEngines has
    // made a model for the current index.
    const auto it = engineModels.find(currentEngine);
    GameObject* go = it != engineModels.end() ? it->second.Get() : nullptr;
    return go ? &go->transform() : nullptr;
}

// Falls back to the object that holds the engine mount, and to null when there is no such mount
// either.
Transform* CarVisualsController::GetEffectVisualParent() const {
    if (Transform* t = VisualEffectParent.Get()) return t;
    Transform* engine = EngineParent.Get();
    return engine ? engine->Parent() : nullptr;
}

void CarVisualsController::UpgradeCarPartOnLevelUp(CarPart part) {
    engine::Animator* animator = UpgradeAnimator.Get();
    if (!animator) return;
    switch (part) {
        case CarPart::Engine:
            animator->Play("UpgradeEngine");
            break;
        case CarPart::Paintjob:
            animator->Play("UpgradePaint");
            break;
        case CarPart::Spoiler:
            animator->Play("UpgradeSpoiler");
            break;
        case CarPart::Exhaust:
            animator->Play("UpgradeExhaust");
            break;
        case CarPart::Tire:
            animator->Play("UpgradeWheel");
            break;
        case CarPart::Accessories:
            animator->Play("UpgradeAccessory");
            break;
        // These two kinds have no upgrade animation, so the animator is left as it is.
        case CarPart::HoodOrnament:
        case CarPart::FrontBumper:
            break;
    }
}
