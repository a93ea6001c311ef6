// The base of the library's dialogs.
#pragma once

#include <kxplat/Dialog.h>

using CFormixDialogBase = CDialog;
