// Textures an owner fills on the CPU: uploaded when their texels change, into the next of a
// few GL textures (a frame still drawn keeps its own), and deleted once their owner is gone.
#include <gtest/gtest.h>

#include <memory>

#include "engine/render/CpuTexture.h"
#include "engine/render/gl/RenderDevice.h"
#include "tests/engine/render/RenderFixture.h"

namespace {

using CpuTextures = render_tests::OwnDeviceTest;

TEST_F(CpuTextures, UploadOnChangeAndGoWithTheirOwner) {
    engine::RenderDevice& device = device_;
    const size_t before = engine::Texture::BytesInUse();
    auto owner = std::make_unique<engine::CpuTexture>();
    owner->Edit(8, 2, 2)[0] = 200;
    device.SetFrame(0.0f, 8, 8);
    const engine::Texture first = device.Uploaded(*owner);
    EXPECT_TRUE(first.Valid());
    EXPECT_EQ(first.width, 8);
    EXPECT_EQ(first.height, 2);
    EXPECT_EQ(device.Uploaded(*owner).id, first.id) << "unchanged: no new upload";
    // Each change goes into the next texture of the ring, and round again.
    unsigned ids[3] = {first.id, 0, 0};
    for (int i = 1; i < 3; ++i) {
        owner->Edit(8, 2, 2);
        ids[i] = device.Uploaded(*owner).id;
        EXPECT_NE(ids[i], ids[i - 1]);
    }
    owner->Edit(8, 2, 2);
    EXPECT_EQ(device.Uploaded(*owner).id, ids[0]);
    EXPECT_EQ(device.CpuTexturesHeld(), 1u);
    EXPECT_GT(engine::Texture::BytesInUse(), before);
    owner.reset();
    device.SetFrame(0.0f, 8, 8);
    EXPECT_EQ(device.CpuTexturesHeld(), 0u);
    EXPECT_EQ(engine::Texture::BytesInUse(), before);
}

}  // namespace
