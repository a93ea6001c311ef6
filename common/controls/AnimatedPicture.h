// A static control that shows a picture file and plays animated GIF files:
// the frames are decoded on loading; a worker thread keeps the time and asks
// the window (by posted steps) to compose and show each frame.
#pragma once

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "QuorControls.h"
#include "kxplat/GdiObjects.h"
#include "kxplat/Geometry.h"

struct GifFrame {
    std::unique_ptr<CBitmap> picture;
    int width = 0, height = 0, left = 0, top = 0;
    int delay = -1;  // 1/100 s; -1 without a graphic control extension
    int disposal = 0;
};

class CAnimatedPicture : public CQuorStatic {
    DECLARE_MESSAGE_MAP()
public:
    // The posted step of the animation (wParam the kind, lParam the frame).
    static constexpr UINT kStepMessage = WM_APP + 0x129;
    enum StepKind : int { kPrepare = 0, kShow = 1, kDispose = 2, kClearAll = 3 };

    CAnimatedPicture();
    ~CAnimatedPicture() override;

    BOOL Create(LPCSTR lpszText, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID = 0xFFFF);
    // 1 when the picture is ready to draw.
    int Load(const std::string& strPath);
    int Load(const uint8_t* pData, size_t nSize);
    // Starts the animation of a GIF of several frames (0), or shows the
    // single picture (1 when it was drawn).
    int Draw();
    void Stop();
    void UnLoad();

    // How long a frame of the delay stays: 10 ms a unit above 4, else 100 ms.
    static int FrameDelayMs(int nDelay) { return nDelay > 4 ? nDelay * 10 : 100; }

    CSize GetPictureSize() const { return CSize(m_nWidth, m_nHeight); }
    size_t GetFrameCount() const { return m_frames.size(); }
    const GifFrame& GetFrame(size_t nIndex) const { return m_frames[nIndex]; }
    bool IsPlaying() const { return m_bRunning; }
    // The composed picture as the window shows it.
    const CBitmap& GetCanvas() const { return m_canvas; }

    CRect m_rcPaint;  // empty: the whole picture
    COLORREF m_crBackground = 0xFFFFFF;

protected:
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* pDC) override;
    void OnDestroy() override;
    LRESULT OnStep(WPARAM wParam, LPARAM lParam);

private:
    bool LoadGif(const uint8_t* pData, size_t nSize);
    bool LoadSingle(const uint8_t* pData, size_t nSize, bool keepSize);
    bool PrepareCanvas();
    void Play(HWND window, int nFirstFrame);
    void DrawFrame(const GifFrame& frame);
    void FillFrame(const GifFrame& frame, COLORREF color);

    int m_nWidth = 0;
    int m_nHeight = 0;
    int m_nCurrentFrame = 0;
    bool m_bGif = false;
    std::atomic<bool> m_bRunning{false};
    bool m_bReady = false;
    CDC m_dc;
    CBitmap m_canvas;
    CBitmap* m_pOldCanvas = nullptr;
    CDC m_saveDc;  // the area under a frame of disposal 3
    CBitmap m_saved;
    CBitmap* m_pOldSaved = nullptr;
    std::unique_ptr<CBitmap> m_pSingle;
    std::vector<GifFrame> m_frames;

    std::thread m_thread;
    std::mutex m_exitLock;
    std::condition_variable m_exitEvent;
    bool m_bExit = false;
};
