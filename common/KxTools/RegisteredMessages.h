// The registered window messages of the core services, and the process-wide
// texts they start with. Every module that registers a name gets the same
// number, so the libraries and the program exchange these messages without
// sharing variables. The numbers are registered at start-up, before the
// application object runs.
#pragma once

#include <kxplat/Types.h>

extern const UINT g_msgQuorAllMenu;              // "QUOR_ALL_MENU_MSG"
extern const UINT g_msgQnnnrkr;                  // "QNNNRKR": lParam is a CommNotify
extern const UINT g_msgCompileData;              // "Compile Data"
extern const UINT g_msgCompileUpdateData;        // "Compile Update Data"
extern const UINT g_msgCompileDragData;          // "Compile Drag Data"
extern const UINT g_msgZiXunDataRequest;         // "QUOR_ZiXun_Data_Request"
extern const UINT g_msgDownloadData;             // "QUOR_DOWNLOADDATA_MSG"
extern const UINT g_msgDownloadOtherData;        // "QUOR_DOWNLOADDATA_Other_MSG"
extern const UINT g_msgGetQuorMain;              // "QUOR_GET_QUORMAIN"
extern const UINT g_msgOpenDetailReport;         // "QUOR_OPEN_DETAIL_REPORT"
extern const UINT g_msgQuorCommData;             // "QUOR Comm Data"
extern const UINT g_msgDownloadKx;               // "DOWNLOAD_KX_MESSAGE"
extern const UINT g_msgVlmHqjyData;              // "QUOR VLM HqjyData"
extern const UINT g_msgPrintOnPrint;             // "QUOR PRINT ONPRINT"
extern const UINT g_msgStatusBarSendParent;      // "CKxStatusBarMsgWnd_Send_Parent"
extern const UINT g_msgOpenDataTip;              // "Open DataTip"
extern const UINT g_msgQuorInitData;             // "QUOR Init Data"
extern const UINT g_msgWindowDataExchange;       // "QUOR WINDOW DATA EXCHANGE"
extern const UINT g_msgQuorAllMsgData;           // "QUOR_ALL_MSG_DATA"
extern const UINT g_msgKxMenuSelect;             // "KX_MENU_SELECT_MSG"

class CWnd;
struct MSG;

// "Compile Data" 23 to the page frame: offer a key to the keyboard wizard
// on behalf of the window.
inline constexpr UINT kCompileDataKeyboardWizard = 23;
struct KeyboardWizardRequest {
    CWnd* window;
    MSG* message;
};

// The names as registered, in the order above.
extern const char* const kRegisteredMessageNames[20];

// A blank followed by the full-width dash, read by the display settings.
inline constexpr char kBlankDashText[] = " －";
