// The address bar of the browser manager: "地址：", a typed-address combo
// box and "转到". Enter or "转到" opens a non-empty address in the
// manager's current page.
#pragma once

#include <DialogBarBase.h>

#include <kxplat/ComboBox.h>

#include <memory>
#include <string>

class CHtmlAddressBar;

class CHtmlAddressCombo : public CComboBox {
public:
    explicit CHtmlAddressCombo(CHtmlAddressBar& bar) : m_bar(bar) {}
    // Enter is always taken here.
    BOOL PreTranslateMessage(MSG* pMsg) override;

private:
    CHtmlAddressBar& m_bar;
};

class CHtmlAddressBar : public CDialogBarBase {
public:
    static constexpr UINT IDD = 30878;
    static constexpr UINT kGoButtonId = 10070;
    static constexpr UINT kComboId = 1001;
    static constexpr int kBarHeight = 30;

    CHtmlAddressBar();
    ~CHtmlAddressBar() override;

    // The bar from template 30878 as a child of the parent, with its combo box.
    BOOL CreateInView(CWnd* parent);
    CHtmlAddressCombo* GetCombo() const { return m_combo.get(); }
    std::string GetAddressText() const;
    // Opens the combo's text in the parent manager's current page.
    void OpenTypedAddress();
    BOOL OnFaceCommand(WPARAM wParam, LPARAM lParam) override;

protected:
    void OnSize(UINT nType, int cx, int cy) override;

private:
    void PlaceCombo();

    std::unique_ptr<CHtmlAddressCombo> m_combo;
};
