/*
 * Provides the shared camera fixture: one object holding both a Camera and a CameraDirector,
 * helpers that add virtual cameras and targets, and a way to step time. The helpers do not tick,
 * so a test calls Frames to see its changes take effect.
 */
#pragma once

#include <gtest/gtest.h>
#include <string>

#include "engine/camera/CameraDirector.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/graphics/Camera.h"
#include "engine/scene/World.h"

namespace engine::test {

/// A world with a main camera that carries a director, ticked at 60 frames a second.
class CameraWorld : public ::testing::Test {
protected:
    static constexpr double Frame = 1.0 / 60.0;

    // Members are built before this body runs, so the World already exists when the first object
    // is created.
    CameraWorld() {
        GameObject* main = GameObject::Create("Main Camera");
        camera = main->AddComponent<Camera>();
        director = main->AddComponent<CameraDirector>();
    }

    VirtualCamera* MakeCamera(const std::string& name, int priority, Vector3 at, float fov = 60) {
        GameObject* go = GameObject::Create(name);
        go->transform().SetPosition(at);
        auto* cam = go->AddComponent<VirtualCamera>();
        cam->priority = priority;
        cam->lens.fieldOfView = fov;
        return cam;
    }

    GameObject* MakeTarget(const std::string& name, Vector3 at) {
        GameObject* go = GameObject::Create(name);
        go->transform().SetPosition(at);
        return go;
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) world.Tick(Frame);
    }

    // Declared first, so it is destroyed last; the two pointers below are not deleted by the
    // fixture.
    World world;
    Camera* camera = nullptr;
    CameraDirector* director = nullptr;
};

}  // namespace engine::test
