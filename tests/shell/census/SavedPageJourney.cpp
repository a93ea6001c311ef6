/*
 * Saves and reopens a user's page by driving the menu bar and the page dialog as a user would.
 * Each menu function first sets up a driver that waits for ActivePageDialog to find the dialog and
 * then types the name and clicks OK, and only then chooses the menu item. The last function looks
 * the page up again by name and reaches its chart view through the frame.
 */
#include "SavedPageJourney.h"

#include "JourneyInput.h"

#include <DlgNewPage.h>
#include <KxChildFrame.h>
#include <PageFrame.h>
#include <PageInfo.h>
#include <ViewCutPage.h>

#include <GuiTestSupport.h>
#include <ModalLoopDriver.h>

#include <kxplat/FileSystem.h>
#include <kxplat/ListBox.h>

namespace kxshelltest {

namespace {

// The name typed in the dialog's field and OK clicked, as for Save As.
void AnswerWithName(CQuorDlgNewPage& dialog, const std::string& name)
{
    dialog.SetDlgItemText(IDC_NEW_PAGE_NAME, name.c_str());
    CWnd* ok = dialog.GetDlgItem(IDOK);
    if (!ok)
        return;
    RECT rect{};
    ok->GetClientRect(&rect);
    kxtest::Click(ok->m_hWnd, CPoint((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2));
}

}  // namespace

CQuorDlgNewPage* ActivePageDialog()
{
    auto* dialog = DYNAMIC_DOWNCAST(CQuorDlgNewPage, CWnd::FromHandle(GetActiveWindow()));
    return dialog && dialog->IsWindowVisible() ? dialog : nullptr;
}

bool SaveActivePageFromMenu(const std::string& name)
{
    kxtest::ModalLoopDriver named([] { return ActivePageDialog() != nullptr; },
                                  [&name] { AnswerWithName(*ActivePageDialog(), name); });
    // && runs left to right: the menu choice comes first, so the file is looked for only after the
    // dialog was answered.
    return ChooseFromMenuBar({"系统", "另存为..."}) && named.Acted() && kx::FileExists(GetPageFilePath(name));
}

bool OpenSavedPageFromMenu(const std::string& name, bool& listed)
{
    listed = false;
    kxtest::ModalLoopDriver chosen([] { return ActivePageDialog() != nullptr; },
                                   [&name, &listed] {
                                       CQuorDlgNewPage& dialog = *ActivePageDialog();
                                       auto* list = static_cast<CListBox*>(dialog.GetDlgItem(IDC_NEW_PAGE_LIST));
                                       // Read before OK is clicked, while the dialog is still up.
                                       // The match is on the whole text: qapage1 does not match a
                                       // line qapage10.
                                       listed = list && list->FindStringExact(-1, name.c_str()) >= 0;
                                       AnswerWithName(dialog, name);
                                   });
    return ChooseFromMenuBar({"系统", "打开/删除..."}) && chosen.Acted();
}

CViewCutPage* OpenUserPageView(const std::string& name)
{
    CPageFrame* opened = FindOpenPage(name);
    CKxChildFrame* frame = opened ? KxFrame(opened) : nullptr;
    auto* shown = frame ? dynamic_cast<CViewCutPage*>(frame->GetCurrentCutPage()) : nullptr;
    return shown && shown->GetContentView() ? shown->GetContentView() : shown;
}

}  // namespace kxshelltest
