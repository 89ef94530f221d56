/*
 * Encodes an RGB image as PNG and writes it to disk. Each row is filtered first, the filtered
 * bytes are compressed into one deflate block, and the result is wrapped in a zlib header and
 * checksum and then in chunks with their own checksums. The compressor finds repeats through hash
 * chains and sends literals and matches through one shared bit writer, so the order of the calls
 * is the order of the bits in the stream.
 */
#include "tools/citygen/Png.h"

#include <array>
#include <cstdlib>
#include <fstream>

namespace citygen {

namespace {

// Fills each byte from its lowest bit upwards, as deflate packs its data. Between calls fewer than
// eight bits wait in `_acc`.
class BitWriter {
public:
    void Bits(std::uint32_t value, int count) {
        for (int i = 0; i < count; ++i) {
            _acc |= ((value >> i) & 1u) << _used;
            if (++_used == 8) Flush();
        }
    }
    // Huffman codes go out most significant bit first.
    void Code(std::uint32_t code, int length) {
        // Sending one bit at a time reverses the order of Bits: Code(6, 3) sends 1, 1, 0 where
        // Bits(6, 3) sends 0, 1, 1.
        for (int i = length - 1; i >= 0; --i) Bits((code >> i) & 1u, 1);
    }
    // Pads the last byte with zero bits and moves the buffer out, so the writer is spent
    // afterwards.
    std::vector<std::uint8_t> Finish() {
        if (_used > 0) Flush();
        return std::move(_out);
    }

private:
    void Flush() {
        _out.push_back(static_cast<std::uint8_t>(_acc));
        _acc = 0;
        _used = 0;
    }
    std::vector<std::uint8_t> _out;
    std::uint32_t _acc = 0;
    int _used = 0;
};

// Entry i of the length tables belongs to symbol 257 + i: the shortest length it covers and how
// many extra bits select a longer one. The distance tables work the same way from code 0.
constexpr std::array<int, 29> kLenBase = {3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 15, 17, 19, 23, 27,
                                          31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::array<int, 29> kLenExtra = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr std::array<int, 30> kDistBase = {1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
                                           193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr std::array<int, 30> kDistExtra = {0, 0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

// The fixed Huffman code of deflate. Besides the byte values it carries 256 for the end of the
// block and the length symbols above it.
void Literal(BitWriter& w, int sym) {
    if (sym < 144) {
        w.Code(static_cast<std::uint32_t>(0x30 + sym), 8);
    } else if (sym < 256) {
        w.Code(static_cast<std::uint32_t>(0x190 + sym - 144), 9);
    } else if (sym < 280) {
        w.Code(static_cast<std::uint32_t>(sym - 256), 7);
    } else {
        w.Code(static_cast<std::uint32_t>(0xC0 + sym - 280), 8);
    }
}

// Length 20 at distance 100 becomes symbol 269 (base 19) with 1 in two extra bits, then distance
// code 13 (base 97) with 3 in five. Lengths below 3 or distances below 1 would run the searches
// off the front of the tables.
void Match(BitWriter& w, int length, int distance) {
    int li = 28;
    while (kLenBase[static_cast<std::size_t>(li)] > length) --li;
    Literal(w, 257 + li);
    w.Bits(static_cast<std::uint32_t>(length - kLenBase[static_cast<std::size_t>(li)]), kLenExtra[static_cast<std::size_t>(li)]);
    int di = 29;
    while (kDistBase[static_cast<std::size_t>(di)] > distance) --di;
    w.Code(static_cast<std::uint32_t>(di), 5);
    w.Bits(static_cast<std::uint32_t>(distance - kDistBase[static_cast<std::size_t>(di)]), kDistExtra[static_cast<std::size_t>(di)]);
}

std::vector<std::uint8_t> Deflate(const std::vector<std::uint8_t>& data) {
    BitWriter w;
    w.Bits(1, 1);  // final block
    w.Bits(1, 2);  // fixed Huffman codes
    constexpr int kWindow = 32768;
    constexpr int kHashSize = 1 << 15;
    // `head` holds the newest position for each hash and `prev` links a position to the next older
    // one with the same hash; -1 ends a chain.
    std::vector<int> head(kHashSize, -1);
    std::vector<int> prev(data.size(), -1);
    const int n = static_cast<int>(data.size());
    auto hash = [&](int i) {
        // Different triples can share a hash, which costs only time because the search compares
        // the bytes themselves. It reads two bytes past `i`, so callers check the end first.
        return ((data[static_cast<std::size_t>(i)] << 10) ^ (data[static_cast<std::size_t>(i + 1)] << 5) ^ data[static_cast<std::size_t>(i + 2)]) & (kHashSize - 1);
    };
    auto insert = [&](int i) {
        if (i + 2 >= n) return;
        const int h = hash(i);
        prev[static_cast<std::size_t>(i)] = head[static_cast<std::size_t>(h)];
        head[static_cast<std::size_t>(h)] = i;
    };
    int i = 0;
    while (i < n) {
        int bestLen = 0;
        int bestDist = 0;
        if (i + 2 < n) {
            int cand = head[static_cast<std::size_t>(hash(i))];
            // Chains run from new to old, so the first candidate outside the window ends the
            // search. The limit of 48 tries bounds the time on repetitive data.
            for (int tries = 0; cand >= 0 && i - cand <= kWindow && tries < 48; ++tries) {
                // A match may run into the bytes it is producing: 100 equal bytes become one
                // literal and a match of length 99 at distance 1.
                int len = 0;
                while (len < 258 && i + len < n && data[static_cast<std::size_t>(cand + len)] == data[static_cast<std::size_t>(i + len)]) ++len;
                // On equal length the earlier, nearer candidate stays, since a shorter distance
                // never needs more extra bits.
                if (len > bestLen) {
                    bestLen = len;
                    bestDist = i - cand;
                    if (len == 258) break;
                }
                cand = prev[static_cast<std::size_t>(cand)];
            }
        }
        if (bestLen >= 3) {
            Match(w, bestLen, bestDist);
            // Positions inside the match are entered as well, so later repeats can start there.
            for (int k = 0; k < bestLen; ++k) insert(i + k);
            i += bestLen;
        } else {
            Literal(w, data[static_cast<std::size_t>(i)]);
            insert(i);
            ++i;
        }
    }
    Literal(w, 256);
    return w.Finish();
}

// Returns the running value without the final inversion, which Chunk applies.
std::uint32_t Crc(const std::uint8_t* p, std::size_t n, std::uint32_t crc = 0xFFFFFFFFu) {
    static std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t k = 0; k < 256; ++k) {
            std::uint32_t c = k;
            for (int b = 0; b < 8; ++b) c = (c & 1u) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[k] = c;
        }
        return t;
    }();
    for (std::size_t k = 0; k < n; ++k) crc = table[(crc ^ p[k]) & 0xFFu] ^ (crc >> 8);
    return crc;
}

void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v >> 24));
    out.push_back(static_cast<std::uint8_t>(v >> 16));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
    out.push_back(static_cast<std::uint8_t>(v));
}

// The length counts only the body, while the checksum covers the type and the body.
void Chunk(std::vector<std::uint8_t>& out, const char* type, const std::vector<std::uint8_t>& body) {
    Put32(out, static_cast<std::uint32_t>(body.size()));
    std::vector<std::uint8_t> typed(type, type + 4);
    typed.insert(typed.end(), body.begin(), body.end());
    out.insert(out.end(), typed.begin(), typed.end());
    Put32(out, Crc(typed.data(), typed.size()) ^ 0xFFFFFFFFu);
}

}  // namespace

std::vector<std::uint8_t> EncodePng(const Image& image) {
    const std::size_t stride = static_cast<std::size_t>(image.width) * 3u;
    std::vector<std::uint8_t> raw;
    raw.reserve((stride + 1) * static_cast<std::size_t>(image.height));
    std::vector<std::uint8_t> sub(stride);
    std::vector<std::uint8_t> up(stride);
    for (int y = 0; y < image.height; ++y) {
        const std::uint8_t* row = &image.rgb[static_cast<std::size_t>(y) * stride];
        const std::uint8_t* above = y > 0 ? row - stride : nullptr;
        long costNone = 0;
        long costSub = 0;
        long costUp = 0;
        for (std::size_t x = 0; x < stride; ++x) {
            // The difference wraps modulo 256 and a decoder adds it back the same way. Three bytes
            // back is the same channel of the pixel to the left.
            sub[x] = static_cast<std::uint8_t>(row[x] - (x >= 3 ? row[x - 3] : 0));
            up[x] = static_cast<std::uint8_t>(row[x] - (above ? above[x] : 0));
            // Bytes count as signed distances from zero, so 250 costs 6. The row with the smallest
            // sum is taken as the one likely to compress best.
            costNone += row[x] < 128 ? row[x] : 256 - row[x];
            costSub += sub[x] < 128 ? sub[x] : 256 - sub[x];
            costUp += up[x] < 128 ? up[x] : 256 - up[x];
        }
        // In the first row the missing row above counts as zero, so this filter is valid there
        // too.
        if (costUp <= costSub && costUp <= costNone) {
            raw.push_back(2);
            raw.insert(raw.end(), up.begin(), up.end());
        } else if (costSub <= costNone) {
            raw.push_back(1);
            raw.insert(raw.end(), sub.begin(), sub.end());
        } else {
            raw.push_back(0);
            raw.insert(raw.end(), row, row + stride);
        }
    }
    std::vector<std::uint8_t> z{0x78, 0x01};
    const std::vector<std::uint8_t> body = Deflate(raw);
    z.insert(z.end(), body.begin(), body.end());
    // Adler-32 runs over the filtered bytes before compression, and both sums start anew for each
    // image.
    std::uint32_t a = 1;
    std::uint32_t b = 0;
    for (std::uint8_t v : raw) {
        a = (a + v) % 65521u;
        b = (b + a) % 65521u;
    }
    Put32(z, (b << 16) | a);

    std::vector<std::uint8_t> out{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<std::uint8_t> ihdr;
    Put32(ihdr, static_cast<std::uint32_t>(image.width));
    Put32(ihdr, static_cast<std::uint32_t>(image.height));
    // Eight bits a channel, colour type RGB, standard compression and filtering, no interlacing.
    ihdr.insert(ihdr.end(), {8, 2, 0, 0, 0});
    Chunk(out, "IHDR", ihdr);
    Chunk(out, "IDAT", z);
    Chunk(out, "IEND", {});
    return out;
}

bool WritePng(const Image& image, const std::string& path) {
    const std::vector<std::uint8_t> bytes = EncodePng(image);
    std::ofstream f(path, std::ios::binary);
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A file that could not be opened leaves the stream failed, so this returns false for it too.
    return static_cast<bool>(f);
}

}  // namespace citygen
