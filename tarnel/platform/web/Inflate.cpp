/*
 * Unpacks zlib and gzip data in memory, giving nullopt when the input is malformed, cut short,
 * fails its checksum or would unpack past maxBytes. The wrapper function checks the header, hands
 * the rest to an Inflater and finds the trailer through consumed(). Inflater walks the blocks,
 * taking bits from one BitReader and symbols from Huffman tables, and its output vector doubles as
 * the window for back-references. A failure at any depth ends the run, and partial output is not
 * returned.
 */
#include "tarnel/platform/web/Inflate.h"

#include <algorithm>
#include <array>
#include <utility>

namespace tarnel {
namespace {

constexpr int kMaxCodeBits = 15;

// Bits are taken least significant first, as DEFLATE packs them; reading past the end fails.
class BitReader {
public:
    explicit BitReader(std::span<const uint8_t> data) : data_(data) {}

    bool bits(int count, uint32_t& value) {
        // Whole bytes are loaded above the bits already held. A count of 0 reads nothing and gives
        // 0, which codes() relies on for symbols without extra bits.
        while (held_ < count) {
            if (at_ >= data_.size()) return false;
            buffer_ |= static_cast<uint64_t>(data_[at_++]) << held_;
            held_ += 8;
        }
        value = static_cast<uint32_t>(buffer_ & ((uint64_t{1} << count) - 1));
        buffer_ >>= count;
        held_ -= count;
        return true;
    }
    // Loads up to `count` bits ahead (fewer near the end of the data); returns how many are held.
    int fill(int count) {
        while (held_ < count && at_ < data_.size()) {
            buffer_ |= static_cast<uint64_t>(data_[at_++]) << held_;
            held_ += 8;
        }
        return held_;
    }
    uint32_t peek(int count) const { return static_cast<uint32_t>(buffer_ & ((uint64_t{1} << count) - 1)); }
    void drop(int count) {
        buffer_ >>= count;
        held_ -= count;
    }
    void alignToByte() {
        // Bytes are loaded whole, so held_ % 8 is what is left of the byte being read: with 13
        // bits held, 5 are dropped and one full byte stays.
        buffer_ >>= held_ % 8;
        held_ -= held_ % 8;
    }
    // Whole bytes after alignToByte: first those still held, then the rest of the data.
    bool bytes(size_t count, std::vector<uint8_t>& out) {
        // Earlier reads may have loaded bytes ahead into the buffer; they come first in the data,
        // so they go out first.
        while (count > 0 && held_ >= 8) {
            out.push_back(static_cast<uint8_t>(buffer_ & 0xff));
            buffer_ >>= 8;
            held_ -= 8;
            --count;
        }
        if (data_.size() - at_ < count) return false;
        out.insert(out.end(), data_.begin() + static_cast<std::ptrdiff_t>(at_),
                   data_.begin() + static_cast<std::ptrdiff_t>(at_ + count));
        at_ += count;
        return true;
    }
    // Offset of the first byte not yet consumed (whole bytes held count as unread).
    size_t byteOffset() const { return at_ - static_cast<size_t>(held_ / 8); }

private:
    std::span<const uint8_t> data_;
    size_t at_ = 0;
    uint64_t buffer_ = 0;
    int held_ = 0;
};

// Gives a table of 512 entries. An entry keeps the code length in its low four bits, so this could
// not go above 15.
constexpr int kFastBits = 9;

// A canonical Huffman code: how many codes of each length, and the symbols in code order; codes
// of up to kFastBits bits are also looked up at once by their next bits.
struct Huffman {
    std::array<uint16_t, kMaxCodeBits + 1> counts{};
    std::array<uint16_t, 320> symbols{};
    std::array<uint16_t, 1u << kFastBits> fast{};  // symbol << 4 | length, 0 where the code is longer

    // False for an over-subscribed set of lengths; incomplete sets are allowed (a code that is
    // never assigned fails when it is met).
    bool build(const uint8_t* lengths, int count) {
        counts.fill(0);
        for (int i = 0; i < count; ++i) ++counts[lengths[i]];
        counts[0] = 0;
        // Counts the codes still free, which double with each added bit. Lengths 1, 1, 1 leave 2 -
        // 3 = -1, one code too many.
        int left = 1;
        for (int bits = 1; bits <= kMaxCodeBits; ++bits) {
            left = left * 2 - counts[bits];
            if (left < 0) return false;
        }
        std::array<uint16_t, kMaxCodeBits + 1> offsets{};
        // Sorts the symbols by length and then by value, the order in which canonical codes are
        // handed out. Lengths {2, 1, 2} give symbols {1, 0, 2} with codes 0, 10 and 11.
        for (int bits = 1; bits < kMaxCodeBits; ++bits) offsets[bits + 1] = offsets[bits] + counts[bits];
        for (int symbol = 0; symbol < count; ++symbol) {
            if (lengths[symbol] != 0) symbols[offsets[lengths[symbol]]++] = static_cast<uint16_t>(symbol);
        }
        fast.fill(0);
        unsigned code = 0;
        int index = 0;
        for (int bits = 1; bits <= kFastBits; ++bits) {
            for (int n = 0; n < counts[bits]; ++n, ++code, ++index) {
                // Codes are packed from their first bit, so the table is indexed by the code reversed.
                unsigned reversed = 0;
                for (int b = 0; b < bits; ++b) reversed |= ((code >> b) & 1u) << (bits - 1 - b);
                // A short code fills every slot whose low bits match it, whatever bits follow.
                // Code 10 reversed is 01, so it takes slots 1, 5, 9 and so on, 128 in all.
                for (unsigned at = reversed; at < fast.size(); at += 1u << bits) {
                    fast[at] = static_cast<uint16_t>(symbols[index] << 4 | bits);
                }
            }
            code <<= 1;
        }
        return true;
    }

    // The next symbol, or -1 for a code the set does not have or data that ran out.
    int decode(BitReader& in) const {
        // Near the end of the data fewer bits may be left, yet a short code can still fit, so the
        // loop below takes over. A miss drops nothing, so that loop starts at the code's first
        // bit.
        if (in.fill(kFastBits) >= kFastBits) {
            const uint16_t entry = fast[in.peek(kFastBits)];
            if (entry != 0) {
                in.drop(entry & 0xf);
                return entry >> 4;
            }
        }
        int code = 0;
        int first = 0;
        int index = 0;
        // first is the lowest code of this length and index the place of its symbol. For lengths
        // {2, 1, 2} and bits 1, 0: code 1 is past the only one-bit code, so first becomes 2 and
        // index 1; then code 2 gives symbols[1], which is 0.
        for (int bits = 1; bits <= kMaxCodeBits; ++bits) {
            uint32_t bit = 0;
            if (!in.bits(1, bit)) return -1;
            code |= static_cast<int>(bit);
            const int count = counts[bits];
            if (code - first < count) return symbols[index + code - first];
            index += count;
            first = (first + count) << 1;
            code <<= 1;
        }
        return -1;
    }
};

// Indexed by symbol - 257. Symbol 265 is index 8, with base 11 and one extra bit, so it covers
// lengths 11 and 12.
constexpr std::array<uint16_t, 29> kLengthBase{3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                               31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::array<uint8_t, 29> kLengthExtra{0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                               2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr std::array<uint16_t, 30> kDistanceBase{1,   2,   3,   4,   5,   7,    9,    13,   17,   25,
                                                 33,  49,  65,  97,  129, 193,  257,  385,  513,  769,
                                                 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr std::array<uint8_t, 30> kDistanceExtra{0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                                 6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
// The order in which a dynamic block sends these lengths; those left out at the end stay 0.
constexpr std::array<uint8_t, 19> kCodeLengthOrder{16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};

class Inflater {
public:
    Inflater(std::span<const uint8_t> data, size_t maxBytes, size_t expectedBytes)
        : in_(data), maxBytes_(maxBytes) {
        out_.reserve(std::min(maxBytes, expectedBytes));
    }

    bool run() {
        uint32_t last = 0;
        do {
            uint32_t type = 0;
            if (!in_.bits(1, last) || !in_.bits(2, type)) return false;
            // Type 3 matches no branch, so ok stays false and the stream is rejected.
            bool ok = false;
            if (type == 0) ok = stored();
            else if (type == 1) ok = fixed();
            else if (type == 2) ok = dynamic();
            if (!ok) return false;
        } while (!last);
        return true;
    }
    std::vector<uint8_t>& output() { return out_; }
    size_t consumed() const { return in_.byteOffset(); }

private:
    bool stored() {
        in_.alignToByte();
        uint32_t length = 0;
        uint32_t complement = 0;
        // The length is followed by its bitwise complement: 5 needs 0xfffa. A length of 0 is valid
        // and adds nothing.
        if (!in_.bits(16, length) || !in_.bits(16, complement) || (length ^ 0xffffu) != complement) return false;
        if (out_.size() + length > maxBytes_) return false;
        return in_.bytes(length, out_);
    }

    bool fixed() {
        if (!fixedReady_) {
            std::array<uint8_t, 288> lengths{};
            for (int i = 0; i < 288; ++i) lengths[i] = i < 144 ? 8 : i < 256 ? 9 : i < 280 ? 7 : 8;
            std::array<uint8_t, 30> distances{};
            // Two of the 32 five-bit codes stay unassigned and decode to -1. Literal symbols 286
            // and 287 do have codes, and codes() turns them away.
            distances.fill(5);
            fixedLiterals_.build(lengths.data(), 288);
            fixedDistances_.build(distances.data(), 30);
            fixedReady_ = true;
        }
        return codes(fixedLiterals_, fixedDistances_);
    }

    bool dynamic() {
        uint32_t literalCount = 0, distanceCount = 0, lengthCount = 0;
        if (!in_.bits(5, literalCount) || !in_.bits(5, distanceCount) || !in_.bits(4, lengthCount)) return false;
        literalCount += 257;
        distanceCount += 1;
        lengthCount += 4;
        // The five-bit fields can reach 288 and 32, which is more than the lengths array below can
        // hold.
        if (literalCount > 286 || distanceCount > 30) return false;

        std::array<uint8_t, 19> codeLengths{};
        for (uint32_t i = 0; i < lengthCount; ++i) {
            uint32_t length = 0;
            if (!in_.bits(3, length)) return false;
            codeLengths[kCodeLengthOrder[i]] = static_cast<uint8_t>(length);
        }
        Huffman lengthCode;
        if (!lengthCode.build(codeLengths.data(), 19)) return false;

        std::array<uint8_t, 286 + 30> lengths{};
        const uint32_t total = literalCount + distanceCount;
        // Literal and distance lengths form one run, so a repeat may cross from one set into the
        // other. Symbol 16 repeats the previous length 3 to 6 times, 17 writes 3 to 10 zeros and
        // 18 writes 11 to 138.
        for (uint32_t at = 0; at < total;) {
            const int symbol = lengthCode.decode(in_);
            if (symbol < 0) return false;
            if (symbol < 16) {
                lengths[at++] = static_cast<uint8_t>(symbol);
                continue;
            }
            uint8_t value = 0;
            uint32_t repeat = 0;
            if (symbol == 16) {
                if (at == 0 || !in_.bits(2, repeat)) return false;
                value = lengths[at - 1];
                repeat += 3;
            } else if (symbol == 17) {
                if (!in_.bits(3, repeat)) return false;
                repeat += 3;
            } else {
                if (!in_.bits(7, repeat)) return false;
                repeat += 11;
            }
            if (at + repeat > total) return false;
            while (repeat-- > 0) lengths[at++] = value;
        }
        if (lengths[256] == 0) return false;  // a block must be able to end
        Huffman literals;
        Huffman distances;
        if (!literals.build(lengths.data(), static_cast<int>(literalCount)) ||
            !distances.build(lengths.data() + literalCount, static_cast<int>(distanceCount))) {
            return false;
        }
        return codes(literals, distances);
    }

    // Succeeds only at symbol 256, the end of the block. Symbols below it are plain bytes; those
    // above it start a length and distance pair.
    bool codes(const Huffman& literals, const Huffman& distances) {
        for (;;) {
            const int symbol = literals.decode(in_);
            if (symbol < 0) return false;
            if (symbol < 256) {
                if (out_.size() >= maxBytes_) return false;
                out_.push_back(static_cast<uint8_t>(symbol));
                continue;
            }
            if (symbol == 256) return true;
            const int lengthIndex = symbol - 257;
            if (lengthIndex >= static_cast<int>(kLengthBase.size())) return false;
            uint32_t extra = 0;
            if (!in_.bits(kLengthExtra[lengthIndex], extra)) return false;
            const size_t length = kLengthBase[lengthIndex] + extra;

            const int distanceIndex = distances.decode(in_);
            if (distanceIndex < 0 || distanceIndex >= static_cast<int>(kDistanceBase.size())) return false;
            if (!in_.bits(kDistanceExtra[distanceIndex], extra)) return false;
            const size_t distance = kDistanceBase[distanceIndex] + extra;
            // A distance may reach back into earlier blocks but not before the first output byte.
            // Both limits are tested up front, so the copy needs no checks.
            if (distance > out_.size() || out_.size() + length > maxBytes_) return false;
            // Byte by byte: a copy may overlap what it writes (distance < length repeats a run).
            size_t from = out_.size() - distance;
            // With output ending in ab, distance 2 and length 5 append ababa, reading bytes this
            // loop has just written.
            for (size_t i = 0; i < length; ++i) out_.push_back(out_[from++]);
        }
    }

    BitReader in_;
    size_t maxBytes_;
    std::vector<uint8_t> out_;
    bool fixedReady_ = false;
    Huffman fixedLiterals_;
    Huffman fixedDistances_;
};

uint32_t adler32Of(std::span<const uint8_t> bytes) {
    uint32_t a = 1;
    uint32_t b = 0;
    constexpr uint32_t kBase = 65521;
    size_t at = 0;
    while (at < bytes.size()) {
        // 5552 bytes is the most that cannot overflow 32 bits before the modulo.
        const size_t end = std::min(bytes.size(), at + 5552);
        for (; at < end; ++at) {
            a += bytes[at];
            b += a;
        }
        a %= kBase;
        b %= kBase;
    }
    return (b << 16) | a;
}

// The caller must make sure that four bytes exist from at onwards; the same holds for
// readLittleEndian32.
uint32_t readBigEndian32(std::span<const uint8_t> bytes, size_t at) {
    return static_cast<uint32_t>(bytes[at]) << 24 | static_cast<uint32_t>(bytes[at + 1]) << 16 |
           static_cast<uint32_t>(bytes[at + 2]) << 8 | bytes[at + 3];
}

uint32_t readLittleEndian32(std::span<const uint8_t> bytes, size_t at) {
    return static_cast<uint32_t>(bytes[at + 3]) << 24 | static_cast<uint32_t>(bytes[at + 2]) << 16 |
           static_cast<uint32_t>(bytes[at + 1]) << 8 | bytes[at];
}

std::optional<std::vector<uint8_t>> inflateZlib(std::span<const uint8_t> packed, size_t maxBytes) {
    if (packed.size() < 6) return std::nullopt;
    const unsigned method = packed[0];
    const unsigned flags = packed[1];
    // Deflate with a window of at most 32 KiB, a valid header check, and no preset dictionary.
    if ((method & 0x0f) != 8 || (method >> 4) > 7 || (method * 256 + flags) % 31 != 0 || (flags & 0x20) != 0) {
        return std::nullopt;
    }
    Inflater inflater(packed.subspan(2), maxBytes, packed.size() * 4);
    if (!inflater.run()) return std::nullopt;
    // The inflater was given the trailer too and may have loaded part of it; consumed() counts
    // such whole bytes as unread, so end lands on the checksum.
    const size_t end = 2 + inflater.consumed();
    if (packed.size() - end < 4 || readBigEndian32(packed, end) != adler32Of(inflater.output())) return std::nullopt;
    return std::move(inflater.output());
}

std::optional<std::vector<uint8_t>> inflateGzip(std::span<const uint8_t> packed, size_t maxBytes) {
    if (packed.size() < 18 || packed[0] != 0x1f || packed[1] != 0x8b || packed[2] != 8) return std::nullopt;
    const unsigned flags = packed[3];
    if ((flags & 0xe0) != 0) return std::nullopt;  // reserved flags
    size_t at = 10;
    if (flags & 0x04) {  // extra field
        if (packed.size() - at < 2) return std::nullopt;
        // The length has its low byte first: 4 then 0 skips 2 + 4 = 6 bytes. This may pass the
        // end, which the test before subspan catches.
        at += 2 + (packed[at] | static_cast<size_t>(packed[at + 1]) << 8);
    }
    for (unsigned text : {0x08u, 0x10u}) {  // file name, comment: zero-terminated
        if (!(flags & text)) continue;
        while (at < packed.size() && packed[at] != 0) ++at;
        ++at;
    }
    if (flags & 0x02) at += 2;  // header CRC
    if (at >= packed.size()) return std::nullopt;

    Inflater inflater(packed.subspan(at), maxBytes, packed.size() * 4);
    if (!inflater.run()) return std::nullopt;
    const size_t end = at + inflater.consumed();
    if (packed.size() - end < 8) return std::nullopt;
    const std::vector<uint8_t>& out = inflater.output();
    // The trailer holds the CRC and then the unpacked size modulo 2^32, hence the cast.
    if (readLittleEndian32(packed, end) != crc32Of(out) ||
        readLittleEndian32(packed, end + 4) != static_cast<uint32_t>(out.size())) {
        return std::nullopt;
    }
    return std::move(inflater.output());
}

}  // namespace

uint32_t crc32Of(std::span<const uint8_t> bytes, uint32_t crc) {
    // Built once, on the first call; an entry folds eight single-bit steps into one lookup per
    // byte.
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> entries{};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xedb88320u ^ (c >> 1) : c >> 1;
            entries[n] = c;
        }
        return entries;
    }();
    // Undoes the final inversion of an earlier result, so passing the CRC of one part as crc
    // carries it on over the next. Empty input returns crc unchanged.
    crc = ~crc;
    for (uint8_t byte : bytes) crc = table[(crc ^ byte) & 0xff] ^ (crc >> 8);
    return ~crc;
}

std::optional<std::vector<uint8_t>> inflateStream(std::span<const uint8_t> packed, InflateWrapper wrapper,
                                                  size_t maxBytes) {
    if (wrapper == InflateWrapper::Detect) {
        // Anything else is tried as zlib, whose header check then decides. The two cannot be
        // confused: 0x1f has 15 in its low four bits, where zlib needs 8.
        wrapper = packed.size() >= 2 && packed[0] == 0x1f && packed[1] == 0x8b ? InflateWrapper::Gzip
                                                                                : InflateWrapper::Zlib;
    }
    return wrapper == InflateWrapper::Gzip ? inflateGzip(packed, maxBytes) : inflateZlib(packed, maxBytes);
}

}  // namespace tarnel
