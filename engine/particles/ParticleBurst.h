#pragma once

namespace engine {

template <class T>
class Fields;

/// `count` particles at once, `time` seconds into each cycle.
struct ParticleBurst {
    static void Describe(Fields<ParticleBurst>& f);

    float time = 0.0f;
    int count = 30;
};

}  // namespace engine
