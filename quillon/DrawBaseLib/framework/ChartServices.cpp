#include "ChartServices.h"

#include "ChartDC.h"

#include <kxplat/MessageBox.h>
#include <kxplat/Picture.h>
#include <kxplat/ScreenCapture.h>
#include <kxplat/WinApp.h>
#include <kxplat/Window.h>

int SaveWindowAsBitmap(const char* path, CWnd* window)
{
    if (!path || !window || !window->m_hWnd)
        return 0;
    CBitmap whole;
    if (!whole.Attach(KxCaptureWindow(window->m_hWnd)))
        return 0;
    CRect windowRect;
    CRect client;
    window->GetWindowRect(&windowRect);
    window->GetClientRect(&client);
    CPoint origin(0, 0);
    window->ClientToScreen(&origin);

    CDC source;
    CDC target;
    CBitmap picture;
    if (!source.CreateCompatibleDC(nullptr) || !target.CreateCompatibleDC(nullptr) ||
        !picture.CreateCompatibleBitmap(&source, client.Width(), client.Height()))
        return 0;
    CBitmap* oldSource = source.SelectObject(&whole);
    CBitmap* oldTarget = target.SelectObject(&picture);
    target.BitBlt(0, 0, client.Width(), client.Height(), &source, origin.x - windowRect.left,
                  origin.y - windowRect.top, SRCCOPY);
    target.SelectObject(oldTarget);
    source.SelectObject(oldSource);
    return KxSavePictureFile(picture, path, KxPictureFormat::Bmp) ? 1 : 0;
}

void ShowChartMessage(const char* text)
{
    MessageBox(AfxGetMainWnd() ? AfxGetMainWnd()->m_hWnd : HWND(), text, "提示", MB_OK);
}

void InitChartFramework(ServerRequestSender sender)
{
    CreatePrintObjects();
    SetServerRequestSender(std::move(sender));
    InstallChartRequestBatcher();
}
