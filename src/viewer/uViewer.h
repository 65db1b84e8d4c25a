#pragma once

#include <QWidget>

#include <optional>
#include <vector>

class QAction;
class QFrame;
class QLabel;
class QMenu;
class QMouseEvent;
class QToolBar;
class QToolButton;
class QTreeView;
class TaskDocument;
class TaskSortProxy;
struct TCommands;

// The small, borderless, dark window that lists the open document's tasks. It keeps no document state:
// its rows are the document's model, its buttons and menus are the main form's commands.
class TfrmViewer : public QWidget {
    Q_OBJECT
public:
    TfrmViewer(const TCommands& commands, TaskDocument& document, QWidget* parent = nullptr);

    QFrame* Panel1 = nullptr;
    QToolButton* SpeedButton1 = nullptr;
    QToolBar* tbViewer = nullptr;
    QTreeView* lvToDo = nullptr;
    QMenu* popViewer = nullptr;
    QMenu* popViewAssociated = nullptr;
    QAction* actSelectDeleteComplete = nullptr;

    // Rows are the document model's row numbers; "list order" is the order the list shows them in.
    std::vector<int> rowsInListOrder() const;
    std::vector<int> selectedRowsInListOrder() const;
    int firstSelectedRow() const;  // -1 without a selection
    void selectRows(const std::vector<int>& modelRows);  // exactly these rows become selected
    void selectAllRows();
    void clearRowSelection();

    bool staysOnTop() const;
    void setStaysOnTop(bool onTop);
    void setTitleStripCaption(const QString& caption);
    void addFallbackMenu(QMenu* extra);

    // The smallest size at which the title strip, the toolbar and one row can still be used.
    QSize minimumUsableSize() const;

signals:
    void listClicked();
    void editRequested();
    void closeButtonClicked();
    void deleteSelectedRequested();

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createTitleStrip();
    void createToolbar(const TCommands& commands);
    void createList();
    void createMenus(const TCommands& commands);

    void tbViewerMouseDown(const QMouseEvent& event);
    void tbViewerMouseMove(const QMouseEvent& event);
    void tbViewerMouseUp();
    void storeGeometry();
    void ToolButton15Click();
    void lvToDoMouseDown(const QMouseEvent& event);
    void openAssociatedFile(int row);
    void openAssociatedURL(int row);
    void actSelectDeleteCompleteExecute();

    TaskDocument& FDocument;
    QAction* FStayOnTopCommand;
    TaskSortProxy* FShownRows = nullptr;
    QLabel* FCaption = nullptr;
    bool FDragging = false;
    mutable std::optional<QSize> FMinimumUsableSize;
    int FDragStartX = 0;
    int FDragStartY = 0;
};
