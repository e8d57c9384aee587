// The draw list the renderer paints: world canvases first, then screen canvases by sort order,
// each in hierarchy order, with the alpha of the canvas groups above each graphic.
#include <cstdio>
#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/UISystem.h"
#include "tests/engine/ui/UIFixture.h"

namespace {

using UIDrawListTest = ui_tests::UITest;

std::string Element(const std::string& name, const std::string& children = "", const std::string& extra = "") {
    return R"({"name": ")" + name + R"(", "components": [{"type": "Placement"}, {"type": "Image"})" + extra + "]" +
           (children.empty() ? "" : R"(, "children": [)" + children + "]") + "}";
}

TEST_F(UIDrawListTest, CanvasesDrawInSortOrderAndElementsInHierarchyOrder) {
    ASSERT_TRUE(Load(
        // Loaded first but sorted above Back.
        R"({"name": "Front", "components": [{"type": "Canvas", "sortOrder": 3}], "children": [)" + Element("F1") + "]}," +
        R"({"name": "Back", "components": [{"type": "Canvas", "sortOrder": -1}], "children": [)" +
        Element("Panel", Element("P1") + "," + Element("P2", Element("P2a")), R"(, {"type": "FadeGroup", "alpha": 0.5})") + "," +
        // A nested canvas with its own sorting draws as a layer above Front; a disabled one hides its subtree.
        R"({"name": "Popup", "components": [{"type": "Placement"}, {"type": "Canvas", "overrideSorting": true, "sortOrder": 9}],
            "children": [)" + Element("Pop1") + "]}," +
        R"({"name": "Hidden", "components": [{"type": "Placement"}, {"type": "Canvas", "enabled": false}], "children": [)" +
        Element("H1") + "]}," + Element("Last") + "]}," +
        R"({"name": "World", "components": [{"type": "Canvas", "renderMode": "WorldSpace", "sortOrder": 50}],
            "children": [)" + Element("W1") + "]}"));
    engine::UISystem::Current()->Rebuild();
    std::string order;
    for (const auto& item : engine::UISystem::Current()->DrawList()) {
        char alpha[16];
        std::snprintf(alpha, sizeof alpha, "%g", static_cast<double>(item.alpha));
        order += (order.empty() ? "" : " ") + item.graphic->GetObject().Name() + (item.alpha != 1.0f ? std::string("@") + alpha : "");
    }
    EXPECT_EQ(order, "W1 Panel@0.5 P1@0.5 P2@0.5 P2a@0.5 Last F1 Pop1");
    // Deactivating an element takes it and its children out.
    Find("Back/Panel/P2")->Switch(false);
    Frames(1);
    order.clear();
    for (const auto& item : engine::UISystem::Current()->DrawList()) order += item.graphic->GetObject().Name() + " ";
    EXPECT_EQ(order, "W1 Panel P1 Last F1 Pop1 ");
}

}  // namespace
