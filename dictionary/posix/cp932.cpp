// glibc's iconv "CP932" follows Microsoft's table (checked code by code in the tests) and is part
// of libc. Decoding goes through a table that iconv fills, a lead byte's row when the byte is
// first met: iconv itself costs some fifty instructions a byte, most of a large file's reading.
#include "dictionary/cp932.h"
#include "dictionary/cp932_units.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <iconv.h>
#include <memory>

namespace cp932 {
namespace {

constexpr const char* kUtf16 = std::endian::native == std::endian::little ? "UTF-16LE" : "UTF-16BE";

class Converter {
  public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~Converter() {
        if (valid())
            iconv_close(cd_);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;
    bool valid() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
    iconv_t get() const { return cd_; }
    void reset() { iconv(cd_, nullptr, nullptr, nullptr, nullptr); }

  private:
    iconv_t cd_;
};

// What iconv makes of each byte alone, and of each pair that begins with a lead byte.
class DecodeTable {
  public:
    using Row = std::array<char16_t, 256>; // 0: the pair is no character

    DecodeTable() : converter_(kUtf16, "CP932") {
        for (std::size_t b = 0; b < 256; ++b) {
            const char in[1] = {static_cast<char>(b)};
            char16_t out = 0;
            int got = convert(in, sizeof in, out);
            kind_[b] = got == 1 ? Kind::Single : got == kIncomplete ? Kind::Lead : Kind::Invalid;
            single_[b] = out;
        }
    }

    using Kind = detail::ByteKind;
    Kind kind(unsigned char b) const { return kind_[b]; }
    char16_t single(unsigned char b) const { return single_[b]; }

    const Row& row(unsigned char lead) {
        std::unique_ptr<Row>& r = rows_[lead];
        if (!r) {
            r = std::make_unique<Row>();
            for (int t = 0; t < 256; ++t) {
                const char in[2] = {static_cast<char>(lead), static_cast<char>(t)};
                char16_t out = 0;
                (*r)[static_cast<size_t>(t)] = convert(in, sizeof in, out) == 1 ? out : 0;
            }
        }
        return *r;
    }

  private:
    static constexpr int kIncomplete = -2;

    // 1 when the bytes are exactly one character, kIncomplete when they only begin one.
    int convert(const char* bytes, size_t size, char16_t& out) {
        if (!converter_.valid())
            return -1;
        converter_.reset();
        char* inp = const_cast<char*>(bytes);
        size_t inLeft = size;
        char16_t buf[2];
        char* outp = reinterpret_cast<char*>(buf);
        size_t outLeft = sizeof buf;
        if (iconv(converter_.get(), &inp, &inLeft, &outp, &outLeft) == static_cast<size_t>(-1))
            return errno == EINVAL ? kIncomplete : -1;
        if (inLeft != 0 || outLeft != sizeof buf - sizeof(char16_t))
            return -1;
        out = buf[0];
        return 1;
    }

    Converter converter_;
    std::array<Kind, 256> kind_{};
    std::array<char16_t, 256> single_{};
    std::array<std::unique_ptr<Row>, 256> rows_;
};

DecodeTable& decodeTable() {
    thread_local DecodeTable t;
    return t;
}

Converter& encoder() {
    thread_local Converter c("CP932", kUtf16);
    return c;
}

// One unit that is neither ASCII, a compatibility form nor a surrogate.
bool encodeUnit(char16_t c, std::string& out) {
    Converter& enc = encoder();
    if (!enc.valid())
        return false;
    enc.reset();
    char16_t in[1] = {c};
    char buf[8];
    char* inp = reinterpret_cast<char*>(in);
    size_t inLeft = sizeof in;
    char* outp = buf;
    size_t outLeft = sizeof buf;
    if (iconv(enc.get(), &inp, &inLeft, &outp, &outLeft) == static_cast<size_t>(-1))
        return false;
    return detail::AppendIfRoundTrip(std::string_view(buf, sizeof buf - outLeft), c, out);
}

} // namespace

char16_t* DecodeInto(std::string_view bytes, char16_t* out) {
    return detail::DecodeWith(decodeTable(), bytes, out);
}

Encoded Encode(std::u16string_view text) {
    return detail::EncodeByUnits(text, encodeUnit);
}

} // namespace cp932
