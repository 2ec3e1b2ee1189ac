/*
 * Checks the conversion between CP932 bytes and UTF-16 in both directions, against fixed tables,
 * counts and, outside Windows, iconv. Decoding is expected to take any input, putting U+FFFD for a
 * byte it cannot read, while encoding is all or nothing and reports the character it refused. The
 * loops cover whole ranges of byte pairs; the tables pin single codes whose mapping differs
 * between implementations or is not one to one.
 */
#include "dictionary/cp932.h"

#include <gtest/gtest.h>

#include <bit>
#include <cerrno>
#include <cstdio>
#include <cstring>
#ifndef _WIN32
#include <iconv.h>
#endif
#include <random>

namespace {

// Takes ints so that values above 0x7F can stand in braces without a narrowing error; each is cut
// to one char, so bytes({0x81, 0x60}) is a two-byte string.
std::string bytes(std::initializer_list<int> b) {
    std::string s;
    for (int v : b)
        s.push_back(static_cast<char>(v));
    return s;
}

struct Mapping {
    std::string bytes;
    char16_t unicode;
};

inline void PrintTo(const Mapping& m, std::ostream* os) {
    *os << std::hex << unsigned(m.unicode);
}

class WindowsMapping : public testing::TestWithParam<Mapping> {};

// Both directions agree with Windows' table where other Shift_JIS tables differ.
TEST_P(WindowsMapping, DecodesAndEncodesAsWindowsDoes) {
    const Mapping& m = GetParam();
    EXPECT_EQ(cp932::Decode(m.bytes), std::u16string(1, m.unicode));
    cp932::Encoded e = cp932::Encode(std::u16string(1, m.unicode));
    ASSERT_TRUE(e.ok);
    EXPECT_EQ(e.bytes, m.bytes);
}

INSTANTIATE_TEST_SUITE_P(
    Table, WindowsMapping,
    testing::Values(Mapping{bytes({0x5C}), 0x005C}, Mapping{bytes({0x7E}), 0x007E},
                    Mapping{bytes({0x81, 0x60}), 0xFF5E}, Mapping{bytes({0x81, 0x5F}), 0xFF3C},
                    Mapping{bytes({0x81, 0x61}), 0x2225}, Mapping{bytes({0x81, 0x7C}), 0xFF0D},
                    Mapping{bytes({0x87, 0x40}), 0x2460}, Mapping{bytes({0xFA, 0x40}), 0x2170},
                    Mapping{bytes({0xFC, 0x4B}), 0x9ED1}, Mapping{bytes({0xA1}), 0xFF61},
                    Mapping{bytes({0xDF}), 0xFF9F}, Mapping{bytes({0xF0, 0x40}), 0xE000},
                    Mapping{bytes({0xF9, 0xFC}), 0xE757},
                    // Characters with two codes are written with the one Windows writes.
                    Mapping{bytes({0x81, 0xE0}), 0x2252}, Mapping{bytes({0x81, 0xCA}), 0xFFE2},
                    Mapping{bytes({0x81, 0xE6}), 0x2235}, Mapping{bytes({0xFA, 0x5C}), 0x7E8A}),
    [](const auto& info) {
        // Test names take only letters, digits and underscores and must differ within the suite,
        // so a code point can stand in the table only once.
        char name[16];
        std::snprintf(name, sizeof name, "U%04X", unsigned(info.param.unicode));
        return std::string(name);
    });

TEST(Cp932, SecondCodesOfACharacterDecodeToIt) {
    EXPECT_EQ(cp932::Decode(bytes({0xED, 0x40})), u"\u7E8A");
    EXPECT_EQ(cp932::Decode(bytes({0xEE, 0xEF})), u"\u2170");
    EXPECT_EQ(cp932::Decode(bytes({0xEE, 0xFC})), u"\uFF02");
    EXPECT_EQ(cp932::Decode(bytes({0x87, 0x90})), u"\u2252");
    EXPECT_EQ(cp932::Decode(bytes({0x87, 0x9C})), u"\u222A");
}

// Every double-byte code the converter defines survives a trip through Unicode and back.
TEST(Cp932, EveryDoubleByteCodeRoundTrips) {
    int defined = 0, userDefined = 0;
    for (int lead = 0x81; lead <= 0xFC; ++lead) {
        // These bytes do not lead a pair: 0xA1 to 0xDF are single-byte katakana and 0xA0 is
        // invalid.
        if (lead >= 0xA0 && lead <= 0xDF)
            continue;
        for (int trail = 0x40; trail <= 0xFC; ++trail) {
            if (trail == 0x7F)
                continue;
            std::string code = bytes({lead, trail});
            std::u16string text = cp932::Decode(code);
            // An undefined pair decodes to U+FFFD, with the trail byte after it when that reads on
            // its own: 0x85 0x40 gives two units, U+FFFD and '@'. Such pairs stay out of the
            // count.
            if (text.size() != 1 || text[0] == 0xFFFD)
                continue;
            ++defined;
            if (text[0] >= 0xE000 && text[0] <= 0xE757)
                ++userDefined;
            cp932::Encoded e = cp932::Encode(text);
            ASSERT_TRUE(e.ok) << std::hex << lead << trail;
            ASSERT_EQ(e.bytes.size(), 2u) << std::hex << lead << trail;
            // Compares characters, not bytes, since a character with two codes may come back as
            // the other one: 0xED 0x40 decodes to U+7E8A, which is written as 0xFA 0x5C.
            EXPECT_EQ(cp932::Decode(e.bytes), text) << std::hex << lead << trail;
        }
    }
    // Counted with an independent implementation of Microsoft's table.
    EXPECT_EQ(defined, 9604);
    // Lead bytes 0xF0 to 0xF9 with 188 trails each (0x40 to 0xFC without 0x7F) make 10 * 188 =
    // 1880 codes, the size of U+E000 to U+E757.
    EXPECT_EQ(userDefined, 1880);
}

TEST(Cp932, SingleBytesAreAsciiAndHalfWidthKatakana) {
    for (int b = 0x20; b < 0x7F; ++b)
        EXPECT_EQ(cp932::Decode(bytes({b})), std::u16string(1, char16_t(b)));
    for (int b = 0xA1; b <= 0xDF; ++b)
        EXPECT_EQ(cp932::Decode(bytes({b})), std::u16string(1, char16_t(0xFF61 + b - 0xA1)));
}

TEST(Cp932, CompatibilityFormsAreWrittenAsTheFullWidthCodes) {
    // These hold for encoding only: 0x81 0x60 decodes to U+FF5E, not to U+301C, so a round trip
    // changes the character.
    const std::pair<char16_t, std::string> table[] = {
        {0x301C, bytes({0x81, 0x60})}, {0x2016, bytes({0x81, 0x61})}, {0x2212, bytes({0x81, 0x7C})},
        {0x00A2, bytes({0x81, 0x91})}, {0x00A3, bytes({0x81, 0x92})}, {0x00AC, bytes({0x81, 0xCA})},
    };
    for (const auto& [c, code] : table) {
        cp932::Encoded e = cp932::Encode(std::u16string(1, c));
        ASSERT_TRUE(e.ok) << std::hex << int(c);
        EXPECT_EQ(e.bytes, code) << std::hex << int(c);
    }
}

TEST(Cp932, CharactersOutsideTheCodePageFailTheWholeText) {
    // The second column is char32_t so that a surrogate pair is reported as one code point,
    // U+1F600, while a lone surrogate is reported as itself.
    const std::pair<std::u16string, char32_t> table[] = {
        {u"a\u00A5b", 0x00A5}, // iconv would write 0x5C, a different character
        {u"\u203E", 0x203E},   // likewise 0x7E
        {u"(\u02D8\u03C9)", 0x02D8},
        {u"ok\u00E9", 0x00E9},
        {u"x\U0001F600", 0x1F600}, // outside the BMP: a surrogate pair
        {std::u16string(1, char16_t(0xD800)), 0xD800},
        {u"\u2014", 0x2014},
    };
    for (const auto& [text, refused] : table) {
        cp932::Encoded e = cp932::Encode(text);
        EXPECT_FALSE(e.ok);
        EXPECT_TRUE(e.bytes.empty());
        EXPECT_EQ(e.refused, refused);
    }
}

TEST(Cp932, EachInvalidByteBecomesOneReplacementAndReadingGoesOn) {
    const std::pair<std::string, std::u16string> table[] = {
        {bytes({'a', 0x81}), u"a\uFFFD"},             // lead byte cut off at the end
        {bytes({0x81, 0x7F, 'b'}), u"\uFFFD\u007Fb"}, // bad trail byte stays itself
        {bytes({0x81, 0x0D, 0x0A}), u"\uFFFD\r\n"},   // line ends survive a bad lead
        {bytes({0x80, 0xA0, 0xFD, 0xFE, 0xFF}), u"\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD"},
        {bytes({0x85, 0x40, 0x82, 0xA0}), u"\uFFFD@\u3042"},
        {std::string("x\0y", 3), std::u16string(u"x\0y", 3)},
    };
    for (const auto& [in, out] : table)
        EXPECT_EQ(cp932::Decode(in), out);
}

#ifndef _WIN32
// iconv over the whole text, each byte it stops at replaced and skipped: what the table that
// decoding goes through must agree with. (Windows has no iconv; its converter is held to the
// count of defined codes and the tables above.)
std::u16string iconvDecode(const std::string& in) {
    // The byte order is named so that iconv writes units in the machine's own order and puts no
    // byte order mark before them.
    const char* utf16 = std::endian::native == std::endian::little ? "UTF-16LE" : "UTF-16BE";
    iconv_t cd = iconv_open(utf16, "CP932");
    // One unit for each input byte is room enough: a single byte or a pair yields one unit, and a
    // skipped byte one replacement.
    std::u16string out(in.size(), u'\0');
    char* inp = const_cast<char*>(in.data());
    size_t inLeft = in.size();
    char* outp = reinterpret_cast<char*>(out.data());
    size_t outLeft = out.size() * sizeof(char16_t);
    while (inLeft > 0) {
        // On failure iconv leaves inp at the byte it could not convert, with what came before
        // already written; success means the input is used up.
        if (iconv(cd, &inp, &inLeft, &outp, &outLeft) != static_cast<size_t>(-1))
            break;
        char16_t r = 0xFFFD;
        std::memcpy(outp, &r, sizeof r);
        outp += sizeof r;
        outLeft -= sizeof r;
        ++inp;
        --inLeft;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    iconv_close(cd);
    // outLeft counts bytes: for 0x81 0x60 the buffer has two units, one is written, outLeft is 2,
    // and the size becomes 2 - 1 = 1.
    out.resize(out.size() - outLeft / sizeof(char16_t));
    return out;
}

TEST(Cp932, DecodingAgreesWithIconvOnEveryPairOfBytesAndOnRandomText) {
    for (int first = 0; first < 256; ++first) {
        for (int second = 0; second < 256; ++second) {
            std::string in = bytes({first, second});
            ASSERT_EQ(cp932::Decode(in), iconvDecode(in)) << std::hex << first << " " << second;
        }
    }
    // The fixed seed makes a failing round come up again on the next run.
    std::mt19937 random(932);
    std::uniform_int_distribution<int> byte(0, 255), length(1, 12);
    for (int round = 0; round < 20000; ++round) {
        std::string in;
        for (int n = length(random); n > 0; --n)
            in.push_back(static_cast<char>(byte(random)));
        ASSERT_EQ(cp932::Decode(in), iconvDecode(in)) << round;
    }
}
#endif

} // namespace
