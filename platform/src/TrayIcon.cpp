// Tray icons on QSystemTrayIcon. The icons are children of the application
// object, so they go with it even when a program never deletes them.
#include "kxplat/TrayIcon.h"

#include <QApplication>
#include <QPointer>
#include <QSystemTrayIcon>

#include <cstring>
#include <map>
#include <utility>

#include "GdiTable.h"

namespace {

struct TrayEntry {
    // Becomes null by itself when the icon is destroyed elsewhere, for example along with the
    // application object. It does not own the icon.
    QPointer<QSystemTrayIcon> icon;
    UINT callback = 0;
};

using TrayKey = std::pair<uint32_t, UINT>;  // window, icon id

std::map<TrayKey, TrayEntry>& Entries()
{
    static std::map<TrayKey, TrayEntry> entries;
    return entries;
}

// A text field that may lack its NUL: never read past the field.
QString FieldText(const char* field, size_t size)
{
    return kxdraw::FromGbk(field, static_cast<int>(strnlen(field, size)));
}

void PostMouse(const TrayKey& key, std::initializer_list<UINT> mouseMessages)
{
    // The entry is looked up at the time of the event, so a callback changed by NIM_MODIFY applies
    // at once and a removed icon posts nothing. A callback of 0 means that the program asked for
    // no messages.
    const auto it = Entries().find(key);
    if (it == Entries().end() || it->second.callback == 0)
        return;
    // The window gets the icon id in wParam and the mouse message in lParam.
    for (UINT message : mouseMessages)
        PostMessage(HWND(key.first), it->second.callback, key.second, static_cast<LPARAM>(message));
}

void Apply(QSystemTrayIcon& icon, const NOTIFYICONDATA& data)
{
    if (data.uFlags & NIF_ICON) {
        const auto picture = kxdraw::FindIcon(data.hIcon);
        icon.setIcon(picture ? QIcon(QPixmap::fromImage(picture->image)) : QIcon());
    }
    if (data.uFlags & NIF_TIP)
        icon.setToolTip(FieldText(data.szTip, sizeof data.szTip));
    if (data.uFlags & NIF_INFO) {
        static const QSystemTrayIcon::MessageIcon kinds[] = {QSystemTrayIcon::NoIcon, QSystemTrayIcon::Information,
                                                              QSystemTrayIcon::Warning, QSystemTrayIcon::Critical};
        // The low four bits hold the kind and the rest are other flags. A value of 2 gives
        // Warning; 4 to 15 lie outside the table and show no icon.
        const DWORD kind = data.dwInfoFlags & 0xF;
        // A timeout of 0 is replaced by 10000 milliseconds.
        icon.showMessage(FieldText(data.szInfoTitle, sizeof data.szInfoTitle), FieldText(data.szInfo, sizeof data.szInfo),
                         kind < 4 ? kinds[kind] : QSystemTrayIcon::NoIcon, int(data.uTimeout ? data.uTimeout : 10000));
    }
}

QSystemTrayIcon* MakeIcon(const TrayKey& key)
{
    auto* icon = new QSystemTrayIcon(QCoreApplication::instance());
    icon->setObjectName(QStringLiteral("kxTray-%1-%2").arg(key.first).arg(key.second));
    // Qt reports a finished click, so the press and release messages are posted together, in that
    // order. The lambda holds a copy of the key and no pointer to the entry, which may be gone by
    // then.
    QObject::connect(icon, &QSystemTrayIcon::activated, icon, [key](QSystemTrayIcon::ActivationReason reason) {
        switch (reason) {
        case QSystemTrayIcon::Trigger: PostMouse(key, {WM_LBUTTONDOWN, WM_LBUTTONUP}); break;
        case QSystemTrayIcon::DoubleClick: PostMouse(key, {WM_LBUTTONDBLCLK}); break;
        case QSystemTrayIcon::MiddleClick: PostMouse(key, {WM_MBUTTONDOWN, WM_MBUTTONUP}); break;
        case QSystemTrayIcon::Context: PostMouse(key, {WM_RBUTTONDOWN, WM_RBUTTONUP}); break;
        default: break;
        }
    });
    QObject::connect(icon, &QSystemTrayIcon::messageClicked, icon,
                     [key] { PostMouse(key, {NIN_BALLOONUSERCLICK}); });
    return icon;
}

}  // namespace

BOOL Shell_NotifyIcon(DWORD message, PNOTIFYICONDATA data)
{
    // A plain QCoreApplication is not enough, since QSystemTrayIcon belongs to the widgets library
    // and needs a QApplication.
    if (!data || !qobject_cast<QApplication*>(QCoreApplication::instance()))
        return FALSE;
    const TrayKey key{data->hWnd.id, data->uID};
    auto& entries = Entries();
    auto it = entries.find(key);
    if (it != entries.end() && !it->second.icon)
        it = entries.erase(it);  // the application took it down
    switch (message) {
    case NIM_ADD: {
        if (it != entries.end() || !IsWindow(data->hWnd))
            return FALSE;
        TrayEntry& entry = entries[key];
        entry.icon = MakeIcon(key);
        // uCallbackMessage has a meaning just when NIF_MESSAGE is set; otherwise 0 turns posting
        // off.
        entry.callback = (data->uFlags & NIF_MESSAGE) ? data->uCallbackMessage : 0;
        Apply(*entry.icon, *data);
        entry.icon->show();
        return TRUE;
    }
    case NIM_MODIFY:
        if (it == entries.end())
            return FALSE;
        // Without the flag the earlier callback stays, as Apply likewise leaves alone the parts
        // whose flags are missing.
        if (data->uFlags & NIF_MESSAGE)
            it->second.callback = data->uCallbackMessage;
        Apply(*it->second.icon, *data);
        return TRUE;
    case NIM_DELETE:
        if (it == entries.end())
            return FALSE;
        // Erasing the entry would not free the icon, because QPointer doesn't own it; it would
        // stay in the tray until the application object goes.
        delete it->second.icon.data();
        entries.erase(it);
        return TRUE;
    default:
        return FALSE;
    }
}
