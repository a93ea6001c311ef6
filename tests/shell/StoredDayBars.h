// The local store as the user's earlier data download left it: the day
// files of every A share of the synthetic market, gone with the object.
#pragma once

#include <DayRecord.h>
#include <LocalDataFiles.h>
#include <SyntheticMarket.h>

#include <kxplat/FileSystem.h>

#include <string>
#include <string_view>
#include <vector>

namespace kxshelltest {

class StoredDayBars {
public:
    explicit StoredDayBars(const kxtest::SyntheticMarket& market)
    {
        constexpr uint16_t kShanghaiA = 0x1101, kShenzhenA = 0x1201;
        const int16_t dayUnits = 1;
        for (const kxtest::SyntheticSecurity& security : market.Securities()) {
            if (security.code.marketType != kShanghaiA && security.code.marketType != kShenzhenA)
                continue;
            const std::vector<DayRecord>& bars = market.DailyBars(security);
            const std::string path = GetLocalDataPath(&security.code, kDayKLine, 0, {}, &dayUnits);
            // Unflushed: the files only have to outlive the test.
            const std::string_view bytes(reinterpret_cast<const char*>(bars.data()), bars.size() * sizeof(DayRecord));
            if (!kx::CreateFolderChain(kx::FolderOf(path)) || !kx::ReplaceFileAtomically(path, bytes, false))
                return;
            m_shares.push_back(&security);
        }
        m_written = true;
    }
    ~StoredDayBars() { kx::RemoveFolderTree(GetAfterCloseRoot()); }
    StoredDayBars(const StoredDayBars&) = delete;
    StoredDayBars& operator=(const StoredDayBars&) = delete;

    bool Written() const { return m_written; }
    const std::vector<const kxtest::SyntheticSecurity*>& Shares() const { return m_shares; }

private:
    std::vector<const kxtest::SyntheticSecurity*> m_shares;
    bool m_written = false;
};

}  // namespace kxshelltest
