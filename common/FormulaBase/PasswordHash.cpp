#include "PasswordHash.h"

#include <sodium.h>

#include <new>
#include <stdexcept>
#include <string_view>

namespace {
// Marker and library string: the latter names algorithm, limits and salt, so
// a later change of limits still verifies what was stored before.
constexpr std::string_view kArgonMarker = "\x01kxpw2";
// The earlier iterated SHA-256 form, only read now: marker, salt hex, "$", digest hex.
constexpr std::string_view kIteratedMarker = "\x01kxpw1$";
constexpr int kIteratedRounds = 4096;

constexpr unsigned long long kOpsLimit = crypto_pwhash_OPSLIMIT_INTERACTIVE;
constexpr size_t kMemLimit = crypto_pwhash_MEMLIMIT_INTERACTIVE;

void RequireSodium()
{
    static const bool ready = sodium_init() >= 0;
    if (!ready)
        throw std::runtime_error("libsodium cannot be initialised");
}

bool StoredStartsWith(const std::string& text, std::string_view prefix)
{
    return std::string_view(text).substr(0, prefix.size()) == prefix;
}

bool SameBytes(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && sodium_memcmp(a.data(), b.data(), a.size()) == 0;
}

// The library string after the marker, or empty when it cannot be one: the
// library reads it as a NUL-terminated text of bounded length.
std::string ArgonString(const std::string& stored)
{
    if (!StoredStartsWith(stored, kArgonMarker))
        return {};
    std::string text = stored.substr(kArgonMarker.size());
    if (text.size() >= crypto_pwhash_STRBYTES || text.find('\0') != std::string::npos)
        return {};
    return text;
}

std::string IteratedDigestHex(std::string_view saltHex, const std::string& password)
{
    const auto* salt = reinterpret_cast<const unsigned char*>(saltHex.data());
    unsigned char digest[crypto_hash_sha256_BYTES];
    crypto_hash_sha256_state state;
    crypto_hash_sha256_init(&state);
    crypto_hash_sha256_update(&state, salt, saltHex.size());
    crypto_hash_sha256_update(&state, reinterpret_cast<const unsigned char*>(password.data()), password.size());
    crypto_hash_sha256_final(&state, digest);
    for (int round = 1; round < kIteratedRounds; ++round) {
        crypto_hash_sha256_init(&state);
        crypto_hash_sha256_update(&state, digest, sizeof digest);
        crypto_hash_sha256_update(&state, salt, saltHex.size());
        crypto_hash_sha256_final(&state, digest);
    }
    char hex[2 * sizeof digest + 1];
    sodium_bin2hex(hex, sizeof hex, digest, sizeof digest);
    return hex;
}

bool VerifyIterated(const std::string& stored, const std::string& password)
{
    const std::string_view rest = std::string_view(stored).substr(kIteratedMarker.size());
    const size_t dollar = rest.find('$');
    if (dollar == std::string_view::npos)
        return false;
    return SameBytes(rest.substr(dollar + 1), IteratedDigestHex(rest.substr(0, dollar), password));
}
}  // namespace

bool IsHashedFormulaPassword(const std::string& stored)
{
    // A typed password never starts with a control byte; a stored text that
    // does is a hashed form, damaged or of an unknown kind if not one of ours.
    return !stored.empty() && static_cast<unsigned char>(stored[0]) < 0x20;
}

std::string HashFormulaPassword(const std::string& password)
{
    RequireSodium();
    char text[crypto_pwhash_STRBYTES];
    // The one failure is the memory the hash needs.
    if (crypto_pwhash_str(text, password.data(), password.size(), kOpsLimit, kMemLimit) != 0)
        throw std::bad_alloc();
    return std::string(kArgonMarker) + text;
}

bool VerifyFormulaPassword(const std::string& stored, const std::string& password)
{
    RequireSodium();
    if (!IsHashedFormulaPassword(stored))
        return SameBytes(stored, password);
    if (StoredStartsWith(stored, kIteratedMarker))
        return VerifyIterated(stored, password);
    const std::string argon = ArgonString(stored);
    return !argon.empty() &&
           crypto_pwhash_str_verify(argon.c_str(), password.data(), password.size()) == 0;
}

bool FormulaPasswordNeedsRehash(const std::string& stored)
{
    RequireSodium();
    if (stored.empty())
        return false;
    if (!IsHashedFormulaPassword(stored) || StoredStartsWith(stored, kIteratedMarker))
        return true;
    // A damaged form is left as it is: no password can unlock it anyway.
    const std::string argon = ArgonString(stored);
    return !argon.empty() && crypto_pwhash_str_needs_rehash(argon.c_str(), kOpsLimit, kMemLimit) == 1;
}
