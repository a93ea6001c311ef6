#include <KLineTestSupport.h>
#include <TechAnalysisObj.h>

#include <kxplat/Clipboard.h>
#include <kxplat/CommonDialog.h>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

// A pane over one bar, and the messages shown while a copy runs.
class ClipboardCopyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        DayRecord bar{};
        std::tie(bar.date, bar.open, bar.high, bar.low, bar.close, bar.amount, bar.volume) =
            std::tuple(20240102, 1000, 1100, 900, 1050, 52500, 5000u);
        kxklinetest::LoadBars(stock, {bar});
        pane = std::make_unique<CDrawTechKLine>(RECT{0, 0, 400, 200}, &stock, "MA", 0, nullptr, nullptr);
        pane->SetDataList(&stock);
        object.SetPane(pane.get());
        object.AllocOutputLines(1);
    }

    static std::string ClipboardText()
    {
        if (!OpenClipboard(HWND()))
            return "(not open)";
        std::string text;
        if (HGLOBAL block = GetClipboardData(CF_TEXT)) {
            text = static_cast<const char*>(GlobalLock(block));
            GlobalUnlock(block);
        }
        CloseClipboard();
        return text;
    }

    kxklinetest::TestCut cut;
    OverlayStock stock{&cut, 0, nullptr};
    std::unique_ptr<CDrawTechKLine> pane;
    CTechAnalysisObj object;
    std::vector<std::string> messages;
    KxCommonDialogHookScope answers{[this](KxCommonDialogRequest& request) {
        messages.push_back(request.text);
        return IDOK;
    }};
};

} // namespace

TEST_F(ClipboardCopyTest, CopiesThePricesOfEveryBarAsText)
{
    EXPECT_EQ(object.CopyAllToClipboard(28719, 0), 1);
    EXPECT_EQ(ClipboardText(), " 时  间  \t开盘价\t最高价\t最低价\t收盘价\t成交量\t成交额\t\r\n"
                               "20240102\t1000\t1100\t900\t1050\t5000\t52500\t\r\n");
    EXPECT_EQ(messages, std::vector<std::string>{"数据已复制到剪贴板上！"});
}

TEST_F(ClipboardCopyTest, AClipboardThatCannotBeOpenedAnswersZeroWithoutAMessage)
{
    ASSERT_TRUE(OpenClipboard(HWND()));
    EmptyClipboard();
    EXPECT_EQ(object.CopyAllToClipboard(28719, 0), 0);
    CloseClipboard();
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(ClipboardText().find("20240102"), std::string::npos);
}
