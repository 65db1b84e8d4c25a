/*
 * Shows a TaskListModel's flat rows in a sorted order kept as two vectors: FShownToModel maps
 * shown row to model row, and FModelToShown maps back. The source signals hooked in connectSource
 * keep both vectors in step. Each inserted row is placed by binary search. Removed rows go out in
 * pieces from back to front, or by a reset when there are too many pieces. Edits in the sort
 * column move the changed rows, and a source reset or layout change rebuilds the order. Any code
 * that replaces FShownToModel must go through setOrder so the inverse is rebuilt, and reorder also
 * moves persistent indexes so the view's selection stays on its tasks.
 */
#include "uTaskSortProxy.h"

#include "TaskListModel.h"
#include "uCommands.h"

#include <algorithm>
#include <numeric>
#include <utility>

namespace {

constexpr int rowImageIndex = 0;

// Past this many separate pieces one reset beats updating the views once per piece.
constexpr size_t maxPiecesRemovedOneByOne = 64;

using RowRange = std::pair<int, int>;  // first and last row

// Sorts the rows, then merges each row that touches or repeats the last range into it. Example:
// {9,2,5,3} sorts to 2,3,5,9 and gives (2,3),(5,5),(9,9). A duplicate such as {4,4} gives the
// single range (4,4).
std::vector<RowRange> ContiguousRanges(std::vector<int> rows)
{
    std::sort(rows.begin(), rows.end());
    std::vector<RowRange> ranges;
    for (const int row : rows) {
        if (!ranges.empty() && ranges.back().second + 1 >= row)
            ranges.back().second = row;
        else
            ranges.emplace_back(row, row);
    }
    return ranges;
}

// Casts to size_t for vector indexing. Callers either check that the row is not negative first or
// pass rows that are already valid.
size_t At(int row)
{
    return static_cast<size_t>(row);
}

} // namespace

TaskSortProxy::TaskSortProxy(QObject* parent)
    : QAbstractProxyModel(parent)
    , FRowImage(CommandImage(rowImageIndex))
{
}

void TaskSortProxy::setSourceModel(QAbstractItemModel* model)
{
    // qobject_cast yields null for any other model type, so the proxy ends up with no source and
    // no rows.
    auto* tasks = qobject_cast<TaskListModel*>(model);
    if (tasks == FModel)
        return;
    beginResetModel();
    // The old source's connections are dropped before the switch, so its late signals cannot
    // change the new order.
    for (const QMetaObject::Connection& connection : FSourceConnections)
        disconnect(connection);
    FSourceConnections.clear();
    QAbstractProxyModel::setSourceModel(tasks);
    FModel = tasks;
    if (FModel)
        connectSource();
    // The order is rebuilt inside the reset, so views read the new rows only after endResetModel.
    setOrder(sortedOrder());
    endResetModel();
}

void TaskSortProxy::connectSource()
{
    // Each connection is stored so that a later setSourceModel can disconnect exactly these.
    const auto watch = [this](auto signal, auto slot) {
        FSourceConnections.push_back(connect(FModel, signal, this, slot));
    };
    watch(&QAbstractItemModel::modelAboutToBeReset, &TaskSortProxy::sourceAboutToBeReset);
    watch(&QAbstractItemModel::modelReset, &TaskSortProxy::sourceReset);
    watch(&QObject::destroyed, &TaskSortProxy::sourceDestroyed);
    watch(&QAbstractItemModel::rowsInserted, &TaskSortProxy::sourceRowsInserted);
    watch(&QAbstractItemModel::rowsAboutToBeRemoved, &TaskSortProxy::sourceRowsAboutToBeRemoved);
    watch(&QAbstractItemModel::rowsRemoved, &TaskSortProxy::sourceRowsRemoved);
    watch(&QAbstractItemModel::dataChanged, &TaskSortProxy::sourceDataChanged);
    watch(&QAbstractItemModel::layoutAboutToBeChanged, &TaskSortProxy::sourceLayoutAboutToBeChanged);
    watch(&QAbstractItemModel::layoutChanged, &TaskSortProxy::sourceLayoutChanged);
}

QModelIndex TaskSortProxy::index(int row, int column, const QModelIndex& parent) const
{
    // The list is flat: indexes carry no internal pointer, and hasIndex rejects any row or column
    // outside rowCount and columnCount.
    return hasIndex(row, column, parent) ? createIndex(row, column) : QModelIndex();
}

QModelIndex TaskSortProxy::parent(const QModelIndex&) const
{
    return {};
}

int TaskSortProxy::rowCount(const QModelIndex& parent) const
{
    // The row count is the length of the shown order, not the model's size. The two differ only
    // while rows are being inserted or removed.
    return parent.isValid() ? 0 : static_cast<int>(FShownToModel.size());
}

int TaskSortProxy::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() || !FModel ? 0 : FModel->columnCount();
}

bool TaskSortProxy::hasChildren(const QModelIndex& parent) const
{
    return !parent.isValid() && !FShownToModel.empty();
}

QModelIndex TaskSortProxy::mapToSource(const QModelIndex& proxyIndex) const
{
    const int row = proxyIndex.isValid() ? modelRowAt(proxyIndex.row()) : -1;
    // A shown row past the end, or an invalid index, maps to -1 and then to an invalid source
    // index. In that case FModel is never dereferenced.
    return row < 0 ? QModelIndex() : FModel->index(row, proxyIndex.column());
}

QModelIndex TaskSortProxy::mapFromSource(const QModelIndex& sourceIndex) const
{
    // An index from any other model is refused, so a stale index from a previous source maps to
    // nothing.
    if (!sourceIndex.isValid() || sourceIndex.model() != FModel)
        return {};
    const int row = shownRowOf(sourceIndex.row());
    return row < 0 ? QModelIndex() : createIndex(row, sourceIndex.column());
}

QVariant TaskSortProxy::data(const QModelIndex& index, int role) const
{
    const QModelIndex task = mapToSource(index);
    if (!task.isValid())
        return {};
    // The task column's decoration is always the proxy's own picture, whatever the model returns
    // for that role.
    if (role == Qt::DecorationRole && index.column() == TaskListModel::TaskColumn)
        return FRowImage;
    return FModel->data(task, role);
}

QVariant TaskSortProxy::headerData(int section, Qt::Orientation orientation, int role) const
{
    // The columns are the model's own; the base class would look them up through a first row.
    if (!FModel)
        return {};
    if (orientation == Qt::Horizontal)
        return FModel->headerData(section, orientation, role);
    // Vertical headers are requested by shown row and translated to the model row before the
    // lookup.
    return FModel->headerData(modelRowAt(section), orientation, role);
}

void TaskSortProxy::sort(int column, Qt::SortOrder order)
{
    FSortColumn = column;
    FSortOrder = order;
    // reorder keeps the selection on the same tasks. An out-of-range column makes sortedOrder
    // return plain model order.
    reorder(sortedOrder());
}

const std::vector<int>& TaskSortProxy::modelRowsInShownOrder() const
{
    return FShownToModel;
}

int TaskSortProxy::modelRowAt(int shownRow) const
{
    return shownRow >= 0 && At(shownRow) < FShownToModel.size() ? FShownToModel[At(shownRow)] : -1;
}

int TaskSortProxy::shownRowOf(int modelRow) const
{
    return modelRow >= 0 && At(modelRow) < FModelToShown.size() ? FModelToShown[At(modelRow)] : -1;
}

QItemSelection TaskSortProxy::selectionOf(const std::vector<int>& modelRows) const
{
    std::vector<int> shown;
    shown.reserve(modelRows.size());
    for (const int row : modelRows)
        if (const int at = shownRowOf(row); at >= 0)
            shown.push_back(at);
    QItemSelection selection;
    // Each range spans every column, from column 0 to the last, so it selects whole rows.
    const int lastColumn = columnCount() - 1;
    for (const auto& [first, last] : ContiguousRanges(std::move(shown)))
        selection.select(index(first, 0), index(last, lastColumn));
    return selection;
}

void TaskSortProxy::sourceAboutToBeReset()
{
    beginResetModel();
}

void TaskSortProxy::sourceReset()
{
    // The order is rebuilt after the source has finished resetting, because during
    // modelAboutToBeReset it still holds the old rows.
    setOrder(sortedOrder());
    endResetModel();
}

void TaskSortProxy::sourceDestroyed()
{
    // The source is already being destroyed, so only the pointer and the stored connections are
    // dropped, with no disconnect calls. The proxy is left empty.
    beginResetModel();
    FModel = nullptr;
    FSourceConnections.clear();
    setOrder({});
    endResetModel();
}

void TaskSortProxy::sourceRowsInserted(const QModelIndex& parent, int first, int last)
{
    if (parent.isValid())
        return;
    // Existing model rows at or after `first` shift down by the count. FModelToShown gets `count`
    // entries of -1 at `first`. Example: order [2,0,1] with two rows inserted at 1 becomes
    // [4,0,3], and the inverse [1,2,0] becomes [1,-1,-1,2,0] before the new rows are shown one by
    // one.
    const int count = last - first + 1;
    for (int& row : FShownToModel)
        if (row >= first)
            row += count;
    FModelToShown.insert(FModelToShown.begin() + first, At(count), -1);
    // Each showRow emits its own single-row insert. The rows not yet shown stay -1 in
    // FModelToShown and are absent from FShownToModel, so the binary search only compares rows
    // that are already in order.
    for (int row = first; row <= last; ++row)
        showRow(row);
}

void TaskSortProxy::sourceRowsAboutToBeRemoved(const QModelIndex& parent, int first, int last)
{
    if (parent.isValid())
        return;
    const std::vector<RowRange> pieces = ContiguousRanges(shownRowsOf(first, last));
    // With more than 64 separate pieces, the removal is deferred to a reset that sourceRowsRemoved
    // finishes. FResetForRemoval tells that handler to complete it.
    if (pieces.size() > maxPiecesRemovedOneByOne) {
        FResetForRemoval = true;
        beginResetModel();
        return;
    }
    // Removed while the model still has the rows, so that views reading the others read the right ones.
    for (auto piece = pieces.rbegin(); piece != pieces.rend(); ++piece) {
        const auto [from, to] = *piece;
        beginRemoveRows(QModelIndex(), from, to);
        for (int shown = from; shown <= to; ++shown)
            FModelToShown[At(FShownToModel[At(shown)])] = -1;
        FShownToModel.erase(FShownToModel.begin() + from, FShownToModel.begin() + to + 1);
        // Only the shown rows from `from` onward changed position, so only their inverse entries
        // are rewritten.
        renumberShownFrom(from);
        endRemoveRows();
    }
}

void TaskSortProxy::sourceRowsRemoved(const QModelIndex& parent, int first, int last)
{
    if (parent.isValid())
        return;
    if (FResetForRemoval)
        std::erase_if(FShownToModel, [first, last](int row) { return row >= first && row <= last; });
    const int count = last - first + 1;
    // Model rows after the removed block move up by the count. Shown positions stay the same, so
    // the remaining FModelToShown entries remain valid once the removed slots are erased.
    for (int& row : FShownToModel)
        if (row > last)
            row -= count;
    FModelToShown.erase(FModelToShown.begin() + first, FModelToShown.begin() + last + 1);
    if (FResetForRemoval) {
        FResetForRemoval = false;
        // The inverse is rebuilt from the shifted order, and the reset begun in the previous
        // handler is ended.
        setOrder(std::exchange(FShownToModel, {}));
        endResetModel();
    }
}

void TaskSortProxy::sourceDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                                      const QList<int>& roles)
{
    if (!topLeft.isValid() || topLeft.parent().isValid())
        return;
    // An empty roles list means every role may have changed, so the sort text may have changed
    // too.
    const bool textChanged = roles.isEmpty() || roles.contains(Qt::DisplayRole);
    const bool sortColumnChanged = FSortColumn >= topLeft.column() && FSortColumn <= bottomRight.column();
    // The rows are moved first. The change is then reported at their new shown positions, grouped
    // into contiguous ranges.
    if (textChanged && sortColumnChanged && isSorted())
        placeChangedRows(topLeft.row(), bottomRight.row());
    for (const auto& [first, last] : ContiguousRanges(shownRowsOf(topLeft.row(), bottomRight.row())))
        emit dataChanged(index(first, topLeft.column()), index(last, bottomRight.column()), roles);
}

void TaskSortProxy::sourceLayoutAboutToBeChanged()
{
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // The proxy's persistent indexes are paired with persistent source indexes. The source updates
    // those during its layout change, so each task can be found again afterwards.
    FLayoutProxyIndexes = persistentIndexList();
    FLayoutSourceIndexes.clear();
    for (const QModelIndex& index : std::as_const(FLayoutProxyIndexes))
        FLayoutSourceIndexes << QPersistentModelIndex(mapToSource(index));
}

void TaskSortProxy::sourceLayoutChanged()
{
    // The order is rebuilt and each saved proxy index is re-pointed at its task's new shown row.
    // Tasks that are gone map to invalid indexes.
    setOrder(sortedOrder());
    QModelIndexList moved;
    moved.reserve(FLayoutSourceIndexes.size());
    for (const QPersistentModelIndex& task : std::as_const(FLayoutSourceIndexes))
        moved << mapFromSource(task);
    changePersistentIndexList(FLayoutProxyIndexes, moved);
    FLayoutProxyIndexes.clear();
    FLayoutSourceIndexes.clear();
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

bool TaskSortProxy::isSorted() const
{
    // Sorting counts only for a column the model has. The default of -1 means model order.
    return FModel && FSortColumn >= 0 && FSortColumn < FModel->columnCount();
}

bool TaskSortProxy::comesBefore(int firstModelRow, int secondModelRow) const
{
    if (isSorted()) {
        const int compared = FModel->compareRows(FSortColumn, firstModelRow, secondModelRow);
        if (compared != 0)
            return FSortOrder == Qt::AscendingOrder ? compared < 0 : compared > 0;
    }
    return firstModelRow < secondModelRow;
}

std::vector<int> TaskSortProxy::sortedOrder() const
{
    if (isSorted())
        return FModel->sortedRows(FSortColumn, FSortOrder);
    // Without sorting, the order is the identity over the model's rows, for example 0,1,2 for
    // three rows. With no model it is empty.
    std::vector<int> order(FModel ? At(FModel->size()) : 0);
    std::iota(order.begin(), order.end(), 0);
    return order;
}

int TaskSortProxy::sortedPlace(const std::vector<int>& order, int modelRow) const
{
    // Returns the first position whose row does not come before modelRow. Example: unsorted order
    // [0,2] and row 1 give position 1.
    const auto place = std::lower_bound(order.begin(), order.end(), modelRow,
                                        [this](int shown, int row) { return comesBefore(shown, row); });
    return static_cast<int>(place - order.begin());
}

void TaskSortProxy::showRow(int modelRow)
{
    // FShownToModel must already be in comesBefore order here. Each insert keeps it that way.
    const int shown = sortedPlace(FShownToModel, modelRow);
    beginInsertRows(QModelIndex(), shown, shown);
    FShownToModel.insert(FShownToModel.begin() + shown, modelRow);
    renumberShownFrom(shown);
    endInsertRows();
}

void TaskSortProxy::placeChangedRows(int first, int last)
{
    std::vector<int> order;
    // For a single changed row, only that row is taken out and put back at its sorted place among
    // the others, which are still in order. A changed range falls back to a full sort.
    if (first == last) {
        const int shown = shownRowOf(first);
        if (shown < 0)
            return;
        order = FShownToModel;
        order.erase(order.begin() + shown);
        order.insert(order.begin() + sortedPlace(order, first), first);
    } else {
        order = sortedOrder();
    }
    // When nothing moved, no layout signals are sent.
    if (order != FShownToModel)
        reorder(std::move(order));
}

// Persistent indexes, and with them the view's selection and current row, stay on their tasks.
void TaskSortProxy::reorder(std::vector<int> order)
{
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList before = persistentIndexList();
    const std::vector<int> oldShownToModel = FShownToModel;
    setOrder(std::move(order));
    QModelIndexList after;
    after.reserve(before.size());
    for (const QModelIndex& index : before)
        after << createIndex(shownRowOf(oldShownToModel[At(index.row())]), index.column());
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void TaskSortProxy::setOrder(std::vector<int> order)
{
    FShownToModel = std::move(order);
    // FModelToShown takes the length of the order, so `order` must hold every model row exactly
    // once.
    FModelToShown.assign(FShownToModel.size(), -1);
    renumberShownFrom(0);
}

void TaskSortProxy::renumberShownFrom(int shownRow)
{
    for (size_t shown = At(shownRow); shown < FShownToModel.size(); ++shown)
        FModelToShown[At(FShownToModel[shown])] = static_cast<int>(shown);
}

std::vector<int> TaskSortProxy::shownRowsOf(int firstModelRow, int lastModelRow) const
{
    std::vector<int> shown;
    for (int row = firstModelRow; row <= lastModelRow; ++row)
        if (const int at = shownRowOf(row); at >= 0)
            shown.push_back(at);
    return shown;
}
