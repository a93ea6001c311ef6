// The page key handler: report pages give their keys to their grid, the
// hot-key table runs first, then the page's fixed keys; an action that
// changed the page record has the focused page show it again.
#include "ViewCutPage.h"

#include "TableBaseWnd.h"

#include <ConfiguredLinks.h>
#include <PageFrame.h>
#include <PageServices.h>
#include <KxGridTable.h>
#include <PublicData.h>
#include <RightPanelManager.h>
#include <SettingsFiles.h>
#include <SysPath.h>
#include <WriteReadStandardConfig.h>

#include <cstdlib>

#include <kxplat/Profile.h>

namespace cutpagekeys {

constexpr int32_t kHandled = 1024;
// A key with this repeat count and zero flags is not handed to the report grid by HandleKey.
constexpr UINT kForwardedRepeat = 4096;
constexpr uint32_t kObjectKeysLocked = 0x800000;
constexpr uint32_t kObjectPanMode = 0x8000;
constexpr uint32_t kLinkPanel = 0x1000000;
constexpr int kReportForwardFlag = 0x1;
constexpr UINT kAddToOwnBlock = 30207;
constexpr UINT kF12Command = 29122;
constexpr UINT kStockInfoLinks = 30129;
constexpr int kCodeChanged = 34;
constexpr UINT kOemSlash = 0xBF;
constexpr UINT kOemPeriod = 0xBE;
constexpr UINT kOemPlus = 0xBB;
constexpr UINT kOemMinus = 0xBD;

// The pages the wizard's results bring forward.
struct WizardPage {
    int32_t result;
    int32_t pageType;
    // If this view is of the named class and sits in a splitter, no page is opened for the result.
    // Null means there is no such exception.
    const char* skipInSplitter;
    bool focusMainChild;
};
constexpr WizardPage kWizardPages[] = {
    {6, 26201, "CViewReport", true}, {66, 26201, "CViewReport", true}, {76, 28691, "CViewInfo", false},
    {71, 28491, "CViewInfo", false}, {86, 30066, nullptr, true},
};

bool EndsHandling(int32_t result)
{
    return result == kHandled || result == 240 || result == 28490 || result == 30331 || result == -1;
}

// Keys after which the security of the page may have changed.
bool MayChangeSecurity(UINT key)
{
    switch (key) {
    case VK_RETURN: case VK_PRIOR: case VK_NEXT: case VK_END: case VK_HOME: case VK_MULTIPLY: case VK_DIVIDE:
    case VK_F3: case VK_F4: case VK_F5: case VK_F7: case VK_F8:
        return true;
    default:
        return false;
    }
}

// GetKeyState sets the high bit while the key is down, which makes the short negative; the toggle
// bit does not matter.
bool ControlDown() { return GetKeyState(VK_CONTROL) < 0; }
bool ShiftDown() { return GetKeyState(VK_SHIFT) < 0; }

}  // namespace cutpagekeys

// Opens each entry whose second field is the command, not just the first match. The entry
// "A,30129,base" with command 30129 and code 600000 opens base/600000.html?;urlnotbar. Entries
// with fewer than three fields are skipped, and a second field that is no number reads as 0.
void OpenStockMenuLinks(UINT command, const std::string& codeText)
{
    const std::string file = GetSysPath(SysPathSetting) + "STockMenu.ini";
    std::vector<std::string> keys;
    ReadIniKeys("新增菜单", keys, file);
    for (const std::string& key : keys) {
        const std::string value = ReadProfileStringGrow("新增菜单", key.c_str(), "", file.c_str());
        std::vector<std::string> fields;
        CPublicData::SplitText(value, ",", &fields);
        if (fields.size() < 3 || static_cast<UINT>(std::atoi(fields[1].c_str())) != command)
            continue;
        OpenConfiguredLink(CViewCutPage::ActivePageFrame(), fields[2] + "/" + codeText + ".html?;urlnotbar", fields[0],
                           "", LinkSource::UserSettings);
    }
}

// Repeat 0 with flags 0xFFFF cannot be taken for a forwarded key, which has zero flags. F10
// arrives this way too, since Windows sends it as a system key.
void CViewCutPage::OnSysKeyDown(UINT nChar, UINT, UINT)
{
    // Alt combinations take the page's key handling too.
    SendMessage(WM_KEYDOWN, nChar, MAKELONG(0, 0xFFFF));
}

CViewCutPage* CViewCutPage::FocusedCutPage()
{
    CPageFrame* frame = GetParentChildFrame();
    auto* focused = frame ? dynamic_cast<CViewCutPage*>(frame->GetCurrentCutPage()) : nullptr;
    return focused && ::IsWindow(focused->GetSafeHwnd()) ? focused : nullptr;
}

int CViewCutPage::HandleKey(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    using namespace cutpagekeys;
    // Under this lock just Return and the block from Page Up (0x21) to Down (0x28) get through,
    // which also holds End, Home and the arrows; Escape (0x1B) stops here.
    if (TestMainObjectFlags(kObjectKeysLocked) && nChar != VK_RETURN && (nChar < VK_PRIOR || nChar > VK_DOWN))
        return 0;
    CViewCutPage* focused = FocusedCutPage();
    if (!focused)
        return 0;
    if (IsSubKind(2)) {
        if (nChar != VK_PRIOR && nChar != VK_NEXT && OfferKeyToObjects(nChar, nRepCnt, nFlags))
            return 1;
    } else if (IsEmbedded() && !IsLinked()) {
        // The page would otherwise send the key to itself.
        if (focused == this)
            return 0;
        return static_cast<int>(focused->SendMessage(WM_KEYDOWN, nChar, MAKELONG(nRepCnt, nFlags)));
    }
    const bool forwarded = nRepCnt == kForwardedRepeat && nFlags == 0;
    const int displayKind = focused->GetPageKind(nullptr);
    // The page is done with the key here, even when no grid is found. A forwarded key skips this
    // step, so it does not go to the grid.
    if ((displayKind == 1 || displayKind == 2) && focused->HasTableWindow() && !forwarded) {
        auto* table = dynamic_cast<CTableBaseWnd*>(focused->GetTableWindow());
        if (CKxGridTable* grid = table ? table->GetGrid() : nullptr) {
            grid->SetFocus();
            grid->SendMessage(WM_KEYDOWN, nChar, MAKELONG(nRepCnt, nFlags));
        }
        return 1;
    }
    CPageFrame* frame = GetParentChildFrame();
    if ((nChar == VK_F1 && (ControlDown() || ShiftDown())) || (nChar == VK_F2 && ControlDown())) {
        if (frame)
            frame->SendMessage(WM_KEYDOWN, nChar, 0);
        return 1;
    }
    // Zero from the hot-key table differs from not mapped: it skips the fixed keys, yet Escape may
    // still step back and other keys are offered to the focused page's objects. Nonzero values
    // other than kHandled have the page shown again.
    int32_t result = TranslateKey(nChar, nRepCnt, nFlags, focused);
    bool backAllowed = true;
    if (result == kHotKeyNotMapped)
        result = RunFallbackKey(nChar, nRepCnt, nFlags, *focused, backAllowed);
    if (result == kHandled)
        return 1;
    if (result != 0) {
        ShowPageAgain(*focused);
    } else if (nChar == VK_ESCAPE) {
        if (backAllowed)
            StepBack(0);
    } else if (focused->OfferKeyToObjects(nChar, nRepCnt, nFlags)) {
        result = 1;
    }
    // Comes after the page has been shown again, so the security is read after that change. A
    // kHandled result has returned earlier and tells nobody.
    if (MayChangeSecurity(nChar))
        TellSecurityChanged();
    return result != 0 ? 1 : 0;
}

// Runs for keys the hot-key table leaves unmapped. kHandled tells HandleKey to stop, 0 that the
// key is still open, and other values that the page must be shown again. backAllowed is written
// just for Escape, which must not step back during pan mode.
int32_t CViewCutPage::RunFallbackKey(UINT nChar, UINT nRepCnt, UINT nFlags, CViewCutPage& focused,
                                     bool& backAllowed)
{
    using namespace cutpagekeys;
    CPageFrame* frame = GetParentChildFrame();
    switch (nChar) {
    case VK_RETURN: return RunWizardResult(OnHotKeyAction10(&focused), nRepCnt, nFlags);
    case VK_ESCAPE:
        backAllowed = !TestMainObjectFlags(cutpagekeys::kObjectPanMode);
        return 0;
    case VK_PRIOR: return OnHotKeyPrevChartPage(&focused);
    case VK_NEXT: return OnHotKeyNextChartPage(&focused);
    case VK_END: return OnHotKeyAction11(&focused);
    case VK_HOME: return OnHotKeyAction12(&focused);
    case VK_UP: case VK_DOWN: case VK_ADD: case VK_SUBTRACT: case kOemPlus: case kOemMinus:
        return ForwardToLinkedPanel(nChar);
    case VK_INSERT:
        if (frame)
            frame->SendMessage(WM_COMMAND, kAddToOwnBlock, 0);
        return kHandled;
    // The keypad's point sends VK_DELETE with Num Lock off and VK_DECIMAL with it on, so both lead
    // to the same action.
    case VK_DELETE: case VK_MULTIPLY: case VK_DECIMAL: case kOemPeriod: return OnHotKeyPrevPageOfSet(&focused);
    case VK_DIVIDE: case kOemSlash: return OnHotKeyNextPageOfSet(&focused);
    case VK_F1: return OnHotKeyTradeDetail(&focused, 0);
    case VK_F2: return OnHotKeyPriceTable(&focused, 0);
    case VK_F3: return OnHotKeyShanghaiLead(&focused);
    case VK_F4: return OnHotKeyShenzhenLead(&focused);
    case VK_F5: return OnHotKeyToggleTrendDaily(&focused);
    case VK_F6: return OnHotKeyOwnBlock(&focused);
    case VK_F7: return OnHotKeyPrevPeriod(&focused, nRepCnt, nFlags);
    case VK_F8: return OnHotKeyNextPeriod(&focused, nRepCnt, nFlags);
    case VK_F10:
        if (const StockCodeInfo* stock = GetCurrentStock())
            OpenStockMenuLinks(kStockInfoLinks, stock->code.GetCodeString());
        return kHandled;
    case VK_F12:
        if (frame)
            frame->SendMessage(WM_COMMAND, kF12Command, 0);
        return kHandled;
    default:
        return 0;
    }
}

// Returns 0 when nothing was sent, so that HandleKey can offer the key to the focused page's
// objects.
int32_t CViewCutPage::ForwardToLinkedPanel(UINT nChar)
{
    using namespace cutpagekeys;
    UINT key = nChar;
    if (nChar == kOemPlus || nChar == kOemMinus) {
        // The main keyboard's "+" and "-" count with Ctrl only, as the pad's keys.
        if (!ControlDown())
            return 0;
        key = nChar == kOemPlus ? VK_ADD : VK_SUBTRACT;
    }
    CViewCutPage* linked = GetLinkedView();
    if (!linked || linked == this || !::IsWindow(linked->GetSafeHwnd()) || !IsLinkedPanelCurrent())
        return 0;
    linked->SendMessage(WM_KEYDOWN, key, 0);
    return kHandled;
}

// The panel counts as current while its type equals the main view's page kind. With no linked page
// or no panel manager the answer is false.
BOOL CViewCutPage::IsLinkedPanelCurrent()
{
    CPageFrame* frame = GetParentChildFrame();
    auto* mainView = frame ? dynamic_cast<CViewCutPage*>(frame->GetMainView()) : nullptr;
    CViewCutPage* linked = GetLinkedView();
    IRightPanelManager* manager = linked && linked != this ? linked->GetPanelManager() : nullptr;
    return mainView && manager && manager->GetPanelType() == mainView->GetPageKind(nullptr);
}

// 241 and 242 start over in HandleKey as F1 and F2, as if those keys had been pressed. A result
// that fits no case goes back unchanged, and if it is nonzero HandleKey shows the page again.
int32_t CViewCutPage::RunWizardResult(int32_t result, UINT nRepCnt, UINT nFlags)
{
    using namespace cutpagekeys;
    if (result == 241 || result == 242) {
        HandleKey(result == 241 ? VK_F1 : VK_F2, nRepCnt, nFlags);
        return kHandled;
    }
    if (EndsHandling(result))
        return kHandled;
    for (const WizardPage& page : kWizardPages) {
        if (page.result != result)
            continue;
        const bool inPlace = page.skipInSplitter && IsWindowOfClass(this, page.skipInSplitter) && IsInSplitter();
        CPublicData* data = GetPublicData();
        // Page type 26201 opens only if the public data carries the forward flag; the other types
        // do not need it. Result 76 opens 28691 unless this is a CViewInfo in a splitter; either
        // way the key counts as handled.
        const bool reportForward = page.pageType != 26201 || (data && data->TestFlags(kReportForwardFlag));
        if (!inPlace && reportForward)
            if (CPageFrame* opened = OpenPageByType(page.pageType, TRUE))
                if (auto* view = dynamic_cast<CViewCutPage*>(opened->GetCurrentCutPage())) {
                    view->UpdateCaption(0);
                    if (page.focusMainChild)
                        view->FocusMainChild();
                }
        return kHandled;
    }
    return result;
}

void CViewCutPage::ShowPageAgain(CViewCutPage& focused)
{
    if (focused.IsEmbedded() || focused.HasTableWindow())
        return;
    // Copied before ShowStockPage runs and set again after it, so the list outlasts the change of
    // page; an empty list is not set.
    const std::vector<StockCodeInfo*> codes = focused.GetCodeList();
    focused.ShowStockPage(&m_pageItem, true, true, 0, 0, false);
    focused.MoveMainObject(CRect(), 0);
    // When this page is linked, data is requested just for a focused CViewGraphAnalyse.
    if (!IsLinked() || IsWindowOfClass(&focused, "CViewGraphAnalyse"))
        focused.RequestAll();
    if (!codes.empty())
        SetCodeList(GetCurrentStock(), &codes, -1);
}

// A page with the panel link lets its frame notify the views; a linked page with no linked view of
// its own passes the security to ChangeStockAll. Other pages, and those without a current
// security, do nothing.
void CViewCutPage::TellSecurityChanged()
{
    using namespace cutpagekeys;
    const bool panelLinked = TestLinkOption(kLinkPanel) != 0;
    if (!panelLinked && !(IsLinked() && !m_pLinkedView))
        return;
    const StockCodeInfo* stock = GetCurrentStock();
    if (!stock)
        return;
    if (panelLinked) {
        if (CPageFrame* frame = GetParentChildFrame())
            frame->NotifyViews();
    } else {
        ChangeStockAll(kCodeChanged, stock, 1);
    }
}
