/*
 * Holds the program's shared memo browser, history window and dialog flag in function-local
 * statics handed out by reference, and inflates message-centre packets. OpenMemoBrowser fills the
 * browser slot through the factory and reuses it afterwards. Nothing here deletes the browser, so
 * ForgetMemoBrowser has to run when it goes, or the next OpenMemoBrowser would use a dead object.
 */
#include "ControlRoutines.h"

#include <zlib.h>

#include "QuorBaseDialog.h"
#include "kxplat/ByteAccess.h"
#include "kxplat/WidgetWindow.h"

namespace controlroutines {

constexpr size_t kCompressedLengthAt = 260;
constexpr size_t kUncompressedLengthAt = 264;
constexpr size_t kDataAt = 268;
constexpr int32_t kMaxUncompressed = 1 << 20;

MemoBrowser*& Memo()
{
    static MemoBrowser* browser = nullptr;
    return browser;
}

bool& MultiPeriodFlag()
{
    static bool allowed = true;
    return allowed;
}

}  // namespace controlroutines

std::function<MemoBrowser*(CWnd*)>& MemoBrowserFactory()
{
    static std::function<MemoBrowser*(CWnd*)> factory;
    return factory;
}

void ForgetMemoBrowser() { controlroutines::Memo() = nullptr; }

MemoBrowser* OpenMemoBrowser(CWnd* pParent, const StockCode* pCode, int nArg, bool bHidden)
{
    MemoBrowser*& browser = controlroutines::Memo();
    // A factory that returns null leaves the slot empty, so the next call tries again.
    if (!browser && MemoBrowserFactory())
        browser = MemoBrowserFactory()(pParent);
    if (!browser)
        return nullptr;
    browser->ShowStock(pCode, nArg);
    CQuorBaseDialog* dialog = browser->Dialog();
    dialog->AnimateShowWindow(bHidden ? SW_HIDE : dialog->IsIconic() ? SW_RESTORE : SW_SHOW);
    return browser;
}

CWnd*& HistoryWindowSlot()
{
    static CWnd* history = nullptr;
    return history;
}

void DestroyHistoryWindow()
{
    CWnd*& history = HistoryWindowSlot();
    if (history && ::IsWindow(history->m_hWnd))
        history->DestroyWindow();
    history = nullptr;
}

std::optional<std::vector<uint8_t>> UnpackMsgCenterPacket(const uint8_t* pRecord, size_t nRecordSize)
{
    using namespace controlroutines;
    // This check comes first so that both length reads stay inside the record and nRecordSize -
    // kDataAt below cannot wrap; a 300-byte record leaves 32 for data.
    if (!pRecord || nRecordSize < kDataAt)
        return std::nullopt;
    const int32_t compressed = kx::ReadAt<int32_t>(pRecord, kCompressedLengthAt);
    const int32_t uncompressed = kx::ReadAt<int32_t>(pRecord, kUncompressedLengthAt);
    if (compressed <= 0 || uncompressed <= 0 || uncompressed > kMaxUncompressed
        || size_t(compressed) > nRecordSize - kDataAt)
        return std::nullopt;
    std::vector<uint8_t> out(static_cast<size_t>(uncompressed));
    uLongf outLength = uLongf(out.size());
    // outLength goes in as the buffer size and comes back as the bytes written, so a short result
    // is refused too.
    if (uncompress(out.data(), &outLength, pRecord + kDataAt, uLong(compressed)) != Z_OK || outLength != out.size())
        return std::nullopt;
    return out;
}

MultiPeriodDialogGuard::MultiPeriodDialogGuard() { controlroutines::MultiPeriodFlag() = false; }
MultiPeriodDialogGuard::~MultiPeriodDialogGuard() { controlroutines::MultiPeriodFlag() = true; }
bool MultiPeriodDialogGuard::IsDialogAllowed() { return controlroutines::MultiPeriodFlag(); }
