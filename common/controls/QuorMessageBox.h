// The program's message box: the platform box's type word plus a check box
// that silences a question for good (answers kept in again.ini), and a box
// that closes itself after a time-out with a countdown in its text.
#pragma once

#include "kxplat/Types.h"
#include "kxplat/Window.h"

// Bits of the type word beyond the platform box's.
enum : UINT {
    QMB_HELP = 0x00004000,
    QMB_CHECK_ASK = 0x01000000,     // "下次不再询问!"
    QMB_CHECK_NOTIFY = 0x02000000,  // "下次不再提示!"
    QMB_QUESTION_MASK = 0x0F000000, // names the question inside again.ini
};

// Control ids inside the box.
enum : int { QMB_ID_HELP = 300, QMB_ID_CHECK = 5555, QMB_ID_ICON = 1000, QMB_ID_TEXT = 1001 };

// Returns the button id, ORed with the check-box bit when ticked; 2 when
// again.ini silences the question. questionKey null: again.ini is neither
// read nor written. The box always runs modally (bModeless is not offered).
int QuorMessageBox(HWND hOwner, LPCSTR lpszText, LPCSTR lpszCaption, UINT nType, UINT nHelpId = 0,
                   BOOL bModeless = FALSE, LPCSTR lpszQuestionKey = nullptr);

// The platform box that posts WM_COMMAND nCommandId to itself after
// nTimeoutMs, showing the seconds left through lpszCountdownFormat ("%i").
// *pAnswered: 1 when the user closed it, 0 when it timed out.
int TimedMessageBox(UINT nType, LPCSTR lpszText, LPCSTR lpszCaption, int nTimeoutMs, int nCommandId,
                    LPCSTR lpszCountdownFormat, HWND hOwner, int* pAnswered);
