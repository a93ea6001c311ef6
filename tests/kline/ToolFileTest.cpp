// A figure's drawing tools in their per-code file: the byte layout, reading
// back, adding to the tools there, whole replacement and refused codes.
#include "ToolTestSupport.h"

#include <RatioTools.h>
#include <RegressionTools.h>
#include <StraightTools.h>
#include <SysPath.h>
#include <TextTool.h>
#include <ToolFile.h>

#include <kxplat/File.h>
#include <kxplat/FileSystem.h>

#include <cstring>
#include <fstream>
#include <iterator>

namespace {

using namespace kxtooltest;

// Little-endian bytes of a file image.
class ToolFileBytes {
public:
    // Raw copies the value as it lies in memory, so the image has the byte order of the host. Each
    // appender returns the object, so a chain of calls reads in file order.
    ToolFileBytes& Int(int32_t value) { return Raw(&value, sizeof value); }
    ToolFileBytes& Double(double value) { return Raw(&value, sizeof value); }
    // The width counts bytes, not characters: a shorter text is filled up with zero bytes and a
    // longer one is cut.
    ToolFileBytes& Text(const char* text, size_t width)
    {
        std::string field(text);
        field.resize(width, '\0');
        return Raw(field.data(), width);
    }
    ToolFileBytes& Raw(const void* data, size_t size)
    {
        const auto* bytes = static_cast<const uint8_t*>(data);
        m_bytes.insert(m_bytes.end(), bytes, bytes + size);
        return *this;
    }
    const std::vector<uint8_t>& Data() const { return m_bytes; }

private:
    std::vector<uint8_t> m_bytes;
};

// The chart-object part and the common tool part of one record.
void AppendToolRecord(ToolFileBytes& bytes, int32_t typeId, int32_t objectId, const RECT& rect, const char* name,
                      double x1, double y1, double x2, double y2)
{
    bytes.Int(typeId).Int(objectId).Int(rect.left).Int(rect.top).Int(rect.right).Int(rect.bottom);
    bytes.Int(0).Int(0).Int(0).Int(0).Int(0).Int(0).Int(0x7);  // previous rectangle, aux values, flags
    const uint8_t state = 0;
    // The state takes one byte with no padding after it, so the pen starts at offset 53 of the
    // record.
    bytes.Raw(&state, 1);
    bytes.Int(0).Int(1).Int(0).Int(0xFF).Int(-1).Int(-1);  // pen, last mouse point
    // A common record is 52 + 1 + 24 + 32 + 4 + 32 + 12 = 157 bytes, the number the size checks
    // below count with.
    bytes.Double(x1).Double(y1).Double(x2).Double(y2).Int(4).Text(name, 32).Int(typeId).Int(0).Int(0);
}

// One 线段 and one 线性回归带.
std::vector<uint8_t> TrendAndBandFile()
{
    ToolFileBytes bytes;
    // Five integers make a 20-byte head; the last one is the number of records that follow.
    bytes.Int(0).Int(1).Int(0).Int(0).Int(2);
    AppendToolRecord(bytes, 30294, 7, RECT{10, 20, 110, 120}, "线段", 1, 980, 11, 880);
    AppendToolRecord(bytes, 30301, 8, RECT{30, 40, 130, 140}, "线性回归带", 3, 960, 13, 860);
    // Only the band has a part of its own: 6 + 8 doubles, 112 bytes after its common record.
    for (double value : {3.0, 950.0, 13.0, 870.0, 10.0, 5.0})  // line, up, down
        bytes.Double(value);
    for (double value : {3.0, 960.0, 13.0, 880.0, 3.0, 945.0, 13.0, 865.0})  // upper, lower
        bytes.Double(value);
    return bytes.Data();
}

std::vector<uint8_t> ReadAll(const std::string& path)
{
    // A file that cannot be opened gives an empty vector, just as an empty file does.
    std::ifstream in(kx::ToNativePath(path), std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

void WriteAll(const std::string& path, const std::vector<uint8_t>& bytes)
{
    // Truncation matters when the new image is shorter than the file already there.
    std::ofstream out(kx::ToNativePath(path), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

class ToolFile : public ToolFixture {
protected:
    ToolFile()
    {
        // The last test's second figure skips this call, and its exchange is refused.
        EXPECT_TRUE(figure.SetFixedId(0x20000, 0));
        kx::CreateFolderChain(GetSysPath(SysPathSaveDrawInfo));
        // A file left by an interrupted run must not reach a test that expects none.
        CFile::Remove(Path().c_str());
    }
    ~ToolFile() override
    {
        // Command 3 with TRUE empties the tool list. This body runs before the base destructor
        // resets the tool factory and before the page and figure are destroyed.
        figure.DoToolCommand(&page, 3, TRUE);
        CFile::Remove(Path().c_str());
    }
    static std::string Path(const char* code = "TL5701") { return GetSysPath(SysPathSaveDrawInfo) + code + ".dawline"; }
};

TEST_F(ToolFile, AFileReadsBackIntoItsClassesAndSavesTheSameBytes)
{
    const std::vector<uint8_t> image = TrendAndBandFile();
    // 20 for the head, 2 * 157 for the common records and 112 for the band's lines.
    ASSERT_EQ(image.size(), 446u);
    WriteAll(Path(), image);
    // A last argument of 0 reads the file into the figure; 1 writes the figure to the file.
    ASSERT_EQ(figure.ExchangeToolFile("TL5701", 0), 1);
    ASSERT_EQ(figure.Tools().size(), 2u);
    auto* trend = dynamic_cast<CDrawTrendLine*>(figure.Tools()[0]);
    auto* band = dynamic_cast<CDrawRegressionBand*>(figure.Tools()[1]);
    ASSERT_TRUE(trend && band);
    EXPECT_EQ(trend->GetTypeId(), 30294);
    EXPECT_EQ(trend->Rect(), CRect(10, 20, 110, 120));
    EXPECT_EQ(band->GetTypeId(), 30301);
    EXPECT_EQ(band->GetToolName(), "线性回归带");
    // The upper line was written as 3, 960, 13, 880 and the lower as 3, 945, 13, 865, so these
    // values also prove the order x1, y1, x2, y2.
    EXPECT_DOUBLE_EQ(band->Upper().y2, 880);
    EXPECT_DOUBLE_EQ(band->Lower().y1, 945);

    ASSERT_EQ(figure.ExchangeToolFile("TL5701", 1), 1);
    // Comparing whole images also covers the fields not checked above, such as the pen and the
    // flags.
    EXPECT_EQ(ReadAll(Path()), image);
}

TEST_F(ToolFile, LoadingAddsToTheToolsThereAndSavingReplacesTheWholeFile)
{
    Add(30294, CRect(10, 20, 110, 120));
    auto& text = Add<CDrawTextTool>(30308, CRect(50, 50, 150, 70));
    text.SetText("突破");
    Add(30297, CRect(60, 60, 160, 160));
    ASSERT_EQ(figure.ExchangeToolFile("TL5701", 1), 1);
    const size_t threeTools = ReadAll(Path()).size();
    // Head and count, then three common records; the text tool adds 260 bytes and the 30297 tool
    // 96, 847 in all.
    EXPECT_EQ(threeTools, 16 + 4 + 157 + (157 + 260) + (157 + 96));

    figure.DoToolCommand(&page, 3, TRUE);
    ASSERT_EQ(figure.ExchangeToolFile("TL5701", 0), 1);
    ASSERT_EQ(figure.ExchangeToolFile("TL5701", 0), 1);
    ASSERT_EQ(figure.Tools().size(), 6u);  // every tool twice
    // The file keeps the order of the tools: index 1 is the text of the first load, index 5 the
    // last tool of the second.
    auto* readText = dynamic_cast<CDrawTextTool*>(figure.Tools()[1]);
    ASSERT_NE(readText, nullptr);
    EXPECT_EQ(readText->GetText(), "突破");
    EXPECT_NE(dynamic_cast<CDrawGoldenLine*>(figure.Tools()[5]), nullptr);

    figure.DoToolCommand(&page, 3, TRUE);
    Add(30294, CRect(10, 20, 110, 120));
    ASSERT_EQ(figure.ExchangeToolFile("TL5701", 1), 1);
    EXPECT_EQ(ReadAll(Path()).size(), 16u + 4 + 157);  // no old bytes left

    WriteAll(Path(), ToolFileBytes().Int(0).Int(1).Int(0).Int(0).Int(0).Data());
    ASSERT_EQ(figure.ExchangeToolFile("TL5701", 0), 1);
    EXPECT_EQ(figure.Tools().size(), 1u);  // n = 0 keeps the tools there
}

TEST_F(ToolFile, ADamagedFileIsKeptAndItsToolsReadSoFarStay)
{
    std::vector<uint8_t> image = TrendAndBandFile();
    // The first record ends at 20 + 157 = 177 and the second would run to 446.
    image.resize(300);  // inside the second record
    WriteAll(Path(), image);
    // The call reports failure, yet the first record's tool is already in the list and is not
    // taken back.
    EXPECT_EQ(figure.ExchangeToolFile("TL5701", 0), 0);
    ASSERT_EQ(figure.Tools().size(), 1u);
    EXPECT_EQ(ReadAll(Path()), image);

    figure.DoToolCommand(&page, 3, TRUE);
    image = TrendAndBandFile();
    // Offset 20 is the type id of the first record, right after the head.
    std::memset(image.data() + 20, 0x55, 4);  // an unknown first type id stops the reading
    WriteAll(Path(), image);
    figure.ExchangeToolFile("TL5701", 0);
    EXPECT_TRUE(figure.Tools().empty());
}

TEST_F(ToolFile, OnlyTheMainFigureAndCodesThatNameOneFileExchange)
{
    Add(30294, CRect(10, 20, 110, 120));
    // The last code is written as two literals because a 1 straight after \x01 would be read as
    // part of the hex escape.
    for (const char* code : {"..", "a/b", "a\\b", "c:x", "\x01" "1"}) {
        EXPECT_EQ(figure.ExchangeToolFile(code, 1), 0) << code;
        EXPECT_EQ(figure.ExchangeToolFile(code, 0), 0) << code;
    }
    EXPECT_EQ(figure.ExchangeToolFile("", 1), 0);
    // This figure has no fixed id, so even a code that works elsewhere is refused.
    LinearFigure other;
    EXPECT_EQ(other.ExchangeToolFile("TL5701", 1), 0);
    EXPECT_FALSE(kx::FileExists(Path()));
}

}  // namespace
