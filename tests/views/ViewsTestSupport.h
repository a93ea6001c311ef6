// Fixtures of the page-view tests: a chart object that records what the
// view offers it, and a scope that replaces the view host's hooks.
#pragma once

#include <KxBaseView.h>
#include <KxDrawObj.h>

#include <string>
#include <vector>

namespace kxviewstest {

// A rectangle that draws itself in one colour and records keys and data.
class RecordingObject : public CKxDrawObj {
public:
    explicit RecordingObject(const RECT& rect, COLORREF colour = RGB(200, 60, 60)) : CKxDrawObj(rect), colour(colour) {}

    COLORREF colour;
    int keyAnswer = 0;
    std::vector<UINT> keys;
    int commData = 0;
    int commDataAlt = 0;
    std::vector<std::pair<UINT, LPARAM>> viewMessages;
    int requests = 0;

    int OnKeyDown(UINT character, UINT, UINT, CKxView*) override
    {
        keys.push_back(character);
        return keyAnswer;
    }
    void OnCommData(const CommNotify*, CKxView*) override { ++commData; }
    void OnCommDataAlt(const CommNotify*, CKxView*) override { ++commDataAlt; }
    void OnViewMessage(CKxView*, UINT message, LPARAM value) override { viewMessages.emplace_back(message, value); }
    void RequestData() override { ++requests; }
    void Draw(CChartDC* dc, const RECT*) override;
};

// Replaces the host hooks for one test and records what reaches them.
class HostHooksScope {
public:
    HostHooksScope();
    ~HostHooksScope();
    HostHooksScope(const HostHooksScope&) = delete;
    HostHooksScope& operator=(const HostHooksScope&) = delete;

    ViewHostHooks& hooks() { return GetViewHostHooks(); }
    std::vector<std::string> messages;

private:
    ViewHostHooks m_saved;
};

// A top-level window that hosts the views of a test.
class HostWindow : public CWnd {
public:
    HostWindow(int width, int height);
    ~HostWindow() override;
};

}  // namespace kxviewstest
