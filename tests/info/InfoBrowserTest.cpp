// The information-mine browser: its three sources, sorting and columns, the
// tool bar, read marks, opening items, the grade prompt, links and
// attachments, and the pictures of the browser and the download window.
#include "InfoBrowserTestSupport.h"
#include "InfoTestSupport.h"

#include <DlgDownloadAttachFile.h>
#include <DlgKxInfoDataBrowse.h>
#include <InfoAnswer.h>
#include <InfoBrowserResources.h>
#include <InfoBrowserServices.h>
#include <InfoModuleMessage.h>
#include <InfoPath.h>
#include <InfoUserRights.h>
#include <RegisteredMessages.h>
#include <RequestBatch.h>
#include <SettingsFiles.h>
#include <StockLookups.h>
#include <SysPath.h>

#include <kxplat/ByteAccess.h>
#include <kxplat/CommonDialog.h>
#include <kxplat/File.h>
#include <kxplat/HtmlView.h>
#include <kxplat/FileSystem.h>
#include <kxplat/MessageLoop.h>
#include <kxplat/Picture.h>
#include <kxplat/Profile.h>
#include <kxplat/ScreenCapture.h>
#include <kxplat/Text.h>
#include <kxplat/WinApp.h>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// The section, key and file name written in SetUp are the same three parts that EntryRequest puts
// into its requests, so the browser can find the path setting.
constexpr const char* kColumn = "新闻栏目";
constexpr const char* kVendor = "V";

std::string SavePicture(CWnd& window, const std::string& name)
{
    // A full repaint with the child windows and then the waiting messages, so the capture shows
    // the final state. The image is saved to be looked at; only the capture and the saving are
    // checked, not the pixels.
    window.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    KxPumpPendingMessages();
    CBitmap shot;
    EXPECT_TRUE(shot.Attach(KxCaptureWindow(window.GetSafeHwnd())));
    const std::string path = kx::GetProgramFolder() + name;
    EXPECT_TRUE(KxSavePictureFile(shot, path.c_str(), KxPictureFormat::Png));
    return path;
}

// The page frame as the browser sees it: requests and module messages land here.
class BrowserFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_frame.CreateEx(0, nullptr, "frame", WS_POPUP, CRect(0, 0, 800, 600), nullptr, 0));
        InfoBrowserHooks& hooks = GetInfoBrowserHooks();
        // The hooks are global. Starting from empty ones keeps a hook set by another test from
        // being called here.
        hooks = {};
        hooks.activePageFrame = [this] { return &m_frame; };
        hooks.sendServerRequest = [this](const void* packet, int length, int flags, int kind) {
            const auto* bytes = static_cast<const uint8_t*>(packet);
            // The packet is copied, since the pointer is only lent for the call. Returning 1
            // reports it as sent, so the browser goes on to wait for an answer that the test
            // supplies through Answer.
            sent.emplace_back(bytes, bytes + length);
            EXPECT_EQ(flags, 1);
            EXPECT_EQ(kind, 1);
            return 1;
        };
        WritePrivateProfileString(kVendor, kColumn, "idx/news.txt;c/%s;html",
                                  (GetSysPath(SysPathSetting) + "infopath.ini").c_str());
        SetMainSettingsFile(GetSysPath(SysPathSetting) + "JovixStar.ini");
        GetInfoUserRights() = {};
        GetInfoUserRights().userName = "browser";
        // No real dialog opens while this scope lives: a message box gets the value of answer, any
        // other dialog is cancelled, and the text is kept for the test to compare.
        m_dialogs = std::make_unique<KxCommonDialogHookScope>([this](KxCommonDialogRequest& request) {
            asked.push_back(request.text);
            return request.kind == KxCommonDialogKind::MessageBox ? answer : IDCANCEL;
        });
    }
    void TearDown() override
    {
        // The windows go before the hooks and the frame, because the hooks capture this fixture
        // and the browser was opened with the frame.
        if (CDlgDownloadAttachFile* download = AttachmentDownloadWindow())
            download->DestroyWindow();
        if (CDlgKxInfoDataBrowse* browser = InfoMineBrowser())
            browser->DestroyWindow();
        GetInfoBrowserHooks() = {};
        m_frame.DestroyWindow();
    }

    InfoListRequest EntryRequest(const std::vector<const InfoRecord*>& entries)
    {
        // The request holds a pointer to the list, not a copy, so the list lives in the fixture. A
        // second call overwrites it and thereby changes what an earlier request points to.
        m_entries = entries;
        InfoListRequest request;
        request.entries = &m_entries;
        request.title = "蒲帆银行-信息地雷";
        request.part2 = kColumn;
        request.part3 = kVendor;
        request.part4 = "infopath.ini";
        request.pathKey = "%s分时资讯路径";
        return request;
    }
    CDlgKxInfoDataBrowse& Show(const InfoListRequest& request)
    {
        CDlgKxInfoDataBrowse* browser = ShowInfoMineBrowser(&m_frame, request);
        EXPECT_NE(browser, nullptr);
        return *browser;
    }
    static std::vector<std::string> Titles(CDlgKxInfoDataBrowse& browser)
    {
        // Item data of a row is the address of its record, so walking the rows gives the titles in
        // the order shown, after sorting and filtering.
        std::vector<std::string> titles;
        for (int row = 0; row < browser.m_list.GetItemCount(); ++row)
            titles.push_back(static_cast<const InfoRecord*>(
                                 reinterpret_cast<const void*>(browser.m_list.GetItemData(row)))->Title());
        return titles;
    }
    static void Click(CDlgKxInfoDataBrowse& browser, int row)
    {
        // Stands in for a mouse click: the other selections are dropped, the mark is moved, and
        // the row is selected last, so the browser finds a single selected row. The pump then lets
        // posted work finish.
        for (int other = 0; other < browser.m_list.GetItemCount(); ++other)
            browser.m_list.SetItemState(other, 0, LVIS_SELECTED | LVIS_FOCUSED);
        browser.m_list.SetSelectionMark(row);
        browser.m_list.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        KxPumpPendingMessages();
    }
    // The result points into sent, so it is good only until the next packet is recorded or sent is
    // cleared.
    std::vector<const std::vector<uint8_t>*> SentOfType(uint16_t type) const
    {
        std::vector<const std::vector<uint8_t>*> found;
        for (const auto& packet : sent)
            if (kx::ReadAt<uint16_t>(packet.data(), 0) == type)
                found.push_back(&packet);
        return found;
    }
    void Answer(CDlgKxInfoDataBrowse& browser, uint16_t type, const std::string& data)
    {
        // The answer carries the latest serial and the browser's window id, the two values its
        // last request had. Another id is refused, as a later test shows. This local hides the
        // member of the same name.
        const std::vector<uint8_t> answer =
            InfoAnswerBytes(type, uint8_t(AdvanceRequestSerial(0)), browser.m_hWnd.id, data);
        CommNotify notify = CompleteNotify(answer);
        EXPECT_EQ(ForwardCommData(LPARAM(&notify), true), 1);
    }

    CWnd m_frame;
    std::vector<const InfoRecord*> m_entries;
    std::vector<std::vector<uint8_t>> sent;
    std::vector<std::string> asked;
    // Reply given to message boxes; a test changes it before the step that asks.
    int answer = IDOK;
    std::unique_ptr<KxCommonDialogHookScope> m_dialogs;
};

TEST_F(BrowserFixture, FreshListIsNewestFirstAndColumnClicksSortAsSaid)
{
    // Dates, authors and sources are each in a different order, so every sort below gives a
    // sequence that tells which column and direction were used. By date, newest first, it is B, C,
    // A.
    const InfoRecord a = MineEntry({.date = 20240101, .title = "A", .author = "b", .source = "z"});
    const InfoRecord b = MineEntry({.date = 20240103, .title = "B", .author = "a", .source = "y"});
    const InfoRecord c = MineEntry({.date = 20240102, .title = "C", .author = "c", .source = "x"});
    CDlgKxInfoDataBrowse& browser = Show(EntryRequest({&a, &b, &c}));
    EXPECT_EQ(Titles(browser), (std::vector<std::string>{"B", "C", "A"}));
    EXPECT_EQ(browser.m_list.GetItemText(0, 1), "a");
    EXPECT_EQ(browser.m_list.GetItemText(0, 2), "y");
    // Column 1 holds the authors b, a, c of A, B, C. Descending they read c, b, a, which is C, A,
    // B.
    browser.OnColumnClick(1);
    EXPECT_EQ(Titles(browser), (std::vector<std::string>{"C", "A", "B"})) << "first click: descending";
    browser.OnColumnClick(2);
    EXPECT_EQ(Titles(browser), (std::vector<std::string>{"C", "B", "A"})) << "another column: ascending";
    browser.OnColumnClick(2);
    EXPECT_EQ(Titles(browser), (std::vector<std::string>{"A", "B", "C"})) << "the same again: reversed";
    // Here 99 falls back to column 2, which was just sorted descending. It counts as another click
    // on the same column, so the order turns back to ascending: x, y, z, or C, B, A.
    browser.OnColumnClick(99);  // past the last column counts as the last
    EXPECT_EQ(Titles(browser), (std::vector<std::string>{"C", "B", "A"}));
}

TEST_F(BrowserFixture, SpecialColumnSelectsTheFirstRowAfterSortingAndTheRefillReusesTheWindow)
{
    const InfoRecord old = MineEntry({.date = 20230101, .title = "old"});
    const InfoRecord fresh = MineEntry({.date = 20240101, .title = "fresh"});
    InfoListRequest request = EntryRequest({&old, &fresh});
    request.pathKey = kSpecialKeyFormat;
    // After sorting, the chosen item is the second row. A mark of 0 below therefore shows that the
    // choice was ignored, and a mark of 1 that it was followed.
    request.itemToSelect = &old;
    CDlgKxInfoDataBrowse& browser = Show(request);
    // The first row after sorting, whatever the caller chose.
    EXPECT_EQ(Titles(browser), (std::vector<std::string>{"fresh", "old"}));
    EXPECT_EQ(browser.m_list.GetSelectionMark(), 0);
    request.pathKey = "%s分时资讯路径";
    Show(request);
    EXPECT_EQ(browser.m_list.GetSelectionMark(), 1) << "other columns select the caller's item";

    // Opening a list while the window is minimized must restore it and replace its rows: the two
    // old rows give way to one.
    browser.ShowWindow(SW_MINIMIZE);
    CDlgKxInfoDataBrowse& again = Show(EntryRequest({&old}));
    EXPECT_EQ(&again, &browser);
    EXPECT_FALSE(again.IsIconic());
    EXPECT_EQ(again.m_list.GetItemCount(), 1);
}

TEST_F(BrowserFixture, FavouritesOfTheRecentFileKeepAddDisabledAndOldDatesShowTheTitleAlone)
{
    InfoMarkRecord records[2]{};
    // The 1971 date and the time of -1 yield a bare title, while 20240105 and 101010 become
    // "2024-01-05 10:10:10". The older item stays in row 0, so favourites keep the order of the
    // array and are not sorted newest first.
    records[0].record = PlainEntry(19710101, -1, "旧收藏");
    records[1].record = PlainEntry(20240105, 101010, "新收藏");
    InfoListRequest request;
    request.favorites = records;
    request.favoriteCount = 2;
    // For favourites part2 is the path of their file. Adding is switched off when it is the recent
    // file, since the items are already there, and on again for another .fav file.
    request.part2 = RecentFavoritesPath();
    request.title = "最近收藏";
    CDlgKxInfoDataBrowse& browser = Show(request);
    EXPECT_EQ(browser.m_list.GetItemText(0, 0), "旧收藏");
    EXPECT_EQ(browser.m_list.GetItemText(1, 0), "2024-01-05 10:10:10   新收藏");
    EXPECT_EQ(browser.RowImage(0), 1);
    EXPECT_FALSE(IsToolCommandEnabled(browser.m_toolBar, ID_INFO_ADD_FAVORITES));
    EXPECT_TRUE(IsToolCommandEnabled(browser.m_toolBar, ID_INFO_CLEAR_DATA));

    request.part2 = GetFavoritesPath("") + "其他.fav";
    Show(request);
    EXPECT_TRUE(IsToolCommandEnabled(browser.m_toolBar, ID_INFO_ADD_FAVORITES));
}

TEST_F(BrowserFixture, RightsFilterDepartmentsAndAddTheStarColumn)
{
    InfoUserRights& rights = GetInfoUserRights();
    // These are set before the browser opens, because the rows are filtered and the star column is
    // added while it fills its list.
    rights.rightsLoaded = 1;
    rights.starRating = 1;
    rights.rightsWord = 0;
    rights.departmentCode = 5;
    rights.secondDepartmentCode = 6;
    const auto entryOf = [](const char* title, int32_t department, int32_t status, int32_t star) {
        InfoRecord entry = MineEntry({.title = title});
        entry.SetInt32(mineentry::kDepartment, department);
        entry.SetInt32(mineentry::kStatusFlags, status);
        entry.SetInt32(mineentry::kStarFlag, star);
        return entry;
    };
    const InfoRecord own = entryOf("本部", 5, 1, 0x2000000);
    const InfoRecord second = entryOf("二部", 6, 1, 0x800000);
    const InfoRecord unaudited = entryOf("未审", 5, 0, 0);
    const InfoRecord foreign = entryOf("外部", 9, 1, 0);
    // Two rows remain. Departments 5 and 6 both pass with status 1; "未审" is in department 5 but
    // has status 0, and "外部" has status 1 but department 9.
    CDlgKxInfoDataBrowse& browser = Show(EntryRequest({&own, &second, &unaudited, &foreign}));
    ASSERT_EQ(browser.m_list.GetItemCount(), 2);
    std::vector<std::string> stars{browser.m_list.GetItemText(0, 3), browser.m_list.GetItemText(1, 3)};
    // The two entries have the same date, so the test does not rely on their order and sorts the
    // texts first. A space sorts before a star, which puts the single star in front.
    std::sort(stars.begin(), stars.end());
    EXPECT_EQ(stars, (std::vector<std::string>{"★        ", "★★★    "}));
    EXPECT_EQ(ToolCommandTip(ID_INFO_ADD_FAVORITES), "加入收藏夹");
}

TEST_F(BrowserFixture, ReadMarksGiveTheRowImagesAndReopeningChangesNothing)
{
    const int32_t today = TodayYmd();
    const InfoRecord read = MineEntry({.date = today, .title = "今天已读", .service = 41});
    const InfoRecord unread = MineEntry({.date = DaysBefore(today, 1), .title = "昨天未读", .service = 41});
    // The folder under Temp is the user name set in SetUp and the number is the service of the
    // entries. The file is removed so that marks from an earlier run cannot make the second entry
    // look read.
    const std::string marks = GetAppPath() + "Temp\\browser\\41\\41.dat";
    CFile::Remove(marks.c_str());
    ASSERT_EQ(AddReadMark(FormatInfoEntryTitle(read), 41, ""), 1);
    CDlgKxInfoDataBrowse& browser = Show(EntryRequest({&read, &unread}));
    // The image depends on both the day and the mark: 3 for today's read entry, 4 for yesterday's
    // unread one, and 5 for the latter once it has been opened.
    EXPECT_EQ(browser.RowImage(0), 3);
    EXPECT_EQ(browser.RowImage(1), 4);

    Click(browser, 1);
    EXPECT_EQ(browser.RowImage(1), 5);
    // Taken after the first opening. Both rows are read by now, so opening them again has to leave
    // the file the same to the byte.
    const std::string once = ReadBytes(marks);
    Click(browser, 0);
    Click(browser, 1);
    EXPECT_EQ(ReadBytes(marks), once) << "a read entry is not written again";
    EXPECT_EQ(browser.RowImage(1), 5);
}

TEST_F(BrowserFixture, OpeningARowRequestsItsContentAndSendsTheReadingRecordOnce)
{
    GetInfoUserRights().readingRecords = 1;
    const InfoRecord first = MineEntry({.date = 20240103, .title = "一", .indexNumber = 9});
    const InfoRecord second = MineEntry({.date = 20240102, .title = "二", .service = 12, .indexNumber = 7});
    CDlgKxInfoDataBrowse& browser = Show(EntryRequest({&first, &second}));
    // Opening the window may already have sent requests; dropping them makes the counts below
    // those of the click alone.
    sent.clear();
    Click(browser, 1);
    const auto contents = SentOfType(infoanswer::kContentType);
    ASSERT_EQ(contents.size(), 1u);
    // Byte 2 of the head has room for just the low eight bits of the serial, hence the cast.
    // Passing 0 asks for the current serial without moving it on.
    EXPECT_EQ((*contents[0])[2], uint8_t(AdvanceRequestSerial(0)));
    EXPECT_EQ(kx::ReadAt<uint32_t>(contents[0]->data(), 4), browser.m_hWnd.id);
    const auto records = SentOfType(0x0C0A);
    ASSERT_EQ(records.size(), 1u) << "the browser's own selection sent none";
    // The text starts 19 bytes into the body, which itself follows a 24-byte head, so at byte 43.
    const std::string text(records[0]->begin() + 24 + 19, records[0]->end());
    EXPECT_NE(text.find("\x01" "7\x01" "20240102\x01" "12\x01二\x01"), std::string::npos);
    EXPECT_EQ(kx::ReadAt<int16_t>(records[0]->data(), 24 + 4), 20096);
    std::string title;
    browser.m_title.GetWindowText(title);
    EXPECT_EQ(title, "  二");

    // From 0 again, so the first answer is written to 0.htm and the second to 1.htm. Each answer
    // gets a new file, and the one shown before keeps its contents.
    ResetContentFileCounter();
    Answer(browser, infoanswer::kContentType, "<p>第一篇</p>\r\n");
    const std::string firstFile = GetSysPath(SysPathHtml) + "0.htm";
    EXPECT_EQ(ReadBytes(firstFile), "<p>第一篇</p>");
    EXPECT_EQ(browser.m_pContent->CurrentAddress(), firstFile);
    Answer(browser, infoanswer::kContentType, "<p>第二篇</p>\r\n");
    EXPECT_EQ(browser.m_pContent->CurrentAddress(), GetSysPath(SysPathHtml) + "1.htm");
    EXPECT_EQ(ReadBytes(firstFile), "<p>第一篇</p>") << "never the previous file";

    // Type and serial are the ones accepted elsewhere; the wrong requester key 12345 alone makes
    // the browser turn the answer down with 0.
    const std::vector<uint8_t> stranger = InfoAnswerBytes(0x0503, uint8_t(AdvanceRequestSerial(0)), 12345, "x");
    CommNotify notify = CompleteNotify(stranger);
    EXPECT_EQ(browser.OnCommData(0, LPARAM(&notify)), 0);
    std::vector<uint8_t> forged = InfoAnswerBytes(0x0503, uint8_t(AdvanceRequestSerial(0)), browser.m_hWnd.id, "x");
    // Only one byte follows the 420-byte head, but the length field now says 5000. The browser has
    // to compare it with the bytes received before reading the data, and returns 0.
    kx::WriteAt(forged.data(), 416, int32_t(5000));
    notify = CompleteNotify(forged);
    EXPECT_EQ(browser.OnCommData(0, LPARAM(&notify)), 0) << "a stated length beyond the bytes";
}

TEST_F(BrowserFixture, FavouriteRowsRequestWithTheirOwnPath)
{
    InfoMarkRecord record{};
    record.record = PlainEntry(20240105, 101010, "收藏的");
    // The record's own key names the "特色" path while the list request says "分时". The content
    // request must carry the record's key, because a favourites list can mix items from different
    // columns.
    kx::CopyTruncated(record.key, sizeof record.key, JoinInfoKey("%s特色资讯路径", kColumn, kVendor, "infopath.ini"));
    InfoListRequest request;
    request.favorites = &record;
    request.favoriteCount = 1;
    request.part2 = GetFavoritesPath("") + "其他.fav";
    request.pathKey = "%s分时资讯路径";
    CDlgKxInfoDataBrowse& browser = Show(request);
    sent.clear();
    browser.OnItemMessage(21, LPARAM(browser.m_list.GetItemData(0)));
    const auto contents = SentOfType(infoanswer::kContentType);
    ASSERT_EQ(contents.size(), 1u);
    const std::string key(reinterpret_cast<const char*>(contents[0]->data() + 36));
    EXPECT_EQ(key, JoinInfoKey("%s特色资讯路径", kColumn, kVendor, "infopath.ini"));

    // The kept item's plain text shows its lines as lines, its markup-like
    // characters as text; a page's text is left as the page has it.
    auto* view = dynamic_cast<CHtmlView*>(browser.m_pContent->Window());
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(KxPumpMessagesUntil([view] { return view->GetHtmlDocument() != nullptr; }, 2000));
    browser.m_list.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    // A line end of two characters counts once: the first text has three, one of them from the
    // empty line, so three BR elements. The second has a lone line feed and a lone carriage
    // return, so two. The third is already markup and gets none.
    const struct {
        const char* text;
        size_t breaks;
    } cases[] = {{"第一行\r\n第二行 <b>\r\n\r\n第四行", 3}, {"一\n二\r三", 2}, {"<p>甲\r\n乙</p>", 0}};
    for (const auto& c : cases) {
        Answer(browser, infoanswer::kContentType, c.text);
        // Fetched again after each answer, since every answer loads a new page and the former
        // document no longer stands for what is shown.
        kx::html::Document* page = view->GetHtmlDocument();
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->GetElementsByTagName("BR").size(), c.breaks) << c.text;
        EXPECT_TRUE(page->GetElementsByTagName("B").empty()) << c.text;
    }
}

TEST_F(BrowserFixture, WithoutTheRightTheGradePageShowsOrTheQuestionIsAsked)
{
    const InfoRecord entry = MineEntry({.title = "付费"});
    CDlgKxInfoDataBrowse& browser = Show(EntryRequest({&entry}));
    // Set directly on the open window, so the steps below take the path of a user without the
    // right, whatever the rights record says.
    browser.m_bHasRight = 0;
    // With the old file gone, the contents read back below can only have been written by this
    // opening.
    CFile::Remove((GetSysPath(SysPathSetting) + "Send_UpdateGrade.ini").c_str());
    sent.clear();
    browser.OnItemMessage(21, LPARAM(browser.m_list.GetItemData(0)));
    EXPECT_EQ(browser.m_pContent->CurrentAddress(), GetSysPath(SysPathHtml) + "UpdateGradeTip.htm");
    EXPECT_EQ(ReadBytes(GetSysPath(SysPathSetting) + "Send_UpdateGrade.ini"), InfoLinkTemplate);
    EXPECT_TRUE(sent.empty());
    // A click on "马上升级" reaches the browser before the view would follow it.
    int wizards = 0;
    GetInfoBrowserHooks().openGradeWizard = [&wizards] { ++wizards; };
    auto* view = dynamic_cast<CHtmlView*>(browser.m_pContent->Window());
    ASSERT_NE(view, nullptr);
    // The page loads while messages are pumped, so its links can be looked up only after the
    // document exists.
    ASSERT_TRUE(KxPumpMessagesUntil([view] { return view->GetHtmlDocument() != nullptr; }, 2000));
    const std::vector<kx::html::Node*> links = view->GetHtmlDocument()->GetElementsByTagName("A");
    ASSERT_EQ(links.size(), 1u);
    EXPECT_EQ(links[0]->InnerText(), "马上升级");
    view->ClickElement(*links[0]);
    EXPECT_EQ(wizards, 1);

    // With the content pane hidden there is no place for the grade page, so the list changes to
    // mode 22 and the browser asks instead. The answer is No, and the call still returns 1 with
    // nothing requested.
    browser.m_bContentVisible = 0;
    browser.RecalcLayout();
    EXPECT_EQ(browser.m_list.m_nMode, 22);
    answer = IDNO;
    EXPECT_EQ(browser.OnItemMessage(22, LPARAM(browser.m_list.GetItemData(0))), 1);
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(asked.back(), "您的级别不够看该资讯，是否马上提升你的级别？");
    EXPECT_TRUE(sent.empty()) << "nothing requested";
}

TEST_F(BrowserFixture, LinksOfTheContentAndTheAttachmentRequest)
{
    int wizards = 0;
    GetInfoBrowserHooks().openGradeWizard = [&wizards] { ++wizards; };
    const InfoRecord entry = MineEntry({.title = "附件", .indexNumber = 7, .stamps = {2}});
    CDlgKxInfoDataBrowse& browser = Show(EntryRequest({&entry}));
    browser.OnItemMessage(21, LPARAM(browser.m_list.GetItemData(0)));
    std::string body = "<p>见附件</p>\r\n";
    // The attachment names follow the line end of the content in slots of 82 bytes: two slots make
    // 164 bytes, with the second name starting at 82. The rest stays zero and ends each name.
    std::string names(164, '\0');
    std::memcpy(names.data(), "a.pdf", 5);
    std::memcpy(names.data() + 82, "b.txt", 5);
    Answer(browser, infoanswer::kContentType, body + names);
    ASSERT_EQ(browser.Attachments().size(), 2u);

    EXPECT_EQ(browser.OnClickUrl(0, LPARAM("about:blank?kxinfoattatch")), 0) << "without \"&\" the view follows";
    // A result of 1 tells the view not to follow the link. That holds for the browser's own
    // commands, for a foreign address and for a null one; only the text without "&" above returns
    // 0.
    EXPECT_EQ(browser.OnClickUrl(0, LPARAM("&KXINFOQUICKUPDATE&,-1")), 1);
    EXPECT_EQ(wizards, 1);
    EXPECT_EQ(browser.OnClickUrl(0, LPARAM("http://elsewhere/")), 1);
    EXPECT_EQ(browser.OnClickUrl(0, 0), 1);

    // The number behind the last "&" counts from 1, so 1 is "a.pdf" and 2 is "b.txt". The command
    // word is accepted in small and capital letters.
    EXPECT_EQ(browser.OnClickUrl(0, LPARAM("x&kxinfoattatch&1")), 1);
    CDlgDownloadAttachFile* download = AttachmentDownloadWindow();
    ASSERT_NE(download, nullptr);
    EXPECT_EQ(download->m_strFileName, "a.pdf");
    const std::vector<uint8_t>& request = download->Request();
    ASSERT_EQ(request.size(), 420u);
    EXPECT_EQ(kx::ReadAt<uint16_t>(request.data(), 0), 0x0507);
    // The request carries the download window's own key and not the browser's, so the file data
    // comes back to that window.
    EXPECT_EQ(kx::ReadAt<uint32_t>(request.data(), 4), download->RequesterKey());
    EXPECT_NE(std::string(reinterpret_cast<const char*>(request.data() + 228)).find("7001"), std::string::npos);

    // The new window may take the freed one's address: compare windows.
    const HWND first = download->m_hWnd;
    EXPECT_EQ(browser.OnClickUrl(0, LPARAM("x&KXINFOATTATCH&2")), 1);
    ASSERT_NE(AttachmentDownloadWindow(), nullptr);
    EXPECT_NE(AttachmentDownloadWindow()->m_hWnd, first) << "each download replaces the window";
    EXPECT_EQ(AttachmentDownloadWindow()->m_strFileName, "b.txt");
    EXPECT_EQ(browser.DownloadAttachment(3), 0) << "outside the attachments";
}

TEST_F(BrowserFixture, AddingToTheFavouritesTellsTheFrameThreeTimes)
{
    std::vector<std::string> treeItems;
    GetInfoBrowserHooks().addTreeItem = [&treeItems](const std::string& category, const std::string& name, int kind,
                                                     const std::string&) {
        treeItems.push_back(category + "/" + name + "/" + std::to_string(kind));
    };
    // Starting without the file makes the size below meaningful: 520 bytes is one record, so the
    // second adding did not store the entry twice, though the tree item and the message come both
    // times.
    CFile::Remove(RecentFavoritesPath().c_str());
    const InfoRecord entry = MineEntry({.title = "收藏我"});
    CDlgKxInfoDataBrowse& browser = Show(EntryRequest({&entry}));
    EXPECT_EQ(browser.AddToFavorites(0), 1);
    EXPECT_EQ(browser.AddToFavorites(0), 1);
    EXPECT_EQ(ReadBytes(RecentFavoritesPath()).size(), 520u);
    EXPECT_EQ(treeItems, (std::vector<std::string>{"我的收藏/最近收藏/5", "我的收藏/最近收藏/5"}));
    EXPECT_EQ(asked, (std::vector<std::string>{"成功加入资讯收藏夹!", "成功加入资讯收藏夹!"}));
}

TEST_F(BrowserFixture, ClearingRewritesOnlyFavouritesFiles)
{
    InfoMarkRecord records[3]{};
    for (int i = 0; i < 3; ++i)
        records[i].record = PlainEntry(20240101 + i, 1, std::string("项") + char('0' + i));
    const std::string path = GetFavoritesPath("") + "清理.fav";
    // Three records of 520 bytes, the same ones the list shows, so the file and the rows start out
    // in step.
    WriteBytes(path, std::string(reinterpret_cast<const char*>(records), sizeof records));
    InfoListRequest request;
    request.favorites = records;
    request.favoriteCount = 3;
    request.part2 = path;
    CDlgKxInfoDataBrowse& browser = Show(request);
    // The click selects "项1". Clearing it leaves two rows and 2 x 520 = 1040 bytes, and "项2" moves
    // up to index 1 in the file.
    Click(browser, 1);
    browser.ClearSelectedRows();
    EXPECT_EQ(browser.m_list.GetItemCount(), 2);
    ASSERT_EQ(ReadBytes(path).size(), 1040u);
    EXPECT_EQ(LoadRecordFile520(path)[1].record.Title(), "项2");
    browser.ClearAllRows();
    EXPECT_FALSE(kx::PathExists(path));

    // The same window now has a settings file as its source. Clearing all rows would delete a
    // favourites file, as just seen, but must leave this one in place.
    const std::string settings = GetSysPath(SysPathSetting) + "JovixStar.ini";
    WriteBytes(settings, "[a]\r\nb=1\r\n");
    request.part2 = settings;
    Show(request);
    browser.ClearAllRows();
    EXPECT_TRUE(kx::FileExists(settings)) << "only a .fav under InfoData\\ is deleted";
}

TEST_F(BrowserFixture, PictureOfTheNewsListAndANewsText)
{
    const int32_t today = TodayYmd();
    const InfoRecord items[] = {
        MineEntry({.date = today,
                   .time = 93512,
                   .title = "蒲帆银行发布年度业绩快报",
                   .service = 51,
                   .author = "王明",
                   .source = "证券时报"}),
        MineEntry({.date = today,
                   .time = 84000,
                   .title = "蒲帆银行获准发行金融债券",
                   .service = 51,
                   .author = "李华",
                   .source = "上海证券报"}),
        MineEntry({.date = DaysBefore(today, 1),
                   .time = 150500,
                   .title = "银行板块午后走强",
                   .service = 51,
                   .author = "张强",
                   .source = "中国证券报"}),
        MineEntry({.date = DaysBefore(today, 2),
                   .time = 103000,
                   .title = "蒲帆银行召开股东大会",
                   .service = 51,
                   .author = "赵敏",
                   .source = "公司公告"}),
    };
    CFile::Remove((GetAppPath() + "Temp\\browser\\51\\51.dat").c_str());
    // A list dragged taller than its first height, as the profile keeps it.
    WritePrivateProfileString("信息地雷", "sizeTopCtrlCY", "130", GetMainSettingsFile().c_str());
    RegisterPudongBank();
    const StockCode code = PudongBankCode();
    InfoListRequest request = EntryRequest({&items[0], &items[1], &items[2], &items[3]});
    // Without a title the caption is made from the stock's name and "-信息地雷", which the check below
    // confirms.
    request.title.clear();
    request.stock = GetStockInfoByCode(&code, true);
    ASSERT_NE(request.stock, nullptr);
    CDlgKxInfoDataBrowse& browser = Show(request);
    // Newest first, the two entries of today lead, 9:35:12 before 8:40:00, so row 1 is the one
    // about the bonds that the answered text belongs to.
    Click(browser, 1);
    Answer(browser, infoanswer::kContentType,
           "<p>蒲帆银行公告：经有关部门批准，本行获准在全国银行间债券市场公开发行金融债券，"
           "发行规模不超过人民币三百亿元。</p><p>本期债券募集资金将依据适用法律和监管部门的批准，"
           "用于发放小微企业贷款。</p>\r\n");
    // The mark file was removed at the start, so image 3, read and of today, comes from the click.
    EXPECT_EQ(browser.RowImage(1), 3);
    std::string caption;
    browser.GetWindowText(caption);
    EXPECT_EQ(caption, "蒲帆银行-信息地雷");
    SavePicture(browser, "info-mine-browser.png");
}

TEST_F(BrowserFixture, PictureOfTheAttachmentDownload)
{
    auto* dialog = new CDlgDownloadAttachFile(nullptr, nullptr, IDD_DOWNLOAD_ATTACHMENT);
    // The test owns this dialog: destroying the window does not free the object, so it is deleted
    // explicitly at the end.
    CDlgDownloadAttachFile* holder = dialog;
    dialog->m_strTitle = "下载附件";
    dialog->m_strNameLabel = "附件名称";
    dialog->m_strFileName = "年度报告.pdf";
    // Set before CreateAndShow together with the texts, so the dialog is opened without a browser
    // or a connection behind it.
    dialog->m_bNoOwnConnection = 1;
    ASSERT_TRUE(dialog->CreateAndShow());
    const int32_t progress[2] = {1000, 600};
    // Cleared so that progress left by another download does not affect this message. The pair
    // holds 1000 and 600, and the bar is expected at 600. SendMessage returns after the handler
    // has run, so the position can be checked at once.
    DownloadProgressStarted() = 0;
    dialog->SendMessage(g_msgQuorCommData, 144, LPARAM(progress));
    EXPECT_EQ(dialog->m_progress.GetPos(), 600);
    SavePicture(*dialog, "download-attachment.png");
    holder->DestroyWindow();
    delete holder;
}

}  // namespace
