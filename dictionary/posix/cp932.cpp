// glibc's iconv "CP932" follows Microsoft's table (checked code by code in the tests), is part of
// libc, and stops at each invalid byte so that we can replace exactly that byte and go on.
#include "dictionary/cp932.h"
#include "dictionary/cp932_units.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <iconv.h>

namespace cp932 {
namespace {

constexpr const char* kUtf16 = std::endian::native == std::endian::little ? "UTF-16LE" : "UTF-16BE";
using detail::kReplacement;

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

Converter& decoder() {
    thread_local Converter c(kUtf16, "CP932");
    return c;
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
    std::string_view bytes(buf, sizeof buf - outLeft);
    // glibc also maps a few characters one way (U+00A5 to 0x5C, for one); only an exact
    // round trip counts as held by the code page.
    std::u16string back = Decode(bytes);
    if (back.size() != 1 || back[0] != c)
        return false;
    out.append(bytes);
    return true;
}

} // namespace

std::u16string Decode(std::string_view bytes) {
    std::u16string out;
    out.resize(bytes.size()); // never more than one UTF-16 unit per byte
    Converter& dec = decoder();
    if (!dec.valid())
        return std::u16string(bytes.size(), kReplacement);
    dec.reset();
    char* inp = const_cast<char*>(bytes.data());
    size_t inLeft = bytes.size();
    char* outBase = reinterpret_cast<char*>(out.data());
    char* outp = outBase;
    size_t outLeft = out.size() * sizeof(char16_t);
    while (inLeft > 0) {
        if (iconv(dec.get(), &inp, &inLeft, &outp, &outLeft) != static_cast<size_t>(-1))
            break;
        if (errno != EILSEQ && errno != EINVAL)
            break;
        // Replace the one offending byte and resume right after it.
        char16_t r = kReplacement;
        std::copy_n(reinterpret_cast<char*>(&r), sizeof r, outp);
        outp += sizeof r;
        outLeft -= sizeof r;
        ++inp;
        --inLeft;
        dec.reset();
    }
    out.resize(static_cast<size_t>(outp - outBase) / sizeof(char16_t));
    return out;
}

Encoded Encode(std::u16string_view text) {
    return detail::EncodeByUnits(text, encodeUnit);
}

} // namespace cp932
