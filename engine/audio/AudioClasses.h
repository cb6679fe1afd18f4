#pragma once

namespace engine {

/// Makes the audio components and assets known to data files.
class AudioClasses {
public:
    static void Register();
};

}  // namespace engine
