#pragma once

#include <QAbstractProxyModel>
#include <QIcon>
#include <QItemSelection>

#include <vector>

class TaskListModel;

// The viewer's rows in their shown order: sorted by the text of a column, each row with the task picture.
// The order is a permutation of the model's rows kept with its inverse, so mapping either way is one look-up
// and a big list costs no more than the model's own sort.
class TaskSortProxy : public QAbstractProxyModel {
    Q_OBJECT
public:
    explicit TaskSortProxy(QObject* parent = nullptr);

    // Only a TaskListModel can be the source; any other model leaves the proxy empty.
    void setSourceModel(QAbstractItemModel* model) override;

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    bool hasChildren(const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex mapToSource(const QModelIndex& proxyIndex) const override;
    QModelIndex mapFromSource(const QModelIndex& sourceIndex) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    // A column the model does not have shows the rows in model order.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    const std::vector<int>& modelRowsInShownOrder() const;
    int modelRowAt(int shownRow) const;  // -1 for a row not shown
    int shownRowOf(int modelRow) const;  // -1 for a row the model does not have
    // Whole shown rows of these model rows, in as few ranges as they allow; unknown rows are left out.
    QItemSelection selectionOf(const std::vector<int>& modelRows) const;

private:
    void connectSource();
    void sourceAboutToBeReset();
    void sourceReset();
    void sourceDestroyed();
    void sourceRowsInserted(const QModelIndex& parent, int first, int last);
    void sourceRowsAboutToBeRemoved(const QModelIndex& parent, int first, int last);
    void sourceRowsRemoved(const QModelIndex& parent, int first, int last);
    void sourceDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>& roles);
    void sourceLayoutAboutToBeChanged();
    void sourceLayoutChanged();

    bool isSorted() const;
    bool comesBefore(int firstModelRow, int secondModelRow) const;
    std::vector<int> sortedOrder() const;
    int sortedPlace(const std::vector<int>& order, int modelRow) const;
    void showRow(int modelRow);
    void placeChangedRows(int first, int last);
    void reorder(std::vector<int> order);
    void setOrder(std::vector<int> order);
    void renumberShownFrom(int shownRow);
    std::vector<int> shownRowsOf(int firstModelRow, int lastModelRow) const;

    TaskListModel* FModel = nullptr;
    std::vector<QMetaObject::Connection> FSourceConnections;
    std::vector<int> FShownToModel;
    std::vector<int> FModelToShown;  // -1 while a row is on its way in or out
    int FSortColumn = -1;
    Qt::SortOrder FSortOrder = Qt::AscendingOrder;
    bool FResetForRemoval = false;
    QModelIndexList FLayoutProxyIndexes;
    QList<QPersistentModelIndex> FLayoutSourceIndexes;
    QIcon FRowImage;
};
