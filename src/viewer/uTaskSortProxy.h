#pragma once

#include <QIcon>
#include <QSortFilterProxyModel>

// The viewer's rows in their shown order: sorted by the text of a column, each row with the task picture.
class TaskSortProxy : public QSortFilterProxyModel {
    Q_OBJECT
public:
    explicit TaskSortProxy(QObject* parent = nullptr);
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    QIcon FRowImage;
};
