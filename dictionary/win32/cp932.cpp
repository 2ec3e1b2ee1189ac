// Windows' own code page 932 tables, fenced by byte classes of our own: the converter alone
// maps 0x80 to U+0080 and takes a few bytes that Windows' table leaves out, and the results
// must equal what the dictionaries read as on Linux.
#include "dictionary/cp932.h"

#include "dictionary/cp932_units.h"

#include <array>
#include <atomic>
#include <climits>
#include <memory>
#include <windows.h>

namespace cp932 {
namespace {

constexpr UINT kCodePage = 932;

using ByteClass = detail::ByteKind;

constexpr ByteClass classOf(unsigned char b) {
    if (b <= 0x7F || (b >= 0xA1 && b <= 0xDF))
        return ByteClass::Single;
    if ((b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC))
        return ByteClass::Lead;
    return ByteClass::Invalid;
}

// The UTF-16 units of bytes when the converter takes every one of them; -1 otherwise.
int decodeStrict(std::string_view bytes, wchar_t* out, int room) {
    return ::MultiByteToWideChar(kCodePage, MB_ERR_INVALID_CHARS, bytes.data(),
                                 static_cast<int>(bytes.size()), out, room);
}

// What the converter makes of each single byte, and of each pair that begins with a lead byte,
// asked once for each byte and each lead's row when first met: under wine a call of the
// converter for each line cost most of a large dictionary's reading.
class DecodeTable {
  public:
    using Row = std::array<char16_t, 256>; // 0: the pair is no character

    DecodeTable() {
        for (int b = 0; b < 256; ++b) {
            auto u = static_cast<unsigned char>(b);
            kind_[u] = classOf(u);
            const char in[1] = {static_cast<char>(b)};
            if (kind_[u] == ByteClass::Single && !convert(in, single_[u]))
                kind_[u] = ByteClass::Invalid;
        }
    }

    ByteClass kind(unsigned char b) const { return kind_[b]; }
    char16_t single(unsigned char b) const { return single_[b]; }

    // A row once filled stays; two threads that meet a new lead at once keep the first's.
    const Row& row(unsigned char lead) {
        std::atomic<Row*>& slot = rows_[lead];
        Row* r = slot.load(std::memory_order_acquire);
        if (r)
            return *r;
        auto fresh = std::make_unique<Row>();
        for (int t = 0; t < 256; ++t) {
            const char in[2] = {static_cast<char>(lead), static_cast<char>(t)};
            char16_t c = 0;
            (*fresh)[static_cast<std::size_t>(t)] = convert(in, c) ? c : 0;
        }
        if (slot.compare_exchange_strong(r, fresh.get(), std::memory_order_acq_rel))
            r = fresh.release();
        return *r;
    }

    ~DecodeTable() {
        for (std::atomic<Row*>& slot : rows_)
            delete slot.load();
    }
    DecodeTable(const DecodeTable&) = delete;
    DecodeTable& operator=(const DecodeTable&) = delete;

  private:
    // True when the bytes are exactly one character.
    template <std::size_t N> static bool convert(const char (&bytes)[N], char16_t& out) {
        wchar_t w[2];
        if (decodeStrict(std::string_view(bytes, N), w, 2) != 1)
            return false;
        out = static_cast<char16_t>(w[0]);
        return true;
    }

    std::array<ByteClass, 256> kind_{};
    std::array<char16_t, 256> single_{};
    std::array<std::atomic<Row*>, 256> rows_{};
};

// One table for every thread: a table of each thread's own cost mingw's emulated thread-local
// storage a lookup at every call, a third of a large dictionary's reading a line at a time.
DecodeTable& decodeTable() {
    static DecodeTable t;
    return t;
}

// The bytes of one unit when Windows writes it without a stand-in and it reads back as itself.
bool encodeUnit(char16_t c, std::string& out) {
    wchar_t w = static_cast<wchar_t>(c);
    char buf[4];
    BOOL usedDefault = FALSE;
    int n = ::WideCharToMultiByte(kCodePage, WC_NO_BEST_FIT_CHARS, &w, 1, buf, sizeof buf, nullptr,
                                  &usedDefault);
    if (n <= 0 || usedDefault)
        return false;
    return detail::AppendIfRoundTrip(std::string_view(buf, static_cast<std::size_t>(n)), c, out);
}

} // namespace

// Each byte that starts no character becomes one U+FFFD, as on Linux.
char16_t* DecodeInto(std::string_view bytes, char16_t* out) {
    return detail::DecodeWith(decodeTable(), bytes, out);
}

Encoded Encode(std::u16string_view text) {
    // The whole text in one call when Windows writes every unit as it is and it reads back the
    // same; a compatibility form, a refused or a one-way character sends it unit by unit.
    if (!text.empty() && text.size() <= static_cast<std::size_t>(INT_MAX / 2)) {
        Encoded e;
        e.bytes.resize(text.size() * 2);
        BOOL usedDefault = FALSE;
        int n = ::WideCharToMultiByte(kCodePage, WC_NO_BEST_FIT_CHARS,
                                      reinterpret_cast<const wchar_t*>(text.data()),
                                      static_cast<int>(text.size()), e.bytes.data(),
                                      static_cast<int>(e.bytes.size()), nullptr, &usedDefault);
        if (n > 0 && !usedDefault) {
            e.bytes.resize(static_cast<std::size_t>(n));
            if (Decode(e.bytes) == text) {
                e.ok = true;
                return e;
            }
        }
    }
    return detail::EncodeByUnits(text, encodeUnit);
}

} // namespace cp932
