/*
 * Checks URLEncode on the UTF-8 bytes of its text: every byte except ASCII letters and digits
 * becomes %XX in capitals, and the flag sends a space as "+" instead of %20.
 */
#include "uURLEncode.h"

#include <QTest>

class TestURLEncode : public QObject {
    Q_OBJECT
private slots:
    void encodesBytewise_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("spaceAsPlus");
        QTest::addColumn<QString>("expected");
        QTest::newRow("empty") << QString() << false << QString();
        QTest::newRow("letters and digits stay") << QStringLiteral("azAZ09") << false << QStringLiteral("azAZ09");
        QTest::newRow("space as %20") << QStringLiteral("a b") << false << QStringLiteral("a%20b");
        QTest::newRow("space as plus") << QStringLiteral("a b") << true << QStringLiteral("a+b");
        // Unreserved marks that RFC 3986 lets through are encoded here as well.
        QTest::newRow("unreserved marks encoded too") << QStringLiteral("-._~") << false << QStringLiteral("%2D%2E%5F%7E");
        // With spaceAsPlus a literal "+" still becomes %2B, so it cannot be read back as a space.
        QTest::newRow("structure characters") << QStringLiteral("&?#=%+/") << true << QStringLiteral("%26%3F%23%3D%25%2B%2F");
        QTest::newRow("line break and tab") << QStringLiteral("\r\n\t") << false << QStringLiteral("%0D%0A%09");
        QTest::newRow("two-byte character") << QStringLiteral("é") << false << QStringLiteral("%C3%A9");
        QTest::newRow("three-byte character") << QStringLiteral("€") << false << QStringLiteral("%E2%82%AC");
        // An emoji is one surrogate pair in QString but four UTF-8 bytes, so it gives four
        // escapes.
        QTest::newRow("four-byte character") << QStringLiteral("😀") << false << QStringLiteral("%F0%9F%98%80");
        QTest::newRow("zero and delete bytes") << QString(QChar(0)) + QChar(0x7F) << false << QStringLiteral("%00%7F");
    }

    void encodesBytewise()
    {
        QFETCH(QString, text);
        QFETCH(bool, spaceAsPlus);
        QFETCH(QString, expected);
        QCOMPARE(URLEncode(text, spaceAsPlus), expected);
    }
};

// No widgets here, so a core application is enough.
QTEST_GUILESS_MAIN(TestURLEncode)
#include "tst_URLEncode.moc"
