// The condition picker "选择条件": in request mode it hands the program (or
// its caller) a formula of the requested kinds; in item-edit mode it edits
// one condition item of a combination with the selection's criterion
// controls.
#pragma once

#include "ConditionControls.h"
#include "FormulaSelTab.h"

#include <QuorBaseDialog.h>
#include <UnionCondition.h>
#include <EditEidolon.h>

#include <string>

class CExpression;
struct ExpressRequest;

class CDlgSelectCondition : public CQuorBaseDialog {
public:
    enum {
        IDD = 7003,
        kTabs = 1080,
        kParameterArea = 1093,
        kParameterEdit = 1001,
        kFind = 7003,
        kModify = 1073,
        kNotes = 1077,
    };
    enum Mode : int { kRequestMode = 0, kItemEditMode = 1 };
    // What a request does with the chosen formula (type bits 4-7).
    enum HostCode : WPARAM { kRankingIndicator = 30080, kAddedIndicator = 30081 };
    static constexpr WPARAM kApplyFormula = 4099;
    static constexpr WPARAM kApplyFormulaAlt = 4100;
    static constexpr LPARAM kCancelled = -12;
    static constexpr UINT kTreeNotify = WM_USER + 104;

    // A null request means item-edit mode on `m_item`.
    CDlgSelectCondition(CWnd* parent, ExpressRequest* request);

    int m_mode;
    UnionItem m_item;

    CFormulaSelTab& Tabs() { return m_tabs; }
    // The chosen formula as the formula map holds it now: the editor's save
    // replaces the record, so the picker keeps its name, not the record.
    CExpression* ChosenFormula() const;
    // The tree filter the request asks for.
    static int RequestFilter(const ExpressRequest& request);

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    afx_msg void OnCompareChange();
    afx_msg void OnFind();
    afx_msg void OnModify();
    afx_msg void OnNotes();
    void OnActivate(UINT state, CWnd* other, BOOL minimized) override;
    afx_msg LRESULT OnTreeNotify(WPARAM code, LPARAM argument);
    afx_msg LRESULT OnCompileDragData(WPARAM code, LPARAM argument);
    DECLARE_MESSAGE_MAP()

private:
    void InitRequestMode();
    void InitItemEditMode();
    void ChooseFormula(CExpression* formula);
    // Shows the chosen formula's parameters again when the editor replaced it.
    void FollowReplacedFormula();
    void ChooseFieldRoot();
    void HandToHost(CExpression* formula);
    LRESULT SendHost(UINT message, WPARAM code, LPARAM argument) const;

    ExpressRequest* m_request;
    HWND m_host;
    int32_t m_kind = 0;
    std::string m_name;
    std::string m_formulaName;  // empty: no formula chosen
    int m_formulaKind = 0;
    // The record whose parameters the form shows (its fields edit its values);
    // compared with the map's, never read: it may be gone.
    const CExpression* m_shownFormula = nullptr;
    CFormulaSelTab m_tabs;
    ConditionControls m_controls{*this};
    CEditEidolon m_parameters;
};

// Edits a combination's condition item with the picker; true on OK.
bool EditConditionItem(CWnd* parent, UnionItem& item);
