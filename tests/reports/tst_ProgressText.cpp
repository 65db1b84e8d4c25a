/*
 * Checks that ProgressText writes an int with a comma between each group of three digits counted
 * from the right. A minus sign stays in front and gets no comma after it, so -123456 becomes
 * "-123,456". The rows run from zero out to both int32 limits.
 */
#include "uProgressText.h"

#include <QTest>

#include <cstdint>
#include <limits>

class tst_ProgressText : public QObject {
    Q_OBJECT
private slots:
    void groupsDigits_data()
    {
        QTest::addColumn<int>("progress");
        QTest::addColumn<QString>("expected");
        QTest::newRow("zero") << 0 << "0";
        QTest::newRow("editor maximum") << 100 << "100";
        QTest::newRow("three digits") << 999 << "999";
        QTest::newRow("first comma") << 1000 << "1,000";
        QTest::newRow("stored large value") << 12345 << "12,345";
        QTest::newRow("two commas") << 1234567 << "1,234,567";
        QTest::newRow("negative short") << -100 << "-100";
        QTest::newRow("negative grouped") << -1000 << "-1,000";
        QTest::newRow("negative six digits") << -123456 << "-123,456";
        // The smallest value's magnitude has no positive int32, yet all ten digits must still come
        // out grouped.
        QTest::newRow("largest") << std::numeric_limits<int32_t>::max() << "2,147,483,647";
        QTest::newRow("smallest") << std::numeric_limits<int32_t>::min() << "-2,147,483,648";
    }
    void groupsDigits()
    {
        QFETCH(int, progress);
        QFETCH(QString, expected);
        QCOMPARE(ProgressText(progress), expected);
    }
};

QTEST_APPLESS_MAIN(tst_ProgressText)
#include "tst_ProgressText.moc"
