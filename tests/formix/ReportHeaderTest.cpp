// The report list's header and its column menus: which right clicks show
// which menu, what the list's dialog hears first, and where the commands go.
#include "FormixTestSupport.h"

#include <FieldGroups.h>
#include <RegisteredMessages.h>
#include <ReportListCtrl.h>
#include <kxplat/Menu.h>
#include <kxplat/MessageLoop.h>

#include <QMenu>

#include "FrameTestSupport.h"
#include "GuiTestSupport.h"

namespace {

// The dialog a report list sits in: keeps the columns it was told of, the
// menu it was shown (as "id text" lines, a sub-menu as "text[...]") and the
// commands it got.
class ListDialog : public kxtest::LoggingWnd {
public:
    std::vector<LPARAM> toldColumns;
    std::vector<std::string> shownMenu;
    std::vector<UINT> commands;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == g_msgCompileData && wParam == CReportHeaderCtrl::kClickedColumnCode)
            toldColumns.push_back(lParam);
        if (message == WM_INITMENUPOPUP && shownMenu.empty())
            shownMenu = Describe(HMENU(uint32_t(wParam)));
        if (message == WM_COMMAND)
            commands.push_back(LOWORD(wParam));
        return LoggingWnd::WindowProc(message, wParam, lParam);
    }

private:
    static std::vector<std::string> Describe(HMENU menu)
    {
        std::vector<std::string> lines;
        for (int position = 0; position < ::GetMenuItemCount(menu); ++position) {
            char text[64] = {};
            ::GetMenuString(menu, UINT(position), text, sizeof text, MF_BYPOSITION);
            if (const HMENU sub = ::GetSubMenu(menu, position)) {
                std::string line = std::string(text) + "[";
                for (const std::string& item : Describe(sub))
                    line += (line.back() == '[' ? "" : "|") + item;
                lines.push_back(line + "]");
            } else {
                lines.push_back(std::to_string(::GetMenuItemID(menu, position)) + " " + text);
            }
        }
        return lines;
    }
};

class ReportHeaderTest : public FormixCoreTest {
protected:
    void SetUp() override
    {
        FormixCoreTest::SetUp();
        ASSERT_TRUE(dialog.CreateAt(CRect(0, 0, 520, 240)));
        ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(10, 10, 510, 230), &dialog, 1104));
    }
    void TearDown() override
    {
        dialog.DestroyWindow();
        FormixCoreTest::TearDown();
    }

    void AddColumns(std::initializer_list<const char*> titles)
    {
        for (const char* title : titles)
            list.InsertColumn(list.GetHeaderCtrl()->GetItemCount(), title, LVCFMT_CENTER, 90);
    }

    // A point of the header row in the list's client coordinates: a column's
    // title, or right of the last one.
    CPoint HeaderPoint(int column)
    {
        CHeaderCtrl* header = list.GetHeaderCtrl();
        CRect title;
        if (!header->GetItemRect(column, &title)) {
            header->GetItemRect(header->GetItemCount() - 1, &title);
            title.OffsetRect(title.Width(), 0);
        }
        header->ClientToScreen(&title);
        list.ScreenToClient(&title);
        return title.CenterPoint();
    }

    // A right click on the header that is expected to show a menu, which the
    // keys then work.
    void RightClickWithMenu(CPoint at, std::initializer_list<int> keys)
    {
        std::vector<int> held(keys);
        bool closed = false;
        kxframetest::WhenPopupOpens([held, &closed](QMenu*) {
            for (int key : held)
                kxframetest::PressMenuKeys({key});
            closed = true;
        });
        kxtest::Click(list.m_hWnd, at, MK_RBUTTON);
        EXPECT_TRUE(closed) << "no menu showed";
        KxPumpMessagesFor(20);  // the chosen command is posted
    }

    // A right click that is expected to show nothing (a menu would wait here).
    void RightClick(CPoint at) { kxtest::Click(list.m_hWnd, at, MK_RBUTTON); }

    ListDialog dialog;
    CReportListCtrl list;
};

const std::vector<std::string> kColumnMenuLines{"32784 增加新列", "32785 编辑本列", "32786 删除本列"};

TEST_F(ReportHeaderTest, TheColumnMenuSkipsTheFixedColumnsAndGoesToTheDialog)
{
    list.SubclassHeader(CReportHeaderCtrl::kColumnMenuMode);
    ASSERT_NE(list.GetReportHeader(), nullptr);
    // No columns at all.
    ::SendMessage(list.GetReportHeader()->m_hWnd, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(5, 5));
    EXPECT_TRUE(dialog.toldColumns.empty());

    AddColumns({"板块名称", "股票数", "均涨幅", "总成交"});
    for (int fixed : {0, 1})
        RightClick(HeaderPoint(fixed));
    EXPECT_TRUE(dialog.toldColumns.empty());
    EXPECT_TRUE(dialog.shownMenu.empty());

    RightClickWithMenu(HeaderPoint(2), {Qt::Key_Down, Qt::Key_Down, Qt::Key_Return});
    EXPECT_EQ(dialog.toldColumns, std::vector<LPARAM>{2});
    EXPECT_EQ(dialog.shownMenu, kColumnMenuLines);
    EXPECT_EQ(dialog.commands, std::vector<UINT>{CReportHeaderCtrl::kEditColumn});

    // Right of the last column: the column count.
    dialog.shownMenu.clear();
    RightClickWithMenu(HeaderPoint(4), {Qt::Key_Escape});
    EXPECT_EQ(dialog.toldColumns, (std::vector<LPARAM>{2, 4}));
    EXPECT_EQ(dialog.shownMenu, kColumnMenuLines);
    EXPECT_EQ(dialog.commands.size(), 1u);
}

TEST_F(ReportHeaderTest, TheLinkageMenuGroupsTheProgramsFieldsByMarket)
{
    ReportFieldGroupMap groups{
        {"联动分析", {{11271, "删除本列"}, {11223, "沪A涨幅"}, {11224, "深A涨幅"}, {11266, "基金涨幅"}, {11300, "不在菜单"}}},
        {"股本数据", {{11237, "总股本"}}},
    };
    Formix().host.fieldGroups = &groups;
    list.SubclassHeader(CReportHeaderCtrl::kColumnMenuMode);
    list.SubclassHeader(CReportHeaderCtrl::kLinkageMenuMode);  // replaces the first
    ASSERT_EQ(list.GetReportHeader()->Mode(), CReportHeaderCtrl::kLinkageMenuMode);
    AddColumns({"名称", "涨幅"});

    // Any column, and no sub-menu for a market without fields.
    RightClickWithMenu(HeaderPoint(0), {Qt::Key_Escape});
    EXPECT_EQ(dialog.toldColumns, std::vector<LPARAM>{0});
    EXPECT_EQ(dialog.shownMenu,
              (std::vector<std::string>{"11271 删除本列", "A股[11223 沪A涨幅|11224 深A涨幅]", "其他[11266 基金涨幅]"}));

    // Without the group's fields, or without the group, nothing shows.
    groups["联动分析"].clear();
    RightClick(HeaderPoint(1));
    groups.erase("联动分析");
    RightClick(HeaderPoint(1));
    Formix().host.fieldGroups = nullptr;
    RightClick(HeaderPoint(1));
    EXPECT_EQ(dialog.toldColumns, std::vector<LPARAM>{0});
}

TEST_F(ReportHeaderTest, TheListSetsItselfUpShowsTheRowAndLetsItsHeaderGo)
{
    ASSERT_NE(list.GetImageList(LVSIL_SMALL), nullptr);
    EXPECT_EQ(list.GetExtendedStyle() & (LVS_EX_FULLROWSELECT | LVS_EX_HEADERDRAGDROP),
              DWORD(LVS_EX_FULLROWSELECT | LVS_EX_HEADERDRAGDROP));
    list.SubclassHeader(CReportHeaderCtrl::kColumnMenuMode);
    AddColumns({"板块名称", "股票数", "均涨幅", "总成交"});
    const struct {
        const char* cells[4];
    } rows[] = {{{"银行", "42", "1.25%", "356.8亿"}}, {{"有色金属", "118", "-0.73%", "512.1亿"}}, {{"半导体", "96", "3.08%", "820.4亿"}}};
    for (const auto& row : rows) {
        const int item = list.InsertItem(list.GetItemCount(), row.cells[0], 0);
        for (int column = 1; column < 4; ++column)
            list.SetItemText(item, column, row.cells[column]);
    }
    KxPumpMessagesFor(50);
    const auto canvas = kxtest::CaptureWindow(dialog.m_hWnd);
    ASSERT_TRUE(canvas);
    EXPECT_TRUE(KxSavePictureFile(canvas->bitmap, (kx::GetProgramFolder() + "report-list-header.png").c_str(),
                                  KxPictureFormat::Png));

    const HWND header = list.GetReportHeader()->m_hWnd;
    ASSERT_TRUE(::IsWindow(header));
    list.DestroyWindow();
    EXPECT_EQ(list.GetReportHeader(), nullptr);
    EXPECT_FALSE(::IsWindow(header));
}

}  // namespace
