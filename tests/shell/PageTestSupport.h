// Pages under test: the program with page templates of stand-in views
// chosen by the test, a frame that records the commands it receives, and
// views that record the messages they get.
#pragma once

#include "ShellTestSupport.h"

#include <ChildFrame.h>
#include <KxDocTemplate.h>
#include <PageOpening.h>

#include <KxView.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace pagetest {

// A page frame that records every WM_COMMAND id it receives.
class CommandFrame : public CChildFrame {
    DECLARE_DYNCREATE(CommandFrame)
public:
    static inline std::vector<UINT> commands;
    // Whether the period dialog was allowed while each command ran.
    static inline std::vector<bool> periodDialogAllowed;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    using CKxChildFrame::m_pSplitter;
};

// A page frame that keeps the requests sent through it instead of sending them.
class SendingFrame : public CChildFrame {
    DECLARE_DYNCREATE(SendingFrame)
public:
    static inline std::vector<std::pair<std::string, int>> sent;  // packet, connection kind
    int SendDataRequest(const void* buffer, int length, int kind, int) override;
};

// A page frame whose window cannot be made.
class FailingFrame : public CChildFrame {
    DECLARE_DYNCREATE(FailingFrame)
protected:
    int OnCreate(LPCREATESTRUCT) override { return -1; }
};

// A view with the chart-page interface that records its messages.
class RecordingView : public kxshelltest::StandInView, public CKxView {
    DECLARE_DYNCREATE(RecordingView)
public:
    std::vector<MSG> received;
    std::vector<UINT> Messages() const;
    HWND GetSafeHwnd() override { return CWnd::GetSafeHwnd(); }
    CWnd* GetWnd() override { return this; }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

// The page classes the shell tests views for, by name.
class CKxBaseView : public RecordingView {
    DECLARE_DYNCREATE(CKxBaseView)
};
class CViewCutPage : public CKxBaseView {
    DECLARE_DYNCREATE(CViewCutPage)
};
class CViewInfo : public RecordingView {
    DECLARE_DYNCREATE(CViewInfo)
};
class CKxTabManagerView : public CViewCutPage {
    DECLARE_DYNCREATE(CKxTabManagerView)
};

struct TestPageTemplate {
    int32_t pageType;
    CRuntimeClass* frameClass;
    CRuntimeClass* viewClass;
};

// The application and main window with the given templates only, and the
// start-up services replaced by recorders. Page files and the registry start empty.
class PageProgram {
public:
    explicit PageProgram(const std::vector<TestPageTemplate>& templates);
    ~PageProgram();
    CMainFrame* Main() const { return m_program ? m_program->Main() : nullptr; }

private:
    kxshelltest::StartupRecord m_record;
    StartupServices m_saved;
    std::unique_ptr<kxshelltest::ProgramUnderTest> m_program;
};

// Registers a user page (a split page, as every user page is) in the page registry.
void RegisterUserPage(const std::string& name);
std::string RegistryText();

}  // namespace pagetest
