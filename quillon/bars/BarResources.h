// The bars' dialog templates.
#pragma once

#include <kxplat/Types.h>

enum : UINT {
    IDD_EMPTY_DIALOG_BAR = 103,
    IDD_LEFT_TOOLBAR = 10305,
    IDC_LEFT_TREND = 10431,
    IDC_LEFT_KLINE = 10432,
};

void RegisterBarResources();
