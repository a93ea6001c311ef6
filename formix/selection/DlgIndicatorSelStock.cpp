/*
 * Lets the user pick an indicator formula or build a combination in an embedded panel, packs the
 * choice with range, dates and flags into a heap-allocated job, and hands the job's address to the
 * host window. Tree notifications set the current kind and formula name, and the panel asks back
 * for them when it needs a candidate item. Run fills the job, moves it to a list that outlives the
 * dialog, puts a fresh job in its place, sends the run code and closes. Host messages can also
 * start a named run, fetch the range list or update the counters.
 */
#include "DlgIndicatorSelStock.h"

#include "DlgSelStockSetting.h"
#include "DlgSelectCondition.h"
#include "SelectionSettings.h"
#include "UnionEditing.h"

#include <DateTools.h>
#include <DlgFormulaMan.h>
#include <ExchangeRecords.h>
#include <Expression.h>
#include <FormixState.h>
#include <FormulaPrompt.h>
#include <RegisteredMessages.h>
#include <SharedObjects.h>
#include <kxplat/CommCtrl.h>
#include <kxplat/MessageBox.h>
#include <kxplat/Text.h>

#include <vector>

namespace indicator_sel {

constexpr char kNoCriterion[] = "请输入选股条件再执行,谢谢！";
constexpr char kNoHistory[] = "不使用历史时段选股!";
constexpr uint8_t kConditionFormulaOperator = 8;

// The jobs handed to the program live as long as the library: the program's
// thread may still read one after its dialog has closed.
std::vector<std::unique_ptr<IndicatorSelectionJob>>& KeptJobs()
{
    // Holding pointers matters: when the vector grows, only the pointers move, so a job address
    // already given to the program stays valid.
    static std::vector<std::unique_ptr<IndicatorSelectionJob>> jobs;
    return jobs;
}

// Dates are packed as year, month, day in one decimal number: 20240315 gives 20240315 / 10000 =
// 2024, 20240315 / 100 % 100 = 3 and 20240315 % 100 = 15. Without the history flag the dates are
// ignored; a start of 0 means all trading days up to the end date.
std::string HistoryText(const CalcRequest& request)
{
    if (!(request.flags & kCalcHistoryMode))
        return kNoHistory;
    const int32_t end = request.endDate;
    if (request.startDate == 0)
        return kx::Format("使用历史时段选股!\r\n选股时段为：所有 交易日 至 %d-%d-%d 止", end / 10000, end / 100 % 100,
                          end % 100);
    const int32_t start = request.startDate;
    return kx::Format("使用历史时段选股!\r\n选股时段为：%d-%d-%d 至 %d-%d-%d 止", start / 10000, start / 100 % 100,
                      start % 100, end / 10000, end / 100 % 100, end % 100);
}

// The prompt opens with the current name, and `name` is left untouched when the user cancels.
bool AskCombinationName(CWnd* parent, std::string& name)
{
    CDlgFormulaPrompt prompt(parent, "保存组合条件", "请输入组合条件名：", CDlgFormulaPrompt::kNameMode);
    prompt.m_text = name;
    if (prompt.DoModal() != IDOK)
        return false;
    name = prompt.m_text;
    return true;
}

}  // namespace indicator_sel

using namespace indicator_sel;

BEGIN_MESSAGE_MAP(CDlgIndicatorSelStock, CQuorBaseDialog)
    ON_CONTROL(CBN_SELCHANGE, ConditionControls::kCompare, &CDlgIndicatorSelStock::OnCompareChange)
    ON_CONTROL(CBN_SELCHANGE, ConditionControls::kLine, &CDlgIndicatorSelStock::OnCompareChange)
    ON_COMMAND(CDlgIndicatorSelStock::kRange, &CDlgIndicatorSelStock::OnRange)
    ON_COMMAND(CDlgIndicatorSelStock::kAddToBlock, &CDlgIndicatorSelStock::OnAddToBlock)
    ON_COMMAND(CDlgIndicatorSelStock::kFind, &CDlgIndicatorSelStock::OnFind)
    ON_MESSAGE(CDlgIndicatorSelStock::kTreeNotify, &CDlgIndicatorSelStock::OnTreeNotify)
    ON_REGISTERED_MESSAGE(g_msgCompileData, &CDlgIndicatorSelStock::OnCompileData)
    ON_REGISTERED_MESSAGE(g_msgCompileDragData, &CDlgIndicatorSelStock::OnCompileDragData)
END_MESSAGE_MAP()

CDlgIndicatorSelStock::CDlgIndicatorSelStock(CWnd* parent, const ExpressRequest* request, std::string profile,
                                             std::string unionPath)
    : CQuorBaseDialog(IDD, parent), m_profile(std::move(profile)), m_unionPath(std::move(unionPath)),
      m_job(std::make_unique<IndicatorSelectionJob>())
{
    // Window handles carry only 32 significant bits, so the id can be widened back to an HWND. No
    // request, or an id of 0, falls back to the library's host window.
    m_host = request && request->extra2 ? HWND(uint32_t(request->extra2)) : Formix().hostWindow;
    // Only for request types whose third hex digit is 9 is pSecond taken as the address of the
    // caller's window pointer; otherwise m_published is not set here and Run creates no receiver.
    if (request && (request->requestType & 0xF00) == 0x900)
        m_published = static_cast<CWnd**>(request->pSecond);
    // InitInstance has to come first, as the profile name is read from the application object
    // right after it.
    if (m_profile.empty()) {
        FormulaLibApp().InitInstance();
        m_profile = FormulaLibApp().ProfileName();
    }
}

CDlgIndicatorSelStock::~CDlgIndicatorSelStock() = default;

LRESULT CDlgIndicatorSelStock::SendHost(WPARAM code, LPARAM argument) const
{
    return m_host ? ::SendMessage(m_host, g_msgCompileData, code, argument) : SendCompileData(code, argument);
}

BOOL CDlgIndicatorSelStock::OnInitDialog()
{
    CQuorBaseDialog::OnInitDialog();
    m_controls.Attach();
    m_controls.HideAll();
    m_tabs.SubclassTabs(kTabs, this);
    m_tabs.Empty();
    m_tabs.AppendManagerTree(1, 0x20000);
    if (CFormulaTree* tree = m_tabs.GetTree(); tree && tree->GetRootItem())
        tree->Expand(tree->GetRootItem(), TVE_EXPAND);

    m_panel = std::make_unique<CDlgUnionList>(this, m_unionPath);
    // Both callbacks are set before the panel window is created, so they are in place for anything
    // it does from then on.
    m_panel->m_askName = &AskCombinationName;
    m_panel->m_editItem = &EditConditionItem;
    m_panel->Create(CDlgUnionList::IDD, this);
    CRect area;
    GetDlgItem(kPanelArea)->GetWindowRect(&area);
    // GetWindowRect yields screen coordinates, while MoveWindow on a child expects the parent's
    // client coordinates.
    ScreenToClient(&area);
    m_panel->MoveWindow(&area);
    m_panel->ShowWindow(SW_SHOW);
    // Button 0 stays disabled until a formula is chosen; the tree handler disables it again for
    // roots and combinations.
    m_panel->EnableButton(0, false);
    ShowRangeText();
    return TRUE;
}

void CDlgIndicatorSelStock::ShowRangeText()
{
    SetDlgItemText(kRangeText, (HistoryText(m_job->request) + "\r\n" + RangeNames(m_job->ranges)).c_str());
}

void CDlgIndicatorSelStock::ChooseFormula(CExpression* formula)
{
    if (!formula)
        return;
    // The kind is the low four bits, so it lies between 0 and 15 and cannot collide with the 17
    // used for combinations.
    m_kind = formula->GetKind() & 0xF;
    m_formulaName = formula->GetName();
    m_controls.FillCompareList(ConditionControls::kAllCompareWords);
    if (m_kind == 1) {
        m_controls.SetLineLabel("指标线");
        m_controls.FillIndicatorLines(*formula);
        m_controls.Show({ConditionControls::kLineLabel, ConditionControls::kLine, ConditionControls::kCompare,
                         ConditionControls::kOperand1, ConditionControls::kSatisfy});
        // Filling a combo box from code sends no CBN_SELCHANGE, so the rule is applied by hand
        // once the controls are shown.
        OnCompareChange();
    } else if (m_kind == 2) {
        m_job->item.compare.op = kConditionFormulaOperator;
    }
    m_panel->EnableButton(0, true);
}

void CDlgIndicatorSelStock::OnCompareChange() { m_controls.ApplyCompareRule(m_kind, "0"); }

LRESULT CDlgIndicatorSelStock::OnTreeNotify(WPARAM code, LPARAM argument)
{
    switch (code) {
    case kTreeFormulaChosen:
        ChooseFormula(reinterpret_cast<CExpression*>(argument));
        return 0;
    case kTreeRootChosen:
        m_panel->EnableButton(0, false);
        // Choosing another root leaves the previous kind and name in force.
        if (CFormulaTree* tree = m_tabs.GetTree();
            tree && m_tabs.RootKindOf(tree->GetSelectedItem()) == CFormulaSelTab::kCombinationRoot) {
            m_kind = 17;
            m_formulaName = kCaptionCombination;
        }
        return 0;
    case kTreeCombinationChosen:
        m_panel->EnableButton(0, false);
        if (argument)
            m_kind = 17;
        return 0;
    case kPanelAsksCandidate: {
        auto* panel = reinterpret_cast<CDlgUnionList*>(argument);
        UnionItem& item = m_job->item;
        const SelectionCriterion criterion = m_controls.Read(m_kind, m_formulaName);
        item.kind = m_kind;
        item.formulaName = m_formulaName;
        // The first-line entry is stored as an empty line name, other lines by their text.
        item.lineName = criterion.lineText == kFirstIndicatorLine ? std::string() : criterion.lineText;
        item.compare = UnionCompare{criterion.compareIndex, criterion.operand1, criterion.operand2};
        if (panel)
            panel->SetCandidate(&item);
        return 0;
    }
    default:
        return 0;
    }
}

// The base handler is not called, so a run rejected for lack of a criterion leaves the dialog
// open.
void CDlgIndicatorSelStock::OnOK() { Run(); }

void CDlgIndicatorSelStock::Run()
{
    IndicatorSelectionJob& job = *m_job;
    // A name from the host serves one run only: the flag is dropped at once, and a later click on
    // OK runs unnamed.
    if (!m_namedByHost)
        job.name.clear();
    m_namedByHost = false;
    CalcRequest& request = job.request;
    // The request points into its own job, so the job must stay at one address. Assigning default
    // ranges later is fine because the list object itself stays put, but the name must not change
    // after its c_str() is taken.
    request.blockList = &job.ranges;
    request.name = job.name.c_str();
    // Flags are carried over from job to job, so bits decided per run are cleared before being set
    // again.
    request.flags &= uint16_t(~(kCalcExRightsMode | kCalcSingleCondition | kCalcRanking));
    request.flags |= kCalcConditionSet;
    job.combination.CopyFrom(m_panel->GetCondition());
    // A combination with items wins over the formula selected in the tree. Without one, kind 0
    // (nothing chosen) and 17 (a combination entry) give no single condition to run.
    if (HasConditionItems(job.combination)) {
        request.conditions = &job.combination;
    } else {
        if (m_kind == 0 || m_kind == 17) {
            ::MessageBox(m_hWnd, kNoCriterion, "提示", MB_OK | MB_ICONINFORMATION);
            return;
        }
        request.flags |= kCalcSingleCondition;
        FillConditionItem(job.item, m_controls.Read(m_kind, m_formulaName), false);
        request.formula = &job.item;
    }
    // The range text names the default markets while none is chosen.
    if (job.ranges.empty())
        job.ranges = DefaultRanges();
    if (request.endDate == 0)
        request.endDate = GetTodayDate();
    request.columns = nullptr;
    SetDlgItemText(kHitCount, "0");
    // Left blank rather than "0", because OnCompileData takes the stock count from a progress row
    // only while this field is empty.
    SetDlgItemText(kStockCount, "");
    if (IsDlgButtonChecked(kExactRights))
        request.flags |= kCalcExRightsMode;
    // The program reads the job after the dialog has gone.
    m_lastJob = m_job.get();
    // Only ownership moves; `job` and m_lastJob still refer to the same object.
    KeptJobs().push_back(std::move(m_job));
    // Message handlers dereference m_job, so it must be replaced before the host is called.
    // Ranges, flags and dates carry over, but not the request's pointers, which belong to the old
    // job.
    m_job = std::make_unique<IndicatorSelectionJob>();
    m_job->ranges = m_lastJob->ranges;
    m_job->request.flags = m_lastJob->request.flags;
    m_job->request.startDate = m_lastJob->request.startDate;
    m_job->request.endDate = m_lastJob->request.endDate;
    // The dialog closes with the run handed over: the run's reports go to
    // the job's receiver, which shows the hits at the end.
    if (m_published && *m_published == this) {
        job.receiver = std::make_unique<SelectionRunReceiver>(
            m_host, m_published, LoadSelectionOutputSettings(m_profile).resultFolder);
        // If the receiver cannot take the dialog's place, the caller's pointer is cleared so that
        // it does not keep naming a closed dialog.
        if (!job.receiver->Publish())
            *m_published = nullptr;
    }
    // A refused run reports nothing.
    if (SendHost(kCodeRun, reinterpret_cast<LPARAM>(&m_lastJob->request)) == 0)
        job.receiver.reset();
    EndDialog(IDOK);
}

void CDlgIndicatorSelStock::OnRange()
{
    CDlgSelStockSetting settings(this, m_job->ranges, m_job->request, m_host, m_profile);
    settings.DoModal();
    // Refreshed whichever way the settings dialog was closed, since its result is not checked.
    ShowRangeText();
}

void CDlgIndicatorSelStock::OnAddToBlock() { SendHost(kCodeAddToBlock, reinterpret_cast<LPARAM>(this)); }

void CDlgIndicatorSelStock::OnFind()
{
    if (CDlgFormulaMan* manager = GetFormulaMan(); manager && Seams().findFormula)
        Seams().findFormula(*manager);
}

LRESULT CDlgIndicatorSelStock::OnCompileData(WPARAM code, LPARAM argument)
{
    switch (code) {
    case kCodeRunNamed:
        // The argument is the address of a string pointer, hence the double indirection; the text
        // is copied into the job.
        if (argument)
            m_job->name = *reinterpret_cast<const char* const*>(argument);
        m_namedByHost = true;
        Run();
        return 0;
    case kCodeCurrentRange:
        // Hands out the current job's own list, not a copy; after Run the same code returns the
        // new job's list.
        return reinterpret_cast<LRESULT>(&m_job->ranges);
    case kCodeStarted:
        SetDlgItemText(IDOK, "执行");
        return 0;
    case kCodeCounts:
        if (const auto* row = reinterpret_cast<const SelectionProgress*>(argument)) {
            SetDlgItemText(kHitCount, std::to_string(row->hitCount).c_str());
            std::string stocks;
            GetDlgItemText(kStockCount, stocks);
            if (stocks.empty())
                SetDlgItemText(kStockCount, std::to_string(row->stockCount).c_str());
        }
        return 0;
    case kCodeStockCount:
        SetDlgItemText(kStockCount, std::to_string(argument).c_str());
        return 0;
    default:
        return 0;
    }
}

LRESULT CDlgIndicatorSelStock::OnCompileDragData(WPARAM, LPARAM argument)
{
    auto* formula = reinterpret_cast<CExpression*>(argument);
    if (!formula)
        return 0;
    // Selects the dropped formula in the tree, then chooses it explicitly, so the choice takes
    // effect even without a tree.
    if (CFormulaTree* tree = m_tabs.GetTree())
        tree->SelectByData(formula);
    ChooseFormula(formula);
    return 1;
}
