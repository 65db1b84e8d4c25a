/*
 * Checks the case-insensitive text helpers from uCaseFold.h against one table of text pairs. For
 * each row, equality must agree in both argument orders and with comparing FoldCase results, and
 * equal pairs must hash alike. CompareIgnoringCase must also order each pair the way a bytewise
 * compare of the folded strings does. A separate test checks that FoldCodePoint is idempotent for
 * every code point below 0x20000.
 */
#include <gtest/gtest.h>

#include "uCaseFold.h"

namespace {

// One table row: name becomes the gtest case name through the lambda at the end of
// INSTANTIATE_TEST_SUITE_P, and equal is the answer every helper must give in both argument
// orders.
struct TextPair {
    const char* name;
    std::string a;
    std::string b;
    bool equal;
};

class CaseFoldTable : public ::testing::TestWithParam<TextPair> {};

TEST_P(CaseFoldTable, ComparesAndHashesAlike)
{
    const TextPair& c = GetParam();
    EXPECT_EQ(EqualsIgnoringCase(c.a, c.b), c.equal);
    EXPECT_EQ(EqualsIgnoringCase(c.b, c.a), c.equal);
    // Folding both sides and comparing bytes must give the same verdict as the direct comparison,
    // so EqualsIgnoringCase cannot judge a pair differently from FoldCase.
    EXPECT_EQ(FoldCase(c.a) == FoldCase(c.b), c.equal);
    // Hashes are checked only for equal pairs, since unequal pairs may collide.
    if (c.equal) {
        EXPECT_EQ(HashIgnoringCase(c.a), HashIgnoringCase(c.b));
    }
}

// Compare results only mean something by sign, so they are reduced to -1, 0 or 1; e.g. Sign(-7) is
// 0 - 1 = -1.
int Sign(int value)
{
    return (value > 0) - (value < 0);
}

// Placing a single row needs the order of the folded forms without building them.
TEST_P(CaseFoldTable, OrdersLikeTheFoldedForm)
{
    const TextPair& c = GetParam();
    // The reference order is std::string::compare on the folded forms; in
    // FoldedOrderIsNotByteOrder the raw bytes put 'A' before 'a', but folded 'z' (0x7A) sorts
    // after '[' (0x5B), so the expected sign is +1.
    const int expected = Sign(FoldCase(c.a).compare(FoldCase(c.b)));
    EXPECT_EQ(Sign(CompareIgnoringCase(c.a, c.b)), expected);
    // Swapping the arguments must flip the sign, which also catches a comparison that answers 0 in
    // one order only.
    EXPECT_EQ(Sign(CompareIgnoringCase(c.b, c.a)), -expected);
    // Ties the order back to the table: the folded forms compare equal exactly when the row says
    // equal.
    EXPECT_EQ(expected == 0, c.equal);
}

// Rows mix long ASCII runs, multi-byte text and malformed UTF-8 (lone continuation, truncated,
// overlong, surrogate and stray bytes), where the invalid bytes must match exactly while the ASCII
// around them still folds.
INSTANTIATE_TEST_SUITE_P(
    Texts, CaseFoldTable,
    ::testing::Values(
        TextPair{"AsciiLetters", "Content", "cONTENT", true},
        TextPair{"AsciiLongerThanOneWord", "{0A1B2C3D-AAAA-BBBB}", "{0a1b2c3d-aaaa-bbbb}", true},
        TextPair{"LongAsciiRunsAroundOthers", "ABCDEFGHIJ\xC3\x84KLMNOPQRSTUV@[", "abcdefghij\xC3\xA4klmnopqrstuv@[", true},
        TextPair{"FoldedOrderIsNotByteOrder", "ABCDEFGZ12", "abcdefg[12", false},
        TextPair{"DifferInSecondWord", "abcdefghijklmnoP", "ABCDEFGHIJKLMNOq", false},
        TextPair{"SameLeadByteThenOtherLetters", "Gr\xC3\xBC\xC3\x9F" "e", "GR\xC3\x9C\xC3\x9F" "E", true},
        TextPair{"DifferInContinuationByte", "na\xC3\xAFve", "NA\xC3\xA4VE", false},
        TextPair{"SharedUnicodePrefixThenAscii", "\xE6\x97\xA5\xE6\x9C\xAC abcdefghijk", "\xE6\x97\xA5\xE6\x9C\xAC ABCDEFGHIJZ", false},
        TextPair{"LoneContinuationBytes", "a\x80\x80\x80\x80\x81", "A\x80\x80\x80\x80\x82", false},
        TextPair{"AsciiPunctuationIsNotLetters", "[", "{", false},
        TextPair{"AtAndBacktickAreNotLetters", "@`", "`@", false},
        TextPair{"DifferentLength", "Count", "Counts", false},
        TextPair{"ShortAsciiDifferMidway", "Progress", "PRIORITY", false},
        TextPair{"SharedPrefixThenKelvinSign", "Title\xE2\x84\xAA", "TITLEk", true},
        TextPair{"UmlautUpperLower", "\xC3\x84pfel", "\xC3\xA4PFEL", true},           // Äpfel / äPFEL
        TextPair{"GreekSigmaForms", "\xCE\xA3", "\xCF\x82", true},                  // Σ / ς
        TextPair{"CyrillicLetters", "\xD0\x96", "\xD0\xB6", true},                  // Ж / ж
        TextPair{"KelvinSignIsK", "\xE2\x84\xAA", "k", true},                       // different byte lengths
        TextPair{"SharpSIsNotSs", "stra\xC3\x9F" "e", "STRASSE", false},           // no full folding
        TextPair{"SharpSCapitalForm", "\xE1\xBA\x9E", "\xC3\x9F", true},           // ẞ / ß
        TextPair{"Latin1BytesAreExact", "\xC4", "\xE4", false},                     // invalid UTF-8 Ä / ä
        TextPair{"InvalidByteEqualsItself", "a\xFF" "b", "A\xFF" "B", true},
        TextPair{"InvalidNeverMatchesValid", "\xC3", "\xC3\xA4", false},
        TextPair{"OverlongIsNotAscii", "\xC1\x81", "A", false},                     // overlong "A"
        TextPair{"SurrogateBytesAreExact", "\xED\xA0\x80", "\xED\xA0\x81", false},
        TextPair{"TruncatedSequenceThenText", "\xE2\x84" "K", "\xE2\x84" "k", true},
        TextPair{"EmptyTexts", "", "", true}),
    [](const ::testing::TestParamInfo<TextPair>& info) { return std::string(info.param.name); });

// Stops at the first code point whose folded form folds further and prints that code point in hex.
TEST(CaseFold, FoldsEveryTableEntryToAStableForm)
{
    // Folding is idempotent: the folded form folds to itself.
    for (char32_t c = 0; c < 0x20000; ++c)
        ASSERT_EQ(FoldCodePoint(FoldCodePoint(c)), FoldCodePoint(c)) << std::hex << uint32_t(c);
}

} // namespace
