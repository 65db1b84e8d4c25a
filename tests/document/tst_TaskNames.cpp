/*
 * Checks that NewTaskSectionName returns an upper-case hex GUID in braces, and that 100 calls give
 * 100 distinct names.
 */
#include "uTaskNames.h"

#include <QRegularExpression>
#include <QSet>
#include <QTest>

class TestTaskNames : public QObject {
    Q_OBJECT
private slots:
    void sectionNameIsAnUpperCaseGuidInBraces();
};

void TestTaskNames::sectionNameIsAnUpperCaseGuidInBraces()
{
    static const QRegularExpression guid(
        QStringLiteral("^\\{[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\}$"));
    QSet<QString> seen;
    for (int i = 0; i < 100; ++i) {
        const QString name = QString::fromStdString(NewTaskSectionName());
        QVERIFY2(guid.match(name).hasMatch(), qPrintable(name));
        seen.insert(name);
    }
    // The set drops duplicates, so any repeated name leaves it below 100.
    QCOMPARE(seen.size(), 100);
}

QTEST_APPLESS_MAIN(TestTaskNames)
#include "tst_TaskNames.moc"
