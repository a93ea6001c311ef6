/*
 * Checks which buffers may change or free their bytes, and that a plugin which cannot be loaded
 * still answers calls with zero.
 */
#include <OutDataPlugin.h>

#include <gtest/gtest.h>

namespace {

TEST(OutDataPluginTest, BuffersKeepOrFreeTheirDataAsOwned)
{
    ExternDataBuffer owned;
    owned.Init(true);
    EXPECT_TRUE(owned.SetText("hello"));
    // Five letters and the closing zero.
    ASSERT_EQ(owned.size, 6);
    EXPECT_EQ(owned.data[5], 0);
    uint8_t* const kept = owned.data;
    // Resizing to the present size must keep the same block.
    owned.Resize(6);
    EXPECT_EQ(owned.data, kept);
    owned.Free();
    EXPECT_FALSE(owned.IsValid());

    uint8_t outside[4]{};
    ExternDataBuffer borrowed;
    borrowed.Init(false);
    borrowed.data = outside;
    borrowed.size = 4;
    // After Init(false) the bytes belong to the caller, so Resize changes neither pointer nor
    // size.
    borrowed.Resize(0);
    EXPECT_EQ(borrowed.data, outside);
    EXPECT_EQ(borrowed.size, 4);
}

TEST(OutDataPluginTest, MissingOrForeignPluginsAnswerZero)
{
    for (const char* name : {"NoSuchPlugin.dll", "..\\evil.dll", "/tmp/evil.so"}) {
        CExternDataDll plugin(name);
        EXPECT_FALSE(plugin.Load(name)) << name;
        ExternDataBuffer input;
        input.Init(true);
        EXPECT_EQ(plugin.GetOutData(&input, nullptr, 257), 0) << name;
    }
}

}  // namespace
