/*
 * Creates the shared manager on demand and keeps stage records in the key-value store. An offered
 * result is first compared with the stored one, then set, then saved.
 */
#include "framework/CommonGameManager.h"

#include "engine/data/KeyValueStore.h"
#include "engine/data/Log.h"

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

bool GameManager::OfferRecordStage(const std::string& stageID, int32_t result) {
    // A stage without a record reads as 0, so a first result needs at least 1 to count; equalling
    // the best is refused.
    if (stageID.empty() || result <= GetRecordStage(stageID)) return false;
    engine::KeyValueStore::SetInt(stageID, result);
    if (!engine::KeyValueStore::Save()) {
        engine::Log::Write("records: cannot write " + engine::KeyValueStore::FilePath() + "; the best of \"" + stageID +
                           "\" is kept for this run only");
    }
    return true;
}

}  // namespace Tarvelo::Common
