/*
 * Serves the packed TaskRows to Qt views as a two-column table: the title with a check box, and
 * the priority's text. Bytes become text only when data() or at() asks for them. Reset, append,
 * replace and removal all pass through LayoutChanged, which moves the layout revision and drops
 * the record of check-box changes. setComplete only adds its row to that record. A caller that
 * compares layoutRevision() and drains takeCompleteChanges() can therefore tell whether rewriting
 * only the changed check boxes is enough, or whether every row must be written again. The sort
 * helpers order rows by the title bytes or priority text, ignoring case.
 */
#include "TaskListModel.h"

#include "uByteText.h"
#include "uCaseFold.h"
#include "uPriority.h"
#include "uTextOrder.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace {

// Past this many separate ranges one reset beats moving the rows once per range.
constexpr size_t maxRangesRemovedOneByOne = 64;

using RowRange = std::pair<int, int>;  // first and last row

// Turns ascending rows into runs of consecutive numbers; for example 2,3,4,7,9,10 gives (2,4),
// (7,7), (9,10). The caller sorts and removes duplicates first, because a repeated row would start
// a second, overlapping range.
std::vector<RowRange> ContiguousRanges(const std::vector<int>& sortedRows)
{
    std::vector<RowRange> ranges;
    for (const int row : sortedRows) {
        if (!ranges.empty() && ranges.back().second + 1 == row)
            ranges.back().second = row;
        else
            ranges.emplace_back(row, row);
    }
    return ranges;
}

} // namespace

int TaskListModel::rowCount(const QModelIndex& parent) const
{
    // Only the invisible root has rows, so views never look for children of a task.
    return parent.isValid() ? 0 : size();
}

int TaskListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 2;
}

QVariant TaskListModel::data(const QModelIndex& index, int role) const
{
    // Invalid indexes and rows past the end give an empty QVariant instead of reading FRows.
    if (!index.isValid() || !IsRow(index.row()))
        return {};
    const auto row = static_cast<size_t>(index.row());
    const bool taskColumn = index.column() == TaskColumn;
    switch (role) {
    case Qt::DisplayRole:
        return taskColumn ? TextFromBytes(FRows.title(row)) : PriorityText(FRows.priority(row));
    case Qt::CheckStateRole:
        // Only the task column reports a check state; the priority column gets an empty variant,
        // so views draw no box there.
        return taskColumn ? QVariant(FRows.complete(row) ? Qt::Checked : Qt::Unchecked) : QVariant();
    case SectionRole:
        return TextFromBytes(FRows.section(row));
    default:
        return {};
    }
}

bool TaskListModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // Only a check-box change on the task column is accepted, so a view can never edit a title or
    // a priority.
    if (role != Qt::CheckStateRole || index.column() != TaskColumn || !index.isValid() || !IsRow(index.row()))
        return false;
    // Anything other than Qt::Checked, including PartiallyChecked, stores the task as not
    // complete.
    setComplete(index.row(), value.toInt() == Qt::Checked);
    return true;
}

Qt::ItemFlags TaskListModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags result = Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren;
    // The check-box flag goes on the task column only, which matches data() giving a check state
    // only there.
    if (index.column() == TaskColumn)
        result |= Qt::ItemIsUserCheckable;
    return result;
}

QVariant TaskListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case TaskColumn:
        return QStringLiteral("Task");
    case PriorityColumn:
        return QStringLiteral("Priority");
    default:
        return {};
    }
}

int TaskListModel::size() const
{
    return static_cast<int>(FRows.size());
}

TaskRow TaskListModel::at(int row) const
{
    const auto index = static_cast<size_t>(row);
    // Members of a braced list are evaluated left to right, so section(row) runs first and throws
    // out_of_range for a bad row before FRows is indexed.
    return {std::string(section(row)), TextFromBytes(FRows.title(index)), FRows.complete(index),
            FRows.priority(index)};
}

std::string_view TaskListModel::section(int row) const
{
    // The returned view points into FRows' shared text, which any later change may move or
    // rebuild.
    if (!IsRow(row))
        throw std::out_of_range("No such task row");
    return FRows.section(static_cast<size_t>(row));
}

bool TaskListModel::isComplete(int row) const
{
    // A row out of range reads as not complete instead of throwing.
    return IsRow(row) && FRows.complete(static_cast<size_t>(row));
}

void TaskListModel::resetRows(const std::vector<TaskRow>& rows)
{
    TaskRows packed;
    for (const TaskRow& row : rows)
        packed.append(row.section, BytesFromText(row.title), row.complete, row.priority);
    resetRows(std::move(packed));
}

void TaskListModel::resetRows(TaskRows rows)
{
    // A full reset makes views drop every index. The revision moves inside the reset bracket, so
    // it has already changed before views query the model again.
    beginResetModel();
    FRows = std::move(rows);
    LayoutChanged();
    endResetModel();
}

int TaskListModel::appendRow(TaskRow row)
{
    // The new row's index is the old size, and the insert signals cover exactly that one row.
    const int index = size();
    beginInsertRows(QModelIndex(), index, index);
    FRows.append(row.section, BytesFromText(row.title), row.complete, row.priority);
    LayoutChanged();
    endInsertRows();
    return index;
}

void TaskListModel::updateRow(int row, TaskRow task)
{
    // A row out of range is ignored without a signal.
    if (!IsRow(row))
        return;
    FRows.replace(static_cast<size_t>(row), task.section, BytesFromText(task.title), task.complete, task.priority);
    // Any replacement counts as a layout change, even one that alters only the title, so pending
    // check-box changes are discarded with it.
    LayoutChanged();
    // Both columns are reported, because title, check state and priority may all have changed.
    emit dataChanged(index(row, TaskColumn), index(row, PriorityColumn));
}

void TaskListModel::removeRowsAt(std::vector<int> rows)
{
    // Filters out rows out of range, then sorts and removes duplicates. Both the range split and
    // TaskRows::erase need ascending, unique rows.
    std::erase_if(rows, [this](int row) { return !IsRow(row); });
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    const std::vector<RowRange> ranges = ContiguousRanges(rows);
    if (ranges.size() <= maxRangesRemovedOneByOne) {
        // Ranges are removed from the last to the first, so the row numbers of earlier ranges stay
        // correct. With (2,4) and (7,7), row 7 goes first and rows 2 to 4 do not move.
        for (auto range = ranges.rbegin(); range != ranges.rend(); ++range)
            RemoveRange(range->first, range->second);
        return;
    }
    // With more than maxRangesRemovedOneByOne ranges, one erase inside a reset replaces a signal
    // pair per range.
    beginResetModel();
    FRows.erase(rows);
    LayoutChanged();
    endResetModel();
}

void TaskListModel::setComplete(int row, bool complete)
{
    // Setting the value a row already has records nothing and emits nothing.
    if (!IsRow(row) || FRows.complete(static_cast<size_t>(row)) == complete)
        return;
    FRows.setComplete(static_cast<size_t>(row), complete);
    // A row may be recorded several times, and it stays recorded when toggled back to its old
    // value. takeCompleteChanges removes the repeats.
    FCompleteChanges.push_back(row);
    const QModelIndex cell = index(row, TaskColumn);
    emit dataChanged(cell, cell, {Qt::CheckStateRole});
}

std::vector<int> TaskListModel::sortedRows(int column, Qt::SortOrder order) const
{
    std::vector<std::string_view> texts;
    texts.reserve(FRows.size());
    for (size_t row = 0; row < FRows.size(); ++row)
        texts.push_back(SortText(column, row));
    return OrderIgnoringCase(texts, order == Qt::DescendingOrder);
}

int TaskListModel::compareRows(int column, int first, int second) const
{
    // Rows out of range throw instead of being compared.
    if (!IsRow(first) || !IsRow(second))
        throw std::out_of_range("No such task row");
    return CompareIgnoringCase(SortText(column, size_t(first)), SortText(column, size_t(second)));
}

// The bytes a column is sorted by: the title, or the priority's shown text.
std::string_view TaskListModel::SortText(int column, size_t row) const
{
    if (column == TaskColumn)
        return FRows.title(row);
    // Built once, on the first call. It holds the text of every level from 0 to maxPriority, so
    // the returned views stay valid and sorting does not convert the priority text again for each
    // row.
    static const std::vector<std::string> priorityTexts = [] {
        std::vector<std::string> texts;
        for (int level = 0; level <= maxPriority; ++level)
            texts.push_back(PriorityText(level).toStdString());
        return texts;
    }();
    return priorityTexts[size_t(FRows.priority(row))];
}

bool TaskListModel::IsRow(int row) const
{
    return row >= 0 && row < size();
}

void TaskListModel::RemoveRange(int first, int last)
{
    beginRemoveRows(QModelIndex(), first, last);
    FRows.eraseRange(size_t(first), size_t(last));
    LayoutChanged();
    endRemoveRows();
}

void TaskListModel::LayoutChanged()
{
    // Every structural change ends up here. The cleared record keeps old check-box row numbers
    // from being applied to a new layout.
    ++FLayoutRevision;
    FCompleteChanges.clear();
}

uint64_t TaskListModel::layoutRevision() const
{
    return FLayoutRevision;
}

std::vector<int> TaskListModel::takeCompleteChanges()
{
    // The moved-from vector has no guaranteed contents, so clear() makes the record empty for
    // sure.
    std::vector<int> rows = std::move(FCompleteChanges);
    FCompleteChanges.clear();
    // The result is ascending, with each row once.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}
