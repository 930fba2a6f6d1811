#include "inflate.h"

#include <algorithm>
#include <array>
#include <utility>

namespace sensor_layout {
namespace {

constexpr std::size_t kLongestCode = 15;
// Each length a code may have, and 0 for none.
constexpr std::size_t kLengths = kLongestCode + 1;

// The stream's bits, least significant first, as DEFLATE packs them.
class BitReader {
public:
    explicit BitReader(std::string_view bytes) : bytes_(bytes) {}

    // `count` bits (at most 16) as a number, the first read lowest; false
    // once the stream is cut short.
    bool bits(int count, unsigned& value) {
        value = 0;
        for (int k = 0; k < count; ++k) {
            if (next_ >= bytes_.size() * 8) return false;
            const auto byte = static_cast<unsigned char>(bytes_[next_ / 8]);
            value |= ((byte >> (next_ % 8)) & 1U) << k;
            ++next_;
        }
        return true;
    }
    // To the next whole byte, as a stored block begins.
    void toByte() { next_ = (next_ + 7) / 8 * 8; }
    std::size_t byte() const { return next_ / 8; }
    void skipBytes(std::size_t count) { next_ += count * 8; }
    std::string_view bytes() const { return bytes_; }

private:
    std::string_view bytes_;
    std::size_t next_ = 0;
};

// A canonical Huffman code: how many codes each length has, and the
// symbols in the order of their codes.
struct Code {
    std::array<unsigned, kLengths> counts{};
    std::array<unsigned, 320> symbols{};
};

// Whether a code may leave codes unused: the code lengths' code never may;
// a block's codes only when they hold one code of one bit (a block with
// one distance) or none, as zlib reads them, so that a stream one reader
// takes the other does too.
enum class Unused { Never, OneCode, Fixed };

// The code the symbols' lengths give (0: no code); false when more codes
// are given than the lengths hold, or fewer than `unused` allows.
bool buildCode(const unsigned* lengths, unsigned count, Code& code, Unused unused) {
    code.counts.fill(0);
    for (unsigned s = 0; s < count; ++s) ++code.counts[lengths[s]];
    int left = 1;
    std::size_t longest = 0;
    for (std::size_t length = 1; length <= kLongestCode; ++length) {
        left = left * 2 - static_cast<int>(code.counts[length]);
        if (left < 0) return false;
        if (code.counts[length] != 0) longest = length;
    }
    if (left > 0 && longest > 0 && unused != Unused::Fixed && (unused == Unused::Never || longest != 1))
        return false;
    // Where each length's symbols begin.
    std::array<unsigned, kLengths> first{};
    unsigned at = 0;
    for (std::size_t length = 1; length <= kLongestCode; ++length) {
        first[length] = at;
        at += code.counts[length];
    }
    for (unsigned s = 0; s < count; ++s) {
        if (lengths[s] != 0) code.symbols[first[lengths[s]]++] = s;
    }
    return true;
}

// The next symbol of `code`, its bits read one at a time, most significant
// first; false when the stream ends or the bits are no code.
bool decode(BitReader& in, const Code& code, unsigned& symbol) {
    unsigned value = 0;  // the bits read so far
    unsigned first = 0;  // the first code of this length
    unsigned index = 0;  // the first symbol of this length
    for (std::size_t length = 1; length <= kLongestCode; ++length) {
        unsigned bit = 0;
        if (!in.bits(1, bit)) return false;
        value |= bit;
        const unsigned count = code.counts[length];
        if (value - first < count) {
            symbol = code.symbols[index + (value - first)];
            return true;
        }
        index += count;
        first = (first + count) << 1;
        value <<= 1;
    }
    return false;
}

constexpr std::array<unsigned, 29> kLengthBase{3,  4,  5,  6,   7,   8,   9,   10,  11, 13,
                                               15, 17, 19, 23,  27,  31,  35,  43,  51, 59,
                                               67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::array<int, 29> kLengthExtra{0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                           2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr std::array<unsigned, 30> kDistanceBase{
    1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
    193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr std::array<int, 30> kDistanceExtra{0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                             6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

// One compressed block, its symbols decoded into `out`; "" or why not.
std::string inflateBlock(BitReader& in, const Code& literals, const Code& distances, std::string& out,
                         std::size_t most) {
    while (true) {
        unsigned symbol = 0;
        if (!decode(in, literals, symbol)) return "its compressed data is damaged or cut short";
        if (symbol < 256) {
            if (out.size() == most) return "";
            out.push_back(static_cast<char>(symbol));
            continue;
        }
        if (symbol == 256) return "";
        symbol -= 257;
        if (symbol >= kLengthBase.size()) return "its compressed data is damaged";
        unsigned extra = 0;
        if (!in.bits(kLengthExtra[symbol], extra)) return "its compressed data is cut short";
        const std::size_t length = kLengthBase[symbol] + extra;
        unsigned which = 0;
        if (!decode(in, distances, which) || which >= kDistanceBase.size())
            return "its compressed data is damaged or cut short";
        if (!in.bits(kDistanceExtra[which], extra)) return "its compressed data is cut short";
        const std::size_t distance = kDistanceBase[which] + extra;
        if (distance > out.size()) return "its compressed data is damaged (a copy from before its start)";
        // Byte by byte: a copy may overlap what it writes. Past `most`,
        // the block ends there, and the caller finds it too long.
        const std::size_t taken = std::min(length, most - out.size());
        for (std::size_t k = 0; k < taken; ++k) out.push_back(out[out.size() - distance]);
        if (taken < length) return "";
    }
}

}  // namespace

Inflated inflate(std::string_view deflated, std::size_t most) {
    Inflated result;
    std::string& out = result.bytes;
    BitReader in(deflated);
    // One past `most`, to tell a stream that holds more from one that ends.
    const std::size_t limit = most + 1;
    bool last = false;
    while (!last) {
        unsigned header = 0;
        if (!in.bits(3, header)) {
            result.problem = "its compressed data is cut short";
            return result;
        }
        last = (header & 1U) != 0;
        const unsigned kind = header >> 1;
        std::string problem;
        if (kind == 0) {
            in.toByte();
            const std::size_t at = in.byte();
            const std::string_view bytes = in.bytes();
            if (bytes.size() - at < 4) {
                result.problem = "its compressed data is cut short";
                return result;
            }
            const auto u8 = [&](std::size_t k) {
                return static_cast<unsigned>(static_cast<unsigned char>(bytes[k]));
            };
            const unsigned length = u8(at) | u8(at + 1) << 8;
            const unsigned check = u8(at + 2) | u8(at + 3) << 8;
            if ((length ^ 0xFFFFU) != check) {
                result.problem = "its compressed data is damaged";
                return result;
            }
            if (bytes.size() - at - 4 < length) {
                result.problem = "its compressed data is cut short";
                return result;
            }
            const std::size_t taken = std::min<std::size_t>(length, limit - out.size());
            out.append(bytes.substr(at + 4, taken));
            in.skipBytes(4 + length);
        } else if (kind == 1) {
            static const auto fixed = [] {
                std::array<unsigned, 288 + 30> lengths{};
                for (std::size_t s = 0; s < 288; ++s)
                    lengths[s] = s < 144 ? 8 : s < 256 ? 9 : s < 280 ? 7 : 8;
                for (std::size_t s = 288; s < lengths.size(); ++s) lengths[s] = 5;
                std::pair<Code, Code> codes;
                buildCode(lengths.data(), 288, codes.first, Unused::Fixed);
                buildCode(lengths.data() + 288, 30, codes.second, Unused::Fixed);
                return codes;
            }();
            problem = inflateBlock(in, fixed.first, fixed.second, out, limit);
        } else if (kind == 2) {
            unsigned literalCount = 0;
            unsigned distanceCount = 0;
            unsigned lengthCount = 0;
            if (!in.bits(5, literalCount) || !in.bits(5, distanceCount) || !in.bits(4, lengthCount)) {
                result.problem = "its compressed data is cut short";
                return result;
            }
            literalCount += 257;
            distanceCount += 1;
            lengthCount += 4;
            if (literalCount > 286 || distanceCount > 30) {
                result.problem = "its compressed data is damaged";
                return result;
            }
            static constexpr std::array<unsigned, 19> kOrder{16, 17, 18, 0, 8,  7, 9,  6, 10, 5,
                                                             11, 4,  12, 3, 13, 2, 14, 1, 15};
            std::array<unsigned, 19> codeLengths{};
            for (unsigned k = 0; k < lengthCount; ++k) {
                if (!in.bits(3, codeLengths[kOrder[k]])) {
                    result.problem = "its compressed data is cut short";
                    return result;
                }
            }
            Code lengthCode;
            if (!buildCode(codeLengths.data(), 19, lengthCode, Unused::Never)) {
                result.problem = "its compressed data is damaged";
                return result;
            }
            std::array<unsigned, 286 + 30> lengths{};
            for (unsigned k = 0; k < literalCount + distanceCount;) {
                unsigned symbol = 0;
                if (!decode(in, lengthCode, symbol)) {
                    result.problem = "its compressed data is damaged or cut short";
                    return result;
                }
                if (symbol < 16) {
                    lengths[k++] = symbol;
                    continue;
                }
                unsigned repeat = 0;
                unsigned length = 0;
                bool read = false;
                if (symbol == 16) {
                    if (k == 0) {
                        result.problem = "its compressed data is damaged";
                        return result;
                    }
                    length = lengths[k - 1];
                    read = in.bits(2, repeat);
                    repeat += 3;
                } else if (symbol == 17) {
                    read = in.bits(3, repeat);
                    repeat += 3;
                } else {
                    read = in.bits(7, repeat);
                    repeat += 11;
                }
                if (!read) {
                    result.problem = "its compressed data is cut short";
                    return result;
                }
                if (k + repeat > literalCount + distanceCount) {
                    result.problem = "its compressed data is damaged";
                    return result;
                }
                while (repeat-- > 0) lengths[k++] = length;
            }
            Code literals;
            Code distances;
            if (lengths[256] == 0 || !buildCode(lengths.data(), literalCount, literals, Unused::OneCode) ||
                !buildCode(lengths.data() + literalCount, distanceCount, distances, Unused::OneCode)) {
                result.problem = "its compressed data is damaged";
                return result;
            }
            problem = inflateBlock(in, literals, distances, out, limit);
        } else {
            problem = "its compressed data is damaged (a block of no kind)";
        }
        if (!problem.empty()) {
            result.problem = std::move(problem);
            return result;
        }
        if (out.size() > most) {
            result.problem = "it unpacks to more than it says";
            return result;
        }
    }
    return result;
}

std::uint32_t crc32Of(std::string_view bytes) {
    static const auto table = [] {
        std::array<std::uint32_t, 256> made{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1U) != 0 ? 0xEDB88320U ^ (c >> 1) : c >> 1;
            made[n] = c;
        }
        return made;
    }();
    std::uint32_t crc = 0xFFFFFFFFU;
    for (const char byte : bytes) crc = table[(crc ^ static_cast<unsigned char>(byte)) & 0xFFU] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFU;
}

}  // namespace sensor_layout
