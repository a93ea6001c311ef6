#include "PageFrame.h"

#include <kxplat/Text.h>
#include <kxplat/View.h>
#include <kxplat/WinApp.h>

#include <MarketRecords.h>

#include <algorithm>
#include <string_view>

IMPLEMENT_DYNAMIC(CPageFrame, CMDIChildWnd)

namespace {

struct PageNameLess {
    bool operator()(const std::string& a, const std::string& b) const { return kx::CompareNoCase(a, b) < 0; }
};

// Page name -> frame, kept as a window handle: a frame may go unregistered.
std::map<std::string, HWND, PageNameLess>& OpenPages()
{
    static std::map<std::string, HWND, PageNameLess> pages;
    return pages;
}

// Every live page frame, oldest first: the newest is the default page frame.
std::vector<CPageFrame*>& LiveFrames()
{
    static std::vector<CPageFrame*> frames;
    return frames;
}

}  // namespace

CPageFrame::CPageFrame() { LiveFrames().push_back(this); }

CPageFrame::~CPageFrame() { LeaveLiveFrames(); }

void CPageFrame::LeaveLiveFrames()
{
    auto& frames = LiveFrames();
    frames.erase(std::remove(frames.begin(), frames.end(), this), frames.end());
}

bool IsWindowOfClass(const CWnd* window, const char* className)
{
    for (const CRuntimeClass* rc = window ? window->GetRuntimeClass() : nullptr; rc; rc = rc->m_pBaseClass)
        if (std::string_view(rc->m_lpszClassName) == className)
            return true;
    return false;
}

// ---------------------------------------------------------------- open-page map
CPageFrame* FindOpenPage(const std::string& name)
{
    const auto it = OpenPages().find(name);
    return it == OpenPages().end() ? nullptr : DYNAMIC_DOWNCAST(CPageFrame, CWnd::FromHandle(it->second));
}

CPageFrame* RegisterOpenPage(const std::string& name, CPageFrame* frame)
{
    if (!frame)
        return nullptr;
    auto& pages = OpenPages();
    if (const auto taken = pages.find(name); taken != pages.end() && taken->second != frame->m_hWnd)
        return DYNAMIC_DOWNCAST(CPageFrame, CWnd::FromHandle(taken->second));
    const std::string& oldName = frame->GetPageInfo().name;
    if (!kx::EqualsNoCase(oldName, name)) {
        const auto old = pages.find(oldName);
        if (old != pages.end() && old->second == frame->m_hWnd)
            pages.erase(old);
    }
    pages.emplace(name, frame->m_hWnd);
    return frame;
}

int UnregisterOpenPage(const std::string& name) { return OpenPages().erase(name) ? 1 : 0; }

size_t OpenPageCount() { return OpenPages().size(); }

void ForgetOpenPages() { OpenPages().clear(); }

// ---------------------------------------------------------------- live frames
const std::vector<CPageFrame*>& AllChildFrames() { return LiveFrames(); }

CPageFrame* GetActiveChildFrame(CWnd* frame)
{
    CWnd* main = frame ? frame : AfxGetMainWnd();
    if (!main || !IsWindow(main->m_hWnd))
        return nullptr;
    if (auto* mdi = DYNAMIC_DOWNCAST(CMDIFrameWnd, main))
        if (auto* child = DYNAMIC_DOWNCAST(CPageFrame, mdi->MDIGetActive()))
            return child;
    return LiveFrames().empty() ? nullptr : LiveFrames().back();
}

int SwitchFocusView(CPageFrame* frame, CWnd* window) { return frame ? frame->SwitchFocusView(window) : 0; }

void FocusView(CWnd* view)
{
    if (!view)
        return;
    if (CWnd* inner = view->GetTopWindow(); inner && IsWindowOfClass(view, "CKxHtmlManView"))
        inner->SetFocus();
    view->SetFocus();
}

int CheckMarketMatch(CWnd* view, int kind, const StockCodeInfo* stock)
{
    if (kind != kMarketMatchKind || !view || !stock)
        return 1;
    auto* frame = DYNAMIC_DOWNCAST(CPageFrame, view->GetParent());
    const StockCodeInfo* current = frame ? frame->GetCurrentStock() : nullptr;
    if (!current)
        return 0;
    return (current->code.marketType & 0xF000) == (stock->code.marketType & 0xF000) ? 1 : 0;
}
