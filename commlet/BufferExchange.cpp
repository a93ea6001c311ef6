#include "BufferExchange.h"

#include <kxplat/Window.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace commlet {

void DDX_TextBuffer(CDataExchange* pDX, int nIDC, char* buffer, size_t length)
{
    const HWND control = pDX->PrepareCtrl(nIDC);
    CWnd* window = CWnd::FromHandle(control);
    if (!window)
        return;
    if (!pDX->m_bSaveAndValidate) {
        window->SetWindowText(std::string(buffer, strnlen(buffer, length)).c_str());
        return;
    }
    std::string text;
    window->GetWindowText(text);
    const size_t count = std::min(text.size(), length);
    std::memset(buffer, 0, length);
    std::memcpy(buffer, text.data(), count);
}

} // namespace commlet
