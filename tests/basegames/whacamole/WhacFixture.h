/*
 * Gives the whack-a-mole tests a running engine that loads from their own data folder, and builds
 * spots and pools in code so the core can be tried without a scene. SetUp starts the engine and
 * then redirects the loader, and TearDown stops the engine and puts the folder back, so template
 * lookups belong between the two. A board only lists components that sit on objects of the test's
 * world.
 */
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "basegames/whacamole/Spot.h"
#include "basegames/whacamole/WhacAmoleConfig.h"
#include "engine/core/World.h"
#include "engine/scene/SceneLoader.h"
#include "framework/spawning/Pool.h"
#include "tests/support/EngineFixture.h"

namespace whac_test {

/// A headless engine reading scenes and templates from tests/data/whacamole.
class WhacTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        previousAssets_ = engine::SceneLoader::AssetDir();
        // The folder is static state of the loader, so the old value has to be read before this
        // call replaces it.
        engine::SceneLoader::SetAssetDir(std::string(TARVELO_TEST_DATA) + "/whacamole");
    }
    void TearDown() override {
        EngineTest::TearDown();
        engine::SceneLoader::SetAssetDir(previousAssets_);
    }

    // A failed lookup records the loader's message and still returns null, so the test goes on.
    const engine::ObjectTemplate* Template(const std::string& name) {
        std::string error;
        const engine::ObjectTemplate* t = engine::SceneLoader::Template(name, error);
        EXPECT_NE(t, nullptr) << error;
        return t;
    }

    /// Spots and pools made in code, for the core; the lists are what the core is configured on.
    struct Board {
        Kestro::BaseGames::WhacAmole::WhacAmoleConfig::SpotList spots;
        Kestro::BaseGames::WhacAmole::WhacAmoleConfig::PoolList pools;
    };
    std::unique_ptr<Board> MakeBoard(int spotCount, int poolCount, const std::string& templateName = "WhacTestBase") {
        auto board = std::make_unique<Board>();
        for (int i = 0; i < spotCount; ++i) {
            engine::Object* o = World().CreateObject("Spot (" + std::to_string(i) + ")");
            // Spots stand one unit apart along x at height 1: spot 2 is at (2, 1, 0).
            o->SetPosition({static_cast<float>(i), 1.0f, 0.0f});
            board->spots.emplace_back(o->AttachComponent<Kestro::BaseGames::WhacAmole::Spot>());
        }
        engine::Object* holder = World().CreateObject("Pools");
        for (int i = 0; i < poolCount; ++i) {
            // The pools are separate components on one shared holder object.
            auto* pool = holder->AttachComponent<Kestro::Utilities::Spawning::Pool>();
            pool->canSpawn = true;
            pool->objectTemplate = Template(templateName);
            board->pools.emplace_back(pool);
        }
        return board;
    }

private:
    std::string previousAssets_;
};

}  // namespace whac_test
