// The look the information lists share: the list-control colours and the
// information font of the display settings.
#pragma once

class CListCtrl;

void ApplyInfoListLook(CListCtrl& list);
