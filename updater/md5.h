#pragma once

// The MD5 message digest of RFC 1321.

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>

struct md5_context {
    uint32_t lo; ///< bytes hashed, modulo 2^29
    uint32_t hi; ///< bytes hashed, divided by 2^29
    uint32_t a;
    uint32_t b;
    uint32_t c;
    uint32_t d;
    std::array<uint8_t, 64> buffer; ///< the incomplete block: lo modulo 64 bytes
    std::array<uint32_t, 16> block; ///< the words of the block being compressed
};

using md5_digest = std::array<uint8_t, 16>;

void md5_init(md5_context& context);
void md5_update(md5_context& context, const void* data, uint32_t size);

/// Writes the digest and clears the context, which needs md5_init before it is used again.
void md5_final(md5_digest& digest, md5_context& context);

/// The digest of all that can be read from stream, as 32 lower-case hexadecimal digits.
std::string md5_of_stream(FILE* stream);

/// The same for a file, or an empty string when it cannot be opened.
std::string md5_of_file(const wchar_t* path);
