/*
 * Tests TaskSortProxy, a proxy that shows TaskListModel rows ordered by one column. The expected
 * order is stable and case-blind, keeping ties in model order in both directions and sorting a
 * column by its shown text. Inserts, removals, updates and resets must put rows in their sorted
 * places, and selections and the current row must follow their tasks. Each test builds a
 * SortedList, where the model feeds the proxy and the proxy feeds a sorting QTreeView, while
 * QAbstractItemModelTester checks every proxy signal. It then changes the model or the view and
 * compares titles in shown order, mostly ending with verifyMapping, which cross-checks every
 * mapping the proxy offers.
 */
#include "TaskListModel.h"
#include "uTaskSortProxy.h"

#include <QAbstractItemModelTester>
#include <QHeaderView>
#include <QSignalSpy>
#include <QTest>
#include <QTreeView>

#include <memory>
#include <numeric>

// Lets TaskRow be a QTest data column and be read with QFETCH.
Q_DECLARE_METATYPE(TaskRow)

namespace {

// Priority indexes from 0 to 5; Task uses Medium when none is given.
enum Priority { VeryLow = 0, Low = 1, Medium = 2, High = 3, VeryHigh = 4, Urgent = 5 };

TaskRow Task(const QString& title, int priority = Medium)
{
    TaskRow row;
    // The section is derived from the title, so tasks with different titles get different
    // sections.
    row.section = "{" + title.toStdString() + "}";
    row.title = title;
    row.priority = priority;
    return row;
}

// Ties under a case-blind order (beta/BETA, Alpha/alpha), model order differing from every sorted order.
std::vector<TaskRow> FiveTasks()
{
    // As shown text, the priorities sort High, Low, Urgent, so by priority ascending the order is
    // Alpha BETA beta alpha Gamma, each tie in model order.
    return {Task("beta", Low), Task("Alpha", High), Task("alpha", Low), Task("Gamma", Urgent), Task("BETA", High)};
}

// No ties; by title the shown order is A B C D e f g h.
std::vector<TaskRow> EightTasks()
{
    // Model row numbers: h 0, C 1, f 2, A 3, g 4, B 5, e 6, D 7.
    std::vector<TaskRow> rows;
    for (const char* title : {"h", "C", "f", "A", "g", "B", "e", "D"})
        rows.push_back(Task(QString::fromLatin1(title)));
    return rows;
}

// A model, the proxy over it, a list showing it, and Qt's own checker of every signal the proxy sends.
struct SortedList {
    // Sorting is enabled on the view and the starting order is set through sortByColumn, so the
    // header carries a sort indicator from the start; a column of -1 leaves model order.
    explicit SortedList(const std::vector<TaskRow>& rows, int column = TaskListModel::TaskColumn,
                        Qt::SortOrder order = Qt::AscendingOrder)
    {
        // The rows are in the model before setSourceModel, and the tester already watches the
        // proxy, so the attach itself is checked too.
        model->resetRows(rows);
        proxy.setSourceModel(model.get());
        view.setModel(&proxy);
        view.setSortingEnabled(true);
        view.sortByColumn(column, order);
    }

    QStringList shownTitles() const
    {
        QStringList titles;
        for (int row = 0; row < proxy.rowCount(); ++row)
            titles << proxy.index(row, TaskListModel::TaskColumn).data().toString();
        return titles;
    }

    // Linear search for the first model row with this title; returns -1 when none matches, and the
    // task lists here keep titles distinct.
    int modelRowOf(const QString& title) const
    {
        for (int row = 0; row < model->size(); ++row)
            if (model->at(row).title == title)
                return row;
        return -1;
    }

    QModelIndex shownIndexOf(const QString& title, int column = TaskListModel::TaskColumn) const
    {
        // Goes through the model index, so the result is the task's current shown position under
        // whatever order is active.
        return proxy.mapFromSource(model->index(modelRowOf(title), column));
    }

    // The selected tasks, in shown order, and the current one.
    void select(const QStringList& titles, const QString& current)
    {
        std::vector<int> rows;
        for (const QString& title : titles)
            rows.push_back(modelRowOf(title));
        // selectionOf turns model rows into proxy ranges; the current index is set with NoUpdate,
        // so it moves without disturbing the selection just made.
        view.selectionModel()->select(proxy.selectionOf(rows), QItemSelectionModel::ClearAndSelect);
        view.selectionModel()->setCurrentIndex(shownIndexOf(current), QItemSelectionModel::NoUpdate);
    }
    QStringList selectedTitles() const
    {
        QModelIndexList rows = view.selectionModel()->selectedRows();
        // QModelIndex ordering compares rows first, so sorting puts the selected rows in shown
        // order.
        std::sort(rows.begin(), rows.end());
        QStringList titles;
        for (const QModelIndex& row : rows)
            titles << row.data().toString();
        return titles;
    }
    // The current index may sit in any column, so the title is read from column 0 of the same row.
    QString currentTitle() const { return view.currentIndex().siblingAtColumn(0).data().toString(); }

    // Both mappings agree with the shown order, cell by cell.
    void verifyMapping() const
    {
        // The shown order must be a permutation of the model rows: every entry in range and none
        // repeated, which the seen flags track.
        const std::vector<int>& order = proxy.modelRowsInShownOrder();
        QCOMPARE(int(order.size()), model->size());
        QCOMPARE(proxy.rowCount(), model->size());
        std::vector<bool> seen(order.size());
        for (int shown = 0; shown < proxy.rowCount(); ++shown) {
            const int row = order[size_t(shown)];
            QVERIFY(row >= 0 && row < model->size() && !seen[size_t(row)]);
            seen[size_t(row)] = true;
            // modelRowAt and shownRowOf must be inverses at every shown position, and every cell
            // must map both ways and carry the same data as its source cell.
            QCOMPARE(proxy.modelRowAt(shown), row);
            QCOMPARE(proxy.shownRowOf(row), shown);
            for (int column = 0; column < proxy.columnCount(); ++column) {
                const QModelIndex cell = proxy.index(shown, column);
                QCOMPARE(proxy.mapToSource(cell), model->index(row, column));
                QCOMPARE(proxy.mapFromSource(model->index(row, column)), cell);
                QCOMPARE(cell.data(), model->index(row, column).data());
            }
        }
    }

    // Held by pointer so outlivesItsModel can destroy the model while the proxy and view live on.
    // Members are built in declaration order, so the model exists before the proxy, and the tester
    // exists before the constructor body runs; destruction runs in reverse, so the view goes
    // before the proxy it shows.
    std::unique_ptr<TaskListModel> model = std::make_unique<TaskListModel>();
    TaskSortProxy proxy;
    QAbstractItemModelTester tester{&proxy, QAbstractItemModelTester::FailureReportingMode::QtTest};
    QTreeView view;
};

void ClickHeader(const QTreeView& view, int column)
{
    QHeaderView* header = view.header();
    // Clicks 5 pixels inside the left edge of the section, at half the header height.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(column) + 5, header->height() / 2));
}

} // namespace

class TestTaskSortProxy : public QObject {
    Q_OBJECT
private slots:
    void sortsByColumn_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<Qt::SortOrder>("order");
        QTest::addColumn<QStringList>("expected");
        const QStringList byTask{"Alpha", "alpha", "beta", "BETA", "Gamma"};
        const QStringList modelOrder{"beta", "Alpha", "alpha", "Gamma", "BETA"};
        QTest::newRow("task, ascending") << 0 << Qt::AscendingOrder << byTask;
        // Descending reverses the order between groups but not within a tie: beta stays before
        // BETA and Alpha before alpha, as in the model.
        QTest::newRow("task, descending: ties still in model order")
            << 0 << Qt::DescendingOrder << QStringList{"Gamma", "beta", "BETA", "Alpha", "alpha"};
        // The priority column sorts by its text, so High comes before Low, which comes before
        // Urgent, rather than by level.
        QTest::newRow("priority as text, ascending")
            << 1 << Qt::AscendingOrder << QStringList{"Alpha", "BETA", "beta", "alpha", "Gamma"};
        QTest::newRow("priority as text, descending")
            << 1 << Qt::DescendingOrder << QStringList{"Gamma", "beta", "alpha", "Alpha", "BETA"};
        // Both -1 and a column the model does not have fall back to model order in either
        // direction.
        QTest::newRow("no column: model order") << -1 << Qt::AscendingOrder << modelOrder;
        QTest::newRow("column the model lacks: model order") << 7 << Qt::DescendingOrder << modelOrder;
    }
    void sortsByColumn()
    {
        QFETCH(int, column);
        QFETCH(Qt::SortOrder, order);
        QFETCH(QStringList, expected);
        SortedList list(FiveTasks());
        list.proxy.sort(column, order);
        QCOMPARE(list.shownTitles(), expected);
        list.verifyMapping();
        // In the first shown row, only the task column carries a decoration, whichever order is
        // active.
        QVERIFY(!list.proxy.index(0, TaskListModel::TaskColumn).data(Qt::DecorationRole).isNull());
        QVERIFY(list.proxy.index(0, TaskListModel::PriorityColumn).data(Qt::DecorationRole).isNull());
    }

    void headerClicksSortAndKeepTheSelection_data()
    {
        QTest::addColumn<QList<int>>("clicks");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<int>("indicatorColumn");
        QTest::addColumn<Qt::SortOrder>("indicatorOrder");
        const QStringList byTask{"Alpha", "alpha", "beta", "BETA", "Gamma"};
        const QStringList byPriority{"Alpha", "BETA", "beta", "alpha", "Gamma"};
        QTest::newRow("as started") << QList<int>{} << byTask << 0 << Qt::AscendingOrder;
        // Clicking the sorted column again flips its direction, while clicking another column
        // starts it ascending, as the back to task row shows.
        QTest::newRow("task again reverses")
            << QList<int>{0} << QStringList{"Gamma", "beta", "BETA", "Alpha", "alpha"} << 0 << Qt::DescendingOrder;
        QTest::newRow("priority") << QList<int>{1} << byPriority << 1 << Qt::AscendingOrder;
        QTest::newRow("priority twice")
            << QList<int>{1, 1} << QStringList{"Gamma", "beta", "alpha", "Alpha", "BETA"} << 1 << Qt::DescendingOrder;
        QTest::newRow("back to task") << QList<int>{1, 0} << byTask << 0 << Qt::AscendingOrder;
    }
    void headerClicksSortAndKeepTheSelection()
    {
        QFETCH(QList<int>, clicks);
        QFETCH(QStringList, expected);
        QFETCH(int, indicatorColumn);
        QFETCH(Qt::SortOrder, indicatorOrder);
        SortedList list(FiveTasks());
        list.view.show();
        // The header needs real geometry for the clicks to land, so the view is shown and the test
        // waits until it is exposed.
        QVERIFY(QTest::qWaitForWindowExposed(&list.view));
        // The selection and current row are set before any click and must survive every re-sort.
        list.select({"alpha", "Gamma"}, QStringLiteral("alpha"));

        for (const int column : clicks)
            ClickHeader(list.view, column);
        QCOMPARE(list.shownTitles(), expected);
        QVERIFY(list.view.header()->isSortIndicatorShown());
        QCOMPARE(list.view.header()->sortIndicatorSection(), indicatorColumn);
        QCOMPARE(list.view.header()->sortIndicatorOrder(), indicatorOrder);
        QStringList selected = list.selectedTitles();
        std::sort(selected.begin(), selected.end());
        QCOMPARE(selected, (QStringList{"Gamma", "alpha"}));
        QCOMPARE(list.currentTitle(), QStringLiteral("alpha"));
        list.verifyMapping();
    }

    void appendedRowLandsInSortedPlace_data()
    {
        QTest::addColumn<std::vector<TaskRow>>("rows");
        QTest::addColumn<int>("column");
        QTest::addColumn<Qt::SortOrder>("order");
        QTest::addColumn<TaskRow>("added");
        QTest::addColumn<int>("expectedPlace");
        const Qt::SortOrder up = Qt::AscendingOrder;
        const Qt::SortOrder down = Qt::DescendingOrder;
        QTest::newRow("first") << FiveTasks() << 0 << up << Task("aardvark") << 0;
        QTest::newRow("last") << FiveTasks() << 0 << up << Task("zulu") << 5;
        // An appended row is last in model order, so among the equal titles it goes after beta and
        // BETA: place 4 ascending, and place 3 descending, after Gamma, beta and BETA.
        QTest::newRow("after equal titles") << FiveTasks() << 0 << up << Task("Beta") << 4;
        QTest::newRow("after equal titles, descending") << FiveTasks() << 0 << down << Task("Beta") << 3;
        // As text, Medium sorts between Low and Urgent, so Delta lands at 4 after Alpha BETA beta
        // alpha. Descending, an Urgent Delta follows Gamma at 1, because ties keep model order.
        QTest::newRow("by priority") << FiveTasks() << 1 << up << Task("Delta", Medium) << 4;
        QTest::newRow("after equal priority, descending") << FiveTasks() << 1 << down << Task("Delta", Urgent) << 1;
        QTest::newRow("model order") << FiveTasks() << -1 << up << Task("aardvark") << 5;
        QTest::newRow("into an empty list") << std::vector<TaskRow>{} << 0 << down << Task("only") << 0;
    }
    void appendedRowLandsInSortedPlace()
    {
        QFETCH(std::vector<TaskRow>, rows);
        QFETCH(int, column);
        QFETCH(Qt::SortOrder, order);
        QFETCH(TaskRow, added);
        QFETCH(int, expectedPlace);
        SortedList list(rows, column, order);
        QStringList expected = list.shownTitles();
        expected.insert(expectedPlace, added.title);
        // The spy is attached just before the append; the single rowsInserted must name the
        // landing place as both first and last row.
        QSignalSpy inserted(&list.proxy, &QAbstractItemModel::rowsInserted);

        list.model->appendRow(added);
        QCOMPARE(list.shownTitles(), expected);
        QCOMPARE(inserted.size(), 1);
        QCOMPARE(inserted[0][1].toInt(), expectedPlace);
        QCOMPARE(inserted[0][2].toInt(), expectedPlace);
        list.verifyMapping();
    }

    void removedRowsLeaveTheRest_data()
    {
        QTest::addColumn<std::vector<int>>("removed");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<QStringList>("selected");
        // Shown A B C D e f g h; model order h C f A g B e D; e and g selected, B current.
        QTest::newRow("one row") << std::vector<int>{4} << QStringList{"A", "B", "C", "D", "e", "f", "h"}
                                 << QStringList{"e"};
        // Model rows 1 to 3 are C, f and A, one block in the model but three separate places in
        // the shown list, leaving B D e g h.
        QTest::newRow("model neighbours shown apart")
            << std::vector<int>{1, 2, 3} << QStringList{"B", "D", "e", "g", "h"} << QStringList{"e", "g"};
        // Rows 0 and 7 are h and D, at opposite ends of the model, leaving A B C e f g.
        QTest::newRow("first and last model rows")
            << std::vector<int>{0, 7} << QStringList{"A", "B", "C", "e", "f", "g"} << QStringList{"e", "g"};
        // Rows 6, 1 and 3, given out of order, are e, C and A; removing e also drops it from the
        // selection.
        QTest::newRow("scattered, selection included")
            << std::vector<int>{6, 1, 3} << QStringList{"B", "D", "f", "g", "h"} << QStringList{"g"};
        QTest::newRow("all") << std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7} << QStringList{} << QStringList{};
    }
    void removedRowsLeaveTheRest()
    {
        QFETCH(std::vector<int>, removed);
        QFETCH(QStringList, expected);
        QFETCH(QStringList, selected);
        SortedList list(EightTasks());
        list.select({"e", "g"}, QStringLiteral("B"));

        list.model->removeRowsAt(removed);
        QCOMPARE(list.shownTitles(), expected);
        QCOMPARE(list.selectedTitles(), selected);
        // The current index is checked only when rows remain; after removing all, nothing can be
        // current.
        if (!expected.isEmpty())
            QCOMPARE(list.currentTitle(), QStringLiteral("B"));
        list.verifyMapping();
    }

    // One piece of the model, the second half, is a hundred pieces of the list.
    void rowsRemovedInManyShownPiecesAtOnce()
    {
        std::vector<TaskRow> rows;
        QStringList firstHalf;
        for (int row = 0; row < 200; ++row) {
            // Model row r shows at 2r for the first hundred and at 2(r-100)+1 for the rest, so row
            // 0 is t000, row 100 is t001 and row 1 is t002; the two halves interleave once sorted
            // by title.
            const int shownAt = row < 100 ? 2 * row : 2 * (row - 100) + 1;
            rows.push_back(Task(QStringLiteral("t%1").arg(shownAt, 3, 10, QLatin1Char('0'))));
            if (row < 100)
                firstHalf << rows.back().title;
        }
        SortedList list(rows);
        QSignalSpy resets(&list.proxy, &QAbstractItemModel::modelReset);
        std::vector<int> secondHalf(100);
        std::iota(secondHalf.begin(), secondHalf.end(), 100);

        list.model->removeRowsAt(secondHalf);
        QCOMPARE(list.shownTitles(), firstHalf);
        // Removing one model range that falls into a hundred shown pieces must come through as
        // exactly one reset.
        QCOMPARE(resets.size(), 1);
        list.verifyMapping();
        // An append after the reset must still sort into place: t001 goes between t000 and t002.
        list.model->appendRow(Task("t001"));
        QCOMPARE(list.shownTitles().mid(0, 3), (QStringList{"t000", "t001", "t002"}));
        list.verifyMapping();
    }

    void changedRowMovesWithItsSelection_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<Qt::SortOrder>("order");
        QTest::addColumn<QString>("changed");
        QTest::addColumn<TaskRow>("update");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<bool>("moves");
        const Qt::SortOrder up = Qt::AscendingOrder;
        QTest::newRow("title to the end") << 0 << up << "alpha" << Task("zebra", Low)
                                          << QStringList{"Alpha", "beta", "BETA", "Gamma", "zebra"} << true;
        QTest::newRow("title to the front") << 0 << up << "Gamma" << Task("aaa", Urgent)
                                            << QStringList{"aaa", "Alpha", "alpha", "beta", "BETA"} << true;
        // Beta differs from beta only by case, so it ties and keeps its place with no
        // layoutChanged, yet the change is still reported by one dataChanged.
        QTest::newRow("title equal but for case stays") << 0 << up << "beta" << Task("Beta", Low)
                                                        << QStringList{"Alpha", "alpha", "Beta", "BETA", "Gamma"}
                                                        << false;
        QTest::newRow("title, descending") << 0 << Qt::DescendingOrder << "Alpha" << Task("Delta", High)
                                           << QStringList{"Gamma", "Delta", "beta", "BETA", "alpha"} << true;
        // As text, Very Low sorts after Urgent, so Alpha moves to the end when sorted by priority.
        QTest::newRow("priority while sorted by it") << 1 << up << "Alpha" << Task("Alpha", VeryLow)
                                                     << QStringList{"BETA", "beta", "alpha", "Gamma", "Alpha"} << true;
        QTest::newRow("priority while sorted by title") << 0 << up << "Gamma" << Task("Gamma", VeryLow)
                                                        << QStringList{"Alpha", "alpha", "beta", "BETA", "Gamma"}
                                                        << false;
    }
    void changedRowMovesWithItsSelection()
    {
        QFETCH(int, column);
        QFETCH(Qt::SortOrder, order);
        QFETCH(QString, changed);
        QFETCH(TaskRow, update);
        QFETCH(QStringList, expected);
        QFETCH(bool, moves);
        SortedList list(FiveTasks(), column, order);
        const int row = list.modelRowOf(changed);
        // Keeps the row's own section, so the update changes title and priority but not the
        // section that Task derived from the new title.
        update.section = list.model->at(row).section;
        list.select({changed, "BETA"}, changed);
        // layoutChanged is expected only when the row moves, while exactly one dataChanged always
        // arrives, addressed to the row's new shown position.
        QSignalSpy layouts(&list.proxy, &QAbstractItemModel::layoutChanged);
        QSignalSpy changes(&list.proxy, &QAbstractItemModel::dataChanged);

        list.model->updateRow(row, update);
        QCOMPARE(list.shownTitles(), expected);
        QCOMPARE(layouts.size(), moves ? 1 : 0);
        QCOMPARE(changes.size(), 1);
        QCOMPARE(changes[0][0].toModelIndex().row(), int(expected.indexOf(update.title)));
        QStringList selected = list.selectedTitles();
        QCOMPARE(selected.size(), 2);
        // Both the changed task and BETA must stay selected, and the changed task must stay
        // current, after any move.
        QVERIFY(selected.contains(update.title) && selected.contains(QStringLiteral("BETA")));
        QCOMPARE(list.currentTitle(), update.title);
        list.verifyMapping();
    }

    void checkBoxesKeepTheOrder_data()
    {
        QTest::addColumn<bool>("throughList");
        QTest::addColumn<bool>("complete");
        QTest::newRow("ticked in the list") << true << true;
        QTest::newRow("ticked in the model") << false << true;
        // Clearing a box that is already clear changes nothing, so no dataChanged is expected.
        QTest::newRow("already clear") << true << false;
    }
    void checkBoxesKeepTheOrder()
    {
        QFETCH(bool, throughList);
        QFETCH(bool, complete);
        SortedList list(FiveTasks());
        const QStringList before = list.shownTitles();
        const int gamma = list.modelRowOf(QStringLiteral("Gamma"));
        QSignalSpy layouts(&list.proxy, &QAbstractItemModel::layoutAboutToBeChanged);
        QSignalSpy changes(&list.proxy, &QAbstractItemModel::dataChanged);

        const Qt::CheckState state = complete ? Qt::Checked : Qt::Unchecked;
        // The box is set either through the proxy's setData or directly on the model; both must
        // reach the model's complete flag.
        if (throughList)
            QVERIFY(list.proxy.setData(list.shownIndexOf(QStringLiteral("Gamma")), state, Qt::CheckStateRole));
        else
            list.model->setComplete(gamma, complete);
        QCOMPARE(list.model->at(gamma).complete, complete);
        QCOMPARE(list.shownTitles(), before);
        // Completion does not affect the order here, so no layout change is announced. The single
        // dataChanged names Gamma's shown cell and carries only CheckStateRole.
        QCOMPARE(layouts.size(), 0);
        QCOMPARE(changes.size(), complete ? 1 : 0);
        if (complete) {
            QCOMPARE(changes[0][0].toModelIndex(), list.shownIndexOf(QStringLiteral("Gamma")));
            QCOMPARE(changes[0][2].value<QList<int>>(), QList<int>{Qt::CheckStateRole});
            QCOMPARE(list.shownIndexOf(QStringLiteral("Gamma")).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
        }
    }

    void resetSortsTheNewRows_data()
    {
        QTest::addColumn<std::vector<TaskRow>>("rows");
        QTest::addColumn<std::vector<int>>("removed");
        // Sorted by priority descending as text, Urgent comes before Low, which comes before High,
        // so the new rows z y x show as x z y.
        QTest::addColumn<QStringList>("expected");
        // Sorted by priority, descending.
        QTest::newRow("new rows") << std::vector<TaskRow>{Task("z", Low), Task("y", High), Task("x", Urgent)}
                                  << std::vector<int>{} << QStringList{"x", "z", "y"};

        // Every odd row of 130: more pieces than the model removes one by one, so it resets.
        std::vector<TaskRow> rows;
        std::vector<int> odd;
        QStringList urgent;
        QStringList low;
        for (int row = 0; row < 130; ++row) {
            const QString title = QStringLiteral("t%1").arg(row, 3, 10, QLatin1Char('0'));
            if (row % 2) {
                rows.push_back(Task(title, VeryHigh));
                odd.push_back(row);
            } else {
                const bool isUrgent = row % 4 == 2;
                rows.push_back(Task(title, isUrgent ? Urgent : Low));
                (isUrgent ? urgent : low) << title;
            }
        }
        // Even rows stay; a row with row % 4 == 2 is Urgent, so after the removal the Urgent
        // titles come first and then the Low ones, each group in model order.
        QTest::newRow("scattered removal") << rows << odd << urgent + low;
    }
    void resetSortsTheNewRows()
    {
        QFETCH(std::vector<TaskRow>, rows);
        QFETCH(std::vector<int>, removed);
        QFETCH(QStringList, expected);
        // Starts from the eight tasks and replaces them all, so the reset must sort rows the proxy
        // has not seen under the active order.
        SortedList list(EightTasks(), TaskListModel::PriorityColumn, Qt::DescendingOrder);
        QSignalSpy resets(&list.proxy, &QAbstractItemModel::modelReset);
        list.model->resetRows(rows);
        if (!removed.empty())
            list.model->removeRowsAt(removed);
        QCOMPARE(list.shownTitles(), expected);
        // resetRows gives one reset, and the scattered removal is expected to add a second.
        QCOMPARE(resets.size(), removed.empty() ? 1 : 2);
        list.verifyMapping();
    }

    void selectionOfModelRows_data()
    {
        QTest::addColumn<std::vector<int>>("rows");
        QTest::addColumn<QStringList>("selected");
        QTest::addColumn<int>("ranges");
        // Shown A B C D e f g h; model order h C f A g B e D.
        QTest::newRow("shown together: one range") << std::vector<int>{1, 3, 5} << QStringList{"A", "B", "C"} << 1;
        // Rows 1, 3 and 5 are C, A and B, shown together at 0 to 2, so one range covers them. Rows
        // 0 and 3 are h and A, at opposite ends, so they need two ranges. In the third row, -1 and
        // 8 are outside the eight rows and are dropped, and the repeated 2 counts once, so f and
        // g, shown side by side, form one range.
        QTest::newRow("apart") << std::vector<int>{0, 3} << QStringList{"A", "h"} << 2;
        QTest::newRow("unknown and repeated rows") << std::vector<int>{-1, 8, 2, 2, 4} << QStringList{"f", "g"} << 1;
        QTest::newRow("none") << std::vector<int>{} << QStringList{} << 0;
    }
    void selectionOfModelRows()
    {
        QFETCH(std::vector<int>, rows);
        QFETCH(QStringList, selected);
        QFETCH(int, ranges);
        SortedList list(EightTasks());
        const QItemSelection selection = list.proxy.selectionOf(rows);
        QCOMPARE(selection.size(), ranges);
        list.view.selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
        QCOMPARE(list.selectedTitles(), selected);
    }

    void captionsWithoutRows()
    {
        // The header captions must come through the proxy even when the model has no rows.
        SortedList list({});
        QCOMPARE(list.proxy.headerData(TaskListModel::TaskColumn, Qt::Horizontal).toString(), QStringLiteral("Task"));
        QCOMPARE(list.proxy.headerData(TaskListModel::PriorityColumn, Qt::Horizontal).toString(),
                 QStringLiteral("Priority"));
    }

    void outlivesItsModel()
    {
        SortedList list(FiveTasks());
        list.select({"Gamma"}, QStringLiteral("Gamma"));
        // Destroying the model must leave the proxy empty: no rows, no columns, an empty shown
        // order and no current index in the view, and a later sort still finds nothing.
        list.model.reset();
        QCOMPARE(list.proxy.rowCount(), 0);
        QCOMPARE(list.proxy.columnCount(), 0);
        QVERIFY(list.proxy.modelRowsInShownOrder().empty());
        QVERIFY(!list.view.currentIndex().isValid());
        list.proxy.sort(TaskListModel::TaskColumn, Qt::DescendingOrder);
        QCOMPARE(list.proxy.rowCount(), 0);
    }
};

// The moc include is needed because the Q_OBJECT test class is declared in this .cpp file.
QTEST_MAIN(TestTaskSortProxy)
#include "tst_tasksortproxy.moc"
