/*
 * Runs one in-place rename at a time: Open creates the edit window, Start watches it, and Finish
 * or Close removes it. Enter, Escape, lost focus and hiding all lead to Finish, which hands the
 * text to the callback; Close drops it silently.
 */
#include "LabelEdit.h"

#include <QKeyEvent>
#include <QWidget>

#include <utility>

#include "ControlPeer.h"
#include "kxplat/Edit.h"

namespace kx::controls {

HWND LabelEdit::Open(HWND owner, QWidget* view, const QRect& area, const std::string& text)
{
    Close();
    // QRect's right edge is inclusive and CRect's is not, hence the + 1.
    CControlWnd* edit = CControlWnd::CreateByClass(
        "Edit", text.c_str(), WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL,
        CRect(area.left(), area.top(), area.right() + 1, area.bottom() + 2), CWnd::FromHandle(owner), 1);
    if (!edit)
        return HWND();
    hwnd_ = edit->m_hWnd;
    ownerView_ = view;
    return hwnd_;
}

void LabelEdit::Start()
{
    if (ControlPeer* peer = ControlPeer::Of(hwnd_); peer && peer->view()) {
        peer->view()->installEventFilter(this);
        editView_ = peer->view();
    }
    ::SetFocus(hwnd_);
    ::SendMessage(hwnd_, EM_SETSEL, 0, -1);
}

void LabelEdit::Finish(bool cancel)
{
    if (!hwnd_ || ending_)
        return;
    // Keeps a second Finish from reporting while the callback runs.
    ending_ = true;
    char buffer[1024] = {};
    ::GetWindowText(hwnd_, buffer, sizeof buffer);
    // The text must be read before Close destroys the window; the buffer holds 1023 bytes of it.
    const std::string text = buffer;
    Close();
    finished_(cancel, text);
    ending_ = false;
    if (ownerView_ && ownerView_->isVisible())
        ownerView_->setFocus();
}

void LabelEdit::Close()
{
    // The handle is cleared and the filter removed before the window is destroyed, so the focus
    // loss this causes cannot come back as Finish.
    const HWND edit = std::exchange(hwnd_, HWND());
    if (editView_)
        editView_->removeEventFilter(this);
    editView_ = nullptr;
    if (edit)
        ::DestroyWindow(edit);
}

bool LabelEdit::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != editView_)
        return false;
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) {
            Finish(key == Qt::Key_Escape);
            return true;
        }
    } else if (event->type() == QEvent::FocusOut || event->type() == QEvent::Hide) {
        Finish(false);
    }
    return false;
}

}  // namespace kx::controls
