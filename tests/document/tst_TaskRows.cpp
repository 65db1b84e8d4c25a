/*
 * Tests TaskRows, a store of section, title, completion flag and priority per row. Priorities
 * outside 0..5 read back as 2. A seeded random mix of appends, replacements, range erasures and
 * multi-row erasures is mirrored in a plain vector of Task, and the two are compared periodically
 * and at the end.
 */
#include "TaskRows.h"

#include <QTest>

#include <random>
#include <string>
#include <vector>

namespace {

struct Task {
    std::string section;
    std::string title;
    bool complete;
    int priority;
};

// Checks the count first, then every field of every row; on a mismatch QCOMPARE records the
// failure and returns from this helper only.
void Compare(const TaskRows& rows, const std::vector<Task>& expected)
{
    QCOMPARE(rows.size(), expected.size());
    for (size_t row = 0; row < expected.size(); ++row) {
        QCOMPARE(rows.section(row), std::string_view(expected[row].section));
        QCOMPARE(rows.title(row), std::string_view(expected[row].title));
        QCOMPARE(rows.complete(row), expected[row].complete);
        QCOMPARE(rows.priority(row), expected[row].priority);
    }
}

} // namespace

class TestTaskRows : public QObject {
    Q_OBJECT
private slots:
    void unknownPrioritiesShowAsTheDefault_data();
    void unknownPrioritiesShowAsTheDefault();
    void keepsEveryRowThroughEditsAndRemovals();
};

void TestTaskRows::unknownPrioritiesShowAsTheDefault_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("kept");
    QTest::newRow("lowest") << 0 << 0;
    QTest::newRow("highest") << 5 << 5;
    // Levels above 5, below 0 and at the largest int all fall back to 2; only 0..5 are kept.
    QTest::newRow("above") << 6 << 2;
    QTest::newRow("negative") << -1 << 2;
    QTest::newRow("huge") << 2147483647 << 2;
}

void TestTaskRows::unknownPrioritiesShowAsTheDefault()
{
    QFETCH(int, level);
    QFETCH(int, kept);
    TaskRows rows;
    rows.append("s", "t", false, level);
    QCOMPARE(rows.priority(0), kept);
}

// Replacements and removals leave dead text that is squeezed out now and then; whatever the
// history, every row must still read back as written, binary bytes and empty texts included.
void TestTaskRows::keepsEveryRowThroughEditsAndRemovals()
{
    // The fixed seed makes the operation sequence repeatable, so a failure reproduces on every
    // run.
    std::mt19937 random(11);
    const auto someText = [&random](char fill) {
        // Lengths 0 to 3000 of one letter, followed by a NUL and a 0xFF byte; the length argument
        // 2 keeps the NUL, which a plain C string would cut off.
        return std::string(std::uniform_int_distribution<size_t>(0, 3000)(random), fill) + std::string("\0\xFF", 2);
    };
    TaskRows rows;
    std::vector<Task> expected;
    for (int step = 0; step < 3000; ++step) {
        const int choice = std::uniform_int_distribution<int>(0, 9)(random);
        const auto fill = char('a' + step % 26);
        // Choices 0-4 append, 5-7 replace, 8 erases a range and 9 erases every third row; an empty
        // mirror always appends so the other branches have a row to pick.
        if (choice < 5 || expected.empty()) {
            // fill minus 32 is the upper-case letter, so section and title differ; step % 6 keeps
            // priorities inside the 0..5 range that is stored unchanged.
            Task task{someText(fill), someText(char(fill - 32)), step % 2 == 0, step % 6};
            rows.append(task.section, task.title, task.complete, task.priority);
            expected.push_back(task);
        } else if (choice < 8) {
            const size_t row = std::uniform_int_distribution<size_t>(0, expected.size() - 1)(random);
            // Replacements use an empty title, covering zero-length text.
            Task task{someText(fill), "", step % 3 == 0, step % 6};
            rows.replace(row, task.section, task.title, task.complete, task.priority);
            expected[row] = task;
        } else if (choice == 8) {
            const size_t last = std::uniform_int_distribution<size_t>(0, expected.size() - 1)(random);
            // first = last / 2 keeps first <= last; e.g. last 7 erases rows 3..7 inclusive, hence
            // the + 1 on the vector side.
            const size_t first = last / 2;
            rows.eraseRange(first, last);
            expected.erase(expected.begin() + long(first), expected.begin() + long(last) + 1);
        } else {
            std::vector<int> removed;
            // Rows 0, 3, 6, ... are passed ascending in one call; the mirror erases from the back
            // so earlier erasures do not shift later indices.
            for (size_t row = 0; row < expected.size(); row += 3)
                removed.push_back(int(row));
            rows.erase(removed);
            for (auto row = removed.rbegin(); row != removed.rend(); ++row)
                expected.erase(expected.begin() + *row);
        }
        // A check every 100 steps catches a divergence close to where it happens without a full
        // comparison on each step.
        if (step % 100 == 0)
            Compare(rows, expected);
    }
    Compare(rows, expected);
}

QTEST_GUILESS_MAIN(TestTaskRows)
#include "tst_TaskRows.moc"
