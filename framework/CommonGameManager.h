#pragma once
#include <cstdint>
#include <string>

#include "framework/GameManager.h"

namespace Tarvelo::Common {

/// The product's singleton (Tarvelo::Common::GameManager): a plain object attached to no scene
/// object, created on first use and kept for the whole run. The start-up scene stores the live
/// sound manager and scene transition in it; code without a manager of its own reaches the
/// transition through it. It never receives lifecycle steps.
class GameManager : public Kestro::GameManager {
public:
    /// The singleton, created (with empty properties) on the first call.
    static GameManager* Instance();
    /// A stage's best result: the integer stored under `stageID` in the key-value store, or 0.
    int32_t GetRecordStage(const std::string& stageID) const;
    /// Offers a result for the stage: when it beats the stored best it is stored and written to
    /// disk at once (the data folder is made when missing). True when it was a new best; a store
    /// that cannot be written is logged, and the best still counts for this run.
    bool OfferRecordStage(const std::string& stageID, int32_t result);

private:
    static GameManager* _instance;
};

}  // namespace Tarvelo::Common
