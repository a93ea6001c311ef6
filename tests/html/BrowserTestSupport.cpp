/*
 * Starts and ends the program that the browser tests run in, and records the drag messages its
 * page frame receives. SetUp opens one page and then the host window; TearDown removes them in
 * reverse order. MakeManager places a browser in that host.
 */
#include <gtest/gtest.h>

#include "BrowserTestSupport.h"

#include <RegisteredMessages.h>

#include <kxplat/WinApp.h>

namespace browsertest {

using pagetest::RecordingView;

IMPLEMENT_DYNCREATE(DragRecordFrame, CChildFrame)

LRESULT DragRecordFrame::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == g_msgCompileDragData) {
        // The record is copied, because the pointer belongs to the sender.
        records.emplace_back(wParam, *reinterpret_cast<const DragDataRecord*>(lParam));
        return 1;
    }
    return CChildFrame::WindowProc(message, wParam, lParam);
}

void BrowserProgram::SetUp()
{
    program = std::make_unique<pagetest::PageProgram>(std::vector<pagetest::TestPageTemplate>{
        {26201, RUNTIME_CLASS(DragRecordFrame), RUNTIME_CLASS(RecordingView)}});
    auto* frame = DYNAMIC_DOWNCAST(DragRecordFrame, shellpages::OpenPageByType(26201, TRUE));
    ASSERT_NE(frame, nullptr);
    frame->MDIActivate();
    // The list is static and would otherwise carry over between tests.
    DragRecordFrame::records.clear();
    ASSERT_TRUE(host.CreateAt(CRect(0, 0, 800, 500), nullptr));
}

void BrowserProgram::TearDown()
{
    host.DestroyWindow();
    // Handles messages left by the closing host while the program still exists.
    KxPumpPendingMessages();
    program.reset();
}

CKxHtmlManView* BrowserProgram::MakeManager(int width, int height)
{
    // Not deleted here: the window goes with its parent, the host.
    auto* manager = new CKxHtmlManView;
    EXPECT_TRUE(manager->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, width, height), &host, 1, nullptr));
    return manager;
}

void BrowserProgram::Open(CKxHtmlManView& manager, const std::string& address)
{
    manager.OpenUrl(address);
    EXPECT_TRUE(Wait(manager.GetCurrentPage())) << address;
}

std::string BrowserProgram::ProfileFile() { return AfxGetApp()->m_pszProfileName; }

}  // namespace browsertest
