/*
 * DocumentView double whose getters return plain public fields and whose setters overwrite them,
 * so a test can preset the view, run the document, then inspect what it set. showCurrentFile and
 * notify only count calls and collect messages. rowsInListOrder reads `model`, which the test must
 * point at the document's model after building it.
 */
#pragma once

#include "TaskDocument.h"

#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

#include <numeric>
#include <optional>
#include <vector>

// Stands in for the main form's viewer and tray: keeps the state the document sets and reads,
// and records what the document asked of it.
class FakeDocumentView : public DocumentView {
public:
    // The starting geometry; the document tests expect the same numbers back when a file stores no
    // viewer fields.
    QRect geometry{1559, 335, 336, 235};
    bool visible = true;
    bool onTop = true;
    // Two columns; columnCount follows the vector's size and at() throws std::out_of_range for a
    // column outside it.
    std::vector<int> widths{230, 102};
    std::optional<std::vector<int>> listOrder;  // none: model order
    // Null until the test sets it, and then rowsInListOrder returns no rows.
    const TaskListModel* model = nullptr;
    QSize screen{1920, 1080};
    QString userName = QStringLiteral("alex");
    QStringList notifications;
    int showCurrentFileCalls = 0;

    QRect viewerGeometry() const override { return geometry; }
    void setViewerGeometry(const QRect& newGeometry) override { geometry = newGeometry; }
    bool viewerVisible() const override { return visible; }
    void setViewerVisible(bool newVisible) override { visible = newVisible; }
    bool viewerStaysOnTop() const override { return onTop; }
    void setViewerStaysOnTop(bool newOnTop) override { onTop = newOnTop; }
    int columnCount() const override { return static_cast<int>(widths.size()); }
    int columnWidth(int column) const override { return widths.at(static_cast<size_t>(column)); }
    void setColumnWidth(int column, int width) override { widths.at(static_cast<size_t>(column)) = width; }
    void showCurrentFile() override { ++showCurrentFileCalls; }
    void notify(const QString& message) override { notifications << message; }
    QSize screenSize() const override { return screen; }
    QString currentUserName() const override { return userName; }

    std::vector<int> rowsInListOrder() const override
    {
        if (listOrder)
            return *listOrder;
        // Without an override, three rows give {0, 1, 2}; with no model the result is empty.
        std::vector<int> rows(model ? static_cast<size_t>(model->size()) : 0);
        std::iota(rows.begin(), rows.end(), 0);
        return rows;
    }
};
