// Resource ids of the information search dialog.
#pragma once

#include <kxplat/Types.h>

// Joins the search dialog's template to the code that handles it; each control id here belongs to
// one template item.
enum : UINT {
    IDD_INFO_SEARCH = 10127,
    IDC_SEARCH_BY_DATE = 10284,
    IDC_SEARCH_FIRST_DAY = 10203,
    IDC_SEARCH_LAST_DAY = 10204,
    IDC_SEARCH_BY_KEYWORD = 10285,
    IDC_SEARCH_KEYWORDS = 10151,
    IDC_SEARCH_BY_AUTHOR = 10286,
    IDC_SEARCH_AUTHORS = 10290,
    IDC_SEARCH_STATUS = 10114,
};

// Has to precede the dialog's creation; calls after the first do nothing.
void RegisterSearchResources();
