// The editing view of the HTML engine and its edit surface. The surface
// shows the document laid out as rich text and turns keys into the
// document's DOM operations.
#include "kxplat/HtmlEditView.h"

#include <QApplication>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QWidget>

#include <algorithm>

#include "HtmlBrowser.h"
#include "WidgetBackend.h"
#include "kxplat/FileSystem.h"
#include "kxplat/Input.h"
#include "kxplat/Text.h"

IMPLEMENT_DYNAMIC(CHtmlEditView, CView)

namespace kx::html {
namespace {

// Posted to the view when a requested navigation has completed.
constexpr UINT kEditViewNavigateComplete = WM_APP + 0x3E1;
// Has to equal kCmdPaste in HtmlEditCommands.cpp, because OnCommand passes it straight to Exec.
constexpr UINT kEditPasteCommand = 26;
// Holds a text run's index into m_nodes. Qt leaves the numbers from UserProperty upwards to
// applications.
constexpr int kSurfaceNodeProperty = QTextFormat::UserProperty + 0x4B5;

// A window whose one child fills it: the engine's outer windows.
class FillingWnd final : public CWnd {
public:
    void OnSize(UINT type, int cx, int cy) override
    {
        CWnd::OnSize(type, cx, cy);
        // The first sizing can come before the child has been created.
        if (CWnd* child = GetWindow(GW_CHILD))
            child->MoveWindow(0, 0, cx, cy, TRUE);
    }
};

}  // namespace

// The window that takes the input. Keys and clicks change the EditDocument of the view, and the
// canvas is then laid out again from the DOM; nothing is edited in the canvas itself. A hook may
// stand in front of the window procedure.
class EditSurface final : public CWnd {
public:
    explicit EditSurface(CHtmlEditView& view) : m_view(view) {}

    // On failure the window may already exist, so the caller has to destroy it. The canvas and the
    // caret have Qt parents, which delete them, and m_canvas stays null until it is made.
    bool CreateIn(CWnd& parent, const RECT& rect)
    {
        if (!Create("Internet Explorer_Server", "", WS_CHILD | WS_VISIBLE | WS_TABSTOP, rect, &parent, 0))
            return false;
        QWidget* widget = KxWidgetOf(GetSafeHwnd());
        if (!widget)
            return false;
        // The canvas only shows; keys and clicks stay with the surface window.
        m_canvas = new QTextBrowser(widget);
        m_canvas->setFocusPolicy(Qt::NoFocus);
        m_canvas->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_canvas->setFrameShape(QFrame::NoFrame);
        PlaceCanvas();
        m_canvas->show();
        // A child of the viewport, because cursorRect answers in viewport coordinates.
        m_caret = new QWidget(m_canvas->viewport());
        m_caret->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_caret->setStyleSheet(QStringLiteral("background: black"));
        m_caret->hide();
        return true;
    }

    // Shows the caret where the selection collapses, in design mode.
    void PlaceCaret()
    {
        // Works from the positions of the last layout, so it has to run after Show when the
        // document has changed. A selection with an extent, a node that was not laid out or a
        // document out of design mode hides the caret.
        if (!m_caret)
            return;
        const EditRange& selection = Document().Selection();
        const int position = selection.kind == RangeKind::Text && selection.IsCollapsed() && Editable()
                                 ? PositionOf(selection.start)
                                 : -1;
        if (position < 0) {
            m_caret->hide();
            return;
        }
        QTextCursor cursor(m_canvas->document());
        cursor.setPosition(position);
        const QRect rect = m_canvas->cursorRect(cursor);
        m_caret->setGeometry(rect.x(), rect.y(), 1, std::max(rect.height(), 12));
        m_caret->show();
    }

    // Rebuilds the canvas from the DOM. It has to run after each change that can remove nodes,
    // because m_nodes holds plain pointers into the tree.
    void Show(Document& document)
    {
        if (!m_canvas)
            return;
        const Layout layout = BuildLayout(document, [](const std::string&, std::string&) { return false; });
        QTextDocument* text = m_canvas->document();
        text->clear();
        text->setDefaultFont(QApplication::font());
        // Has to come before setHtml: Qt applies the default style sheet to HTML inserted
        // afterwards, not to what is already there.
        text->setDefaultStyleSheet(QString::fromStdString(layout.styleSheet));
        text->setHtml(QString::fromStdString(layout.richText));
        m_nodes = layout.nodes;
        // A click finds its text node by the runs' properties.
        MarkersToNodeProperty(text, kSurfaceNodeProperty);
        // Last, since PositionOf needs both the new m_nodes and the marked runs.
        PlaceCaret();
    }

    // The document position of a point in a text node; -1 when it is not laid out.
    int PositionOf(const EditPoint& point) const
    {
        if (!point.node || point.node->IsElement())
            return -1;
        const auto found = std::find(m_nodes.begin(), m_nodes.end(), point.node);
        if (found == m_nodes.end())
            return -1;
        const int index = int(found - m_nodes.begin());
        for (QTextBlock block = m_canvas->document()->begin(); block.isValid(); block = block.next())
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const QTextFragment fragment = it.fragment();
                // A run without the property reads as 0 and would pass for node 0, so hasProperty
                // is asked as well.
                if (fragment.charFormat().property(kSurfaceNodeProperty).toInt() != index ||
                    !fragment.charFormat().hasProperty(kSurfaceNodeProperty))
                    continue;
                // Offsets in the DOM count GBK bytes while Qt counts UTF-16 units: offset 4 in a
                // text that starts with two Chinese characters is 2 units. The minimum keeps the
                // result within the run.
                const std::string before = point.node->Text().substr(0, point.offset);
                const int characters = int(GbkToUtf16(before).size());
                return fragment.position() + std::min(characters, fragment.length());
            }
        return -1;
    }

    // The point of the text under a client point; no node outside text.
    EditPoint PointAt(CPoint point) const
    {
        if (!m_canvas)
            return {};
        // Client coordinates are first moved by the client area's place in the window and then
        // mapped to the viewport, which is what cursorForPosition expects.
        QPoint inWidget(point.x, point.y);
        if (const auto* backend = gui::WidgetBackend::Of(this))
            inWidget += backend->clientInWindow().topLeft();
        const QPoint at = m_canvas->viewport()->mapFrom(m_canvas->parentWidget(), inWidget);
        const int position = m_canvas->cursorForPosition(at).position();
        const QTextBlock block = m_canvas->document()->findBlock(position);
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QVariant index = fragment.charFormat().property(kSurfaceNodeProperty);
            // Both ends count: a run at position 10 with length 5 takes 10 to 15, so a click
            // behind its last character still finds it. Where two runs meet, the earlier one wins.
            if (!index.isValid() || position < fragment.position() ||
                position > fragment.position() + fragment.length() || size_t(index.toInt()) >= m_nodes.size())
                continue;
            Node* node = m_nodes[size_t(index.toInt())];
            const QString before = fragment.text().left(position - fragment.position());
            // The way back from PositionOf: the characters before the click are turned into GBK to
            // count bytes. The laid-out text can differ from the node's, so the offset is limited
            // to the node's length.
            const size_t offset = std::min(Utf16ToGbk(before.toStdU16String()).size(), node->Text().size());
            return {node, offset};
        }
        return {};
    }

    bool Snapshot(const std::string& pngPath) const
    {
        QWidget* widget = KxWidgetOf(GetSafeHwnd());
        return widget && widget->grab().save(QString::fromStdString(ResolveNativePath(pngPath)), "PNG");
    }

    // One hook at a time: a second is refused until the first has been removed by passing null.
    // The surface does not own the hook.
    bool Hook(KxEditSurfaceHook* hook)
    {
        if (hook && m_hook)
            return false;
        m_hook = hook;
        return true;
    }

    // Goes past the hook to the default handling. A hook passes messages on through this; sending
    // them to WindowProc would bring them back to the hook.
    LRESULT OwnProc(UINT message, WPARAM wParam, LPARAM lParam) { return CWnd::WindowProc(message, wParam, lParam); }

    BOOL PreTranslateMessage(MSG* pMsg) override { return m_hook ? m_hook->PreTranslateSurfaceMessage(pMsg) : FALSE; }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        return m_hook ? m_hook->SurfaceWindowProc(message, wParam, lParam) : OwnProc(message, wParam, lParam);
    }

    void OnSize(UINT type, int cx, int cy) override
    {
        CWnd::OnSize(type, cx, cy);
        PlaceCanvas();
    }

    void OnNcDestroy() override
    {
        // The member is cleared before the call, so whatever messages follow no longer reach the
        // hook.
        if (m_hook)
            std::exchange(m_hook, nullptr)->OnSurfaceDestroyed();
        CWnd::OnNcDestroy();
    }

    void OnLButtonDown(UINT, CPoint point) override
    {
        SetFocus();
        m_anchor = PointAt(point);
        // Outside text the selection stays as it was, and with no anchor node a drag does nothing.
        if (m_anchor.node && Document().Contains(*m_anchor.node)) {
            Document().SetCaret(*m_anchor.node, m_anchor.offset);
            PlaceCaret();
            // With the capture, moves and the release still arrive when the mouse leaves the
            // window.
            SetCapture();
            m_view.OnUpdateUI();
        }
    }

    void OnMouseMove(UINT flags, CPoint point) override
    {
        const EditPoint end = (flags & MK_LBUTTON) && m_anchor.node ? PointAt(point) : EditPoint();
        if (end.node && Document().Contains(*end.node)) {
            // The anchor stays fixed while the end follows the mouse. OnUpdateUI waits for the
            // button to be released.
            Document().SelectText(m_anchor, end);
            PlaceCaret();
        }
    }

    void OnLButtonUp(UINT, CPoint) override
    {
        if (GetCapture() == this)
            ReleaseCapture();
        // Without an anchor a later move cannot extend the old selection.
        m_anchor = {};
        m_view.OnUpdateUI();
    }

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        // Paste arrives as a command, also from the keyboard, so a hook sees WM_COMMAND and can
        // handle the paste itself.
        if (LOWORD(wParam) == kEditPasteCommand && Editable())
            return Changed(Document().Exec(kEditPasteCommand, {})) ? TRUE : FALSE;
        return CWnd::OnCommand(wParam, lParam);
    }

    void OnKeyDown(UINT key, UINT repeat, UINT flags) override
    {
        // Outside design mode the keys go to the base class and leave the document alone.
        if (!Editable())
            return CWnd::OnKeyDown(key, repeat, flags);
        EditDocument& document = Document();
        const bool control = GetKeyState(VK_CONTROL) < 0;
        switch (key) {
        case VK_RETURN: Changed(document.InsertParagraphBreak()); return;
        case VK_BACK: Changed(document.DeleteBackward()); return;
        case VK_DELETE: Changed(document.DeleteForward()); return;
        case VK_LEFT:
        case VK_RIGHT:
            // Shift extends the selection. The text has not changed, so moving the caret is enough
            // and no new layout is needed.
            if (document.MoveCaret(key == VK_RIGHT ? 1 : -1, GetKeyState(VK_SHIFT) < 0)) {
                PlaceCaret();
                m_view.OnUpdateUI();
            }
            return;
        default: break;
        }
        // Plain characters are left to OnChar, which inserts them.
        if (!control)
            return;
        // The engine's own shortcuts; the editor's come before them through its hook.
        switch (key) {
        case 'A': Changed(document.Exec(31, {})); break;
        // Copying changes nothing, so unlike its neighbours it skips Changed and the new layout.
        case 'C': document.Exec(15, {}); break;
        case 'X': Changed(document.Exec(16, {})); break;
        case 'V': SendMessage(WM_COMMAND, kEditPasteCommand, 0); break;
        case 'Z': Changed(document.Exec(43, {})); break;
        case 'Y': Changed(document.Exec(29, {})); break;
        default: break;
        }
    }

    void OnChar(UINT ch, UINT repeat, UINT flags) override
    {
        if (!Editable() || GetKeyState(VK_CONTROL) < 0)
            return CWnd::OnChar(ch, repeat, flags);
        // A double-byte character comes as its lead byte, then its trail byte.
        const auto byte = static_cast<unsigned char>(ch & 0xFF);
        // The bytes D6 and D0 arrive in two calls: the first is held back, the second completes
        // the character, and both are inserted together. The held byte is cleared first, so the
        // next call starts afresh.
        if (m_leadByte) {
            const char text[] = {char(m_leadByte), char(byte), 0};
            m_leadByte = 0;
            Changed(Document().InsertText(text));
        } else if (IsLeadByte(byte)) {
            // Control characters match neither this branch nor the next, so Enter and Backspace,
            // already handled in OnKeyDown, insert nothing here.
            m_leadByte = byte;
        } else if (byte >= 0x20 && byte != 0x7F) {
            const char text[] = {char(byte), 0};
            Changed(Document().InsertText(text));
        }
    }

private:
    EditDocument& Document() const { return *m_view.m_document; }
    bool Editable() const { return Document().IsDesignMode(); }

    // Lays the document out again and reports to the view if the operation did something. The
    // argument is handed back so that OnCommand can use it as its result.
    bool Changed(bool changed)
    {
        if (changed) {
            Show(Document().Doc());
            m_view.OnUpdateUI();
        }
        return changed;
    }

    void PlaceCanvas()
    {
        // The canvas is a child of the widget for the whole window, so it is placed at the client
        // area's offset. OnSize can arrive before the canvas exists.
        if (const auto* backend = gui::WidgetBackend::Of(this); backend && m_canvas)
            m_canvas->setGeometry(backend->clientInWindow());
    }

    CHtmlEditView& m_view;
    QTextBrowser* m_canvas = nullptr;  // a child of the surface's widget
    QWidget* m_caret = nullptr;         // a child of the canvas
    KxEditSurfaceHook* m_hook = nullptr;
    // The first half of a double-byte character that is waiting for its second byte; 0 when none
    // is.
    unsigned char m_leadByte = 0;
    std::vector<Node*> m_nodes;  // the laid-out text runs' nodes
    EditPoint m_anchor;          // where the mouse went down
};

}  // namespace kx::html

using kx::html::EditSurface;

// A null handle or a window of another class fails the cast and gives FALSE. The call also fails
// while another hook is in place; a null hook removes the present one.
BOOL KxHookEditSurface(HWND surface, KxEditSurfaceHook* hook)
{
    auto* window = dynamic_cast<EditSurface*>(CWnd::FromHandle(surface));
    return window && window->Hook(hook) ? TRUE : FALSE;
}

LRESULT KxCallEditSurfaceProc(HWND surface, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* window = dynamic_cast<EditSurface*>(CWnd::FromHandle(surface));
    return window ? window->OwnProc(message, wParam, lParam) : 0;
}

// Walks the direct children of the parent, starting behind childAfter when one is given. A null
// class or window name matches everything, whereas an empty window name matches untitled windows.
HWND FindWindowEx(HWND parent, HWND childAfter, LPCSTR className, LPCSTR windowName)
{
    HWND child = childAfter ? ::GetWindow(childAfter, GW_HWNDNEXT) : ::GetWindow(parent, GW_CHILD);
    for (; child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        char name[256] = {};
        ::GetClassName(child, name, int(sizeof name));
        if (className && !kx::EqualsNoCase(name, className))
            continue;
        if (windowName) {
            CWnd* window = CWnd::FromHandle(child);
            std::string text;
            if (window)
                window->GetWindowText(text);
            if (text != windowName)
                continue;
        }
        return child;
    }
    return HWND();
}

// The document exists from here on, because the surface dereferences m_document without a check.
CHtmlEditView::CHtmlEditView() : m_document(std::make_shared<kx::html::EditDocument>()) {}

CHtmlEditView::~CHtmlEditView() = default;

BOOL CHtmlEditView::Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                           CWnd* pParentWnd, UINT nID, void* pContext)
{
    if (!CView::Create(lpszClassName, lpszWindowName, dwStyle, rect, pParentWnd, nID, pContext))
        return FALSE;
    CRect client;
    GetClientRect(&client);
    auto embedding = std::make_unique<kx::html::FillingWnd>();
    auto documentView = std::make_unique<kx::html::FillingWnd>();
    auto surface = std::make_unique<EditSurface>(*this);
    // Each window is the parent of the next: view, embedding, document view, surface. A search by
    // class name therefore has to go down level by level.
    if (!embedding->Create("Shell Embedding", "", WS_CHILD | WS_VISIBLE, client, this, 0xE900) ||
        !documentView->Create("Shell DocObject View", "", WS_CHILD | WS_VISIBLE, client, embedding.get(), 0) ||
        !surface->CreateIn(*documentView, client)) {
        // The windows are destroyed while the local objects still live. The members are set only
        // after full success, so they stay null here.
        DestroyWindow();
        return FALSE;
    }
    m_embedding = std::move(embedding);
    m_documentView = std::move(documentView);
    m_surface = std::move(surface);
    return TRUE;
}

// Only "about:blank" is loaded. OnBeforeNavigate2 is told of other addresses too, and nothing
// further happens with them. A null address counts as empty.
void CHtmlEditView::Navigate2(LPCSTR lpszURL)
{
    const std::string url = lpszURL ? lpszURL : "";
    BOOL cancel = FALSE;
    OnBeforeNavigate2(url.c_str(), &cancel);
    if (cancel || !kx::EqualsNoCase(url, "about:blank"))
        return;
    m_busy = true;
    m_document->Load("<html><head></head><body></body></html>");
    m_document->SetUrl(url);
    // Posted, so OnNavigateComplete2 runs from the message loop and not inside the caller's
    // Navigate2. Until then m_busy stays true.
    PostMessage(kx::html::kEditViewNavigateComplete);
}

BOOL CHtmlEditView::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    if (message != kx::html::kEditViewNavigateComplete)
        return CView::OnWndMsg(message, wParam, lParam, pResult);
    // The busy flag is cleared and the page laid out before the notification, so its handler finds
    // the view ready.
    m_busy = false;
    RefreshLayout();
    OnNavigateComplete2(m_document->Url().c_str());
    return TRUE;
}

// Exec changes the tree without laying it out, so code that edits the document outside the surface
// has to call this afterwards. Before Create has succeeded it does nothing.
void CHtmlEditView::RefreshLayout()
{
    if (m_surface)
        m_surface->Show(m_document->Doc());
}

BOOL CHtmlEditView::SaveSnapshot(LPCSTR pngPath) const
{
    return m_surface && pngPath && m_surface->Snapshot(pngPath) ? TRUE : FALSE;
}

// Leaves the cancel flag at FALSE, so the navigation goes ahead.
void CHtmlEditView::OnBeforeNavigate2(LPCSTR, BOOL*) {}

void CHtmlEditView::OnNavigateComplete2(LPCSTR) {}

HRESULT CHtmlEditView::OnUpdateUI() { return S_OK; }

void CHtmlEditView::OnSize(UINT nType, int cx, int cy)
{
    CView::OnSize(nType, cx, cy);
    // Sizes can arrive while Create is still running and m_embedding is null. The two FillingWnd
    // windows pass the new size down to the surface.
    if (m_embedding && m_embedding->GetSafeHwnd())
        m_embedding->MoveWindow(0, 0, cx, cy, TRUE);
}

void CHtmlEditView::OnDestroy()
{
    // The surface goes first, so a hook gets its OnSurfaceDestroyed before CView::OnDestroy runs.
    if (m_surface && m_surface->GetSafeHwnd())
        m_surface->DestroyWindow();
    CView::OnDestroy();
}
