#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "core/Car.h"
#include "engine/graphics/Camera.h"
#include "engine/runtime/Routine.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"

namespace engine {
class GameObject;
class Sprite;
class Template;
class Texture2D;
}  // namespace engine

/// Pictures of any car with any fitted parts, rendered off screen for the
/// screens that show other players' cars. A copy of the car's template is
/// placed, inert, at a spot of the base scene; a camera of its own, framed
/// per car, renders it once at the end of the frame into a texture, which the
/// caller gets as a sprite. Requests are served one at a time, each in a
/// frame of its own, so two copies never stand at the spot together.
class TakeCarPhoto : public engine::Behaviour {
public:
    /// The framing of one car.
    struct CameraParameters {
        static void Describe(engine::Fields<CameraParameters>& f) {
            f("Car", &CameraParameters::Car);
            f("YAngle", &CameraParameters::YAngle);
            f("XAngle", &CameraParameters::XAngle);
            f("Distance", &CameraParameters::Distance);
            f("OffsetY", &CameraParameters::OffsetY);
            f("OffsetX", &CameraParameters::OffsetX);
        }
        /// The car these values are for; ignored in the default set.
        ::Car Car = ::Car::Camaro;
        /// Turn of the camera around the vertical, degrees.
        float YAngle = 0;
        /// Elevation of the camera above the horizontal, degrees.
        float XAngle = 0;
        float Distance = 6;
        /// The aim point lies this far below the spot.
        float OffsetY = 0;
        /// The aim point lies this far along the spot's right.
        float OffsetX = 0;
    };
    /// Gets the picture, or null when none could be made.
    using PhotoCallback = std::function<void(std::shared_ptr<engine::Sprite>)>;

    static void Describe(engine::Fields<TakeCarPhoto>& f) {
        f("CarSpotTransform", &TakeCarPhoto::CarSpotTransform);
        f("Cam", &TakeCarPhoto::Cam);
        f("DefaultCameraParameters", &TakeCarPhoto::DefaultCameraParameters);
        f("OverrideCameraParameters", &TakeCarPhoto::OverrideCameraParameters);
        f("Width", &TakeCarPhoto::Width);
        f("Height", &TakeCarPhoto::Height);
    }

    /// The first renderer made.
    static TakeCarPhoto* Instance;

    engine::Ref<engine::Transform> CarSpotTransform;
    /// Disabled while idle.
    engine::Ref<engine::Camera> Cam;
    CameraParameters DefaultCameraParameters;
    /// Per car; of several entries for one car the last counts.
    std::vector<CameraParameters> OverrideCameraParameters;
    /// The picture's size when the caller gives a negative one.
    int Width = 342;
    int Height = 256;

    /// Renders the car with those parts (item ids) and calls back with the
    /// picture later; without a renderer (headless) at once with none. A
    /// negative x or y means Width or Height.
    void TakePhoto(Car car, std::vector<int> parts, PhotoCallback callback, int x = -1, int y = -1);
    /// Places the copy at the spot, set up as a computer car with those parts, inert.
    engine::GameObject* InstantiateCar(const engine::Template& original, Car car, const std::vector<int>& parts);
    /// Frames the camera for the car.
    void SetCameraPos(Car car);
    /// The framing the car gets.
    const CameraParameters& ParametersFor(Car car) const;
    /// Renders the camera once into a new picture of x by y pixels; null when that failed.
    std::shared_ptr<engine::Texture2D> Screenshot(int x, int y);

    /// Requests not yet called back, the one being served included.
    std::size_t PendingPhotos() const { return queue_.size() + (serving_ ? 1 : 0); }
    /// The copy of the request being served, none between photos.
    engine::GameObject* CurrentCopy() const { return copy_.Get(); }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    struct Request {
        Car car = Car::Camaro;
        std::vector<int> parts;
        PhotoCallback callback;
        int x = -1;
        int y = -1;
    };
    void ServeNext();
    void Deliver(PhotoCallback& callback, std::shared_ptr<engine::Sprite> picture);
    engine::Routine GetSprite(int x, int y);
    /// The copy goes, the caller gets the picture, the camera is switched off; then the next request.
    void Finish(std::shared_ptr<engine::Sprite> picture);

    engine::Ref<engine::Transform> cameraTransform;
    std::deque<Request> queue_;
    bool serving_ = false;
    PhotoCallback current_;
    engine::Ref<engine::GameObject> copy_;
};
