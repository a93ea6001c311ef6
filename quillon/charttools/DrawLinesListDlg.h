// "画线列表": the drawing tools of one chart figure, with their properties,
// deleting one or all of them. Rows and the figure's tool list stay in step
// because both change together.
#pragma once

#include <QuorBaseDialog.h>
#include <SettingsListBox.h>

class CKxMinuteFigure;
class CKxView;

class CDrawLinesListDlg : public CQuorBaseDialog {
public:
    CDrawLinesListDlg(CKxMinuteFigure* figure, CKxView* page, CWnd* pParent = nullptr);

    BOOL OnInitDialog() override;
    CSettingsListBox& List() { return m_list; }

protected:
    void OnProperties();
    void OnDelete();
    void OnDeleteAll();
    DECLARE_MESSAGE_MAP()

private:
    CKxMinuteFigure* m_pFigure;
    CKxView* m_pPage;
    CSettingsListBox m_list;
};
