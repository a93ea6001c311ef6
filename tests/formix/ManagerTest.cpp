// The formula manager and the export bodies over it, in the test process:
// opening in each mode, the host's requests, the messages the host relays,
// keys, closing, and a picture of the manager as a trader sees it.
#include "FormixTestSupport.h"

#include <FormulaLibExports.h>
#include <GuiTestSupport.h>
#include <SkinScheme.h>
#include <kxplat/Edit.h>

#include <algorithm>
#include <kxplat/MessageLoop.h>
#include <kxplat/Picture.h>

namespace {

class ManagerTest : public FormixCoreTest {
protected:
    void SetUp() override
    {
        FormixCoreTest::SetUp();
        macd = host->AddFormula("MACD", 1, "平滑异同平均");
        // The extra argument sets KDJ apart from the other kind 1 formulas: ManagerPicture expects
        // its line in bold.
        kdj = host->AddFormula("KDJ", 1, "随机指标", 1);
        host->AddFormula("MA", 1, "均线");
        mtm = host->AddFormula("MTM", 4, "动量");
    }

    // Returns the manager from the library's state and not the call's result, which is a window
    // handle or an object address depending on the mode.
    CDlgFormulaMan* Open(int mode)
    {
        CFormulaLibExports::OpenCompileWindow(host->m_hWnd, nullptr, mode);
        return Formix().manager;
    }

    // Entries are kept, not expressions, because a recompile can give an entry a new expression; a
    // test calls GetExp() again after one.
    CExpValue* macd = nullptr;
    CExpValue* kdj = nullptr;
    CExpValue* mtm = nullptr;
};

}  // namespace

TEST_F(ManagerTest, OpenCompileByMode)
{
    // The first call creates the manager, and mode 2 leaves it hidden. The check that it is hidden
    // has to come before the rows below, whose calls show it.
    const LRESULT first = CFormulaLibExports::OpenCompileWindow(host->m_hWnd, nullptr, 2);
    CDlgFormulaMan* manager = Formix().manager;
    ASSERT_TRUE(manager);
    EXPECT_EQ(first, LRESULT(manager->m_hWnd.id)) << "created in mode 2: the handle";
    EXPECT_FALSE(manager->IsWindowVisible());
    EXPECT_TRUE(manager->GetStyle() & WS_POPUP);
    EXPECT_FALSE(manager->GetStyle() & WS_CAPTION);
    CRect placed, over;
    manager->GetWindowRect(&placed);
    host->GetWindowRect(&over);
    EXPECT_EQ(placed.CenterPoint(), over.CenterPoint()) << "centred over the host";
    EXPECT_EQ(Formix().openMode, 0);
    EXPECT_EQ(host->functions->GetCount(), 269) << "the built-ins went into the host's map";
    ASSERT_FALSE(host->compileData.empty());
    EXPECT_EQ(host->compileData[0].first, 0u);

    struct Row {
        int mode;
        bool object;
        int storedMode;
    };
    // Mode 1 stands apart: it answers with the manager's address where 0 and 2 give its window
    // handle, and it is stored as it is while 2 is stored as 0. The rows reuse the manager made
    // above, which must stay the same object.
    for (const Row& row : {Row{0, false, 0}, Row{1, true, 1}, Row{2, false, 0}}) {
        const LRESULT result = CFormulaLibExports::OpenCompileWindow(host->m_hWnd, nullptr, row.mode);
        EXPECT_EQ(result, row.object ? reinterpret_cast<LRESULT>(manager) : LRESULT(manager->m_hWnd.id)) << row.mode;
        EXPECT_EQ(Formix().openMode, row.storedMode) << row.mode;
        EXPECT_EQ(Formix().manager, manager);
        EXPECT_TRUE(manager->IsWindowVisible()) << "a later call shows it";
    }
}

TEST_F(ManagerTest, OpenExpressCreatesTheManagerHidden)
{
    // Without a request nothing is created. The second call carries one of a type that opens
    // nothing, and the manager is made all the same while the answer stays 0.
    EXPECT_EQ(CFormulaLibExports::OpenExpress(0, nullptr), 0);
    EXPECT_FALSE(Formix().manager);
    ExpressRequest request(0x3000);  // a request that opens nothing
    EXPECT_EQ(CFormulaLibExports::OpenExpress(1, &request), 0);
    ASSERT_TRUE(Formix().manager);
    EXPECT_FALSE(Formix().manager->IsWindowVisible());
}

TEST_F(ManagerTest, FindAndShowExpressions)
{
    EXPECT_FALSE(CFormulaLibExports::ShowExpression("MACD")) << "no manager window";
    Open(2);
    // Both MACD and MA fit this text, so the test asks for a name containing MA and not for one
    // certain formula. Lower case is accepted.
    CExpression* found = CFormulaLibExports::FindExpression("ma");
    ASSERT_TRUE(found);
    EXPECT_NE(found->GetName().find("MA"), std::string::npos);
    EXPECT_FALSE(CFormulaLibExports::FindExpression("NOSUCH"));

    EXPECT_EQ(CFormulaLibExports::ShowExpression("MTM"), mtm->GetExp());
    EXPECT_EQ(Formix().manager->m_tab.GetCurSel(), 1);
    // Added after the manager opened and still found, since the library looks in the host's own
    // map.
    host->AddFormula("BIN", 16, "");
    EXPECT_TRUE(CFormulaLibExports::ShowExpression("BIN")) << "kind 16 has no tree: found, not selected";
}

TEST_F(ManagerTest, SetControlColorCopiesTheHostsGroups)
{
    CSkinScheme& own = GetSkinScheme();
    // Flattens header and entries into one vector, text colours included, so whole schemes compare
    // with a single ==.
    const auto backs = [](const CSkinScheme& scheme) {
        std::vector<COLORREF> colours{scheme.m_header.back, scheme.m_header.text};
        for (const SkinColourEntry& entry : scheme.m_colours)
            colours.insert(colours.end(), {entry.back, entry.text});
        return colours;
    };
    CSkinScheme hostScheme;
    hostScheme.m_header.back = RGB(1, 2, 3);
    hostScheme.m_header.text = RGB(4, 5, 6);
    // Entry i gets the red value 10 + i and the green value 20 + i, so swapped or skipped entries
    // would show. Entry 5 has 10 + 5 = 15, the colour its brush is checked for.
    for (size_t i = 0; i < hostScheme.m_colours.size(); ++i) {
        hostScheme.m_colours[i].back = RGB(10 + int(i), 0, 0);
        hostScheme.m_colours[i].text = RGB(0, 20 + int(i), 0);
    }
    const std::vector<COLORREF> before = backs(own);
    CSkinScheme saved;  // the library's colours, put back at the end
    saved.m_header.back = own.m_header.back;
    saved.m_header.text = own.m_header.text;
    for (size_t i = 0; i < own.m_colours.size(); ++i) {
        saved.m_colours[i].back = own.m_colours[i].back;
        saved.m_colours[i].text = own.m_colours[i].text;
    }

    CFormulaLibExports::SetControlColor(1, &hostScheme);
    EXPECT_EQ(backs(own), before) << "mode 1 only keeps the pointer";
    EXPECT_EQ(GetLinkedSkinScheme(), &hostScheme);
    CFormulaLibExports::SetControlColor(0, nullptr);
    EXPECT_EQ(backs(own), before);
    CFormulaLibExports::SetControlColor(0, &hostScheme);
    EXPECT_EQ(backs(own), backs(hostScheme));
    LOGBRUSH brush{};
    ASSERT_TRUE(own.m_colours[5].brush.GetLogBrush(&brush));
    EXPECT_EQ(brush.lbColor, RGB(15, 0, 0)) << "brushes are remade from the first colour";
    CFormulaLibExports::SetControlColor(0, &saved);
    // hostScheme is a local variable, so the link to it is cleared before it goes out of scope.
    CFormulaLibExports::SetControlColor(1, nullptr);
}

TEST_F(ManagerTest, DragDataUpdateRecompilesAndKeepsTheFormulasSettings)
{
    CDlgFormulaMan* manager = Open(2);
    ASSERT_TRUE(manager);
    CExpression* old = macd->GetExp();
    old->SetPassword("pw");
    old->SetNotes("用法");
    old->SetFlag(1);
    const std::string oldSource = old->GetSource();
    // The message carries the address of a std::string in wParam and the formula in lParam. The
    // answer is 1 when the formula was replaced and 0 when it was left alone.
    const auto update = [](const std::string& text, CExpression* formula) {
        return CFormulaLibExports::OnMessage(g_msgCompileDragData, reinterpret_cast<WPARAM>(&text),
                                             reinterpret_cast<LPARAM>(formula));
    };
    // A source with an unclosed bracket must leave the entry's expression and its text as they
    // were.
    EXPECT_EQ(update("MA(CLOSE,,;", old), 0);
    EXPECT_EQ(macd->GetExp(), old);
    EXPECT_EQ(old->GetSource(), oldSource);
    // Here the source is good, but the host has no formula of that name to update.
    CExpression stranger;
    stranger.SetName("NOSUCH");
    stranger.SetKind(1);
    EXPECT_EQ(update("CLOSE;", &stranger), 0);

    EXPECT_EQ(update("MA(CLOSE,5);", old), 1);
    // Fetched afresh: old is not read after a successful update, since the entry may hold another
    // object by now.
    CExpression* now = macd->GetExp();
    ASSERT_TRUE(now);
    EXPECT_EQ(now->GetName(), "MACD");
    EXPECT_EQ(now->GetKind(), 1);
    EXPECT_TRUE(now->CheckPassword("pw"));
    EXPECT_TRUE(now->TestFlag(1));
    EXPECT_TRUE(now->TestFlag(0x10));
    EXPECT_EQ(now->GetNotes(), "用法");
    EXPECT_TRUE(now->IsCompiled());
}

TEST_F(ManagerTest, WindowDataExchangeNeedsTheManagerHidden)
{
    CDlgFormulaMan* manager = Open(2);
    ASSERT_TRUE(manager);
    manager->ShowWindow(SW_SHOW);
    WindowExchangeRecord record{0, WM_NULL, 0, 0};
    EXPECT_EQ(CFormulaLibExports::OnMessage(g_msgWindowDataExchange, 0, reinterpret_cast<LPARAM>(&record)), 0);
    EXPECT_EQ(record.target, 0u);
    // While the manager is visible the record stays untouched. Once it is hidden, the request
    // fills target with the focused window, here the host.
    manager->ShowWindow(SW_HIDE);
    ::SetFocus(host->m_hWnd);
    EXPECT_EQ(CFormulaLibExports::OnMessage(g_msgWindowDataExchange, 0, reinterpret_cast<LPARAM>(&record)), 1);
    EXPECT_EQ(record.target, host->m_hWnd.id);
}

TEST_F(ManagerTest, EscapeHidesAndAChosenFormulaPicksItsTab)
{
    CDlgFormulaMan* manager = Open(2);
    ASSERT_TRUE(manager);
    // 0x1002 is 4098, the value the keyboard list sends with a chosen formula. MTM is of kind 4,
    // so tab 1 has to come forward.
    EXPECT_EQ(manager->SendMessage(g_msgCompileDragData, 0x1002, reinterpret_cast<LPARAM>(mtm->GetExp())), 1);
    EXPECT_EQ(manager->m_tab.GetCurSel(), 1) << "交易系统";
    CFormulaTree* tree = manager->GetCurrentTree();
    ASSERT_TRUE(tree);
    EXPECT_EQ(tree->RecordOf(tree->GetSelectedItem())->GetExpression(), mtm->GetExp());

    manager->ShowWindow(SW_SHOW);
    tree->SetFocus();
    // Pressed in the tree and not in the manager itself: Escape has to hide the manager even while
    // the tree has the focus.
    kxtest::PressKey(tree->m_hWnd, VK_ESCAPE);
    EXPECT_FALSE(manager->IsWindowVisible());
    EXPECT_EQ(::GetActiveWindow(), host->m_hWnd);
}

TEST_F(ManagerTest, EnterInALabelEditEndsTheEditOnly)
{
    CDlgFormulaMan* manager = Open(2);
    ASSERT_TRUE(manager);
    manager->ShowDialog(SW_SHOWNORMAL);
    CFormulaTree* tree = manager->GetCurrentTree();
    const HTREEITEM item = tree->FindItemByFormula(macd->GetExp(), 2)->item;
    CEdit* edit = tree->EditLabel(item);
    ASSERT_TRUE(edit);
    edit->SetWindowText("macd2");
    kxtest::KeyDown(edit->m_hWnd, VK_RETURN);  // the edit goes with the key
    kxtest::KeyUp(tree->m_hWnd, VK_RETURN);
    EXPECT_FALSE(tree->GetEditControl());
    // The name typed as macd2 is stored in upper case.
    EXPECT_EQ(macd->GetExp()->GetName(), "MACD2");
    EXPECT_TRUE(manager->IsWindowVisible()) << "the dialog did not take the key";
}

TEST_F(ManagerTest, CloseSavesTheTreesOrEndsTheLoop)
{
    CDlgFormulaMan* manager = Open(2);
    ASSERT_TRUE(manager);
    manager->ShowWindow(SW_SHOW);
    manager->SendMessage(WM_COMMAND, IDCANCEL, 0);
    EXPECT_FALSE(manager->IsWindowVisible());
    for (const ManagerTab& tab : kManagerTabs)
        EXPECT_TRUE(kx::FileExists(SettingPath(std::string(tab.caption) + ".exp"))) << tab.caption;
    manager->DestroyWindow();
    // Clears the files that closing in mode 2 wrote; otherwise the last check could not tell that
    // mode 1 saves nothing.
    RemoveTreeFiles();

    manager = Open(1);
    ASSERT_TRUE(manager);
    host->HandMapsOver();  // mode 1 deletes the maps with the manager's contents
    // Posted, not sent: the cancel has to wait in the queue until the next line's message starts
    // the nested loop, which then takes it out and ends. Sent, it would be handled before there
    // was a loop to end.
    manager->PostMessage(WM_COMMAND, IDCANCEL, 0);
    EXPECT_EQ(manager->SendMessage(g_msgQuorAllMsgData, 0, 0), 0) << "the nested loop ended";
    EXPECT_FALSE(FormulaLibApp().IsLooping());
    EXPECT_FALSE(GetSharedMaps().formulas);
    EXPECT_FALSE(kx::FileExists(SettingPath("技术指标.exp")));
}

TEST_F(ManagerTest, ManagerPicture)
{
    CDlgFormulaMan* manager = Open(2);
    ASSERT_TRUE(manager);
    manager->SendMessage(WM_COMMAND, IDCANCEL, 0);  // writes the tree files
    manager->DestroyWindow();

    manager = Open(2);  // a second manager rebuilds its tabs and reads the files
    ASSERT_TRUE(manager);
    EXPECT_EQ(std::count_if(host->compileData.begin(), host->compileData.end(),
                            [](const auto& request) { return request.first == 0; }),
              1)
        << "the shared objects are taken once per process";
    CFormulaTree* tree = manager->GetCurrentTree();
    ASSERT_TRUE(tree);
    tree->ExpandAll();
    const HTREEITEM group = tree->FindGroup("");
    bool shown = false, bold = false;
    // Walks the direct children of the group. A label is the name, two spaces and the description;
    // rfind with position 0 tests whether it begins with KDJ.
    for (HTREEITEM item = tree->GetChildItem(group); item; item = tree->GetNextSiblingItem(item)) {
        shown = shown || tree->GetItemText(item) == "MACD  平滑异同平均";
        bold = bold || (tree->GetItemText(item).rfind("KDJ", 0) == 0 && tree->GetItemState(item, TVIS_BOLD));
    }
    EXPECT_TRUE(shown);
    EXPECT_TRUE(bold) << "the common indicator";
    tree->SelectItem(group);
    manager->MoveWindow(0, 0, 560, 340);
    manager->ShowWindow(SW_SHOW);
    KxPumpMessagesFor(50);
    const auto canvas = kxtest::CaptureWindow(manager->m_hWnd);
    ASSERT_TRUE(canvas);
    const std::string path = kx::GetProgramFolder() + "formula-manager.png";
    EXPECT_TRUE(KxSavePictureFile(canvas->bitmap, path.c_str(), KxPictureFormat::Png));
}
