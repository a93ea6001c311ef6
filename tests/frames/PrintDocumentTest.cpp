/*
 * Runs KxPrintDocument with a client of three pages while a hook stands in for the print dialog
 * and names a PDF in the temporary folder. The client records the calls it gets, and the tests
 * compare them with the returned result for a finished, a cancelled and an aborted run.
 */
#include "kxplat/CommonDialog.h"
#include "kxplat/Dc.h"
#include "kxplat/Print.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

// Lays out three pages and records what each step saw.
class ThreePages : public KxPrintClient {
public:
    void BeginPrinting(CDC* dc, CPrintInfo* info) override
    {
        printingDc = dc->IsPrinting();
        page = info->m_rectDraw;
        info->SetMaxPage(3);
    }
    BOOL PrintPage(CDC* dc, CPrintInfo* info) override
    {
        dc->FillSolidRect(10, 10, 50, 50, RGB(0, 0, 0));
        printed.push_back(info->m_nCurPage);
        // The page is recorded before the answer, so failAt = 2 leaves {1, 2}. Pages count from 1,
        // so the initial 0 fails none.
        return info->m_nCurPage != failAt;
    }
    void EndPrinting(CDC*, CPrintInfo*) override { ++ended; }

    BOOL printingDc = FALSE;
    CRect page;
    std::vector<UINT> printed;
    UINT failAt = 0;
    int ended = 0;
};

std::string Head(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    // The string starts as five NULs, so a missing or empty file can't match "%PDF-".
    std::string head(5, '\0');
    file.read(head.data(), 5);
    return head;
}

TEST(PrintDocument, PagesOfAClientGoToTheChosenFile)
{
    const std::string pdf = (std::filesystem::temp_directory_path() / "kx-print-document.pdf").string();
    // A file left by an earlier run would otherwise satisfy the check of the header.
    std::filesystem::remove(pdf);
    ThreePages client;
    {
        KxCommonDialogHookScope hook([&](KxCommonDialogRequest& request) {
            request.outputFile = pdf;
            return request.kind == KxCommonDialogKind::Print ? IDOK : IDCANCEL;
        });
        EXPECT_EQ(KxPrintDocument(HWND(), "grid", client), KxPrintResult::Printed);
    }
    EXPECT_TRUE(client.printingDc);
    EXPECT_GT(client.page.Width(), 0);
    EXPECT_EQ(client.printed, (std::vector<UINT>{1, 2, 3}));
    EXPECT_EQ(client.ended, 1);
    EXPECT_EQ(Head(pdf), "%PDF-");
}

TEST(PrintDocument, CancelledOrFailedRuns)
{
    ThreePages cancelled;
    {
        KxCommonDialogHookScope hook([](KxCommonDialogRequest&) { return IDCANCEL; });
        EXPECT_EQ(KxPrintDocument(HWND(), "grid", cancelled), KxPrintResult::Cancelled);
    }
    EXPECT_TRUE(cancelled.printed.empty());

    const std::string pdf = (std::filesystem::temp_directory_path() / "kx-print-failed.pdf").string();
    ThreePages failing;
    failing.failAt = 2;
    {
        KxCommonDialogHookScope hook([&](KxCommonDialogRequest& request) {
            request.outputFile = pdf;
            return IDOK;
        });
        EXPECT_EQ(KxPrintDocument(HWND(), "grid", failing), KxPrintResult::Aborted);
    }
    EXPECT_EQ(failing.printed, (std::vector<UINT>{1, 2}));
    // EndPrinting runs once after an aborted run too, so a client can release there what
    // BeginPrinting set up.
    EXPECT_EQ(failing.ended, 1);
}

}  // namespace
