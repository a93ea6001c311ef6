// The commands that reload or clear a security's saved user lines.
#include "ViewsTestSupport.h"

#include <CutBase.h>
#include <DrawLineTool.h>
#include <ScreenLine.h>
#include <KxMinuteFigure.h>
#include <SysPath.h>
#include <UserLineFile.h>

#include <kxplat/File.h>

#include <gtest/gtest.h>

#include <cstring>

using kxviewstest::HostHooksScope;
using kxviewstest::HostWindow;

namespace {

// A tool that keeps only its rectangle.
class LineStandIn : public CDrawLineTool {
public:
    using CDrawLineTool::CDrawLineTool;
    CScreenSegment GetSegment(int) override { return {}; }
    void DrawShape(CDC*) override {}
    // Only the top left corner is stored, as two 32-bit numbers. Reading builds a 10 by 10 box
    // from it, so a line saved at (40, 20) comes back as (40, 20, 50, 30) whatever its size was.
    // Both branches must keep the same order and width.
    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring()) {
            ar << int32_t(m_rect.left) << int32_t(m_rect.top);
            return;
        }
        int32_t left = 0, top = 0;
        ar >> left >> top;
        m_rect = CRect(left, top, left + 10, top + 10);
    }
};

// The type number is dropped here, so the type that a reloaded tool reports must be set by the
// code that calls the factory.
CDrawLineTool* MakeLineStandIn(int32_t, const RECT& rect, CKxMinuteFigure* owner)
{
    return new LineStandIn(rect, owner);
}

class LineFigure : public CKxMinuteFigure {
public:
    LineFigure() : CKxMinuteFigure(CRect(0, 0, 200, 100), CRect()) {}
    using CKxMinuteFigure::CreateToolAt;
    using CKxMinuteFigure::DeleteAllTools;
};

// A page whose main object is its own technical-analysis cut.
class TechPage : public CKxBaseView {
public:
    void UseTechCut(CCutBase* cut)
    {
        m_cuts[kCutTechAnalysis].own = cut;
        SetMainObject(cut);
    }
    // The cut is a member of the fixture and not on the heap, so the page lets go of it before the
    // base destructor runs.
    ~TechPage() override { m_cuts[kCutTechAnalysis].own = nullptr; }
};

// Must name the same file that ExchangeUserLineFile uses, or the clean-up and the damage test
// would miss it.
std::string UserLineFilePath(const StockCode& code)
{
    return GetSysPath(SysPathSaveDrawInfo) + code.GetCodeString() + ".dawline";
}

class UserLinesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetDrawingToolFactory(MakeLineStandIn);
        ASSERT_TRUE(figure.SetFixedId(kUserLineFigureId, 0));
        stock.code.marketType = 0x1101;
        // Copies exactly six characters, without the literal's terminating zero.
        std::memcpy(stock.code.code, "UL0001", 6);
        cut.SetStock(&stock);
        cut.DataChildren().push_back(&figure);
        view = new TechPage;
        ASSERT_TRUE(view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 150), &host, 1, nullptr));
        view->UseTechCut(&cut);
        // A run that broke off may have left a file, which would add lines to the first reload.
        CFile::Remove(UserLineFilePath(stock.code).c_str());
    }
    void TearDown() override
    {
        // The figure belongs to the fixture, so it is taken out of the cut's list before either is
        // destroyed.
        cut.DataChildren().clear();
        SetDrawingToolFactory(nullptr);
        CFile::Remove(UserLineFilePath(stock.code).c_str());
    }

    void DrawTwoLines()
    {
        figure.CreateToolAt(30295, 10, 10, view);
        figure.CreateToolAt(30296, 40, 20, view);
    }

    // Members go in reverse order: the host window first, then the cut, the figure and the stock,
    // so what the view points to outlives the window.
    StockCodeInfo stock;
    LineFigure figure;
    CCutBase cut{CRect(0, 0, 200, 100)};
    HostHooksScope scope;
    HostWindow host{220, 170};
    TechPage* view = nullptr;
};

TEST_F(UserLinesTest, ReloadAddsTheSavedLinesAndClearEmptiesFigureAndFile)
{
    DrawTwoLines();
    ASSERT_EQ(figure.Tools().size(), 2u);
    // With true the figure's lines are saved, with false they are loaded; 1 means success.
    ASSERT_EQ(ExchangeUserLineFile(figure, stock.code, true), 1);

    // The saved lines come on top of those the figure already shows.
    view->SendMessage(WM_COMMAND, 30316, 0);
    // Two lines shown plus two loaded make four, with the loaded ones at index 2 and 3 in the
    // order they were drawn.
    ASSERT_EQ(figure.Tools().size(), 4u);
    EXPECT_EQ(figure.Tools()[2]->Rect().TopLeft(), CPoint(10, 10));
    EXPECT_EQ(figure.Tools()[3]->GetTypeId(), 30296);

    view->SendMessage(WM_COMMAND, 30317, 0);
    EXPECT_TRUE(figure.Tools().empty());
    view->SendMessage(WM_COMMAND, 30316, 0);
    EXPECT_TRUE(figure.Tools().empty());  // the file now holds no line
}

TEST_F(UserLinesTest, NothingHappensOffATechnicalAnalysisPageOrWithoutAFile)
{
    DrawTwoLines();
    ASSERT_EQ(ExchangeUserLineFile(figure, stock.code, true), 1);
    // Without the technical-analysis cut as main object, the clear command must leave both lines
    // alone.
    view->SetMainObject(nullptr);
    view->SendMessage(WM_COMMAND, 30317, 0);
    EXPECT_EQ(figure.Tools().size(), 2u);

    view->UseTechCut(&cut);
    CFile::Remove(UserLineFilePath(stock.code).c_str());
    view->SendMessage(WM_COMMAND, 30316, 0);
    EXPECT_EQ(figure.Tools().size(), 2u);
}

TEST_F(UserLinesTest, ADamagedFileIsKeptAndACodeThatNamesAPathIsRefused)
{
    DrawTwoLines();
    ASSERT_EQ(ExchangeUserLineFile(figure, stock.code, true), 1);
    const std::string path = UserLineFilePath(stock.code);
    // The temporary file object closes at the end of this statement, before the file is opened
    // again for writing.
    const ULONGLONG whole = CFile(path.c_str(), CFile::modeRead).GetLength();
    {
        // The saved file cut in the middle of its second line.
        CFile damaged(path.c_str(), CFile::modeReadWrite);
        damaged.SetLength(whole - 10);
    }
    // Emptied first, so that the count afterwards comes from the file alone.
    figure.DeleteAllTools(view);
    ExchangeUserLineFile(figure, stock.code, false);
    EXPECT_EQ(figure.Tools().size(), 1u);  // the line read before the damage stays
    EXPECT_TRUE(CFile(path.c_str(), CFile::modeRead).IsOpen());

    // The code reads "../x", which would lead out of the folder for saved lines; saving answers 0.
    StockCode escaping{0x1101, {'.', '.', '/', 'x', 0, 0}};
    EXPECT_EQ(ExchangeUserLineFile(figure, escaping, true), 0);
}

}  // namespace
