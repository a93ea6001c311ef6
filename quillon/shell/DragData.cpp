// Objects dragged or typed into a page: where they open, and the commands
// chart objects ask of their page.
#include "KxChildFrame.h"

#include "FormixModule.h"
#include "KxDocTemplate.h"
#include "PageOpening.h"

#include <ChartServices.h>
#include <FormulaLookups.h>
#include <FormulaLine.h>
#include <KxBaseView.h>
#include <KxView.h>
#include <MoveCost.h>
#include <MoveCostDlg.h>
#include <PublicData.h>
#include <StockLookups.h>
#include <StockManager.h>
#include <ViewCutPage.h>

#include <RegisteredMessages.h>

#include <kxplat/Input.h>
#include <kxplat/ShellOpen.h>
#include <kxplat/WinApp.h>

#include <cstdlib>
#include <cstring>

namespace {

constexpr int kSecurity = 4096;
constexpr int kReportSecurity = 4101;
constexpr int kPageByName = 4104;
constexpr int kInfoLink = 4105;
constexpr int kPageItemKind = 4113;
constexpr int kAnalysisPeriod = 4114;
constexpr int kInfoLinkSameBrowser = 4115;
// Serves both as an answer of KeyCodePageType and ChooseDropTarget and as the menu command sent
// for it, so it must differ from the plain answers 0 and 1.
constexpr int kOpenElsewhere = 30007;
constexpr UINT kHotBlockAnalysis = 30106;
constexpr UINT kTechnicalAnalysis = 30222;
constexpr UINT kMultiPeriodChart = 30062;
constexpr int kInfoBrowserPage = 28691;
// Its argument is a broker seat's 4-byte code, not a drag record.
constexpr int kBrokerSeat = 4109;
constexpr uint16_t kBlockGroup = 0x1400;
constexpr char kPeriodSection[] = "多日线天数";
constexpr char kUndefinedFormula[] = "-公式未定义";

// GetKeyState sets the high bit while the key is down, which makes the result negative.
bool DropWithCtrl() { return GetKeyState(VK_CONTROL) < 0; }
uint16_t Group(uint16_t marketType) { return marketType & MarketType::GroupMask; }

// The quick numbers of the keyboard wizard (GetQuickPageItem).
bool IsWizardCode(int number)
{
    QuickPageItem item;
    return GetQuickPageItem(&item, number) != 0;
}

// A single period command, or 0 for the multi-period chart of that unit.
struct PeriodRule {
    char letter;
    int number;
    UINT command;
};
// Letter and number must both match. "D" with 7 gives 30060, while "D" with 5 has no line and
// falls to the multi-period units below. "M" without a number reads as 0 and gives 30248.
constexpr PeriodRule kPeriodRules[] = {
    {'D', 1, 30059}, {'D', 7, 30060},  {'D', 30, 30061}, {'M', 0, 30248},  {'M', 1, 30054},
    {'M', 5, 30055}, {'M', 15, 30056}, {'M', 30, 30057}, {'M', 60, 30058},
};
struct MultiPeriodUnit {
    char letter;
    int type;
    const char* key;
};
// The type and the number are written to the profile, the number under the unit's own key. "S" has
// no line in kPeriodRules, so it is handled here for every number.
constexpr MultiPeriodUnit kMultiPeriodUnits[] = {{'D', 0, "多日线天数"}, {'M', 1, "多分钟"}, {'S', 2, "多秒钟"}};

}  // namespace

// The comparison is with the exact text: "031" is no quick number.
UINT QuickNumberCommand(const std::string& typed) { return typed == "31" ? kHotBlockAnalysis : 0; }

bool& MultiPeriodDialogEnabled()
{
    static bool enabled = true;
    return enabled;
}

// Turns a typed code into a page type, -5 or kOpenElsewhere, with -1 when the code names no page.
// The length counts as well as the value: "05" gives -5, "5" is only checked as a wizard code, and
// "005" gives -1.
int KeyCodePageType(const std::string& text, int kind)
{
    if (kind == kReportSecurity)
        return kPageTypeReport;
    // Without text the globally chosen object decides, not the dropped record.
    if (text.empty())
        return Group(GetChosenObject().stock.marketType) == kBlockGroup ? kPageTypeReport : -1;
    const int n = std::atoi(text.c_str());
    switch (text.size()) {
    case 1:
        // atoi also answers 0 for a single character that is no digit, so a letter lands here too.
        if (n == 0)
            return 30331;
        return IsWizardCode(n) ? kPageTypeReport : -1;
    case 2:
    case 4:
        switch (n) {
        case 1:
        case 2: return 26023;
        case 5: return -5;
        case 6: return 26236;
        case 9: return kOpenElsewhere;
        case 10: return 28491;
        default: break;
        }
        if (!IsWizardCode(n))
            return -1;
        if (n >= 60 && n <= 69)
            return kPageTypeReport;
        if (n >= 71 && n <= 76)
            return kInfoBrowserPage;
        // Two digits cover 80 to 89, four digits 8000 to 8999: 8512 / 100 is 85, which matches.
        if ((n >= 80 && n <= 89) || (n >= 1000 && n / 100 >= 80 && n / 100 <= 89))
            return 30066;
        return -1;
    default:
        return -1;
    }
}

int PageItemPageType(const PageItem* item)
{
    if (!item)
        return -1;
    if (item->value0 == 130)
        return kPageTypeReport;
    // For 272 the bytes of value1 are read as text, and the first character alone picks the page
    // type.
    if (item->value0 == 272)
        return reinterpret_cast<const char*>(&item->value1)[0] == 'J' ? 30066 : kPageTypeReport;
    return -1;
}

LRESULT CKxChildFrame::OnCompileDragData(WPARAM wParam, LPARAM lParam)
{
    const int kind = static_cast<int>(wParam);
    // This test has to come before the cast, since the steps below would take the seat code for a
    // record's address.
    if (kind == kBrokerSeat) {
        OpenObject(kind, lParam);
        return 0;
    }
    auto* record = reinterpret_cast<DragDataRecord*>(lParam);
    // Only 1 ends the drop here. Any other answer lets it go on, though the chosen object may
    // already have been replaced.
    if (RouteToSplitPage(kind, record) == 1)
        return 0;
    const int target = ChooseDropTarget(kind, record);
    if (target == kOpenElsewhere) {
        SendMessage(WM_COMMAND, kOpenElsewhere);
        return 0;
    }
    // Target 0 means that this page takes the object itself. The two excepted kinds go to their
    // cases whatever the target, because ChooseDropTarget does not single them out as it does
    // kInfoLink.
    if (target == 0 && kind != kAnalysisPeriod && kind != kInfoLinkSameBrowser) {
        OpenObject(kind, lParam);
        return 0;
    }
    PageViewSeams& seams = CurrentPageViewSeams();
    switch (kind) {
    case kSecurity:
        if (record)
            OpenDroppedSecurity(record);
        break;
    case 4099:
    case 4100:
        if (auto* page = dynamic_cast<CKxView*>(GetCurrentCutPage())) {
            // A chart page between these two kinds gets the message passed on unchanged; with any
            // other current page the object opens in this frame.
            const int pageKind = page->GetPageKind(nullptr);
            if (pageKind >= kPageKindStockTrend && pageKind <= kPageKindIndexKLine) {
                GetCurrentCutPage()->SendMessage(g_msgCompileDragData, wParam, lParam);
                break;
            }
        }
        OpenObject(kind, lParam);
        break;
    case kReportSecurity:
        if (CKxChildFrame* report = shellpages::OpenPageByType(kPageTypeReport, TRUE, &GetChosenObject()))
            report->OpenObject(kind, lParam);
        break;
    case kPageByName: {
        PageInfo info;
        // GetPageInfo has to succeed before info.pageType is read, and the short-circuit
        // guarantees it. A null record, an unknown name or a missing template leaves tmpl null,
        // and nothing opens.
        CKxMultiDocTemplate* tmpl =
            record && GetPageSettingFile().GetPageInfo(record->text, &info) ? FindPageTemplate(info.pageType) : nullptr;
        if (CKxChildFrame* page = tmpl ? tmpl->OpenPageInfo(&info) : nullptr) {
            page->SetPageInfo(&info, 1);
            page->RefreshPageRequests();
        }
        break;
    }
    case kInfoLink:
    case kInfoLinkSameBrowser:
        if (!record)
            break;
        // Command 2 hands the text to the system shell, the others bring up the info browser page.
        // Command 3 stops there without passing the address on. The last argument of openUrl is
        // false for command 5 and for kInfoLinkSameBrowser.
        if (record->command == 2) {
            CWnd* main = AfxGetMainWnd();
            ShellExecute(main ? main->m_hWnd : HWND(), nullptr, record->text, nullptr, nullptr, SW_SHOWNORMAL);
        } else if (CKxChildFrame* browser = shellpages::OpenPageByType(kInfoBrowserPage, TRUE)) {
            CWnd* view = PageFirstView(browser);
            if (IsWindowOfClass(view, "CViewInfo") && record->command != 3 && seams.openUrl)
                seams.openUrl(view, record->text, !(record->command == 5 || kind == kInfoLinkSameBrowser));
        }
        break;
    case kPageItemKind: {
        const auto* item = record ? reinterpret_cast<const PageItem*>(record->pageItem) : nullptr;
        const int pageType = PageItemPageType(item);
        CWnd* cutPage = GetCurrentCutPage();
        if (pageType == -1 || !cutPage)
            break;
        // Page type 30066 is shown by the cut page itself, the rest through the seam. The second
        // test repeats the type so that 30066 on another kind of view does nothing.
        if (auto* page = dynamic_cast<CViewCutPage*>(cutPage); pageType == 30066 && page)
            page->ShowMultiChartPage(item);
        else if (pageType != 30066 && seams.openReportOrDetailPage)
            seams.openReportOrDetailPage(cutPage, *item, pageType, 1);
        break;
    }
    case kAnalysisPeriod:
        if (record)
            OpenAnalysisPeriod(record);
        break;
    default:
        OpenObject(kind, lParam);
        break;
    }
    return 0;
}

void CKxChildFrame::OpenDroppedSecurity(DragDataRecord* record)
{
    SetChosenObject(record);
    // Only a typed text can be a quick number; a chosen security (no text)
    // opens its page, whatever digits its code holds.
    const std::string text = record->text;
    CKxChildFrame* page = nullptr;
    // Text that atoi reads as 1 or more, such as "600000", skips the stock page, as Ctrl does.
    // Empty text or "abc" reads as 0 and tries the stock page first.
    if ((text.empty() || std::atoi(text.c_str()) < 1) && !DropWithCtrl()) {
        StockCodeInfo* stock = GetStockInfoByCode(&record->stock, false);
        const auto& openStockPage = CurrentPageViewSeams().openStockPage;
        if (stock && openStockPage)
            page = KxFrame(openStockPage(stock));
        // A block for which no page opened ends here instead of being opened in this frame.
        if (!page && Group(record->stock.marketType) == kBlockGroup)
            return;
    }
    // Sending the command does not end the drop: OpenObject below still gets the record.
    if (const UINT command = QuickNumberCommand(text))
        SendMessage(WM_COMMAND, command);
    CKxChildFrame* target = page && page != this ? page : this;
    target->OpenObject(kSecurity, reinterpret_cast<LPARAM>(record));
}

void CKxChildFrame::OpenAnalysisPeriod(const DragDataRecord* record)
{
    CKxChildFrame* active = ActiveKxFrame(nullptr);
    if (!active)
        return;
    // The analysis page comes first, and the period command then goes to the same frame. A text
    // that lacks the leading comma or the letter leaves it at that.
    active->SendMessage(WM_COMMAND, kTechnicalAnalysis);
    const std::string text = record->text;
    if (text.size() < 2 || text[0] != ',')
        return;
    // The text is a comma, a letter and a number. ",M15" matches a rule and sends 30056; ",D5"
    // matches none, so type 0 and the number 5 are stored and 30062 is sent.
    const char letter = text[1];
    const int n = std::atoi(text.c_str() + 2);
    for (const PeriodRule& rule : kPeriodRules)
        if (rule.letter == letter && rule.number == n) {
            active->SendMessage(WM_COMMAND, rule.command);
            return;
        }
    for (const MultiPeriodUnit& unit : kMultiPeriodUnits) {
        if (unit.letter != letter)
            continue;
        // The stored period is taken as it is: the period dialog stays shut.
        bool& dialogEnabled = MultiPeriodDialogEnabled();
        const bool wasEnabled = dialogEnabled;
        dialogEnabled = false;
        if (CWinApp* app = AfxGetApp()) {
            app->WriteProfileInt(kPeriodSection, "多周期类型", unit.type);
            app->WriteProfileInt(kPeriodSection, unit.key, n);
        }
        // SendMessage returns only when the command has been handled, so the dialog flag is still
        // off while it runs. A posted message would find it restored.
        active->SendMessage(WM_COMMAND, kMultiPeriodChart);
        dialogEnabled = wasEnabled;
        return;
    }
}

// Answers 1 when the drop has been dealt with. The current view is asked first, then the split
// view, and at last a stock page may be opened for a plain security.
int CKxChildFrame::RouteToSplitPage(int kind, DragDataRecord* record)
{
    if (m_pageType != kPageTypeSplit || DropWithCtrl() || !record)
        return 0;
    SetChosenObject(record);
    CWnd* view = GetCurrentView();
    if (!IsWindowOfClass(view, "CKxBaseView"))
        return 0;
    PageViewSeams& seams = CurrentPageViewSeams();
    const int answer = seams.offerDragData ? seams.offerDragData(view, kind, record) : 0;
    // An answer of 0 means the split view is asked next, and kSecurity goes straight to the stock
    // page part. Anything else returns 0, so the caller carries on with its usual handling.
    if (answer != 0 && answer != kSecurity)
        return 0;
    if (answer == 0) {
        CWnd* split = FindSplitViewBase();
        // A missing split view or seam counts as kSecurity, which leads on to the stock page part.
        const int splitAnswer = split && seams.offerDragData ? seams.offerDragData(split, kind, record) : kSecurity;
        if (splitAnswer != kSecurity)
            return splitAnswer;
    }
    CPublicData* settings = GetPublicData();
    if (kind != kSecurity || (settings && settings->TestFlags(1)))
        return 0;
    const uint16_t type = record->stock.marketType;
    StockCodeInfo* stock = GetStockInfoByCode(&record->stock, false);
    // Typed text, the market kinds tested here, blocks and codes without a stock entry are left to
    // the caller.
    if (record->text[0] || IsMarketKind0OrE(type) || Group(type) == kBlockGroup || !stock)
        return 0;
    // When the page already shows a stock of the same class and subtype, no other page is opened
    // for the drop.
    if (auto* page = dynamic_cast<CKxView*>(view))
        if (const StockCodeInfo* shown = page->GetCurrentStock();
            shown && (shown->code.marketType & MarketType::ClassMask) == (type & MarketType::ClassMask) &&
            (shown->code.marketType & MarketType::SubTypeMask) == (type & MarketType::SubTypeMask))
            return 0;
    CKxChildFrame* opened = seams.openStockPage ? KxFrame(seams.openStockPage(stock)) : nullptr;
    if (!opened)
        return 0;
    if (auto* first = dynamic_cast<CViewCutPage*>(PageFirstView(opened)))
        first->ChangeStockAll(kPageShowStock, stock, 1);
    else
        opened->RefreshPageRequests();
    return 1;
}

// Answers 0 when the current page takes the object, 1 when the caller's switch decides, or
// kOpenElsewhere. The view tests run in order and the first match wins, so moving one can change
// the result for a view that fits several.
int CKxChildFrame::ChooseDropTarget(int kind, DragDataRecord* record)
{
    if (kind == kPageByName || kind == kInfoLink || kind == kPageItemKind)
        return 1;
    if (kind == 4108 || kind == kBrokerSeat)
        return 0;
    // Past this line record is never null, which the reads of its text and stock below rely on.
    if (!record || (kind >= 4098 && kind <= 4100))
        return 1;
    const int p = KeyCodePageType(record->text, kind);
    if (p == kOpenElsewhere)
        return kOpenElsewhere;
    CWnd* view = GetCurrentView();
    if (!view)
        return 1;
    auto* page = dynamic_cast<CKxView*>(view);
    if (p == 26023 || p == 28491 || p == -5) {
        // These codes act on the stock on display: "05" typed over a chart replaces the record's
        // security with the shown one. If no stock is shown, the record stays as it is.
        if (const StockCodeInfo* shown = page ? page->GetCurrentStock() : nullptr)
            record->stock = shown->code;
        return 0;
    }
    if (IsWindowOfClass(view, "CViewCompare"))
        return 0;
    if (IsWindowOfClass(view, "CViewMenuPage") || !IsWindowOfClass(view, "CViewCutPage"))
        return 1;
    if (page && page->TestViewFlags(0xE00))
        return 0;
    if (IsWindowOfClass(view, "CViewDetail") || IsWindowOfClass(view, "CViewInfo") ||
        IsWindowOfClass(view, "CKxGraphicFinanceView") || (p == 26236 && IsWindowOfClass(view, "CViewReport")) ||
        IsWindowOfClass(view, "CKxTabManagerView"))
        return 0;
    // Without the seam a view counts as standing outside a splitter.
    const auto& inSplitter = CurrentPageViewSeams().isInSplitter;
    if (!inSplitter || !inSplitter(view))
        return 1;
    const uint16_t group = Group(record->stock.marketType);
    // A report inside a splitter keeps report codes, blocks and texts that name no page (-1); any
    // other page type, such as 30066, goes to the switch.
    if (IsWindowOfClass(view, "CViewReport"))
        return p == kPageTypeReport || p == -1 || group == kBlockGroup ? 0 : 1;
    // The mask ignores the low four bits, so 0x1400 to 0x140F skip this test and end with 1.
    if (p != kPageTypeReport && (record->stock.marketType & 0xFFF0) != 0x1400)
        return OnFrameHook4(0, 0, 0, 0) || !IsMarketKind0OrE(record->stock.marketType) ? 0 : 1;
    return 1;
}

int CKxChildFrame::OnObjectCommand(UINT command, LPARAM object)
{
    switch (command) {
    case 3089:
        return 1;  // the local store's after-close saving keeps its own answers here
    case 30068: {
        CPublicData* settings = GetPublicData();
        const auto sub = static_cast<int>(object);
        if (sub == 27) {
            // The dialog opens only while the 0x800000 bit is clear, the same bit that sub-command
            // 57 sets. The answer is 1 either way.
            if (settings && !(settings->m_dwOptions & 0x800000))
                CMoveCostDlg(AfxGetMainWnd()).DoModal();
            return 1;
        }
        if (settings && sub >= 57 && sub <= 59) {
            // The mask 0x3800000 covers the bits 0x800000, 0x1000000 and 0x2000000. Clearing all
            // three before setting one keeps the choices exclusive: 58 shifts by 1 and sets
            // 0x1000000.
            settings->ClearOptionBits(0x3800000, 0);
            settings->SetOptionBits(0x800000 << (sub - 57), 0);
            InitLevelColors();
            RefreshActiveMoveCost();
        }
        CWnd* current = GetCurrentView();
        auto* view = dynamic_cast<CKxBaseView*>(current);
        // The redraw follows every sub-command except 27, even when no option was changed.
        if (CKxBaseView* owner = view ? view->GetCutPage() : nullptr)
            owner->RedrawObject(nullptr);
        return 1;
    }
    case 3344:
        return 0;
    default:
        break;
    }
    // Without an object this is an ordinary menu command.
    if (!object) {
        OnMainCommand(command);
        return 0;
    }
    auto* reference = reinterpret_cast<FigureTextSet*>(object);
    std::string name = reference->text1;
    CExpression* formula = FindExpression(name, reference->nValue);
    // A name such as "MA-公式未定义" is cut to "MA" and looked up again. The shortened name is written
    // back to the reference even if the second lookup fails too.
    if (const size_t cut = name.find(kUndefinedFormula); !formula && cut != std::string::npos) {
        name.resize(cut);
        reference->text1 = name;
        formula = FindExpression(name, reference->nValue);
    }
    if (!formula)
        return 0;
    const struct {
        UINT command;
        int32_t request;
    } requests[] = {{28720, 512}, {28721, 768}, {28723, 256}, {28735, 3840}};
    // This command sends no request; its answer of 1 only says that the formula exists.
    if (command == 28719)
        return 1;
    for (const auto& r : requests)
        if (r.command == command) {
            // The library takes the formula from the second pointer; the
            // edit request also carries the reference in the first.
            ExpressRequest request(r.request);
            request.pSecond = formula;
            if (r.request == 256)
                request.pObject = reference;
            CallOpenExpress(0, &request);
            return 1;
        }
    return 0;
}
