// Resource ids of the research-report dialog and the "信息速递" prompt.
#pragma once

#include <kxplat/Types.h>

enum : UINT {
    IDD_STOCK_YJBG = 10279,
    IDC_YJBG_QUERY = 2,
    IDC_YJBG_STOCKS = 10158,
    IDC_YJBG_KEY_HINT = 10316,
    IDC_YJBG_DELETE_HINT = 10317,
    IDC_YJBG_STATUS = 10114,

    IDD_AUTO_INFO_PROMPT = 10472,
    IDC_PROMPT_TEXT = 10473,
};

void RegisterReportResources();
