#include "MoreHtmlView.h"

IMPLEMENT_DYNCREATE(CMoreHtmlView, CHtmlView)

void CMoreHtmlView::OnDocumentComplete(LPCSTR lpszURL) { CHtmlView::OnDocumentComplete(lpszURL); }
