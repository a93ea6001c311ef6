#include "DataTipMessages.h"

#include "kxplat/Messages.h"

UINT OpenDataTipMessage()
{
    static const UINT message = ::RegisterWindowMessage("Open DataTip");
    return message;
}
