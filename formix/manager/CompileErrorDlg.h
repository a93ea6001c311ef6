// The pane under the formula source view that lists the last compile: one
// row per error as the engine reports it, or one row for success. It is the
// engine's error window while it lives, and selects the first error's span
// in the source view.
#pragma once

#include <QuorBaseDialog.h>

#include <kxplat/ImageList.h>
#include <kxplat/ListCtrl.h>

#include <string>

class CompileError;
class CCompileEditView;

class CCompileErrorDlg : public CQuorBaseDialog {
public:
    enum { IDD = 141 };
    static constexpr UINT kListId = 1104;
    static constexpr int kErrorImage = 0;
    static constexpr int kSuccessImage = 1;

    // Creates the window and becomes the engine's error window.
    CCompileErrorDlg(CWnd* parent, CCompileEditView* editorView);
    ~CCompileErrorDlg() override;

    CListCtrl& GetList() { return m_list; }
    static std::string FormatErrorRow(const CompileError& error);

protected:
    BOOL OnInitDialog() override;
    void OnSize(UINT nType, int cx, int cy) override;
    LRESULT OnCompileError(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    CListCtrl m_list;
    CCompileEditView* m_pEditorView;
    CImageList m_images;
};
