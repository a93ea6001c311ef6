// The formula export file and the trees stored in it: header, packing, the
// byte image of a tree file, damaged files, the kept copy of an unreadable
// tree file, and the tree a fresh installation carries.
#include "FormixTestSupport.h"

#include <DefaultFormulaTrees.h>
#include <ExportFile.h>
#include <ExpressionMap.h>
#include <FormulaFileHeader.h>
#include <Value.h>
#include <kxplat/Archive.h>
#include <kxplat/File.h>

#include <zlib.h>

#include <cstring>
#include <random>
#include <sys/stat.h>

namespace {

using Bytes = std::vector<uint8_t>;

Bytes ArchiveOf(const std::function<void(CArchive&)>& write)
{
    CMemFile memory;
    {
        CArchive ar(&memory, CArchive::store);
        write(ar);
        ar.Close();
    }
    return Bytes(memory.GetData(), memory.GetData() + memory.GetLength());
}

void PutInt(Bytes& bytes, size_t offset, int32_t value) { std::memcpy(bytes.data() + offset, &value, 4); }

// The packed form as the format lays it out: signature, NUL up to 255, the
// reserved words 0, packed length at 260, raw length at 264, zlib at 272.
Bytes PackedFile(const Bytes& raw)
{
    uLongf packedLength = compressBound(uLong(raw.size()));
    Bytes packed(packedLength);
    EXPECT_EQ(compress(packed.data(), &packedLength, raw.data(), uLong(raw.size())), Z_OK);
    packed.resize(packedLength);
    Bytes file(272, 0);
    std::memcpy(file.data(), "!@#$%^&*()QWAZXSDDCFVGH-1970", 28);
    PutInt(file, 260, int32_t(packed.size()));
    PutInt(file, 264, int32_t(raw.size()));
    file.insert(file.end(), packed.begin(), packed.end());
    return file;
}

void WriteFile(const std::string& path, const Bytes& bytes)
{
    ASSERT_TRUE(kx::ReplaceFileAtomically(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size())));
}

CExpression* MakeFormula(const std::string& name, uint8_t kind, const std::string& fullName, uint32_t flags = 0)
{
    auto* formula = new CExpression;
    formula->SetName(name);
    formula->SetKind(kind);
    formula->SetFullName(fullName);
    formula->SetDescription(fullName);
    formula->SetSource("CLOSE;");
    formula->SetFlag(flags);
    return formula;
}

void WriteRecord(CArchive& ar, CExpression* formula, uint8_t kind, const std::string& text, uint8_t type, int32_t image)
{
    if (formula) {
        ar << BYTE(1);
        formula->Serialize(ar);
        delete formula;
    } else {
        ar << BYTE(0);
    }
    ar << kind << text << type << image << image;
}

// A manager tree of indicators: the group with its subgroup "自定义" holding
// KDJ (a common indicator) and MACD, and the recycle bin holding BOLL.
Bytes IndicatorTreeArchive()
{
    return ArchiveOf([](CArchive& ar) {
        FormulaFileHeader header;
        header.count = 6;
        header.signature = "技术指标";
        header.Serialize(ar);
        WriteRecord(ar, nullptr, 1, "技术指标", 1, 27);
        WriteRecord(ar, nullptr, 1, "自定义", 2, 28);
        WriteRecord(ar, MakeFormula("KDJ", 1, "随机指标", 1), 1, "KDJ", 4, 7);
        WriteRecord(ar, MakeFormula("MACD", 1, "平滑异同平均"), 1, "MACD", 4, 7);
        WriteRecord(ar, nullptr, 16, "回收站", 1, 27);
        WriteRecord(ar, MakeFormula("BOLL", 16, "布林线"), 16, "BOLL", 4, 27);
    });
}

class TreeFileTest : public FormixCoreTest {
protected:
    void SetUp() override
    {
        FormixCoreTest::SetUp();
        TakeSharedObjects();
    }
    void TearDown() override
    {
        trees.clear();
        FormixCoreTest::TearDown();
    }

    CFormulaTree& MakeTree(const std::string& name, int mode = CFormulaTree::kModeManager)
    {
        trees.push_back(std::make_unique<CFormulaTree>(name));
        CFormulaTree& tree = *trees.back();
        EXPECT_TRUE(tree.Create(WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS, CRect(0, 0, 300, 300), host.get(), 100));
        tree.SetMode(mode);
        return tree;
    }

    static std::vector<std::string> Captions(const CFormulaTree& tree)
    {
        std::vector<std::string> captions;
        const std::function<void(HTREEITEM)> walk = [&](HTREEITEM first) {
            for (HTREEITEM item = first; item; item = tree.GetNextSiblingItem(item)) {
                captions.push_back(tree.GetItemText(item));
                walk(tree.GetChildItem(item));
            }
        };
        walk(tree.GetRootItem());
        return captions;
    }

    std::vector<std::unique_ptr<CFormulaTree>> trees;
};

}  // namespace

TEST(ExportFileFormat, PackedBodyRoundTripsAndForgedLengthsAreRefused)
{
    Bytes raw(4000);
    for (size_t i = 0; i < raw.size(); ++i)
        raw[i] = uint8_t(i % 7);
    const std::optional<ExportFileHeader> header = PackExportBody(raw.data(), raw.size());
    ASSERT_TRUE(header);
    EXPECT_TRUE(IsExportSignature(header->record.signature, 256));
    EXPECT_EQ(header->record.rawLength, 4000);
    EXPECT_EQ(UnpackExportBody(*header), raw);

    struct Row {
        const char* what;
        int32_t packedLength;
        int32_t rawLength;
    };
    const int32_t packed = header->record.packedLength;
    const Row rows[] = {
        {"packed length 0", 0, 4000},
        {"raw length 0", packed, 0},
        {"raw length one short", packed, 3999},
        {"raw length one over", packed, 4001},
        {"packed length beyond the body", packed + 1, 4000},
        {"raw length beyond what zlib can give", packed, packed * 1033},
    };
    for (const Row& row : rows) {
        ExportFileHeader forged = *header;
        forged.record.packedLength = row.packedLength;
        forged.record.rawLength = row.rawLength;
        EXPECT_FALSE(UnpackExportBody(forged)) << row.what;
    }
    Bytes noise(64);
    std::mt19937 random(7);
    for (uint8_t& byte : noise)
        byte = uint8_t(random());
    EXPECT_FALSE(PackExportBody(noise.data(), noise.size())) << "packing that does not save room";
}

TEST_F(TreeFileTest, PackedTreeFileLoadsAndSavesByteForByte)
{
    const Bytes file = PackedFile(IndicatorTreeArchive());
    const std::string path = SettingPath("技术指标.exp");
    WriteFile(path, file);

    CFormulaTree& tree = MakeTree("技术指标");
    tree.LoadTree(GetSharedMaps().formulas, "技术指标", 1);
    EXPECT_EQ(Captions(tree), (std::vector<std::string>{"技术指标", "自定义", "KDJ  随机指标", "MACD  平滑异同平均",
                                                        "回收站", "BOLL  布林线"}));
    const HTREEITEM group = tree.FindGroup("技术指标");
    EXPECT_TRUE(tree.GetItemState(group, TVIS_BOLD));
    const HTREEITEM kdj = tree.FindFormulaItem("KDJ", tree.GetChildItem(tree.FindSubGroup("自定义", group)));
    ASSERT_TRUE(kdj);
    EXPECT_TRUE(tree.GetItemState(kdj, TVIS_BOLD)) << "a common indicator";

    CValue* boll = nullptr;
    ASSERT_TRUE(GetSharedMaps().formulas->LookupExpression("BOLL", 16, boll)) << "the bin's formula keeps kind 16";
    EXPECT_EQ(boll->GetExp()->GetKind(), 16);
    ASSERT_EQ(FormixTestHost::Notices().size(), 1u);
    CValue* kdjEntry = nullptr;
    GetSharedMaps().formulas->LookupExpression("KDJ", 1, kdjEntry);
    EXPECT_EQ(FormixTestHost::Notices()[0].entry, kdjEntry);
    EXPECT_EQ(FormixTestHost::Notices()[0].flag, 0);
    EXPECT_EQ(FormixTestHost::Notices()[0].code, 43);

    kx::DeleteFilePath(path);
    ASSERT_EQ(tree.SaveToDefaultFile(), 1);
    const std::string saved = ReadBytes(path);
    EXPECT_EQ(Bytes(saved.begin(), saved.end()), file);
}

TEST_F(TreeFileTest, SmallAndIncompressibleTreesUseThePlainForm)
{
    // Under 272 bytes: read as a plain archive.
    const Bytes small = ArchiveOf([](CArchive& ar) {
        FormulaFileHeader header;
        header.count = 1;
        header.Serialize(ar);
        WriteRecord(ar, nullptr, 0, "小组", 1, 0);
    });
    ASSERT_LT(small.size(), 272u);
    const std::string path = SettingPath("测试.exp");
    WriteFile(path, small);
    CFormulaTree& reader = MakeTree("测试");
    ASSERT_EQ(reader.SerializeFile(1, path, nullptr, 0), 1);
    EXPECT_EQ(Captions(reader), std::vector<std::string>{"小组"});

    // A tree whose archive does not pack is written plain and reads back.
    CFormulaTree& writer = MakeTree("测试");
    writer.LoadTree(GetSharedMaps().formulas, "测试", 1);
    std::mt19937 random(11);
    std::string noise(6000, '\0');
    for (char& c : noise)
        c = char(random());
    CExpression* formula = MakeFormula("NOISE", 1, "");
    formula->SetNotes(noise);
    auto* value = new CExpValue(formula);
    GetSharedMaps().formulas->SetAt(formula->GetKeyName(), value);
    writer.AddFormula("测试", 1, "", value, HTREEITEM(), 0);
    kx::DeleteFilePath(path);
    ASSERT_EQ(writer.SaveToDefaultFile(), 1);
    const std::string written = ReadBytes(path);
    EXPECT_FALSE(IsExportSignature(written.data(), written.size())) << "plain: no header";
    CFormulaTree& back = MakeTree("测试");
    ASSERT_EQ(back.SerializeFile(1, path, nullptr, 0), 1);
    EXPECT_TRUE(back.FindFormulaItem("NOISE", back.GetChildItem(back.FindGroup(""))));
}

TEST_F(TreeFileTest, DamagedFilesInsertNothingAndLeaveTheMapAlone)
{
    const Bytes raw = IndicatorTreeArchive();
    const Bytes packed = PackedFile(raw);
    const auto withInt = [](Bytes bytes, size_t offset, int32_t value) {
        PutInt(bytes, offset, value);
        return bytes;
    };
    const auto plainWith = [&raw](size_t offset, uint8_t byte) {
        Bytes bytes = raw;
        bytes[offset] = byte;
        return bytes;
    };
    // The first record's tag follows the header: count, version, marker text.
    const size_t firstTag = 4 + 4 + 1 + std::strlen("技术指标");
    struct Row {
        const char* what;
        Bytes file;
        bool withRouter;
    };
    const Row rows[] = {
        {"cut body", Bytes(packed.begin(), packed.end() - 10), false},
        {"packed length past the end", withInt(packed, 260, int32_t(packed.size())), false},
        {"wrong raw length", withInt(packed, 264, int32_t(raw.size() + 1)), false},
        {"value tag 3", plainWith(firstTag, 3), false},
        {"version", withInt(raw, 4, 100001002), false},
        {"cut plain archive", Bytes(raw.begin(), raw.end() - 3), false},
        {"marker naming no tree of the router", packed, true},
    };
    CFormulaTree& tree = MakeTree("技术指标");
    tree.InsertItem("已有", 0, 0, TVI_ROOT, TVI_LAST);
    host->AddFormula("MA", 1, "均线");
    const int32_t entries = GetSharedMaps().formulas->GetCount();
    CDlgFormulaMan router;  // no window: no trees to name
    const std::string path = SettingPath("测试.exp");
    for (const Row& row : rows) {
        WriteFile(path, row.file);
        EXPECT_EQ(tree.SerializeFile(1, path, row.withRouter ? &router : nullptr, 0), 0) << row.what;
        EXPECT_EQ(Captions(tree), std::vector<std::string>{"已有"}) << row.what;
        EXPECT_EQ(GetSharedMaps().formulas->GetCount(), entries) << row.what;
    }
}

TEST_F(TreeFileTest, UnreadableTreeFileIsKeptBesideTheNextSave)
{
    const std::string path = SettingPath("技术指标.exp");
    Bytes damaged = PackedFile(IndicatorTreeArchive());
    damaged.resize(damaged.size() - 20);
    WriteFile(path, damaged);
    host->AddFormula("MA", 1, "均线");

    CFormulaTree& tree = MakeTree("技术指标");
    tree.LoadTree(GetSharedMaps().formulas, "技术指标", 1);
    EXPECT_TRUE(tree.FindFormulaItem("MA", tree.GetChildItem(tree.FindGroup("")))) << "filled from the map";
    EXPECT_EQ(ReadBytes(path), std::string(damaged.begin(), damaged.end())) << "loading leaves the file";

    ASSERT_EQ(tree.SaveToDefaultFile(), 1);
    EXPECT_EQ(ReadBytes(path + ".bak"), std::string(damaged.begin(), damaged.end()));
    CFormulaTree& back = MakeTree("技术指标");
    EXPECT_EQ(back.SerializeFile(1, path, nullptr, 0), 1) << "the new file reads";
}

TEST_F(TreeFileTest, ReadOnlyTreeFileLoads)
{
    const std::string path = SettingPath("技术指标.exp");
    WriteFile(path, PackedFile(IndicatorTreeArchive()));
    ASSERT_EQ(chmod(kx::ToNativePath(path).c_str(), 0444), 0);
    CFormulaTree& tree = MakeTree("技术指标");
    tree.LoadTree(GetSharedMaps().formulas, "技术指标", 1);
    EXPECT_TRUE(tree.FindSubGroup("自定义", HTREEITEM()));
    chmod(kx::ToNativePath(path).c_str(), 0644);
}

// A fresh installation's four trees load with every formula compiling and
// described, with its parameters; among them the arbitrage host formula,
// which then takes the text the arbitrage dialog writes; an installation
// over a user's tree keeps it.
TEST_F(TreeFileTest, TheInstalledDefaultTreeCarriesTheIndicatorsAndTheArbitrageHostFormula)
{
    ASSERT_TRUE(InstallDefaultFormulaTrees(GetSysPath(SysPathSetting)));
    const struct {
        const char* caption;
        uint8_t kind;
        std::vector<std::string> names;
    } trees[] = {
        {"技术指标", 1, {"MA", "VOL", "MACD", "KDJ", "RSI", "BOLL", "WR", "BIAS", "CCI", "OBV", "TLFX"}},
        {"条件选股", 2, {"JXJC", "FLSZ", "CXG"}},
        {"交易系统", 4, {"MAJY", "MACDJY", "KDJJY"}},
        {"五彩Ｋ线", 8, {"FLYX", "SZX", "DYX"}},
    };
    for (const auto& t : trees) {
        CFormulaTree& tree = MakeTree(t.caption);
        tree.LoadTree(GetSharedMaps().formulas, t.caption, t.kind);
        for (const std::string& name : t.names) {
            CValue* entry = nullptr;
            ASSERT_TRUE(GetSharedMaps().formulas->LookupExpression(name, t.kind, entry)) << t.caption << " " << name;
            EXPECT_NE(entry->GetCompiledExp(), nullptr) << name << " does not compile";
            EXPECT_FALSE(entry->GetExp()->GetDescription().empty()) << name;
        }
    }
    const struct {
        const char* name;
        uint8_t kind;
        const char* param;
        std::vector<double> numbers;  // min, max, value, step
        bool onMainChart;
    } params[] = {
        {"MA", 1, "M4", {1, 250, 60, 1}, true},      {"MACD", 1, "LONG", {2, 200, 26, 1}, false},
        {"BOLL", 1, "N", {5, 300, 20, 1}, true},     {"FLSZ", 2, "M", {1, 10, 2, 0.5}, false},
        {"MAJY", 4, "L", {2, 250, 20, 1}, false},    {"SZX", 8, "P", {1, 50, 10, 1}, false},
    };
    for (const auto& p : params) {
        CValue* entry = nullptr;
        ASSERT_TRUE(GetSharedMaps().formulas->LookupExpression(p.name, p.kind, entry)) << p.name;
        CExpression* formula = entry->GetExp();
        const auto* numeric = formula->GetOwnParams()
                                  ? dynamic_cast<CNumericValue*>(formula->GetOwnParams()->Lookup(p.param))
                                  : nullptr;
        ASSERT_TRUE(numeric) << p.name << " " << p.param;
        EXPECT_EQ(std::vector<double>({numeric->GetMin(), numeric->GetMax(), numeric->GetValue(), numeric->GetStep()}),
                  p.numbers)
            << p.name;
        EXPECT_EQ(formula->TestFlag(8) != 0, p.onMainChart) << p.name;
    }
    CValue* arbitrage = nullptr;
    GetSharedMaps().formulas->LookupExpression("TLFX", 1, arbitrage);
    EXPECT_EQ(arbitrage->GetExp()->Compile("A1:\"X1$close\",1073807360;\r\nB2:\"Y2$close\",1073807360;\r\n"
                                           "计算结果:A1-B2;\r\n"),
              0);

    const Bytes users = PackedFile(IndicatorTreeArchive());
    const std::string path = SettingPath("技术指标.exp");
    WriteFile(path, users);
    ASSERT_TRUE(InstallDefaultFormulaTrees(GetSysPath(SysPathSetting)));
    EXPECT_EQ(ReadBytes(path), std::string(users.begin(), users.end()));
}
