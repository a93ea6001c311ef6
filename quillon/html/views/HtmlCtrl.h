// The HTML control: an HTML view used as a plain child control of a dialog,
// in place of a placeholder static, without border or frame activation;
// "app:" links become commands of the program. And the conversions between
// wide text and single-byte text with "&#xHHHH;" references.
#pragma once

#include <kxplat/HtmlView.h>

#include <cstddef>
#include <cstdint>
#include <string>

class CHtmlCtrl : public CHtmlView {
    DECLARE_DYNAMIC(CHtmlCtrl)
public:
    BOOL CreateFromStatic(UINT nID, CWnd* pParent);
    void OnBeforeNavigate2(LPCSTR lpszURL, DWORD nFlags, LPCSTR lpszTargetFrameName, const std::vector<BYTE>& baPostedData,
                           LPCSTR lpszHeaders, BOOL* pbCancel) override;
    HRESULT OnGetHostInfo(DOCHOSTUIINFO* pInfo) override;
    // An "app:" link's text after the prefix; no command by default.
    virtual void OnAppCmd(LPCSTR lpszWhere);

protected:
    void PostNcDestroy() override {}
};

// Wide text to bytes: characters above 126 as "&#x%04X;". Stops at count, a
// zero character, or when the bytes written plus 8 reach the capacity; a
// zero byte follows. Returns the characters consumed and the bytes written.
struct EntityResult {
    size_t consumed = 0;
    size_t written = 0;
};
EntityResult EncodeHtmlEntities(const char16_t* source, size_t count, char* destination, size_t capacity);
// Bytes to wide text: "&#x" + four hex characters + ";" gives one character,
// any other byte one sign-extended character. A zero character follows.
EntityResult DecodeHtmlEntities(const char* source, size_t length, char16_t* destination, size_t capacity);
