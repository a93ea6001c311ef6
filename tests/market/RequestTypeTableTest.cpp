// The fixture's table of request types against what the program sends: the
// communication library's catalogue of packet types, and every packet type
// written on a line about requests in the program's and libraries' sources.
#include <BuildPaths.h>
#include <MarketAnswers.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <cstring>
#include <map>
#include <regex>
#include <set>
#include <sstream>

namespace {

namespace fs = std::filesystem;

// Read when a test asks, so a missing paths file fails that test, not the start.
fs::path SourceRoot()
{
    static const fs::path root = kxtest::BuildPath("source-root");
    return root;
}

std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Packet types (0x0100-0x0BFF) written on lines that speak of requests, with
// the first place each was seen.
std::map<uint16_t, std::string> RequestTypesInSources()
{
    static const std::regex typeLiteral(R"(\b0[xX]0([1-9A-Ba-b][0-9A-Fa-f]{2})\b)");
    std::map<uint16_t, std::string> types;
    for (const char* folder : {"quillon", "common", "formix", "commlet"})
        for (const auto& entry : fs::recursive_directory_iterator(SourceRoot() / folder)) {
            const std::string extension = entry.path().extension().string();
            if (!entry.is_regular_file() || (extension != ".cpp" && extension != ".h"))
                continue;
            std::istringstream lines(ReadFile(entry.path()));
            int number = 0;
            for (std::string line; std::getline(lines, line);) {
                ++number;
                if (line.find("equest") == std::string::npos)
                    continue;
                for (std::sregex_iterator match(line.begin(), line.end(), typeLiteral), end; match != end; ++match)
                    types.emplace(uint16_t(std::stoul((*match)[1].str(), nullptr, 16)),
                                  fs::relative(entry.path(), SourceRoot()).string() + ":" + std::to_string(number));
            }
        }
    return types;
}

// The library's catalogue: {type, "description"} rows.
std::set<uint16_t> LibraryCatalogue()
{
    static const std::regex row(R"(\{0x([0-9A-Fa-f]{4}), ")");
    const std::string text = ReadFile(SourceRoot() / "commlet" / "PacketDescription.cpp");
    std::set<uint16_t> types;
    for (std::sregex_iterator match(text.begin(), text.end(), row), end; match != end; ++match)
        types.insert(uint16_t(std::stoul((*match)[1].str(), nullptr, 16)));
    return types;
}

TEST(RequestTypeTable, ListsEveryTypeTheProgramSends)
{
    const std::map<uint16_t, std::string> sent = RequestTypesInSources();
    ASSERT_GT(sent.size(), 20u) << "the sources were not found under " << SourceRoot();
    for (const auto& [type, where] : sent)
        EXPECT_NE(kxtest::FindFixtureRequestType(type), nullptr)
            << "request type 0x" << std::hex << type << " (" << where << ") is missing from the fixture's table";
    const std::set<uint16_t> catalogue = LibraryCatalogue();
    ASSERT_GT(catalogue.size(), 40u);
    for (const uint16_t type : catalogue)
        EXPECT_NE(kxtest::FindFixtureRequestType(type), nullptr)
            << "packet type 0x" << std::hex << type << " of the library's catalogue is missing from the fixture's table";
}

TEST(RequestTypeTable, EveryTypeIsListedOnceAndAnsweredAsItsRowSays)
{
    const kxtest::SyntheticMarket market({.seed = 1, .securities = 200, .tradingDate = 20240105});
    const kxtest::MarketAnswers answers(market);
    std::set<uint16_t> seen;
    for (const auto& entry : kxtest::FixtureRequestTypes()) {
        EXPECT_TRUE(seen.insert(entry.type).second) << std::hex << entry.type;
        if (entry.type == kxtest::kCombinedType || entry.type == 0x0101 || entry.type == 0x0105)
            continue;  // answered by the connection: combined parts, initialisation
        // A request of the type for one code, under a serial and a requester.
        std::string request(28, '\0');
        std::memcpy(request.data(), &entry.type, 2);
        request[2] = 5;
        request[4] = 0x44;
        request[16] = 1;
        std::memcpy(request.data() + 20, &market.Securities().front().code, 8);
        const std::string answer = answers.Answer(request, 10);
        SCOPED_TRACE(entry.asks);
        if (entry.form == kxtest::AnswerForm::Silent || entry.type == kxtest::kCommonPushType) {
            EXPECT_TRUE(answer.empty());
            continue;
        }
        ASSERT_GE(answer.size(), 20u);
        EXPECT_EQ(answer.compare(0, 16, request, 0, 16), 0) << "the answer carries the request's header";
        if (entry.form == kxtest::AnswerForm::Empty) {
            EXPECT_EQ(answer.size(), 20u);
        }
    }
}

}  // namespace
