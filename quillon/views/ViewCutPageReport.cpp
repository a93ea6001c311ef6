// The table windows of a cut page: reports, detail and analysis tables, the
// big quote table and the F10 information page. A table item is shown in the
// view's own window of its role, or handed to the page that shows such items.
#include "ViewCutPage.h"

#include "TableBaseWnd.h"
#include "TableBaseWndDetail.h"

#include <PageFrame.h>
#include <PageServices.h>
#include <KxGridTable.h>
#include <RunLog.h>

#include <kxplat/Splitter.h>

namespace cutpagereport {

constexpr int32_t kReportPage = 26201;
constexpr int32_t kDetailPage = 26023;
constexpr int32_t kAnalysisPage = 26024;
constexpr int32_t kInfoPage = 28491;
constexpr int32_t kMultiChartPage = 30066;
constexpr int32_t kSplitPage = 26043;
// Windows of all roles are created with this one child id, so the id cannot tell them apart;
// GetRoleTableWindow does that by role.
constexpr UINT kTableWindowId = 101;
// Views that keep their table windows in themselves.
constexpr uint32_t kLinkOwnTables = 2;
constexpr uint32_t kLinkPanelTables = 0x1000000;
// An information view with this flag still sends items to the information page.
constexpr uint32_t kViewInfoToPage = 0x20000;
constexpr UINT kBigQuoteCommand = 27331;
constexpr uint32_t kMultiBigQuote = 256;
constexpr int kCreateFailureLine = 300;

// Null stands both for a missing frame and for a current page that is some other kind of view, so
// callers need a single test.
CViewCutPage* CutPageOf(CPageFrame* frame)
{
    return frame ? dynamic_cast<CViewCutPage*>(frame->GetCurrentCutPage()) : nullptr;
}

// The view class that shows the items of a page type itself.
const char* OwnViewClass(int32_t pageType)
{
    // The analysis page has no entry here, so ShowOnTablePage never treats a view as its own for
    // that type and goes through OpenPageByType.
    switch (pageType) {
    case kReportPage: return "CViewReport";
    case kDetailPage: return "CViewDetail";
    default: return nullptr;
    }
}

// A null class gives the plain table window. With a class, null comes back if the object could not
// be created or is not a table window, which AttachTableWindow reports as a failed creation.
std::unique_ptr<CTableBaseWnd> MakeTableWindow(CRuntimeClass* windowClass)
{
    if (!windowClass)
        return std::make_unique<CTableBaseWnd>();
    std::unique_ptr<CObject> made(windowClass->CreateObject());
    auto* window = dynamic_cast<CTableBaseWnd*>(made.get());
    if (!window)
        return nullptr;
    // Ownership moves only once the cast has succeeded. Before this point the first pointer still
    // deletes an object of the wrong class on the early return.
    made.release();
    return std::unique_ptr<CTableBaseWnd>(window);
}

}  // namespace cutpagereport

// Only the direct parent counts: a view nested deeper below a splitter gives FALSE.
BOOL CViewCutPage::IsInSplitter() const { return dynamic_cast<const CSplitterWnd*>(GetParent()) != nullptr; }

// The result says whether the message reached a live grid, not what the grid answered; the value
// from SendMessage is dropped.
LRESULT CViewCutPage::SendToTableGrid(UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* table = HasTableWindow() ? dynamic_cast<CTableBaseWnd*>(m_pTableWnd) : nullptr;
    CKxGridTable* grid = table ? table->GetGrid() : nullptr;
    if (!grid || !::IsWindow(grid->GetSafeHwnd()))
        return 0;
    grid->SendMessage(message, wParam, lParam);
    return 1;
}

CKxGridCtrl* CViewCutPage::GetPrintGrid()
{
    auto* table = HasTableWindow() ? dynamic_cast<CTableBaseWnd*>(m_pTableWnd) : nullptr;
    CKxGridTable* grid = table ? table->GetGrid() : nullptr;
    return grid && ::IsWindow(grid->GetSafeHwnd()) ? grid : nullptr;
}

// The view keeps ownership, so the pointer is valid only until DestroyTableWindows or until
// AttachTableWindow replaces that role's window. It is null while the role has no window.
CTableBaseWnd* CViewCutPage::GetRoleTableWindow(TableWindowRole role) const
{
    return m_tableWindows[static_cast<size_t>(role)].get();
}

int CViewCutPage::ShowReportPage(const PageItem* item)
{
    if (!item)
        return 0;
    // The item's kind picks the table: 98 goes to the detail table, 131 to the second report table
    // and 144 to the analysis table. The ranges have gaps, so 100 falls through to the ordinary
    // report table, as does any kind not named here.
    const int32_t kind = item->value0;
    if (kind == 131)
        return ShowSecondReportTable(item);
    if ((kind >= 97 && kind <= 99) || (kind >= 101 && kind <= 104))
        return ShowDetailTable(item);
    if ((kind >= 134 && kind <= 137) || kind == 144)
        return ShowAnalysisTable(item);
    return ShowReportTable(item);
}

int CViewCutPage::ShowSortPage(const PageItem* item) { return ShowReportTable(item); }

int CViewCutPage::ShowReportTable(const PageItem* item)
{
    return CreateTableWnd(TableWindowRole::kReport, RUNTIME_CLASS(CTableBaseWnd), cutpagereport::kReportPage, item);
}

int CViewCutPage::ShowDetailTable(const PageItem* item)
{
    return CreateTableWnd(TableWindowRole::kDetail, RUNTIME_CLASS(CTableBaseWndDetail), cutpagereport::kDetailPage,
                          item);
}

int CViewCutPage::ShowAnalysisTable(const PageItem* item)
{
    return CreateTableWnd(TableWindowRole::kAnalysis, RUNTIME_CLASS(CTableBaseWndReportAnalysis),
                          cutpagereport::kAnalysisPage, item);
}

// Uses the same window class and page type as ShowReportTable but its own role, so both report
// windows can exist in one view without replacing each other.
int CViewCutPage::ShowSecondReportTable(const PageItem* item)
{
    return CreateTableWnd(TableWindowRole::kSecondReport, RUNTIME_CLASS(CTableBaseWnd), cutpagereport::kReportPage,
                          item);
}

int CViewCutPage::ShowMultiChartPage(const PageItem*)
{
    // The multi-chart page lays out its own cut page; this only brings it forward.
    OpenPageByType(cutpagereport::kMultiChartPage, TRUE);
    return 0;
}

// A page type of 0 means the report page. The last argument lets a report view keep the item even
// when it stands outside a splitter; ShowInDetailPage does not grant this.
int CViewCutPage::OpenReportOrDetailPage(const PageItem* item, int32_t pageType, BOOL request)
{
    return ShowOnTablePage(item, pageType ? pageType : cutpagereport::kReportPage, request, true);
}

BOOL CViewCutPage::ShowInDetailPage(const PageItem* item, int32_t pageType, BOOL request)
{
    return ShowOnTablePage(item, pageType ? pageType : cutpagereport::kDetailPage, request, false);
}

BOOL CViewCutPage::ShowOnTablePage(const PageItem* item, int32_t pageType, BOOL request, bool reportViewKeepsItem)
{
    using namespace cutpagereport;
    if (!item)
        return FALSE;
    const char* ownClass = OwnViewClass(pageType);
    const bool ownView = ownClass && IsWindowOfClass(this, ownClass);
    CViewCutPage* target = this;
    // This view shows the item itself only if its class matches the page type and it either sits
    // in a splitter or is a report view allowed to keep it. A detail view outside a splitter
    // therefore opens the detail page.
    if (!ownView || !(IsInSplitter() || (reportViewKeepsItem && pageType == kReportPage))) {
        target = CutPageOf(OpenPageByType(pageType, TRUE));
        if (!target)
            return FALSE;
    }
    // The item must be set before the layout and the data request, since both work on what the
    // target shows by then. The caption comes last for the same reason.
    target->ShowStockPage(item, true, true, 0, 0, false);
    target->MoveMainObject(CRect(), 0);
    if (request)
        target->RequestAll();
    // The page in front now names what its table shows.
    target->UpdateCaption(0);
    return TRUE;
}

BOOL CViewCutPage::CreateTableWnd(TableWindowRole role, CRuntimeClass* windowClass, int32_t pageType,
                                  const PageItem* item)
{
    using namespace cutpagereport;
    (void)item;  // the view shows its own item, which ShowStockPage has just set
    CViewCutPage* target = this;
    CPageFrame* own = GetParentChildFrame();
    const bool splitPage = own && own->GetPageType() == kSplitPage;
    // Either link flag, or a frame of the split page type, keeps the table in this view. Otherwise
    // the page is looked up, and if no frame comes back the table still ends up here.
    if (!TestLinkOption(kLinkOwnTables) && !TestLinkOption(kLinkPanelTables) && !splitPage) {
        if (CPageFrame* frame = OpenPageByType(pageType, FALSE)) {
            target = CutPageOf(frame);
            if (!target)
                return FALSE;
            // A target that is no report view and whose frame is not the active one gets the item
            // through the page route, which also requests data. In the other cases the table
            // window is attached directly.
            if (!IsWindowOfClass(target, "CViewReport") && frame != ActivePageFrame())
                return target->OpenReportOrDetailPage(&m_pageItem, pageType, TRUE);
        }
    }
    // The window lives in the view that shows it, so it never outlives its parent.
    return target->AttachTableWindow(role, windowClass, m_pageItem);
}

BOOL CViewCutPage::AttachTableWindow(TableWindowRole role, CRuntimeClass* windowClass, const PageItem& item)
{
    using namespace cutpagereport;
    std::unique_ptr<CTableBaseWnd>& member = m_tableWindows[static_cast<size_t>(role)];
    // ShowPageItem and Create take a pointer to a changeable item, so they get a local copy and
    // the caller's item stays as it was.
    PageItem shown = item;
    // A live window of this role is reused: it is enabled if needed, tied to this view, given the
    // new item and shown again.
    if (member && ::IsWindow(member->GetSafeHwnd())) {
        m_pTableWnd = member.get();
        if (!member->IsWindowEnabled())
            member->EnableWindow(TRUE);
        member->SetParentView(this);
        member->ShowPageItem(&shown, nullptr, TRUE);
        member->RecalcLayout();
        member->Invalidate();
        member->ShowWindow(SW_SHOW);
        return TRUE;
    }
    // Replacing the member deletes the old object, so the current-table pointer has to let go of
    // it first or it would dangle.
    if (m_pTableWnd && m_pTableWnd == member.get())
        m_pTableWnd = nullptr;
    member = MakeTableWindow(windowClass);
    const CRect empty;
    // The current-table pointer is set only after creation succeeds. After a failure the member
    // may hold an object without a window; the next call sees that through IsWindow and builds a
    // new one.
    if (member && GetSafeHwnd() && member->Create(&shown, &empty, this, kTableWindowId)) {
        m_pTableWnd = member.get();
        member->SetParentView(this);
        member->ShowPageItem(&shown, nullptr, TRUE);
        MoveMainObject(CRect(), 0);
        return TRUE;
    }
    std::string parentText = "父窗口NULL";
    if (GetSafeHwnd())
        GetCaptionText(parentText);
    ReportError("Quillon", "ViewCutPageReport", kCreateFailureLine, "创建TabBaseWnd失败！ -" + parentText + "-");
    return FALSE;
}

// For each window the current-table pointer is cleared, then the window is destroyed, then the
// object freed. Empty slots are skipped, so a repeated call does nothing.
void CViewCutPage::DestroyTableWindows()
{
    for (std::unique_ptr<CTableBaseWnd>& window : m_tableWindows) {
        if (!window)
            continue;
        if (m_pTableWnd == window.get())
            m_pTableWnd = nullptr;
        if (::IsWindow(window->GetSafeHwnd()))
            window->DestroyWindow();
        window.reset();
    }
}

CKxGridTable* CViewCutPage::ShowBigQuoteTable(const PageItem* item)
{
    using namespace cutpagereport;
    if (!item)
        return nullptr;
    // In this mode the view lays out the quote table itself and returns null although the item is
    // handled. Null alone is therefore no sign of failure.
    if (TestMultiOption(kMultiBigQuote)) {
        SetMultiOptions(kMultiBigQuote);
        SetPageItem(item);
        ApplyMultiLayout(static_cast<int>(kBigQuoteCommand), item, nullptr);
        return nullptr;
    }
    CViewCutPage* multi = CutPageOf(OpenPageByType(kMultiChartPage, TRUE));
    return multi ? multi->CreateMultiTable(kBigQuoteCommand, *item) : nullptr;
}

int CViewCutPage::ShowCombinedRankingPage(const PageItem* item)
{
    // Tests the option again because ShowBigQuoteTable returns null when the view handles the item
    // itself.
    return ShowBigQuoteTable(item) || TestMultiOption(cutpagereport::kMultiBigQuote) ? 1 : 0;
}

CKxView* CViewCutPage::ShowInfoPage(const PageItem* item)
{
    using namespace cutpagereport;
    if (!item)
        return nullptr;
    CViewCutPage* target = this;
    // The item stays here only for an information view inside a splitter without the flag; failing
    // any one of the three conditions opens the information page.
    if (!IsWindowOfClass(this, "CViewInfo") || !IsInSplitter() || TestViewFlags(kViewInfoToPage))
        target = CutPageOf(OpenPageByType(kInfoPage, TRUE));
    if (!target)
        return nullptr;
    target->SetPageItem(item);
    return target;
}
