#include "uWebAddress.h"

#include <QTest>

class TestWebAddress : public QObject {
    Q_OBJECT
private slots:
    void safeWebAddress_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("expected");
        QTest::newRow("http") << "http://example.org/x?y=1" << "http://example.org/x?y=1";
        QTest::newRow("https upper case") << "HTTPS://example.org" << "HTTPS://example.org";
        QTest::newRow("ftp") << "ftp://files.example.org" << "ftp://files.example.org";
        QTest::newRow("mailto") << "mailto:a@example.org" << "mailto:a@example.org";
        QTest::newRow("bare host") << "www.example.com" << "http://www.example.com";
        QTest::newRow("bare host with port") << "www.example.com:8080/x" << "http://www.example.com:8080/x";
        QTest::newRow("localhost with port") << "localhost:8080" << "http://localhost:8080";
        QTest::newRow("blanks around") << "  http://example.org " << "http://example.org";
        QTest::newRow("empty") << "" << "";
        QTest::newRow("blanks only") << "   " << "";
        QTest::newRow("file") << "file:///etc/passwd" << "";
        QTest::newRow("javascript") << "javascript:alert(1)" << "";
        QTest::newRow("javascript mixed case") << "JavaScript:alert(1)" << "";
        QTest::newRow("custom handler") << "steam://run/1" << "";
        QTest::newRow("data") << "data:text/html,<script>" << "";
        QTest::newRow("windows drive") << "C:\\Windows\\calc.exe" << "";
    }
    void safeWebAddress()
    {
        QFETCH(QString, address);
        QFETCH(QString, expected);
        QCOMPARE(SafeWebAddress(address), expected);
    }

    void isWebOrMailAddress_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("expected");
        QTest::newRow("http") << "http://x" << true;
        QTest::newRow("mailto") << "MAILTO:x@y" << true;
        // A scheme with nothing after it still counts as an address.
        QTest::newRow("placeholder") << "http://" << true;
        QTest::newRow("bare host is no address yet") << "www.example.com" << false;
        QTest::newRow("javascript") << "javascript:x" << false;
        QTest::newRow("file") << "file:/x" << false;
    }
    void isWebOrMailAddress()
    {
        QFETCH(QString, address);
        QFETCH(bool, expected);
        QCOMPARE(IsWebOrMailAddress(address), expected);
    }
};

QTEST_APPLESS_MAIN(TestWebAddress)
#include "tst_webaddress.moc"
