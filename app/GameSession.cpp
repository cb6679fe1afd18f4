#include "app/GameSession.h"

#include "app/GameClasses.h"
#include "engine/audio/AudioClipLoader.h"
#include "engine/data/JsonSceneSource.h"
#include "engine/data/Resources.h"

namespace app {

GameSession::GameSession(const std::string& resourceDir, engine::AudioOutput audio)
    : world_(), assets_(world_, resourceDir), audio_(world_, audio), particles_(world_), physics_(world_) {
    engine::AudioClipLoader::Register(assets_);
}

std::unique_ptr<GameSession> GameSession::Start(const std::string& resourceDir, engine::AudioOutput audio,
                                                std::string& error) {
    engine::Resources::SetRoot(resourceDir);
    GameClasses::Register();
    std::unique_ptr<GameSession> session(new GameSession(resourceDir, audio));
    engine::World& world = session->world_;
    world.Scenes().SetSource(std::make_unique<engine::JsonSceneSource>(resourceDir));
    const std::string first = world.Scenes().Source()->NameOfBuildIndex(0);
    if (first.empty() || !world.Scenes().LoadScene(first)) {
        error = "the first scene could not be loaded from " + resourceDir;
        return nullptr;
    }
    return session;
}

}  // namespace app
