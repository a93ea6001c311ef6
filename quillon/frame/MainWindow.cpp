#include "MainWindow.h"

IMPLEMENT_DYNAMIC(CMainWindow, CMDIFrameWnd)
