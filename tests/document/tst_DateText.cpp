/*
 * Tests TimeFormatWithoutZone, which strips time-zone fields from a Qt time format, and
 * DateTimeText, which writes a date and time in the system locale's short date and long time
 * without the zone. A time of exactly midnight shows the date alone. main forces a German locale
 * so the expected strings do not depend on the machine.
 */
#include "uDateText.h"

#include <QTest>

class TestDateText : public QObject {
    Q_OBJECT
private slots:
    void zoneFieldIsRemoved_data();
    void zoneFieldIsRemoved();
    void systemLocaleShortDateAndLongTime_data();
    void systemLocaleShortDateAndLongTime();
};

void TestDateText::zoneFieldIsRemoved_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("expected");
    QTest::newRow("zone at end") << "HH:mm:ss t" << "HH:mm:ss";
    QTest::newRow("am/pm then zone") << "h:mm:ss AP t" << "h:mm:ss AP";
    QTest::newRow("zone first") << "t HH:mm:ss" << "HH:mm:ss";
    QTest::newRow("long zone name") << "HH:mm:ss tttt" << "HH:mm:ss";
    // The t inside quotes is literal text and stays; only the unquoted zone field goes.
    QTest::newRow("quoted t stays") << "H 'at' mm t" << "H 'at' mm";
    QTest::newRow("no zone") << "HH:mm:ss" << "HH:mm:ss";
}

void TestDateText::zoneFieldIsRemoved()
{
    QFETCH(QString, format);
    QFETCH(QString, expected);
    QCOMPARE(TimeFormatWithoutZone(format), expected);
}

// The test's main sets the German locale: short date dd.MM.yy, long time HH:mm:ss plus zone.
void TestDateText::systemLocaleShortDateAndLongTime_data()
{
    QTest::addColumn<QDateTime>("when");
    QTest::addColumn<QString>("expected");
    const QDate date(2021, 6, 5);
    QTest::newRow("morning") << QDateTime(date, QTime(9, 15, 0)) << "05.06.21 09:15:00";
    // Exactly midnight shows only the date, while one second past shows the time as well.
    QTest::newRow("exactly midnight") << QDateTime(date, QTime(0, 0)) << "05.06.21";
    QTest::newRow("one second past") << QDateTime(date, QTime(0, 0, 1)) << "05.06.21 00:00:01";
    // A millisecond past midnight still shows a time, which prints as 00:00:00 because the format
    // has no milliseconds.
    QTest::newRow("a millisecond past") << QDateTime(date, QTime(0, 0, 0, 1)) << "05.06.21 00:00:00";
    // The UTC value is expected with its own clock time, 23:59:59.
    QTest::newRow("utc") << QDateTime(date, QTime(23, 59, 59), Qt::UTC) << "05.06.21 23:59:59";
}

void TestDateText::systemLocaleShortDateAndLongTime()
{
    QFETCH(QDateTime, when);
    QFETCH(QString, expected);
    QCOMPARE(DateTimeText(when), expected);
}

int main(int argc, char** argv)
{
    // Both are set before any Qt locale use, so the system locale the tests read is German.
    qputenv("LC_ALL", "de_DE.UTF-8");
    qputenv("LANG", "de_DE.UTF-8");
    TestDateText test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_DateText.moc"
