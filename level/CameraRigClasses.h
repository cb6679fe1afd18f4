#pragma once

/// Registers the classes of the camera rig that data files may name.
class CameraRigClasses {
public:
    static void Register();
};
