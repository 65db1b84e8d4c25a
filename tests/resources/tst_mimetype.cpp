// Our shared-mime-info package, read by Qt's own MIME database the way desktops read it.
#include <QMimeDatabase>
#include <QTest>

#include "TestHome.h"

class TestMimeType : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void fileName_getsTheTaskListType_data();
    void fileName_getsTheTaskListType();
    void taskListType_isPlainText();

private:
    // Gives the paths under which the MIME package is written for these tests.
    TestHome FHome;
};

namespace {
const QString taskListType = QStringLiteral("application/x-zelitodosimple");
}

void TestMimeType::initTestCase()
{
    // Must happen before the first QMimeDatabase use, which fixes the folders it reads.
    QFile package(QStringLiteral(MIME_PACKAGE_FILE));
    QVERIFY(package.open(QIODevice::ReadOnly));
    // The package is copied into the data/mime/packages path, the layout shared-mime-info uses for
    // a user's own packages.
    TestHome::Write(FHome.Path(QStringLiteral("data/mime/packages/zeliToDoSimple.xml")), package.readAll());
}

void TestMimeType::fileName_getsTheTaskListType_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<bool>("isTaskList");
    QTest::newRow("list") << "Shopping.zeliToDoSimple" << true;
    QTest::newRow("default list") << "Wrenlow.zeliToDo" << true;
    QTest::newRow("other letter case") << "OLD.ZELITODOSIMPLE" << true;
    QTest::newRow("in a folder with dots") << "/home/a.b/lists/x.zeliToDoSimple" << true;
    QTest::newRow("backup suffix") << "Shopping.zeliToDoSimple.bak" << false;
    // A .bak suffix after the extension, or the extension's text with no dot before it, must not
    // match.
    QTest::newRow("extension inside the name") << "zeliToDo.txt" << false;
}

void TestMimeType::fileName_getsTheTaskListType()
{
    QFETCH(QString, fileName);
    QFETCH(bool, isTaskList);
    // MatchExtension decides by the name alone, so the rows need no real files and the letter case
    // of the extension does not matter.
    const QMimeType type = QMimeDatabase().mimeTypeForFile(fileName, QMimeDatabase::MatchExtension);
    QCOMPARE(type.name() == taskListType, isTaskList);
}

void TestMimeType::taskListType_isPlainText()
{
    const QMimeType type = QMimeDatabase().mimeTypeForName(taskListType);
    QVERIFY(type.isValid());
    // Inheriting text/plain lets the MIME database treat a task list as a text file too.
    QVERIFY(type.inherits(QStringLiteral("text/plain")));
}

QTEST_GUILESS_MAIN(TestMimeType)
#include "tst_mimetype.moc"
