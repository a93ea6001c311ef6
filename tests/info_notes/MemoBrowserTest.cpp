// The memo browser over the files of Memo\: what it writes, keeps and
// removes, driven as the user drives it.
#include <ControlRoutines.h>
#include <DataFileHelpers.h>
#include <GuiTestSupport.h>
#include <MemoFiles.h>
#include <MemoInfoDataBrowseDlg.h>
#include <MemoResources.h>
#include <SysPath.h>

#include <kxplat/ComboBox.h>
#include <kxplat/CommonDialog.h>
#include <kxplat/FileSystem.h>
#include <kxplat/Input.h>
#include <kxplat/ListCtrl.h>
#include <kxplat/MessageBox.h>
#include <kxplat/MessageLoop.h>
#include <kxplat/Picture.h>

#include <gtest/gtest.h>

#include <cstring>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QTextEdit>

#include "ControlPeer.h"

namespace {

StockCode Code(const char* text)
{
    StockCode code{};
    code.marketType = 0x1101;
    std::memcpy(code.code, text, std::min<size_t>(6, std::strlen(text)));
    return code;
}

std::string MemoFolder(const std::string& set) { return GetSysPath(SysPathMemo) + set + "\\"; }

std::string ReadFile(const std::string& path)
{
    std::string bytes;
    kx::ReadWholeFile(path, bytes);
    return bytes;
}

// A stored record: zero but for title, date and creation time.
MemoRecord StoredRecord(const std::string& title, int32_t date, int32_t created)
{
    MemoRecord record{};
    std::memcpy(record.bytes + 5, title.data(), title.size());
    std::memcpy(record.bytes + 195, &date, 4);
    std::memcpy(record.bytes + 199, &created, 4);
    return record;
}

std::string Bytes(std::initializer_list<MemoRecord> records)
{
    std::string bytes;
    for (const MemoRecord& record : records)
        bytes.append(reinterpret_cast<const char*>(record.bytes), sizeof record.bytes);
    return bytes;
}

void Seed(const std::string& set, std::initializer_list<std::pair<MemoRecord, std::string>> memos)
{
    ASSERT_TRUE(kx::CreateFolderChain(MemoFolder(set)));
    std::string index;
    for (const auto& [record, text] : memos) {
        index.append(reinterpret_cast<const char*>(record.bytes), sizeof record.bytes);
        ASSERT_TRUE(WriteTextFile(text, MemoFolder(set) + std::to_string(memorecord::Created(record)) + ".cnt"));
    }
    ASSERT_TRUE(WriteTextFile(index, MemoFolder(set) + set + ".idx"));
}

class MemoBrowserTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        kx::RemoveFolderTree(GetSysPath(SysPathMemo));
        kx::CreateFolderChain(GetSysPath(SysPathMemo));
        ConnectMemoBrowser();
    }
    void TearDown() override
    {
        if (CMemoInfoDataBrowseDlg* browser = Current())
            browser->DestroyWindow();
        KxPumpPendingMessages();
    }
    CMemoInfoDataBrowseDlg* Open(const StockCode* code)
    {
        MemoBrowser* browser = OpenMemoBrowser(nullptr, code, 0, false);
        KxPumpPendingMessages();
        m_opened = browser ? dynamic_cast<CMemoInfoDataBrowseDlg*>(browser->Dialog()) : nullptr;
        m_openedWindow = m_opened ? m_opened->GetSafeHwnd() : HWND();
        return m_opened;
    }
    // The browser still open: its window lives.
    CMemoInfoDataBrowseDlg* Current() const
    {
        return m_opened && ::IsWindow(m_openedWindow) ? m_opened : nullptr;
    }
    static CListCtrl& List(CMemoInfoDataBrowseDlg& browser)
    {
        return *static_cast<CListCtrl*>(browser.GetDlgItem(IDC_MEMO_LIST));
    }
    static std::string Text(CMemoInfoDataBrowseDlg& browser, UINT id)
    {
        std::string text;
        browser.GetDlgItem(id)->GetWindowText(text);
        return text;
    }
    static void Type(CMemoInfoDataBrowseDlg& browser, UINT id, const char* gbk)
    {
        CWnd* editor = browser.GetDlgItem(id);
        editor->SetFocus();
        auto* text = static_cast<QTextEdit*>(kx::controls::ControlPeer::Of(editor->GetSafeHwnd())->view());
        text->insertPlainText(kx::controls::FromGbk(std::string(gbk)));
        KxPumpPendingMessages();
    }
    // Enter as the message loop hands it to the dialog first.
    static BOOL PressEnter(CMemoInfoDataBrowseDlg& browser, UINT id, bool control)
    {
        ScopedKeyState held(VK_CONTROL, control);
        MSG msg{};
        msg.hwnd = browser.GetDlgItem(id)->GetSafeHwnd();
        msg.message = WM_KEYDOWN;
        msg.wParam = VK_RETURN;
        const BOOL taken = browser.PreTranslateMessage(&msg);
        KxPumpPendingMessages();
        return taken;
    }
    static void Press(CMemoInfoDataBrowseDlg& browser, UINT id)
    {
        CWnd* button = browser.GetDlgItem(id);
        CRect rect;
        button->GetClientRect(&rect);
        kxtest::Click(button->GetSafeHwnd(), rect.CenterPoint());
        KxPumpPendingMessages();
    }
    static void Close(CMemoInfoDataBrowseDlg& browser)
    {
        browser.SendMessage(WM_COMMAND, IDCANCEL);
        KxPumpPendingMessages();
    }

    CMemoInfoDataBrowseDlg* m_opened = nullptr;
    HWND m_openedWindow{};
    KxCommonDialogHookScope answerYes{[](KxCommonDialogRequest&) { return IDYES; }};
};

TEST_F(MemoBrowserTest, LoadsAndRewritesTheIndexByteForByte)
{
    const MemoRecord first = StoredRecord("早盘", 20240102, 1704160000);
    const MemoRecord second = StoredRecord("收盘", 20240103, 1704250000);
    Seed("600000", {{first, "一"}, {second, "二"}});
    const StockCode code = Code("600000");
    CMemoInfoDataBrowseDlg* browser = Open(&code);
    ASSERT_NE(browser, nullptr);
    ASSERT_EQ(List(*browser).GetItemCount(), 2);
    EXPECT_EQ(List(*browser).GetItemText(1, 0), "收盘");
    EXPECT_EQ(List(*browser).GetItemText(1, 1), "2024/01/03");
    EXPECT_EQ(Text(*browser, IDC_MEMO_CONTENT), "一");
    EXPECT_EQ(Text(*browser, IDC_MEMO_SUBJECT), "早盘");
    Close(*browser);
    EXPECT_EQ(Current(), nullptr);
    EXPECT_EQ(ReadFile(MemoFolder("600000") + "600000.idx"), Bytes({first, second}));
}

TEST_F(MemoBrowserTest, DeletingMemosKeepsContentsUntilTheLastGoes)
{
    Seed("600000", {{StoredRecord("a", 20240102, 100), "A"}, {StoredRecord("b", 20240102, 200), "B"}});
    Seed("default", {{StoredRecord("d", 20240102, 300), "D"}});
    const StockCode code = Code("600000");
    CMemoInfoDataBrowseDlg* browser = Open(&code);
    Press(*browser, IDC_MEMO_DELETE);
    ASSERT_EQ(List(*browser).GetItemCount(), 1);
    EXPECT_EQ(Text(*browser, IDC_MEMO_CONTENT), "B");
    Close(*browser);
    EXPECT_TRUE(kx::FileExists(MemoFolder("600000") + "100.cnt")) << "a deleted memo's text stays";
    EXPECT_EQ(ReadFile(MemoFolder("600000") + "600000.idx"), Bytes({StoredRecord("b", 20240102, 200)}));

    browser = Open(&code);
    Press(*browser, IDC_MEMO_DELETE);
    Close(*browser);
    EXPECT_FALSE(kx::PathExists(MemoFolder("600000")));

    const StockCode noCode{};
    browser = Open(&noCode);
    Press(*browser, IDC_MEMO_DELETE);
    EXPECT_EQ(List(*browser).GetItemCount(), 0);
    Close(*browser);
    EXPECT_EQ(ReadFile(MemoFolder("default") + "default.idx"), Bytes({StoredRecord("d", 20240102, 300)}));
}

TEST_F(MemoBrowserTest, AnUnreadableIndexKeepsTheFolderAndItsFiles)
{
    const std::string index = MemoFolder("600000") + "600000.idx";
    const struct {
        const char* damage;
        void (*make)(const std::string& index);
    } cases[] = {
        {"an index that cannot be opened", [](const std::string& path) { kx::CreateFolderChain(path + "\\"); }},
        {"an index shorter than one record",
         [](const std::string& path) { WriteTextFile(std::string(100, 'x'), path); }},
    };
    const StockCode code = Code("600000");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.damage);
        kx::RemoveFolderTree(MemoFolder("600000"));
        Seed("600000", {{StoredRecord("a", 20240102, 100), "A"}});
        kx::DeleteFilePath(index);
        c.make(index);
        CMemoInfoDataBrowseDlg* browser = Open(&code);
        ASSERT_NE(browser, nullptr);
        EXPECT_EQ(List(*browser).GetItemCount(), 0);
        Close(*browser);
        EXPECT_TRUE(kx::PathExists(index));
        EXPECT_EQ(ReadFile(MemoFolder("600000") + "100.cnt"), "A");
    }
}

TEST_F(MemoBrowserTest, NewMemosAndTheirTitles)
{
    const StockCode code = Code("000002");
    CMemoInfoDataBrowseDlg* browser = Open(&code);
    Press(*browser, IDC_MEMO_NEW);  // empty editors: a memo of "请输入"
    ASSERT_EQ(List(*browser).GetItemCount(), 2);
    EXPECT_EQ(List(*browser).GetItemText(0, 0), "请输入");
    MemoSet set("000002");
    std::vector<MemoRecord> stored;
    ASSERT_TRUE(set.ReadIndex(stored));
    EXPECT_TRUE(stored.empty());
    const std::string firstFile = MemoFolder("000002") + std::to_string(memorecord::Created(*reinterpret_cast<MemoRecord*>(List(*browser).GetItemData(0)))) + ".cnt";
    EXPECT_EQ(ReadFile(firstFile), "请输入");

    // The second row is new: typed text without a subject is titled by its first line.
    Type(*browser, IDC_MEMO_CONTENT, "第一行\r第二行");
    browser->SendMessage(WM_COMMAND, IDC_MEMO_SAVE);
    EXPECT_EQ(Text(*browser, IDC_MEMO_SUBJECT), "第一行");
    EXPECT_EQ(List(*browser).GetItemText(1, 0), "第一行");

    // A third memo whose text cannot be stored (folders stand in the way of
    // its file) stays new, and out of the index.
    const time_t now = time(nullptr);
    for (time_t second = now; second < now + 30; ++second)
        kx::CreateFolder(MemoFolder("000002") + std::to_string(second) + ".cnt");
    Press(*browser, IDC_MEMO_NEW);
    ASSERT_EQ(List(*browser).GetItemCount(), 3);
    Close(*browser);
    ASSERT_TRUE(set.ReadIndex(stored));
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(memorecord::Title(stored[0]), "请输入");
    EXPECT_EQ(memorecord::Title(stored[1]), "第一行");
}

TEST_F(MemoBrowserTest, LeavingAModifiedMemoKeepsItsDate)
{
    Seed("600000", {{StoredRecord("a", 20200102, 100), "A"}, {StoredRecord("b", 20200103, 200), "B"}});
    const StockCode code = Code("600000");
    CMemoInfoDataBrowseDlg* browser = Open(&code);
    Type(*browser, IDC_MEMO_CONTENT, "更多");
    browser->SendMessage(WM_COMMAND, IDC_MEMO_NEXT);  // leaves the modified first memo
    KxPumpPendingMessages();
    EXPECT_NE(ReadFile(MemoFolder("600000") + "100.cnt").find("更多"), std::string::npos);
    EXPECT_EQ(List(*browser).GetItemText(0, 1), "2020/01/02");
    // "保存(&S)" takes the picker's date: today's, as the picker shows it after a change.
    const SYSTEMTIME today{2024, 5, 0, 17, 0, 0, 0, 0};
    static_cast<CDateTimeCtrl*>(browser->GetDlgItem(IDC_MEMO_DATE))->SetTime(&today);
    Press(*browser, IDC_MEMO_SAVE);
    EXPECT_EQ(List(*browser).GetItemText(1, 1), "2024/05/17");
}

TEST_F(MemoBrowserTest, CtrlEnterSavesAndClosesEnterDoesNot)
{
    const StockCode code = Code("600000");
    CMemoInfoDataBrowseDlg* browser = Open(&code);
    Type(*browser, IDC_MEMO_SUBJECT, "要点");
    EXPECT_TRUE(PressEnter(*browser, IDC_MEMO_SUBJECT, false)) << "moves the focus on";
    EXPECT_FALSE(PressEnter(*browser, IDC_MEMO_CONTENT, false)) << "a new line of the text";
    ASSERT_EQ(Current(), browser);
    EXPECT_TRUE(PressEnter(*browser, IDC_MEMO_CONTENT, true));


    EXPECT_EQ(Current(), nullptr);
    std::vector<MemoRecord> stored;
    ASSERT_TRUE(MemoSet("600000").ReadIndex(stored));
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(memorecord::Title(stored[0]), "要点");
}

TEST_F(MemoBrowserTest, OpeningAnotherSecurityKeepsThePreviousMemos)
{
    const StockCode first = Code("600000");
    CMemoInfoDataBrowseDlg* browser = Open(&first);
    browser->AddMemoFromText("", "摘录的文字");
    const StockCode second = Code("000001");
    EXPECT_EQ(Open(&second), browser);
    EXPECT_EQ(browser->CurrentStock().GetCodeString(), "000001");
    std::vector<MemoRecord> stored;
    ASSERT_TRUE(MemoSet("600000").ReadIndex(stored));
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(memorecord::Title(stored[0]), "摘录的文字");
}

TEST_F(MemoBrowserTest, DefaultSetMemosKeepTheirOwnTexts)
{
    const StockCode noCode{};
    CMemoInfoDataBrowseDlg* browser = Open(&noCode);
    browser->AddMemoFromText("甲", "第一条");
    Press(*browser, IDC_MEMO_SAVE);
    browser->AddMemoFromText("乙", "第二条");
    Press(*browser, IDC_MEMO_SAVE);
    Close(*browser);
    std::vector<MemoRecord> stored;
    ASSERT_TRUE(MemoSet("").ReadIndex(stored));
    ASSERT_EQ(stored.size(), 2u);
    // Made within one second, each still has its own file.
    const MemoSet set("");
    EXPECT_EQ(set.ReadContent(stored[0]), "第一条");
    EXPECT_EQ(set.ReadContent(stored[1]), "第二条");
}

TEST_F(MemoBrowserTest, FinderListsTheSetsAndOpensTheDefaultOne)
{
    Seed("600000", {{StoredRecord("a", 20240102, 100), "A"}});
    Seed("default", {{StoredRecord("d", 20240102, 300), "D"}});
    const StockCode code = Code("600000");
    CMemoInfoDataBrowseDlg* browser = Open(&code);
    auto* finder = static_cast<CComboBox*>(browser->GetDlgItem(IDC_MEMO_FINDER));
    std::vector<std::string> items;
    for (int i = 0; i < finder->GetCount(); ++i) {
        std::string item;
        finder->GetLBText(i, item);
        items.push_back(item);
    }
    EXPECT_EQ(items, (std::vector<std::string>{"600000", "default"}));
    Type(*browser, IDC_MEMO_CONTENT, "改");  // pending when the set changes
    finder->SetCurSel(1);
    browser->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_MEMO_FINDER, CBN_SELCHANGE), LPARAM(finder->GetSafeHwnd().id));
    KxPumpPendingMessages();
    EXPECT_EQ(browser->CurrentStock().GetCodeString(), "");
    EXPECT_EQ(Text(*browser, IDC_MEMO_CONTENT), "D");
    EXPECT_NE(ReadFile(MemoFolder("600000") + "100.cnt").find("改"), std::string::npos);
}

TEST(MemoFilesTest, NamesStayInTheirFolder)
{
    for (const char* bad : {"..", "a\\b", "a/b", "c:", "x*"})
        EXPECT_FALSE(MemoSet(bad).IsValid()) << bad;
    EXPECT_EQ(MemoSet("").Name(), "default");
    EXPECT_EQ(MemoSet("600000").IndexPath(), GetSysPath(SysPathMemo) + "600000\\600000.idx");
    MemoRecord record{};
    memorecord::SetTitle(record, std::string(63, 'a') + "中");  // never half a character
    EXPECT_EQ(memorecord::Title(record), std::string(63, 'a'));
}

}  // namespace

namespace {

TEST_F(MemoBrowserTest, PictureOfTheBrowser)
{
    Seed("600000", {{StoredRecord("年报要点", 20240328, 1711600000), "营业收入增长，分红方案待定。"},
                    {StoredRecord("调研纪要", 20240410, 1712700000), "管理层表示二季度订单饱满。"}});
    const StockCode code = Code("600000");
    CMemoInfoDataBrowseDlg* browser = Open(&code);
    Press(*browser, IDC_MEMO_NEW);
    Type(*browser, IDC_MEMO_SUBJECT, "盘中观察");
    Type(*browser, IDC_MEMO_CONTENT, "放量突破前高，关注回踩十日线的支撑。\r次日若缩量整理，可考虑加仓。");
    Press(*browser, IDC_MEMO_SAVE);
    ASSERT_EQ(List(*browser).GetItemCount(), 3);
    EXPECT_EQ(List(*browser).GetItemText(2, 0), "盘中观察");
    browser->RedrawWindow();
    KxPumpPendingMessages();
    const auto canvas = kxtest::CaptureWindow(browser->GetSafeHwnd());
    EXPECT_TRUE(KxSavePictureFile(canvas->bitmap, (kx::GetProgramFolder() + "memo-browser.png").c_str(),
                                  KxPictureFormat::Png));
}

}  // namespace
