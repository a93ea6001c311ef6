/*
 * Checks the array of shared pointers, the list of bottom indicators, and the drawing of numbers
 * with small decimals. The first two meet in the array's notice slot: a call through it with an
 * operation character changes the same list that EditBottomIndicatorList edits directly. The
 * global public data and the indicator list outlive a single test, so the fixture empties the list
 * around each test, and the test that unregisters the picture resources registers them again.
 */
#include "BottomIndicators.h"
#include "ChartLinks.h"
#include "PublicData.h"
#include "SettingsResources.h"
#include "SharedObjectArray.h"

#include "GuiTestSupport.h"

#include <ApplicationProfile.h>
#include <Expression.h>

#include <kxplat/CommonDialog.h>
#include <kxplat/FileSystem.h>
#include <kxplat/ImageList.h>
#include <kxplat/Picture.h>
#include <kxplat/Resources.h>

#include <Value.h>

#include <gtest/gtest.h>

namespace {

// The message boxes shown while it lives.
class ShownMessages {
public:
    std::vector<std::string> texts;

private:
    // The hook captures this object and appends to texts, so it is declared after texts: it is
    // installed once the vector exists and removed before the vector goes. Answering IDOK keeps a
    // test from waiting for a user.
    KxCommonDialogHookScope m_hook{[this](KxCommonDialogRequest& request) {
        texts.push_back(request.text);
        return IDOK;
    }};
};

TEST(SharedObjectArray, FilledOnceInTheAgreedOrder)
{
    CPublicData& data = *GetPublicData();
    ShownMessages shown;
    int first = 1, second = 2, third = 3;
    // Seven fixed slots plus two caller objects make 9: the caller's list ends at the null
    // pointer, so third is not taken. This uses the global data and has to be the first to fill
    // it, because a later call does not add to a filled array.
    ASSERT_EQ(InitSharedObjectArray(data, {&first, &second, nullptr, &third}), 9);

    const std::vector<void*>& shared = data.m_sharedObjects;
    EXPECT_EQ(shared[kSharedFormulaMap], data.m_pFormulaMap.get());
    EXPECT_EQ(shared[kSharedNamedValueMap], data.m_pNamedValueMap.get());
    EXPECT_EQ(shared[kSharedFunctionMap], data.m_pFunctionMap.get());
    EXPECT_NE(shared[kSharedFormulaMap], shared[kSharedNamedValueMap]);
    // The function is converted to HostNotifyFn before it becomes a void pointer, since that is
    // the type a caller casts the slot back to.
    EXPECT_EQ(shared[kSharedNotify], reinterpret_cast<void*>(HostNotifyFn(&NotifyBottomIndicators)));
    EXPECT_EQ(shared[kSharedDataSource], &data.m_dataSource);
    EXPECT_EQ(shared[kSharedIndicatorLineColors], &data.m_indicatorLineColors);
    EXPECT_EQ(shared[kSharedImageList], data.m_pImageList.get());
    EXPECT_EQ(shared[kSharedCallerObjects], &first);
    EXPECT_EQ(shared[kSharedCallerObjects + 1], &second);
    EXPECT_EQ(data.m_pImageList->GetImageCount(), kSharedImageCount);
    EXPECT_TRUE(shown.texts.empty());

    // A second call with another object returns the old count and leaves the slots as they are, so
    // third still does not get in.
    const std::vector<void*> before = shared;
    EXPECT_EQ(InitSharedObjectArray(data, {&third}), 9);
    EXPECT_EQ(shared, before);
}

TEST(SharedObjectArray, AMissingPictureIsReportedAndLeavesAnEmptyList)
{
    KxUnregisterResources(&GetSettingsResources());
    // A separate object is used because the global one may be filled already, and then no picture
    // would be loaded.
    auto data = std::make_unique<CPublicData>();
    ShownMessages shown;
    EXPECT_EQ(InitSharedObjectArray(*data), 7);
    // Registered again before the checks, as a failed ASSERT would leave the test early and later
    // tests need the picture.
    KxRegisterResources(&GetSettingsResources());
    EXPECT_EQ(shown.texts, std::vector<std::string>{"图片装入不成功,和图片相关的显示将无法进行!"});
    // The image list slot is set even when loading fails, so the count stays at seven and users of
    // the slot find a list with no images instead of a null pointer.
    ASSERT_EQ(data->m_sharedObjects[kSharedImageList], data->m_pImageList.get());
    EXPECT_EQ(data->m_pImageList->GetImageCount(), 0);
}

TEST(SharedObjectArray, TheDrawnImageStrip)
{
    CImageList images;
    ASSERT_TRUE(images.Create(kSharedImageListBitmap, 16, 0, RGB(0, 128, 128)));
    kxtest::TestCanvas canvas(16 * kSharedImageCount, 16, RGB(255, 255, 255));
    for (int image = 0; image < kSharedImageCount; ++image)
        ImageList_Draw(images, image, canvas.dc.GetSafeHdc(), image * 16, 0, ILD_TRANSPARENT);
    EXPECT_EQ(canvas.Pixel(0, 0), RGB(255, 255, 255));  // the mask colour is left out
    EXPECT_EQ(canvas.Pixel(3 + 1, 6), RGB(220, 0, 0));  // the stock's red candle
    EXPECT_TRUE(KxSavePictureFile(canvas.bitmap, (kx::GetProgramFolder() + "image-strip.png").c_str(),
                                  KxPictureFormat::Png));
}

// An indicator chart object over a formula of its own.
class FakeIndicator : public IIndicatorObject {
public:
    FakeIndicator(const std::string& name, uint8_t kind = CExpression::kTech)
    {
        formula.SetName(name);
        formula.SetKind(kind);
    }
    // Clearing hasFormula simulates an indicator that has lost its formula but still answers to
    // its name.
    CExpression* GetFormula() override { return hasFormula ? &formula : nullptr; }
    std::string GetName() const override { return formula.GetName(); }

    CExpression formula;
    bool hasFormula = true;
};

class BottomIndicatorList : public ::testing::Test {
protected:
    // The 'd' operation empties the list. It has to run at the end too, because the list goes on
    // using the added objects, and the fixture's indicators are destroyed after TearDown.
    void SetUp() override { EditBottomIndicatorList(nullptr, 0, 0, 'd'); }
    void TearDown() override { EditBottomIndicatorList(nullptr, 0, 0, 'd'); }

    static std::string StoredList()
    {
        return GetApplicationProfile()->GetProfileString("日线分析", "底部技术指标列表", "<none>");
    }

    FakeIndicator m_macd{"MACD"}, m_kdj{"KDJ"}, m_rsi{"RSI"};
};

TEST_F(BottomIndicatorList, AddsTechnicalIndicatorsOnceAndRemovesThem)
{
    FakeIndicator selection("选股", CExpression::kExplorer);
    // The result is 1 for each call, even for the repeated MACD and for the selection formula,
    // which is not of the technical kind. Whether something was added shows only in the names and
    // in flag 1 of the formula.
    for (IIndicatorObject* object : {static_cast<IIndicatorObject*>(&m_macd), static_cast<IIndicatorObject*>(&m_kdj),
                                     static_cast<IIndicatorObject*>(&m_macd), static_cast<IIndicatorObject*>(&selection),
                                     static_cast<IIndicatorObject*>(&m_rsi)})
        EXPECT_EQ(EditBottomIndicatorList(object, 0, 0, '+'), 1);
    EXPECT_EQ(GetBottomIndicatorName(0), "MACD");
    EXPECT_EQ(GetBottomIndicatorName(1), "KDJ");
    EXPECT_EQ(GetBottomIndicatorName(2), "RSI");
    EXPECT_EQ(GetBottomIndicatorName(3), "");
    EXPECT_EQ(GetBottomIndicatorName(-1), "");
    EXPECT_TRUE(m_macd.formula.TestFlag(1));
    EXPECT_FALSE(selection.formula.TestFlag(1));

    // Removal closes the gap, so RSI moves from index 2 to index 1.
    EXPECT_EQ(EditBottomIndicatorList(&m_kdj, 0, 0, '-'), 1);
    EXPECT_FALSE(m_kdj.formula.TestFlag(1));
    EXPECT_EQ(GetBottomIndicatorName(1), "RSI");
    EXPECT_EQ(EditBottomIndicatorList(nullptr, 0, 0, '-'), 1);
    EXPECT_EQ(EditBottomIndicatorList(&m_kdj, 0, 0, '?'), 1);

    EXPECT_EQ(EditBottomIndicatorList(nullptr, 0, 0, 'd'), 1);
    EXPECT_EQ(GetBottomIndicatorName(0), "");
}

// The formula library names a formula by its map entry and calls the shared
// array's notice with the operation's character code.
TEST_F(BottomIndicatorList, TheLibrarysNoticesReachTheList)
{
    CPublicData& data = *GetPublicData();
    InitSharedObjectArray(data);
    const auto notify = reinterpret_cast<HostNotifyFn>(data.m_sharedObjects[kSharedNotify]);
    const auto newFormula = [](const char* name, uint8_t kind) {
        auto* formula = new CExpression;
        formula->SetName(name);
        formula->SetKind(kind);
        return formula;
    };
    CExpValue macd(newFormula("MACD", CExpression::kTech)), selection(newFormula("选股", CExpression::kExplorer));

    EXPECT_EQ(notify(&macd, 1, nullptr, '+'), 1);
    EXPECT_EQ(notify(&selection, 1, nullptr, '+'), 1);
    EXPECT_EQ(GetBottomIndicatorName(0), "MACD");
    EXPECT_EQ(GetBottomIndicatorName(1), "");
    EXPECT_TRUE(macd.GetExp()->TestFlag(1));

    EXPECT_EQ(notify(&macd, 1, nullptr, '-'), 1);
    EXPECT_EQ(GetBottomIndicatorName(0), "");
    EXPECT_FALSE(macd.GetExp()->TestFlag(1));

    // MACD is added once more because the removal above left the list empty, and clearing an empty
    // list would prove nothing.
    notify(&macd, 1, nullptr, '+');
    EXPECT_EQ(notify(nullptr, 0, nullptr, 'd'), 1);  // an import of formula files starts
    EXPECT_EQ(GetBottomIndicatorName(0), "");
}

TEST_F(BottomIndicatorList, NeighboursWrapRound)
{
    EXPECT_EQ(GetAdjacentBottomIndicator("MACD", kNextIndicator), "");  // empty list
    for (FakeIndicator* object : {&m_macd, &m_kdj, &m_rsi})
        EditBottomIndicatorList(object, 0, 0, '+');

    // The list is MACD, KDJ, RSI, and names match without regard to letter case. BOLL is not
    // listed: asking for the previous one then gives the first entry, and asking for the next one
    // gives the last.
    const struct {
        const char* name;
        int direction;
        const char* expected;
    } cases[] = {
        {"kdj", kPreviousIndicator, "MACD"}, {"KDJ", kNextIndicator, "RSI"},
        {"MACD", kPreviousIndicator, "RSI"}, {"RSI", kNextIndicator, "MACD"},
        {"BOLL", kPreviousIndicator, "MACD"}, {"BOLL", kNextIndicator, "RSI"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetAdjacentBottomIndicator(c.name, c.direction), c.expected) << c.name << c.direction;

    // A neighbour without a formula gives way to the first or last entry.
    m_kdj.hasFormula = false;
    EXPECT_EQ(GetAdjacentBottomIndicator("MACD", kNextIndicator), "RSI");
    EXPECT_EQ(GetAdjacentBottomIndicator("RSI", kPreviousIndicator), "MACD");
}

TEST_F(BottomIndicatorList, TheStoredListMovesANameToItsEnd)
{
    // The stored list lives in the application profile, so names from an earlier run are erased
    // first.
    EditBottomIndicatorList(nullptr, 0, 0, '!');
    EXPECT_EQ(EditBottomIndicatorList(nullptr, 0, 0, '&'), 0);
    EXPECT_EQ(EditBottomIndicatorList(&m_macd, 0, 0, '&'), 1);
    EXPECT_EQ(StoredList(), "底部技术指标列表;MACD;");
    // The stored names go from MACD to MACD;KDJ and then to KDJ;MACD, since a name already present
    // is taken out before it is appended.
    EditBottomIndicatorList(&m_kdj, 0, 0, '&');
    EditBottomIndicatorList(&m_macd, 0, 0, '&');
    EXPECT_EQ(StoredList(), "底部技术指标列表;KDJ;MACD;");

    EXPECT_EQ(EditBottomIndicatorList(nullptr, 0, 0, '!'), 1);
    EXPECT_EQ(StoredList(), "<none>");
}

// Ink rows of a column range: first and last row holding a black pixel.
std::pair<int, int> InkRows(const kxtest::TestCanvas& canvas, int left, int right)
{
    // These start values are what comes back when no ink is found: the canvas height and -1. The
    // column range is clamped to the canvas and right is exclusive. A pixel counts only if all
    // three channels are below 96, so the blue frame is not taken for text.
    int top = canvas.Height(), bottom = -1;
    const std::vector<COLORREF> pixels = canvas.Pixels();
    for (int y = 0; y < canvas.Height(); ++y)
        for (int x = std::max(left, 0); x < std::min(right, canvas.Width()); ++x)
            if (const COLORREF c = pixels[size_t(y * canvas.Width() + x)];
                GetRValue(c) < 96 && GetGValue(c) < 96 && GetBValue(c) < 96) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    return {top, bottom};
}

TEST(FractionText, DrawsTheDecimalsInTheSmallerFontRightAligned)
{
    kxtest::TestCanvas canvas(240, 60);
    const std::unique_ptr<CFont> font(CPublicData::CreateFont("宋体", 32, 0));
    const std::unique_ptr<CFont> small(CPublicData::CreateFont("宋体", 16, 0));
    ASSERT_TRUE(font && small);
    CDC& dc = canvas.dc;
    const CRect frame(20, 8, 200, 52);
    CBrush frameBrush(RGB(0, 0, 255));
    dc.FrameRect(&frame, &frameBrush);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(RGB(0, 0, 0));
    CFont* old = dc.SelectObject(font.get());
    // Widths are measured with the same fonts that draw, so the expected position does not depend
    // on which font the system supplies.
    const int integral = dc.GetTextExtent("12").cx;
    const int percent = dc.GetTextExtent("%").cx;
    dc.SelectObject(small.get());
    const int fraction = dc.GetTextExtent("5").cx;
    // The large font must be selected again before drawing, because DrawTextInRect receives only
    // the small one as an argument and uses the device context's font for the rest.
    dc.SelectObject(font.get());

    const int x = GetPublicData()->DrawTextInRect(&dc, "12.5%", -1, frame, DT_RIGHT | DT_VCENTER | DT_SINGLELINE,
                                                  small.get(), false);
    // The sum holds "12", "5" and "%" but no decimal point: the point gets no width of its own,
    // and the smaller digits mark the fraction.
    EXPECT_EQ(x, frame.right - (integral + fraction + percent));
    EXPECT_EQ(dc.GetCurrentFont(), font.get());  // the font is given back
    const auto bigInk = InkRows(canvas, x, x + integral);
    const auto smallInk = InkRows(canvas, x + integral, x + integral + fraction);
    const auto percentInk = InkRows(canvas, x + integral + fraction, frame.right);
    EXPECT_LT(smallInk.second - smallInk.first, bigInk.second - bigInk.first);
    EXPECT_GT(percentInk.second - percentInk.first, smallInk.second - smallInk.first);
    EXPECT_EQ(InkRows(canvas, frame.left + 1, x).second, -1);  // nothing left of the start

    const std::string png = kx::GetProgramFolder() + "fraction-text.png";
    EXPECT_TRUE(KxSavePictureFile(canvas.bitmap, png.c_str(), KxPictureFormat::Png));

    // Without the fraction font, or on several lines, the text is drawn whole.
    const CRect plain(0, 0, 100, 20);
    // Without DT_RIGHT the text starts at the left edge, 0. The next call lacks DT_SINGLELINE, so
    // the small font is ignored and the start is 100 minus the full width.
    EXPECT_EQ(GetPublicData()->DrawTextInRect(&dc, "3.25", -1, plain, DT_SINGLELINE, nullptr, true), 0);
    const int whole = dc.GetTextExtent("3.25").cx;
    EXPECT_EQ(GetPublicData()->DrawTextInRect(&dc, "3.25", -1, plain, DT_RIGHT, small.get(), false), 100 - whole);
    EXPECT_EQ(GetPublicData()->DrawTextInRect(&dc, "12.5%", -1, CRect(0, 0, 10, 20), DT_RIGHT | DT_SINGLELINE,
                                              small.get(), true),
              0);  // never left of the rectangle
    // The fonts are destroyed before the canvas, so neither may still be selected in its device
    // context by then.
    dc.SelectObject(old);
}

}  // namespace
