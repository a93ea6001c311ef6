#include "HtmlCtrl.h"

#include <kxplat/Text.h>

#include <cstdio>

IMPLEMENT_DYNAMIC(CHtmlCtrl, CHtmlView)

BOOL CHtmlCtrl::CreateFromStatic(UINT nID, CWnd* pParent)
{
    CWnd* placeholder = pParent ? pParent->GetDlgItem(int(nID)) : nullptr;
    if (!placeholder)
        return FALSE;
    CRect rect;
    placeholder->GetWindowRect(&rect);
    pParent->ScreenToClient(&rect);
    placeholder->DestroyWindow();
    return Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, rect, pParent, nID);
}

void CHtmlCtrl::OnBeforeNavigate2(LPCSTR lpszURL, DWORD, LPCSTR, const std::vector<BYTE>&, LPCSTR, BOOL* pbCancel)
{
    const std::string_view url = lpszURL ? lpszURL : "";
    if (url.size() >= 4 && kx::EqualsNoCase(url.substr(0, 4), "app:")) {
        OnAppCmd(lpszURL + 4);
        *pbCancel = TRUE;
    }
}

HRESULT CHtmlCtrl::OnGetHostInfo(DOCHOSTUIINFO* pInfo)
{
    pInfo->dwFlags |= DOCHOSTUIFLAG_NO3DBORDER;
    return S_OK;
}

void CHtmlCtrl::OnAppCmd(LPCSTR) {}

EntityResult EncodeHtmlEntities(const char16_t* source, size_t count, char* destination, size_t capacity)
{
    EntityResult result;
    if (!destination || capacity == 0)
        return result;
    constexpr size_t kReferenceSize = 8;
    while (result.consumed < count && source[result.consumed] != 0 && result.written + kReferenceSize < capacity) {
        const char16_t c = source[result.consumed++];
        if (c > 126) {
            char reference[kReferenceSize + 1];
            snprintf(reference, sizeof reference, "&#x%04X;", unsigned(c));
            std::copy(reference, reference + kReferenceSize, destination + result.written);
            result.written += kReferenceSize;
        } else {
            destination[result.written++] = char(c & 0xFF);
        }
    }
    destination[result.written] = '\0';
    return result;
}

namespace {

unsigned HexDigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return unsigned(c - '0');
    if (c >= 'A' && c <= 'F')
        return unsigned(c - 'A' + 10);
    if (c >= 'a' && c <= 'f')
        return unsigned(c - 'a' + 10);
    return 0;
}

}  // namespace

EntityResult DecodeHtmlEntities(const char* source, size_t length, char16_t* destination, size_t capacity)
{
    EntityResult result;
    if (!destination || capacity == 0)
        return result;
    // One place stays for the terminating zero.
    while (result.consumed < length && source[result.consumed] != 0 && result.written + 1 < capacity) {
        const char* at = source + result.consumed;
        if (result.consumed + 8 <= length && at[0] == '&' && at[1] == '#' && at[2] == 'x' && at[7] == ';') {
            unsigned value = 0;
            for (int i = 3; i < 7; ++i)
                value = value * 16 + HexDigitValue(at[i]);
            destination[result.written++] = char16_t(value);
            result.consumed += 8;
        } else {
            destination[result.written++] = char16_t(int16_t(static_cast<signed char>(*at)));
            ++result.consumed;
        }
    }
    destination[result.written] = 0;
    return result;
}
