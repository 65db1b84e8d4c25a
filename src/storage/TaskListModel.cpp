#include "TaskListModel.h"

#include "uByteText.h"

#include <algorithm>
#include <numeric>
#include <utility>

namespace {

// Past this many separate ranges one reset beats moving the rows once per range.
constexpr size_t maxRangesRemovedOneByOne = 64;

using RowRange = std::pair<int, int>;  // first and last row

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
    return parent.isValid() ? 0 : size();
}

int TaskListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 2;
}

QVariant TaskListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || !IsRow(index.row()))
        return {};
    const TaskRow& task = at(index.row());
    const bool taskColumn = index.column() == TaskColumn;
    switch (role) {
    case Qt::DisplayRole:
        return taskColumn ? task.title : task.priorityText;
    case Qt::CheckStateRole:
        return taskColumn ? QVariant(task.complete ? Qt::Checked : Qt::Unchecked) : QVariant();
    case SectionRole:
        return TextFromBytes(task.section);
    default:
        return {};
    }
}

bool TaskListModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::CheckStateRole || index.column() != TaskColumn || !index.isValid() || !IsRow(index.row()))
        return false;
    setComplete(index.row(), value.toInt() == Qt::Checked);
    return true;
}

Qt::ItemFlags TaskListModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags result = Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren;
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

const TaskRow& TaskListModel::at(int row) const
{
    return FRows.at(static_cast<size_t>(row));
}

void TaskListModel::resetRows(std::vector<TaskRow> rows)
{
    beginResetModel();
    FRows = std::move(rows);
    LayoutChanged();
    endResetModel();
}

int TaskListModel::appendRow(TaskRow row)
{
    const int index = size();
    beginInsertRows(QModelIndex(), index, index);
    FRows.push_back(std::move(row));
    LayoutChanged();
    endInsertRows();
    return index;
}

void TaskListModel::updateRow(int row, TaskRow task)
{
    if (!IsRow(row))
        return;
    FRows[static_cast<size_t>(row)] = std::move(task);
    LayoutChanged();
    emit dataChanged(index(row, TaskColumn), index(row, PriorityColumn));
}

void TaskListModel::removeRowsAt(std::vector<int> rows)
{
    std::erase_if(rows, [this](int row) { return !IsRow(row); });
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    const std::vector<RowRange> ranges = ContiguousRanges(rows);
    if (ranges.size() <= maxRangesRemovedOneByOne) {
        for (auto range = ranges.rbegin(); range != ranges.rend(); ++range)
            RemoveRange(range->first, range->second);
        return;
    }
    beginResetModel();
    std::vector<TaskRow> kept;
    kept.reserve(FRows.size() - rows.size());
    auto removed = rows.begin();
    for (size_t row = 0; row < FRows.size(); ++row) {
        if (removed != rows.end() && static_cast<size_t>(*removed) == row)
            ++removed;
        else
            kept.push_back(std::move(FRows[row]));
    }
    FRows = std::move(kept);
    LayoutChanged();
    endResetModel();
}

void TaskListModel::setComplete(int row, bool complete)
{
    if (!IsRow(row) || FRows[static_cast<size_t>(row)].complete == complete)
        return;
    FRows[static_cast<size_t>(row)].complete = complete;
    FCompleteChanges.push_back(row);
    const QModelIndex cell = index(row, TaskColumn);
    emit dataChanged(cell, cell, {Qt::CheckStateRole});
}

std::vector<int> TaskListModel::sortedRows(int column, Qt::SortOrder order) const
{
    std::vector<int> rows(FRows.size());
    std::iota(rows.begin(), rows.end(), 0);
    std::stable_sort(rows.begin(), rows.end(), [&](int first, int second) {
        const int compared = compareRows(column, first, second);
        return order == Qt::AscendingOrder ? compared < 0 : compared > 0;
    });
    return rows;
}

int TaskListModel::compareRows(int column, int first, int second) const
{
    const auto text = [&](int row) -> const QString& {
        return column == TaskColumn ? at(row).title : at(row).priorityText;
    };
    return QString::compare(text(first), text(second), Qt::CaseInsensitive);
}

bool TaskListModel::IsRow(int row) const
{
    return row >= 0 && row < size();
}

void TaskListModel::RemoveRange(int first, int last)
{
    beginRemoveRows(QModelIndex(), first, last);
    FRows.erase(FRows.begin() + first, FRows.begin() + last + 1);
    LayoutChanged();
    endRemoveRows();
}

void TaskListModel::LayoutChanged()
{
    ++FLayoutRevision;
    FCompleteChanges.clear();
}

uint64_t TaskListModel::layoutRevision() const
{
    return FLayoutRevision;
}

std::vector<int> TaskListModel::takeCompleteChanges()
{
    std::vector<int> rows = std::move(FCompleteChanges);
    FCompleteChanges.clear();
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}
