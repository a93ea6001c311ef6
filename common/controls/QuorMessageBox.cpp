#include "QuorMessageBox.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "SkinBitmap.h"
#include "SysPath.h"
#include "kxplat/Button.h"
#include "kxplat/CommCtrl.h"
#include "kxplat/Dialog.h"
#include "kxplat/FileSystem.h"
#include "kxplat/MessageBox.h"
#include "kxplat/Profile.h"
#include "kxplat/Resources.h"
#include "kxplat/ShellOpen.h"
#include "kxplat/SystemMetrics.h"
#include "kxplat/Text.h"
#include "kxplat/WinApp.h"
#include "kxplat/WindowDc.h"

namespace quormsgbox {

struct ButtonSet {
    std::vector<std::pair<const char*, int>> buttons;
    bool hasCancel;
};

const ButtonSet& ButtonsOf(UINT type)
{
    static const ButtonSet ok{{{"OK", IDOK}}, false};
    static const ButtonSet sets[] = {
        ok,
        {{{"OK", IDOK}, {"Cancel", IDCANCEL}}, true},
        {{{"&Abort", IDABORT}, {"&Retry", IDRETRY}, {"&Ignore", IDIGNORE}}, false},
        {{{"&Yes", IDYES}, {"&No", IDNO}, {"Cancel", IDCANCEL}}, true},
        {{{"&Yes", IDYES}, {"&No", IDNO}}, false},
        {{{"&Retry", IDRETRY}, {"Cancel", IDCANCEL}}, true},
        ok,
        ok,
        {{{"&Continue", 11}, {"&Abort", IDABORT}}, false},
    };
    const UINT set = type & MB_TYPEMASK;
    return set < std::size(sets) ? sets[set] : ok;
}

UINT IconIdOf(UINT type)
{
    switch (type & MB_ICONMASK) {
    case 0x10: return IDI_HAND;
    case 0x20: return IDI_QUESTION;
    case 0x30: return IDI_EXCLAMATION;
    case 0x40: return IDI_ASTERISK;
    default: return 0;
    }
}

// 0 when the box has no check box.
UINT CheckBitOf(UINT type)
{
    if (type & QMB_CHECK_ASK)
        return QMB_CHECK_ASK;
    return type & QMB_CHECK_NOTIFY;
}

std::string AgainFile() { return GetSysPath(SysPathSetting) + "again.ini"; }

std::string AgainEntry(UINT type)
{
    char name[16];
    std::snprintf(name, sizeof(name), "%d", int(type & QMB_QUESTION_MASK));
    return name;
}

// Item texts are cut at 1023 bytes, never inside a character.
std::string ItemText(std::string_view text) { return kx::Truncate(text, 1023); }

constexpr DWORD kDialogStyle = 0x90C80880;  // popup, visible, caption, system menu, modal frame, centred
constexpr DWORD kSysModal = 0x2;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 23;
constexpr int kButtonPitch = 81;

// Paints the box's icon in place of a static item.
class IconWnd : public CWnd {
public:
    explicit IconWnd(HICON icon) : m_icon(icon) {}

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message != WM_PAINT)
            return CWnd::WindowProc(message, wParam, lParam);
        CPaintDC dc(this);
        dc.DrawIcon(0, 0, m_icon);
        return 0;
    }

private:
    HICON m_icon;
};

// The laid-out box: a template in dialog units plus what the running dialog needs.
struct Layout {
    KxDialogResource dialog;
    CRect iconRect;  // pixels; empty without icon
    HICON icon;
    int defaultId = IDOK;
};

CRect MeasureText(const std::string& text, CFont& font)
{
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CFont* old = dc.SelectObject(&font);
    const int square = GetSystemMetrics(SM_CXSCREEN) / 2 + 50;
    CRect measured(0, 0, square, square);
    dc.DrawText(text, &measured, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
    dc.SelectObject(old);
    return measured;
}

KxDialogItem PixelItem(const char* className, UINT id, const std::string& text, const CRect& r, DWORD style, SIZE base)
{
    KxDialogItem item;
    item.className = className;
    item.id = id;
    item.text = ItemText(text);
    item.x = short(r.left * 4 / base.cx);
    item.y = short(r.top * 8 / base.cy);
    item.cx = short(r.Width() * 4 / base.cx);
    item.cy = short(r.Height() * 8 / base.cy);
    item.style = style;
    return item;
}

Layout LayOut(const std::string& text, const std::string& caption, UINT type, CFont& font)
{
    Layout layout;
    layout.dialog.caption = caption;
    layout.dialog.style = kDialogStyle | ((type & MB_SYSTEMMODAL) ? kSysModal : 0);
    const SIZE base = KxDialogBaseUnits(layout.dialog.fontFace.c_str(), layout.dialog.pointSize);

    const CRect measured = MeasureText(text, font);
    CRect textRect(16, 16, 16 + measured.Width() + 12, 16 + measured.Height() + 5);
    CRect box(0, 0, textRect.right, std::max<int>(textRect.bottom, 70));
    std::vector<KxDialogItem> items;

    int iconBottom = 0;
    if (const UINT iconId = IconIdOf(type)) {
        layout.icon = KxLoadStandardIcon(iconId);
        const SIZE size = KxGetIconSize(layout.icon);
        layout.iconRect = CRect(8, 8, size.cx + 10, size.cy + 10);
        iconBottom = layout.iconRect.bottom;
        textRect.OffsetRect(size.cx + 8, 0);
        box.right = textRect.right + 8;
    }
    items.push_back(PixelItem("Static", QMB_ID_TEXT, text, textRect, WS_CHILD | WS_VISIBLE | SS_NOPREFIX, base));

    const ButtonSet& set = ButtonsOf(type);
    const int count = int(set.buttons.size()) + ((type & QMB_HELP) ? 1 : 0);
    const int rowTop = std::max<int>(textRect.bottom, iconBottom) + 8;
    const int rowWidth = count * kButtonPitch - 6;
    box.right = std::max<int>(box.right, rowWidth + 32);
    const int defaultIndex = int((type & MB_DEFMASK) >> 8);
    layout.defaultId = set.buttons[defaultIndex < int(set.buttons.size()) ? defaultIndex : 0].second;
    int left = (box.Width() - rowWidth) / 2;
    for (const auto& [label, id] : set.buttons) {
        const DWORD push = (id == layout.defaultId) ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
        items.push_back(PixelItem("Button", UINT(id), label, CRect(left, rowTop, left + kButtonWidth, rowTop + kButtonHeight),
                                  WS_CHILD | WS_VISIBLE | WS_TABSTOP | push, base));
        left += kButtonPitch;
    }
    if (type & QMB_HELP)
        items.push_back(PixelItem("Button", QMB_ID_HELP, "&Help", CRect(left, rowTop, left + kButtonWidth, rowTop + kButtonHeight),
                                  WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, base));
    box.bottom = rowTop + kButtonHeight + 10;

    if (const UINT check = CheckBitOf(type)) {
        const char* label = (check == QMB_CHECK_ASK) ? "下次不再询问!" : "下次不再提示!";
        items.push_back(PixelItem("Button", QMB_ID_CHECK, label, CRect(17, rowTop + 35, 137, rowTop + 51),
                                  WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, base));
        box.bottom = rowTop + 59;
        box.right = std::max<int>(box.right, 137);
    }
    layout.dialog.cx = short(box.Width() * 4 / base.cx);
    layout.dialog.cy = short(box.Height() * 8 / base.cy);
    layout.dialog.items = std::move(items);
    return layout;
}

std::string HelpFilePath()
{
    std::string path = GetAppFolder() + GetModuleShortName();
    const size_t dot = path.rfind('.');
    const size_t slash = kx::ReverseFindSeparator(path);
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash))
        path.erase(dot);
    return path + ".hlp";
}

class MessageBoxDialog : public CDialog {
public:
    MessageBoxDialog(const Layout& layout, UINT type, CFont& font) : m_layout(layout), m_type(type), m_font(font) {}

    // Shown text and a countdown, for the timed box.
    std::string baseText;
    std::string countdownFormat;
    int timeoutMs = 0;
    int timeoutCommand = 0;
    bool timedOut = false;

protected:
    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        for (int id : {int(QMB_ID_TEXT), 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, int(QMB_ID_HELP), int(QMB_ID_CHECK)})
            if (CWnd* item = GetDlgItem(id))
                item->SetFont(&m_font);
        CheckDlgButton(QMB_ID_CHECK, BST_UNCHECKED);
        if (CWnd* def = GetDlgItem(m_layout.defaultId))
            GotoDlgCtrl(def);
        if (m_layout.icon) {
            m_iconWnd = std::make_unique<IconWnd>(m_layout.icon);
            m_iconWnd->Create(nullptr, "", WS_CHILD | WS_VISIBLE, m_layout.iconRect, this, QMB_ID_ICON);
        }
        if (timeoutMs > 0) {
            m_start = GetTickCount();
            SetTimer(kCountdownTimer, 1000);
        }
        return FALSE;  // the focus is on the default button
    }

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        if (HIWORD(wParam) != BN_CLICKED && lParam != 0)
            return CDialog::OnCommand(wParam, lParam);
        Answer(int(LOWORD(wParam)));
        return TRUE;
    }
    void OnOK() override { Answer(m_layout.defaultId); }
    void OnCancel() override { Answer(IDCANCEL); }
    void OnClose() override { Answer(IDCANCEL); }

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_TIMER && wParam == kCountdownTimer) {
            Tick();
            return 0;
        }
        return CDialog::WindowProc(message, wParam, lParam);
    }

private:
    static constexpr UINT_PTR kCountdownTimer = 1;

    void Answer(int id)
    {
        switch (id) {
        case 8:
        case QMB_ID_CHECK:
            return;
        case IDCANCEL:
            if (!ButtonsOf(m_type).hasCancel)
                return;
            break;
        case QMB_ID_HELP:
            OpenHelp();
            return;
        default:
            break;
        }
        int result = id;
        if (GetDlgItem(QMB_ID_CHECK) && IsDlgButtonChecked(QMB_ID_CHECK))
            result |= int(CheckBitOf(m_type));
        EndDialog(result);
    }

    void OpenHelp() const
    {
        const std::string help = HelpFilePath();
        if (kx::FileExists(help))
            ShellExecute(m_hWnd, "open", help.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
    }

    void Tick()
    {
        const DWORD elapsed = GetTickCount() - m_start;
        if (int64_t(elapsed) >= int64_t(timeoutMs) - 1) {
            KillTimer(kCountdownTimer);
            timedOut = true;
            PostMessage(WM_COMMAND, WPARAM(timeoutCommand), 0);
            return;
        }
        const int secondsLeft = int((int64_t(timeoutMs) - 1 - elapsed + 100) / 1000);
        SetDlgItemText(QMB_ID_TEXT, ItemText(CountdownText(baseText, countdownFormat, secondsLeft)).c_str());
    }

public:
    static std::string CountdownText(const std::string& text, const std::string& format, int seconds)
    {
        if (format.empty())
            return text;
        char tail[256];
        std::snprintf(tail, sizeof(tail), format.c_str(), seconds);
        return text + tail;
    }

private:
    const Layout& m_layout;
    UINT m_type;
    CFont& m_font;
    std::unique_ptr<IconWnd> m_iconWnd;
    DWORD m_start = 0;
};

struct DialogFont {
    CFont font;
    DialogFont() { font.CreateFont(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, VARIABLE_PITCH, "宋体"); }
};

std::string CaptionOrTitle(LPCSTR caption)
{
    if (caption && *caption)
        return caption;
    std::string title;
    if (KxLoadString(57344, title) && !title.empty())
        return title;
    return "Error";
}

}  // namespace quormsgbox

int QuorMessageBox(HWND hOwner, LPCSTR lpszText, LPCSTR lpszCaption, UINT nType, UINT nHelpId, BOOL, LPCSTR lpszQuestionKey)
{
    using namespace quormsgbox;
    const bool remembers = CheckBitOf(nType) && lpszQuestionKey;
    if (remembers &&
        GetPrivateProfileInt(lpszQuestionKey, AgainEntry(nType).c_str(), 1, AgainFile().c_str()) == 0)
        return IDCANCEL;
    if ((nType & 0x10) && (nType & MB_SYSTEMMODAL))
        return MessageBox(hOwner, lpszText, lpszCaption, nType);

    DialogFont font;
    const std::string text = lpszText ? lpszText : "";
    const Layout layout = LayOut(text, CaptionOrTitle(lpszCaption), nType, font.font);
    MessageBoxDialog box(layout, nType, font.font);
    box.m_nIDHelp = nHelpId;
    if (!box.InitModalIndirect(layout.dialog, CWnd::FromHandle(hOwner)))
        return IDCANCEL;
    const int result = int(box.DoModal());
    if (remembers && (result & int(CheckBitOf(nType))))
        WritePrivateProfileString(lpszQuestionKey, AgainEntry(nType).c_str(), "0", AgainFile().c_str());
    return result;
}

int TimedMessageBox(UINT nType, LPCSTR lpszText, LPCSTR lpszCaption, int nTimeoutMs, int nCommandId,
                    LPCSTR lpszCountdownFormat, HWND hOwner, int* pAnswered)
{
    using namespace quormsgbox;
    const std::string text = lpszText ? lpszText : "";
    const std::string format = lpszCountdownFormat ? lpszCountdownFormat : "";
    const std::string shown = MessageBoxDialog::CountdownText(text, format, nTimeoutMs / 1000);
    // Only the platform's plain button sets and icon: the check-box bits belong to QuorMessageBox.
    const UINT type = nType & 0xFFFF & ~QMB_HELP;
    DialogFont font;
    const Layout layout = LayOut(shown, lpszCaption ? lpszCaption : "错误", type, font.font);
    MessageBoxDialog box(layout, type, font.font);
    box.baseText = text;
    box.countdownFormat = format;
    box.timeoutMs = std::max(nTimeoutMs, 1);
    box.timeoutCommand = nCommandId;
    CWnd* owner = hOwner ? CWnd::FromHandle(hOwner) : AfxGetMainWnd();
    int result = IDCANCEL;
    if (box.InitModalIndirect(layout.dialog, owner))
        result = int(box.DoModal());
    if (pAnswered)
        *pAnswered = box.timedOut ? 0 : 1;
    return result;
}
