// The information window of the docking bars: a borderless child dialog that
// shows one HTML page whose links are commands of the program.
#pragma once

#include <ExchangeRecords.h>
#include <QuorBaseDialog.h>

#include <string>

class CKxHtmlView;

class CHtmlInfoDlg : public CQuorBaseDialog {
    DECLARE_DYNCREATE(CHtmlInfoDlg)
public:
    static constexpr UINT IDD = 10275;
    static constexpr UINT kViewId = 10163;

    CHtmlInfoDlg();
    // Made as a child of the parent and shown; holder is cleared when it goes.
    CHtmlInfoDlg(CWnd* parent, CHtmlInfoDlg** holder, const std::string& address);
    ~CHtmlInfoDlg() override;

    // A web address (http://, https:// or www., any case) gets the login; any
    // other text names a page of the face folder.
    void SetAddress(const std::string& text);
    const std::string& Address() const { return m_strAddress; }
    void Navigate(const std::string& address);
    void Close();
    CKxHtmlView* GetView() const { return m_pView; }
    bool IsLoaded() const { return m_bLoaded != 0; }

    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void OnOK() override {}
    void OnCancel() override {}
    LRESULT OnClickUrl(WPARAM wParam, LPARAM lParam);

protected:
    void OnPaint() override;
    void OnSize(UINT nType, int cx, int cy) override;
    void PostNcDestroy() override;
    DECLARE_MESSAGE_MAP()

private:
    void CreateView();

    CKxHtmlView* m_pView = nullptr;
    CHtmlInfoDlg** m_ppHolder = nullptr;
    std::string m_strAddress;
    DragDataRecord m_record;
    int32_t m_bLoaded = 0;
};
