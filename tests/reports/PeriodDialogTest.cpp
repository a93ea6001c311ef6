// The period and securities dialog: single-date mode, what counts as a
// change, refused dates and its picture.
#include "AnalysisTestSupport.h"

#include "GuiTestSupport.h"

#include <DlgSelDatetime.h>
#include <ModalLoopDriver.h>
#include <RegisteredMessages.h>

#include <kxplat/CommCtrl.h>
#include <kxplat/CommonDialog.h>
#include <kxplat/FileSystem.h>
#include <kxplat/Picture.h>

#include <gtest/gtest.h>

#include <functional>

namespace {

struct Outcome {
    INT_PTR result = 0;
    std::vector<std::string> boxes;
    bool beginShown = false;
    std::string stockText;
};

void SetDate(CDlgSelDatetime& dialog, UINT id, int32_t date)
{
    SYSTEMTIME time{};
    time.wYear = WORD(date / 10000);
    time.wMonth = WORD(date / 100 % 100);
    time.wDay = WORD(date % 100);
    dialog.GetDlgItem(static_cast<int>(id))->SendMessage(DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&time));
}

// Opens the dialog, acts on it, confirms, and cancels when a message box
// kept it open.
Outcome RunDialog(CalcRequest& request, RangeList& range, const std::function<void(CDlgSelDatetime&)>& act,
            const char* picture = nullptr)
{
    Outcome outcome;
    CDlgSelDatetime dialog(nullptr, &request, &range);
    KxCommonDialogHookScope boxes([&](KxCommonDialogRequest& box) {
        outcome.boxes.push_back(box.title + "|" + box.text);
        return IDOK;
    });
    kxtest::ModalLoopDriver driver([&] { return dialog.m_hWnd && dialog.IsWindowVisible(); },
                                   [&] {
                                       outcome.beginShown = dialog.GetDlgItem(kIdBeginDate)->IsWindowVisible();
                                       dialog.GetDlgItem(kIdStockText)->GetWindowText(outcome.stockText);
                                       if (act)
                                           act(dialog);
                                       if (picture) {
                                           const auto canvas = kxtest::CaptureWindow(dialog.m_hWnd);
                                           const std::string path = kx::GetProgramFolder() + picture;
                                           EXPECT_TRUE(KxSavePictureFile(canvas->bitmap, path.c_str(),
                                                                         KxPictureFormat::Png));
                                       }
                                       dialog.SendMessage(WM_COMMAND, IDOK, 0);
                                       if (!outcome.boxes.empty())
                                           dialog.SendMessage(WM_COMMAND, IDCANCEL, 0);
                                   });
    outcome.result = dialog.DoModal();
    return outcome;
}

RangeList BothMarkets() { return {{"上海A股", 0x1101}, {"深圳A股", 0x1201}}; }

TEST(PeriodDialogTest, WithoutBeginDateOnlyTheEndDateChanges)
{
    CalcRequest request;
    request.endDate = 20240105;
    request.flags = kCalcExRightsMode;
    RangeList range = BothMarkets();
    const Outcome outcome = RunDialog(request, range, [](CDlgSelDatetime& d) { SetDate(d, kIdEndDate, 20231229); });
    EXPECT_FALSE(outcome.beginShown);
    EXPECT_EQ(outcome.stockText, "上海A股,深圳A股");
    EXPECT_EQ(outcome.result, IDOK);
    EXPECT_EQ(request.endDate, 20231229);
    EXPECT_EQ(request.startDate, 0);
}

TEST(PeriodDialogTest, OnlyARealChangeEndsWithOk)
{
    const struct {
        const char* what;
        uint16_t flags;
        std::function<void(CDlgSelDatetime&)> act;
        INT_PTR result;
        uint16_t flagsAfter;
    } cases[] = {
        {"untouched, flagged", kCalcExRightsMode, nullptr, IDCANCEL, kCalcExRightsMode},
        {"untouched, not flagged", 0, nullptr, IDCANCEL, 0},
        {"unchecked", kCalcExRightsMode,
         [](CDlgSelDatetime& d) { d.CheckDlgButton(kIdExRights, BST_UNCHECKED); }, IDOK, 0},
        {"checked", 0, [](CDlgSelDatetime& d) { d.CheckDlgButton(kIdExRights, BST_CHECKED); }, IDOK,
         kCalcExRightsMode},
        {"same names in another order", kCalcExRightsMode,
         [](CDlgSelDatetime& d) {
             const RangeList reordered = {{"深圳A股", 0x1201}, {"上海A股", 0x1101}};
             d.SendMessage(g_msgCompileData, 1, reinterpret_cast<LPARAM>(&reordered));
         },
         IDCANCEL, kCalcExRightsMode},
        {"another market", kCalcExRightsMode,
         [](CDlgSelDatetime& d) {
             const RangeList other = {{"上海A股", 0x1101}, {"自选股", -1}};
             d.SendMessage(g_msgCompileData, 1, reinterpret_cast<LPARAM>(&other));
         },
         IDOK, kCalcExRightsMode},
    };
    for (const auto& c : cases) {
        CalcRequest request;
        request.endDate = 20240105;
        request.startDate = 20231205;
        request.flags = c.flags;
        RangeList range = BothMarkets();
        const Outcome outcome = RunDialog(request, range, c.act);
        EXPECT_EQ(outcome.result, c.result) << c.what;
        EXPECT_EQ(request.flags, c.flagsAfter) << c.what;
        EXPECT_EQ(request.startDate, 20231205) << c.what;
        EXPECT_EQ(range.size(), 2u) << c.what;
    }
}

TEST(PeriodDialogTest, EqualDatesOfAPeriodAreRefused)
{
    CalcRequest request;
    request.endDate = 20240105;
    request.startDate = 20231205;
    RangeList range = BothMarkets();
    const Outcome outcome = RunDialog(request, range, [](CDlgSelDatetime& d) { SetDate(d, kIdBeginDate, 20240105); });
    EXPECT_EQ(outcome.boxes, std::vector<std::string>{"提示|起始时间设置错误。"});
    EXPECT_EQ(outcome.result, IDCANCEL);
    EXPECT_EQ(request.startDate, 20231205);
    EXPECT_EQ(request.endDate, 20240105);
}

TEST(PeriodDialogTest, RangeDialogReadsAndReplacesTheDialogsList)
{
    CalcRequest request;
    request.endDate = 20240105;
    RangeList range = BothMarkets();
    std::string shown;
    const Outcome outcome = RunDialog(request, range, [&](CDlgSelDatetime& d) {
        const auto* current = reinterpret_cast<const RangeList*>(d.SendMessage(g_msgCompileData, 3, 0));
        ASSERT_NE(current, nullptr);
        EXPECT_EQ(current->size(), 2u);
        const RangeList chosen = {{"自选股", -1}};
        d.SendMessage(g_msgCompileData, 1, reinterpret_cast<LPARAM>(&chosen));
        d.GetDlgItem(kIdStockText)->GetWindowText(shown);
    });
    EXPECT_EQ(shown, "自选股");
    EXPECT_EQ(outcome.result, IDOK);
    ASSERT_EQ(range.size(), 1u);
    EXPECT_EQ(range[0].name, "自选股");
    CDlgSelDatetime withoutList(nullptr, &request, nullptr);
    EXPECT_EQ(withoutList.OnCompileData(3, 0), 0);
}

TEST(PeriodDialogTest, Picture)
{
    CalcRequest request;
    request.endDate = 20240105;
    request.startDate = 20231205;
    request.flags = kCalcExRightsMode;
    RangeList range = BothMarkets();
    const Outcome outcome = RunDialog(request, range, nullptr, "period-dialog.png");
    EXPECT_TRUE(outcome.beginShown);
    EXPECT_EQ(outcome.result, IDCANCEL);
}

}  // namespace
