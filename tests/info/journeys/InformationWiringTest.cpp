// What the program's start-up connects for the information windows, asked
// as the windows ask it: the commentary's "more" and a downloaded column
// index open the information-tree page with their items, and list notices
// add and remove favourites lists in the tree bar.
#include "ShellTestSupport.h"

#include <KxChildFrame.h>
#include <MainFrame.h>

#include <ControlBarFactory.h>
#include <DefaultSettings.h>
#include <DlgKxInfoDataBrowse.h>
#include <DlgToolBarInfoTree.h>
#include <InfoBrowserServices.h>
#include <InfoModuleMessage.h>
#include <InfoRecords.h>
#include <InfoTreeDisp.h>
#include <KxFloatWnd.h>
#include <StockManager.h>

#include <kxplat/FileSystem.h>
#include <kxplat/MessageLoop.h>

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Builds one information record. It starts zeroed and takes at most 63 bytes of the title, so a
// longer title is cut and the rest of the record stays zero.
InfoRecord Entry(int32_t date, const std::string& title)
{
    InfoRecord entry{};
    entry.SetInt32(3, date);
    std::memcpy(entry.TitleField(), title.data(), std::min<size_t>(title.size(), 63));
    return entry;
}

class InformationWiring : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The default settings must lie in the program folder and the markets of an earlier test
        // must be released before ProgramUnderTest starts, because start-up is what these tests
        // look at.
        ASSERT_TRUE(InstallDefaultSettings(kx::GetProgramFolder()));
        ReleaseAllMarkets();
        program = std::make_unique<kxshelltest::ProgramUnderTest>();
        ASSERT_NE(program->Main(), nullptr);
    }
    void TearDown() override { program.reset(); }

    // The browser of the tree page the active frame shows, or null.
    static CDlgKxInfoDataBrowse* TreePageBrowser()
    {
        // Asks for the active frame each time. Without a frame, or with another kind of page
        // showing, the result is null, so a non-null browser also proves that the tree page is the
        // current one.
        CKxChildFrame* frame = ActiveKxFrame(nullptr);
        auto* page = frame ? dynamic_cast<CInfoTreeDisp*>(frame->GetCurrentCutPage()) : nullptr;
        return page ? page->GetBrowser() : nullptr;
    }

    // Declared before the program, so it is destroyed after it: the folder is not reset while the
    // program still runs.
    kxshelltest::ProgramFolderReset reset;
    std::unique_ptr<kxshelltest::ProgramUnderTest> program;
};

TEST_F(InformationWiring, CommentaryMoreAndDownloadedIndexOpenTheTreePage)
{
    std::vector<InfoMarkRecord> records(3);
    // Three records titled 解盘0 to 解盘2 with the dates 20240102 to 20240104.
    for (size_t i = 0; i < records.size(); ++i)
        records[i].record = Entry(20240102 + int32_t(i), "解盘" + std::to_string(i));
    const auto& more = GetCommentaryServices().showTreePage;
    ASSERT_TRUE(more);
    // The second record is the chosen one, yet all three go along, so the page has to list the
    // whole set under the given caption.
    more(nullptr, &records[1], records, "实时解盘");
    CDlgKxInfoDataBrowse* browser = TreePageBrowser();
    ASSERT_NE(browser, nullptr) << "the tree page is not the active page";
    EXPECT_EQ(browser->m_list.GetItemCount(), 3);
    std::string caption;
    browser->GetWindowText(caption);
    EXPECT_EQ(caption, "实时解盘");

    // A downloaded index is plain bytes: the records follow one another with no header before
    // them.
    std::vector<uint8_t> entries;
    for (const char* title : {"甲", "乙"}) {
        const InfoRecord entry = Entry(20240105, title);
        entries.insert(entries.end(), entry.bytes, entry.bytes + sizeof entry.bytes);
    }
    // The two whole records are followed by 100 zero bytes, and the list must still count 2 rather
    // than 3.
    entries.resize(entries.size() + 100);  // a cut record at the end is left out
    const auto& download = GetInfoBrowserHooks().showInfoTreePage;
    ASSERT_TRUE(download);
    download("%s特色资讯路径", entries, "公告-V", "公告", "V", "infopath.ini");
    // Looked up again because the download call may have put another page in front; the old
    // pointer is not relied on.
    browser = TreePageBrowser();
    ASSERT_NE(browser, nullptr);
    EXPECT_EQ(browser->m_list.GetItemCount(), 2);
}

TEST_F(InformationWiring, ListNoticesAddAndRemoveTreeBarLists)
{
    // The notices and the command below need an active frame, which the start page provides.
    OpenStartPage();
    CKxChildFrame* frame = ActiveKxFrame(nullptr);
    ASSERT_NE(frame, nullptr);
    // The command has to come first: the bar is looked up under its number 4101 only afterwards.
    frame->SendMessage(WM_COMMAND, 28508);  // the information tree bar
    auto* bar = dynamic_cast<CDlgToolBarInfoTree*>(FindControlBarByID(&program->Main()->ControlBars(), 4101));
    ASSERT_NE(bar, nullptr);
    // Searches three levels: under each root, the items named like the folder, and under those, a
    // list with the given name. The root's own text is not compared.
    const auto listUnder = [&](const char* folder, const char* name) {
        for (HTREEITEM root = bar->m_infoTree.GetRootItem(); root; root = bar->m_infoTree.GetNextSiblingItem(root))
            for (HTREEITEM item = bar->m_infoTree.GetChildItem(root); item; item = bar->m_infoTree.GetNextSiblingItem(item))
                if (bar->m_infoTree.GetItemText(item) == folder)
                    for (HTREEITEM list = bar->m_infoTree.GetChildItem(item); list;
                         list = bar->m_infoTree.GetNextSiblingItem(list))
                        if (bar->m_infoTree.GetItemText(list) == name)
                            return true;
        return false;
    };

    // An added list carries its count 5, its file path and the flags 1, 0. The removing notice
    // below has -1, an empty path and the flags 0, 1, with the same folder and list name.
    const InfoListNotice added{"我的检索", "检索一", 5, "C:\\x\\检索一.fav", 1, 0};
    SendInfoListNotices(frame, HWND(), added);
    EXPECT_TRUE(listUnder("我的检索", "检索一")) << "three notices make one list";
    const InfoListNotice emptied{"我的检索", "检索一", -1, "", 0, 1};
    // The same folder and name must find the list made above. Only the list's absence is checked,
    // not whether its folder stays.
    SendInfoListNotices(frame, HWND(), emptied);
    EXPECT_FALSE(listUnder("我的检索", "检索一"));
}

}  // namespace
