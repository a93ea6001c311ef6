#include "SharedWindows.h"

#include "FormixModule.h"
#include "FrameSeams.h"
#include "PageFrame.h"
#include "MainWindow.h"
#include "IniEntries.h"

#include <DlgPublicInput.h>
#include <KxView.h>
#include <DlgToolBarNavigate.h>
#include <KeyboardEntries.h>
#include <QuorControls.h>
#include <WriteReadStandardConfig.h>

#include <kxplat/DialogBar.h>
#include <kxplat/Document.h>
#include <kxplat/Menu.h>
#include <kxplat/View.h>
#include <kxplat/WinApp.h>

#include <memory>
#include <vector>

namespace {

constexpr int32_t kEmbeddedViewRequest = 0x400;
constexpr uint32_t kNoUnitSplitOption = 0x1000000;

std::unique_ptr<CDialogBar>& NavigationBar()
{
    static std::unique_ptr<CDialogBar> bar;
    return bar;
}

std::unique_ptr<SharedAnalysisDialog>& BlockIncludeDialog()
{
    static std::unique_ptr<SharedAnalysisDialog> dialog;
    return dialog;
}

std::unique_ptr<SharedAnalysisDialog>& UniteAnalysisDialog()
{
    static std::unique_ptr<SharedAnalysisDialog> dialog;
    return dialog;
}

// The formula library's formula tree as a child of the outlook control.
LRESULT OpenFormulaTree(CWnd* parent)
{
    ExpressRequest request(kEmbeddedViewRequest);
    request.pSecond = parent;
    return CallOpenExpress(0, &request);
}

void CopyMenuItems(const CMenu& from, CMenu& to)
{
    const int count = static_cast<int>(from.GetMenuItemCount());
    for (int i = 0; i < count; ++i) {
        std::string text;
        from.GetMenuString(i, text, MF_BYPOSITION);
        const UINT id = from.GetMenuItemID(i);
        if (id == 0 && text.empty())
            to.AppendMenu(MF_SEPARATOR);
        else if (id != 0xFFFFFFFFu)
            to.AppendMenu(MF_STRING | (from.GetMenuState(i, MF_BYPOSITION) & (MF_GRAYED | MF_CHECKED)), id,
                          text.c_str());
    }
}

}  // namespace

// ---------------------------------------------------------------- navigation bar
CDialogBar* GetNavigationBar(bool create)
{
    std::unique_ptr<CDialogBar>& bar = NavigationBar();
    if (bar || !create)
        return bar.get();
    auto* main = DYNAMIC_DOWNCAST(CMainWindow, AfxGetMainWnd());
    if (!main)
        return nullptr;
    auto made = std::make_unique<CDlgToolBarNavigate>();
    if (!made->Create(main, kNavigationBarTemplate, kNavigationBarStyle, kNavigationBarId))
        return nullptr;
    bar = std::move(made);
    return bar.get();
}

CWnd* GetNavigationBarItem(int item)
{
    CDialogBar* bar = GetNavigationBar(false);
    const auto& itemOf = CurrentFrameSeams().navigationBarItem;
    return bar && itemOf ? itemOf(*bar, item) : nullptr;
}

int ShowNavigationBar(int showCommand)
{
    CDialogBar* bar = GetNavigationBar(true);
    auto* main = DYNAMIC_DOWNCAST(CMainWindow, AfxGetMainWnd());
    if (!bar || !main)
        return 0;
    if (const auto& fill = CurrentFrameSeams().fillNavigationBar; fill && !GetNavigationBarItem(kFormulaTreeItem))
        fill(*bar, &OpenFormulaTree);
    main->ShowControlBar(bar, showCommand == kShowCommand, FALSE);
    main->RecalcLayout();
    return 1;
}

// ---------------------------------------------------------------- analysis dialogs
SharedAnalysisDialog* ShowBlockIncludeDialog(const StockCodeInfo* stock, CPageFrame* frame)
{
    std::unique_ptr<SharedAnalysisDialog>& dialog = BlockIncludeDialog();
    if (!dialog) {
        if (const auto& make = CurrentFrameSeams().makeBlockIncludeDialog)
            dialog = make(stock, frame);
    } else {
        dialog->ChangeStock(stock);
    }
    if (!dialog)
        return nullptr;
    dialog->PlaceByOwner();
    dialog->ShowAnimated(kShowCommand);
    return dialog.get();
}

SharedAnalysisDialog* ShowUniteAnalysisDialog(CPageFrame* frame)
{
    std::unique_ptr<SharedAnalysisDialog>& dialog = UniteAnalysisDialog();
    if (!dialog)
        if (const auto& make = CurrentFrameSeams().makeUniteAnalysisDialog)
            dialog = make(frame);
    if (!dialog)
        return nullptr;
    dialog->ShowAnimated(kShowCommand);
    return dialog.get();
}

std::string PromptInputText(const std::string& title, const std::string& prompt, const std::string& defaultText,
                            const std::vector<std::string>* namesInUse, DWORD styleFlags)
{
    CDlgPublicInput dialog(AfxGetMainWnd());
    return dialog.DoModalInput(title.c_str(), prompt.c_str(), defaultText.c_str(), namesInUse, styleFlags) == IDOK
               ? dialog.m_strText
               : std::string();
}

// ---------------------------------------------------------------- unit-split menu
int AppendUnitSplitMenu(const UnitSplitMenuRequest& request)
{
    const FrameSeams& seams = CurrentFrameSeams();
    if (!request.menu || !IsUnitSplitPermitted())
        return 0;
    if (request.flag == 0) {
        const auto* page = dynamic_cast<const CKxView*>(request.view);
        if (!page || !page->IsLinked() || page->TestLinkOption(kNoUnitSplitOption))
            return 0;
    }
    CMenu source;
    CMenu* commands = source.LoadMenu(kUnitSplitMenuResource) ? source.GetSubMenu(0) : nullptr;
    if (!commands)
        return 0;
    CMenu popup;
    popup.CreatePopupMenu();
    CopyMenuItems(*commands, popup);
    request.menu->AppendMenu(MF_SEPARATOR, 0, nullptr);
    request.menu->AppendMenu(MF_POPUP, popup.GetSafeHmenu().id, "窗口操作");
    popup.Detach();  // the context menu owns it now
    if (seams.insertContentMenu)
        if (const HMENU insert = seams.insertContentMenu())
            request.menu->AppendMenu(MF_POPUP, insert.id, "插入内容");
    return 1;
}

int BroadcastToPageViews(CPageFrame* frame, const StockCodeInfo* stock)
{
    auto* view = frame ? DYNAMIC_DOWNCAST(CView, frame->GetPageObjectView()) : nullptr;
    CDocument* document = view ? view->GetDocument() : nullptr;
    if (!document)
        return 0;
    for (CView* each : document->GetViews())
        if (auto* page = dynamic_cast<CKxView*>(each))
            page->NotifyObjects(stock);
    return 1;
}

void ReleaseSharedWindows()
{
    if (auto& bar = NavigationBar(); bar && IsWindow(bar->m_hWnd))
        bar->DestroyWindow();
    NavigationBar().reset();
    BlockIncludeDialog().reset();
    UniteAnalysisDialog().reset();
}

bool IsUnitSplitPermitted()
{
    const std::string file = PromptSettingsFile();
    int forbidden = 1;
    return ReadProfileInt("拆分许可", "不许可", forbidden, file.c_str()) && forbidden == 0;
}
