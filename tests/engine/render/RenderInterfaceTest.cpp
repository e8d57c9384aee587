// Interface canvases drawn over the world: filled images stop at their fill by every
// method, what an opaque panel covers is not drawn beneath it, labels are rasterized once per
// change, every change shows in the next frame and an unchanged frame draws the quads it kept.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "engine/input/Input.h"
#include "engine/ui/FadeGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "tests/engine/render/RenderFixture.h"

namespace {

using engine::Color;
using render_tests::RenderTest;

// Builds small canvases over a plain world, runs frames, draws them offscreen and judges the
// result by single pixels, whole pixel ranges and the render system's counters. Draw refills the
// fixture's pixel buffer, so a change can be seen by Pixel only after Frames and then
// DRAW_OR_SKIP, and a picture needed later must be copied first. The counters tell apart frames
// that look alike but cost different work: quads drawn, labels rasterized, interface layers
// painted. The expected positions rely on a picture of 540x960 with y counted up from the bottom.
constexpr const char* kCamera = R"(
  {"name": "Main Camera", "position": [0, 0, -10], "components": [{"type": "Camera", "backgroundColor": [0, 0, 0, 1]}]})";

// One fill setting and two sample points, measured from the rectangle's bottom-left corner. A
// negative filledU marks a case in which nothing is white.
struct FillCase {
    const char* name;
    const char* fill;  // the Image's fill fields
    float filledU, filledV;  // a point that must be white (fractions of the rectangle)
    float emptyU, emptyV;    // and one that must stay black
};

// The points lie well clear of the fill's edge. A quarter from the left ends at u = 0.25, between
// 0.15 and 0.4; from the right it begins at 0.75, between 0.6 and 0.85. Radial360 clockwise from
// the bottom sweeps towards the left, so a quarter fills the lower left. Three quarters clockwise
// from the right leave only the upper right black. Radial90 at one half is cut by the diagonal:
// (0.2, 0.8) is above it, (0.8, 0.2) below.
const FillCase kFills[] = {
    {"Horizontal from the left", R"("fillMethod": "Horizontal", "fillOrigin": 0, "fillAmount": 0.25)", 0.15f, 0.5f, 0.4f, 0.5f},
    {"Horizontal from the right", R"("fillMethod": "Horizontal", "fillOrigin": 1, "fillAmount": 0.25)", 0.85f, 0.5f, 0.6f, 0.5f},
    {"Vertical from the bottom", R"("fillMethod": "Vertical", "fillOrigin": 0, "fillAmount": 0.5)", 0.5f, 0.3f, 0.5f, 0.7f},
    {"Vertical from the top", R"("fillMethod": "Vertical", "fillOrigin": 1, "fillAmount": 0.3)", 0.5f, 0.85f, 0.5f, 0.5f},
    {"Radial360 from the bottom, clockwise", R"("fillMethod": "Radial360", "fillOrigin": 0, "fillAmount": 0.25)", 0.2f, 0.3f,
     0.8f, 0.3f},
    {"Radial360 from the top, counter-clockwise",
     R"("fillMethod": "Radial360", "fillOrigin": 2, "fillClockwise": false, "fillAmount": 0.25)", 0.25f, 0.75f, 0.75f, 0.75f},
    {"Radial360 three quarters from the right", R"("fillMethod": "Radial360", "fillOrigin": 3, "fillAmount": 0.75)", 0.3f,
     0.8f, 0.8f, 0.7f},
    {"Radial180 from the bottom, clockwise", R"("fillMethod": "Radial180", "fillOrigin": 0, "fillAmount": 0.5)", 0.25f, 0.5f,
     0.75f, 0.5f},
    {"Radial90 from the bottom-left, clockwise", R"("fillMethod": "Radial90", "fillOrigin": 0, "fillAmount": 0.5)", 0.2f, 0.8f,
     0.8f, 0.2f},
    {"empty", R"("fillMethod": "Horizontal", "fillAmount": 0)", -1.0f, -1.0f, 0.5f, 0.5f},
};

TEST_F(RenderTest, FilledImagesStopAtTheirFill) {
    // One 120x120 white image per case, in rows of four, on a canvas of 540x960.
    std::string images;
    for (size_t i = 0; i < std::size(kFills); ++i) {
        // Images are 10 pixels apart: case 5 is column 1, row 1, at (150, 150). The fourth column
        // ends at 20 + 390 + 120 = 530, still inside the 540 pixels.
        const int x = 20 + static_cast<int>(i % 4) * 130;
        const int y = 20 + static_cast<int>(i / 4) * 130;
        images += std::string(i ? "," : "") + R"({"name": "F)" + std::to_string(i) + R"(", "components": [
            {"type": "Placement", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "anchoredPosition": [)" +
                  std::to_string(x) + ", " + std::to_string(y) + R"(], "sizeDelta": [120, 120]},
            {"type": "Image", "imageType": "Filled", )" + kFills[i].fill + "}]}";
    }
    ASSERT_TRUE(Load(std::string(kCamera) + R"(, {"name": "HUD", "components": [{"type": "Canvas"}], "children": [)" +
                     images + "]}"));
    Frames(1);
    DRAW_OR_SKIP();
    for (size_t i = 0; i < std::size(kFills); ++i) {
        const FillCase& c = kFills[i];
        // Must match the layout used to build the scene, or the samples land in another case's
        // image.
        const float x = 20.0f + static_cast<float>(i % 4) * 130.0f;
        const float y = 20.0f + static_cast<float>(i / 4) * 130.0f;
        auto at = [&](float u, float v) { return Pixel(static_cast<int>(x + u * 120), static_cast<int>(y + v * 120)); };
        // The empty case has no filled point, and its -1 would point outside the image.
        if (c.filledU >= 0.0f) {
            EXPECT_TRUE(Near(at(c.filledU, c.filledV), {1, 1, 1})) << c.name << ": not filled";
        }
        EXPECT_TRUE(Near(at(c.emptyU, c.emptyV), {0, 0, 0})) << c.name << ": filled too far";
    }
}

// The pass may change the world but not the canvas, so the two are sampled in the same frame.
TEST_F(RenderTest, ScreenCanvasesDrawOverTheWorldAndItsPasses) {
    Asset("Dark", R"({"type": "Material", "shader": "Demo/Vignette", "floats": {"_Strength": 1}})");
    ASSERT_TRUE(Load(R"(
      {"name": "Main Camera", "position": [0, 0, -10],
       "components": [{"type": "Camera", "backgroundColor": [0, 0, 0, 1]}, {"type": "PostProcessStack", "passes": ["Dark"]}]},
      {"name": "Floor", "scale": [100, 100, 1], "components": [{"type": "Sprite", "sprite": "Demo/white",
                                                               "color": [0, 0, 1, 1], "sortingOrder": 100}]},
      {"name": "HUD", "components": [{"type": "Canvas"}], "children": [
        {"name": "Corner", "components": [
          {"type": "Placement", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "sizeDelta": [60, 60]},
          {"type": "Image", "sprite": "Demo/white", "color": [1, 0, 0, 1]}]}]})"));
    Frames(1);
    DRAW_OR_SKIP();
    EXPECT_TRUE(Near(Pixel(20, 20), {1, 0, 0})) << "the image is not darkened by the pass: " << Text(Pixel(20, 20));
    // The middle of the picture keeps the floor's full blue even with the pass at strength 1.
    EXPECT_TRUE(Near(Pixel(270, 480), {0, 0, 1})) << Text(Pixel(270, 480));
    EXPECT_LT(Pixel(530, 950).b, 0.1f) << "the world is";
}

TEST_F(RenderTest, WhatAnOpaquePanelCoversIsLeftOutOfTheQuadsBeneathItAndNothingElseChanges) {
    // A shade over the whole view, then a panel over its middle: opaque, or see-through by a hair
    // (which covers nothing).
    auto scene = [](const char* panelAlpha) {
        return std::string(kCamera) + R"(, {"name": "HUD", "components": [{"type": "Canvas"}], "children": [
          {"name": "Shade", "components": [{"type": "Placement", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                                            {"type": "Image", "sprite": "Demo/white", "color": [0.2, 0.4, 0.6, 0.5]}]},
          {"name": "Panel", "components": [{"type": "Placement", "sizeDelta": [300, 400]},
                                            {"type": "Image", "sprite": "Demo/white", "color": [1, 0.5, 0, )" +
               panelAlpha + R"(]}]}]})";
    };
    ASSERT_TRUE(Load(scene("0.99")));
    Frames(1);
    DRAW_OR_SKIP();
    // A copy, because the next draw overwrites pixels_; this picture is the reference for the
    // opaque one.
    const std::vector<uint8_t> seeThrough = pixels_;
    engine::RenderSystem* rs = Engine().Find<engine::RenderSystem>();
    ASSERT_NE(rs, nullptr);
    // Read before the second scene is drawn, since the counter then tells of that frame instead.
    const int wholeQuads = rs->LastQuads();
    ASSERT_TRUE(Load(scene("1")));
    Frames(1);
    DRAW_OR_SKIP();
    // One quad becomes four, above, below, left and right of the panel, which adds three.
    EXPECT_EQ(rs->LastQuads(), wholeQuads + 3) << "the shade is drawn as the four pieces around the panel";
    // The panel spans 120..420 across and 280..680 up; outside it every pixel is as it was.
    size_t differ = 0;
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            // Leaves out the panel and two pixels around it. The buffer's first row is the top of
            // the picture, but the range is symmetric (278 + 682 = 960), so the rows need no
            // flipping.
            if (x >= 118 && x < 422 && y >= 278 && y < 682) continue;
            const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4;
            // Colours must match to the byte; alpha, the fourth byte, is not compared.
            for (size_t c = 0; c < 3; ++c) differ += pixels_[i + c] != seeThrough[i + c] ? 1 : 0;
        }
    }
    EXPECT_EQ(differ, 0u);
    EXPECT_TRUE(Near(Pixel(270, 480), {1, 0.5f, 0}, 0.01f)) << "the panel itself: " << Text(Pixel(270, 480));
    // One pixel inside the panel's corner at (120, 280), where a hole cut too large would show.
    EXPECT_TRUE(Near(Pixel(121, 281), {1, 0.5f, 0}, 0.01f)) << "to its very edge: " << Text(Pixel(121, 281));
    // Half of (0.2, 0.4, 0.6) over black.
    EXPECT_TRUE(Near(Pixel(60, 480), {0.1f, 0.2f, 0.3f}, 0.01f)) << "the shade beside it: " << Text(Pixel(60, 480));
}

TEST_F(RenderTest, LabelsAreRasterizedOnlyWhenTheyChange) {
    ASSERT_TRUE(Load(std::string(kCamera) + R"(, {"name": "HUD", "components": [{"type": "Canvas"}], "children": [
        {"name": "Score", "components": [
          {"type": "Placement", "sizeDelta": [400, 100]},
          {"type": "Text", "text": "SCORE 000", "fontSize": 60, "alignment": "MiddleCenter"}]}]})"));
    auto* label = World().FindPath("HUD/Score")->FindComponent<engine::Text>();
    engine::RenderSystem* rs = Engine().Find<engine::RenderSystem>();
    // Taken after the load and before the first frame, which must account for exactly one
    // rasterization.
    const uint64_t before = rs->TextRasterizations();
    Frames(1);
    DRAW_OR_SKIP();
    EXPECT_EQ(rs->TextRasterizations(), before + 1);
    // Glyphs are white on black somewhere across the label's middle row.
    float brightest = 0.0f;
    // A single pixel could fall between glyphs, so the whole width of the label's box is searched:
    // 400 units centred on 270 run from 70 to 470.
    for (int x = 70; x < 470; ++x) brightest = std::max(brightest, Pixel(x, 480).r);
    EXPECT_GT(brightest, 0.9f);
    EXPECT_TRUE(Near(Pixel(30, 480), {0, 0, 0}));

    // The steps build on each other, and added counts the rasterizations a step may cause. Hiding
    // the label includes a drawn frame without it, so showing it again tests that its picture
    // outlived that frame.
    const struct {
        const char* step;
        std::function<void()> change;
        uint64_t added;
    } steps[] = {
        {"nothing changes", [] {}, 0},
        {"the same text again", [&] { label->SetText("SCORE 000"); }, 0},
        {"a colour", [&] { label->SetColor({1, 0, 0, 1}); }, 0},
        {"hidden and shown", [&] { label->GetObject().Switch(false); Frames(1); Draw(); label->GetObject().Switch(true); }, 0},
        {"a new text", [&] { label->SetInt(120, "SCORE "); }, 1},
        {"a new size", [&] { label->SetFontSize(30); }, 1},
    };
    for (const auto& s : steps) {
        // Counted from here for each step, so one step's rasterization is not charged to the next.
        const uint64_t start = rs->TextRasterizations();
        s.change();
        Frames(1);
        DRAW_OR_SKIP();
        // A second frame without a change: a label rasterized per frame would add 2 where 1 is
        // allowed.
        Frames(1);
        DRAW_OR_SKIP();
        EXPECT_EQ(rs->TextRasterizations() - start, s.added) << s.step;
    }
    EXPECT_TRUE(Near(Pixel(30, 480), {0, 0, 0}));
}

TEST_F(RenderTest, LabelsOfManySizesEachKeepTheirOwnSize) {
    // The y offset is from the canvas centre, so 300 puts a label's middle at pixel row 480 + 300
    // = 780.
    auto label = [](const char* name, const char* text, int size, int y) {
        return std::string(R"({"name": ")") + name + R"(", "components": [
          {"type": "Placement", "sizeDelta": [500, 120], "anchoredPosition": [0, )" + std::to_string(y) + R"(]},
          {"type": "Text", "text": ")" + text + R"(", "fontSize": )" + std::to_string(size) + R"(, "alignment": "MiddleCenter"}]})";
    };
    // Rows 400 to 559, four bytes a pixel. They hold the big label's box (420 to 540) and miss the
    // others, which span 720 to 840 and 120 to 240.
    auto bigBand = [&] { return std::vector<uint8_t>(pixels_.begin() + 400 * 540 * 4, pixels_.begin() + 560 * 540 * 4); };
    // The big label's pixels, alone.
    ASSERT_TRUE(Load(std::string(kCamera) + R"(, {"name": "HUD", "components": [{"type": "Canvas"}], "children": [)" +
                     label("Big", "SCORE 480", 64, 0) + "]}"));
    Frames(1);
    DRAW_OR_SKIP();
    // Kept as the reference, since later draws replace pixels_.
    const std::vector<uint8_t> alone = bigBand();

    // Beside labels of other sizes, rasterized before and after it and again in turn.
    ASSERT_TRUE(Load(std::string(kCamera) + R"(, {"name": "HUD", "components": [{"type": "Canvas"}], "children": [)" +
                     label("Small", "LIVES 3", 20, 300) + "," + label("Big", "SCORE 480", 64, 0) + "," +
                     label("Middle", "TIME 12", 41, -300) + "]}"));
    Frames(1);
    DRAW_OR_SKIP();
    // Compared inside EXPECT_TRUE, so a mismatch reports the message and not some 345,000 bytes.
    EXPECT_TRUE(bigBand() == alone) << "drawn among other sizes";
    auto* small = World().FindPath("HUD/Small")->FindComponent<engine::Text>();
    auto* big = World().FindPath("HUD/Big")->FindComponent<engine::Text>();
    // A different text is drawn first, so that setting "SCORE 480" again is a real change and not
    // the text already shown.
    big->SetText("SCORE 000");
    Frames(1);
    DRAW_OR_SKIP();
    // Both labels change before one frame, so two sizes are rasterized for the same picture.
    small->SetText("LIVES 2");
    big->SetText("SCORE 480");
    Frames(1);
    DRAW_OR_SKIP();
    EXPECT_TRUE(bigBand() == alone) << "rasterized again after the other sizes";
    // Each is drawn at its own size: its glyphs' height grows with it.
    auto litRows = [&](int centre) {
        // Counts the rows within 60 pixels of the centre that hold at least one bright pixel, a
        // measure of glyph height that does not depend on the text's width.
        int rows = 0;
        for (int y = centre - 60; y < centre + 60; ++y) {
            bool lit = false;
            for (int x = 0; x < 540 && !lit; ++x) lit = Pixel(x, y).r > 0.5f;
            rows += lit ? 1 : 0;
        }
        return rows;
    };
    const int smallRows = litRows(780), middleRows = litRows(180), bigRows = litRows(480);
    // Without this a small label that drew nothing, 0 rows, would still pass as the smallest.
    EXPECT_GT(smallRows, 5);
    EXPECT_LT(smallRows, middleRows);
    EXPECT_LT(middleRows, bigRows);
}

}  // namespace

namespace {

TEST_F(RenderTest, AChangedInterfaceShowsInTheNextFrameAndAnUnchangedOneReusesItsQuads) {
    // A white bar (filled from the left) in a panel, a label beside it, over a black world.
    ASSERT_TRUE(Load(std::string(kCamera) + R"(, {"name": "HUD", "components": [{"type": "Canvas"}], "children": [
        {"name": "Panel", "components": [{"type": "Placement", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
                                          "sizeDelta": [200, 100]}, {"type": "FadeGroup"}], "children": [
          {"name": "Bar", "components": [
            {"type": "Placement", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
            {"type": "Image", "imageType": "Filled", "fillMethod": "Horizontal", "fillAmount": 1}]}]},
        {"name": "Label", "components": [
          {"type": "Placement", "sizeDelta": [400, 100]},
          {"type": "Text", "text": "", "fontSize": 60, "alignment": "MiddleCenter"}]}]})"));
    engine::RenderSystem* rs = Engine().Find<engine::RenderSystem>();
    engine::Object* panel = World().FindPath("HUD/Panel");
    auto* bar = World().FindPath("HUD/Panel/Bar")->FindComponent<engine::Image>();
    auto* label = World().FindPath("HUD/Label")->FindComponent<engine::Text>();
    // Looks at red alone, so white text counts as lit, while a black or an empty label does not.
    auto labelLit = [&] {
        float brightest = 0.0f;
        for (int x = 70; x < 470; ++x) brightest = std::max(brightest, Pixel(x, 480).r);
        return brightest > 0.9f;
    };
    Frames(1);
    DRAW_OR_SKIP();
    // The starting state is asserted, because the steps below would prove nothing from a wrong
    // one.
    ASSERT_TRUE(Near(Pixel(150, 50), {1, 1, 1}));
    ASSERT_FALSE(labelLit());

    // Each step starts from what the previous ones left. Half a fill ends the 200 wide bar at x =
    // 100, between the samples at 50 and 150. Red at half fade over black gives 0.5. The move puts
    // the panel's bottom-left corner at (270 + 30, 480 - 280) = (300, 200), so the filled half
    // spans 300 to 400 and (350, 250) is its middle, while (50, 50) turns black.
    const struct {
        const char* what;
        std::function<void()> change;
        std::function<bool()> shows;
    } steps[] = {
        {"nothing changes", [] {}, [&] { return Near(Pixel(150, 50), {1, 1, 1}); }},
        {"a fill", [&] { bar->SetFillAmount(0.5f); },
         [&] { return Near(Pixel(50, 50), {1, 1, 1}) && Near(Pixel(150, 50), {0, 0, 0}); }},
        {"a colour", [&] { bar->SetColor({1, 0, 0, 1}); }, [&] { return Near(Pixel(50, 50), {1, 0, 0}); }},
        {"a group's fade", [&] { panel->FindComponent<engine::FadeGroup>()->alpha = 0.5f; },
         [&] { return Near(Pixel(50, 50), {0.5f, 0, 0}); }},
        {"a moved parent", [&] { panel->SetLocalPosition({30, -280, 0}); },  // from the canvas centre
         [&] { return Near(Pixel(50, 50), {0, 0, 0}) && Near(Pixel(350, 250), {0.5f, 0, 0}); }},
        {"a switched-off child", [&] { bar->GetObject().Switch(false); }, [&] { return Near(Pixel(350, 250), {0, 0, 0}); }},
        {"a label's text", [&] { label->SetText("HELLO"); }, [&] { return labelLit(); }},
        {"a label's colour", [&] { label->SetColor({0, 0, 0, 1}); }, [&] { return !labelLit(); }},
    };
    for (const auto& s : steps) {
        s.change();
        Frames(1);
        DRAW_OR_SKIP();
        EXPECT_TRUE(s.shows()) << s.what << ": not in the next frame";
        // Unchanged from now on: the kept quads are drawn, and show the same.
        const uint64_t painted = rs->InterfaceLayersPainted();
        // The count was taken after the changed frame was drawn, so repainting in this one would
        // raise it.
        Frames(1);
        DRAW_OR_SKIP();
        EXPECT_EQ(rs->InterfaceLayersPainted(), painted) << s.what;
        // The count alone would also hold if the interface were no longer drawn, so the picture is
        // checked again.
        EXPECT_TRUE(s.shows()) << s.what << ": lost when drawn from the kept quads";
    }
}

TEST_F(RenderTest, ANewScreenSizeShowsInTheNextFrame) {
    ASSERT_TRUE(Load(std::string(kCamera) + R"(, {"name": "HUD", "components": [{"type": "Canvas"}], "children": [
        {"name": "Corner", "components": [
          {"type": "Placement", "anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1], "sizeDelta": [60, 60]},
          {"type": "Image", "color": [0, 1, 0, 1]}]}]})"));
    Frames(1);
    DRAW_OR_SKIP();
    // The green square fills 480 to 540 across and 900 to 960 up.
    ASSERT_TRUE(Near(Pixel(530, 950), {0, 1, 0}));
    // The screen the interface lays out for (what a window resize sets) is half as wide and tall:
    // the corner goes to its top-right corner (the drawing keeps its size here).
    engine::Input::SetScreenSize(270, 480);
    // The fixture's TearDown sets the screen size back to 540x960, so the smaller one does not
    // carry over into the next test.
    Frames(1);
    DRAW_OR_SKIP();
    // Five pixels in from the new corner at (270, 480).
    EXPECT_TRUE(Near(Pixel(265, 475), {0, 1, 0}));
    // The old corner must be empty, or quads kept from the former layout are still being drawn.
    EXPECT_TRUE(Near(Pixel(530, 950), {0, 0, 0}));
}

}  // namespace
