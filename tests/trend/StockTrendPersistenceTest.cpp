// What the minute-trend region saves with a page and what it takes when
// formulas and securities are dropped on it.
#include "TrendTestSupport.h"

#include <DrawTechKLine.h>
#include <DropRecord.h>
#include <Expression.h>
#include <KLineIndicator.h>
#include <SharedRecords.h>
#include <StockManager.h>

#include <kxplat/Archive.h>
#include <kxplat/ByteAccess.h>
#include <kxplat/File.h>

#include <gtest/gtest.h>

#include <map>

namespace {

using namespace trendtest;

// An indicator that only remembers its formula.
class FormulaIndicator : public IKLineIndicator {
public:
    // Keeps the formula's address without owning it; the fixture's formulas live longer than the
    // region that uses them.
    FormulaIndicator(std::string indicatorName, int indicatorKind, const void* used)
        : name(std::move(indicatorName)), kind(indicatorKind), formula(used)
    {
    }
    uint32_t GetTechFlags() const override { return 0; }
    void AddTechFlags(uint32_t) override {}
    // Without output lines there is nothing to draw or to measure, so the other members can return
    // neutral values.
    int32_t GetOutputLineCount() const override { return 0; }
    const FormulaLine* GetOutputLine(int) const override { return nullptr; }
    ValuePoint GetExtremePoint(int) override { return ValuePoint{}; }
    void SetFigure(CDrawTechKLine*) override {}
    std::string GetName() const override { return name; }
    int GetKind() const override { return kind; }
    bool IsMainChart() const override { return false; }
    // Compares addresses, so two formulas with the same name still count as different.
    bool UsesFormula(const void* other) const override { return other == formula; }
    void CopyFrom(const void* other) override { formula = other; }
    bool SetFormulaName(const char*) override { return true; }
    void SetPeriodText(const std::string&) override {}
    int GetRowCount() const override { return 1; }
    int GetLargestParameter() const override { return 0; }
    void SetDataCount(int) override {}
    int GetDataCount() const override { return 0; }
    bool HasData() const override { return hasData; }
    void SetHasData(bool has) override { hasData = has; }
    // Calculates nothing but notes the number of bars, which tells a test how far the data had
    // come at the last calculation.
    void Calculate(int, int count, int*) override { calculated = count; }
    void CalcValueRange(int, int, int) override {}
    SeriesValue GetLow() const override { return SeriesValue{0}; }
    SeriesValue GetHigh() const override { return SeriesValue{0}; }
    void SetVisibleRange(int, int) override {}
    int GetShowMode() const override { return 1; }
    void SetShowMode(int) override {}
    void SetTitleColour(COLORREF) override {}
    void Draw(CChartDC*, CKxView*, CDrawTechKLine*, int, int) override {}
    // Returns the offset unchanged, as no text was drawn and no room taken.
    int DrawTitleValues(CChartDC*, CDrawTechKLine*, int, int, int, int offset) override { return offset; }

    std::string name;
    int kind;
    const void* formula;
    bool hasData = false;
    int calculated = 0;  // the bars of the last calculation
};

// The formula library of the test: two formulas by name.
std::map<std::string, CExpression*> g_formulas;

// Name and kind both have to match; a known name with another kind gives null, just as an unknown
// name does.
CExpression* FindTestFormula(const char* name, int kind)
{
    const auto found = g_formulas.find(name);
    return found != g_formulas.end() && found->second->GetKind() == kind ? found->second : nullptr;
}

std::unique_ptr<IKLineIndicator> MakeFormulaIndicator(const char* name, const void* formula)
{
    // The factory passes the formula as an untyped pointer; in these tests it is an expression.
    const auto* expression = static_cast<const CExpression*>(formula);
    if (!expression)
        return nullptr;
    // Without a given name the indicator takes the formula's own.
    return std::make_unique<FormulaIndicator>(name ? name : expression->GetName(), expression->GetKind(), formula);
}

// Supplies two formulas of different kinds, VMA for the volume figure and BOLL for the price
// figure, along with the hooks by which the region looks formulas up and makes indicators. Store
// and Load take the region through an archive in memory.
class TrendPersistence : public TrendPageTest {
protected:
    void SetUp() override
    {
        TrendPageTest::SetUp();
        volumeFormula.SetName("VMA");
        volumeFormula.SetKind(2);
        priceFormula.SetName("BOLL");
        priceFormula.SetKind(1);
        priceFormula.SetFlag(8);
        // The table is ready before the hooks that depend on it are installed.
        g_formulas = {{"VMA", &volumeFormula}, {"BOLL", &priceFormula}};
        SetKLineIndicatorFactory(&MakeFormulaIndicator);
        SetTrendFormulaLookup(&FindTestFormula);
    }
    void TearDown() override
    {
        // The base class cleans up first, while the hooks and formulas are still in place.
        TrendPageTest::TearDown();
        SetTrendFormulaLookup(nullptr);
        SetKLineIndicatorFactory(nullptr);
        // Store and Load change this program-wide version, so it is put back for the tests that
        // follow.
        SetPageFileVersion(kStoringPageFileVersion);
        g_formulas.clear();
    }

    std::vector<uint8_t> Store(int16_t version)
    {
        // Serialize gets no version argument, so the version has to be set before the archive is
        // written.
        SetPageFileVersion(version);
        CMemFile file;
        {
            // The inner scope ends the archive before the bytes are read, because its destructor
            // writes out what is still buffered.
            CArchive ar(&file, CArchive::store);
            region->Serialize(ar);
        }
        return std::vector<uint8_t>(file.GetData(), file.GetData() + file.GetLength());
    }
    bool Load(std::vector<uint8_t> bytes, int16_t version)
    {
        SetPageFileVersion(version);
        // The file works directly on the vector's memory, which therefore has to live until
        // loading is over.
        CMemFile file(bytes.data(), UINT(bytes.size()));
        try {
            CArchive ar(&file, CArchive::load);
            region->Serialize(ar);
        } catch (const CArchiveException&) {
            // Damage is reported by an archive exception and becomes false; other exceptions go on
            // to the test.
            return false;
        }
        return true;
    }
    // A formula as the page view hands it on: in its own drop record.
    int Drop(int32_t kind, CExpression* formula)
    {
        DropRecord record = MakeFormulaDrop(formula);
        // Replaces the kind that MakeFormulaDrop put in, so a test can choose how the drop is
        // announced.
        record.kind = kind;
        return region->OnDragData(4098, &record);
    }

    CExpression volumeFormula;
    CExpression priceFormula;
};

TEST_F(TrendPersistence, DroppedFormulasGoToTheirFiguresAndASecondDropTakesThemOff)
{
    Build(48, kAShare);
    TrendDropRecord record;
    EXPECT_EQ(region->OnDragData(4096, &record), 1);
    // Without a record there is nothing to judge, so the answer is 0.
    EXPECT_EQ(region->OnDragData(4096, nullptr), 0);
    EXPECT_EQ(region->OnDragData(4116, &record), 0);

    // Both drops use kind 14, so it is the formula itself that decides which figure takes it.
    Drop(14, &volumeFormula);
    Drop(14, &priceFormula);
    EXPECT_EQ(region->FigureFormula(CCutStockTrend::kVolumeFigure), &volumeFormula);
    EXPECT_EQ(region->FigureFormula(CCutStockTrend::kPriceFigure), &priceFormula);
    // The same formula dropped a second time switches it off.
    Drop(14, &volumeFormula);
    EXPECT_EQ(region->FigureFormula(CCutStockTrend::kVolumeFigure), nullptr);
}

TEST_F(TrendPersistence, ArchivesKeepKeysAndFromVersionThreeTheFormulas)
{
    Build(48, kAShare);
    Drop(14, &volumeFormula);
    // Both archives come from the same region, so the version is the only thing that sets them
    // apart.
    const std::vector<uint8_t> current = Store(6);
    const std::vector<uint8_t> old = Store(2);

    // Loading goes into a region built anew, so a formula found afterwards can only have come from
    // the archive.
    Build(48, kAShare);
    ASSERT_TRUE(Load(current, 6));
    EXPECT_EQ(region->FigureFormula(CCutStockTrend::kVolumeFigure), &volumeFormula);
    EXPECT_EQ(region->FigureFormula(CCutStockTrend::kPriceFigure), nullptr);

    Build(48, kAShare);
    ASSERT_TRUE(Load(old, 2));
    EXPECT_EQ(region->FigureFormula(CCutStockTrend::kVolumeFigure), nullptr);

    // A figure count other than five, or more keys than bytes, is damage.
    std::vector<uint8_t> wrongFigures = current;
    // The count, then five flags, one of them with the name "VMA" (a length
    // byte and three) and the kind.
    const size_t figureCountAt = current.size() - 4 - 5 * 4 - (1 + 3 + 4);
    // Confirms that the offset really hits the count. If the layout changes, the test stops here
    // instead of damaging some other field.
    ASSERT_EQ(kx::ReadAt<int32_t>(wrongFigures.data(), figureCountAt), 5);
    Put<int32_t>(wrongFigures, figureCountAt, 4);
    Build(48, kAShare);
    EXPECT_FALSE(Load(wrongFigures, 6));
    // The failed load must not leave a formula behind.
    EXPECT_EQ(region->FigureFormula(CCutStockTrend::kVolumeFigure), nullptr);
}

// A page opened again gets its minutes after its figures took their
// formulas: the formula follows the minutes that arrive, and the pushes.
TEST_F(TrendPersistence, ARestoredFormulaFollowsTheMinutesThatArrive)
{
    Build(48, kAShare);
    Drop(14, &volumeFormula);
    const std::vector<uint8_t> saved = Store(6);
    Build(48, kAShare);
    ASSERT_TRUE(Load(saved, 6));
    // The cast fails if the figure is not of the kind that can carry an indicator, and the
    // assertion below then stops the test.
    const auto* figure = dynamic_cast<const CDrawTechKLine*>(region->Figure(CCutStockTrend::kVolumeFigure));
    ASSERT_TRUE(figure && figure->GetIndicator());
    // The factory installed in SetUp makes nothing but FormulaIndicator, so this cast holds. The
    // reference stays in use over both deliveries, so the calculations have to reach this very
    // object.
    const auto& indicator = *static_cast<const FormulaIndicator*>(figure->GetIndicator());
    EXPECT_EQ(indicator.name, "VMA");
    EXPECT_FALSE(indicator.HasData()) << "no minutes yet";

    auto answer = MinuteAnswer(RealisticMinutes(10));
    Deliver(answer);
    EXPECT_TRUE(indicator.HasData());
    EXPECT_EQ(indicator.calculated, 10);
    // Minute 10 follows the delivered slots 0 to 9. The push carries the running total, so adding
    // 300 gives the new minute a volume of 300.
    auto push = CommonPushBytes(kAShare.code, 10, 10100, RealisticMinutes(10).back().second + 300);
    Deliver(push);
    // The push added one bar, and the formula was calculated again over 11.
    EXPECT_EQ(indicator.calculated, 11);
}

// A damaged record leaves the whole region as it was, its base part (id,
// rectangle, flags) included.
TEST_F(TrendPersistence, ADamagedRecordLeavesTheBasePartAsItWas)
{
    Build(48, kAShare);
    Drop(14, &volumeFormula);
    std::vector<uint8_t> damaged = Store(6);
    Put<int32_t>(damaged, 0, region->GetId() + 1000);                      // another id
    // The id takes the first 4 bytes and the rectangle follows with left, top and right, so the
    // right edge is at 12.
    Put<int32_t>(damaged, 4 + 8, 4321);                                    // another right edge
    // The damage sits near the end, so it is met after the changed id and edge have been read. The
    // load therefore has to hold those back until the whole record has proved good.
    Put<int32_t>(damaged, damaged.size() - 4 - 5 * 4 - (1 + 3 + 4), 4);  // four figures: damage

    Build(48, kAShare);
    // Taken from the newly built region just before loading, as these are the values that have to
    // survive.
    const int32_t id = region->GetId();
    CRect rect;
    region->GetRect(&rect);
    const uint32_t flags = region->GetFlags();
    EXPECT_FALSE(Load(damaged, 6));
    EXPECT_EQ(region->GetId(), id);
    CRect after;
    region->GetRect(&after);
    EXPECT_EQ(after, rect);
    EXPECT_EQ(region->GetFlags(), flags);
}

TEST_F(TrendPersistence, PastDayModesTakeNoDrops)
{
    for (uint32_t mode : {kTrendMultiDay, kTrendHistoryDay, kTrendTickChart}) {
        Build(48, kAShare, mode);
        TrendDropRecord record;
        record.code = 13;
        // A security other than the one shown, so the record is a plausible overlay.
        record.stock = Security(0x1101, "600001", "").code;
        EXPECT_EQ(region->OnDragData(4096, &record), 0) << mode;
        // The drop is sent in spite of the refusal, because the region has to ignore it even when
        // the caller did not ask first.
        region->OnDragData(13, &record);
        EXPECT_TRUE(region->Overlays().empty()) << mode;
    }
    // The counterpart: the same record on today's chart adds one overlay, so the refusals above
    // are due to the modes and not to the record.
    Build(48, kAShare);
    TrendDropRecord record;
    record.code = 13;
    record.stock = Security(0x1101, "600001", "").code;
    region->OnDragData(13, &record);
    EXPECT_EQ(region->Overlays().size(), 1u);
}

}  // namespace
