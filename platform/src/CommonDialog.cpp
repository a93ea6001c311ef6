// The answer hook and the modal run shared by the common dialogs.
#include "CommonDialogRun.h"

#include <mutex>

#include "GdiTable.h"
#include "ModalStacking.h"
#include "WidgetBackend.h"
#include "kxplat/MessageLoop.h"
#include "kxplat/Text.h"
#include "kxplat/WinApp.h"

namespace kx::dialogs {
namespace {

std::mutex& HookMutex()
{
    // Built on first use, so a hook can be set even while other files' globals are still being
    // initialised.
    static std::mutex mutex;
    return mutex;
}
KxCommonDialogHook& Hook()
{
    static KxCommonDialogHook hook;
    return hook;
}

}  // namespace

bool AskHook(KxCommonDialogRequest& request, int* result)
{
    KxCommonDialogHook hook;
    {
        std::lock_guard lock(HookMutex());
        // Copied under the lock but called outside it, so a hook may itself install another hook
        // without deadlock.
        hook = Hook();
    }
    if (!hook)
        return false;
    *result = hook(request);
    return true;
}

int RunModal(QDialog& dialog, HWND owner)
{
    // An owner that was already disabled, for instance by an outer dialog, is left so afterwards.
    const bool disableOwner = IsWindow(owner) && IsWindowEnabled(owner);
    if (disableOwner)
        EnableWindow(owner, FALSE);
    if (QWidget* ownerWidget = KxWidgetOf(owner)) {
        // Centred over the owner; not its Qt child, which the owner's disabled state would reach.
        const QRect area = ownerWidget->window()->frameGeometry();
        // Sized before it is placed, because centring needs the final size: around a centre of
        // (500, 400), a 300 by 200 dialog starts at (351, 301).
        dialog.adjustSize();
        dialog.move(kx::gui::KeptOnWorkArea(area.center() - dialog.rect().center(), dialog.frameGeometry().size()));
    }
    bool finished = false;
    QObject::connect(&dialog, &QDialog::finished, &dialog, [&finished] { finished = true; });
    const kx::gui::KeepModalAbove keepAbove(&dialog);
    dialog.show();
    dialog.raise();
    dialog.activateWindow();
    // The visibility test also ends the loop when the dialog is hidden without finishing.
    KxPumpMessagesUntil([&] { return finished || !dialog.isVisible(); }, INFINITE);
    // Checked again because the owner may have been destroyed while the loop ran.
    if (disableOwner && IsWindow(owner))
        EnableWindow(owner, TRUE);
    return dialog.result();
}

QString ToQt(const std::string& gbk) { return kxdraw::FromGbk(gbk.c_str(), static_cast<int>(gbk.size())); }
std::string FromQt(const QString& text) { return kx::Utf8ToGbk(text.toStdString()); }
QString PathToQt(const std::string& path) { return QString::fromStdString(kx::Gb18030ToUtf8(path)); }
std::string PathFromQt(const QString& path) { return kx::Utf8ToGb18030(path.toStdString()); }

}  // namespace kx::dialogs

KxCommonDialogHook KxSetCommonDialogHook(KxCommonDialogHook hook)
{
    std::lock_guard lock(kx::dialogs::HookMutex());
    KxCommonDialogHook previous = std::move(kx::dialogs::Hook());
    kx::dialogs::Hook() = std::move(hook);
    return previous;
}

HWND CCommonDialog::OwnerHwnd() const
{
    // A given parent decides alone, even if it has no window; the main window is the fallback for
    // a null parent.
    if (m_pParentWnd)
        return m_pParentWnd->GetSafeHwnd();
    CWnd* main = AfxGetMainWnd();
    return main ? main->GetSafeHwnd() : HWND();
}
