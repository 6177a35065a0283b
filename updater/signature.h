#pragma once

#include <span>
#include <string>
#include <string_view>

/// True when signature is the base64 of an RSASSA-PKCS1-v1_5 signature with SHA-256 over body, made by the owner of
/// public_key (a DER-encoded SubjectPublicKeyInfo). Any failure on the way counts as a bad signature.
[[nodiscard]] bool verify_signature(std::string_view body, const std::string& signature,
                                    std::span<const unsigned char> public_key);
