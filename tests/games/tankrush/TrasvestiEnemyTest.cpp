// The special figure in the real scene: a run's flight, impact sounds 0.03 s apart, rest and slide;
// a new request stops the run under way; a type never seen before shows no figure.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/data/Trace.h"
#include "engine/time/Time.h"
#include "games/tankrush/EnemyRenderer.h"
#include "games/tankrush/TrasvestiEnemy.h"
#include "tests/games/tankrush/TankrushFixture.h"

namespace tankrush_test {
namespace {

using engine::Vec3;
using Tarvelo::Tankrush::EnemyRenderer;
using Tarvelo::Tankrush::TrasvestiEnemy;

class TrasvestiEnemyTest : public TankrushTest {
protected:
    void SetUp() override {
        TankrushTest::SetUp();
        LoadScene();
        figure = World().FindObject("Trasvesti")->FindComponent<TrasvestiEnemy>();
        ASSERT_NE(figure, nullptr);
        engine::Trace::ClearCaptured();
    }
    /// The frames (from now) at which each sound effect started during `frames` frames.
    std::vector<int> SoundFrames(const std::string& sfx, int frames, int& ended) {
        std::vector<int> at;
        ended = -1;
        for (int f = 0; f < frames; ++f) {
            engine::Trace::ClearCaptured();
            Frames(1);
            if (Count(TraceOf("sound"), "sfx " + sfx) > 0) at.push_back(f);
            if (ended < 0 && !figure->isActive) ended = f;
        }
        return at;
    }
    bool Shown(size_t i) const { return figure->mySprites[i]->SwitchedOn(); }
    TrasvestiEnemy* figure = nullptr;
};

TEST_F(TrasvestiEnemyTest, ARunFliesHitsWithTwoSoundsRestsAndSlidesOff) {
    const Vec3 start = figure->startPosition->Position();
    const Vec3 impact = figure->finalPosition[0]->Position();
    // Asked through the looks' event, as a removed enemy does.
    EnemyRenderer::sendPositionAndTypeForTrasvesti.Raise({1, 1, -8}, Type("Car"));
    EXPECT_TRUE(figure->isActive);
    EXPECT_EQ(figure->NumberOfEnemy(), 1);
    EXPECT_TRUE(Shown(1));
    EXPECT_FALSE(Shown(0));
    // Each 0.015 s wait lasts a frame: ten flight steps, the impact at the eleventh.
    Frames(10);
    EXPECT_NEAR(figure->GetObject().Position().y, impact.y, 0.02f);
    EXPECT_NEAR(figure->GetObject().LocalScale().x, figure->finalScale.x, 0.02f);
    EXPECT_NE(start.y, impact.y);
    int ended = -1;
    std::vector<int> hurt, glass;
    {
        // Record both sounds over the rest of the run.
        for (int f = 0; f < 80; ++f) {
            engine::Trace::ClearCaptured();
            Frames(1);
            const auto sounds = TraceOf("sound");
            if (Count(sounds, "sfx VoiceMaleHurt")) hurt.push_back(f);
            if (Count(sounds, "sfx GlassCrash")) glass.push_back(f);
            if (f == 20) {
                EXPECT_TRUE(Shown(0)) << "the impact picture shows during the rest";
                EXPECT_NEAR(figure->mySprites[1]->Position().y, impact.y, 0.02f) << "resting at the impact";
            }
            if (ended < 0 && !figure->isActive) ended = f;
        }
    }
    ASSERT_EQ(hurt.size(), 1u);
    ASSERT_EQ(glass.size(), 1u);
    EXPECT_EQ(glass[0] - hurt[0], 2) << "0.03 s apart";
    EXPECT_NEAR(ended, hurt[0] + 2 + 50, 2) << "fifty slide steps of 0.04";
    EXPECT_FALSE(Shown(0));
    EXPECT_FALSE(Shown(1));
    EXPECT_FALSE(figure->isSoundActive);
}

TEST_F(TrasvestiEnemyTest, ANewRequestStopsTheRunUnderWayAndItsImpactComesOnce) {
    figure->StartTrasvestiMovement({0, 0, 0}, Type("Car"));
    Frames(5);  // still flying
    figure->StartTrasvestiMovement({0, 0, 0}, Type("Pickup"));
    EXPECT_FALSE(Shown(1));
    EXPECT_TRUE(Shown(3));
    EXPECT_EQ(figure->lerpPosition, 0.0f);
    int ended = -1;
    const std::vector<int> hurt = SoundFrames("VoiceMaleHurt", 90, ended);
    EXPECT_EQ(hurt.size(), 1u) << "one impact: the first run was stopped";
    EXPECT_GE(ended, 60);
    EXPECT_FALSE(Shown(3));

    // A request right after the impact of a run: the new run's impact still comes.
    figure->StartTrasvestiMovement({0, 0, 0}, Type("Motorcycle"));
    Frames(12);
    figure->StartTrasvestiMovement({0, 0, 0}, Type("Motorcycle"));
    EXPECT_FALSE(figure->isSoundActive);
    const std::vector<int> again = SoundFrames("VoiceMaleHurt", 90, ended);
    EXPECT_EQ(again.size(), 1u);
    EXPECT_TRUE(ended > 0 && !figure->isActive);
}

TEST_F(TrasvestiEnemyTest, ATypeNeverSeenShowsNoFigureAndLaterOnesReuseTheLastFigure) {
    EnemyType stranger;
    stranger.SetAssetName("Tractor");
    figure->StartTrasvestiMovement({0, 0, 0}, &stranger);
    EXPECT_EQ(figure->NumberOfEnemy(), -1);
    for (size_t i = 1; i < 5; ++i) EXPECT_FALSE(Shown(i)) << i;
    int ended = -1;
    SoundFrames("VoiceMaleHurt", 90, ended);
    EXPECT_GT(ended, 0) << "the run still ends";
    figure->StartTrasvestiMovement({0, 0, 0}, Type("Motorcycle"));
    SoundFrames("VoiceMaleHurt", 90, ended);
    figure->StartTrasvestiMovement({0, 0, 0}, &stranger);
    EXPECT_EQ(figure->NumberOfEnemy(), 4) << "an unknown type reuses the last figure";
    EXPECT_TRUE(Shown(4));
}

}  // namespace
}  // namespace tankrush_test
