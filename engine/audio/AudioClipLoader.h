#pragma once

namespace engine {

class AssetDatabase;

/// Lets asset references name ".wav" and ".ogg" files under the database root.
class AudioClipLoader {
public:
    static void Register(AssetDatabase& database);
};

}  // namespace engine
