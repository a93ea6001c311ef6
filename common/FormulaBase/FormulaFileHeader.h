// The header at the start of an archive of formula items (export files,
// combination-condition archives): count, version, signature.
#pragma once

#include <cstdint>
#include <string>

class CArchive;

struct FormulaFileHeader {
    static constexpr int32_t kVersion = 100001001;  // 0x05F5E4E9

    int32_t count = 0;
    int32_t version = kVersion;
    std::string signature = "HowAreYou!";

    void Serialize(CArchive& ar);
    // The signature is read but not compared.
    bool IsValid() const { return version == kVersion; }
};
