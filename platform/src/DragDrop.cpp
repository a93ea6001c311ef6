// Drop targets as event filters on the window's widget; drags on QDrag.
#include "kxplat/DragDrop.h"

#include <QApplication>
#include <QDrag>
#include <QDropEvent>
#include <QWidget>
#include <QMimeData>
#include <QUrl>

#include <unordered_map>

#include "ControlPeer.h"
#include "WidgetBackend.h"
#include "kxplat/FileSystem.h"
#include "kxplat/Input.h"
#include "kxplat/Text.h"

namespace {

// Translates drags between Qt and the COleDropTarget and COleDataSource classes. For incoming
// drags, Register hangs a filter on the window's widget, and the filter turns Qt's events into the
// target's enter, over, leave and drop calls. A map from window id to target lets KxDropOnWindow
// run the same calls without any Qt event. For outgoing drags, DoDragDrop packs text and files for
// QDrag and translates the result back. Text changes between UTF-8 and GBK on the way, and file
// paths between native and program form.
COleDataObject DataOf(const QMimeData& mime)
{
    COleDataObject data;
    if (mime.hasText()) {
        data.m_bHasText = TRUE;
        data.m_text = kx::Utf8ToGbk(mime.text().toStdString());
    }
    for (const QUrl& url : mime.urls())
        if (url.isLocalFile())
            data.m_files.push_back(kx::FromNativePath(url.toLocalFile().toStdString()));
    return data;
}

// Combines buttons and modifiers into one mask: the left button with Ctrl held gives MK_LBUTTON |
// MK_CONTROL.
DWORD KeyStateOf(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers)
{
    const struct {
        bool down;
        DWORD flag;
    } keys[] = {
        {(buttons & Qt::LeftButton) != 0, MK_LBUTTON},       {(buttons & Qt::RightButton) != 0, MK_RBUTTON},
        {(buttons & Qt::MiddleButton) != 0, MK_MBUTTON},     {(modifiers & Qt::ShiftModifier) != 0, MK_SHIFT},
        {(modifiers & Qt::ControlModifier) != 0, MK_CONTROL},
    };
    DWORD state = 0;
    for (const auto& key : keys)
        state |= key.down ? key.flag : 0u;
    return state;
}

Qt::DropAction ActionOf(DROPEFFECT effect)
{
    // The order decides when several bits are set: a mask of copy and move yields the move action.
    if (effect & DROPEFFECT_MOVE)
        return Qt::MoveAction;
    if (effect & DROPEFFECT_COPY)
        return Qt::CopyAction;
    if (effect & DROPEFFECT_LINK)
        return Qt::LinkAction;
    return Qt::IgnoreAction;
}

DROPEFFECT EffectOf(Qt::DropAction action)
{
    switch (action) {
    case Qt::MoveAction: return DROPEFFECT_MOVE;
    case Qt::CopyAction: return DROPEFFECT_COPY;
    case Qt::LinkAction: return DROPEFFECT_LINK;
    default: return DROPEFFECT_NONE;
    }
}

}  // namespace

// Turns the widget's drag events into the target's calls.
class COleDropTarget::Filter final : public QObject {
public:
    // The widget is the filter's parent, so Qt deletes the filter along with it.
    Filter(COleDropTarget& target, HWND hwnd, QWidget* widget) : QObject(widget), target_(target), hwnd_(hwnd) {}
    // Going with the widget: the target forgets us.
    ~Filter() override
    {
        // After Detach the target may already be destroyed, so target_ must not be touched then.
        if (attached_)
            target_.m_filter = nullptr;
    }
    // From here until the deferred deletion, eventFilter finds no window and lets events pass.
    void Detach() { attached_ = false; }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        CWnd* wnd = attached_ ? CWnd::FromHandle(hwnd_) : nullptr;
        auto* backend = kx::gui::WidgetBackend::Of(hwnd_);
        // Returning false hands the event on to the widget; the handled cases below return true
        // and stop it there.
        if (!wnd || !backend)
            return false;
        switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            // QDragEnterEvent derives from QDragMoveEvent, so one cast serves both events.
            auto* drag = static_cast<QDragMoveEvent*>(event);
            data_ = DataOf(*drag->mimeData());
            const CPoint point = ClientPoint(*backend, drag->position().toPoint());
            const DWORD keys = KeyStateOf(drag->buttons(), drag->modifiers());
            const DROPEFFECT effect = event->type() == QEvent::DragEnter
                                          ? target_.OnDragEnter(wnd, &data_, keys, point)
                                          : target_.OnDragOver(wnd, &data_, keys, point);
            // Kept for the drop, which is offered with the last effect the target answered, or not
            // at all if that was none.
            effect_ = effect;
            if (effect == DROPEFFECT_NONE) {
                drag->ignore();
            } else {
                drag->setDropAction(ActionOf(effect));
                drag->accept();
            }
            return true;
        }
        case QEvent::DragLeave:
            target_.OnDragLeave(wnd);
            return true;
        case QEvent::Drop: {
            auto* drop = static_cast<QDropEvent*>(event);
            data_ = DataOf(*drop->mimeData());
            const CPoint point = ClientPoint(*backend, drop->position().toPoint());
            if (effect_ != DROPEFFECT_NONE && target_.OnDrop(wnd, &data_, effect_, point)) {
                drop->setDropAction(ActionOf(effect_));
                drop->accept();
            } else {
                drop->ignore();
            }
            return true;
        }
        default:
            return false;
        }
    }

private:
    static CPoint ClientPoint(const kx::gui::WidgetBackend& backend, QPoint inWidget)
    {
        // Qt's point counts from the widget's corner. If the client area starts at (4, 30), the
        // point (10, 50) becomes (6, 20).
        const QPoint client = inWidget - backend.clientInWindow().topLeft();
        return CPoint(client.x(), client.y());
    }

    COleDropTarget& target_;
    HWND hwnd_;
    bool attached_ = true;
    COleDataObject data_;
    DROPEFFECT effect_ = DROPEFFECT_NONE;
};

BOOL COleDataObject::IsDataAvailable(UINT format) const
{
    // Both text formats answer from the same flag, as there is a single stored text.
    if (format == CF_TEXT || format == CF_UNICODETEXT)
        return m_bHasText;
    if (format == CF_HDROP)
        return m_files.empty() ? FALSE : TRUE;
    return FALSE;
}

namespace {

// The registered drop targets by window (GUI thread only).
std::unordered_map<uint32_t, COleDropTarget*>& DropTargets()
{
    static std::unordered_map<uint32_t, COleDropTarget*> targets;
    return targets;
}

}  // namespace

COleDropTarget::COleDropTarget() = default;
COleDropTarget::~COleDropTarget() { Revoke(); }

BOOL COleDropTarget::Register(CWnd* pWnd)
{
    QWidget* widget = pWnd ? KxWidgetOf(pWnd->m_hWnd) : nullptr;
    // A target serves one window at a time; it must be revoked before it can register again.
    if (!widget || m_filter)
        return FALSE;
    m_filter = new Filter(*this, pWnd->m_hWnd, widget);  // the widget owns it
    widget->setAcceptDrops(true);
    // A control's own widgets (a text view takes dropped text by itself) leave
    // every drag over the control to the target.
    if (const auto* peer = kx::controls::ControlPeer::Of(pWnd->m_hWnd); peer && peer->view()) {
        peer->view()->setAcceptDrops(false);
        for (QWidget* part : peer->view()->findChildren<QWidget*>())
            part->setAcceptDrops(false);
    }
    widget->installEventFilter(m_filter);
    m_hWnd = pWnd->m_hWnd;
    // A later registration for the same window replaces this entry, which is why Revoke checks who
    // holds it.
    DropTargets()[m_hWnd.id] = this;
    return TRUE;
}

void COleDropTarget::Revoke()
{
    // The entry goes only if it is still ours; another target may have taken the window since.
    if (const auto it = DropTargets().find(m_hWnd.id); it != DropTargets().end() && it->second == this)
        DropTargets().erase(it);
    m_hWnd = HWND();
    if (!m_filter)
        return;
    // Detaching first cuts the link to this target at once. The deletion is deferred because
    // Revoke may be called from a handler while the filter's eventFilter is still running.
    m_filter->Detach();
    m_filter->deleteLater();
    m_filter = nullptr;
}

// The base class refuses everything, so a derived target accepts drops only by overriding these
// handlers.
DROPEFFECT COleDropTarget::OnDragEnter(CWnd*, COleDataObject*, DWORD, CPoint) { return DROPEFFECT_NONE; }
DROPEFFECT COleDropTarget::OnDragOver(CWnd*, COleDataObject*, DWORD, CPoint) { return DROPEFFECT_NONE; }
void COleDropTarget::OnDragLeave(CWnd*) {}
BOOL COleDropTarget::OnDrop(CWnd*, COleDataObject*, DROPEFFECT, CPoint) { return FALSE; }

COleDropTarget* KxFindDropTarget(HWND hwnd)
{
    // The map can still hold an entry for a destroyed window, because the filter's destructor
    // clears only m_filter.
    if (!::IsWindow(hwnd))
        return nullptr;
    const auto it = DropTargets().find(hwnd.id);
    return it == DropTargets().end() ? nullptr : it->second;
}

// Plays a whole drag in one call: enter, over, then drop at a screen point. Returns the effect of
// the accepted drop, or none if the target refuses at any step.
DROPEFFECT KxDropOnWindow(HWND hwnd, COleDataObject& data, DWORD keyState, POINT screenPoint)
{
    COleDropTarget* target = KxFindDropTarget(hwnd);
    CWnd* wnd = CWnd::FromHandle(hwnd);
    if (!target || !wnd)
        return DROPEFFECT_NONE;
    POINT client = screenPoint;
    ::ScreenToClient(hwnd, &client);
    DROPEFFECT effect = target->OnDragEnter(wnd, &data, keyState, client);
    if (effect != DROPEFFECT_NONE)
        effect = target->OnDragOver(wnd, &data, keyState, client);
    // A refusal ends with OnDragLeave, so the target can undo whatever it set up on entering.
    if (effect == DROPEFFECT_NONE || !target->OnDrop(wnd, &data, effect, client)) {
        target->OnDragLeave(wnd);
        return DROPEFFECT_NONE;
    }
    return effect;
}

DROPEFFECT COleDataSource::DoDragDrop(DWORD dwEffects)
{
    // QDrag needs a source widget: the one under the cursor, or else the active window. With
    // neither, no drag starts.
    QWidget* source = QApplication::widgetAt(QCursor::pos());
    if (!source)
        source = QApplication::activeWindow();
    if (!source)
        return DROPEFFECT_NONE;
    auto* mime = new QMimeData;
    if (m_bHasText)
        mime->setText(QString::fromStdString(kx::GbkToUtf8(m_text)));
    QList<QUrl> urls;
    for (const std::string& file : m_files)
        urls << QUrl::fromLocalFile(QString::fromStdString(kx::ToNativePath(file)));
    if (!urls.isEmpty())
        mime->setUrls(urls);
    QDrag drag(source);  // Qt's drag runs the desktop's drag until the button is released
    // The drag takes ownership of the mime data, so it is not deleted here.
    drag.setMimeData(mime);
    Qt::DropActions allowed;
    // Each bit is translated alone because ActionOf returns a single action; copy and move
    // together allow both.
    for (DROPEFFECT bit : {DROPEFFECT_COPY, DROPEFFECT_MOVE, DROPEFFECT_LINK})
        if (dwEffects & bit)
            allowed |= ActionOf(bit);
    // The second argument is the preferred action, which is move when both copy and move are
    // offered. A cancelled drag comes back as DROPEFFECT_NONE.
    return EffectOf(drag.exec(allowed, ActionOf(dwEffects)));
}
