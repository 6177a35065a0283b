#include "updater/signature.h"

#include <windows.h>

#include <bcrypt.h>
#include <wincrypt.h>

#include <array>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

namespace {

using unique_key = std::unique_ptr<void, decltype(&BCryptDestroyKey)>;
using sha256_digest = std::array<UCHAR, 32>;

struct algorithm_closer {
    void operator()(BCRYPT_ALG_HANDLE algorithm) const noexcept { BCryptCloseAlgorithmProvider(algorithm, 0); }
};

/// Empty when text is not base64.
std::vector<UCHAR> decode_base64(const std::string& text)
{
    std::vector<UCHAR> bytes(text.size());
    auto size = static_cast<DWORD>(bytes.size());
    if (text.empty() ||
        !CryptStringToBinaryA(text.c_str(), 0, CRYPT_STRING_BASE64, bytes.data(), &size, nullptr, nullptr))
        return {};
    bytes.resize(size);
    return bytes;
}

unique_key import_key(std::span<const unsigned char> der)
{
    BCRYPT_KEY_HANDLE key = nullptr;
    CERT_PUBLIC_KEY_INFO* info = nullptr;
    DWORD size = 0;
    if (CryptDecodeObjectEx(X509_ASN_ENCODING, X509_PUBLIC_KEY_INFO, der.data(), static_cast<DWORD>(der.size()),
                            CRYPT_DECODE_ALLOC_FLAG, nullptr, &info, &size)) {
        const std::unique_ptr<void, decltype(&LocalFree)> owner(info, &LocalFree);
        CryptImportPublicKeyInfoEx2(X509_ASN_ENCODING, info, 0, nullptr, &key);
    }
    return {key, &BCryptDestroyKey};
}

std::optional<sha256_digest> sha256(std::string_view text)
{
    // A length cut to 32 bits would leave the rest of the text unsigned.
    if (text.size() > std::numeric_limits<ULONG>::max())
        return std::nullopt;

    BCRYPT_ALG_HANDLE handle = nullptr;
    if (!BCRYPT_SUCCESS(BCryptOpenAlgorithmProvider(&handle, BCRYPT_SHA256_ALGORITHM, nullptr, 0)))
        return std::nullopt;
    const std::unique_ptr<void, algorithm_closer> algorithm(handle);

    sha256_digest digest{};
    auto* input = reinterpret_cast<UCHAR*>(const_cast<char*>(text.data())); // only read, whatever the declaration says
    if (!BCRYPT_SUCCESS(BCryptHash(algorithm.get(), nullptr, 0, input, static_cast<ULONG>(text.size()), digest.data(),
                                   static_cast<ULONG>(digest.size()))))
        return std::nullopt;
    return digest;
}

} // namespace

bool verify_signature(std::string_view body, const std::string& signature, std::span<const unsigned char> public_key)
{
    auto bytes = decode_base64(signature);
    auto digest = sha256(body);
    const auto key = import_key(public_key);
    if (bytes.empty() || !digest || !key)
        return false;

    BCRYPT_PKCS1_PADDING_INFO padding{BCRYPT_SHA256_ALGORITHM};
    return BCRYPT_SUCCESS(BCryptVerifySignature(key.get(), &padding, digest->data(), static_cast<ULONG>(digest->size()),
                                                bytes.data(), static_cast<ULONG>(bytes.size()), BCRYPT_PAD_PKCS1));
}
