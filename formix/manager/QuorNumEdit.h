// Numeric input controls of the parameter windows: an edit that takes only a
// number, its bounded variant that clamps or wraps, a spin that steps its
// numeric buddy by a step size, and the edit-plus-spin composite that tells
// its owner of every change through OnValueChanged.
#pragma once

#include <kxplat/Dc.h>
#include <kxplat/Edit.h>
#include <kxplat/MessageMap.h>
#include <kxplat/SpinButton.h>
#include <kxplat/Window.h>

#include <string>

class CQuorNumEdit : public CEdit {
    DECLARE_DYNAMIC(CQuorNumEdit)
public:
    virtual double GetValue();
    virtual void SetValue(double value);
    virtual int CheckRange(double) { return 0; }
    virtual double GetLower() { return 0.0; }
    virtual double GetUpper() { return 0.0; }
    void SetDecimals() { m_nDecimals = 3; }

    // Empty, or a sign, digit or point first; no sign and no second point
    // after that (a point in the first place is not counted).
    static bool IsValidNumber(const std::string& text);
    // value with `decimals` places, rounded half up, trailing zeros dropped.
    static std::string FormatValue(double value, int decimals);
    // A formatted number less its trailing zeros; a zero shows as nothing.
    static std::string DisplayText(const std::string& formatted);

protected:
    void OnKillFocus(CWnd* pNewWnd) override;
    // Undoes a change that leaves no number and tells the composite of the rest.
    void OnEditChange();
    DECLARE_MESSAGE_MAP()

    int m_nDecimals = 3;

private:
    static bool IsNumberCharacter(char c);
    std::string m_strLastValid;
};

class CQuorNumRangeEdit : public CQuorNumEdit {
    DECLARE_DYNAMIC(CQuorNumRangeEdit)
public:
    void SetValue(double value) override;
    int CheckRange(double value) override { return value < m_dLower ? -1 : value > m_dUpper ? 1 : 0; }
    double GetLower() override { return m_dLower; }
    double GetUpper() override { return m_dUpper; }
    void SetRange(double lower, double upper) { m_dLower = lower, m_dUpper = upper; }
    void SetWrap(BYTE wrap) { m_bWrap = wrap; }

private:
    double m_dUpper = 0.0;
    double m_dLower = 0.0;
    BYTE m_bWrap = 0;
};

class CQuorSpin : public CSpinButtonCtrl {
    DECLARE_DYNAMIC(CQuorSpin)
public:
    void SetStep(double step) { m_dStep = step; }
    // Adds n steps to the numeric buddy's value; nothing for any other buddy.
    void Step(int n);

protected:
    void OnDeltaPos(NMHDR* hdr, LRESULT* result);
    DECLARE_MESSAGE_MAP()

private:
    double m_dStep = 1.0;
};

class CQuorNumSpinEdit : public CWnd {
    DECLARE_DYNAMIC(CQuorNumSpinEdit)
public:
    CQuorNumSpinEdit();
    ~CQuorNumSpinEdit() override;

    virtual LRESULT OnValueChanged(WPARAM, LPARAM) { return 0; }

    void MoveControl(int x, int y, int width, int height, BOOL repaint);
    void SetRangeAndValue(double lower, double upper, double value, BYTE wrap);
    void SetStep(double step) { m_pSpin->SetStep(step); }
    void SetDecimals() { m_pEdit->SetDecimals(); }
    double GetValue() { return m_pEdit->GetValue(); }
    // Bytes in the order red, blue, green.
    void SetTextColor(const BYTE rgb[3]) { m_crText = RGB(rgb[0], rgb[2], rgb[1]); }
    COLORREF GetTextColor() const { return m_crText; }
    CQuorNumRangeEdit* GetEdit() const { return m_pEdit; }
    CQuorSpin* GetSpin() const { return m_pSpin; }

    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    int OnCreate(LPCREATESTRUCT create) override;
    void OnSize(UINT type, int cx, int cy) override;
    void OnSetFocus(CWnd* oldWnd) override;
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    LRESULT OnSetFontMessage(WPARAM wParam, LPARAM lParam);
    LRESULT OnEditUpdateMessage(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    void PlaceChildren(int width, int height, int narrowest, BOOL repaint);
    bool StepByPageKey(UINT key);

    CQuorSpin* m_pSpin;
    CQuorNumRangeEdit* m_pEdit;
    COLORREF m_crText = 0;
};

// "QUOR NumEdit EditUpdate", answered by the composite with OnValueChanged.
extern const UINT g_msgNumEditUpdate;
