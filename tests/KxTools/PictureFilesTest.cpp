#include "DibFile.h"
#include "ExeIcon.h"

#include <kxplat/Picture.h>

#include "TestFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

void Put16(std::string& bytes, size_t at, uint16_t value) { std::memcpy(&bytes[at], &value, 2); }
void Put32(std::string& bytes, size_t at, uint32_t value) { std::memcpy(&bytes[at], &value, 4); }
uint32_t Get32(const std::string& bytes, size_t at)
{
    uint32_t value;
    std::memcpy(&value, &bytes[at], 4);
    return value;
}

constexpr size_t kSectionHeader = 64;
constexpr size_t kRoot = 0x200;
constexpr uint32_t kVirtualAddress = 0x3000;

// A minimal executable image: a ".rsrc" section header and a resource tree
// holding the icons and one icon group. Every directory sits at a fixed place.
struct TestImage {
    std::string bytes;
    std::vector<size_t> iconData;  // file positions of the icon images
    size_t groupData = 0;

    size_t Append(const std::string& data)
    {
        const size_t at = bytes.size();
        bytes += data;
        return at;
    }
    // A directory of numbered entries; returns its offset from the root.
    uint32_t Directory(const std::vector<std::pair<uint32_t, uint32_t>>& entries)
    {
        std::string dir(16 + 8 * entries.size(), '\0');
        Put16(dir, 14, static_cast<uint16_t>(entries.size()));
        for (size_t i = 0; i < entries.size(); ++i) {
            Put32(dir, 16 + 8 * i, entries[i].first);
            Put32(dir, 20 + 8 * i, entries[i].second);
        }
        return static_cast<uint32_t>(Append(dir) - kRoot);
    }
    // A resource with one language; returns its subdirectory offset.
    uint32_t Resource(const std::string& data, size_t& position)
    {
        position = Append(data);
        std::string entry(16, '\0');
        Put32(entry, 0, static_cast<uint32_t>(kVirtualAddress + position - kRoot));
        Put32(entry, 4, static_cast<uint32_t>(data.size()));
        const uint32_t dataEntry = static_cast<uint32_t>(Append(entry) - kRoot);
        return 0x80000000u | Directory({{0x0804, dataEntry}});
    }
};

std::string GroupData(const std::vector<uint32_t>& sizes, uint16_t type = 1)
{
    std::string group(6 + 14 * sizes.size(), '\0');
    Put16(group, 2, type);
    Put16(group, 4, static_cast<uint16_t>(sizes.size()));
    for (size_t i = 0; i < sizes.size(); ++i) {
        group[6 + 14 * i] = 32;  // width
        Put16(group, 6 + 14 * i + 6, 8);  // bit count
        Put32(group, 6 + 14 * i + 8, sizes[i]);
        Put16(group, 6 + 14 * i + 12, static_cast<uint16_t>(i + 1));
    }
    return group;
}

TestImage BuildImage(const std::vector<uint32_t>& sizes, uint32_t groupId = kProgramIconGroupId)
{
    TestImage image;
    image.bytes = std::string(kRoot, '\0');
    image.bytes.replace(0, 2, "MZ");
    image.bytes.replace(kSectionHeader, 5, ".rsrc");
    Put32(image.bytes, kSectionHeader + 12, kVirtualAddress);
    Put32(image.bytes, kSectionHeader + 20, kRoot);
    image.bytes += std::string(16 + 2 * 8, '\0');  // the root, filled below

    std::vector<std::pair<uint32_t, uint32_t>> icons;
    for (size_t i = 0; i < sizes.size(); ++i) {
        size_t position = 0;
        icons.emplace_back(uint32_t(i + 1), image.Resource(std::string(sizes[i], char('a' + i)), position));
        image.iconData.push_back(position);
    }
    const uint32_t iconType = image.Directory(icons);
    const uint32_t groupResource = image.Resource(GroupData(sizes), image.groupData);
    const uint32_t groupType = image.Directory({{groupId, groupResource}});
    Put16(image.bytes, kRoot + 14, 2);
    Put32(image.bytes, kRoot + 16, 3);
    Put32(image.bytes, kRoot + 20, 0x80000000u | iconType);
    Put32(image.bytes, kRoot + 24, 14);
    Put32(image.bytes, kRoot + 28, 0x80000000u | groupType);
    return image;
}

std::string IconFile(const std::vector<std::string>& images)
{
    std::string file(6 + 16 * images.size(), '\0');
    Put16(file, 2, 1);
    Put16(file, 4, static_cast<uint16_t>(images.size()));
    uint32_t offset = static_cast<uint32_t>(file.size());
    for (size_t i = 0; i < images.size(); ++i) {
        file[6 + 16 * i] = 48;  // width
        Put16(file, 6 + 16 * i + 4, 1);
        Put16(file, 6 + 16 * i + 6, 32);
        Put32(file, 6 + 16 * i + 8, static_cast<uint32_t>(images[i].size()));
        Put32(file, 6 + 16 * i + 12, offset);
        offset += static_cast<uint32_t>(images[i].size());
    }
    for (const std::string& image : images)
        file += image;
    return file;
}

TEST(ExeIcon, ReplacesImagesAndKeepsIds)
{
    TestImage image = BuildImage({8, 8});
    std::string bytes = image.bytes;
    ASSERT_EQ(ReplaceExeIconInImage(bytes, IconFile({"XXXXXX", "YYYYYYYY"})), ExeIconDone);
    EXPECT_EQ(bytes.substr(image.iconData[0], 8), "XXXXXXaa");  // a smaller image leaves the tail
    EXPECT_EQ(bytes.substr(image.iconData[1], 8), "YYYYYYYY");
    const size_t firstEntry = image.groupData + 6;
    EXPECT_EQ(uint8_t(bytes[firstEntry]), 48);
    EXPECT_EQ(Get32(bytes, firstEntry + 8), 6u);
    EXPECT_EQ(bytes[firstEntry + 12], 1);  // the id stays

    const std::string extracted = ExtractIconFromImage(bytes);
    ASSERT_EQ(extracted.size(), 6u + 2 * 16 + 8 + 8);
    EXPECT_EQ(Get32(extracted, 6 + 4), 0u);  // planes and bit count cleared
    EXPECT_EQ(Get32(extracted, 6 + 12), 38u);
    EXPECT_EQ(Get32(extracted, 22 + 12), 46u);
    EXPECT_EQ(extracted.substr(38), "XXXXXXaaYYYYYYYY");
}

TEST(ExeIcon, RefusalsLeaveTheImageUnchanged)
{
    const TestImage image = BuildImage({8, 8});
    struct Case {
        std::string icon;
        int result;
    } cases[] = {
        {IconFile({"1", "2", "3"}), ExeIconShapeDiffers},
        {IconFile({"123", "123456789"}), ExeIconImageTooLarge},
        {IconFile({"1", "2"}).substr(0, 30), ExeIconShapeDiffers},
        {"", ExeIconShapeDiffers},
    };
    for (const Case& c : cases) {
        std::string bytes = image.bytes;
        EXPECT_EQ(ReplaceExeIconInImage(bytes, c.icon), c.result);
        EXPECT_EQ(bytes, image.bytes);
    }

    std::string other = BuildImage({8}, 100).bytes;
    EXPECT_EQ(ReplaceExeIconInImage(other, IconFile({"1"})), ExeIconNoGroup);
    std::string noSection(300, 'z');
    EXPECT_EQ(ReplaceExeIconInImage(noSection, IconFile({"1"})), ExeIconNoResourceSection);
    std::string truncated = image.bytes.substr(0, kRoot + 20);
    EXPECT_EQ(ReplaceExeIconInImage(truncated, IconFile({"1"})), ExeIconNoGroupType);
    EXPECT_EQ(ExtractIconFromImage(noSection), "");
}

}  // namespace

namespace {

TEST(DibFile, HeaderOffsetsByBitCount)
{
    const std::string folder = MakeTestFolder("dib");
    struct Case {
        uint16_t bits;
        uint32_t pixelOffset;
    } cases[] = {{32, 54}, {8, 54 + 1024}, {1, 54 + 8}};
    for (const Case& c : cases) {
        const HGLOBAL block = GlobalAlloc(GHND, 40 + 16);
        auto* info = static_cast<uint8_t*>(GlobalLock(block));
        info[0] = 40;
        std::memcpy(info + 14, &c.bits, 2);
        GlobalUnlock(block);
        const std::string path = folder + "a.bmp";
        ASSERT_TRUE(SaveDIBToFile(path, block));
        const std::string file = ReadFileBytes(path);
        ASSERT_EQ(file.size(), 14u + 56);
        EXPECT_EQ(file.substr(0, 2), "BM");
        EXPECT_EQ(Get32(file, 2), 70u);
        EXPECT_EQ(Get32(file, 10), c.pixelOffset);
        GlobalFree(block);
    }
    EXPECT_FALSE(SaveDIBToFile(folder + "b.bmp", HGLOBAL()));
}

}  // namespace

namespace {

TEST(DibFromBitmap, HoldsTheBitmapBottomUpIn32Bits)
{
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateBitmap(3, 2, 1, 32, nullptr));
    CBitmap* old = dc.SelectObject(&bitmap);
    dc.FillSolidRect(0, 0, 3, 2, RGB(0, 0, 255));
    dc.SetPixel(0, 1, RGB(255, 0, 0));
    dc.SelectObject(old);

    const HGLOBAL block = CreateDIBFromBitmap(HBITMAP(bitmap), 0, HPALETTE());
    ASSERT_TRUE(block);
    ASSERT_EQ(GlobalSize(block), 40u + 3 * 2 * 4);
    const auto* bytes = static_cast<const uint8_t*>(GlobalLock(block));
    BITMAPINFOHEADER header;
    std::memcpy(&header, bytes, sizeof header);
    EXPECT_EQ(header.biSize, 40u);
    EXPECT_EQ(header.biWidth, 3);
    EXPECT_EQ(header.biHeight, 2);
    EXPECT_EQ(header.biBitCount, 32);
    EXPECT_EQ(header.biCompression, DWORD(BI_RGB));
    // The bottom row comes first: its left pixel is the red one (B, G, R, x).
    EXPECT_EQ(bytes[40 + 2], 255);
    EXPECT_EQ(bytes[40 + 0], 0);
    EXPECT_EQ(bytes[40 + 12 + 0], 255) << "the top row is blue";
    GlobalUnlock(block);
    GlobalFree(block);

    EXPECT_FALSE(CreateDIBFromBitmap(HBITMAP(bitmap), BI_RLE8, HPALETTE()));
    EXPECT_FALSE(CreateDIBFromBitmap(HBITMAP(), 0, HPALETTE()));
}

}  // namespace
