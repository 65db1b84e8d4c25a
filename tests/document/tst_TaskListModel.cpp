/*
 * Unit tests for TaskListModel, a two-column Qt item model of task rows: they fill the model
 * through resetRows, appendRow or updateRow, then check what data, flags, headers and setData
 * report and which model signals fire. Most tests attach a QAbstractItemModelTester, so each
 * reset, insert and removal is also checked against Qt's model rules. The last test covers the
 * change bookkeeping: the row indices recorded by setComplete and the layout revision that
 * structural edits advance.
 */
#include "TaskListModel.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

#include <functional>

namespace {

// Builds a row whose title comes from the section, so section "a" gives "title a". The trailing 3
// is the value that cellsShowTitlePriorityAndCheckBox expects to be shown as High.
TaskRow Row(const std::string& section, bool complete = false)
{
    return TaskRow{section, QString::fromStdString("title " + section), complete, 3};
}

// Sections are the decimal indices, so Rows(3) gives "0", "1", "2". After a removal, the survivors
// can then be named by their original positions.
std::vector<TaskRow> Rows(int count)
{
    std::vector<TaskRow> rows;
    for (int i = 0; i < count; ++i)
        rows.push_back(Row(std::to_string(i)));
    return rows;
}

// Reads sections through at() rather than data(), so the comparison sees the stored std::string
// and not a role value.
QStringList Sections(const TaskListModel& model)
{
    QStringList sections;
    for (int row = 0; row < model.size(); ++row)
        sections << QString::fromStdString(model.at(row).section);
    return sections;
}

} // namespace

class TestTaskListModel : public QObject {
    Q_OBJECT
private slots:
    void cellsShowTitlePriorityAndCheckBox();
    void sectionRoleKeepsBytesThatAreNotUtf8();
    void flagsAllowCheckingOnlyTheTaskColumn();
    void headers();
    void checkingARowSetsCompleteAndSignals_data();
    void checkingARowSetsCompleteAndSignals();
    void appendAndUpdateSignal();
    void removeRowsAtAnyOrder_data();
    void removeRowsAtAnyOrder();
    void changesAreRecordedForTheWriteBack();
};

void TestTaskListModel::cellsShowTitlePriorityAndCheckBox()
{
    TaskListModel model;
    // QtTest reporting turns any model-consistency problem found during resetRows into a test
    // failure.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.resetRows({Row("a", true), Row("b")});
    QCOMPARE(model.rowCount(), 2);
    QCOMPARE(model.columnCount(), 2);
    QCOMPARE(model.data(model.index(0, TaskListModel::TaskColumn)).toString(), QStringLiteral("title a"));
    QCOMPARE(model.data(model.index(0, TaskListModel::PriorityColumn)).toString(), QStringLiteral("High"));
    // The check state comes from complete and is reported only for the task column. The priority
    // column returns an invalid variant for that role.
    QCOMPARE(model.data(model.index(0, 0), Qt::CheckStateRole).toInt(), int(Qt::Checked));
    QCOMPARE(model.data(model.index(1, 0), Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
    QVERIFY(!model.data(model.index(0, 1), Qt::CheckStateRole).isValid());
    // SectionRole is answered in either column, here the priority column.
    QCOMPARE(model.data(model.index(1, 1), TaskListModel::SectionRole).toString(), QStringLiteral("b"));
}

void TestTaskListModel::sectionRoleKeepsBytesThatAreNotUtf8()
{
    TaskListModel model;
    // The section is three bytes, one of which is not valid UTF-8.
    model.resetRows({Row("{\xff}")});
    QCOMPARE(model.at(0).section, std::string("{\xff}"));
    // A length of three shows that the invalid byte survives the conversion to QString as one
    // character instead of being dropped.
    QCOMPARE(model.data(model.index(0, 0), TaskListModel::SectionRole).toString().size(), 3);
}

void TestTaskListModel::flagsAllowCheckingOnlyTheTaskColumn()
{
    TaskListModel model;
    model.resetRows({Row("a")});
    const Qt::ItemFlags task = model.flags(model.index(0, TaskListModel::TaskColumn));
    const Qt::ItemFlags priority = model.flags(model.index(0, TaskListModel::PriorityColumn));
    QVERIFY(task.testFlag(Qt::ItemIsUserCheckable));
    QVERIFY(!priority.testFlag(Qt::ItemIsUserCheckable));
    for (const Qt::ItemFlags flags : {task, priority}) {
        QVERIFY(flags.testFlag(Qt::ItemIsSelectable));
        QVERIFY(flags.testFlag(Qt::ItemIsEnabled));
        // Neither column is editable. Completion changes only through CheckStateRole in setData.
        QVERIFY(!flags.testFlag(Qt::ItemIsEditable));
    }
}

void TestTaskListModel::headers()
{
    // Headers are asked of an empty model, so they must not depend on any rows.
    TaskListModel model;
    QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Task"));
    QCOMPARE(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Priority"));
}

void TestTaskListModel::checkingARowSetsCompleteAndSignals_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("role");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<bool>("complete");
    // Only column 0 with CheckStateRole is accepted, whether the value is the enum or a plain int.
    // The uncheck case is accepted but leaves complete false, because the row starts unchecked.
    QTest::newRow("check as enum") << 0 << int(Qt::CheckStateRole) << QVariant::fromValue(Qt::Checked) << true << true;
    QTest::newRow("check as int") << 0 << int(Qt::CheckStateRole) << QVariant(int(Qt::Checked)) << true << true;
    QTest::newRow("uncheck") << 0 << int(Qt::CheckStateRole) << QVariant(int(Qt::Unchecked)) << true << false;
    QTest::newRow("priority column") << 1 << int(Qt::CheckStateRole) << QVariant(int(Qt::Checked)) << false << false;
    QTest::newRow("edit role") << 0 << int(Qt::EditRole) << QVariant(QStringLiteral("x")) << false << false;
}

void TestTaskListModel::checkingARowSetsCompleteAndSignals()
{
    QFETCH(int, column);
    QFETCH(int, role);
    QFETCH(QVariant, value);
    QFETCH(bool, accepted);
    QFETCH(bool, complete);
    TaskListModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    // Row 1 is the target, and row 0 is checked afterwards to show that the edit touches no other
    // row.
    model.resetRows({Row("a"), Row("b")});
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    QCOMPARE(model.setData(model.index(1, column), value, role), accepted);
    QCOMPARE(model.at(1).complete, complete);
    QCOMPARE(model.at(0).complete, false);
    // dataChanged fires only when complete actually changes. So the accepted uncheck of an already
    // unchecked row emits nothing.
    QCOMPARE(changed.count(), complete ? 1 : 0);
}

void TestTaskListModel::appendAndUpdateSignal()
{
    TaskListModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    // appendRow returns the index of the new row, and each call emits one rowsInserted.
    QCOMPARE(model.appendRow(Row("a")), 0);
    QCOMPARE(model.appendRow(Row("b")), 1);
    QCOMPARE(inserted.count(), 2);
    // updateRow replaces the whole row in place with exactly one dataChanged.
    model.updateRow(1, Row("c", true));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(model.at(1).section, std::string("c"));
    QVERIFY(model.at(1).complete);
}

void TestTaskListModel::removeRowsAtAnyOrder_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<QList<int>>("remove");
    QTest::addColumn<QStringList>("remaining");
    QTest::newRow("one") << 3 << QList<int>{1} << QStringList{"0", "2"};
    // Trace on five rows: the duplicate 4, the negative -1 and the too-large 9 are ignored. Rows
    // 0, 2 and 4 are removed, and "1" and "3" remain.
    QTest::newRow("unsorted, duplicate, out of range")
        << 5 << QList<int>{4, 0, 4, -1, 9, 2} << QStringList{"1", "3"};
    QTest::newRow("nothing") << 2 << QList<int>{} << QStringList{"0", "1"};
    QTest::newRow("all") << 3 << QList<int>{2, 1, 0} << QStringList{};
    // Removing every even row of 300 gives 150 non-adjacent rows to delete. The odd-numbered
    // sections are the ones left.
    QList<int> everyOther;
    QStringList odd;
    for (int row = 0; row < 300; ++row) {
        if (row % 2 == 0)
            everyOther << row;
        else
            odd << QString::number(row);
    }
    QTest::newRow("many ranges") << 300 << everyOther << odd;
}

void TestTaskListModel::removeRowsAtAnyOrder()
{
    QFETCH(int, count);
    QFETCH(QList<int>, remove);
    QFETCH(QStringList, remaining);
    TaskListModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.resetRows(Rows(count));
    // The QList is copied into the std::vector<int> that removeRowsAt takes.
    model.removeRowsAt(std::vector<int>(remove.begin(), remove.end()));
    QCOMPARE(Sections(model), remaining);
    QCOMPARE(model.rowCount(), remaining.size());
}

void TestTaskListModel::changesAreRecordedForTheWriteBack()
{
    TaskListModel model;
    model.resetRows(Rows(4));
    const uint64_t layout = model.layoutRevision();
    model.setComplete(3, true);
    model.setComplete(1, true);
    model.setComplete(3, false);
    model.setComplete(0, false);
    // Trace: rows 3 and 1 change, then row 3 changes back, then row 0 is set to its current false.
    // The result is sorted and lists each row once. It keeps 3 even though its net value is
    // unchanged, and omits 0 because that row never changed.
    QCOMPARE(model.takeCompleteChanges(), (std::vector<int>{1, 3}));
    // Taking the changes clears them.
    QVERIFY(model.takeCompleteChanges().empty());
    // Toggling completion does not count as a layout change.
    QCOMPARE(model.layoutRevision(), layout);

    model.setComplete(2, true);
    // The removal advances the revision and drops the pending change to row 2. That row now sits
    // at index 1, so the recorded index would no longer match.
    model.removeRowsAt({0});
    QVERIFY(model.layoutRevision() != layout);
    QVERIFY(model.takeCompleteChanges().empty());
    // Append, update and reset must each advance the revision on their own, measured from the
    // value just before each call.
    for (const auto& change : std::vector<std::function<void()>>{[&] { model.appendRow(Row("x")); },
                                                                 [&] { model.updateRow(0, Row("y")); },
                                                                 [&] { model.resetRows(Rows(1)); }}) {
        const uint64_t before = model.layoutRevision();
        change();
        QVERIFY(model.layoutRevision() != before);
    }
}

// Runs without a GUI application, since the model needs no widgets.
QTEST_GUILESS_MAIN(TestTaskListModel)
#include "tst_TaskListModel.moc"
