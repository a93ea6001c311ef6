// The keyboard wizard's popup: a title strip, the match list and a six-
// character input line; it collects what the user types on a host page and
// closes on Esc, after a choice or when the focus leaves it, unless pinned.
#pragma once

#include "KeyboardListBox.h"

#include <GridInPlaceEdit.h>
#include <QuorButton.h>

#include <kxplat/Window.h>

#include <cstdint>
#include <memory>
#include <string>

class CWndKeyboard : public CWnd {
public:
    static constexpr int kCloseOnFocusLoss = 0x800;
    static constexpr int kKeyboardLayout = 0x200;
    static constexpr int kAlwaysShow = 0x400;
    static constexpr int kManagerFlags = 0x220;
    static constexpr UINT kListId = 101;
    static constexpr UINT kInputId = 102;
    static constexpr UINT kPinId = 103;
    static constexpr UINT kCloseId = 104;
    static constexpr int kPinSide = 14;
    static constexpr int kCloseSide = 15;
    static constexpr int kTitleHeight = 15;
    static constexpr int kInputHeight = 22;
    static constexpr UINT kFocusTimer = 1;
    static constexpr UINT kFocusTimerMs = 800;
    static constexpr int kInputLimit = 6;

    CWndKeyboard(int extraFlags, const std::string& settingFolder);
    ~CWndKeyboard() override;

    BOOL Create(CWnd* parent, int left, int top, int right, int bottom);
    void ShowKeyboard(int showCommand);
    // The key handling shared by the input line and the list; 1 when handled.
    LRESULT OnWizardChar(UINT key, CWnd* source);
    void SetAlwaysShow(bool on);
    // Where the focus goes back when the popup closes.
    void SetHostWindow(HWND host) { m_host = host; }

    CKeyboardListBox& List() { return m_list; }
    CGridInPlaceEdit& InputLine() { return m_input; }
    CQuorButton& PinButton() { return m_pin; }
    CQuorButton& CloseButton() { return m_close; }
    int Flags() const { return m_flags; }
    void OnFocusTimer();
    void OnAlwaysShow();
    void OnCloseButton();

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void OnCreated();
    void CreateButton(CQuorButton& button, UINT id, UINT bitmapId, LPCSTR tip);
    void Layout();
    void PaintTitle();
    void OnEditChange();
    void EmptyInput();
    std::string InputText() const;
    void GiveFocusBack();
    void TakeCharacter(UINT ch);

    int m_flags = kCloseOnFocusLoss;
    CKeyboardListBox m_list;
    CGridInPlaceEdit m_input{CGridInPlaceEdit::kKeyboardMode};
    CQuorButton m_pin;
    CQuorButton m_close;
    HWND m_host = nullptr;
    char m_leadByte = 0;  // first half of a double-byte character typed into the list
};
