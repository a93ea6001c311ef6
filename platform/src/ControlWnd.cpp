// CControlWnd and the peer machinery every standard control shares: the
// peer table, the widget kept over the client area, subclassing, control
// colours and the notifications to the parent.
#include "kxplat/ControlWnd.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QPalette>

#include <algorithm>
#include <map>
#include <strings.h>

#include "ControlPeer.h"
#include "GdiTable.h"
#include "PictureCodec.h"
#include "WidgetBackend.h"
#include "kxplat/Button.h"
#include "kxplat/ComboBox.h"
#include "kxplat/Edit.h"
#include "kxplat/ListBox.h"
#include "kxplat/ListCtrl.h"
#include "kxplat/DateTime.h"
#include "kxplat/HeaderCtrl.h"
#include "kxplat/HotKeyCtrl.h"
#include "kxplat/RichEdit.h"
#include "kxplat/ScrollBar.h"
#include "kxplat/Slider.h"
#include "kxplat/SpinButton.h"
#include "kxplat/Progress.h"
#include "kxplat/Static.h"
#include "kxplat/TabCtrl.h"
#include "kxplat/ToolTip.h"
#include "kxplat/TreeCtrl.h"
#include "kxplat/Text.h"

LRESULT KxCallWindowProc(CWnd* wnd, UINT message, WPARAM wParam, LPARAM lParam, bool fromOtherThread);

namespace kx::controls {
namespace {

// GUI thread only, like the windows they serve.
std::map<uint32_t, std::unique_ptr<ControlPeer>>& Peers()
{
    // Never freed, so no peer destructor, which deletes a widget, runs from this table during
    // static destruction at exit.
    static auto* peers = new std::map<uint32_t, std::unique_ptr<ControlPeer>>;
    return *peers;
}

// The object that subclassed a control, by handle.
std::map<uint32_t, CControlWnd*>& Subclassers()
{
    static auto* subclassers = new std::map<uint32_t, CControlWnd*>;
    return *subclassers;
}

// Null means that the control's own object handles it alone; the message and reflection code below
// depends on that difference.
CControlWnd* SubclasserOf(HWND hwnd)
{
    const auto it = Subclassers().find(hwnd.id);
    return it == Subclassers().end() ? nullptr : it->second;
}

// One control kind: the window class name, the maker of its peer and the maker of its C++ object.
struct ControlClass {
    const char* name;
    std::unique_ptr<ControlPeer> (*makePeer)(HWND, DWORD);
    CControlWnd* (*makeObject)();
};

template <class T>
CControlWnd* New() { return new T; }

// A class without a row here gets no peer from MakePeer and is refused by CreateControl and
// CreateByClass.
const ControlClass kClasses[] = {
    {"Button", MakeButtonPeer, New<CButton>},
    {"Static", MakeStaticPeer, New<CStatic>},
    {"Edit", MakeEditPeer, New<CEdit>},
    {"ComboBox", MakeComboBoxPeer, New<CComboBox>},
    {"ListBox", MakeListBoxPeer, New<CListBox>},
    {"SysListView32", MakeListCtrlPeer, New<CListCtrl>},
    {"SysTreeView32", MakeTreeCtrlPeer, New<CTreeCtrl>},
    {"SysTabControl32", MakeTabCtrlPeer, New<CTabCtrl>},
    {"ScrollBar", MakeScrollBarPeer, New<CScrollBar>},
    {"msctls_updown32", MakeSpinButtonPeer, New<CSpinButtonCtrl>},
    {"msctls_progress32", MakeProgressPeer, New<CProgressCtrl>},
    {"msctls_trackbar32", MakeSliderPeer, New<CSliderCtrl>},
    {"SysDateTimePick32", MakeDateTimePeer, New<CDateTimeCtrl>},
    {"SysHeader32", MakeHeaderCtrlPeer, New<CHeaderCtrl>},
    {"RichEdit20A", MakeRichEditPeer, New<CRichEditCtrl>},
    {"tooltips_class32", MakeToolTipPeer, New<CToolTipCtrl>},
    {"msctls_hotkey32", MakeHotKeyPeer, New<CHotKeyCtrl>},
};

// Case is ignored, so "BUTTON" finds the "Button" row.
const ControlClass* FindClass(const char* name)
{
    if (!name)
        return nullptr;
    for (const ControlClass& c : kClasses)
        if (strcasecmp(c.name, name) == 0)
            return &c;
    return nullptr;
}

uint64_t NextSequence()
{
    static uint64_t next = 0;
    return ++next;
}

// The control's own state: made by its default WM_CREATE handling, so an
// object's OnCreate can use the control once the default has run.
void AttachNewPeer(HWND hwnd, const char* className, const char* text, DWORD style)
{
    // The text goes in before the peer is registered, so the peer is complete by the time Of can
    // find it.
    if (auto peer = MakePeer(className, hwnd, style)) {
        peer->InitText(text ? text : "");
        ControlPeer::Attach(std::move(peer));
    }
}

}  // namespace

// The dynamic_cast gives null when the window's object is not a control object.
CControlWnd* SpeakingObject(HWND hwnd)
{
    if (CControlWnd* subclasser = SubclasserOf(hwnd))
        return subclasser;
    return dynamic_cast<CControlWnd*>(CWnd::FromHandle(hwnd));
}

ControlPeer::ControlPeer(HWND hwnd, DWORD style) : hwnd(hwnd), style(style), sequence(NextSequence()) {}

// The host widget may have deleted the view already as its child; the QPointer is null then and
// the delete does nothing.
ControlPeer::~ControlPeer() { delete view_.data(); }

ControlPeer* ControlPeer::Of(HWND hwnd)
{
    const auto it = Peers().find(hwnd.id);
    return it == Peers().end() ? nullptr : it->second.get();
}

// The table takes ownership. Storing under a handle that already has a peer deletes the old peer,
// and its widget with it.
void ControlPeer::Attach(std::unique_ptr<ControlPeer> peer)
{
    const HWND hwnd = peer->hwnd;
    Peers()[hwnd.id] = std::move(peer);
}

// Erasing the entry deletes the peer, so pointers obtained from Of are dead afterwards. A handle
// without a peer is ignored.
void ControlPeer::Detach(HWND hwnd) { Peers().erase(hwnd.id); }

void ControlPeer::InitText(const std::string& gbk)
{
    // While this is set, Command and Notify send nothing, so a widget's change signal raised by
    // SetText does not reach the parent as if the user had typed.
    initializing_ = true;
    SetText(gbk);
    initializing_ = false;
}

void ControlPeer::Command(UINT code) const
{
    if (!initializing_)
        KxNotifyParent(hwnd, code);
}

LRESULT ControlPeer::Notify(NMHDR& header, UINT code) const
{
    return initializing_ ? 0 : KxNotifyParent(hwnd, header, code);
}

UINT ControlPeer::id() const { return UINT(::GetDlgCtrlID(hwnd)); }

// Called with null, or for a window without a widget, it stores the pointer and installs no
// filters; the functions that use view_ therefore test it first.
void ControlPeer::SetView(QWidget* view)
{
    QWidget* host = KxWidgetOf(hwnd);
    view_ = view;
    if (!host || !view)
        return;
    view->setParent(host);
    host->installEventFilter(this);
    // The filters go in before show(), whose Polish and Show events make eventFilter ask the
    // parent for colours. The filter on the host is what makes the view follow later size changes.
    view->installEventFilter(this);
    Layout();
    // Needed even under a visible host, because setParent leaves a widget hidden.
    view->show();
    // Child windows of the control (a tab control's pages, a tree's label
    // edit) lie over its own widget.
    view->lower();
}

void ControlPeer::Layout()
{
    const auto* backend = kx::gui::WidgetBackend::Of(hwnd);
    if (view_ && backend)
        view_->setGeometry(backend->clientInWindow());
}

// Runs the WM_CTLCOLOR exchange against a memory DC made for this call: the handler sets the text
// colour on the DC and returns a brush for the background. The parent is asked first, then the
// control itself through the reflected message. If neither answers with a known brush, the palette
// stays as it was, text colour included.
void ControlPeer::ApplyParentColors()
{
    if (!view_)
        return;
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    LRESULT answer = ::SendMessage(::GetParent(hwnd), ColorMessage(), WPARAM(dc.GetSafeHdc().id), LPARAM(hwnd.id));
    // A parent that leaves the colours lets the control choose its own.
    if (!answer)
        answer = ::SendMessage(hwnd, WM_REFLECT_BASE + ColorMessage(), WPARAM(dc.GetSafeHdc().id), LPARAM(hwnd.id));
    const auto brush = kxdraw::FindAs<kxdraw::BrushObject>(HBRUSH(uint32_t(answer)));
    if (!brush)
        return;
    QPalette palette = view_->palette();
    // A hollow brush leaves the background as it is: only the text takes the colour.
    const bool hollow = brush->log.lbStyle == BS_NULL;
    // Three roles are set because widgets differ in which one they paint as background; the text
    // roles below follow the same pattern.
    if (!hollow) {
        const QColor back = kxdraw::ToQColor(brush->log.lbColor);
        for (QPalette::ColorRole role : {QPalette::Window, QPalette::Base, QPalette::Button})
            palette.setColor(role, back);
    }
    const QColor text = kxdraw::ToQColor(dc.GetTextColor());
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(role, text);
    // The question is asked on Polish and on each Show, so an answer that changes nothing stops
    // here instead of setting the widget's palette again.
    if (palette == view_->palette())
        return;
    view_->setAutoFillBackground(!hollow);
    view_->setPalette(palette);
}

// Watches two widgets: the host for changes of size, the view for the moments when it needs its
// colours. It returns false so that both widgets still process their events normally.
bool ControlPeer::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == KxWidgetOf(hwnd) && (event->type() == QEvent::Resize || event->type() == QEvent::Show))
        Layout();
    if (watched == view_ && event->type() == QEvent::Polish)
        ApplyParentColors();
    if (watched == view_ && event->type() == QEvent::Show)
        ApplyParentColors();
    return false;
}

bool ControlPeer::FocusOnPress(const QEvent& event) const
{
    // A local copy, because SetFocus runs message handlers that may destroy the control and this
    // peer. After that call no member may be touched until IsWindow has confirmed that the control
    // still exists.
    const HWND self = hwnd;
    if (event.type() != QEvent::MouseButtonPress || ::GetFocus() == self)
        return true;
    ::SetFocus(self);
    if (!::IsWindow(self))
        return false;
    // The widget keeps the keyboard the press gave it, so the desktop's keys
    // and typed text still reach it whole.
    if (view_ && (view_->focusPolicy() & Qt::ClickFocus))
        view_->setFocus(Qt::MouseFocusReason);
    return true;
}

// Base handling for text and font. Returning false after doing work is deliberate: for WM_SETTEXT
// and WM_SETFONT the widget is updated and the window's default handling still runs. An override
// that leaves these messages to the base must pass them on here, or the widget misses them.
bool ControlPeer::Handle(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    switch (message) {
    case WM_SETTEXT:
        SetText(reinterpret_cast<const char*>(lParam) ? reinterpret_cast<const char*>(lParam) : "");
        return false;  // the window keeps it too
    case WM_GETTEXT:
        // wParam is the buffer size with the terminator included, which CopyText respects. Without
        // a text from the widget, the window answers from its own copy.
        if (const auto text = Text()) {
            *result = CopyText(*text, reinterpret_cast<char*>(lParam), size_t(wParam));
            return true;
        }
        return false;
    case WM_GETTEXTLENGTH:
        // Counted in GBK bytes without the terminator, so a two-byte character counts as 2.
        if (const auto text = Text()) {
            *result = LRESULT(text->size());
            return true;
        }
        return false;
    case WM_SETFONT:
        // A handle that is no known font leaves the widget's font alone. FontChanged comes after
        // setFont so that a refit measures with the new font.
        if (const auto font = kxdraw::FindAs<kxdraw::FontObject>(HFONT(uint32_t(wParam))); font && view_) {
            view_->setFont(font->font());
            FontChanged();
        }
        return false;
    default:
        return false;
    }
}

std::unique_ptr<ControlPeer> MakePeer(const char* className, HWND hwnd, DWORD style)
{
    const ControlClass* c = FindClass(className);
    return c ? c->makePeer(hwnd, style) : nullptr;
}

QIcon ImageListIcon(HIMAGELIST images, int index)
{
    if (!images || index < 0 || index >= ImageList_GetImageCount(images))
        return QIcon();
    // ImageList_GetIcon makes a new icon that the caller owns, so it is destroyed once its picture
    // is in the pixmap.
    const HICON icon = ImageList_GetIcon(images, index, ILD_NORMAL);
    QIcon result(QPixmap::fromImage(kxdraw::IconImage(icon)));
    DestroyIcon(icon);
    return result;
}

// Called once per WM_CHAR byte, with leadByte kept by the caller between calls and starting at 0.
// The bytes 0xC4, 0xE3 give nothing on the first call and one Chinese character on the second.
std::optional<TypedKey> TypedByte(WPARAM code, char& leadByte)
{
    if (code > 0xFF)
        return std::nullopt;
    const char byte = char(code);
    // Tested before the lead-byte range, because a trail byte can lie in that range as well. The
    // exchange clears the waiting byte, so the next call starts a new character.
    if (leadByte)
        return TypedKey{Qt::Key_unknown, FromGbk(std::string{std::exchange(leadByte, 0), byte})};
    // Lead bytes run from 0x81 to 0xFE.
    if (uint8_t(byte) >= 0x81 && uint8_t(byte) != 0xFF) {
        leadByte = byte;
        return std::nullopt;
    }
    if (code == VK_BACK || code == VK_RETURN)
        return TypedKey{code == VK_BACK ? Qt::Key_Backspace : Qt::Key_Return, QString()};
    // Control codes such as Tab (0x09) or Escape (0x1B), and 0x7F, type nothing.
    if (uint8_t(byte) >= 0x20 && byte != 0x7F)
        return TypedKey{Qt::Key_unknown, QString(QChar(byte))};
    return std::nullopt;
}

QString FromGbk(const std::string& gbk) { return QString::fromStdString(kx::GbkToUtf8(gbk)); }
std::string ToGbk(const QString& text) { return kx::Utf8ToGbk(text.toStdString()); }

int CopyText(const std::string& text, char* buffer, size_t size)
{
    // The zero test also protects size - 1 below, which would wrap round to a huge value.
    if (!buffer || size == 0)
        return 0;
    // Whole characters only: a GBK lead byte is 0x81..0xFE, and a digit after
    // it marks a four-byte sequence.
    size_t end = 0;
    while (end < text.size()) {
        // A lead byte that ends the text has no partner and counts as a single byte.
        size_t length = 1;
        if (BYTE(text[end]) >= 0x81 && end + 1 < text.size())
            length = (BYTE(text[end + 1]) >= 0x30 && BYTE(text[end + 1]) <= 0x39) ? 4 : 2;
        // One byte is kept for the terminator. For a text of one ASCII letter and one two-byte
        // character, a buffer of 3 takes just the letter (1 + 2 > 2) and the result is 1; a buffer
        // of 4 takes all 3 bytes.
        if (end + length > size - 1)
            break;
        end += length;
    }
    std::copy_n(text.data(), end, buffer);
    buffer[end] = '\0';
    return int(end);
}

}  // namespace kx::controls

using kx::controls::ControlPeer;

// ------------------------------------------------------------------ CControlWnd

IMPLEMENT_DYNAMIC(CControlWnd, CWnd)

CControlWnd::~CControlWnd()
{
    // A subclassing object only lets go of the control, whose window lives on with its own object.
    // Only the window's own object takes the window down with it.
    if (m_hWnd && kx::controls::SubclasserOf(m_hWnd) == this) {
        UnsubclassWindow();
    } else if (m_hWnd && FromHandle(m_hWnd) == this && ::IsWindow(m_hWnd)) {
        // The window goes with its object, as in CWnd's destructor, but while
        // the control's own handling still runs, so that its peer (and the
        // filters the peer put on the widgets) goes with it.
        m_autoDelete = false;
        // With m_autoDelete off, PostNcDestroy does not delete this object a second time while its
        // destructor is running.
        DestroyWindow();
    }
}

BOOL CControlWnd::CreateControl(LPCSTR lpszClassName, LPCSTR lpszText, DWORD dwStyle, const RECT& rect,
                                CWnd* pParentWnd, UINT nID, DWORD dwExStyle)
{
    if (!kx::controls::FindClass(lpszClassName) || !pParentWnd)
        return FALSE;
    // WM_CREATE is handled inside this call, and DefWindowProc normally attaches the peer there.
    if (!CWnd::CreateEx(dwExStyle, lpszClassName, lpszText, dwStyle | WS_CHILD, rect, pParentWnd, nID))
        return FALSE;
    // A WM_CREATE handler that left out the default handling made none.
    if (!ControlPeer::Of(m_hWnd))
        kx::controls::AttachNewPeer(m_hWnd, lpszClassName, lpszText, dwStyle | WS_CHILD);
    return TRUE;
}

CControlWnd* CControlWnd::CreateByClass(LPCSTR lpszClassName, LPCSTR lpszText, DWORD dwStyle, const RECT& rect,
                                        CWnd* pParentWnd, UINT nID, DWORD dwExStyle)
{
    const auto* c = kx::controls::FindClass(lpszClassName);
    if (!c)
        return nullptr;
    CControlWnd* control = c->makeObject();
    // The window now owns the object: PostNcDestroy deletes it, so callers must not delete the
    // returned pointer or use it after the window is destroyed.
    control->m_autoDelete = true;
    // The name is taken from the table, so the window gets the table's spelling whatever case the
    // caller used.
    if (!control->CreateControl(c->name, lpszText, dwStyle, rect, pParentWnd, nID, dwExStyle)) {
        delete control;
        return nullptr;
    }
    return control;
}

// Fails if this object already has a window, if the window is no control with a peer, or if
// another object has subclassed it: a control has one subclasser at most. The control's own object
// stays in place and hands messages over in its WindowProc.
BOOL CControlWnd::SubclassWindow(HWND hWnd)
{
    if (m_hWnd || !ControlPeer::Of(hWnd) || kx::controls::SubclasserOf(hWnd))
        return FALSE;
    m_hWnd = hWnd;
    kx::controls::Subclassers()[hWnd.id] = this;
    // Comes last, so an override can already use m_hWnd and receive the control's messages.
    PreSubclassWindow();
    return TRUE;
}

// For a control that paints itself: with the peer's widget hidden, the window's own painting
// beneath it becomes visible. The peer stays and goes on answering messages.
void CControlWnd::ShowOwnFace()
{
    if (ControlPeer* peer = ControlPeer::Of(m_hWnd); peer && peer->view())
        peer->view()->hide();
    Invalidate(TRUE);
}

// Asks for the colours again outside the widget's Polish and Show events, for example after the
// parent's answer has changed. Does nothing for a window without a peer.
void KxRefreshControlColors(HWND control)
{
    if (kx::controls::ControlPeer* peer = kx::controls::ControlPeer::Of(control))
        peer->ApplyParentColors();
}

BOOL CControlWnd::SubclassDlgItem(UINT nID, CWnd* pParent)
{
    return pParent ? SubclassWindow(::GetDlgItem(pParent->m_hWnd, int(nID))) : FALSE;
}

// Returns a null handle and changes nothing when this object is not the subclasser. The window
// itself is not destroyed.
HWND CControlWnd::UnsubclassWindow()
{
    const HWND hwnd = m_hWnd;
    if (kx::controls::SubclasserOf(hwnd) != this)
        return HWND();
    kx::controls::Subclassers().erase(hwnd.id);
    m_hWnd = HWND();
    return hwnd;
}

// The subclassing object is offered the notification first, and the control's own object sees it
// only if that one did not handle it. The CWnd:: call skips this override and goes straight to the
// base handling.
BOOL CControlWnd::ReflectNotify(AFX_NOTIFY& notify)
{
    CControlWnd* subclasser = kx::controls::SubclasserOf(m_hWnd);
    if (subclasser && subclasser != this && subclasser->CWnd::ReflectNotify(notify))
        return TRUE;
    return CWnd::ReflectNotify(notify);
}

// Same order as in ReflectNotify: subclasser first, then the control's own object.
BOOL CControlWnd::ReflectCommand(UINT nCode)
{
    CControlWnd* subclasser = kx::controls::SubclasserOf(m_hWnd);
    if (subclasser && subclasser != this && subclasser->CWnd::ReflectCommand(nCode))
        return TRUE;
    return CWnd::ReflectCommand(nCode);
}

// A message enters through the control's own object, which passes it to the subclasser if there is
// one. What the subclasser leaves comes back through DefWindowProc to the own object, then to the
// peer, then to CWnd.
LRESULT CControlWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Copied first, because handling the message may clear m_hWnd.
    const HWND hwnd = m_hWnd;
    CControlWnd* subclasser = kx::controls::SubclasserOf(hwnd);
    LRESULT result = 0;
    if (subclasser && subclasser != this)
        result = KxCallWindowProc(subclasser, message, wParam, lParam, false);
    else
        result = CWnd::WindowProc(message, wParam, lParam);
    // Cleanup waits until the message has been handled, so the peer still serves handlers during
    // WM_NCDESTROY. Only the window's own object does it. Unsubclassing clears the other object's
    // m_hWnd, so that its destructor finds no window to release.
    if (message == WM_NCDESTROY && FromHandle(hwnd) == this) {
        if (subclasser && subclasser != this)
            subclasser->UnsubclassWindow();
        ControlPeer::Detach(hwnd);
    }
    return result;
}

LRESULT CControlWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    const HWND hwnd = m_hWnd;
    // A subclassing object passes on to the control's own object.
    if (auto* owner = dynamic_cast<CControlWnd*>(FromHandle(hwnd)); owner && owner != this)
        return owner->DefWindowProc(message, wParam, lParam);
    // The peer is made here, before the lookup below, so WM_CREATE already reaches it. The class,
    // text and style come from the CREATESTRUCT.
    if (message == WM_CREATE && !ControlPeer::Of(m_hWnd)) {
        const auto* cs = reinterpret_cast<const CREATESTRUCT*>(lParam);
        kx::controls::AttachNewPeer(m_hWnd, cs->lpszClass, cs->lpszName, DWORD(cs->style));
    }
    LRESULT result = 0;
    if (ControlPeer* peer = ControlPeer::Of(hwnd); peer && peer->Handle(message, wParam, lParam, &result))
        return result;
    // A click may have closed the control's dialog, and this object with it.
    if (!::IsWindow(hwnd))
        return result;
    return CWnd::DefWindowProc(message, wParam, lParam);
}

void CControlWnd::PostNcDestroy()
{
    // Nothing may touch the object after this.
    if (m_autoDelete)
        delete this;
}

// ------------------------------------------------------------------ scroll bars

namespace {

// A window that is no scrolling control shows its standard bars by its styles.
BOOL ShowStandardScrollBar(HWND hwnd, int bar, BOOL show)
{
    auto* b = kx::gui::WidgetBackend::Of(hwnd);
    if (!b)
        return FALSE;
    // SB_BOTH satisfies both tests and gives both bits; SB_VERT gives WS_VSCROLL alone.
    const DWORD bits = (bar == SB_HORZ || bar == SB_BOTH ? DWORD(WS_HSCROLL) : 0u) |
                       (bar == SB_VERT || bar == SB_BOTH ? DWORD(WS_VSCROLL) : 0u);
    b->style = show ? (b->style | bits) : (b->style & ~bits);
    return TRUE;
}

}  // namespace

// A control whose widget is a scroll area has its bars switched by scroll bar policy; other
// windows fall back to their style bits.
BOOL ShowScrollBar(HWND hwnd, int bar, BOOL show)
{
    const auto* peer = kx::controls::ControlPeer::Of(hwnd);
    auto* area = peer ? qobject_cast<QAbstractScrollArea*>(peer->view()) : nullptr;
    if (!area)
        return ShowStandardScrollBar(hwnd, bar, show);
    // Both policies are absolute: after this call the bar no longer comes and goes with the size
    // of the content.
    const Qt::ScrollBarPolicy policy = show ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff;
    if (bar == SB_HORZ || bar == SB_BOTH)
        area->setHorizontalScrollBarPolicy(policy);
    if (bar == SB_VERT || bar == SB_BOTH)
        area->setVerticalScrollBarPolicy(policy);
    return TRUE;
}

// ------------------------------------------------------------------ notifications

void KxNotifyParent(HWND control, UINT code)
{
    ::SendMessage(::GetParent(control), WM_COMMAND, MAKEWPARAM(::GetDlgCtrlID(control), int(code)),
                  LPARAM(control.id));
}

// The header is usually the first member of a larger notification structure, which the parent
// reaches by casting lParam. The send is synchronous, so a structure on the caller's stack lives
// long enough, and the parent can write answers into it.
LRESULT KxNotifyParent(HWND control, NMHDR& header, UINT code)
{
    header.hwndFrom = control;
    header.idFrom = UINT_PTR(::GetDlgCtrlID(control));
    header.code = code;
    return ::SendMessage(::GetParent(control), WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&header));
}
