/*
 * Works through photo requests as a chain of callbacks. TakePhoto queues a request and ServeNext
 * takes the oldest and asks for its car template; the template's callback places the copy, frames
 * the camera and starts the GetSprite routine, which ends in Finish. Finish hands over the picture
 * and calls ServeNext again. serving_ stays true from the template request to that point, so calls
 * to TakePhoto in between only lengthen the queue. A request that fails is answered with null.
 */
#include "core/TakeCarPhoto.h"

#include <algorithm>
#include <string>
#include <utility>

#include "core/GameData.h"
#include "core/ICarSetUp.h"
#include "core/IRenderCapture.h"
#include "core/MyLog.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/RenderTexture.h"
#include "engine/graphics/Texture2D.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Waits.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/ui/Sprite.h"

TakeCarPhoto* TakeCarPhoto::Instance = nullptr;

namespace {

// A side this long is already a poster; larger requests are cut down, not allocated.
constexpr int kMaxSide = 4096;
// The tyres sit as on a car at rest.
constexpr float kTireCompression = 0.25f;
// The depth buffer of the picture.
constexpr int kDepthBits = 32;

}  // namespace

void TakeCarPhoto::Awake() {
    if (!Instance) Instance = this;
    if (engine::Camera* cam = Cam.Get()) {
        cameraTransform = &cam->transform();
        cam->SetEnabled(false);
    }
}

void TakeCarPhoto::OnDestroy() {
    if (engine::GameObject* copy = copy_.Get()) engine::World::Of(*copy).DestroyImmediate(copy);
    // Whoever still waits hears that no picture comes.
    serving_ = false;
    // current_ holds a callback only once the template has arrived; before that the template's
    // callback owns the request and answers it itself when it finds this object gone.
    Deliver(current_, nullptr);
    std::deque<Request> waiting;
    // The requests leave the member first, so a callback that calls TakePhoto cannot change the
    // deque being walked.
    waiting.swap(queue_);
    for (Request& r : waiting)
        if (r.callback) r.callback(nullptr);
    if (Instance == this) Instance = nullptr;
}

void TakeCarPhoto::TakePhoto(Car car, std::vector<int> parts, PhotoCallback callback, int x, int y) {
    if (!IRenderCapture::Instance) {
        engine::Log::Warning("TakeCarPhoto: no renderer, so no picture");
        if (callback) callback(nullptr);
        return;
    }
    queue_.push_back({car, std::move(parts), std::move(callback), x, y});
    ServeNext();
}

void TakeCarPhoto::Deliver(PhotoCallback& callback, std::shared_ptr<engine::Sprite> picture) {
    // Moved to a local because the call may replace or destroy the member it came from, which
    // would otherwise destroy the function while it runs.
    PhotoCallback call = std::move(callback);
    if (call) call(std::move(picture));
}

void TakeCarPhoto::ServeNext() {
    // A loop, so that a request that cannot be served is answered and the next one is tried at
    // once.
    while (!serving_ && !queue_.empty()) {
        Request request = std::move(queue_.front());
        queue_.pop_front();
        GameData* data = GameData::Instance;
        if (!data || !Cam || !CarSpotTransform || !IsActiveAndEnabled()) {
            MyLog::Error("TakeCarPhoto: no car templates, camera, spot or active renderer object");
            Deliver(request.callback, nullptr);
            continue;
        }
        // Set before the call, since the template may be handed over inside it and the callback
        // changes this flag.
        serving_ = true;
        data->GetCarTemplateAsync(
            request.car, [self = engine::Ref<TakeCarPhoto>(this), request](engine::Template* original) mutable {
                TakeCarPhoto* photo = self.Get();
                if (!photo) {
                    if (request.callback) request.callback(nullptr);
                    return;
                }
                if (!original) {
                    // Cleared before the callback, so a TakePhoto made inside it can start serving
                    // straight away.
                    photo->serving_ = false;
                    photo->Deliver(request.callback, nullptr);
                    photo->ServeNext();
                    return;
                }
                photo->copy_ = photo->InstantiateCar(*original, request.car, request.parts);
                photo->SetCameraPos(request.car);
                // Parked in the member so that both Finish and OnDestroy can reach it while the
                // routine waits.
                photo->current_ = std::move(request.callback);
                // A routine that is not running would never reach Finish; without this call
                // serving_ would stay true and the queue would stall.
                if (!photo->StartRoutine(photo->GetSprite(request.x, request.y)).IsRunning()) photo->Finish(nullptr);
            });
    }
}

engine::GameObject* TakeCarPhoto::InstantiateCar(const engine::Template& original, Car car,
                                                 const std::vector<int>& parts) {
    const engine::Transform& spot = *CarSpotTransform;
    engine::GameObject* copy = engine::World::Current().Instantiate(original, spot.Position(), spot.Rotation());
    if (!copy) return nullptr;
    if (ICarSetUp* setUp = copy->GetComponentInChildren<ICarSetUp>(true)) {
        // The set-up comes before the behaviours are switched off below.
        setUp->InitializeCar(false, car, &parts);
        setUp->OverrideTireCompression(kTireCompression);
    }
    // Nothing of the copy runs: it only stands there to be seen.
    std::vector<engine::Behaviour*> behaviours;
    copy->GetComponentsInChildren(behaviours, true);
    for (engine::Behaviour* b : behaviours) b->SetEnabled(false);
    std::vector<engine::Rigidbody*> bodies;
    copy->GetComponentsInChildren(bodies, true);
    for (engine::Rigidbody* body : bodies) {
        body->collisionDetectionMode = engine::CollisionDetectionMode::Discrete;
        // A kinematic body ignores gravity and forces, so the car stays at the spot until it is
        // drawn.
        body->isKinematic = true;
    }
    return copy;
}

const TakeCarPhoto::CameraParameters& TakeCarPhoto::ParametersFor(Car car) const {
    const CameraParameters* chosen = &DefaultCameraParameters;
    // No early exit: a later match has to replace an earlier one.
    for (const CameraParameters& p : OverrideCameraParameters)
        if (p.Car == car) chosen = &p;
    return *chosen;
}

void TakeCarPhoto::SetCameraPos(Car car) {
    engine::Transform* camera = cameraTransform.Get();
    const engine::Transform* spot = CarSpotTransform.Get();
    if (!camera || !spot) return;
    const CameraParameters& p = ParametersFor(car);
    // The up vector is tilted away from the vertical by 90 minus XAngle. With Distance 6, an
    // XAngle of 90 puts the camera 6 straight up, and 30 puts it 3 up and about 5.2 out.
    const engine::Quaternion rotation = engine::Quaternion::Euler(90.0f - p.XAngle, p.YAngle, 0.0f);
    camera->SetLocalPosition(rotation * engine::Vector3::up() * p.Distance);
    camera->LookAt(spot->Position() - engine::Vector3::up() * p.OffsetY + spot->Right() * p.OffsetX);
}

std::shared_ptr<engine::Texture2D> TakeCarPhoto::Screenshot(int x, int y) {
    engine::Camera* cam = Cam.Get();
    IRenderCapture* capture = IRenderCapture::Instance;
    if (!cam || !capture) return nullptr;
    if (x < 0) x = Width;
    if (y < 0) y = Height;
    if (x < 1 || y < 1 || x > kMaxSide || y > kMaxSide) {
        MyLog::Error("TakeCarPhoto: a picture of " + std::to_string(x) + " x " + std::to_string(y) +
                     " pixels is outside 1.." + std::to_string(kMaxSide));
        // The request is still served at the nearest allowed size: 5000 x 0 becomes 4096 x 1.
        x = std::clamp(x, 1, kMaxSide);
        y = std::clamp(y, 1, kMaxSide);
    }
    auto target = std::make_shared<engine::RenderTexture>(x, y, kDepthBits);
    cam->targetTexture.Set(target);
    auto picture = std::make_shared<engine::Texture2D>(x, y);
    picture->wrapRepeat = false;
    std::string error;
    const bool drawn = capture->RenderCamera(*cam, *picture, error);
    // Detached before the result is checked, so a failed render does not leave the camera holding
    // the target either.
    cam->targetTexture.Set(nullptr);
    if (!drawn) {
        MyLog::Error("TakeCarPhoto: " + error);
        return nullptr;
    }
    return picture;
}

engine::Routine TakeCarPhoto::GetSprite(int x, int y) {
    co_await engine::WaitForEndOfFrame{};
    std::shared_ptr<engine::Sprite> picture;
    if (engine::Camera* cam = Cam.Get()) {
        // Switched on only for the shot; Finish switches it off again.
        cam->SetEnabled(true);
        if (std::shared_ptr<engine::Texture2D> texture = Screenshot(x, y)) {
            picture = std::make_shared<engine::Sprite>();
            picture->texture.Set(std::move(texture));
        }
    }
    Finish(std::move(picture));
}

void TakeCarPhoto::Finish(std::shared_ptr<engine::Sprite> picture) {
    // Destroyed before the callback and the next request, so the spot is empty when another copy
    // is placed.
    if (engine::GameObject* copy = copy_.Get()) engine::World::Of(*copy).DestroyImmediate(copy);
    copy_ = {};
    const engine::Ref<TakeCarPhoto> self(this);
    // serving_ is still true here, so a TakePhoto made by the callback only queues and is picked
    // up by ServeNext below.
    Deliver(current_, std::move(picture));
    // The callback may have taken the renderer away.
    if (!self) return;
    if (engine::Camera* cam = Cam.Get()) cam->SetEnabled(false);
    serving_ = false;
    ServeNext();
}
