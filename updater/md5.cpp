#include "updater/md5.h"

#include "updater/unique_file.h"

#include <algorithm>
#include <bit>

namespace {

constexpr uint32_t block_size = 64;
constexpr uint32_t length_offset = 56;
constexpr uint32_t lo_bits = 29;

uint32_t load_word(const uint8_t* bytes)
{
    return uint32_t{bytes[0]} | uint32_t{bytes[1]} << 8 | uint32_t{bytes[2]} << 16 | uint32_t{bytes[3]} << 24;
}

void store_word(uint8_t* bytes, uint32_t word)
{
    for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<uint8_t>(word >> (8 * i));
}

// The RFC's F, G, H and I, arranged so that as little as possible has to wait for x, the result of the step before.
uint32_t f(uint32_t x, uint32_t y, uint32_t z)
{
    return z ^ (x & (y ^ z));
}

uint32_t g(uint32_t x, uint32_t y, uint32_t z)
{
    return (y & ~z) + (x & z);
}

uint32_t h(uint32_t x, uint32_t y, uint32_t z)
{
    return x ^ (y ^ z);
}

uint32_t i(uint32_t x, uint32_t y, uint32_t z)
{
    return y ^ (x | ~z);
}

template <auto mix>
void step(uint32_t& a, uint32_t b, uint32_t c, uint32_t d, uint32_t word, uint32_t constant, int shift)
{
    a = b + std::rotl(a + word + constant + mix(b, c, d), shift);
}

/// Compresses size bytes, a multiple of the block size, and returns their end.
const uint8_t* md5_body(md5_context& context, const uint8_t* data, uint32_t size)
{
    auto& x = context.block;
    for (const uint8_t* end = data + size; data != end; data += block_size) {
        for (size_t word = 0; word < x.size(); ++word)
            x[word] = load_word(data + 4 * word);

        uint32_t a = context.a;
        uint32_t b = context.b;
        uint32_t c = context.c;
        uint32_t d = context.d;

        step<f>(a, b, c, d, x[0], 0xd76aa478, 7);
        step<f>(d, a, b, c, x[1], 0xe8c7b756, 12);
        step<f>(c, d, a, b, x[2], 0x242070db, 17);
        step<f>(b, c, d, a, x[3], 0xc1bdceee, 22);
        step<f>(a, b, c, d, x[4], 0xf57c0faf, 7);
        step<f>(d, a, b, c, x[5], 0x4787c62a, 12);
        step<f>(c, d, a, b, x[6], 0xa8304613, 17);
        step<f>(b, c, d, a, x[7], 0xfd469501, 22);
        step<f>(a, b, c, d, x[8], 0x698098d8, 7);
        step<f>(d, a, b, c, x[9], 0x8b44f7af, 12);
        step<f>(c, d, a, b, x[10], 0xffff5bb1, 17);
        step<f>(b, c, d, a, x[11], 0x895cd7be, 22);
        step<f>(a, b, c, d, x[12], 0x6b901122, 7);
        step<f>(d, a, b, c, x[13], 0xfd987193, 12);
        step<f>(c, d, a, b, x[14], 0xa679438e, 17);
        step<f>(b, c, d, a, x[15], 0x49b40821, 22);

        step<g>(a, b, c, d, x[1], 0xf61e2562, 5);
        step<g>(d, a, b, c, x[6], 0xc040b340, 9);
        step<g>(c, d, a, b, x[11], 0x265e5a51, 14);
        step<g>(b, c, d, a, x[0], 0xe9b6c7aa, 20);
        step<g>(a, b, c, d, x[5], 0xd62f105d, 5);
        step<g>(d, a, b, c, x[10], 0x02441453, 9);
        step<g>(c, d, a, b, x[15], 0xd8a1e681, 14);
        step<g>(b, c, d, a, x[4], 0xe7d3fbc8, 20);
        step<g>(a, b, c, d, x[9], 0x21e1cde6, 5);
        step<g>(d, a, b, c, x[14], 0xc33707d6, 9);
        step<g>(c, d, a, b, x[3], 0xf4d50d87, 14);
        step<g>(b, c, d, a, x[8], 0x455a14ed, 20);
        step<g>(a, b, c, d, x[13], 0xa9e3e905, 5);
        step<g>(d, a, b, c, x[2], 0xfcefa3f8, 9);
        step<g>(c, d, a, b, x[7], 0x676f02d9, 14);
        step<g>(b, c, d, a, x[12], 0x8d2a4c8a, 20);

        step<h>(a, b, c, d, x[5], 0xfffa3942, 4);
        step<h>(d, a, b, c, x[8], 0x8771f681, 11);
        step<h>(c, d, a, b, x[11], 0x6d9d6122, 16);
        step<h>(b, c, d, a, x[14], 0xfde5380c, 23);
        step<h>(a, b, c, d, x[1], 0xa4beea44, 4);
        step<h>(d, a, b, c, x[4], 0x4bdecfa9, 11);
        step<h>(c, d, a, b, x[7], 0xf6bb4b60, 16);
        step<h>(b, c, d, a, x[10], 0xbebfbc70, 23);
        step<h>(a, b, c, d, x[13], 0x289b7ec6, 4);
        step<h>(d, a, b, c, x[0], 0xeaa127fa, 11);
        step<h>(c, d, a, b, x[3], 0xd4ef3085, 16);
        step<h>(b, c, d, a, x[6], 0x04881d05, 23);
        step<h>(a, b, c, d, x[9], 0xd9d4d039, 4);
        step<h>(d, a, b, c, x[12], 0xe6db99e5, 11);
        step<h>(c, d, a, b, x[15], 0x1fa27cf8, 16);
        step<h>(b, c, d, a, x[2], 0xc4ac5665, 23);

        step<i>(a, b, c, d, x[0], 0xf4292244, 6);
        step<i>(d, a, b, c, x[7], 0x432aff97, 10);
        step<i>(c, d, a, b, x[14], 0xab9423a7, 15);
        step<i>(b, c, d, a, x[5], 0xfc93a039, 21);
        step<i>(a, b, c, d, x[12], 0x655b59c3, 6);
        step<i>(d, a, b, c, x[3], 0x8f0ccc92, 10);
        step<i>(c, d, a, b, x[10], 0xffeff47d, 15);
        step<i>(b, c, d, a, x[1], 0x85845dd1, 21);
        step<i>(a, b, c, d, x[8], 0x6fa87e4f, 6);
        step<i>(d, a, b, c, x[15], 0xfe2ce6e0, 10);
        step<i>(c, d, a, b, x[6], 0xa3014314, 15);
        step<i>(b, c, d, a, x[13], 0x4e0811a1, 21);
        step<i>(a, b, c, d, x[4], 0xf7537e82, 6);
        step<i>(d, a, b, c, x[11], 0xbd3af235, 10);
        step<i>(c, d, a, b, x[2], 0x2ad7d2bb, 15);
        step<i>(b, c, d, a, x[9], 0xeb86d391, 21);

        context.a += a;
        context.b += b;
        context.c += c;
        context.d += d;
    }
    return data;
}

char hex_digit(int byte)
{
    return "0123456789abcdef"[byte & 0xF];
}

} // namespace

void md5_init(md5_context& context)
{
    context.lo = 0;
    context.hi = 0;
    context.a = 0x67452301;
    context.b = 0xefcdab89;
    context.c = 0x98badcfe;
    context.d = 0x10325476;
}

void md5_update(md5_context& context, const void* data, uint32_t size)
{
    const uint32_t old_lo = context.lo;
    context.lo = (old_lo + size) % (1U << lo_bits);
    if (context.lo < old_lo)
        ++context.hi;
    context.hi += size >> lo_bits;

    const auto* bytes = static_cast<const uint8_t*>(data);
    if (const uint32_t waiting = old_lo % block_size; waiting != 0) {
        const uint32_t room = block_size - waiting;
        std::copy_n(bytes, std::min(size, room), context.buffer.begin() + waiting);
        if (size < room)
            return;
        bytes += room;
        size -= room;
        md5_body(context, context.buffer.data(), block_size);
    }
    if (size >= block_size)
        bytes = md5_body(context, bytes, size - size % block_size);
    std::copy_n(bytes, size % block_size, context.buffer.begin());
}

void md5_final(md5_digest& digest, md5_context& context)
{
    auto& buffer = context.buffer;
    uint32_t used = context.lo % block_size;
    buffer[used++] = 0x80;
    std::fill(buffer.begin() + used, buffer.end(), uint8_t{0});
    if (used > length_offset) {
        md5_body(context, buffer.data(), block_size);
        buffer.fill(0);
    }
    store_word(&buffer[length_offset], context.lo << 3);
    store_word(&buffer[length_offset + 4], context.hi);
    md5_body(context, buffer.data(), block_size);

    const std::array words = {context.a, context.b, context.c, context.d};
    for (size_t word = 0; word < words.size(); ++word)
        store_word(&digest[4 * word], words[word]);
    context = {};
}

std::string md5_of_stream(FILE* stream)
{
    md5_context context{};
    md5_init(context);
    std::array<uint8_t, 512> piece{};
    while (const size_t size = std::fread(piece.data(), 1, piece.size(), stream))
        md5_update(context, piece.data(), static_cast<uint32_t>(size));
    md5_digest digest{};
    md5_final(digest, context);

    std::string text;
    text.reserve(2 * digest.size());
    for (const uint8_t byte : digest) {
        text += hex_digit(byte >> 4);
        text += hex_digit(byte);
    }
    return text;
}

std::string md5_of_file(const wchar_t* path)
{
    const unique_file file(_wfopen(path, L"rb"));
    if (!file)
        return {};
    // With the stream's default 4 KiB, the system calls cost almost half as much as the hashing.
    constexpr size_t stream_buffer_size = 65536;
    std::setvbuf(file.get(), nullptr, _IOFBF, stream_buffer_size);
    return md5_of_stream(file.get());
}
