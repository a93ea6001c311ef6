// A modal check: text A as the caption, text B as the question, "确定" and
// "取消". OK gives the result 1 and hands back the caller's value.
#pragma once

#include <QuorBaseDialog.h>

#include <cstdint>
#include <string>

namespace commlet {

class CZovExpressCheck : public CQuorBaseDialog {
    DECLARE_DYNAMIC(CZovExpressCheck)
public:
    CZovExpressCheck(const char* textA, const char* textB, int32_t value);

    int32_t Result() const { return m_result; }
    int32_t OutValue() const { return m_outValue; }

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    afx_msg LRESULT OnCommData(WPARAM, LPARAM) { return 0; }
    DECLARE_MESSAGE_MAP()

private:
    std::string m_textB;
    int32_t m_value;
    std::string m_textA;
    int32_t m_result = 0;
    int32_t m_outValue = 0;
};

// The check export: 0 without showing anything when a text is missing.
int CheckZovExpress(const char* textA, const char* textB, int32_t value, int32_t* out);

} // namespace commlet
