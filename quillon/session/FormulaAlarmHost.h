// The page frame's side of the formula alarms: the registered alarm manager,
// the hits the alarm thread reports, the looping alarm sound, the alarm box
// that shows the hits' texts, and the block names and members the condition
// editor asks for.
#pragma once

#include <kxplat/Edit.h>
#include <kxplat/Window.h>

#include <functional>
#include <memory>
#include <string>

// A modeless window with the read-only text of the hits so far.
class CFormulaAlarmBox : public CWnd {
public:
    BOOL CreateBox();
    void Append(const std::string& text);
    std::string Text() const;

protected:
    afx_msg void OnSize(UINT type, int cx, int cy) override;
    DECLARE_MESSAGE_MAP()

private:
    CEdit m_text;
};

class StockCodeInfo;

// What the page frame lends the answers: itself and its page's stock.
struct FormulaAlarmPage {
    CWnd* frame = nullptr;
    std::function<StockCodeInfo*()> currentStock;
};

class FormulaAlarmHost {
public:
    // "Compile Data" codes of the formula alarms; false for any other code.
    bool Answer(WPARAM code, LPARAM argument, LRESULT& answer, const FormulaAlarmPage& page = {});

    // At the program's close: the alarm box goes while the windows still
    // exist, and the manager, which the formula library frees, is forgotten.
    void Close();

    CWnd* Manager() const { return m_manager; }
    bool SoundPlaying() const { return m_soundPlaying; }
    CFormulaAlarmBox* Box() const { return m_box.get(); }

private:
    LRESULT RecordHit(LPARAM argument);
    void ShowManagerOrAlarms(const FormulaAlarmPage& page);

    CWnd* m_manager = nullptr;
    bool m_soundPlaying = false;
    std::unique_ptr<CFormulaAlarmBox> m_box;
};

// The text the alarm box gets for one hit.
std::string FormatAlarmBoxText(const std::string& code, const std::string& condition, const std::string& time,
                               const std::string& description);

// The alarm notice of the status window: 0 starts its blink, 1 ends it.
enum AlarmNotice : WPARAM { kAlarmNoticeHit = 0, kAlarmNoticeStop = 1 };
void SendAlarmNotice(AlarmNotice notice);

// The program's one page frame's formula alarms.
FormulaAlarmHost& PageFormulaAlarms();
