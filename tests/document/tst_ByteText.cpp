/*
 * Tests TextFromBytes and BytesFromText: valid UTF-8 must decode exactly as QString::fromUtf8 does
 * and encode back to the same bytes, any byte string at all, invalid UTF-8 included, must survive
 * the round trip unchanged, and a lone surrogate made inside QString must encode as the
 * replacement character.
 */
#include "DocumentTestFiles.h"
#include "uByteText.h"

#include <QTest>

#include <string>

using namespace std::string_literals;

// Lets std::string serve as a QTest data column.
Q_DECLARE_METATYPE(std::string)

class TestByteText : public QObject {
    Q_OBJECT
private slots:
    void validUtf8ReadsAsText_data();
    void validUtf8ReadsAsText();
    void anyBytesComeBackUnchanged_data();
    void anyBytesComeBackUnchanged();
    void loneSurrogateFromElsewhereBecomesReplacement();
};

void TestByteText::validUtf8ReadsAsText_data()
{
    QTest::addColumn<std::string>("bytes");
    QTest::newRow("ascii") << "Order spare parts; \"now\""s;
    // The literal is split because a hex escape swallows every following hex digit, and "e" is
    // one.
    QTest::newRow("latin") << "Gr\xc3\xbc\xc3\x9f" "e"s;
    QTest::newRow("euro") << "\xe2\x82\xac 5"s;
    QTest::newRow("emoji") << "\xf0\x9f\x98\x80!"s;
    // The replacement character given as real input must come back as the same three bytes.
    QTest::newRow("replacement character itself") << "\xef\xbf\xbd"s;
    QTest::newRow("highest code point") << "\xf4\x8f\xbf\xbf"s;
}

void TestByteText::validUtf8ReadsAsText()
{
    QFETCH(std::string, bytes);
    const QString text = TextFromBytes(bytes);
    QCOMPARE(text, QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size())));
    QCOMPARE(BytesFromText(text), bytes);
}

void TestByteText::anyBytesComeBackUnchanged_data()
{
    QTest::addColumn<std::string>("bytes");
    // Split for the same reason: "e" would join the hex escape before it.
    QTest::newRow("latin-1") << "Gr\xfc\xdf" "e"s;
    QTest::newRow("lone continuation") << "a\x80z"s;
    QTest::newRow("truncated at end") << "ab\xe2\x82"s;
    QTest::newRow("truncated inside") << "\xe2\x82z\xf0\x9f\x98"s;
    QTest::newRow("overlong slash") << "\xc0\xaf"s;
    QTest::newRow("overlong three bytes") << "\xe0\x80\xaf"s;
    QTest::newRow("encoded surrogate") << "\xed\xa0\x80"s;
    QTest::newRow("above U+10FFFF") << "\xf4\x90\x80\x80"s;
    QTest::newRow("invalid lead bytes") << "\xf5\xff\xfe"s;
    QTest::newRow("mixed with valid") << "\xc3\xa9\xff\xc3\xa9"s;
    // The s suffix keeps the embedded NUL, at which a plain C string would end.
    QTest::newRow("NUL and controls") << "a\0\x1a\r\nb"s;
}

void TestByteText::anyBytesComeBackUnchanged()
{
    QFETCH(std::string, bytes);
    QCOMPARE(BytesFromText(TextFromBytes(bytes)), bytes);
}

void TestByteText::loneSurrogateFromElsewhereBecomesReplacement()
{
    const QString text = QString(QChar(0xD800)) + u'x';
    // 0xD800 is a high surrogate with no low partner, so it has no UTF-8 form of its own; the
    // expected output is the replacement character's bytes followed by "x".
    QCOMPARE(BytesFromText(text), "\xef\xbf\xbdx"s);
}

// The byte and text conversions need no Qt application object.
QTEST_APPLESS_MAIN(TestByteText)
#include "tst_ByteText.moc"
