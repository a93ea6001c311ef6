// Edit controls on QLineEdit (single line) and QPlainTextEdit (multi-line).
// The text crosses as GBK; limits and positions count GBK bytes, as the
// system's buffers do.
#include "kxplat/Edit.h"

#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QValidator>

#include "ControlPeer.h"
#include "kxplat/Input.h"

#include <utility>

IMPLEMENT_DYNAMIC(CEdit, CControlWnd)

namespace kx::controls {
namespace {

constexpr UINT kDefaultLimit = 30000;

size_t GbkLength(const QString& text) { return ToGbk(text).size(); }

// The character index of a GBK byte offset (past the end: the end).
int CharIndexOf(const QString& text, int byteOffset)
{
    int bytes = 0;
    for (int i = 0; i < text.size(); ++i) {
        if (bytes >= byteOffset)
            return i;
        bytes += int(GbkLength(text.mid(i, 1)));
    }
    return int(text.size());
}

int ByteOffsetOf(const QString& text, int charIndex) { return int(GbkLength(text.left(charIndex))); }

// Refuses text past the byte limit, and anything but digits for ES_NUMBER.
class EditValidator final : public QValidator {
public:
    EditValidator(QObject* parent, const UINT* limit, const DWORD* style) : QValidator(parent), limit_(limit), style_(style) {}
    State validate(QString& input, int&) const override
    {
        if ((*style_ & ES_NUMBER) && std::any_of(input.begin(), input.end(), [](QChar c) { return !c.isDigit(); }))
            return Invalid;
        return GbkLength(input) > *limit_ ? Invalid : Acceptable;
    }

private:
    const UINT* limit_;
    const DWORD* style_;  // the peer's: ES_NUMBER may come after creation
};

class EditPeer final : public ControlPeer {
public:
    EditPeer(HWND hwnd, DWORD style) : ControlPeer(hwnd, style)
    {
        if (style & ES_MULTILINE) {
            auto* edit = new QPlainTextEdit;
            edit->setReadOnly(style & ES_READONLY);
            edit->setLineWrapMode((style & ES_AUTOHSCROLL) ? QPlainTextEdit::NoWrap : QPlainTextEdit::WidgetWidth);
            // The window draws the border its styles ask for; the text keeps a
            // one-pixel margin, as the original's does.
            edit->setFrameShape(QFrame::NoFrame);
            edit->document()->setDocumentMargin(1);
            QObject::connect(edit, &QPlainTextEdit::textChanged, edit, [this] { Changed(); });
            SetView(edit);
            edit->viewport()->installEventFilter(this);  // its clicks land there
        } else {
            auto* edit = new QLineEdit;
            edit->setReadOnly(style & ES_READONLY);
            edit->setEchoMode((style & ES_PASSWORD) ? QLineEdit::Password : QLineEdit::Normal);
            edit->setAlignment((style & ES_RIGHT) ? Qt::AlignRight : (style & ES_CENTER) ? Qt::AlignHCenter : Qt::AlignLeft);
            edit->setFrame(false);  // the window draws the border its styles ask for
            edit->setValidator(new EditValidator(edit, &limit_, &this->style));
            QObject::connect(edit, &QLineEdit::textChanged, edit, [this] { Changed(); });
            SetView(edit);
        }
    }

    bool Handle(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override
    {
        switch (message) {
        case EM_LIMITTEXT: limit_ = wParam ? UINT(wParam) : 0x7FFFFFFEu; return true;
        case EM_GETLIMITTEXT: *result = LRESULT(limit_); return true;
        case EM_SETSEL: SetSelection(int(wParam), int(lParam)); return true;
        case EM_GETSEL: *result = GetSelection(reinterpret_cast<DWORD*>(wParam), reinterpret_cast<DWORD*>(lParam)); return true;
        case EM_REPLACESEL: ReplaceSelection(FromGbk(reinterpret_cast<const char*>(lParam))); return true;
        case EM_SETREADONLY: SetReadOnly(wParam != 0); *result = TRUE; return true;
        case EM_GETLINECOUNT: *result = Multi() ? Multi()->blockCount() : 1; return true;
        case EM_LINESCROLL:
            if (Multi())
                Multi()->verticalScrollBar()->setValue(Multi()->verticalScrollBar()->value() + int(lParam));
            return true;
        // The widget scrolls by lines: its bar's value is the top line.
        case EM_GETFIRSTVISIBLELINE: *result = Multi() ? Multi()->verticalScrollBar()->value() : 0; return true;
        case EM_SCROLLCARET:
            if (Multi())
                Multi()->ensureCursorVisible();
            *result = TRUE;
            return true;
        case EM_SETPASSWORDCHAR:
            // Any character hides the text (the desktop draws its own); 0 shows it.
            if (QLineEdit* edit = Single())
                edit->setEchoMode(wParam ? QLineEdit::Password : QLineEdit::Normal);
            return true;
        // Keys reach the control as messages when its window, not its widget,
        // holds the keyboard (a focus set with SetFocus): their default
        // handling types and moves the caret, as the system's edit does.
        case WM_CHAR: TypeCharacter(wParam); *result = 0; return true;
        case WM_KEYDOWN: return MoveCaret(UINT(wParam));
        case WM_STYLECHANGED:
            if (wParam == WPARAM(GWL_STYLE))
                FollowScrollStyle(reinterpret_cast<const STYLESTRUCT*>(lParam)->styleNew);
            return false;
        default: return ControlPeer::Handle(message, wParam, lParam, result);
        }
    }

private:
    // WS_VSCROLL, ES_PASSWORD and ES_NUMBER given or taken away after
    // creation take effect at once.
    void FollowScrollStyle(DWORD next)
    {
        style = next;
        if (QLineEdit* edit = Single())
            edit->setEchoMode((next & ES_PASSWORD) ? QLineEdit::Password : QLineEdit::Normal);
        if (Multi())
            Multi()->setVerticalScrollBarPolicy((next & WS_VSCROLL) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    }

    void SendKey(int key, const QString& text = QString()) const
    {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, text);
        QCoreApplication::sendEvent(view(), &event);
    }

    // One GBK byte of a typed character: a lead byte waits for its trail byte.
    void TypeCharacter(WPARAM code)
    {
        std::optional<TypedKey> typed = TypedByte(code, leadByte_);
        if (!typed || !view())
            return;
        if (typed->key == Qt::Key_Return && !(Multi() && (style & ES_WANTRETURN)))
            return;
        if (style & ES_UPPERCASE)
            typed->text = typed->text.toUpper();
        else if (style & ES_LOWERCASE)
            typed->text = typed->text.toLower();
        SendKey(typed->key, typed->text);
    }

    bool MoveCaret(UINT key) const
    {
        static constexpr std::pair<UINT, int> kCaretKeys[] = {
            {VK_LEFT, Qt::Key_Left}, {VK_RIGHT, Qt::Key_Right}, {VK_HOME, Qt::Key_Home},
            {VK_END, Qt::Key_End},   {VK_DELETE, Qt::Key_Delete}};
        for (const auto& [vk, qtKey] : kCaretKeys)
            if (vk == key && view()) {
                SendKey(qtKey);
                return true;
            }
        return false;
    }

    QLineEdit* Single() const { return qobject_cast<QLineEdit*>(view()); }
    QPlainTextEdit* Multi() const { return qobject_cast<QPlainTextEdit*>(view()); }

    QString Current() const { return Single() ? Single()->text() : Multi()->toPlainText(); }

    void SetText(const std::string& gbk) override
    {
        // The original's line breaks are CR LF; the widget keeps LF.
        const QString text = FromGbk(gbk).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        if (Single())
            Single()->setText(text);
        else
            Multi()->setPlainText(text);
    }

    std::optional<std::string> Text() const override
    {
        QString text = Current();
        if (Multi())
            text.replace('\n', QStringLiteral("\r\n"));
        return ToGbk(text);
    }

    void Changed()
    {
        // Multi-line text has no validator: cut what goes past the limit.
        if (Multi() && GbkLength(Multi()->toPlainText()) > limit_) {
            QString text = Multi()->toPlainText();
            text.truncate(CharIndexOf(text, int(limit_)));
            while (GbkLength(text) > limit_)
                text.chop(1);
            Multi()->setPlainText(text);
            Command(EN_MAXTEXT);
            return;
        }
        Command(EN_CHANGE);
    }

    void SetSelection(int start, int end)
    {
        const QString text = Current();
        const int count = int(text.size());
        const int from = start < 0 ? count : CharIndexOf(text, start);  // -1 removes the selection
        const int to = end < 0 ? count : CharIndexOf(text, end);
        if (Single()) {
            Single()->setSelection(from, to - from);
        } else {
            QTextCursor cursor = Multi()->textCursor();
            cursor.setPosition(from);
            cursor.setPosition(to, QTextCursor::KeepAnchor);
            Multi()->setTextCursor(cursor);
        }
    }

    LRESULT GetSelection(DWORD* startOut, DWORD* endOut) const
    {
        const QString text = Current();
        int from = 0, to = 0;
        if (Single()) {
            from = Single()->hasSelectedText() ? Single()->selectionStart() : Single()->cursorPosition();
            to = Single()->hasSelectedText() ? Single()->selectionEnd() : from;
        } else {
            const QTextCursor cursor = Multi()->textCursor();
            from = cursor.selectionStart();
            to = cursor.selectionEnd();
        }
        const DWORD start = DWORD(ByteOffsetOf(text, from));
        const DWORD end = DWORD(ByteOffsetOf(text, to));
        if (startOut)
            *startOut = start;
        if (endOut)
            *endOut = end;
        return LRESULT(MAKELONG(WORD(std::min<DWORD>(start, 0xFFFF)), WORD(std::min<DWORD>(end, 0xFFFF))));
    }

    void ReplaceSelection(const QString& text)
    {
        if (Single())
            Single()->insert(text);
        else
            Multi()->insertPlainText(text);
    }

    void SetReadOnly(bool readOnly)
    {
        if (Single())
            Single()->setReadOnly(readOnly);
        else
            Multi()->setReadOnly(readOnly);
        style = readOnly ? (style | ES_READONLY) : (style & ~DWORD(ES_READONLY));
    }

    UINT ColorMessage() const override { return (style & ES_READONLY) ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT; }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const bool area = watched == view() || (Multi() && watched == Multi()->viewport());
        if (area && !FocusOnPress(*event))
            return true;
        if (watched == view() && event->type() == QEvent::FocusIn)
            Command(EN_SETFOCUS);
        if (watched == view() && event->type() == QEvent::FocusOut)
            Command(EN_KILLFOCUS);
        return ControlPeer::eventFilter(watched, event);
    }

    UINT limit_ = kDefaultLimit;
    char leadByte_ = 0;
};

}  // namespace

std::unique_ptr<ControlPeer> MakeEditPeer(HWND hwnd, DWORD style) { return std::make_unique<EditPeer>(hwnd, style); }

}  // namespace kx::controls
