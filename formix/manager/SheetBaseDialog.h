// Step-by-step dialogs: a sheet that shows one page dialog at a time in the
// place of a placeholder control and walks through them with back, next and
// run, and the page base with the default answer to every question the sheet
// asks. Also the small prompt for a combination condition's name.
#pragma once

#include <QuorBaseDialog.h>

#include <kxplat/GdiObjects.h>

#include <memory>
#include <string>
#include <vector>

class CSheetBaseDialog;

class CPageBaseDialog : public CQuorBaseDialog {
public:
    // Directions of a page change.
    enum Direction { kJump = -1, kBack = 0, kNext = 1 };

    CPageBaseDialog(UINT templateId, CWnd* parent) : CQuorBaseDialog(templateId, parent), m_templateId(templateId) {}

    // Once the window exists; 0 aborts the activation.
    virtual int OnInitPage() { return 1; }
    virtual void OnDestroyPage() {}
    // Before the page is left; 0 keeps it.
    virtual int OnKillActive(int) { return 1; }
    virtual void OnSetActive(CPageBaseDialog*, int) {}
    virtual void OnShowPage() {}
    // 0 refuses the sheet's cancel.
    virtual int OnQueryCancel() { return 1; }
    // -1 stay, 0 the neighbouring page, else the template id to go to.
    virtual int OnWizardBack() { return 0; }
    virtual int OnWizardNext() { return 0; }
    // 0 refuses the run.
    virtual int OnWizardFinish() { return 1; }

    CFont m_titleFont;
    CSheetBaseDialog* m_pSheet = nullptr;
    int m_bCreated = 0;
    int m_bActive = 0;
    UINT m_templateId;

protected:
    BOOL OnInitDialog() override;
};

class CSheetBaseDialog : public CQuorBaseDialog {
public:
    enum { kBack = 12323, kNext = 12324, kRun = 12325 };

    CSheetBaseDialog(UINT templateId, CWnd* parent) : CQuorBaseDialog(templateId, parent) {}
    ~CSheetBaseDialog() override;

    void SetPlaceholderId(UINT id) { m_placeholderId = id; }
    // The sheet takes the page over.
    void AddPage(CPageBaseDialog* page, UINT templateId);
    // Hands a page back to the caller, out of the page list.
    std::unique_ptr<CPageBaseDialog> TakePage(int index);
    void EnableRun(BOOL enable) { EnableButton(kRun, enable); }
    void EnableBack(BOOL enable) { EnableButton(kBack, enable); }
    void EnableNext(BOOL enable) { EnableButton(kNext, enable); }
    void SetRunText(const std::string& text);

    CPageBaseDialog* GetActivePage() const;
    int GetActiveIndex() const;
    int GetPageCount() const { return int(m_pages.size()); }
    CPageBaseDialog* GetPage(int index) const;
    CPageBaseDialog* FindPageById(UINT templateId) const;
    int ActivatePage(CPageBaseDialog* page, int direction);
    void GoFirst();
    void GoLast();
    void GoToPage(UINT templateId);

    virtual void OnRun();
    virtual void OnBack();
    virtual void OnNext();

protected:
    BOOL OnInitDialog() override;
    void OnCancel() override;
    afx_msg void OnDestroy() override;
    DECLARE_MESSAGE_MAP()

private:
    void EnableButton(UINT id, BOOL enable);
    // False when the active page refuses to be left.
    bool LeaveActivePage(int direction);
    // The page a wizard answer names: the neighbour at step, or by id.
    CPageBaseDialog* TargetOf(int answer, int step) const;

    std::vector<std::unique_ptr<CPageBaseDialog>> m_pages;
    UINT m_placeholderId = 0;
};

// "保存组合条件": asks for a combination condition's name (template 223).
class CDlgCombinationName : public CQuorBaseDialog {
public:
    enum { IDD = 223, kName = 1177 };
    explicit CDlgCombinationName(CWnd* parent) : CQuorBaseDialog(IDD, parent) {}

    // Preset by the caller; the typed name after OK.
    std::string m_name;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};
