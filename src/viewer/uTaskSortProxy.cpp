#include "uTaskSortProxy.h"

#include "uCommands.h"

namespace {
constexpr int rowImageIndex = 0;
}

TaskSortProxy::TaskSortProxy(QObject* parent)
    : QSortFilterProxyModel(parent)
    , FRowImage(CommandImage(rowImageIndex))
{
    setSortRole(Qt::DisplayRole);
    setSortCaseSensitivity(Qt::CaseInsensitive);
}

QVariant TaskSortProxy::data(const QModelIndex& index, int role) const
{
    if (role == Qt::DecorationRole && index.column() == 0)
        return FRowImage;
    return QSortFilterProxyModel::data(index, role);
}
