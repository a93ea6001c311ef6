// The information-tree page: opened by type, its embedded browser filled by
// the column index that carries the page's key.
#include "ShellTestSupport.h"

#include <InfoTreeDisp.h>

#include <ChildFrame.h>
#include <KxDocTemplate.h>
#include <RequestBatch.h>
#include <ShellIds.h>

#include <commlet/Commlet.h>

#include <kxplat/ByteAccess.h>
#include <kxplat/FileSystem.h>
#include <kxplat/MessageLoop.h>
#include <kxplat/Picture.h>
#include <kxplat/ScreenCapture.h>

#include <gtest/gtest.h>

#include <cstring>

namespace {

// A column index answer of two entries of one day.
std::vector<uint8_t> ColumnAnswer(uint8_t serial, uint32_t key)
{
    std::vector<uint8_t> answer(420 + 2 * 256, 0);
    kx::WriteAt<uint16_t>(answer.data(), 0, 0x0502);
    answer[2] = serial;
    kx::WriteAt<uint32_t>(answer.data(), 4, key);
    const std::string path = "%s特色资讯路径;公司新闻;最新资讯;InfoTree.ini";
    std::memcpy(answer.data() + 32, path.data(), path.size());
    kx::WriteAt<int32_t>(answer.data(), 416, 2 * 256);
    for (int i = 0; i < 2; ++i) {
        uint8_t* entry = answer.data() + 420 + 256 * i;
        kx::WriteAt<int32_t>(entry, 3, 20240102);
        const std::string title = i == 0 ? "央行开展逆回购" : "两市小幅高开";
        std::memcpy(entry + 11, title.data(), title.size());
    }
    return answer;
}

TEST(InfoTreePage, TheColumnIndexOfThePagesKeyFillsItsBrowser)
{
    ResetClientStartupForTests();
    kxshelltest::StartupRecord record;
    const StartupServices saved = CurrentStartupServices();
    CurrentStartupServices() = kxshelltest::RecordingStartupServices(record);
    {
        kxshelltest::ProgramUnderTest program([](CKxControlApp& app) {
            app.GetDocManager().AddDocTemplate(new CKxMultiDocTemplate(kInfoTreePageType, IDR_MENU_REPORT, RUNTIME_CLASS(CKxDoc),
                                                                       RUNTIME_CLASS(CChildFrame), RUNTIME_CLASS(CInfoTreeDisp)));
        });
        CDlgKxInfoDataBrowse* browser = ShowInfoTreePage(InfoListRequest{});
        ASSERT_NE(browser, nullptr);
        EXPECT_EQ(browser->TemplateId(), CDlgKxInfoDataBrowse::kEmbeddedTemplate);
        CKxChildFrame* frame = ActiveKxFrame(nullptr);
        ASSERT_NE(frame, nullptr);
        auto* page = dynamic_cast<CInfoTreeDisp*>(frame->GetCurrentCutPage());
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->GetBrowser(), browser);
        // A second opening reuses the page and its browser.
        EXPECT_EQ(ShowInfoTreePage(InfoListRequest{}), browser);

        const std::vector<uint8_t> foreign = ColumnAnswer(uint8_t(GetRequestSerial()), page->RequesterKey() + 1);
        CommNotify notify{};
        notify.event = 4;
        notify.data = foreign.data();
        notify.totalLength = notify.currentLength = int32_t(foreign.size());
        EXPECT_EQ(page->HandlePageData(0, &notify), 0);
        EXPECT_EQ(browser->m_list.GetItemCount(), 0);

        const std::vector<uint8_t> answer = ColumnAnswer(uint8_t(GetRequestSerial()), page->RequesterKey());
        notify.data = answer.data();
        EXPECT_EQ(page->HandlePageData(0, &notify), 1);
        EXPECT_GE(browser->m_list.GetItemCount(), 2);
        EXPECT_EQ(browser->PathPart2(), "最新资讯");

        frame->MoveWindow(0, 0, 720, 420);
        frame->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        KxPumpPendingMessages();
        CBitmap shot;
        ASSERT_TRUE(shot.Attach(KxCaptureWindow(frame->GetSafeHwnd())));
        const std::string picture = kx::GetProgramFolder() + "info-tree-page.png";
        EXPECT_TRUE(KxSavePictureFile(shot, picture.c_str(), KxPictureFormat::Png));
    }
    CurrentStartupServices() = saved;
}

}  // namespace
