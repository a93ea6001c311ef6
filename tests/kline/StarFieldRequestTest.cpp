/*
 * Builds star field requests and checks the finished packet at fixed byte offsets. Args supplies
 * the common part, and the category's kind word decides what follows the first 32 bytes: a list of
 * codes, the description of a named block, or a single market. The size is asserted before the
 * offsets are read, because the reading helper has no bounds check.
 */
#include "StarFieldRequest.h"

#include <QuoteFieldValues.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

StockCode StarCode(uint16_t marketType, const char* text)
{
    StockCode code{};
    code.marketType = marketType;
    // An empty text copies nothing and leaves the code zeroed; a longer one is cut to the field.
    std::memcpy(code.code, text, std::min<size_t>(std::strlen(text), sizeof(code.code)));
    return code;
}

PageItem Category(uint16_t kindWord, StockCode code = {}, const std::string& name = {})
{
    PageItem item{};
    item.value1 = kindWord;
    item.code = code;
    item.SetName(name);
    return item;
}

// Copying through memcpy allows offsets that are not aligned for T. The caller must know that
// offset + sizeof(T) lies inside the packet.
template <typename T>
T At(const std::vector<uint8_t>& bytes, size_t offset)
{
    T value{};
    std::memcpy(&value, bytes.data() + offset, sizeof(T));
    return value;
}

// Keeps the address of the category, so the item must outlive the returned arguments; the tests
// hold it in a local variable.
StarFieldRequestArgs Args(const PageItem& category)
{
    StarFieldRequestArgs args;
    args.serial = 7;
    args.requester = 0x12345678;
    args.stock = StarCode(0x1101, "600000");
    args.category = &category;
    args.xField = 11157;
    args.yField = 10049;
    return args;
}

TEST(StarFieldRequestTest, ListOfCodes)
{
    const PageItem list = Category(0x8300);
    StarFieldRequestArgs args = Args(list);
    args.codes = {StarCode(0x1101, "600000"), StarCode(0x1201, "000001"), StarCode(0x1101, "600036")};
    const auto bytes = BuildStarFieldRequest(args);
    // 32 bytes come before the list, then 3 codes of 8 bytes and 12 zero bytes: 32 + 24 + 12 = 68.
    ASSERT_EQ(bytes.size(), 68u);
    EXPECT_EQ(At<uint16_t>(bytes, 0), 0x0202);
    EXPECT_EQ(bytes[2], 7);
    EXPECT_EQ(At<uint32_t>(bytes, 4), 0x12345678u);
    EXPECT_EQ(At<uint16_t>(bytes, 8), 0x1101);
    EXPECT_EQ(At<uint16_t>(bytes, 16), 1);
    EXPECT_EQ(At<uint16_t>(bytes, 28), 0x0800);
    EXPECT_EQ(At<uint16_t>(bytes, 30), 3);
    EXPECT_EQ(std::memcmp(bytes.data() + 32, args.codes.data(), 24), 0);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 56, bytes.end()), std::vector<uint8_t>(12, 0));

    uint32_t mask1 = 0;
    uint32_t mask2 = 0;
    GetQuoteFieldMask(&mask1, &mask2, {11157, 10049});
    // Bit 3 is requested on top of what the two axis fields need.
    EXPECT_EQ(At<uint32_t>(bytes, 20), mask1 | 8u);
    EXPECT_EQ(At<uint32_t>(bytes, 24), mask2);

    args.codes.clear();
    // A list without codes gives no packet at all.
    EXPECT_TRUE(BuildStarFieldRequest(args).empty());
}

TEST(StarFieldRequestTest, NamedBlockCarriesItsDescription)
{
    const PageItem block = Category(0x8200, {}, "自选股一");
    const auto bytes = BuildStarFieldRequest(Args(block));
    ASSERT_EQ(bytes.size(), 468u);
    EXPECT_EQ(At<uint16_t>(bytes, 16), 56);
    EXPECT_EQ(At<uint16_t>(bytes, 28), 0x0400);
    EXPECT_EQ(At<uint16_t>(bytes, 30), 44);
    EXPECT_EQ(At<uint32_t>(bytes, 32), 0u);
    EXPECT_EQ(std::memcmp(bytes.data() + 36, block.name, 32), 0);
    // The number of zeros equals the length of the range, so all 400 bytes after the name are
    // zero.
    EXPECT_EQ(std::count(bytes.begin() + 68, bytes.end(), 0), 468 - 68);
}

TEST(StarFieldRequestTest, MarketCategory)
{
    const struct { uint16_t type; uint16_t category; } cases[] = {
        {0x1101, 0x1101},
        {0x1141, 0x1301},  // all markets of the kind
    };
    for (const auto& c : cases) {
        const PageItem market = Category(0x8100, StarCode(c.type, ""));
        const auto bytes = BuildStarFieldRequest(Args(market));
        ASSERT_EQ(bytes.size(), 44u);
        EXPECT_EQ(At<uint16_t>(bytes, 16), 3);
        // The category word can differ from the market: 0x1141 is sent as 0x1301, while the code
        // further on keeps 0x1141.
        EXPECT_EQ(At<uint16_t>(bytes, 28), c.category) << std::hex << c.type;
        EXPECT_EQ(At<uint16_t>(bytes, 30), 0);
        EXPECT_EQ(At<uint16_t>(bytes, 32), c.type);
        EXPECT_EQ(At<uint32_t>(bytes, 40), 0u);
    }
}

} // namespace
