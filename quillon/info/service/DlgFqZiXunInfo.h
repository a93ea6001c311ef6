// The column description and contact forms (dialog 10290): a tree of
// information columns or reservation kinds with their descriptions, and, by
// form mode, a reservation (2) or feedback on a column (3) with the user's
// telephone numbers and e-mail address.
#pragma once

#include "InfoSrvTables.h"

#include <InfoControls.h>
#include <QuorBaseDialog.h>
#include <QuorControls.h>

#include <kxplat/TreeCtrl.h>

#include <cstdint>
#include <map>
#include <string>

// 1 for a text of blanks, "-" and digits at least minLength long (0: any),
// beginning with a mobile prefix (13, 14, 15, 17, 18, 19) unless anyPrefix.
int ValidatePhone(const std::string& text, int minLength, bool anyPrefix);
// 1 for a text shorter than maxLength (0: any) whose first "@" stands after
// two characters at least, three before the end, with no "@" and a "." behind it.
int ValidateEmail(const std::string& text, int maxLength);
// The help of form 1, 2 or 3 in [FQ_ZXINFO_HELP] of the application profile;
// a written "\r\n" of four characters is a line break.
int ReadFormHelp(int form, int& open, std::string& text, COLORREF& colour);

class CDlgFqZiXunInfo : public CQuorBaseDialog {
    DECLARE_DYNAMIC(CDlgFqZiXunInfo)
public:
    enum FormMode : int { kColumnDescription = 1, kReservation = 2, kFeedback = 3 };
    enum : UINT { WM_FORM_MESSAGE = WM_USER + 1001 };

    explicit CDlgFqZiXunInfo(CWnd* parent);
    ~CDlgFqZiXunInfo() override;

    BOOL OnInitDialog() override;
    void LayoutForm();
    void ShowMessage(const std::string& text, int send);
    uint32_t RequesterKey() const { return m_hWnd.id; }

    int m_nFormMode = kColumnDescription;  // set by the creator before the dialog runs
    int m_nColumnNumber = -1;              // the column the browser's link names

protected:
    afx_msg void OnSubmit();
    afx_msg void OnRefresh();
    afx_msg void OnTextSetFocus();
    afx_msg void OnTreeSelChanged(NMHDR* notify, LRESULT* result);
    afx_msg void OnTreeClick(NMHDR* notify, LRESULT* result);
    afx_msg void OnTreeIgnored(NMHDR* notify, LRESULT* result);
    afx_msg LRESULT OnFormMessage(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnCommData(WPARAM wParam, LPARAM lParam);
    afx_msg void OnDestroy() override;
    DECLARE_MESSAGE_MAP()

private:
    struct MessageBlock {
        HWND owner;
        std::string text;
        std::string caption;
        UINT style = 0;
    };

    void SubmitReservation(uint32_t item);
    void SubmitFeedback(uint32_t item);
    void Refuse(const char* text, int focusId);
    void CheckAnswer(const uint8_t* payload, int32_t length);
    void FillTree(const CInfoSrvTable& table, const char* name, const char* number, const char* description);
    void ApplyHelp();
    void PlaceControl(int id, const CRect& rect);
    CRect ControlRect(int id) const;

    CTreeCtrl m_tree;
    CQuorStatic m_title;
    CText m_text;
    CQuorEdit m_phone;
    CQuorEdit m_name;
    CQuorEdit m_email;
    CText m_help;
    CUserServiceTable m_userServiceTable;
    CReservationKindTable m_reservationKindTable;
    CReservationTable m_reservationTable;
    CAdviceTable m_adviceTable;
    MessageBlock m_block;
    std::map<uint32_t, std::string> m_descriptions;
};

// Set after each tree selection; the feedback form empties its text once.
int& FormTextCleared();
