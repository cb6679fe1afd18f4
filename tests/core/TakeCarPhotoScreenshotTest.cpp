// The car photo renderer in a window under a private X server: the game
// starts as a returning player, and photos of cars are taken at the base
// scene's spot. The pictures land in the test output folder to be looked at.
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/GameSession.h"
#include "core/EditorScreenShots.h"
#include "core/LocalDataManager.h"
#include "core/TakeCarPhoto.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Texture2D.h"
#include "engine/io/TempDataFolder.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/GlDriverPin.h"
#include "engine/render/GlWindow.h"
#include "engine/render/PngFile.h"
#include "engine/render/XvfbDisplay.h"
#include "engine/runtime/FrameLoop.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Sprite.h"
#include "vehicles/CarController.h"

namespace {

namespace fs = std::filesystem;
using engine::Color32;

struct Rgb {
    // Channels run 0 to 255, kept as doubles so that sums and shares come out unrounded.
    double r, g, b;
};
/// The body colour the car's template gives it.
Rgb BodyColour(const char* car) {
    std::ifstream in(fs::path(SIDESTUNT_RESOURCE_DIR) / "templates/cars" / (std::string(car) + ".json"));
    const nlohmann::json t = nlohmann::json::parse(std::string(std::istreambuf_iterator<char>(in), {}), nullptr, false);
    for (const auto& o : t["objects"])
        for (const auto& c : o["components"])
            if (c["type"] == "CarBodyModel") {
                const std::string hex = c["fields"]["bodyColor"];
                // Reads the two hex digits of channel i, past the leading character: in "#FF8000",
                // byte(0) takes "FF" for 255, byte(1) "80" for 128 and byte(2) "00" for 0.
                const auto byte = [&](int i) { return std::stoi(hex.substr(1 + 2 * i, 2), nullptr, 16); };
                return {static_cast<double>(byte(0)), static_cast<double>(byte(1)), static_cast<double>(byte(2))};
            }
    // Black when no object has a CarBodyModel. SameHue then divides zero by zero, and since
    // comparisons with NaN are false, no pixel matches and the share is 0.
    return {0, 0, 0};
}

// Light scales a surface's colour; its proportions stay.
bool SameHue(Color32 c, Rgb body) {
    // Compares each channel's share of the sum, not its size: a body of (200, 100, 50) and its
    // half-lit pixel (100, 50, 25) both give about 0.57, 0.29 and 0.14.
    const double sum = c.r + c.g + c.b, ref = body.r + body.g + body.b;
    // Leaves out see-through background and near-black pixels. In a very dark pixel one step of a
    // channel sways the shares, and a sum of 0 could not be divided by.
    if (c.a < 200 || sum < 60) return false;
    return std::fabs(c.r / sum - body.r / ref) < 0.05 && std::fabs(c.g / sum - body.g / ref) < 0.05 &&
           std::fabs(c.b / sum - body.b / ref) < 0.05;
}

/// Share of the pixels within `reach` (0..0.5 of the size) of the centre that show the body colour.
double CentreShare(const engine::Texture2D& p, Rgb body, double reach = 0.1) {
    int n = 0, hit = 0;
    // Bounds scale with the picture: at 342 by 256 and a reach of 0.1, y runs 102 to 153 and x 136
    // to 205, so 52 rows of 70 columns are counted.
    for (int y = static_cast<int>(p.Height() * (0.5 - reach)); y < p.Height() * (0.5 + reach); ++y)
        for (int x = static_cast<int>(p.Width() * (0.5 - reach)); x < p.Width() * (0.5 + reach); ++x, ++n)
            hit += SameHue(p.GetPixel(x, y), body);
    // An empty picture counts no pixels and gives 0 rather than a division by zero.
    return n ? static_cast<double>(hit) / n : 0;
}

// A reach of 0.5 stretches the bounds from 0 to the full width and height.
double WholeShare(const engine::Texture2D& p, Rgb body) { return CentreShare(p, body, 0.5); }

// Each test runs against its own game session and data folder, while the display status is found
// once and shared by the suite. Tests queue photos with Ask and run frames with Await; the
// callback fills in a Shot for them to examine.
class TakeCarPhotoScreenshot : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Software GL draws on this thread: nothing for the leak checker to trip over at exit.
        setenv("LP_NUM_THREADS", "0", 0);
        // Runs once before the suite's first test; SetUp reads the stored status and reason for
        // each test.
        status_ = engine::test::XvfbDisplay::Ensure(why_);
    }

    void SetUp() override {
        // Skipping in SetUp keeps the test body from running. Only a missing Xvfb skips here;
        // other display trouble shows up when the session tries to open its window.
        if (status_ == engine::test::XvfbDisplay::Status::NoXvfb) GTEST_SKIP() << why_;
        app::GameSession::Options options;
        options.display = app::GameSession::Display::Window;
        options.showWindow = false;
        options.width = 640;
        options.height = 360;
        options.resourceDir = SIDESTUNT_RESOURCE_DIR;
        options.dataDir = data.Path().string();
        options.audio = std::nullopt;
        options.particles = false;
        session = std::make_unique<app::GameSession>(options);
        if (session->Failed() == app::GameSession::Failure::NoWindow) GTEST_SKIP() << session->Error();
        ASSERT_TRUE(session->Started()) << session->Error();
        engine::test::GlDriverPin::PinLoaded();
        LocalDataManager::Instance->SetIsFirstStart(false);
        // The session gets some frames before the photo instance is fetched and a test asks for
        // pictures.
        Frames(20);
        photo = TakeCarPhoto::Instance;
        ASSERT_NE(photo, nullptr);
    }
    // Also runs after a skipped SetUp, when the session may still be null; resetting a null
    // pointer does nothing.
    void TearDown() override { session.reset(); }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) session->World().Tick(engine::FrameLoop::HeadlessFrameSeconds);
    }
    /// Asks for a photo; frames run until it comes (at most two seconds of them).
    struct Shot {
        bool called = false;
        std::shared_ptr<engine::Sprite> sprite;
        // Sampled inside the callback, since a check made after Await could not tell whether the
        // copy went before or after the call.
        bool copyGoneInCallback = false;
        std::int64_t frame = 0;
        const engine::Texture2D* Picture() const { return sprite ? sprite->texture.Get() : nullptr; }
    };
    // The callback keeps a reference to the shot, so the shot must outlive the request: await it
    // before it leaves scope. Sizes of -1 leave the choice to TakePhoto.
    void Ask(Car car, Shot& shot, int x = -1, int y = -1) {
        photo->TakePhoto(
            car, {},
            [this, &shot](std::shared_ptr<engine::Sprite> p) {
                shot.called = true;
                shot.sprite = std::move(p);
                shot.copyGoneInCallback = photo->CurrentCopy() == nullptr;
                shot.frame = session->World().Loop().Clock().frameCount;
            },
            x, y);
    }
    bool Await(const Shot& shot) {
        // The flag is tested before each frame, so a shot that has already come costs no frames,
        // and the loop gives up after 120.
        for (int i = 0; i < 120 && !shot.called; ++i) Frames(1);
        return shot.called;
    }
    void Keep(const engine::Texture2D& picture, const std::string& name) {
        std::string error;
        EXPECT_TRUE(engine::PngFile::Write((fs::path(SIDESTUNT_TEST_OUTPUT_DIR) / name).string(), picture, error))
            << error;
    }
    /// Cars standing at the photo spot, far below every level.
    int CarsAtTheSpot() const {
        std::vector<CarController*> cars;
        session->World().FindObjectsOfType(cars, true);
        int n = 0;
        // Height alone decides: the comparison adds 1 for each car below -500 and 0 for the
        // others.
        for (const CarController* c : cars) n += c->transform().Position().y < -500;
        return n;
    }

    // Declared before the session, so it is destroyed after it and the folder outlives the game
    // that uses it.
    engine::test::TempDataFolder data;
    std::unique_ptr<app::GameSession> session;
    TakeCarPhoto* photo = nullptr;
    static inline engine::test::XvfbDisplay::Status status_ = engine::test::XvfbDisplay::Status::Failed;
    static inline std::string why_;
};

TEST_F(TakeCarPhotoScreenshot, ADefaultSizedPhotoShowsTheCarsBodyAtTheCentre) {
    Shot shot;
    Ask(Car::Camaro, shot);
    EXPECT_FALSE(shot.called) << "the picture comes later";
    ASSERT_TRUE(Await(shot));
    const engine::Texture2D* picture = shot.Picture();
    ASSERT_NE(picture, nullptr);
    Keep(*picture, "car-photo-Camaro.png");
    EXPECT_EQ(picture->Width(), 342);
    EXPECT_EQ(picture->Height(), 256);
    EXPECT_GT(CentreShare(*picture, BodyColour("Camaro")), 0.5) << "body colour at the centre";
    // A pixel near the corner, well away from the car.
    EXPECT_EQ(picture->GetPixel(2, 2).a, 0) << "a transparent background";
    // The picture is written as the PNG the option writes, and reads back the same size.
    engine::Texture2D back;
    std::string error;
    ASSERT_TRUE(
        engine::PngFile::Read((fs::path(SIDESTUNT_TEST_OUTPUT_DIR) / "car-photo-Camaro.png").string(), back, error));
    EXPECT_EQ(back.Width(), 342);
    EXPECT_EQ(back.Height(), 256);
    // After the callback: the copy gone (already during it) and the camera off.
    EXPECT_TRUE(shot.copyGoneInCallback);
    EXPECT_EQ(photo->CurrentCopy(), nullptr);
    EXPECT_EQ(CarsAtTheSpot(), 0);
    EXPECT_FALSE(photo->Cam->Enabled());
    EXPECT_EQ(photo->PendingPhotos(), 0u);

    // The template is cached now, so the copy stands at the spot at once, inert, until the end of the frame.
    Shot small;
    Ask(Car::Camaro, small, 120, 90);
    // No frame has run since Ask, so the copy can still be examined here; once the photo is
    // delivered it is gone.
    engine::GameObject* copy = photo->CurrentCopy();
    ASSERT_NE(copy, nullptr);
    EXPECT_LT((copy->transform().Position() - photo->CarSpotTransform->Position()).Magnitude(), 1e-4f);
    std::vector<engine::Behaviour*> behaviours;
    copy->GetComponentsInChildren(behaviours, true);
    // Without this check the loop below would pass on an empty list and prove nothing.
    ASSERT_FALSE(behaviours.empty());
    for (const engine::Behaviour* b : behaviours) EXPECT_FALSE(b->Enabled());
    std::vector<engine::Rigidbody*> bodies;
    copy->GetComponentsInChildren(bodies, true);
    ASSERT_FALSE(bodies.empty());
    for (const engine::Rigidbody* body : bodies) EXPECT_TRUE(body->isKinematic);
    EXPECT_FALSE(copy->GetComponentInChildren<CarController>(true)->IsPlayer);
    ASSERT_TRUE(Await(small));
    ASSERT_NE(small.Picture(), nullptr);
    EXPECT_EQ(small.Picture()->Width(), 120);
    EXPECT_EQ(small.Picture()->Height(), 90);
}

TEST_F(TakeCarPhotoScreenshot, OfTwoOverridesForACarTheLaterFramesIt) {
    using Params = TakeCarPhoto::CameraParameters;
    // Taken by value, because the loop below replaces the override list and both variants must
    // stay the same for each case.
    const Params near = photo->DefaultCameraParameters;
    Params far = near;
    far.Distance = 45;
    struct Case {
        const char* name;
        std::vector<Params> overrides;
        bool close;
    };
    for (const Case& c : {Case{"far, then near", {far, near}, true}, Case{"near, then far", {near, far}, false}}) {
        SCOPED_TRACE(c.name);
        photo->OverrideCameraParameters = c.overrides;
        // Both entries must name the car being photographed, whatever car the copied default
        // named; only their order then decides which one applies.
        for (Params& p : photo->OverrideCameraParameters) p.Car = Car::Camaro;
        Shot shot;
        Ask(Car::Camaro, shot);
        ASSERT_TRUE(Await(shot));
        ASSERT_NE(shot.Picture(), nullptr);
        Keep(*shot.Picture(), std::string("car-photo-override-") + (c.close ? "near" : "far") + ".png");
        // Measured over the whole picture, since the share must fall as the car shrinks: above
        // 0.15 at the default distance, below 0.02 at 45.
        const double share = WholeShare(*shot.Picture(), BodyColour("Camaro"));
        if (c.close) {
            EXPECT_GT(share, 0.15);
        } else {
            EXPECT_LT(share, 0.02);
            EXPECT_GT(share, 0.0) << "the car is still in the picture, small";
        }
    }
}

TEST_F(TakeCarPhotoScreenshot, TwoOverlappingRequestsGiveTwoRightPictures) {
    const Rgb camaro = BodyColour("Camaro"), monster = BodyColour("Monster");
    // If the two bodies looked alike, the zero shares demanded below could not tell one car from
    // the other.
    ASSERT_GT(std::fabs(camaro.g - monster.g) + std::fabs(camaro.r - monster.r), 100) << "two colours apart";
    Shot first, second;
    Ask(Car::Camaro, first);
    Ask(Car::Monster, second);
    // Both requests are still waiting, as no frame has run between asking and this check.
    EXPECT_EQ(photo->PendingPhotos(), 2u);
    ASSERT_TRUE(Await(first));
    ASSERT_TRUE(Await(second));
    ASSERT_NE(first.Picture(), nullptr);
    ASSERT_NE(second.Picture(), nullptr);
    Keep(*first.Picture(), "car-photo-overlap-1.png");
    Keep(*second.Picture(), "car-photo-overlap-2.png");
    EXPECT_GT(CentreShare(*first.Picture(), camaro), 0.5);
    EXPECT_GT(CentreShare(*second.Picture(), monster), 0.3);
    // Never the two copies in one picture.
    EXPECT_EQ(WholeShare(*first.Picture(), monster), 0);
    EXPECT_EQ(WholeShare(*second.Picture(), camaro), 0);
    // The frame numbers were noted in the callbacks, so a strict order also rules out both
    // arriving in the same frame.
    EXPECT_LT(first.frame, second.frame) << "one request a frame";
    EXPECT_EQ(CarsAtTheSpot(), 0);
}

TEST_F(TakeCarPhotoScreenshot, ACameraPictureIsSquareAndClearsToTransparent) {
    engine::GameObject* object = engine::GameObject::Create("PictureCamera");
    // The camera is switched off, so the pictures below have to come from the Screenshot calls
    // themselves.
    object->AddComponent<engine::Camera>()->SetEnabled(false);
    auto* pictures = object->AddComponent<EditorScreenShots>();
    pictures->followMainCamera = true;
    pictures->ScaleMultiplier = 1;
    const std::shared_ptr<engine::Texture2D> clear = pictures->Screenshot();
    ASSERT_NE(clear, nullptr);
    EXPECT_EQ(clear->Width(), 512);
    EXPECT_EQ(clear->Height(), 512);
    EXPECT_EQ(clear->GetPixel(0, 511).a, 0) << "the sky left out";
    pictures->AlphaBackground = false;
    const std::shared_ptr<engine::Texture2D> sky = pictures->Screenshot();
    ASSERT_NE(sky, nullptr);
    // The same corner pixel as before is now opaque, so the background setting alone makes the
    // difference.
    EXPECT_EQ(sky->GetPixel(0, 511).a, 255);
    EXPECT_EQ(object->GetComponent<engine::Camera>()->targetTexture.Get(), nullptr) << "the camera is given back";
}

}  // namespace
