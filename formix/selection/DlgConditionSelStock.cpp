/*
 * Runs a stock selection or ranking from a criterion picked in a tree, and saves the hits of a
 * selection as a block. A choice in the tree sets the kind, name and visible controls;
 * RunSelection turns them into a request that the host works through while it reports rows and
 * finally the end. Rows are counted under a lock, possibly on the sender's thread, and a timer
 * brings the totals to the window. The automatic template skips the controls and lets a cycle
 * object run the stored combinations one after another. Request, item and combination copy are
 * members because the host reads them until it reports the end.
 */
#include "DlgConditionSelStock.h"

#include "DlgSelStockSetting.h"
#include "DlgSelectCondition.h"
#include "DlgUnionEdit.h"
#include "SelectionSettings.h"
#include "UnionEditing.h"

#include <DateTools.h>
#include <DlgFormulaMan.h>
#include <ExchangeRecords.h>
#include <Expression.h>
#include <ExpressionMap.h>
#include <FormixState.h>
#include <RegisteredMessages.h>
#include <SharedObjects.h>
#include <Value.h>
#include <commlet/Commlet.h>
#include <kxplat/CommCtrl.h>
#include <kxplat/MessageBox.h>
#include <kxplat/SenderThreadHandler.h>

#include <cstdlib>

namespace condition_sel {

// These two captions also carry state. RunSelection treats a press as an abort only while the
// button shows kAbortText, and OnRunEnd takes kRunText as the sign that the user aborted. Changing
// the button text anywhere else breaks both tests.
constexpr char kRunText[] = "执行选股&Z";
constexpr char kAbortText[] = "中止选股&Z";
constexpr char kCaption[] = "选股";
constexpr char kUnusableCriterion[] = "请设置合理的条件!";
constexpr char kInitialStatus[] = "选股在盘后下载的日线中进行，请确保数据完整!";
constexpr uint32_t kSelectionMark = 0x800000;

// A null rankingHeading means the ordinary heading is used in ranking mode too.
struct KindRow {
    int32_t kind;
    const char* heading;
    const char* rankingHeading;
};
constexpr KindRow kFormulaKinds[] = {
    {1, "选出技术指标数值满足下列条件的股票:", "按下面条件对指标进行排序:"},
    {2, "选出满足下列条件的股票:", nullptr},
    {4, "选出交易系统发出以下信号的股票:", nullptr},
    {8, "选出五彩Ｋ线发出指示的股票:", nullptr},
};
constexpr char kCombinationHeading[] = "选出满足下列组合条件的股票:";
constexpr char kFieldHeading[] = "选出财务指标满足条件的股票:";

// The controls a run disables, besides the tree.
constexpr int kRunLocked[] = {CDlgConditionSelStock::kNewCombination,    CDlgConditionSelStock::kModifyCombination,
                              CDlgConditionSelStock::kModifyFormula,     CDlgConditionSelStock::kModifyParameters,
                              CDlgConditionSelStock::kUsage,             CDlgConditionSelStock::kSettings,
                              CDlgConditionSelStock::kAddToBlock,        IDCANCEL,
                              CDlgConditionSelStock::kFindFormula,       CDlgConditionSelStock::kUpdateQuotes};
// These three also stand in kRunLocked, so EnableRunControls has to correct them after its loop.
constexpr int kFormulaButtons[] = {CDlgConditionSelStock::kUsage, CDlgConditionSelStock::kModifyFormula,
                                   CDlgConditionSelStock::kModifyParameters};

// Exactly one of the four bits must be set. The dialog's own kinds 17 for combinations and 18 for
// fields fail the test.
bool IsFormulaKind(int32_t kind) { return kind == 1 || kind == 2 || kind == 4 || kind == 8; }

// The combination as the description text shows it: each group's join,
// then its items.
std::string UnionDescription(const UnionCondition& condition)
{
    std::string text;
    for (const auto& group : condition.groups) {
        text += group->description + "\r\n";
        for (const auto& item : group->items)
            text += "    " + UnionTree::ItemText(*item) + "\r\n";
    }
    return text;
}

// A formula of the shared map that carries the selection mark.
CExpression* FindSelectionFormula(const std::string& name)
{
    const SharedFormulaMaps& maps = GetSharedMaps();
    // An empty name or a missing map finds nothing, so a dialog opened without a preselected
    // formula keeps its first leaf.
    if (!maps.formulas || name.empty())
        return nullptr;
    for (const auto& [key, value] : maps.formulas->GetEntries()) {
        CExpression* formula = value && value->TestFlag(CValue::kExpValue) ? value->GetExp() : nullptr;
        if (formula && formula->TestFlag(kSelectionMark) && formula->GetName() == name)
            return formula;
    }
    return nullptr;
}

}  // namespace condition_sel

using namespace condition_sel;

// The formula commands use ranges with equal ends because a range handler receives the command id,
// and OnFormulaCommand switches on it.
BEGIN_MESSAGE_MAP(CDlgConditionSelStock, CQuorBaseDialog)
    ON_WM_DESTROY()
    ON_WM_TIMER()
    ON_CONTROL(CBN_SELCHANGE, ConditionControls::kCompare, &CDlgConditionSelStock::OnCompareChange)
    ON_CONTROL(CBN_SELCHANGE, ConditionControls::kLine, &CDlgConditionSelStock::OnLineChange)
    ON_COMMAND(CDlgConditionSelStock::kSettings, &CDlgConditionSelStock::OnSettings)
    ON_COMMAND(CDlgConditionSelStock::kAddToBlock, &CDlgConditionSelStock::OnAddToBlock)
    ON_COMMAND(CDlgConditionSelStock::kUpdateQuotes, &CDlgConditionSelStock::OnUpdateQuotes)
    ON_COMMAND_RANGE(CDlgConditionSelStock::kModifyFormula, CDlgConditionSelStock::kModifyFormula,
                     &CDlgConditionSelStock::OnFormulaCommand)
    ON_COMMAND_RANGE(CDlgConditionSelStock::kModifyParameters, CDlgConditionSelStock::kModifyParameters,
                     &CDlgConditionSelStock::OnFormulaCommand)
    ON_COMMAND_RANGE(CDlgConditionSelStock::kUsage, CDlgConditionSelStock::kUsage,
                     &CDlgConditionSelStock::OnFormulaCommand)
    ON_COMMAND_RANGE(CDlgConditionSelStock::kFindFormula, CDlgConditionSelStock::kFindFormula,
                     &CDlgConditionSelStock::OnFormulaCommand)
    ON_COMMAND(CDlgConditionSelStock::kNewCombination, &CDlgConditionSelStock::OnNewCombination)
    ON_COMMAND(CDlgConditionSelStock::kModifyCombination, &CDlgConditionSelStock::OnModifyCombination)
    ON_COMMAND(CDlgConditionSelStock::kAutoRun, &CDlgConditionSelStock::OnAutoRun)
    ON_MESSAGE(CDlgConditionSelStock::kTreeNotify, &CDlgConditionSelStock::OnTreeNotify)
    ON_REGISTERED_MESSAGE(g_msgCompileData, &CDlgConditionSelStock::OnCompileData)
    ON_REGISTERED_MESSAGE(g_msgCompileDragData, &CDlgConditionSelStock::OnCompileDragData)
    ON_REGISTERED_MESSAGE(g_msgQuorCommData, &CDlgConditionSelStock::OnCommData)
END_MESSAGE_MAP()

CDlgConditionSelStock::CDlgConditionSelStock(CWnd* parent, const ExpressRequest* request, Mode mode, UINT templateId,
                                             std::string profile)
    : CQuorBaseDialog(templateId, parent), m_mode(mode), m_templateId(templateId), m_profile(std::move(profile))
{
    // A window handle passed in the request takes precedence over the general host window as the
    // receiver of this dialog's messages.
    m_host = request && request->extra2 ? HWND(uint32_t(request->extra2)) : Formix().hostWindow;
    if (request && request->pObject)
        m_preselectedName = static_cast<const char*>(request->pObject);
    // InitInstance has to come before ProfileName is asked for; a profile given by the caller
    // skips both.
    if (m_profile.empty()) {
        FormulaLibApp().InitInstance();
        m_profile = FormulaLibApp().ProfileName();
    }
}

CDlgConditionSelStock::~CDlgConditionSelStock() = default;

// Callers that start work treat a result of 0 as a refusal and undo what they prepared.
LRESULT CDlgConditionSelStock::SendHost(WPARAM code, LPARAM argument) const
{
    return m_host ? ::SendMessage(m_host, g_msgCompileData, code, argument) : SendCompileData(code, argument);
}

// Timer ids are derived from the window id. For window 500, timer 500 runs between conditions, 501
// starts the next cycle and 502 refreshes the tally. A further timer needs an offset of its own,
// or OnTimer will mix them up.
UINT_PTR CDlgConditionSelStock::TimerId(AutoSelectionCycle::Timer timer) const
{
    return UINT_PTR(m_hWnd.id) + (timer == AutoSelectionCycle::kNextCycle ? 1 : 0);
}

namespace {
// After the automatic variant's two timers.
UINT_PTR TallyTimerId(HWND dialog) { return UINT_PTR(dialog.id) + 2; }
}  // namespace

bool CDlgConditionSelStock::IsRunning() const { return m_running; }

BOOL CDlgConditionSelStock::OnInitDialog()
{
    CQuorBaseDialog::OnInitDialog();
    m_controls.Attach();
    // Settings come first because the cycle takes its two delays from them. The cycle must in turn
    // exist before FillTree, which tells it the number of conditions.
    LoadSelectionSettings(m_profile, m_request, m_ranges);
    const SelectionOutputSettings output = LoadSelectionOutputSettings(m_profile);
    m_resultFolder = output.resultFolder;
    m_cycle.emplace(AutoSelectionCycle::Actions{
                        .startTimer = [this](AutoSelectionCycle::Timer timer,
                                             uint32_t ms) { SetTimer(TimerId(timer), ms); },
                        .killTimer = [this](AutoSelectionCycle::Timer timer) { KillTimer(TimerId(timer)); },
                        .runCondition = [this](size_t index) { RunAutomatic(index); }},
                    output.betweenConditionsMs, output.nextCycleMs);

    CRect frame;
    GetDlgItem(kDescriptionFrame)->GetWindowRect(&frame);
    // MoveWindow expects client coordinates for a child window, so the screen rectangle is
    // converted first.
    ScreenToClient(&frame);
    frame.DeflateRect(6, 12, 6, 6);
    GetDlgItem(kDescription)->MoveWindow(&frame);

    m_progress.SubclassDlgItem(kProgress, this);
    m_progress.ShowWindow(SW_HIDE);
    // Taken while the bar exists: the platform drops the handler when the
    // window goes.
    KxSetSenderThreadHandler(m_hWnd, g_msgCompileData, [this](WPARAM code, LPARAM argument, LRESULT* result) {
        // Only progress rows are handled here, and they are just counted, with no window call on
        // the sender's thread. Returning false leaves every other code to the normal message path.
        if (code != kCodeProgress || !argument)
            return false;
        CountRow(*reinterpret_cast<const SelectionProgress*>(argument));
        *result = 0;
        return true;
    });
    m_tabs.SubclassTabs(kTabs, this);
    m_tabs.SetUnionPath(m_unionPath);
    FillTree();

    GetDlgItem(kAddToBlock)->ShowWindow(m_mode == kSelectionMode ? SW_SHOW : SW_HIDE);
    HideCriterionControls();
    // The formula buttons start disabled and the criterion controls hidden, and SelectFirstLeaf
    // may then show some again, so this order matters.
    ShowFormulaButtons(false);
    SelectFirstLeaf();
    SetDlgItemText(kStatus, kInitialStatus);

    // Runs last so that a requested formula replaces the first leaf as the current choice.
    if (CExpression* formula = FindSelectionFormula(m_preselectedName)) {
        m_tabs.GetTree()->SelectByData(formula);
        ChooseFormula(formula);
    }
    return TRUE;
}

// Each variant gets its own roots. The automatic template holds combinations only and also
// collects them in m_automatic, ranking holds formulas only, and the ordinary selection holds
// formulas, combinations and fields. The first argument 1 loads the combinations; SaveCombinations
// passes 0 to write them.
void CDlgConditionSelStock::FillTree()
{
    if (m_templateId == kAutomaticTemplate) {
        m_tabs.KeepFirstTabOnly();
        m_tabs.Empty();
        m_tabs.AddRoot(CFormulaSelTab::kCombinationRoot);
        LoadSaveUnionTree(1, m_tabs, m_unionPath, &m_automatic);
        m_cycle->SetConditionCount(m_automatic.size());
        return;
    }
    if (m_mode == kRankingMode) {
        m_tabs.Empty();
        m_tabs.AppendManagerTree(1, 0x20000);
        return;
    }
    m_tabs.FillFromManager(0x10000);
    m_tabs.AddRoot(CFormulaSelTab::kCombinationRoot);
    m_tabs.AddRoot(CFormulaSelTab::kFieldRoot);
    LoadSaveUnionTree(1, m_tabs, m_unionPath, nullptr);
}

// Follows first children down from the root. A root without children counts as the leaf itself,
// and a leaf whose record has no formula is selected but sets no criterion.
void CDlgConditionSelStock::SelectFirstLeaf()
{
    CFormulaTree* tree = m_tabs.GetTree();
    if (!tree)
        return;
    HTREEITEM leaf = tree->GetRootItem();
    while (leaf && tree->GetChildItem(leaf))
        leaf = tree->GetChildItem(leaf);
    if (!leaf)
        return;
    tree->SelectItem(leaf);
    const FormulaTreeItem* record = tree->RecordOf(leaf);
    if (CExpression* formula = record ? record->GetExpression() : nullptr)
        ChooseFormula(formula);
}

void CDlgConditionSelStock::HideCriterionControls()
{
    m_controls.HideAll();
    for (const int id : {int(kDescription), int(kNewCombination), int(kModifyCombination)})
        GetDlgItem(id)->ShowWindow(SW_HIDE);
}

void CDlgConditionSelStock::SetHeading(const char* text) { SetDlgItemText(kHeading, text); }

void CDlgConditionSelStock::ShowFormulaButtons(bool formula)
{
    for (const int id : kFormulaButtons)
        GetDlgItem(id)->EnableWindow(formula);
}

// Only the low four bits of the formula's kind are kept. Kind 1 offers its output lines, and a
// comparison too unless ranking; kind 4 adds a label; the others show just the period. A kind
// outside the table leaves the old heading in place.
void CDlgConditionSelStock::ChooseFormula(CExpression* formula)
{
    if (!formula)
        return;
    HideCriterionControls();
    m_formula = formula;
    m_kind = formula->GetKind() & 0xF;
    m_name = formula->GetName();
    for (const KindRow& row : kFormulaKinds)
        if (row.kind == m_kind)
            SetHeading(m_mode == kRankingMode && row.rankingHeading ? row.rankingHeading : row.heading);
    m_controls.SetPeriod(ConditionControls::kDayPeriod);
    m_controls.Show({ConditionControls::kPeriodLabel, ConditionControls::kPeriod});
    if (m_kind == 1) {
        m_controls.SetLineLabel("指标线");
        // The lines are filled before ApplyCompareRule runs, so that the rule works on this
        // formula's lines and not on those of the previous choice.
        m_controls.FillIndicatorLines(*formula);
        m_controls.Show({ConditionControls::kLineLabel, ConditionControls::kLine});
        if (m_mode == kSelectionMode)
            m_controls.Show({ConditionControls::kSatisfy, ConditionControls::kCompare, ConditionControls::kOperand1});
        m_controls.ApplyCompareRule(m_kind);
    } else if (m_kind == 4) {
        m_controls.SetLineLabel("发出");
        m_controls.Show({ConditionControls::kLineLabel});
    }
    ShowFormulaButtons(true);
}

// Handles everything in the tree that is not a formula. Kinds 17 and 18 lie above the four formula
// bits and so cannot collide with a formula's kind. Any other item sets kind 0, which RunSelection
// refuses.
void CDlgConditionSelStock::ChooseItem(HTREEITEM item)
{
    HideCriterionControls();
    ShowFormulaButtons(false);
    m_formula = nullptr;
    CFormulaTree* tree = m_tabs.GetTree();
    if (const int root = m_tabs.RootKindOf(item); root == CFormulaSelTab::kCombinationRoot) {
        // The root gets kind 17 although there is no combination to run yet; RunSelection catches
        // this case separately.
        m_kind = 17;
        m_name = kCaptionCombination;
        SetHeading(kCombinationHeading);
        GetDlgItem(kNewCombination)->ShowWindow(SW_SHOW);
    } else if (root == CFormulaSelTab::kFieldRoot) {
        m_kind = 18;
        m_name = tree->GetItemText(item);
        SetHeading(kFieldHeading);
        // The day period is set although the period control stays hidden here, so a field
        // criterion does not inherit the period of an earlier formula.
        m_controls.SetPeriod(ConditionControls::kDayPeriod);
        m_controls.SetLineLabel("财务指标");
        m_controls.FillFields(true);
        m_controls.Show({ConditionControls::kLineLabel, ConditionControls::kLine, ConditionControls::kSatisfy,
                         ConditionControls::kCompare, ConditionControls::kOperand1});
        m_controls.ApplyCompareRule(m_kind);
    } else if (const UnionCondition* condition = m_tabs.CombinationAt(item)) {
        m_kind = 17;
        m_name = condition->name;
        SetHeading(kCombinationHeading);
        SetDlgItemText(kDescription, UnionDescription(*condition).c_str());
        for (const int id : {int(kNewCombination), int(kModifyCombination), int(kDescription)})
            GetDlgItem(id)->ShowWindow(SW_SHOW);
    } else {
        m_kind = 0;
        m_name.clear();
    }
}

LRESULT CDlgConditionSelStock::OnTreeNotify(WPARAM code, LPARAM argument)
{
    CFormulaTree* tree = m_tabs.GetTree();
    switch (code) {
    case kTreeFormulaChosen:
        ChooseFormula(reinterpret_cast<CExpression*>(argument));
        return 0;
    case kTreeRootChosen:
    case kTreeCombinationChosen:
        // The selected item is read from the tree, as the argument is used only for formulas.
        if (tree)
            ChooseItem(tree->GetSelectedItem());
        return 0;
    case kTreeChangeFormula: {
        auto* formula = reinterpret_cast<CExpression*>(argument);
        CDlgFormulaMan* manager = GetFormulaMan();
        // The criterion is rebuilt only after the editor has loaded the formula. A missing manager
        // or an unset hook leaves everything as it was.
        if (formula && manager && Seams().loadInEditor && Seams().loadInEditor(*manager, formula, 1) && tree)
            ChooseFormula(formula);
        return 0;
    }
    default:
        return 0;
    }
}

void CDlgConditionSelStock::OnCompareChange() { m_controls.ApplyCompareRule(m_kind); }
void CDlgConditionSelStock::OnLineChange() { m_controls.ApplyCompareRule(m_kind); }

// ---- running ------------------------------------------------------------------------

void CDlgConditionSelStock::OnOK() { RunSelection(); }

// "No" is the default button, so a stray Enter keeps the run going. Setting the run caption here
// records the abort for OnRunEnd, and the button stays disabled until EnableRunControls turns it
// on again.
void CDlgConditionSelStock::AskAbort()
{
    if (::MessageBox(m_hWnd, "是否中止选股？", kCaption, MB_YESNO | MB_DEFBUTTON2 | MB_ICONQUESTION) != IDYES)
        return;
    SetDlgItemText(IDOK, kRunText);
    // The program's thread still reads the request until it reports the end.
    GetDlgItem(IDOK)->EnableWindow(FALSE);
    SendHost(kCodeStop, 0);
}

void CDlgConditionSelStock::RunSelection()
{
    // During a run the same button means abort. Automatic runs do not set the abort caption.
    if (m_running) {
        std::string text;
        GetDlgItemText(IDOK, text);
        if (text == kAbortText)
            AskAbort();
        return;
    }
    // The tally is cleared before the request goes out, because rows may arrive before SendHost
    // returns.
    m_tally.Reset();
    CFormulaTree* tree = m_tabs.GetTree();
    const HTREEITEM selected = tree ? tree->GetSelectedItem() : HTREEITEM();
    if (m_kind == 0 || !selected) {
        ::MessageBox(m_hWnd, kUnusableCriterion, kCaption, MB_OK);
        return;
    }
    const bool ranking = m_mode == kRankingMode;
    UnionCondition* combination = nullptr;
    // The stored combination is copied, so the running request does not depend on the one held by
    // the tree. For a single criterion, combination stays null and m_item carries the condition.
    if (const UnionCondition* stored = m_tabs.CombinationAt(selected)) {
        m_union.CopyFrom(stored);
        combination = &m_union;
    } else if (m_kind == 17) {
        ::MessageBox(m_hWnd, kUnusableCriterion, kCaption, MB_OK);
        return;
    } else {
        FillConditionItem(m_item, m_controls.Read(m_kind, m_name), ranking);
    }
    PrepareSelectionRequest(m_request, m_ranges, &m_item, combination, ranking, GetTodayDate());
    ShowProgress(true);
    // The bar is shown before sending for the same reason the tally is reset early; a refusal
    // hides it again and leaves the controls enabled.
    if (SendHost(kCodeRun, reinterpret_cast<LPARAM>(&m_request)) == 0) {
        ShowProgress(false);
        return;
    }
    OnRunStarted();
    SetDlgItemText(IDOK, kAbortText);
    EnableRunControls(false);
}

void CDlgConditionSelStock::OnRunStarted()
{
    m_running = true;
    SetTimer(TallyTimerId(m_hWnd), kTallyRefreshMs);
}

void CDlgConditionSelStock::EnableRunControls(bool enable)
{
    m_tabs.EnableWindow(enable);
    if (CFormulaTree* tree = m_tabs.GetTree())
        tree->EnableWindow(enable);
    for (const int id : kRunLocked)
        if (CWnd* control = GetDlgItem(id))
            control->EnableWindow(enable);
    // The loop has just enabled the formula buttons along with the rest. This call disables them
    // again unless a formula is chosen, for example after running a combination with kind 17.
    ShowFormulaButtons(enable && IsFormulaKind(m_kind));
    GetDlgItem(IDOK)->EnableWindow(TRUE);
}

void CDlgConditionSelStock::ShowProgress(bool show, float position)
{
    // Resetting the remembered step and text makes the next ShowTally write its status even if it
    // equals the last one of an earlier run.
    m_shownStep = int(position * kProgressSteps);
    m_shownStatus.clear();
    m_progress.SetPosition(position);
    m_progress.ShowWindow(show ? SW_SHOW : SW_HIDE);
}

LRESULT CDlgConditionSelStock::OnCompileData(WPARAM code, LPARAM argument)
{
    switch (code) {
    case kCodeRunNamed:
        // The argument points to a string pointer and not to the text itself. When it is null, the
        // block name set earlier remains in use.
        if (argument)
            m_blockName = *reinterpret_cast<const char* const*>(argument);
        RunSelection();
        return 0;
    case kCodeCurrentRange:
        // Hands out the address of a member, so the caller may use it only while this dialog
        // exists.
        return reinterpret_cast<LRESULT>(&m_ranges);
    case kCodeProgress:
        OnProgress(reinterpret_cast<const SelectionProgress*>(argument));
        return 0;
    case kCodeEnd:
        OnRunEnd();
        return 0;
    default:
        return 0;
    }
}

// Serves rows that arrive as ordinary messages: they are counted and shown at once, without
// waiting for the timer.
void CDlgConditionSelStock::OnProgress(const SelectionProgress* row)
{
    if (!row || !m_progress.m_hWnd)
        return;
    CountRow(*row);
    ShowTally();
}

// Any thread. The block name stays as it is while a run reports.
void CDlgConditionSelStock::CountRow(const SelectionProgress& row)
{
    const bool automatic = m_templateId == kAutomaticTemplate;
    // Pairs with the lock in ShowTally, since the sender's thread may count while the window's
    // thread reads.
    std::lock_guard lock(m_tallyLock);
    m_tally.OnProgress(row, m_mode == kRankingMode, automatic ? m_blockName : std::string());
}

// Copies status and fraction under the lock and releases it before any window call, so a counting
// thread does not wait for drawing.
void CDlgConditionSelStock::ShowTally()
{
    std::string status;
    double fraction = 0.0;
    {
        std::lock_guard lock(m_tallyLock);
        status = m_tally.Status();
        fraction = m_tally.Fraction();
    }
    // The window changes only what shows.
    if (!status.empty() && status != m_shownStatus) {
        m_shownStatus = std::move(status);
        SetDlgItemText(kStatus, m_shownStatus.c_str());
    }
    // The bar moves only when a whole step is reached. With 200 steps, 0.501 and 0.504 both give
    // step 100 and cause a single update.
    const int step = int(fraction * kProgressSteps);
    if (step != m_shownStep) {
        m_shownStep = step;
        m_progress.SetPosition(float(fraction));
    }
}

void CDlgConditionSelStock::OnRunEnd()
{
    // Every row was counted before the end was sent.
    KillTimer(TallyTimerId(m_hWnd));
    // Shows the rows counted since the last timer tick, which would otherwise be missing from the
    // final status.
    ShowTally();
    m_running = false;
    if (m_templateId == kAutomaticTemplate) {
        m_cycle->OnRunEnd();
        SaveResultBlock(m_resultFolder, m_tally.Hits(), m_blockName);
        return;
    }
    // Caption and status are read before they are overwritten, because the caption tells an
    // aborted run from a finished one.
    std::string button;
    GetDlgItemText(IDOK, button);
    std::string status;
    GetDlgItemText(kStatus, status);
    SetDlgItemText(kStatus, SelectionEndStatus(button == kRunText, status).c_str());
    SetDlgItemText(IDOK, kRunText);
    EnableRunControls(true);
    ShowProgress(false);
    if (m_mode == kRankingMode)
        return;
    // An aborted run gets here too, with the hits found so far. With nothing saved, the dialog
    // stays open for another try.
    if (SaveResultBlock(m_resultFolder, m_tally.Hits(), m_blockName) == 0)
        return;
    ShowResultBlock(m_host);
    // A field's line name begins with its number, so "12 abc" gives 12. A name without leading
    // digits gives 0 and sends nothing.
    const int32_t field = m_kind == 18 ? int32_t(std::strtol(m_item.lineName.c_str(), nullptr, 10)) : 0;
    if (field != 0 && m_host)
        ::SendMessage(m_host, g_msgGetQuorMain, g_msgGetQuorMain + 4, field);
    m_tally.Reset();
    // Posted and not sent, so the host's end message returns before the window closes. OnCancel
    // accepts it only because m_running was cleared above.
    PostMessage(WM_COMMAND, IDCANCEL, 0);
}

// The combination's name becomes the name of its result block, so OnRunEnd saves each condition's
// hits under its own name. An index past the end is ignored, and a refused request leaves
// m_running false.
void CDlgConditionSelStock::RunAutomatic(size_t index)
{
    if (index >= m_automatic.size())
        return;
    m_tally.Reset();
    m_union.CopyFrom(m_automatic[index]);
    m_blockName = m_union.name;
    PrepareSelectionRequest(m_request, m_ranges, &m_item, &m_union, false, GetTodayDate());
    if (SendHost(kCodeRun, reinterpret_cast<LPARAM>(&m_request)) != 0)
        OnRunStarted();
}

void CDlgConditionSelStock::OnAutoRun()
{
    if (IsDlgButtonChecked(kAutoRun))
        m_cycle->TurnOn();
    else
        m_cycle->TurnOff();
}

void CDlgConditionSelStock::OnTimer(UINT_PTR id)
{
    if (id == TimerId(AutoSelectionCycle::kBetweenConditions))
        m_cycle->OnTimer(AutoSelectionCycle::kBetweenConditions);
    else if (id == TimerId(AutoSelectionCycle::kNextCycle))
        m_cycle->OnTimer(AutoSelectionCycle::kNextCycle);
    else if (id == TallyTimerId(m_hWnd))
        ShowTally();
    else
        CQuorBaseDialog::OnTimer(id);
}

// ---- other commands ---------------------------------------------------------------

void CDlgConditionSelStock::OnSettings()
{
    CDlgSelStockSetting settings(this, m_ranges, m_request, m_host, m_profile);
    settings.DoModal();
}

void CDlgConditionSelStock::OnAddToBlock() { SendHost(kCodeAddToBlock, reinterpret_cast<LPARAM>(this)); }

void CDlgConditionSelStock::OnUpdateQuotes()
{
    // No run may have prepared the request yet, so the block list is set here. After an accepted
    // request the bar stays until OnCommData sees the last part.
    m_request.blockList = &m_ranges;
    ShowProgress(true);
    if (SendHost(kCodeUpdateQuotes, reinterpret_cast<LPARAM>(&m_request)) == 0)
        ShowProgress(false);
}

LRESULT CDlgConditionSelStock::OnCommData(WPARAM, LPARAM argument)
{
    const auto* notice = reinterpret_cast<const CommNotify*>(argument);
    if (!notice || !m_progress.m_hWnd)
        return 0;
    const double fraction = QuoteUpdateProgress(*notice, m_hWnd.id);
    // A negative fraction marks a notice that does not concern this dialog's progress.
    if (fraction < 0.0)
        return 0;
    m_progress.SetPosition(float(fraction));
    if (notice->currentLength == notice->totalLength)
        m_progress.ShowWindow(SW_HIDE);
    return 0;
}

void CDlgConditionSelStock::OnFormulaCommand(UINT id)
{
    CDlgFormulaMan* manager = GetFormulaMan();
    if (!manager)
        return;
    const FormixSeams& seams = Seams();
    switch (id) {
    case kModifyFormula:
        if (CFormulaTree* tree = m_tabs.GetTree())
            tree->SendMessage(WM_COMMAND, CFormulaTree::kCmdModifyFormula, 0);
        break;
    case kModifyParameters:
        if (m_formula && seams.showParameters)
            seams.showParameters(*manager, m_formula);
        break;
    case kUsage:
        if (m_formula && seams.showUsage)
            seams.showUsage(*manager, m_formula);
        break;
    case kFindFormula:
        if (seams.findFormula)
            seams.findFormula(*manager);
        break;
    default: break;
    }
}

// Returns 1 when the formula was taken over and 0 for other codes or a null formula, so the sender
// can tell the two apart.
LRESULT CDlgConditionSelStock::OnCompileDragData(WPARAM code, LPARAM argument)
{
    auto* formula = reinterpret_cast<CExpression*>(argument);
    if (code != kSelectFormula || !formula)
        return 0;
    if (CFormulaTree* tree = m_tabs.GetTree())
        tree->SelectByData(formula);
    ChooseFormula(formula);
    return 1;
}

void CDlgConditionSelStock::OnNewCombination()
{
    CDlgUnionEdit editor(this, nullptr);
    editor.m_editItem = &EditConditionItem;
    if (editor.DoModal() != IDOK)
        return;
    // The editor gives up ownership of the new combination, and it then passes to the tabs. One
    // without any items is dropped when this method returns.
    std::unique_ptr<UnionCondition> created = editor.TakeNewCondition();
    if (!created || !HasConditionItems(*created))
        return;
    const HTREEITEM item = m_tabs.AddCombination(std::move(created));
    if (CFormulaTree* tree = m_tabs.GetTree(); tree && item)
        tree->SelectItem(item);
    SaveCombinations();
}

void CDlgConditionSelStock::OnModifyCombination()
{
    CFormulaTree* tree = m_tabs.GetTree();
    const HTREEITEM item = tree ? tree->GetSelectedItem() : HTREEITEM();
    UnionCondition* condition = m_tabs.CombinationAt(item);
    if (!condition)
        return;
    // The editor works directly on the combination held by the tabs, so OK needs no copying back.
    CDlgUnionEdit editor(this, condition);
    editor.m_editItem = &EditConditionItem;
    if (editor.DoModal() != IDOK)
        return;
    // Removing every item deletes the combination. The pointer is not used after that, and the
    // panel switches to whatever item is now selected.
    if (!HasConditionItems(*condition)) {
        m_tabs.RemoveCombination(item);
        ChooseItem(tree->GetSelectedItem());
    } else {
        m_tabs.MarkChanged(item);
        m_tabs.RefreshCombinationText(item);
        SetDlgItemText(kDescription, UnionDescription(*condition).c_str());
    }
    SaveCombinations();
}

void CDlgConditionSelStock::SaveCombinations()
{
    // Ranking mode has no combination root. Saving there would write a tree that never loaded the
    // combinations, so it is skipped.
    if (m_tabs.FindRoot(CFormulaSelTab::kCombinationRoot))
        LoadSaveUnionTree(0, m_tabs, m_unionPath, nullptr);
}

void CDlgConditionSelStock::OnCancel()
{
    // The program's thread reads the request until it reports the end.
    if (m_running)
        return;
    CQuorBaseDialog::OnCancel();
}

void CDlgConditionSelStock::OnDestroy()
{
    // The cycle is created in OnInitDialog and may be absent if the window goes earlier. It is
    // turned off while the window still exists to receive KillTimer.
    if (m_cycle)
        m_cycle->TurnOff();
    // WM_DESTROY reaches the dialog before its child windows are destroyed, so the tree can still
    // be read for saving.
    SaveCombinations();
    SendHost(kCodeClosed, 0);
    CQuorBaseDialog::OnDestroy();
}
