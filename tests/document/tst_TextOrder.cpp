/*
 * Tests OrderIgnoringCase, which returns the indices of texts sorted by case-folded bytes,
 * ascending or descending, with equal texts keeping their input order in both directions. The
 * table covers prefixes, an embedded NUL, texts that agree over their first 16 folded bytes, UTF-8
 * umlauts and invalid bytes. A generated run checks each adjacent pair of the result against
 * CompareIgnoringCase.
 */
#include "uTextOrder.h"

#include "uCaseFold.h"

#include <QTest>

#include <string>
#include <vector>

namespace {

using Texts = std::vector<std::string>;

std::vector<int> Order(const Texts& texts, bool descending)
{
    // The string_views point into texts, which must outlive the call.
    return OrderIgnoringCase(std::vector<std::string_view>(texts.begin(), texts.end()), descending);
}

} // namespace

Q_DECLARE_METATYPE(Texts)
Q_DECLARE_METATYPE(std::vector<int>)

class TestTextOrder : public QObject {
    Q_OBJECT
private slots:
    void ordersByFoldedText_data();
    void ordersByFoldedText();
    void agreesWithPairwiseComparison();
};

void TestTextOrder::ordersByFoldedText_data()
{
    QTest::addColumn<Texts>("texts");
    QTest::addColumn<bool>("descending");
    QTest::addColumn<std::vector<int>>("order");
    QTest::newRow("case ignored") << Texts{"b", "A", "c"} << false << std::vector<int>{1, 0, 2};
    // Descending gives c, b, A, i.e. indices 2, 0, 1.
    QTest::newRow("reversed") << Texts{"b", "A", "c"} << true << std::vector<int>{2, 0, 1};
    QTest::newRow("equal texts keep their order") << Texts{"x", "X", "a", "x"} << false << std::vector<int>{2, 0, 1, 3};
    // Descending puts x, X, x before a, but the three equal texts still come in input order 0, 1,
    // 3 rather than reversed.
    QTest::newRow("equal texts keep their order reversed")
        << Texts{"x", "X", "a", "x"} << true << std::vector<int>{0, 1, 3, 2};
    QTest::newRow("prefix first") << Texts{"abc", "ab", "", "abcd"} << false << std::vector<int>{2, 1, 0, 3};
    // The three-byte text ending in NUL sorts after its two-byte prefix, so a NUL is compared as a
    // byte, not taken as the end.
    QTest::newRow("zero byte after a prefix") << Texts{std::string("ab\0", 3), "ab"} << false
                                              << std::vector<int>{1, 0};
    // The first 16 folded bytes agree; the rest decides.
    QTest::newRow("beyond the key") << Texts{"Call the office B", "call the office a", "CALL THE OFFICE"} << false
                                    << std::vector<int>{2, 1, 0};
    // The umlaut's bytes are above ASCII, so Z comes first; Ö and ö fold alike, and the next
    // letter puts öa before Öl.
    QTest::newRow("folded umlauts") << Texts{"\xC3\x96l", "\xC3\xB6" "a", "Z"} << false  // Öl, öa, Z
                                    << std::vector<int>{2, 1, 0};
    // The lone 0xFF byte sorts after both z and the valid two-byte ä, giving z, ä, 0xFF.
    QTest::newRow("invalid bytes last") << Texts{"\xFF", "z", "\xC3\xA4"} << false << std::vector<int>{1, 2, 0};
    QTest::newRow("nothing") << Texts{} << false << std::vector<int>{};
}

void TestTextOrder::ordersByFoldedText()
{
    QFETCH(Texts, texts);
    QFETCH(bool, descending);
    QFETCH(std::vector<int>, order);
    QCOMPARE(Order(texts, descending), order);
}

// Long shared beginnings, mixed case and scripts: the fast keys must never disagree with the
// full comparison a single row is placed by.
void TestTextOrder::agreesWithPairwiseComparison()
{
    const char* const words[] = {"Order", "order", "Grüße", "GRÜSSE", "café", "CAFÉ", "x", "日本", "\xFF"};
    Texts texts;
    // A fixed linear congruential step makes the 2000 five-word texts the same on every run; bits
    // from 16 upward pick the word.
    uint32_t seed = 7;
    for (int i = 0; i < 2000; ++i) {
        std::string text;
        for (int word = 0; word < 5; ++word) {
            seed = seed * 1103515245 + 12345;
            text += words[(seed >> 16) % std::size(words)];
        }
        texts.push_back(text);
    }
    for (const bool descending : {false, true}) {
        const std::vector<int> order = Order(texts, descending);
        for (size_t i = 1; i < order.size(); ++i) {
            const int compared = CompareIgnoringCase(texts[size_t(order[i - 1])], texts[size_t(order[i])]);
            // Equal neighbours give 0, which is allowed in both directions.
            QVERIFY(descending ? compared >= 0 : compared <= 0);
            // For ties the earlier input index must come first in both directions, i.e. the order
            // is stable.
            if (compared == 0)
                QVERIFY(order[i - 1] < order[i]);
        }
    }
}

QTEST_GUILESS_MAIN(TestTextOrder)
#include "tst_TextOrder.moc"
