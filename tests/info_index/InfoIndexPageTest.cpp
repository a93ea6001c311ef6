// The information index page as a content of a split page: inserted by its
// content id, filled from entries, day groups or favourites, opening items in
// the information page the frame names, and its menu commands routed by the
// page frame. Also the frame's memo command and report-search request.
#include "ShellTestSupport.h"
#include "StocksTestSupport.h"

#include <ViewInfoIndex.h>

#include <ChildFrame.h>
#include <ControlRoutines.h>
#include <InfoItemFiles.h>
#include <InfoModuleMessage.h>
#include <InfoPath.h>
#include <KxBaseView.h>
#include <KxDocTemplate.h>
#include <KxSplitViewBase.h>
#include <MemoInfoDataBrowseDlg.h>
#include <QuorMainRequests.h>
#include <RegisteredMessages.h>
#include <RequestBatch.h>
#include <RunLog.h>
#include <ShellIds.h>
#include <StockLookups.h>
#include <SysPath.h>
#include <ViewInfo.h>
#include <VlmStockYjbg.h>

#include <kxplat/ByteAccess.h>
#include <kxplat/CmdUI.h>
#include <kxplat/CommonDialog.h>
#include <kxplat/FileSystem.h>
#include <kxplat/Menu.h>
#include <kxplat/MessageLoop.h>
#include <kxplat/Profile.h>

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Runs the index page inside a split page whose frame records outgoing packets and module notices
// instead of passing them on. The fixture writes a vendor path, starts the program, loads two
// securities, opens the split page, adds an information view and inserts the index page by
// command. A test then hands the page a list request and reads the result from the list rows, the
// recorded packets, the notices or the files on disk. Commands are sent to the frame, which has to
// route them to the page. The recorders are static and are therefore emptied before each test.
constexpr int32_t kSplitPageType = 27990;
// The menu test reads this id back from the insert menu, which ties the menu entry to the command
// SetUp sends.
constexpr UINT kInsertIndexContent = 40538;
// With 上证 in place of %s this is the key SetUp writes to infopath.ini.
const std::string kF10Format = "%sF10资讯路径";

// A page frame that keeps what it is asked to send, answers the information
// page query with the page it was given and keeps every module notice.
class IndexFrame : public CChildFrame {
    // Lets the document template create the frame from its runtime class.
    DECLARE_DYNCREATE(IndexFrame)
public:
    struct Sent {
        std::vector<uint8_t> bytes;
        int flags;
    };
    struct Notice {
        HWND sender;
        int32_t target;
        int32_t dataKind;
        std::vector<uint8_t> record;
        InfoListNotice list;
    };
    // The framework creates the frame, so a test has no instance to set up beforehand; static
    // members can be prepared and read without one.
    static inline std::vector<Sent> sent;
    static inline std::vector<Notice> notices;
    static inline std::vector<int32_t> queries;
    static inline CWnd* infoView = nullptr;
    // Queries go to the program's own answer.
    static inline bool programAnswers = false;

    // Copies the packet, because the buffer belongs to the caller, and reports success without
    // sending anything. Only the flags are kept beside the bytes.
    int SendDataRequest(const void* buffer, int length, int, int flags) override
    {
        const auto* bytes = static_cast<const uint8_t*>(buffer);
        sent.push_back(Sent{std::vector<uint8_t>(bytes, bytes + length), flags});
        return 1;
    }
    // Module messages end here unless programAnswers is set, in which case queries go to the base
    // class and are not recorded. Other messages take the normal path, and lParam is read as a
    // record only once the message is known to be a module message.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message != InfoModuleOperateMessage())
            return CChildFrame::WindowProc(message, wParam, lParam);
        const auto* record = reinterpret_cast<const InfoModuleRecord*>(lParam);
        if (record->operation == kInfoModuleQuery && programAnswers)
            return CChildFrame::WindowProc(message, wParam, lParam);
        if (record->operation == kInfoModuleQuery) {
            queries.push_back(record->value);
            return LRESULT(infoView);
        }
        Notice notice{record->sender, record->targetId, record->dataKind, {}, {}};
        // The data pointer has a different type for each data kind. The content is copied during
        // the call, and a kind not handled here leaves both the record and the list notice empty.
        if (record->dataKind == kInfoModuleFavoriteRecord) {
            const auto* bytes = static_cast<const uint8_t*>(record->data);
            notice.record.assign(bytes, bytes + sizeof(InfoMarkRecord));
        } else if (record->dataKind == kInfoModuleListNotice) {
            notice.list = *static_cast<const InfoListNotice*>(record->data);
        }
        notices.push_back(notice);
        return 0;
    }
};
IMPLEMENT_DYNCREATE(IndexFrame, CChildFrame)

InfoRecord Entry(int32_t date, int32_t time, const std::string& title)
{
    // Zeroed first, because the texts below are copied without a terminator and end at the zero
    // bytes that follow them.
    InfoRecord entry{};
    entry.SetInt32(3, date);
    entry.SetInt32(7, time);
    std::memcpy(entry.TitleField(), title.data(), title.size());
    // The name is made from date and time, so 20240105 and 93000 give n2024010593000.txt. Entries
    // with the same date and time share a file name.
    const std::string file = "n" + std::to_string(date) + std::to_string(time) + ".txt";
    std::memcpy(entry.FileField(), file.data(), file.size());
    entry.SetInt32(159, 100);
    return entry;
}

// The record starts zeroed, so unused bytes are equal in every copy; the tests compare whole
// records with memcmp and with file contents.
InfoMarkRecord Favorite(const InfoRecord& entry, const StockCode& code, const std::string& key)
{
    InfoMarkRecord record{};
    record.record = entry;
    record.code = code;
    std::memcpy(record.key, key.data(), key.size());
    return record;
}

// Reads up to the first zero or the full field size, so a text that fills its field needs no
// terminator. The caller must make sure that the packet reaches at + size.
std::string Field(const std::vector<uint8_t>& packet, size_t at, size_t size)
{
    const char* text = reinterpret_cast<const char*>(packet.data() + at);
    return std::string(text, strnlen(text, size));
}

std::string SettingFile(const char* name) { return GetSysPath(SysPathSetting) + name; }

// The result of the read is dropped, so an empty string does not show whether the file is missing;
// the deletion test asks FileExists for that.
std::string ReadAll(const std::string& path)
{
    std::string bytes;
    kx::ReadWholeFile(path, bytes);
    return bytes;
}

class InfoIndexPage : public ::testing::Test {
protected:
    // The order matters: settings, vendor and recorders come before the program, the securities
    // before the lookup, and the page last, since each step uses what the one before has made.
    void SetUp() override
    {
        kx::DeleteFilePath(SettingFile("infopath.ini"));
        // The section is the vendor's name, V, and the value holds an index path and a text path
        // parted by a semicolon.
        WritePrivateProfileString("V", "上证F10资讯路径", "f10/%s.idx;f10/%s.txt", SettingFile("infopath.ini").c_str());
        SetInfoVendor("V", false);
        IndexFrame::sent.clear();
        IndexFrame::notices.clear();
        IndexFrame::queries.clear();
        IndexFrame::programAnswers = false;
        ResetClientStartupForTests();
        m_saved = CurrentStartupServices();
        CurrentStartupServices() = kxshelltest::RecordingStartupServices(m_record);
        m_program = std::make_unique<kxshelltest::ProgramUnderTest>([](CKxControlApp& app) {
            app.GetDocManager().AddDocTemplate(new CKxMultiDocTemplate(kSplitPageType, IDR_MENU_REPORT,
                                                                       RUNTIME_CLASS(CKxDoc), RUNTIME_CLASS(IndexFrame),
                                                                       RUNTIME_CLASS(CKxSplitViewBase)));
        });
        // Market type and code must both match the pudong constant, or the lookup on the next line
        // finds nothing.
        ApplyFreshBlock(ShanghaiBlock(20240102, {{"1A0001", "上证指数", 0x1100}, {"600000", "蒲帆银行", 0x1101}}));
        stock = GetStockInfoByCode(&pudong, false);
        ASSERT_NE(stock, nullptr);
        frame = shellpages::OpenPageByType(kSplitPageType, TRUE);
        ASSERT_NE(frame, nullptr);
        split = dynamic_cast<CKxSplitViewBase*>(frame->GetMainView());
        ASSERT_NE(split, nullptr);
        frame->MoveWindow(0, 0, 640, 360);
        info = dynamic_cast<CViewInfo*>(split->CreateChildView(RUNTIME_CLASS(CViewInfo), "资料", 0, 0));
        ASSERT_NE(info, nullptr);
        // The frame answers queries with this view, so it has to be known before a test shows a
        // list.
        IndexFrame::infoView = info;
        frame->SendMessage(WM_COMMAND, kInsertIndexContent);
        // The inserted content becomes the current tab, which is how the new page is found.
        page = dynamic_cast<CViewInfoIndex*>(split->GetCurrentTabView());
        ASSERT_NE(page, nullptr);
        KxPumpMessagesFor(10);
    }
    // The program goes first and takes its windows along. infoView is static and would otherwise
    // keep pointing to a view that no longer exists.
    void TearDown() override
    {
        m_program.reset();
        IndexFrame::infoView = nullptr;
        CurrentStartupServices() = m_saved;
        SetInfoVendor("", false);
    }

    // A request of the page's F10 column for the security.
    InfoListRequest ColumnRequest() const
    {
        // The entries, groups or favourites are left for the test to add. The title stays empty
        // too, so the page makes its caption from the security.
        InfoListRequest request;
        request.pathKey = kF10Format;
        request.part4 = "infopath.ini";
        request.stock = stock;
        return request;
    }
    std::vector<std::string> Rows() const
    {
        std::vector<std::string> rows;
        for (int row = 0; row < page->List().GetItemCount(); ++row)
            rows.push_back(page->List().GetItemText(row, 0));
        return rows;
    }
    // Gives the first selected row, or -1 when none is selected.
    int SelectedRow() const { return page->List().GetNextItem(-1, LVNI_SELECTED); }
    // The enabled state the frame's routing gives the command; -1 when no one set it.
    int CommandState(UINT id)
    {
        // Starts at -1 so that a command nobody handles differs from one that was disabled, which
        // gives 0.
        struct Probe : CCmdUI {
            int state = -1;
            void Enable(BOOL on) override { state = on ? 1 : 0; }
        } probe;
        probe.m_nID = id;
        // FALSE keeps DoUpdate from disabling a command without a handler; with TRUE the -1 would
        // be lost.
        probe.DoUpdate(frame, FALSE);
        return probe.state;
    }
    // Clears every row before selecting the wanted ones, because filling the list already selects
    // a row. An empty list of rows leaves nothing selected.
    void SelectOnly(std::initializer_list<int> rows)
    {
        for (int row = 0; row < page->List().GetItemCount(); ++row)
            page->List().SetItemState(row, 0, LVIS_SELECTED);
        for (const int row : rows)
            page->List().SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
    }

    const StockCode pudong = MakeCode(0x1101, "600000");
    kxshelltest::StartupRecord m_record;
    StartupServices m_saved;
    std::unique_ptr<kxshelltest::ProgramUnderTest> m_program;
    // None of these pointers owns its object. The frame, the views and the page are windows of
    // m_program and must not be used once it is reset.
    StockCodeInfo* stock = nullptr;
    CKxChildFrame* frame = nullptr;
    CKxSplitViewBase* split = nullptr;
    CViewInfo* info = nullptr;
    CViewInfoIndex* page = nullptr;
};

TEST_F(InfoIndexPage, TheInsertContentMenuOffersThePageUnderItsId)
{
    CMenu menu;
    // The CMenu takes over the handle and destroys the menu at the end of the test.
    menu.Attach(BuildInsertContentMenu());
    ASSERT_GE(menu.GetMenuItemCount(), 1u);
    std::string text;
    menu.GetMenuString(0, text, MF_BYPOSITION);
    EXPECT_EQ(text, "资讯索引");
    EXPECT_EQ(menu.GetMenuItemID(0), kInsertIndexContent);
    EXPECT_EQ(split->GetTabText(split->GetCurrentTab()), "资讯索引");
    EXPECT_EQ(page->List().GetDlgCtrlID(), int(CViewInfoIndex::kListId));
    // The flag a page has before any list was shown; a request can replace it.
    EXPECT_EQ(page->Flag(), '-');
}

TEST_F(InfoIndexPage, RowTextsLeaveOutTheDateOrTimeThatIsZero)
{
    const InfoRecord both = Entry(20240105, 93000, "年报");
    const InfoRecord dateOnly = Entry(20240104, 0, "季报");
    const InfoRecord timeOnly = Entry(0, 150000, "快讯");
    const InfoRecord neither = Entry(0, 0, "公告");
    // Handed over out of order on purpose. A zero date sorts below every real one, so the entry
    // with only a time comes third and the one with neither comes last, as a bare title without
    // leading spaces.
    std::vector<const InfoRecord*> entries{&neither, &timeOnly, &both, &dateOnly};
    InfoListRequest request = ColumnRequest();
    request.entries = &entries;
    page->ShowIndexList(request);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"2024年01月05日09:30:00   年报", "2024年01月04日   季报",
                                                 "15:00:00   快讯", "公告"}));
}

TEST_F(InfoIndexPage, EntriesComeNewestFirstAndTheCallersArrayIsReorderedWithoutNulls)
{
    const InfoRecord older = Entry(20240102, 100000, "旧闻");
    const InfoRecord newer = Entry(20240103, 90000, "新闻");
    const InfoRecord later = Entry(20240103, 140000, "午后");
    // The page sorts this very vector and drops the null pointers: five elements go in and three
    // remain. On the same day 140000 comes before 90000.
    std::vector<const InfoRecord*> entries{&older, nullptr, &later, &newer, nullptr};
    InfoListRequest request = ColumnRequest();
    request.entries = &entries;
    page->ShowIndexList(request);
    EXPECT_EQ(entries, (std::vector<const InfoRecord*>{&later, &newer, &older}));
    ASSERT_EQ(page->List().GetItemCount(), 3);
    EXPECT_EQ(page->CopyCount(), 3u);
    EXPECT_EQ(page->List().GetItemText(0, 0), "2024年01月03日14:00:00   午后");
    // No current item among the sources: the first row is selected, and opened.
    EXPECT_EQ(SelectedRow(), 0);
    ASSERT_FALSE(IndexFrame::sent.empty());
    // Refers into the static vector, which may move its elements when another packet is added, so
    // it is used up before the next list is shown.
    const std::vector<uint8_t>& opened = IndexFrame::sent.back().bytes;
    EXPECT_EQ(kx::ReadAt<uint16_t>(opened.data(), 0), 0x0503);
    // The packet carries the window id of the information view and not that of the index page,
    // since the text is to appear there.
    EXPECT_EQ(kx::ReadAt<uint32_t>(opened.data(), 4), info->GetSafeHwnd().id);
    EXPECT_EQ(Field(opened, 164, 64), "午后");
    EXPECT_EQ(IndexFrame::sent.back().flags, 1);
    // The page learned of that view by asking the frame, not from the fixture.
    EXPECT_EQ(IndexFrame::queries.front(), CViewInfoIndex::kOpenItemView);

    // The current item is one of them: its row is the selected one.
    request.itemToSelect = &older;
    // The vector is already sorted and without nulls now; showing it again must keep the order,
    // which puts the oldest entry in row 2.
    page->ShowIndexList(request);
    EXPECT_EQ(SelectedRow(), 2);
    EXPECT_EQ(Field(IndexFrame::sent.back().bytes, 164, 64), "旧闻");
}

TEST_F(InfoIndexPage, DayGroupsComeNewestFirstKeepingTheirEntriesOrder)
{
    InfoIndexList groups(2);
    groups[0].date = 20240102;
    // The entries have no date of their own; the rows take it from the group. 甲 stays ahead of 乙
    // because the order inside a group is kept.
    groups[0].records = {Entry(0, 100000, "甲"), Entry(0, 90000, "乙")};
    groups[1].date = 20240103;
    groups[1].records = {Entry(0, 0, "丙")};
    // Taken before the groups are sorted, and still the pointer by which the page has to find the
    // row.
    const InfoRecord* wanted = &groups[0].records[1];
    InfoListRequest request = ColumnRequest();
    request.dayGroups = &groups;
    request.itemToSelect = wanted;
    page->ShowIndexList(request);
    EXPECT_EQ(groups[0].date, 20240103);
    // Sorting has to move the groups and not copy them: a moved vector keeps its storage, so the
    // record has the same address under its new group index. With copies the wanted pointer would
    // match no row.
    EXPECT_EQ(&groups[1].records[1], wanted);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"2024年01月03日   丙", "2024年01月02日10:00:00   甲",
                                                 "2024年01月02日09:00:00   乙"}));
    EXPECT_EQ(SelectedRow(), 2);
}

TEST_F(InfoIndexPage, TheCaptionNamesTheSecurityWhenTheRequestHasNoTitle)
{
    const InfoRecord entry = Entry(20240102, 0, "一");
    std::vector<const InfoRecord*> entries{&entry};
    InfoListRequest request = ColumnRequest();
    request.entries = &entries;
    page->ShowIndexList(request);
    std::string caption;
    page->GetWindowText(caption);
    EXPECT_EQ(caption, "蒲帆银行-信息地雷");
    EXPECT_EQ(page->Stock(), stock);
    // Only the title differs from the first request, so the changed caption must come from it.
    request.title = "公司新闻";
    page->ShowIndexList(request);
    page->GetWindowText(caption);
    EXPECT_EQ(caption, "公司新闻");
}

TEST_F(InfoIndexPage, TheModuleMessageSixOnlyEmptiesTheList)
{
    const InfoRecord entry = Entry(20240102, 0, "一");
    std::vector<const InfoRecord*> entries{&entry};
    InfoListRequest request = ColumnRequest();
    request.entries = &entries;
    request.flag = 'Y';
    page->ShowIndexList(request);
    EXPECT_EQ(page->Flag(), 'Y');
    // The flag Y turns the usual 1 into 9.
    EXPECT_EQ(IndexFrame::sent.back().flags, 9);  // kept off the server connection
    // Any other operation, 5 here, has to return -1 and leave the row in place.
    EXPECT_EQ(page->SendMessage(InfoModuleOperateMessage(), 5, 0), -1);
    EXPECT_EQ(page->List().GetItemCount(), 1);
    EXPECT_EQ(page->SendMessage(InfoModuleOperateMessage(), 6, 0), 0);
    EXPECT_EQ(page->List().GetItemCount(), 0);
    std::string caption;
    page->GetWindowText(caption);
    EXPECT_EQ(caption, "蒲帆银行-信息地雷");
    EXPECT_EQ(page->Stock(), stock);
    // The copies outlive the rows, as do the caption, the security and the flag. After this
    // message CopyCount no longer tells how many rows are shown.
    EXPECT_EQ(page->CopyCount(), 1u);
    EXPECT_EQ(page->Flag(), 'Y');
}

TEST_F(InfoIndexPage, ThePageFrameNamesTheInformationPageOfItsSplitPage)
{
    // From here the frame passes the query to CChildFrame, so the view is found by the program's
    // own search and the recorded queries stay empty.
    IndexFrame::programAnswers = true;
    EXPECT_EQ(page->GetInfoBrowerView(CViewInfoIndex::kOpenItemView), info);
    // The list's own request for it, and its other notices.
    EXPECT_EQ(page->SendMessage(WM_QUOR_LIST_NOTIFY, 0, 0), LRESULT(info));
    // Only notice code 0 asks for the view; a button press goes unanswered with -1.
    EXPECT_EQ(page->SendMessage(WM_QUOR_LIST_NOTIFY, kListButtonDownNotice, 0), -1);
    const InfoRecord entry = Entry(20240102, 0, "一");
    std::vector<const InfoRecord*> entries{&entry};
    InfoListRequest request = ColumnRequest();
    request.entries = &entries;
    page->ShowIndexList(request);
    // Showing one list opens one item, so exactly one packet goes out.
    ASSERT_EQ(IndexFrame::sent.size(), 1u);
    EXPECT_EQ(kx::ReadAt<uint32_t>(IndexFrame::sent[0].bytes.data(), 4), info->GetSafeHwnd().id);
}

TEST_F(InfoIndexPage, RestrictedTreesAreAskedOfTheInformationServer)
{
    WritePrivateProfileString("V", "上证F10资讯路径", "f10/%s.idx;f10/%s.txt", SettingFile("secrettree.ini").c_str());
    const InfoRecord entry = Entry(20240102, 0, "一");
    std::vector<const InfoRecord*> entries{&entry};
    InfoListRequest request = ColumnRequest();
    request.entries = &entries;
    // Spelled with capitals, unlike the file written above, so the name has to be recognised
    // whatever its case. The flags then become 5 instead of 1.
    request.part4 = "SecretTree.ini";
    page->ShowIndexList(request);
    ASSERT_FALSE(IndexFrame::sent.empty());
    EXPECT_EQ(IndexFrame::sent.back().flags, 5);
    kx::DeleteFilePath(SettingFile("secrettree.ini"));
}

TEST_F(InfoIndexPage, AFavoriteRowOpensWithItsOwnPathAndSecurity)
{
    const InfoMarkRecord record =
        Favorite(Entry(20240102, 0, "收藏一"), pudong, JoinInfoKey(kF10Format, "", "V", "infopath.ini"));
    InfoListRequest request;
    request.pathKey = "%s特色资讯路径";
    request.part2 = GetFavoritesPath("") + "我的.fav";
    request.part4 = "secrettree.ini";
    request.favorites = &record;
    request.favoriteCount = 1;
    page->ShowIndexList(request);
    ASSERT_EQ(page->List().GetItemCount(), 1);
    // Favourites may belong to different securities, so the page has none of its own; the code at
    // offset 8 of the packet comes from the record.
    EXPECT_EQ(page->Stock(), nullptr);
    ASSERT_FALSE(IndexFrame::sent.empty());
    const std::vector<uint8_t>& opened = IndexFrame::sent.back().bytes;
    EXPECT_EQ(Field(opened, 36, 128), "%sF10资讯路径;V; ;infopath.ini");
    EXPECT_EQ(kx::ReadAt<StockCode>(opened.data(), 8).GetCodeString(), "600000");
    // The request names secrettree.ini, but the record's key names infopath.ini, and the flags
    // follow the record: 1 and not 5.
    EXPECT_EQ(IndexFrame::sent.back().flags, 1);
}

TEST_F(InfoIndexPage, ARightClickOnTheListShowsTheIndexMenuForThePageFrame)
{
    std::vector<std::string> texts;
    CWnd* owner = nullptr;
    // The replacement hook captures locals by reference, so the saved hooks go back as soon as the
    // click has been handled.
    const ViewHostHooks saved = GetViewHostHooks();
    GetViewHostHooks().trackKitPopupMenu = [&](const KitPopupRecord& record) -> CWnd* {
        owner = record.owner;
        for (UINT i = 0; i < record.menu->GetMenuItemCount(); ++i) {
            std::string text;
            record.menu->GetMenuString(i, text, MF_BYPOSITION);
            // Each item is noted as text/id. A separator has neither, which gives the /0 entries
            // below.
            texts.push_back(text + "/" + std::to_string(int(record.menu->GetMenuItemID(int(i)))));
        }
        return nullptr;
    };
    page->List().SendMessage(WM_RBUTTONUP, 0, MAKELPARAM(20, 10));
    GetViewHostHooks() = saved;
    // The frame has to own the menu, because the chosen command is routed from there to the page.
    EXPECT_EQ(owner, frame);
    EXPECT_EQ(texts, (std::vector<std::string>{"添加到收藏(&A)/31006", "删除选中(&D)/31007", "/0", "资讯检索(&F)/28509",
                                                "/0", "全选(&S)/31008"}));
}

TEST_F(InfoIndexPage, CommandStatesFollowTheSelectionAndTheRowKind)
{
    const InfoRecord first = Entry(20240102, 0, "一");
    const InfoRecord second = Entry(20240101, 0, "二");
    std::vector<const InfoRecord*> entries{&first, &second};
    InfoListRequest request = ColumnRequest();
    request.entries = &entries;
    page->ShowIndexList(request);
    EXPECT_EQ(CommandState(CViewInfoIndex::kAddToFavoritesCommand), 1);
    // Deleting is for favourites only: it is off here although filling the list has selected the
    // first row.
    EXPECT_EQ(CommandState(CViewInfoIndex::kDeleteSelectedCommand), 0);
    SelectOnly({});
    // Without a selection there is nothing to add, so this command goes off as well.
    EXPECT_EQ(CommandState(CViewInfoIndex::kAddToFavoritesCommand), 0);

    const InfoMarkRecord record = Favorite(first, pudong, JoinInfoKey(kF10Format, "", "V", "infopath.ini"));
    InfoListRequest favorites;
    favorites.part2 = GetFavoritesPath("") + "我的.fav";
    favorites.favorites = &record;
    favorites.favoriteCount = 1;
    page->ShowIndexList(favorites);
    EXPECT_EQ(CommandState(CViewInfoIndex::kAddToFavoritesCommand), 1);
    EXPECT_EQ(CommandState(CViewInfoIndex::kDeleteSelectedCommand), 1);

    // Sent to the frame to show that the command reaches the page by routing.
    frame->SendMessage(WM_COMMAND, CViewInfoIndex::kSelectAllCommand);
    EXPECT_EQ(page->List().GetSelectedCount(), 1u);
}

TEST_F(InfoIndexPage, AddingToFavoritesWritesTheRowsAndTellsTheFrame)
{
    // Rows left from an earlier run would spoil the exact count of two below.
    kx::DeleteFilePath(RecentFavoritesPath());
    const InfoRecord first = Entry(20240102, 0, "一");
    const InfoRecord second = Entry(20240101, 0, "二");
    std::vector<const InfoRecord*> entries{&first, &second};
    InfoListRequest request = ColumnRequest();
    request.entries = &entries;
    page->ShowIndexList(request);
    frame->SendMessage(WM_COMMAND, CViewInfoIndex::kSelectAllCommand);
    std::vector<std::string> boxes;
    KxCommonDialogHookScope answer{[&](KxCommonDialogRequest& box) {
        boxes.push_back(box.text);
        return IDOK;
    }};
    // Drops earlier notices so that only those of the adding are counted.
    IndexFrame::notices.clear();
    frame->SendMessage(WM_COMMAND, CViewInfoIndex::kAddToFavoritesCommand);
    EXPECT_EQ(boxes, std::vector<std::string>{"成功加入资讯收藏夹!"});
    const std::vector<InfoMarkRecord> saved = LoadRecordFile520(RecentFavoritesPath());
    ASSERT_EQ(saved.size(), 2u);
    EXPECT_EQ(saved[0].record.Title(), "一");
    EXPECT_EQ(saved[0].code.GetCodeString(), "600000");
    EXPECT_EQ(ParseInfoPath(saved[0].key).format, kF10Format);
    // Each of the two added rows is announced three times, to kInfoListAdded and the two targets
    // after it, row by row. That makes index 3 the first notice of the second row, which is why it
    // is compared with saved[1].
    ASSERT_EQ(IndexFrame::notices.size(), 6u);
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(IndexFrame::notices[i].target, kInfoListAdded + int32_t(i % 3));
        EXPECT_EQ(IndexFrame::notices[i].dataKind, kInfoModuleFavoriteRecord);
        EXPECT_EQ(IndexFrame::notices[i].sender, page->GetSafeHwnd());
    }
    EXPECT_EQ(std::memcmp(IndexFrame::notices[3].record.data(), &saved[1], sizeof(InfoMarkRecord)), 0);
    kx::DeleteFilePath(RecentFavoritesPath());
}

TEST_F(InfoIndexPage, DeletingRowsRewritesTheListAndRemovesItWhenEmpty)
{
    const std::string path = GetFavoritesPath("") + "我的.fav";
    const std::string key = JoinInfoKey(kF10Format, "", "V", "infopath.ini");
    const InfoMarkRecord records[3] = {Favorite(Entry(20240103, 0, "一"), pudong, key),
                                       Favorite(Entry(20240102, 0, "二"), pudong, key),
                                       Favorite(Entry(20240101, 0, "三"), pudong, key)};
    // The list file is nothing but the records one after another, so the array can be written as
    // it is.
    ASSERT_TRUE(kx::ReplaceFileAtomically(path, std::string_view(reinterpret_cast<const char*>(records),
                                                                 sizeof records)));
    InfoListRequest request;
    request.pathKey = kF10Format;
    request.part2 = path;
    request.favorites = records;
    request.favoriteCount = 3;
    page->ShowIndexList(request);
    std::vector<std::string> boxes;
    // The hook reads this by reference; changing it later changes the answer without a new hook.
    int answer = IDNO;
    KxCommonDialogHookScope hook{[&](KxCommonDialogRequest& box) {
        boxes.push_back(box.text);
        return answer;
    }};
    // Row 1 stays selected after the refusal, so the second command below deletes it without
    // selecting again.
    SelectOnly({1});
    frame->SendMessage(WM_COMMAND, CViewInfoIndex::kDeleteSelectedCommand);
    EXPECT_EQ(boxes, std::vector<std::string>{"是否删除这些数据?"});
    EXPECT_EQ(page->List().GetItemCount(), 3);

    answer = IDYES;
    frame->SendMessage(WM_COMMAND, CViewInfoIndex::kDeleteSelectedCommand);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"2024年01月03日   一", "2024年01月01日   三"}));
    // The first and third records have to remain byte for byte, with the second cut out between
    // them.
    EXPECT_EQ(ReadAll(path), std::string(reinterpret_cast<const char*>(&records[0]), sizeof(InfoMarkRecord)) +
                                 std::string(reinterpret_cast<const char*>(&records[2]), sizeof(InfoMarkRecord)));
    // Removing only some rows tells the frame nothing; the notices come once the list itself is
    // gone.
    EXPECT_TRUE(IndexFrame::notices.empty());

    frame->SendMessage(WM_COMMAND, CViewInfoIndex::kSelectAllCommand);
    frame->SendMessage(WM_COMMAND, CViewInfoIndex::kDeleteSelectedCommand);
    EXPECT_EQ(page->List().GetItemCount(), 0);
    EXPECT_FALSE(kx::FileExists(path));
    // One list was removed and three notices report it, all with the same content. The list name
    // is the file name without its extension: 我的.fav gives 我的.
    ASSERT_EQ(IndexFrame::notices.size(), 3u);
    for (const IndexFrame::Notice& notice : IndexFrame::notices) {
        EXPECT_EQ(notice.dataKind, kInfoModuleListNotice);
        EXPECT_EQ(notice.list.category, "我的收藏");
        EXPECT_EQ(notice.list.listName, "我的");
        EXPECT_EQ(notice.list.kind, -1);
        EXPECT_EQ(notice.list.value2, 1);
    }
}

TEST_F(InfoIndexPage, AListOutsideTheInformationFolderIsNeverRewritten)
{
    // Lies directly in the settings folder and not under GetFavoritesPath, which is the only
    // difference that matters here.
    const std::string path = GetSysPath(SysPathSetting) + "elsewhere.fav";
    const InfoMarkRecord record = Favorite(Entry(20240103, 0, "一"), pudong, "");
    ASSERT_TRUE(kx::ReplaceFileAtomically(path, std::string_view(reinterpret_cast<const char*>(&record), sizeof record)));
    InfoListRequest request;
    request.part2 = path;
    request.favorites = &record;
    request.favoriteCount = 1;
    page->ShowIndexList(request);
    // Every question gets a yes, so it is not the answer that keeps the row and the file.
    KxCommonDialogHookScope yes{[](KxCommonDialogRequest&) { return IDYES; }};
    frame->SendMessage(WM_COMMAND, CViewInfoIndex::kDeleteSelectedCommand);
    EXPECT_EQ(page->List().GetItemCount(), 1);
    EXPECT_EQ(ReadAll(path).size(), sizeof record);
    kx::DeleteFilePath(path);
}

TEST_F(InfoIndexPage, WithoutAPageFrameTheInformationPageQueryIsLogged)
{
    // Ends the program early, which leaves the fixture's window pointers unusable for the rest of
    // the test. The second reset in TearDown does nothing on an empty pointer.
    m_program.reset();
    CViewInfoIndex orphan;
    EXPECT_EQ(orphan.GetInfoBrowerView(CViewInfoIndex::kOpenItemView), nullptr);
    EXPECT_NE(ReadAll(GetRunLogPath()).find("CViewInfoIndex::GetInfoBrowerView() Error1"), std::string::npos);
}

TEST_F(InfoIndexPage, PictureOfTheFilledPage)
{
    std::vector<InfoRecord> items = {Entry(20240105, 93000, "蒲帆银行：2023年度业绩快报公告"),
                                     Entry(20240105, 0, "蒲帆银行关于召开2024年第一次临时股东大会的通知"),
                                     Entry(20240104, 153000, "机构调研：银行板块估值修复行情有望延续"),
                                     Entry(20240103, 101500, "蒲帆银行获批发行二级资本债券"),
                                     Entry(0, 0, "公司概况")};
    // The pointers are taken after the vector is complete; adding an item later could move the
    // records and leave them dangling.
    std::vector<const InfoRecord*> entries;
    for (const InfoRecord& item : items)
        entries.push_back(&item);
    InfoListRequest request = ColumnRequest();
    request.entries = &entries;
    request.itemToSelect = &items[2];
    page->ShowIndexList(request);
    frame->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    KxPumpMessagesFor(20);
    // Only the saving is checked. The picture is for looking at and is not compared with another.
    EXPECT_FALSE(kxshelltest::SaveWindowPicture(frame->GetSafeHwnd(), "info-index-page.png").empty());
}

// ---------------------------------------------------------------- the page frame's requests
TEST_F(InfoIndexPage, TheMemoCommandOpensTheBrowserOnThePagesSecurity)
{
    MemoBrowser* opened = nullptr;
    const auto real = MemoBrowserFactory();
    // Wraps the real factory to catch the browser it makes. The lambda refers to locals, so the
    // real one is put back right after the command.
    MemoBrowserFactory() = [&](CWnd* parent) { return opened = real(parent); };
    PageItem item{};
    item.code = pudong;
    // Gives the split page its current security, which the memo browser is expected to take over.
    split->SetPageItem(&item);
    frame->SendMessage(WM_COMMAND, 30014);
    MemoBrowserFactory() = real;
    ASSERT_NE(opened, nullptr);
    auto* memo = dynamic_cast<CMemoInfoDataBrowseDlg*>(opened->Dialog());
    ASSERT_NE(memo, nullptr);
    EXPECT_EQ(memo->CurrentStock().GetCodeString(), "600000");
    memo->DestroyWindow();
}

TEST_F(InfoIndexPage, TheReportSearchRequestOpensAKindThreeDialog)
{
    const WPARAM code = g_msgGetQuorMain + kQuorMainStockReports;
    // Without a list of securities the request is turned down with -1.
    EXPECT_EQ(frame->SendMessage(g_msgGetQuorMain, code, 0), -1);
    const size_t before = CStockYjbgList::Instance().Size();
    // Passed by address. SendMessage returns only after the frame has handled it, so a local
    // vector lives long enough.
    std::vector<const StockCode*> stocks{&pudong};
    KxCommonDialogHookScope ok{[](KxCommonDialogRequest&) { return IDOK; }};
    const auto download = ReportListDownloader();
    // Returns an empty text in place of a download, so the dialog opens without using the network.
    ReportListDownloader() = [](const std::string&, const std::string&) { return std::string(); };
    frame->SendMessage(g_msgGetQuorMain, code, LPARAM(&stocks));
    // Counted against the size before, because the list of open dialogs is shared by the whole
    // process.
    ASSERT_EQ(CStockYjbgList::Instance().Size(), before + 1);
    CVlmStockYjbg* dialog = CStockYjbgList::Instance().Front();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->m_kind, CVlmStockYjbg::kReportSearch);
    // Only the first six characters are compared, so the codes may go on after the first security.
    EXPECT_EQ(dialog->m_codes.substr(0, 6), "600000");
    // The program's exit closes the open report dialogs.
    m_program->Main()->SendMessage(WM_CLOSE);
    EXPECT_EQ(CStockYjbgList::Instance().Size(), 0u);
    // Put back only after the dialogs are closed, so they have the replacement for as long as they
    // live.
    ReportListDownloader() = download;
}

}  // namespace
