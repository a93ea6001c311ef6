// Fixtures of the page-view tests: a chart object that records what the
// view offers it, and a scope that replaces the view host's hooks.
#pragma once

#include <KxBaseView.h>
#include <KxDrawObj.h>
#include <KxView.h>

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
    // A zeroed request packet of requestBytes bytes, none when 0.
    int requestBytes = 0;
    PacketBuffer MakeRequest(int, int16_t* length, int, LPARAM, PacketArray*, LengthArray*) override
    {
        *length = static_cast<int16_t>(requestBytes);
        if (requestBytes == 0)
            return nullptr;
        PacketBuffer packet(new uint8_t[static_cast<size_t>(requestBytes)]());
        return packet;
    }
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

// Sends the request batch a page left waiting, so that no later test's
// message loop sends it after the markets it names are gone.
void FinishPendingRequests();

// Gives one region kind the factory for one test, and puts back the one it
// had: the program's start-up registers the real regions for the rest of
// the process.
class CutFactoryScope {
public:
    CutFactoryScope(CutKind kind, CutFactory factory) : m_kind(kind), m_saved(GetCutFactory(kind))
    {
        SetCutFactory(kind, factory);
    }
    ~CutFactoryScope() { SetCutFactory(m_kind, m_saved); }
    CutFactoryScope(const CutFactoryScope&) = delete;
    CutFactoryScope& operator=(const CutFactoryScope&) = delete;

private:
    CutKind m_kind;
    CutFactory m_saved;
};

// A top-level window that hosts the views of a test.
class HostWindow : public CWnd {
public:
    HostWindow(int width, int height);
    ~HostWindow() override;
};

}  // namespace kxviewstest

#include <memory>

class CKxChildFrame;
class CViewCutPage;
namespace kxshelltest {
class ProgramUnderTest;
}  // namespace kxshelltest

namespace kxviewstest {

// The program with its main window and one open page whose main view is of
// the class (in a frame of the given class, the program's page frame when
// none); the start-up services only record.
class OpenPage {
public:
    explicit OpenPage(CRuntimeClass* viewClass, CRuntimeClass* frameClass = nullptr);
    ~OpenPage();
    OpenPage(const OpenPage&) = delete;
    OpenPage& operator=(const OpenPage&) = delete;

    CKxChildFrame* frame = nullptr;
    CViewCutPage* view = nullptr;

private:
    std::unique_ptr<kxshelltest::ProgramUnderTest> m_program;
};

}  // namespace kxviewstest
