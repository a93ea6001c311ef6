// The information search over index files laid out as the information page
// stores them: keyword and date searches, the list they make, stopping and
// closing while the worker runs, and one search at a time.
#include <DlgInfoSearch.h>
#include <DlgKxInfoDataBrowse.h>
#include <GuiTestSupport.h>
#include <InfoBrowserServices.h>
#include <InfoPath.h>
#include <InfoRecords.h>
#include <SearchResources.h>
#include <SysPath.h>
#include <WriteReadStandardConfig.h>

#include <kxplat/ComboBox.h>
#include <kxplat/CommonDialog.h>
#include <kxplat/DateTime.h>
#include <kxplat/FileSystem.h>
#include <kxplat/MessageLoop.h>
#include <kxplat/Picture.h>

#include <gtest/gtest.h>

#include <cstring>

namespace {

InfoRecord Entry(const std::string& title, int32_t date)
{
    InfoRecord record{};
    record.SetInt32(3, date);
    std::memcpy(record.TitleField(), title.data(), std::min<size_t>(title.size(), 64));
    return record;
}

// One index file of the section and key, as the tree file names them.
void WriteIndexFile(const std::string& section, const std::string& key, const std::string& name,
                    std::initializer_list<InfoRecord> entries)
{
    const std::string folder = GetSysPath(SysPathInfoData) + section + "\\" + key + "\\";
    ASSERT_TRUE(kx::CreateFolderChain(folder));
    std::string bytes;
    for (const InfoRecord& entry : entries)
        bytes.append(reinterpret_cast<const char*>(entry.bytes), sizeof entry.bytes);
    ASSERT_TRUE(kx::ReplaceFileAtomically(folder + name, bytes));
}

std::vector<std::string> Titles(const std::string& listPath)
{
    std::vector<std::string> titles;
    for (const InfoMarkRecord& hit : LoadRecordFile520(listPath))
        titles.push_back(hit.record.Title());
    return titles;
}

class InfoSearchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        kx::RemoveFolderTree(GetSysPath(SysPathInfoData));
        const std::string setting = GetSysPath(SysPathSetting);
        kx::CreateFolderChain(setting);
        kx::DeleteFilePath(setting + "InfoTree.ini");
        kx::DeleteFilePath(setting + "infopath.ini");
        // Two sections: the later one is searched first.
        WriteProfileStringTo("公告", "沪市", "x.gg;1", (setting + "InfoTree.ini").c_str());
        WriteProfileStringTo("研究", "晨会", "x.yj;1", (setting + "InfoTree.ini").c_str());
        WriteIndexFile("公告", "沪市", "a.gg", {Entry("银行 公告一", 20240102), Entry("地产 公告", 20240110)});
        WriteIndexFile("研究", "晨会", "b.yj", {Entry("银行 晨会", 20240103)});
        WriteIndexFile("研究", "晨会", "c.txt", {Entry("银行 其他后缀", 20240103)});
        StoreInfoSearchState(kSearchIdle);
    }
    void TearDown() override
    {
        KxPumpMessagesUntil([] { return LoadInfoSearchState() == kSearchIdle; }, 10000);
        for (CDlgInfoSearch* dialog : opened)
            if (::IsWindow(windows[dialog]))
                dialog->DestroyWindow();
        if (CDlgKxInfoDataBrowse* browser = InfoMineBrowser())
            browser->DestroyWindow();
        KxPumpPendingMessages();
    }
    CDlgInfoSearch& Open()
    {
        CQuorBaseDialog* slot = nullptr;
        auto* dialog = new CDlgInfoSearch(nullptr, &slot);
        opened.push_back(dialog);
        windows[dialog] = dialog->GetSafeHwnd();
        return *dialog;
    }
    bool IsOpen(CDlgInfoSearch& dialog) { return ::IsWindow(windows[&dialog]); }
    static void SearchFor(CDlgInfoSearch& dialog, const char* keywords)
    {
        dialog.SetMode(IDC_SEARCH_BY_KEYWORD);
        dialog.GetDlgItem(IDC_SEARCH_KEYWORDS)->SetWindowText(keywords);
        dialog.OnOK();
    }
    static bool WaitIdle() { return KxPumpMessagesUntil([] { return LoadInfoSearchState() == kSearchIdle; }, 10000); }
    static std::string ListPath(const std::string& name) { return GetSearchPath() + name + ".fav"; }

    std::vector<CDlgInfoSearch*> opened;
    std::map<CDlgInfoSearch*, HWND> windows;
    std::vector<std::string> boxes;
    KxCommonDialogHookScope answers{[this](KxCommonDialogRequest& request) {
        boxes.push_back(request.text);
        return IDYES;
    }};
};

TEST_F(InfoSearchTest, KeywordSearchListsTheHitsAndShowsThem)
{
    std::vector<std::string> treeItems;
    GetInfoBrowserHooks().addTreeItem = [&](const std::string& category, const std::string& name, int, const std::string&) {
        treeItems.push_back(category + "/" + name);
    };
    CDlgInfoSearch& dialog = Open();
    SearchFor(dialog, " 银行 ");
    ASSERT_TRUE(WaitIdle());
    KxPumpPendingMessages();
    // Sections last to first; files of other extensions are not read.
    EXPECT_EQ(Titles(ListPath("银行")), (std::vector<std::string>{"银行 晨会", "银行 公告一"}));
    const InfoMarkRecord first = LoadRecordFile520(ListPath("银行")).front();
    EXPECT_STREQ(first.key, "%s特色资讯路径;研究;晨会;InfoTree.ini");
    EXPECT_EQ(treeItems, std::vector<std::string>{"我的检索/银行"});
    ASSERT_NE(InfoMineBrowser(), nullptr);
    EXPECT_EQ(InfoMineBrowser()->PathPart2(), ListPath("银行"));
    EXPECT_FALSE(IsOpen(dialog)) << "a search with a list closes its dialog";
    GetInfoBrowserHooks().addTreeItem = nullptr;

    // The same search again appends what is new only.
    WriteIndexFile("公告", "沪市", "d.gg", {Entry("银行 新公告", 20240111)});
    CDlgInfoSearch& again = Open();
    SearchFor(again, "银行");
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(Titles(ListPath("银行")), (std::vector<std::string>{"银行 晨会", "银行 公告一", "银行 新公告"}));
}

TEST_F(InfoSearchTest, EmptyPiecesMatchEveryTitle)
{
    CDlgInfoSearch& dialog = Open();
    SearchFor(dialog, "公告+ +");
    // Read before the worker's end closes the dialog.
    EXPECT_EQ(dialog.m_keywords, (std::vector<std::string>{"公告", "", ""}));
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(Titles(ListPath("公告++")), (std::vector<std::string>{"银行 公告一", "地产 公告"}));
}

TEST_F(InfoSearchTest, DateSearchIsNamedByItsDaysAndNeverOfferedAsKeywords)
{
    CDlgInfoSearch& dialog = Open();
    dialog.SetMode(IDC_SEARCH_BY_DATE);
    const SYSTEMTIME first{2024, 1, 0, 1, 0, 0, 0, 0}, last{2024, 1, 5, 5, 0, 0, 0, 0};
    static_cast<CDateTimeCtrl*>(dialog.GetDlgItem(IDC_SEARCH_FIRST_DAY))->SetTime(&first);
    static_cast<CDateTimeCtrl*>(dialog.GetDlgItem(IDC_SEARCH_LAST_DAY))->SetTime(&last);
    dialog.OnOK();
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(Titles(ListPath("时间查找：从20240101到20240105")),
              (std::vector<std::string>{"银行 晨会", "银行 公告一"}));

    CDlgInfoSearch& next = Open();
    auto* keywords = static_cast<CComboBox*>(next.GetDlgItem(IDC_SEARCH_KEYWORDS));
    EXPECT_EQ(keywords->GetCount(), 0);
    // A reversed range is refused.
    next.SetMode(IDC_SEARCH_BY_DATE);
    static_cast<CDateTimeCtrl*>(next.GetDlgItem(IDC_SEARCH_FIRST_DAY))->SetTime(&last);
    static_cast<CDateTimeCtrl*>(next.GetDlgItem(IDC_SEARCH_LAST_DAY))->SetTime(&first);
    next.OnOK();
    SearchFor(next, "");
    EXPECT_EQ(boxes, (std::vector<std::string>{"日期输入不合法!", "请输入关键字!"}));
    EXPECT_EQ(LoadInfoSearchState(), kSearchIdle);
}

TEST_F(InfoSearchTest, NoHitsLeaveTheDialogOpen)
{
    CDlgInfoSearch& dialog = Open();
    SearchFor(dialog, "没有的词");
    ASSERT_TRUE(WaitIdle());
    KxPumpPendingMessages();
    EXPECT_TRUE(IsOpen(dialog));
    std::string status;
    dialog.GetDlgItemText(IDC_SEARCH_STATUS, status);
    EXPECT_EQ(status, "没有找到任何数据!");
    EXPECT_FALSE(kx::FileExists(ListPath("没有的词")));
}

TEST_F(InfoSearchTest, OneSearchAtATimeAndClosingDuringOneStillShowsItsHits)
{
    CDlgInfoSearch& first = Open();
    CDlgInfoSearch& second = Open();
    // The worker cannot end before this thread serves the messages it sends.
    SearchFor(first, "银行");
    ASSERT_NE(LoadInfoSearchState(), kSearchIdle);
    SearchFor(second, "地产");
    first.OnCancel();  // closing during the search
    EXPECT_TRUE(IsOpen(first));
    ASSERT_TRUE(WaitIdle());
    KxPumpPendingMessages();
    EXPECT_FALSE(IsOpen(first));
    EXPECT_FALSE(kx::FileExists(ListPath("地产"))) << "the second dialog did not start";
    std::string button;
    second.GetDlgItemText(IDOK, button);
    EXPECT_EQ(button, "开始检索");
}

TEST_F(InfoSearchTest, AListNameThatIsNoFileNameFindsNothing)
{
    CDlgInfoSearch& dialog = Open();
    SearchFor(dialog, "..\\银行");
    ASSERT_TRUE(WaitIdle());
    KxPumpPendingMessages();
    EXPECT_TRUE(IsOpen(dialog));
    EXPECT_FALSE(kx::PathExists(GetSysPath(SysPathInfoData) + "银行.fav"));
}

TEST_F(InfoSearchTest, PictureOfTheDialog)
{
    CDlgInfoSearch& dialog = Open();
    dialog.ShowWindow(SW_SHOW);
    dialog.GetDlgItem(IDC_SEARCH_KEYWORDS)->SetWindowText("银行+公告");
    dialog.SetDlgItemText(IDC_SEARCH_STATUS, "没有找到任何数据!");
    dialog.RedrawWindow();
    KxPumpPendingMessages();
    const auto canvas = kxtest::CaptureWindow(dialog.GetSafeHwnd());
    EXPECT_TRUE(KxSavePictureFile(canvas->bitmap, (kx::GetProgramFolder() + "info-search.png").c_str(),
                                  KxPictureFormat::Png));
}

}  // namespace
