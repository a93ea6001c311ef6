// The property sheet base: its caption frame, skinned buttons in sheet and
// pages, and the context-help strip with texts from HelpID.cfg.
#include <gtest/gtest.h>

#include "KxDataTip.h"
#include "KxPropertySheetBase.h"
#include "QuorPropertyPage.h"
#include "SkinnedTestSupport.h"
#include "SysPath.h"
#include "kxplat/FileSystem.h"
#include "kxplat/MessageLoop.h"
#include "kxplat/SystemMetrics.h"

using namespace skinnedtest;

namespace {

TEST(PropertySheetBase, HelpStripShowsTheLockedTipAndCollectsMissingKeys)
{
    RegisterTemplates();
    const std::string helpFile = GetSysPath(SysPathSetting) + "HelpID.cfg";
    // The file starts with one unrelated section, so the key for this page is certain to be
    // missing.
    ASSERT_TRUE(kx::ReplaceFileAtomically(helpFile, "[其他-键]\r\n别的说明\r\n", false));

    // The page is declared before the sheet, which keeps a pointer to it, and so is destroyed
    // after it.
    CQuorPropertyPage page(kPage, 0);
    CKxPropertySheetBase sheet("系统设置", nullptr);
    sheet.AddPage(&page);
    ASSERT_TRUE(sheet.Create());
    sheet.ShowWindow(SW_SHOW);
    KxPumpPendingMessages();

    EXPECT_TRUE(sheet.GetExStyle() & WS_EX_CONTEXTHELP);
    EXPECT_FALSE(sheet.GetStyle() & WS_CAPTION);
    CRect window, client;
    sheet.GetWindowRect(&window);
    sheet.GetClientRect(&client);
    EXPECT_EQ(window.Height() - client.Height(), 60 - GetSystemMetrics(SM_CYCAPTION) - GetSystemMetrics(SM_CYDLGFRAME));
    EXPECT_NE(page.m_buttonMap.Find(::GetDlgItem(page.m_hWnd, kTypeEight)), nullptr) << "the page's button";

    // WM_NCLBUTTONDOWN carries screen coordinates, so the point is taken from the window
    // rectangle: 66 from the right edge, inside the caption the sheet draws itself.
    const CPoint help(window.right - 66, window.top + 10);
    sheet.SendMessage(WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(help.x, help.y));
    CKxDataTip* tip = CKxDataTip::Shown();
    ASSERT_NE(tip, nullptr);
    EXPECT_TRUE(tip->IsWindowVisible());
    EXPECT_TRUE(tip->IsLocked());
    // The key joins the sheet's title and the page template's caption.
    EXPECT_EQ(tip->GetTitle(), "[系统设置-显示]");
    EXPECT_EQ(tip->GetText(), "这是什么?");
    std::string help_text;
    ASSERT_TRUE(kx::ReadWholeFile(helpFile, help_text));
    // The lookup that failed must have added the missing key to the file, ready to be filled in.
    EXPECT_NE(help_text.find("[系统设置-显示]"), std::string::npos);
    tip->Hide();
    sheet.DestroyWindow();
}

}  // namespace
