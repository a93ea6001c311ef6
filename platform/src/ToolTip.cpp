// Tool tips on QToolTip: the tip watches the help (tool tip) events of its
// tools' widgets, which Qt sends when the mouse rests, and shows the text.
// The control's own window stays hidden.
#include "kxplat/ToolTip.h"

#include <QHelpEvent>
#include <QToolTip>

#include <cstring>
#include <optional>
#include <vector>

#include "ControlPeer.h"

IMPLEMENT_DYNAMIC(CToolTipCtrl, CControlWnd)

namespace kx::controls {
namespace {

class ToolTipPeer final : public ControlPeer {
public:
    struct Tool {
        HWND window;
        UINT_PTR id = 0;
        std::optional<RECT> rect;  // client coordinates of the window
        std::string text;
        bool callback = false;
    };

    using ControlPeer::ControlPeer;

    std::vector<Tool> tools;
    bool active = true;
    int autopopMs = -1;

    // The pointer goes into the vector, so adding or deleting a tool makes it invalid. Use it at
    // once and don't keep it.
    Tool* Find(HWND window, UINT_PTR id)
    {
        for (Tool& tool : tools)
            if (tool.window == window && tool.id == id)
                return &tool;
        return nullptr;
    }

    void Watch(HWND window)
    {
        // Several tools may share one widget. Qt keeps a filter object once per watched object, so
        // repeated calls don't make the event arrive twice.
        if (QWidget* widget = KxWidgetOf(window))
            widget->installEventFilter(this);
    }

    void Hide()
    {
        // QToolTip shows one tip for the whole application. The flag keeps this control from
        // taking down a tip that another one put up.
        if (shown_)
            QToolTip::hideText();
        shown_ = false;
    }

private:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::ToolTip)
            return ControlPeer::eventFilter(watched, event);
        auto* help = static_cast<QHelpEvent*>(event);
        // Tools are tried in the order they were added, and the first one whose widget and
        // rectangle fit decides. A tool without a rectangle covers its whole window, so it hides
        // tools of that window added after it.
        for (const Tool& tool : tools) {
            QWidget* widget = KxWidgetOf(tool.window);
            if (widget != watched)
                continue;
            POINT point{help->globalPos().x(), help->globalPos().y()};
            ::ScreenToClient(tool.window, &point);
            // PtInRect leaves out the right and bottom edges: with a rectangle from 0 to 20, x =
            // 19 hits and x = 20 misses.
            if (tool.rect && !::PtInRect(&*tool.rect, point))
                continue;
            const std::string text = TextOf(tool);
            // Ends the search instead of trying the next tool, and falls through to Hide. The
            // event still counts as handled there, so the widget's own tool tip doesn't appear.
            if (!active || text.empty())
                break;
            QToolTip::showText(help->globalPos(), FromGbk(text), widget, QRect(), autopopMs);
            shown_ = true;
            return true;
        }
        Hide();
        return true;
    }

    std::string TextOf(const Tool& tool) const
    {
        if (!tool.callback)
            return tool.text;
        // Asks the control's parent for the text at the moment of showing. A tool with id 0 is
        // named by its window's id instead, and TTF_IDISHWND tells the parent so.
        NMTTDISPINFO info;
        info.uFlags = tool.id ? 0u : UINT(TTF_IDISHWND);
        info.hdr.hwndFrom = hwnd;
        info.hdr.idFrom = tool.id ? tool.id : UINT_PTR(tool.window.id);
        info.hdr.code = TTN_GETDISPINFO;
        ::SendMessage(::GetParent(hwnd), WM_NOTIFY, info.hdr.idFrom, reinterpret_cast<LPARAM>(&info));
        // No usable pointer came back, so the text is taken from szText, which may fill its array
        // without a NUL; strnlen stops at the array's end.
        if (!info.lpszText || info.lpszText == LPSTR_TEXTCALLBACK)
            return std::string(info.szText, strnlen(info.szText, sizeof(info.szText)));
        return info.lpszText;
    }

    UINT ColorMessage() const override { return 0; }

    bool shown_ = false;
};

ToolTipPeer* Peer(const CWnd* wnd) { return ControlPeer::As<ToolTipPeer>(wnd->m_hWnd); }

}  // namespace

std::unique_ptr<ControlPeer> MakeToolTipPeer(HWND hwnd, DWORD style) { return std::make_unique<ToolTipPeer>(hwnd, style); }

}  // namespace kx::controls

using kx::controls::Peer;

BOOL CToolTipCtrl::Create(CWnd* pParentWnd, DWORD dwStyle)
{
    return CreateControl("tooltips_class32", "", dwStyle & ~DWORD(WS_VISIBLE), CRect(0, 0, 0, 0), pParentWnd, 0);
}

BOOL CToolTipCtrl::AddTool(CWnd* pWnd, LPCSTR lpszText, LPCRECT lpRectTool, UINT_PTR nIDTool)
{
    auto* peer = Peer(this);
    if (!peer || !pWnd || !pWnd->m_hWnd || peer->Find(pWnd->m_hWnd, nIDTool))
        return FALSE;
    kx::controls::ToolTipPeer::Tool tool;
    tool.window = pWnd->m_hWnd;
    tool.id = nIDTool;
    if (lpRectTool)
        tool.rect = *lpRectTool;
    // LPSTR_TEXTCALLBACK is a marker and not an address, so it has to be recognised before the
    // pointer is read as text.
    tool.callback = lpszText == LPSTR_TEXTCALLBACK;
    tool.text = tool.callback || !lpszText ? "" : lpszText;
    peer->tools.push_back(tool);
    peer->Watch(pWnd->m_hWnd);
    return TRUE;
}

void CToolTipCtrl::DelTool(CWnd* pWnd, UINT_PTR nIDTool)
{
    if (auto* peer = Peer(this); peer && pWnd)
        std::erase_if(peer->tools, [&](const auto& t) { return t.window == pWnd->m_hWnd && t.id == nIDTool; });
}

void CToolTipCtrl::UpdateTipText(LPCSTR lpszText, CWnd* pWnd, UINT_PTR nIDTool)
{
    auto* peer = Peer(this);
    auto* tool = peer && pWnd ? peer->Find(pWnd->m_hWnd, nIDTool) : nullptr;
    if (!tool)
        return;
    tool->callback = lpszText == LPSTR_TEXTCALLBACK;
    tool->text = tool->callback || !lpszText ? "" : lpszText;
}

void CToolTipCtrl::SetToolRect(CWnd* pWnd, UINT_PTR nIDTool, LPCRECT lpRect)
{
    auto* peer = Peer(this);
    if (auto* tool = peer && pWnd ? peer->Find(pWnd->m_hWnd, nIDTool) : nullptr)
        tool->rect = lpRect ? std::optional<RECT>(*lpRect) : std::nullopt;
}

int CToolTipCtrl::GetToolCount() const { auto* p = Peer(this); return p ? int(p->tools.size()) : 0; }

void CToolTipCtrl::Activate(BOOL bActivate)
{
    if (auto* peer = Peer(this)) {
        peer->active = bActivate;
        if (!bActivate)
            peer->Hide();
    }
}

void CToolTipCtrl::SetDelayTime(DWORD dwDuration, int iTime)
{
    // Until this is set, autopopMs is -1, with which Qt picks the display time from the length of
    // the text.
    if (auto* peer = Peer(this); peer && iTime == TTDT_AUTOPOP)
        peer->autopopMs = int(dwDuration);
    // The resting time before a tip shows is the desktop's.
}

void CToolTipCtrl::RelayEvent(LPMSG lpMsg)
{
    if (!lpMsg)
        return;
    // Hovering reaches the peer through its event filter, so relayed messages serve just to take
    // the tip down on a button press.
    switch (lpMsg->message) {
    case WM_LBUTTONDOWN: case WM_RBUTTONDOWN: case WM_MBUTTONDOWN:
        Pop();
        break;
    default: break;
    }
}

void CToolTipCtrl::Pop()
{
    if (auto* peer = Peer(this))
        peer->Hide();
}
