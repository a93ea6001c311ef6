#include "DialogBarBase.h"

IMPLEMENT_DYNAMIC(CDialogBarBase, CDialogBar)

BEGIN_MESSAGE_MAP(CDialogBarBase, CDialogBar)
    ON_WM_NCPAINT()
END_MESSAGE_MAP()

CDialogBarBase::CDialogBarBase() = default;

CDialogBarBase::~CDialogBarBase() = default;

// The bar's frame stays as the dock draws it.
void CDialogBarBase::OnNcPaint() {}
