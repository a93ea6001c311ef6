// Resource ids of the memo browser.
#pragma once

#include <kxplat/Types.h>

// Ties the memo browser's template to its code; 256 and 512 are ids that no template item carries.
enum : UINT {
    IDD_MEMO_BROWSER = 10093,
    IDC_MEMO_SUBJECT_PLACE = 2001,
    IDC_MEMO_LIST = 10158,
    IDC_MEMO_DELETE = 10190,
    IDC_MEMO_NEW = 10191,
    IDC_MEMO_PREVIOUS = 10193,
    IDC_MEMO_NEXT = 10194,
    IDC_MEMO_SAVE = 10241,
    IDC_MEMO_DATE = 10259,
    IDC_MEMO_CONTENT_PLACE = 10260,
    IDC_MEMO_MORE = 10261,
    IDC_MEMO_FINDER = 10264,
    IDC_MEMO_CONTENT = 256,
    IDC_MEMO_SUBJECT = 512,
};

// Registers on the first call; later calls do nothing.
void RegisterMemoResources();
