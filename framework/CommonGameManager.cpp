#include "framework/CommonGameManager.h"

#include "engine/data/KeyValueStore.h"

namespace Tarvelo::Common {

GameManager* GameManager::_instance = nullptr;

GameManager* GameManager::Instance() {
    // Never destroyed: it lives to the end of the run, past every scene.
    if (_instance == nullptr) _instance = new GameManager();
    return _instance;
}

int32_t GameManager::GetRecordStage(const std::string& stageID) const {
    return static_cast<int32_t>(engine::KeyValueStore::GetInt(stageID, 0));
}

}  // namespace Tarvelo::Common
