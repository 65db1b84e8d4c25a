#pragma once

#include "TaskRows.h"

#include <QAbstractTableModel>
#include <QString>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// One task as the viewer's list shows it. `section` names the task's section in the document,
// as raw bytes, so a name that is not valid UTF-8 is written back unchanged. A priority level
// outside 0..5 is shown, and kept, as the default level.
struct TaskRow {
    std::string section;
    QString title;
    bool complete = false;
    int priority = 2;
};

// The rows of the viewer's list, in document (Content) order. Views sort through a proxy.
// Titles are kept as the document's bytes and become text only when a view asks for them.
class TaskListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { TaskColumn = 0, PriorityColumn = 1 };
    static constexpr int SectionRole = Qt::UserRole + 1;  // QString of the section (display/debug only)

    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    int size() const;
    TaskRow at(int row) const;
    std::string_view section(int row) const;  // valid until the rows change
    bool isComplete(int row) const;
    void resetRows(const std::vector<TaskRow>& rows);
    void resetRows(TaskRows rows);
    int appendRow(TaskRow row);  // returns the new row index
    void updateRow(int row, TaskRow task);
    void removeRowsAt(std::vector<int> rows);  // any order; duplicates and rows out of range are ignored
    void setComplete(int row, bool complete);

    // Row order by the shown text of `column`, ignoring case; equal texts keep model order.
    std::vector<int> sortedRows(int column, Qt::SortOrder order) const;
    // The same order for two rows: negative, zero (equal texts) or positive.
    int compareRows(int column, int first, int second) const;

    // What changed since the document last wrote the rows back: the layout revision moves whenever
    // rows are reset, appended, replaced or removed; within one layout, check boxes that changed.
    uint64_t layoutRevision() const;
    std::vector<int> takeCompleteChanges();  // sorted, each row once; empties the record

private:
    bool IsRow(int row) const;
    std::string_view SortText(int column, size_t row) const;
    void RemoveRange(int first, int last);
    void LayoutChanged();

    TaskRows FRows;
    uint64_t FLayoutRevision = 0;
    std::vector<int> FCompleteChanges;
};
