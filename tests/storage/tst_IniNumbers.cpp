/*
 * Checks how TBigIniFile turns stored text into integers, booleans and colors, and what text it
 * writes for them. Each test opens an object with an empty file name, stores text with WriteString
 * and reads it back through a typed reader, so only the conversion is tested. The parameterized
 * suites hold one case per input text and name each generated test after the case's name field. A
 * rejected text must give the default passed to the reader, except in ReadColor, which throws.
 */
#include <gtest/gtest.h>

#include <climits>

#include "uBigIni.h"

namespace {

// No case text parses to this value, so getting it back shows that the text was rejected and not
// parsed.
constexpr int32_t kDefault = -77;

// name becomes the generated test's name, text is stored under S/k, and expected is what
// ReadInteger("S", "k", kDefault) must return.
struct IntegerCase {
    const char* name;
    std::string text;
    int32_t expected;
};

class IntegerConversion : public ::testing::TestWithParam<IntegerCase> {};

TEST_P(IntegerConversion, ReadsTheNumberOrTheDefault)
{
    TBigIniFile ini("");
    ini.WriteString("S", "k", GetParam().text);
    EXPECT_EQ(ini.ReadInteger("S", "k", kDefault), GetParam().expected);
}

// Leading blanks or tabs and one sign are accepted, but any trailing or inner text is rejected.
// Hex takes the prefixes 0x, 0X, $ or x and is read as a 32-bit pattern, so "$FFFFFFFF" gives -1
// and "$80000000" gives INT32_MIN. More than 32 significant bits is rejected, though leading zeros
// are not counted. "%" marks binary ("%101" is 5) and "&" marks octal ("&17" is 15). A decimal
// outside int32 range gives the default.
INSTANTIATE_TEST_SUITE_P(
    Texts, IntegerConversion,
    ::testing::Values(IntegerCase{"Decimal", "42", 42}, IntegerCase{"Negative", "-42", -42},
                      IntegerCase{"LeadingBlanks", "  42", 42}, IntegerCase{"LeadingTab", "\t42", 42},
                      IntegerCase{"Plus", "+42", 42}, IntegerCase{"LeadingZeros", "00042", 42},
                      IntegerCase{"TrailingBlank", "42 ", kDefault}, IntegerCase{"InnerBlank", "4 2", kDefault},
                      IntegerCase{"Letters", "abc", kDefault}, IntegerCase{"Empty", "", kDefault},
                      IntegerCase{"SignOnly", "-", kDefault}, IntegerCase{"TwoSigns", "+-1", kDefault},
                      IntegerCase{"Exponent", "1e3", kDefault}, IntegerCase{"HexLower0x", "0x1F", 31},
                      IntegerCase{"HexUpper0X", "0X1f", 31}, IntegerCase{"HexDollar", "$1f", 31},
                      IntegerCase{"HexX", "x1F", 31}, IntegerCase{"Hex0xAfterBlanks", " 0x10", 16},
                      IntegerCase{"SignedHex", "-$1", -1}, IntegerCase{"PlusHex", "+0x10", 16},
                      IntegerCase{"HexAllOnesIsMinusOne", "$FFFFFFFF", -1},
                      IntegerCase{"HexHighBit", "$80000000", INT32_MIN},
                      IntegerCase{"HexTooLong", "$100000000", kDefault},
                      IntegerCase{"HexLeadingZerosAllowed", "$000000000001", 1},
                      IntegerCase{"PrefixWithoutDigits", "$", kDefault}, IntegerCase{"ZeroXOnly", "0x", kDefault},
                      IntegerCase{"HexBadDigit", "$1G", kDefault}, IntegerCase{"Binary", "%101", 5},
                      IntegerCase{"BinaryBadDigit", "%102", kDefault}, IntegerCase{"Octal", "&17", 15},
                      IntegerCase{"OctalBadDigit", "&8", kDefault}, IntegerCase{"Largest", "2147483647", INT32_MAX},
                      IntegerCase{"Smallest", "-2147483648", INT32_MIN},
                      IntegerCase{"TooLarge", "2147483648", kDefault},
                      IntegerCase{"TooSmall", "-2147483649", kDefault},
                      IntegerCase{"FarTooLarge", "99999999999999999999999", kDefault}),
    [](const ::testing::TestParamInfo<IntegerCase>& info) { return std::string(info.param.name); });

// There are two expected results because a text that is not a number falls back to whichever
// default ReadBool is given.
struct BoolCase {
    const char* name;
    std::string text;
    bool withTrueDefault;
    bool withFalseDefault;
};

class BoolConversion : public ::testing::TestWithParam<BoolCase> {};

// Any nonzero number reads as true and zero as false. Words such as "true" are not recognized, so
// they give the default, just as an empty text does.
TEST_P(BoolConversion, OnlyNumbersCount)
{
    TBigIniFile ini("");
    ini.WriteString("S", "k", GetParam().text);
    EXPECT_EQ(ini.ReadBool("S", "k", true), GetParam().withTrueDefault);
    EXPECT_EQ(ini.ReadBool("S", "k", false), GetParam().withFalseDefault);
}

INSTANTIATE_TEST_SUITE_P(Texts, BoolConversion,
                         ::testing::Values(BoolCase{"One", "1", true, true}, BoolCase{"MinusOne", "-1", true, true},
                                           BoolCase{"Two", "2", true, true}, BoolCase{"Hex", "$10", true, true},
                                           BoolCase{"Zero", "0", false, false},
                                           BoolCase{"WordTrue", "true", true, false},
                                           BoolCase{"WordFalse", "false", true, false},
                                           BoolCase{"Empty", "", true, false}),
                         [](const ::testing::TestParamInfo<BoolCase>& info) { return std::string(info.param.name); });

// The loop writes the same key each time, so each read sees only the latest write. Both extremes
// must come out as plain decimal, not hex.
TEST(IniNumbers, WritesPlainDecimalAndOneZero)
{
    TBigIniFile ini("");
    const std::pair<int32_t, const char*> numbers[] = {{0, "0"}, {-5, "-5"}, {42, "42"},
                                                       {INT32_MIN, "-2147483648"}, {INT32_MAX, "2147483647"}};
    for (const auto& [value, text] : numbers) {
        ini.WriteInteger("S", "k", value);
        EXPECT_EQ(ini.ReadString("S", "k", ""), text);
    }
    ini.WriteBool("S", "b", true);
    EXPECT_EQ(ini.ReadString("S", "b", ""), "1");
    ini.WriteBool("S", "b", false);
    EXPECT_EQ(ini.ReadString("S", "b", ""), "0");
}

// An absent key gives back the default unchanged for both the integer and the bool reader.
TEST(IniNumbers, MissingKeyGivesTheDefault)
{
    TBigIniFile ini("");
    EXPECT_EQ(ini.ReadInteger("S", "k", 9), 9);
    EXPECT_TRUE(ini.ReadBool("S", "k", true));
    EXPECT_FALSE(ini.ReadBool("S", "k", false));
}

// color is the value written, and text is the exact string WriteColor must store for it.
struct ColorCase {
    const char* name;
    int32_t color;
    std::string text;
};

class Colors : public ::testing::TestWithParam<ColorCase> {};

// The default 1 differs from every case's color, so the second check passes only if the stored
// text was parsed. The third check confirms that a missing key returns the given default.
TEST_P(Colors, WriteNamesOrHexAndReadBack)
{
    TBigIniFile ini("");
    ini.WriteColor("S", "c", GetParam().color);
    EXPECT_EQ(ini.ReadString("S", "c", ""), GetParam().text);
    EXPECT_EQ(ini.ReadColor("S", "c", 1), GetParam().color);
    EXPECT_EQ(ini.ReadColor("S", "missing", GetParam().color), GetParam().color);
}

// The value 0x0000FF must be stored as "clRed" and 0 as "clBlack". A value with no name is written
// as "$" and eight hex digits. A value with the high bit set is written as its unsigned bit
// pattern, not with a minus sign.
INSTANTIATE_TEST_SUITE_P(Values, Colors,
                         ::testing::Values(ColorCase{"Named", 0x0000FF, "clRed"},
                                           ColorCase{"NamedBlack", 0, "clBlack"},
                                           ColorCase{"Unnamed", 0x123456, "$00123456"},
                                           ColorCase{"HighBitSet", int32_t(0xFF00000Fu), "$FF00000F"}),
                         [](const ::testing::TestParamInfo<ColorCase>& info) { return std::string(info.param.name); });

// Color names match in any letter case, and a plain decimal is accepted as a number. Unlike
// ReadInteger, a text that is neither a name nor a number raises EConvertError instead of
// returning the default.
TEST(IniNumbers, ColorTextsAreNamesOrNumbers)
{
    TBigIniFile ini("");
    ini.WriteString("S", "name", "CLWHITE");
    ini.WriteString("S", "number", "255");
    ini.WriteString("S", "junk", "reddish");
    EXPECT_EQ(ini.ReadColor("S", "name", 0), 0xFFFFFF);
    EXPECT_EQ(ini.ReadColor("S", "number", 0), 255);
    EXPECT_THROW(ini.ReadColor("S", "junk", 0), EConvertError);
}

} // namespace
