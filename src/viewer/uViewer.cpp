/*
 * A frameless top-level window that shows the document's tasks in a sortable list through
 * TaskSortProxy, under a dark-blue title strip and a toolbar of shared commands. Dragging the
 * title strip moves the window, and releasing the mouse writes the geometry to the document's ini
 * file. Selection helpers translate between list order and model rows, so callers work with model
 * rows only. A middle click with Ctrl or Alt opens the first selected task's associated file or
 * web address after a yes/no question. Closing only hides the window.
 */
#include "uViewer.h"

#include "TaskDocument.h"
#include "TaskListModel.h"
#include "uAsk.h"
#include "uBigIni.h"
#include "uCommands.h"
#include "uDialogParts.h"
#include "uModalResult.h"
#include "uPlatform.h"
#include "uShellOpen.h"
#include "uTaskSortProxy.h"
#include "uWarning.h"
#include "uWebAddressCheck.h"

#include <QAction>
#include <QCloseEvent>
#include <QCursor>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QPainter>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>
#include <chrono>
#include <exception>
#include <thread>

namespace {

// Used both for the window fill and for the list's base colour, so the list blends into the form.
const QColor viewerBackground(0x5C, 0x5C, 0x5C);
const QColor titleStripBackground(0, 0, 128);
constexpr int titleStripHeight = 26;
constexpr int associatedImage = 21;
constexpr int exportImage = 16;

// Draws two antialiased red diagonals, 3 pixels wide with round caps, across a transparent 16x16
// pixmap: from (4,4) to (12,12) and from (12,4) to (4,12).
QIcon RedCrossGlyph()
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(220, 0, 0), 3, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(4, 4, 12, 12);
    painter.drawLine(12, 4, 4, 12);
    return QIcon(pixmap);
}

// Fills both the toolbar's drop-down and the list menu's submenu with the same actions, so both
// offer the same choices in the same order.
void FillAssociatedMenu(QMenu* menu, const TCommands& commands)
{
    menu->addAction(commands.actTaskViewAssociatedURL);
    menu->addSeparator();
    menu->addAction(commands.actTaskViewAssociatedFile);
    menu->addAction(commands.actTaskViewAssociatedFileFolder);
}

// Only the characters with codes 0 to 32, i.e. nothing a person would call an address.
bool IsBlank(const QString& text)
{
    // An empty text also counts as blank, since all_of holds over no characters.
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() <= 32; });
}

} // namespace

TfrmViewer::TfrmViewer(const TCommands& commands, TaskDocument& document, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    , FDocument(document)
    , FStayOnTopCommand(commands.actViewStayOnTop)
{
    setObjectName(QStringLiteral("frmViewer"));
    setWindowTitle(QStringLiteral("zeliToDoSimple"));
    QPalette background = palette();
    background.setColor(QPalette::Window, viewerBackground);
    setPalette(background);
    setAutoFillBackground(true);

    // The action must exist before createMenus runs, because popViewer adds it.
    actSelectDeleteComplete = CreateSelectDeleteCompleteAction(this);
    connect(actSelectDeleteComplete, &QAction::triggered, this, [this] { actSelectDeleteCompleteExecute(); });
    // Shortcuts only fire for actions on a shown window, and the main form never shows.
    addActions(commands.all());
    addAction(actSelectDeleteComplete);

    // This order is required: the toolbar's drop-down button takes popViewAssociated, which
    // createMenus makes, and the list's context menu uses popViewer.
    createMenus(commands);
    createTitleStrip();
    createToolbar(commands);
    createList();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Panel1);
    layout->addWidget(tbViewer);
    layout->addWidget(lvToDo, 1);

    // Starting placement and size in screen pixels.
    setGeometry(1559, 335, 336, 235);
}

void TfrmViewer::createTitleStrip()
{
    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Panel1->setLineWidth(2);
    Panel1->setFixedHeight(titleStripHeight);
    QPalette colours = Panel1->palette();
    colours.setColor(QPalette::Window, titleStripBackground);
    colours.setColor(QPalette::WindowText, Qt::white);
    Panel1->setPalette(colours);
    Panel1->setAutoFillBackground(true);
    Panel1->setCursor(Qt::SizeAllCursor);
    Panel1->setToolTip(QStringLiteral("zeliToDo - Simple - Click/Drag to Move Window"));
    // The filter sends the strip's mouse presses, moves and releases to the drag handlers.
    Panel1->installEventFilter(this);

    FCaption = new QLabel(QStringLiteral("Task Viewer"), Panel1);
    FCaption->setFont(PixelFont(font().family(), 11));
    // A 23x22 flat button with a drawn red cross. Its click is forwarded through
    // closeButtonClicked.
    SpeedButton1 = FlatButton(RedCrossGlyph(), QSize(23, 22), QStringLiteral("SpeedButton1"), Panel1);
    connect(SpeedButton1, &QToolButton::clicked, this, &TfrmViewer::closeButtonClicked);

    auto* strip = new QHBoxLayout(Panel1);
    strip->setContentsMargins(4, 0, 2, 0);
    strip->addWidget(FCaption, 1);
    strip->addWidget(SpeedButton1);
}

void TfrmViewer::createToolbar(const TCommands& commands)
{
    tbViewer = new QToolBar(this);
    tbViewer->setObjectName(QStringLiteral("tbViewer"));
    tbViewer->setIconSize(QSize(22, 22));
    tbViewer->setToolButtonStyle(Qt::ToolButtonIconOnly);
    tbViewer->setMovable(false);
    tbViewer->setFloatable(false);
    tbViewer->setStyleSheet(QStringLiteral("QToolBar { border: none; background: transparent; }"));

    // Buttons hug their 22-pixel pictures, so that the whole toolbar fits the designed width.
    const QSize buttonSize(24, 24);
    // widgetForAction returns the button the toolbar made for the action, which gets a name and a
    // fixed 24x24 size.
    const auto button = [this, buttonSize](QAction* action, const char* name) {
        tbViewer->addAction(action);
        QWidget* widget = tbViewer->widgetForAction(action);
        widget->setObjectName(QString::fromLatin1(name));
        widget->setFixedSize(buttonSize);
    };
    const auto separator = [this](const char* name) {
        tbViewer->addSeparator()->setObjectName(QString::fromLatin1(name));
    };

    // In MenuButtonPopup mode the main part runs ToolButton15Click and the arrow part drops the
    // menu. A right click also pops the menu, at the clicked point. The extra 12 pixels give room
    // for the arrow, making the button 36x24.
    auto* ToolButton15 = new QToolButton(tbViewer);
    ToolButton15->setObjectName(QStringLiteral("ToolButton15"));
    ToolButton15->setIcon(CommandImage(associatedImage));
    ToolButton15->setMenu(popViewAssociated);
    ToolButton15->setPopupMode(QToolButton::MenuButtonPopup);
    ToolButton15->setFixedSize(buttonSize + QSize(12, 0));
    ToolButton15->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(ToolButton15, &QToolButton::clicked, this, [this] { ToolButton15Click(); });
    connect(ToolButton15, &QWidget::customContextMenuRequested, this,
            [this, ToolButton15](const QPoint& at) { popViewAssociated->popup(ToolButton15->mapToGlobal(at)); });

    button(commands.actFileNew, "ToolButton7");
    button(commands.actFileOpen, "ToolButton8");
    separator("ToolButton11");
    button(commands.actFileSave, "ToolButton9");
    separator("ToolButton12");
    button(commands.actFileSaveAs, "ToolButton10");
    separator("ToolButton13");
    button(commands.actFileProperties, "ToolButton6");
    separator("ToolButton14");
    button(commands.actTaskAdd, "ToolButton1");
    button(commands.actTaskEdit, "ToolButton2");
    separator("ToolButton3");
    button(commands.actTaskDelete, "ToolButton4");
    separator("ToolButton5");
    // The drop-down button is added here, so it lands between the Delete and Stay-on-top groups.
    tbViewer->addWidget(ToolButton15);
    separator("ToolButton16");
    button(commands.actViewStayOnTop, "ToolButton17");
}

void TfrmViewer::createList()
{
    FShownRows = new TaskSortProxy(this);
    FShownRows->setSourceModel(&FDocument.Model());

    lvToDo = new QTreeView(this);
    lvToDo->setObjectName(QStringLiteral("lvToDo"));
    lvToDo->setModel(FShownRows);
    lvToDo->setRootIsDecorated(false);
    lvToDo->setItemsExpandable(false);
    lvToDo->setUniformRowHeights(true);
    lvToDo->setAllColumnsShowFocus(true);
    lvToDo->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lvToDo->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvToDo->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvToDo->setFrameShape(QFrame::NoFrame);
    lvToDo->setIconSize(QSize(16, 16));
    // A Courier family, so PixelFont adds the monospace hint.
    lvToDo->setFont(PixelFont(QStringLiteral("Courier New"), 11));
    // Grid lines; the selection keeps its colour without the focus.
    lvToDo->setStyleSheet(QStringLiteral(
        "QTreeView::item { border-right: 1px solid #808080; border-bottom: 1px solid #808080; }"
        "QTreeView::item:selected { background: palette(highlight); color: palette(highlighted-text); }"));
    QPalette colours = lvToDo->palette();
    colours.setColor(QPalette::Base, viewerBackground);
    colours.setColor(QPalette::Text, Qt::white);
    lvToDo->setPalette(colours);
    KeepSelectionVisible(lvToDo);

    QHeaderView* header = lvToDo->header();
    // The task and priority columns keep fixed widths of 230 and 102 pixels instead of the last
    // one stretching.
    header->setStretchLastSection(false);
    header->setSectionsMovable(false);
    header->resizeSection(TaskListModel::TaskColumn, 230);
    header->resizeSection(TaskListModel::PriorityColumn, 102);
    lvToDo->setSortingEnabled(true);
    // With sorting enabled, this reaches TaskSortProxy::sort, so the list starts ordered by task
    // text.
    lvToDo->sortByColumn(TaskListModel::TaskColumn, Qt::AscendingOrder);

    lvToDo->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(lvToDo, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { popViewer->popup(lvToDo->viewport()->mapToGlobal(at)); });
    // The check-box toggle is already in the model when `clicked` comes.
    connect(lvToDo, &QAbstractItemView::clicked, this, &TfrmViewer::listClicked);
    // Space toggles the check box of the current cell, so keep it on the check-box column.
    connect(lvToDo->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& current) {
        // setCurrentIndex emits currentChanged again, this time for the task column, which ends
        // the recursion. NoUpdate leaves the selection as it is.
        if (current.isValid() && current.column() != TaskListModel::TaskColumn)
            lvToDo->selectionModel()->setCurrentIndex(current.siblingAtColumn(TaskListModel::TaskColumn),
                                                      QItemSelectionModel::NoUpdate);
    });
    // The viewport is filtered because it, not the tree view, receives the list's mouse events.
    lvToDo->viewport()->installEventFilter(this);
}

void TfrmViewer::createMenus(const TCommands& commands)
{
    popViewAssociated = new QMenu(this);
    popViewAssociated->setObjectName(QStringLiteral("popViewAssociated"));
    FillAssociatedMenu(popViewAssociated, commands);

    popViewer = new QMenu(this);
    popViewer->setObjectName(QStringLiteral("popViewer"));
    // The shared command actions are reused, so their enabled and checked states show the same in
    // the menu and on the toolbar.
    popViewer->addActions({commands.actTaskAdd, commands.actTaskEdit, commands.actTaskDelete});
    popViewer->addSeparator();
    popViewer->addAction(actSelectDeleteComplete);
    popViewer->addSeparator();
    popViewer->addActions({commands.actFileNew, commands.actFileOpen});
    popViewer->addSeparator();
    popViewer->addActions({commands.actFileSave, commands.actFileSaveAs});
    popViewer->addSeparator();
    QMenu* associated = popViewer->addMenu(CommandImage(associatedImage), QStringLiteral("Asssociated"));
    associated->setObjectName(QStringLiteral("mnuAssociated"));
    FillAssociatedMenu(associated, commands);
    popViewer->addSeparator();
    QMenu* exports = popViewer->addMenu(CommandImage(exportImage), QStringLiteral("&Export"));
    exports->setObjectName(QStringLiteral("mnuExport"));
    exports->addActions(
        {commands.actFileExportToHTMLList, commands.actFileExportProgressReport, commands.actFileExportDetails});
    popViewer->addSeparator();
    popViewer->addAction(commands.actFileProperties);
}

std::vector<int> TfrmViewer::rowsInListOrder() const
{
    return FShownRows->modelRowsInShownOrder();
}

std::vector<int> TfrmViewer::selectedRowsInListOrder() const
{
    QModelIndexList shown = lvToDo->selectionModel()->selectedRows();
    // selectedRows gives one index per fully selected row in selection order. Sorting by shown row
    // puts them in list order before each is mapped to its model row.
    std::sort(shown.begin(), shown.end(), [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
    std::vector<int> rows;
    rows.reserve(size_t(shown.size()));
    for (const QModelIndex& index : shown)
        rows.push_back(FShownRows->modelRowAt(index.row()));
    return rows;
}

int TfrmViewer::firstSelectedRow() const
{
    const std::vector<int> rows = selectedRowsInListOrder();
    // The topmost selected row in the list, as a model row, or -1 when nothing is selected.
    return rows.empty() ? -1 : rows.front();
}

void TfrmViewer::selectRows(const std::vector<int>& modelRows)
{
    // ClearAndSelect replaces any earlier selection. Model rows that are not shown are skipped by
    // selectionOf.
    lvToDo->selectionModel()->select(FShownRows->selectionOf(modelRows),
                                     QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void TfrmViewer::selectAllRows()
{
    lvToDo->selectAll();
}

void TfrmViewer::clearRowSelection()
{
    lvToDo->clearSelection();
}

bool TfrmViewer::staysOnTop() const
{
    return windowFlags().testFlag(Qt::WindowStaysOnTopHint);
}

void TfrmViewer::setStaysOnTop(bool onTop)
{
    // The command's check mark follows the real stacking, whoever changes it.
    FStayOnTopCommand->setChecked(onTop);
    if (onTop == staysOnTop())
        return;
    const bool wasVisible = isVisible();
    const QRect placement = geometry();
    setWindowFlag(Qt::WindowStaysOnTopHint, onTop);  // hides the window
    // Changing the flag hides the window and may move it, so the geometry is restored, and the
    // window is shown again only if it was visible before.
    setGeometry(placement);
    if (wasVisible)
        show();
}

void TfrmViewer::setTitleStripCaption(const QString& caption)
{
    FCaption->setText(caption);
}

void TfrmViewer::addFallbackMenu(QMenu* extra)
{
    // Extra menus are appended after a separator at the end of the list's context menu, below the
    // Properties item.
    popViewer->addSeparator();
    popViewer->addMenu(extra);
}

// Asked at every load of a list, and the size hints behind it take a while: kept until the fonts
// or the style change.
QSize TfrmViewer::minimumUsableSize() const
{
    // ensurePolished applies the style sheet and fonts before the size hints are read.
    if (!FMinimumUsableSize) {
        ensurePolished();
        // The toolbar folds its overflow into an extension button, so its width does not count.
        const int oneRow = std::max(lvToDo->fontMetrics().height(), lvToDo->iconSize().height()) + 4;
        const int height =
            titleStripHeight + tbViewer->sizeHint().height() + lvToDo->header()->sizeHint().height() + oneRow;
        // expandedTo with width 0 keeps the layout's own minimum width and raises only the height.
        FMinimumUsableSize = layout()->minimumSize().expandedTo(QSize(0, height));
    }
    return *FMinimumUsableSize;
}

void TfrmViewer::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        FMinimumUsableSize.reset();
    QWidget::changeEvent(event);
}

void TfrmViewer::closeEvent(QCloseEvent* event)
{
    // Ignoring the event keeps the widget alive, so it can be shown again later.
    hide();
    event->ignore();
}

bool TfrmViewer::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    const bool isMouseButton = type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease
                               || type == QEvent::MouseButtonDblClick;
    if (watched == Panel1 && (isMouseButton || type == QEvent::MouseMove)) {
        const auto& mouse = static_cast<const QMouseEvent&>(*event);
        if (type == QEvent::MouseButtonPress)
            tbViewerMouseDown(mouse);
        else if (type == QEvent::MouseMove)
            tbViewerMouseMove(mouse);
        else if (type == QEvent::MouseButtonRelease)
            tbViewerMouseUp();
        // Every mouse button and move event on the strip is consumed, double clicks included, so
        // the strip's tooltip widgets never act on them.
        return true;
    }
    if (isMouseButton && lvToDo && watched == lvToDo->viewport()) {
        const auto& mouse = static_cast<const QMouseEvent&>(*event);
        // The list has no use for the middle button besides the openings, which must not move the selection.
        if (mouse.button() == Qt::MiddleButton) {
            if (type == QEvent::MouseButtonPress)
                lvToDoMouseDown(mouse);
            // Both presses and releases of the middle button are consumed, but only the press
            // opens anything.
            return true;
        }
        // Queued, so that the click finishes before the editor opens.
        if (type == QEvent::MouseButtonDblClick && mouse.button() == Qt::LeftButton && firstSelectedRow() >= 0)
            QMetaObject::invokeMethod(this, &TfrmViewer::editRequested, Qt::QueuedConnection);
    }
    return QWidget::eventFilter(watched, event);
}

void TfrmViewer::tbViewerMouseDown(const QMouseEvent& event)
{
    if (event.button() != Qt::LeftButton)
        return;
    FDragging = true;
    // The press point is kept in title-strip coordinates, which serve as the grab point.
    const QPoint at = event.position().toPoint();
    FDragStartX = at.x();
    FDragStartY = at.y();
}

void TfrmViewer::tbViewerMouseMove(const QMouseEvent& event)
{
    if (!FDragging)
        return;
    const QPoint at = event.position().toPoint();
    // The window moves by the cursor's offset from the grab point, which brings the grab point
    // back under the cursor. Example: a grab at (10,5) and a move to (14,8) shift the window by
    // (4,3).
    setGeometry(geometry().translated(at.x() - FDragStartX, at.y() - FDragStartY));
}

void TfrmViewer::tbViewerMouseUp()
{
    // The drag ends on any button's release. Without an ini file, the geometry is simply not
    // stored.
    FDragging = false;
    if (!FDocument.Ini())
        return;
    try {
        storeGeometry();
    } catch (const std::exception& error) {
        // A failed write becomes a warning instead of an exception leaving the event handler.
        ShowWarning(QStringLiteral("zeliToDoSimple"), QString::fromLocal8Bit(error.what()));
    }
}

void TfrmViewer::storeGeometry()
{
    TBigIniFile& ini = *FDocument.Ini();
    const QRect placement = geometry();
    // Four integer keys in the "Viewer" section. UpdateFile then flushes them to disk.
    ini.WriteInteger("Viewer", "Top", placement.top());
    ini.WriteInteger("Viewer", "Left", placement.left());
    ini.WriteInteger("Viewer", "Width", placement.width());
    ini.WriteInteger("Viewer", "Height", placement.height());
    ini.UpdateFile();
    // A short pause after the flush, so that a burst of releases does not rewrite the file back to back.
    std::this_thread::sleep_for(std::chrono::milliseconds(25));
}

void TfrmViewer::ToolButton15Click()
{
    popViewAssociated->popup(QCursor::pos());
}

void TfrmViewer::lvToDoMouseDown(const QMouseEvent& event)
{
    // The file or address comes from the first selected task, not the row under the cursor.
    const int row = firstSelectedRow();
    if (row < 0)
        return;
    // Ctrl is checked first, so with Ctrl and Alt held together the file is opened.
    if (event.modifiers().testFlag(Qt::ControlModifier))
        openAssociatedFile(row);
    else if (event.modifiers().testFlag(Qt::AltModifier))
        openAssociatedURL(row);
}

void TfrmViewer::openAssociatedFile(int row)
{
    // The path is read from the task's own section. A path that is neither an existing file nor an
    // existing folder is ignored without a message.
    const QString path = FDocument.ReadText(FDocument.Model().at(row).section, "AssociatedFile", QString());
    if (!FileExists(path) && !DirectoryExists(path))
        return;
    if (AskYesNo(QStringLiteral("Okay to open [") + ExtractFileName(path) + QStringLiteral("] file?")) == mrYes)
        OpenDocument(path);
}

void TfrmViewer::openAssociatedURL(int row)
{
    const QString url = FDocument.ReadText(FDocument.Model().at(row).section, "AssociatedURL", QString());
    if (IsBlank(url))
        return;
    // An empty result from WebAddressOrWarn ends the call. The question then shows the stored
    // text, while the address opened is the one WebAddressOrWarn returned.
    const QString safe = WebAddressOrWarn(url);
    if (safe.isEmpty())
        return;
    if (AskYesNo(QStringLiteral("Okay to open [") + url + QStringLiteral("] ?")) == mrYes)
        OpenUrl(safe);
}

void TfrmViewer::actSelectDeleteCompleteExecute()
{
    clearRowSelection();
    std::vector<int> ticked;
    // Rows are gathered in list order, so the selection covers exactly the complete tasks when
    // deleteSelectedRequested is emitted.
    for (const int row : rowsInListOrder())
        if (FDocument.Model().isComplete(row))
            ticked.push_back(row);
    selectRows(ticked);
    emit deleteSelectedRequested();
}
