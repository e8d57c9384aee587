// The credits page's fades on a page built in code: steps of 0.05 a frame, the states' edges, the
// buttons ignored during a fade, and the log lines.
#include <string>

#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "shell/Credits.h"
#include "tests/support/EngineFixture.h"

namespace {

using Tarvelo::Common::Credits;

class CreditsTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        material_.color = {0.2f, 0.4f, 0.6f, 0.7f};
        page_ = World().CreateObject("Page");
        page_->Switch(false);
        engine::Object* holder = World().CreateObject("Credits");
        holder->Switch(false);
        credits_ = holder->AttachComponent<Credits>();
        credits_->fondo = page_;
        credits_->fondoMaterial = &material_;
        holder->Switch(true);  // the enable step clears the alpha
        Frames(1);
    }
    float Alpha() const { return material_.color.a; }
    /// Frames until the running fade ends (0 when none runs).
    int FadeFrames() {
        int n = 0;
        while (credits_->IsInTransition() && n < 100) {
            Frames(1);
            ++n;
        }
        return n;
    }
    static int Lines(const std::string& text) {
        int n = 0;
        for (const auto& l : engine::Log::Captured()) n += l.find(text) != std::string::npos;
        return n;
    }

    engine::Material material_;
    engine::Object* page_ = nullptr;
    Credits* credits_ = nullptr;
};

TEST_F(CreditsTest, OpenAndCloseFadeTheAlphaAndKeepTheColour) {
    ASSERT_EQ(Alpha(), 0.0f);
    credits_->ButtonEvent();
    EXPECT_TRUE(page_->SwitchedOn());
    EXPECT_FLOAT_EQ(Alpha(), 0.05f);  // the first step runs at once
    EXPECT_EQ(FadeFrames(), 20);      // twenty steps to just above 1, then the test that ends it
    EXPECT_FLOAT_EQ(Alpha(), 1.0000001f);
    EXPECT_GT(Alpha(), 1.0f);
    EXPECT_FLOAT_EQ(material_.color.r, 0.2f);
    EXPECT_FLOAT_EQ(material_.color.b, 0.6f);
    credits_->closeCredit();
    EXPECT_EQ(FadeFrames(), 18);  // eighteen steps down to just under 0.1
    EXPECT_FALSE(page_->SwitchedOn());
    EXPECT_LT(Alpha(), 0.1f);
    EXPECT_GT(Alpha(), 0.09f);
    // A second open starts from there: 18 steps, not 20.
    credits_->ButtonEvent();
    EXPECT_EQ(FadeFrames(), 18);
    EXPECT_GT(Alpha(), 1.0f);
}

TEST_F(CreditsTest, TheEdgesOfTheStatesEndAtOnce) {
    // Close while closed after an enable: the page hides at once.
    page_->Switch(true);
    credits_->closeCredit();
    EXPECT_FALSE(page_->SwitchedOn());
    EXPECT_FALSE(credits_->IsInTransition());
    // Open while open: the page shows again and the fade ends at once.
    credits_->ButtonEvent();
    FadeFrames();
    page_->Switch(false);
    const float open = Alpha();
    credits_->ButtonEvent();
    EXPECT_TRUE(page_->SwitchedOn());
    EXPECT_FALSE(credits_->IsInTransition());
    EXPECT_EQ(Alpha(), open);
}

TEST_F(CreditsTest, BothButtonsAreIgnoredDuringAFadeButTheCreditsButtonStillLogs) {
    engine::Log::ClearCaptured();
    credits_->ButtonEvent();
    Frames(5);
    credits_->ButtonEvent();
    credits_->closeCredit();
    Frames(1);
    EXPECT_FLOAT_EQ(Alpha(), 0.35f);  // one fade, one step a frame
    EXPECT_EQ(FadeFrames(), 14);
    EXPECT_EQ(Lines("Entro a ButtonEvent"), 2);
    EXPECT_EQ(Lines("Entro a setactivecredits"), 1);
    credits_->closeCredit();
    Frames(3);
    credits_->ButtonEvent();
    credits_->closeCredit();
    EXPECT_EQ(FadeFrames(), 15);
    EXPECT_EQ(Lines("Entro a ButtonEvent"), 3);
    EXPECT_EQ(Lines("Entro a setactivecredits"), 1);
}

TEST_F(CreditsTest, DisablingEndsTheFadeAndClearsTheAlpha) {
    credits_->ButtonEvent();
    Frames(4);
    credits_->GetObject().Switch(false);
    EXPECT_FALSE(credits_->IsInTransition());
    EXPECT_EQ(Alpha(), 0.0f);
    Frames(5);
    EXPECT_EQ(Alpha(), 0.0f);  // the routine ended with its object
    credits_->GetObject().Switch(true);
    credits_->ButtonEvent();
    EXPECT_EQ(FadeFrames(), 20);
}

TEST_F(CreditsTest, WithoutAMaterialOrABackgroundNothingIsTouched) {
    credits_->fondoMaterial = nullptr;
    credits_->ButtonEvent();
    EXPECT_TRUE(page_->SwitchedOn());
    EXPECT_FALSE(credits_->IsInTransition());
    credits_->closeCredit();
    EXPECT_FALSE(page_->SwitchedOn());
    credits_->fondo.reset();
    credits_->ButtonEvent();
    credits_->closeCredit();
    credits_->GetObject().Switch(false);
    EXPECT_EQ(engine::Log::ExceptionCount(), 0);
}

}  // namespace
