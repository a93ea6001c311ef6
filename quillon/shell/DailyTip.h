// The daily tip: one line of Setting\Tips.txt at a time, the next one on
// every showing, and the choice whether the program shows it at start.
#pragma once

#include <QuorBaseDialog.h>

#include <string>
#include <vector>

class CWinApp;
struct KxDialogResource;

enum : UINT {
    IDD_DAILY_TIP = 30894,
    IDC_DAILY_TIP_TEXT = 1001,
    IDC_DAILY_TIP_AT_START = 1002,
    IDC_DAILY_TIP_NEXT = 1003,
};

// Where the tip dialog keeps its place and its start-up choice in the
// application profile.
inline constexpr char kDailyTipSection[] = "每日提示";
inline constexpr char kDailyTipNextKey[] = "下一条";
inline constexpr char kDailyTipAtStartKey[] = "启动时显示";

class CDailyTipDlg : public CQuorBaseDialog {
public:
    CDailyTipDlg(std::vector<std::string> tips, int next, bool atStart, CWnd* parent = nullptr);
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

    // After the dialog: the tip to show next time and the start-up choice.
    int NextTip() const { return m_next; }
    bool ShowAtStart() const { return m_atStart; }

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    void ShowTip();
    void ReadChoice();

    std::vector<std::string> m_tips;
    int m_next;
    bool m_atStart;
};

// The tips of the file: its non-empty lines.
std::vector<std::string> ReadDailyTips(const std::string& path);
// The modal tip dialog of the application; the place and the choice are
// stored when it closes.
void ShowDailyTip(CWinApp* app);

KxDialogResource DailyTipTemplate();
