/*
 * Turns a table of twenty names into window message numbers by calling RegisterWindowMessage for
 * each during static initialisation. The table holds only string literals and is in place before
 * the first call reads it. The resulting constants have external linkage, so other sources compare
 * incoming messages with them.
 */
#include "RegisteredMessages.h"

#include <kxplat/Messages.h>

// The index ties a name to its constant below, so inserting or moving an entry means renumbering
// the calls. The text is the contract between modules: changing a blank or an underscore yields a
// different message.
const char* const kRegisteredMessageNames[20] = {
    "QUOR_ALL_MENU_MSG",
    "QNNNRKR",
    "Compile Data",
    "Compile Update Data",
    "Compile Drag Data",
    "QUOR_ZiXun_Data_Request",
    "QUOR_DOWNLOADDATA_MSG",
    "QUOR_DOWNLOADDATA_Other_MSG",
    "QUOR_GET_QUORMAIN",
    "QUOR_OPEN_DETAIL_REPORT",
    "QUOR Comm Data",
    "DOWNLOAD_KX_MESSAGE",
    "QUOR VLM HqjyData",
    "QUOR PRINT ONPRINT",
    "CKxStatusBarMsgWnd_Send_Parent",
    "Open DataTip",
    "QUOR Init Data",
    "QUOR WINDOW DATA EXCHANGE",
    "QUOR_ALL_MSG_DATA",
    "KX_MENU_SELECT_MSG",
};

// These are run-time values, so they can be compared with but not used as case labels. Static
// initialisers of other source files must not read them, since they may run earlier and find zero.
const UINT g_msgQuorAllMenu = RegisterWindowMessage(kRegisteredMessageNames[0]);
const UINT g_msgQnnnrkr = RegisterWindowMessage(kRegisteredMessageNames[1]);
const UINT g_msgCompileData = RegisterWindowMessage(kRegisteredMessageNames[2]);
const UINT g_msgCompileUpdateData = RegisterWindowMessage(kRegisteredMessageNames[3]);
const UINT g_msgCompileDragData = RegisterWindowMessage(kRegisteredMessageNames[4]);
const UINT g_msgZiXunDataRequest = RegisterWindowMessage(kRegisteredMessageNames[5]);
const UINT g_msgDownloadData = RegisterWindowMessage(kRegisteredMessageNames[6]);
const UINT g_msgDownloadOtherData = RegisterWindowMessage(kRegisteredMessageNames[7]);
const UINT g_msgGetQuorMain = RegisterWindowMessage(kRegisteredMessageNames[8]);
const UINT g_msgOpenDetailReport = RegisterWindowMessage(kRegisteredMessageNames[9]);
const UINT g_msgQuorCommData = RegisterWindowMessage(kRegisteredMessageNames[10]);
const UINT g_msgDownloadKx = RegisterWindowMessage(kRegisteredMessageNames[11]);
const UINT g_msgVlmHqjyData = RegisterWindowMessage(kRegisteredMessageNames[12]);
const UINT g_msgPrintOnPrint = RegisterWindowMessage(kRegisteredMessageNames[13]);
const UINT g_msgStatusBarSendParent = RegisterWindowMessage(kRegisteredMessageNames[14]);
const UINT g_msgOpenDataTip = RegisterWindowMessage(kRegisteredMessageNames[15]);
const UINT g_msgQuorInitData = RegisterWindowMessage(kRegisteredMessageNames[16]);
const UINT g_msgWindowDataExchange = RegisterWindowMessage(kRegisteredMessageNames[17]);
const UINT g_msgQuorAllMsgData = RegisterWindowMessage(kRegisteredMessageNames[18]);
const UINT g_msgKxMenuSelect = RegisterWindowMessage(kRegisteredMessageNames[19]);
