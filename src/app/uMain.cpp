/*
 * The program's hidden main form. On creation it sets up the data folder, settings file and
 * Blackbox folder, then makes the task document with itself as the document's view. It reads the
 * last list and folder from the settings, builds the shared commands, the viewer, the task
 * commands and the tray, and then loads the list. Commands are wired to its own handlers or to
 * TTaskCommands, and the document reaches the viewer's geometry, columns and titles only through
 * the DocumentView overrides at the end. Every way of closing ends in FormClose, which runs once,
 * stores the settings and the list, and reports failures.
 */
#include "uMain.h"

#include "uAbout.h"
#include "uAsk.h"
#include "uBigIni.h"
#include "uByteText.h"
#include "uDLGProperties.h"
#include "uFileDialog.h"
#include "uGuarded.h"
#include "uPlatform.h"
#include "uPriority.h"
#include "uRecentMenu.h"
#include "uReportExport.h"
#include "uShellOpen.h"
#include "uTaskCommands.h"
#include "uTray.h"
#include "uViewer.h"
#include "uViewerPlacement.h"
#include "uWarning.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QMenu>
#include <QScreen>
#include <QSessionManager>
#include <QTreeView>

#include <cstdio>
#include <exception>

namespace {

const QString documentFilter = QStringLiteral("Simple To Do File (*.zeliToDoSimple)");
const QString documentSuffix = QStringLiteral("zeliToDoSimple");
const QString applicationTitle = QStringLiteral("zeliToDoSimple");

// TBigIniFile receives file names in the local 8-bit encoding that QFile uses for file names.
std::string LocalPath(const QString& path)
{
    return QFile::encodeName(path).toStdString();
}

// A list named on the command line is kept with its full path, so that the recent list and the next
// start find it again whatever the current folder is then.
QString AbsolutePath(const QString& path)
{
    // An empty path stays empty instead of becoming the current folder.
    return path.isEmpty() ? path : QDir::current().absoluteFilePath(path);
}

} // namespace

TfrmMain::TfrmMain(const QStringList& arguments)
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("zeliTask"));
    FormCreate(arguments);
}

TfrmMain::~TfrmMain()
{
    // The viewer refers to the document; it goes first.
    delete frmViewer;
    frmViewer = nullptr;
}

TaskDocument& TfrmMain::Document()
{
    // Valid only after construction; FDocument is set in FormCreate.
    return *FDocument;
}

TfrmViewer& TfrmMain::Viewer()
{
    return *frmViewer;
}

TTray& TfrmMain::Tray()
{
    return *FTray;
}

const TCommands& TfrmMain::Commands() const
{
    return FCommands;
}

const QString& TfrmMain::SettingsFile() const
{
    return FSettingsFile;
}

const QString& TfrmMain::BlackboxDir() const
{
    return FBlackboxDir;
}

const QString& TfrmMain::LastDir() const
{
    return FLastDir;
}

void TfrmMain::FormCreate(const QStringList& arguments)
{
    // ForceDirectories creates the data folder and its Blackbox folder before the document is
    // given them.
    const QString applicationFolder = AddTrailingBackslash(AppDataFolder(QStringLiteral("AppData")))
                                      + QStringLiteral("zeliToDoSimple/");
    FBlackboxDir = applicationFolder + QStringLiteral("Blackbox/");
    ForceDirectories(applicationFolder);
    ForceDirectories(FBlackboxDir);
    FSettingsFile = applicationFolder + QStringLiteral("Wrenlow.cfg");

    // The document is made first, because the viewer, the task commands and the tray are all built
    // on it.
    FDocument = std::make_unique<TaskDocument>(static_cast<DocumentView&>(*this), FSettingsFile, FBlackboxDir);
    ReadSettings();

    FCommands = CreateCommands(this);
    frmViewer = new TfrmViewer(FCommands, *FDocument);
    FTaskCommands = new TTaskCommands(*FDocument, *frmViewer, this);
    // The tray asks for the current file through a callback, so it sees the document's present
    // file rather than the one current at creation.
    FTray = new TTray(FCommands, frmViewer->actSelectDeleteComplete, FSettingsFile,
                      [this] { return FDocument->CurrentFile(); }, this);
    ConnectCommands();
    ConnectSession();
    frmViewer->show();
    // Checks the tray once now; later changes arrive through availabilityChanged.
    ShowNoTrayFallback(FTray->Available());

    // A list on the command line replaces the last file from the settings and is made absolute
    // first; either way exactly one load runs.
    if (!arguments.isEmpty())
        FDocument->SetCurrentFile(AbsolutePath(arguments.constFirst()));
    LoadFile(FDocument->CurrentFile());
}

void TfrmMain::ReadSettings()
{
    // The default is the settings file with its extension changed to .zeliToDo. It is used when
    // the settings lack LastFile or cannot be read.
    QString lastFile = ChangeFileExt(FSettingsFile, QStringLiteral(".zeliToDo"));
    try {
        TBigIniFile settings(LocalPath(FSettingsFile));
        lastFile = TextFromBytes(settings.ReadString("Options", "LastFile", BytesFromText(lastFile)));
        FLastDir = AddTrailingBackslash(TextFromBytes(settings.ReadString("Options", "LastDir", "")));
    } catch (const std::exception& error) {
        ShowWarning(applicationTitle, QString::fromLocal8Bit(error.what()));
    }
    FDocument->SetCurrentFile(lastFile);
}

void TfrmMain::WriteSettings()
{
    // Unlike ReadSettings, this lets failures reach the caller: RunGuarded at the session save,
    // and the per-step catch in FormClose.
    TBigIniFile settings(LocalPath(FSettingsFile));
    settings.WriteString("Options", "LastFile", BytesFromText(FDocument->CurrentFile()));
    settings.WriteString("Options", "LastDir", BytesFromText(AddTrailingBackslash(FLastDir)));
    settings.UpdateFile();
}

void TfrmMain::ConnectCommands()
{
    const TCommands& c = FCommands;
    connect(c.actApplicationExit, &QAction::triggered, this, &TfrmMain::actApplicationExitExecute);
    connect(c.actApplicationSettings, &QAction::triggered, this, &TfrmMain::actApplicationSettingsExecute);
    connect(c.actFileNew, &QAction::triggered, this, &TfrmMain::actFileNewExecute);
    connect(c.actFileOpen, &QAction::triggered, this, &TfrmMain::actFileOpenExecute);
    connect(c.actFileSave, &QAction::triggered, this, &TfrmMain::actFileSaveExecute);
    connect(c.actFileSaveAs, &QAction::triggered, this, &TfrmMain::actFileSaveAsExecute);
    connect(c.actFileProperties, &QAction::triggered, this, &TfrmMain::actFilePropertiesExecute);
    connect(c.actFileExportDetails, &QAction::triggered, this, [this] { ExportReport(int(ReportKind::Details)); });
    connect(c.actFileExportProgressReport, &QAction::triggered, this,
            [this] { ExportReport(int(ReportKind::Progress)); });
    connect(c.actFileExportToHTMLList, &QAction::triggered, this, [this] { ExportReport(int(ReportKind::List)); });
    connect(c.actViewToggle, &QAction::triggered, this, &TfrmMain::actViewToggleExecute);
    connect(c.actViewStayOnTop, &QAction::triggered, this, &TfrmMain::actViewStayOnTopExecute);
    connect(c.actToolsViewBlackBox, &QAction::triggered, this, &TfrmMain::actToolsViewBlackBoxExecute);
    connect(c.actHelpAbout, &QAction::triggered, this, &TfrmMain::actHelpAboutExecute);

    TTaskCommands* tasks = FTaskCommands;
    connect(c.actTaskAdd, &QAction::triggered, tasks, &TTaskCommands::actTaskAddExecute);
    connect(c.actTaskEdit, &QAction::triggered, tasks, &TTaskCommands::actTaskEditExecute);
    connect(c.actTaskDelete, &QAction::triggered, tasks, &TTaskCommands::actTaskDeleteExecute);
    connect(c.actToolsSelectAll, &QAction::triggered, tasks, &TTaskCommands::actToolsSelectAllExecute);
    connect(c.actTaskViewAssociatedURL, &QAction::triggered, tasks,
            &TTaskCommands::actTaskViewAssociatedURLExecute);
    connect(c.actTaskViewAssociatedFile, &QAction::triggered, tasks,
            &TTaskCommands::actTaskViewAssociatedFileExecute);
    connect(c.actTaskViewAssociatedFileFolder, &QAction::triggered, tasks,
            &TTaskCommands::actTaskViewAssociatedFileFolderExecute);

    // Clicking the list saves the current file.
    connect(frmViewer, &TfrmViewer::listClicked, this, [this] { SaveFile(FDocument->CurrentFile()); });
    connect(frmViewer, &TfrmViewer::editRequested, tasks, &TTaskCommands::actTaskEditExecute);
    connect(frmViewer, &TfrmViewer::deleteSelectedRequested, tasks, &TTaskCommands::actTaskDeleteExecute);
    connect(frmViewer, &TfrmViewer::closeButtonClicked, this, &TfrmMain::actViewToggleExecute);
    connect(FTray, &TTray::availabilityChanged, this, &TfrmMain::ShowNoTrayFallback);
}

void TfrmMain::ConnectSession()
{
    // The session manager may still cancel the log-out after asking us to save, so only save here;
    // the quit that follows runs the whole close.
    connect(qApp, &QGuiApplication::commitDataRequest, this, [this](QSessionManager&) {
        RunGuarded([this] {
            WriteSettings();
            SaveFile(FDocument->CurrentFile());
        });
    });
    // At quit nobody may be there to see a dialog, so close failures go to standard error.
    // FormClose does nothing if the close has already run.
    connect(qApp, &QCoreApplication::aboutToQuit, this, [this] {
        SetCloseReporting(CloseReporting::StandardError);
        FormClose();
    });
}

void TfrmMain::ShowNoTrayFallback(bool trayAvailable)
{
    // Built at most once: FNoTrayMenu stays set after the first call, so a tray that comes and
    // goes does not add a second menu.
    if (trayAvailable || FNoTrayMenu)
        return;
    // Without a tray the viewer is the only way in: it offers what only the tray menu has.
    FNoTrayMenu = new QMenu(this);
    auto* recent = new TRecentMenu(FSettingsFile, [this] { return FDocument->CurrentFile(); }, FNoTrayMenu);
    FNoTrayMenu->addMenu(recent);
    FNoTrayMenu->addActions({FCommands.actToolsViewBlackBox, FCommands.actHelpAbout});
    FNoTrayMenu->addSeparator();
    FNoTrayMenu->addAction(FCommands.actApplicationExit);
    // The recent menu is rebuilt each time the viewer's popup menu opens, so it lists the files as
    // they are then.
    connect(frmViewer->popViewer, &QMenu::aboutToShow, recent, &TRecentMenu::Rebuild);
    frmViewer->addFallbackMenu(FNoTrayMenu);
    frmViewer->show();
}

void TfrmMain::LoadFile(const QString& fileName)
{
    // A load or save failure is shown, and the document stays as it is in memory.
    RunGuarded([&] { FDocument->LoadFile(fileName); });
}

void TfrmMain::SaveFile(const QString& fileName)
{
    RunGuarded([&] { FDocument->SaveFile(fileName); });
}

void TfrmMain::SetCloseReporting(CloseReporting reporting)
{
    FCloseReporting = reporting;
}

void TfrmMain::closeEvent(QCloseEvent* event)
{
    // FormClose runs before the event is accepted. A failure is reported but does not stop the
    // close.
    FormClose();
    event->accept();
    // quit() first asks every shown window to close and gives up at the viewer, which only hides itself;
    // the tray icon's window would then stay open and the program would keep running.
    frmViewer->hide();
    QCoreApplication::quit();
}

void TfrmMain::FormClose()
{
    // Stops a second run when both closeEvent and aboutToQuit get here.
    if (FClosed)
        return;
    FClosed = true;
    // The settings go first, so that a failing list save cannot keep them from being stored;
    // a failure of either is still told, since the user may lose work otherwise.
    QStringList failures;
    for (const auto& step : {std::function<void()>([this] { WriteSettings(); }),
                             std::function<void()>([this] { FDocument->SaveFile(FDocument->CurrentFile()); })}) {
        // Each step has its own try, so a settings failure does not skip the list save.
        try {
            step();
        } catch (const std::exception& error) {
            failures.append(QString::fromLocal8Bit(error.what()));
        }
    }
    if (failures.isEmpty())
        return;
    if (FCloseReporting == CloseReporting::Dialog)
        ShowWarning(applicationTitle, failures.join(QLatin1Char('\n')));
    else
        std::fprintf(stderr, "%s\n", qPrintable(failures.join(QLatin1Char('\n'))));
}

void TfrmMain::actApplicationExitExecute()
{
    // Goes through closeEvent, which saves and then quits.
    close();
}

void TfrmMain::actApplicationSettingsExecute()
{
    ShowWarning(QStringLiteral("zeliToDo - Simple"),
                QStringLiteral("There are currently no configuration settings for this application!"));
}

QString TfrmMain::ChooseDocumentToSave()
{
    const QString folder = AddTrailingBackslash(FLastDir);
    // The last folder is created when missing, so the dialog can open in it.
    CreateDir(folder);
    // No overwrite confirmation is asked, and the .zeliToDoSimple suffix is added to a name typed
    // without an extension.
    return ChooseSaveFile(frmViewer, {QString(), folder, documentFilter, documentSuffix, false});
}

void TfrmMain::RememberFolderOf(const QString& fileName)
{
    FLastDir = AddTrailingBackslash(ExtractFileFolder(fileName));
}

void TfrmMain::actFileNewExecute()
{
    const QString chosen = ChooseDocumentToSave();
    if (chosen.isEmpty())
        return;
    RememberFolderOf(chosen);
    RunGuarded([&] { FDocument->NewFile(chosen); });
}

void TfrmMain::actFileOpenExecute()
{
    const QString folder = AddTrailingBackslash(FLastDir);
    CreateDir(folder);
    const QString chosen = ChooseOpenFile(frmViewer, {QString(), folder, documentFilter, QString(), false});
    if (chosen.isEmpty())
        return;
    RememberFolderOf(chosen);
    LoadFile(chosen);
}

void TfrmMain::actFileSaveExecute()
{
    SaveFile(FDocument->CurrentFile());
}

void TfrmMain::actFileSaveAsExecute()
{
    const QString chosen = ChooseDocumentToSave();
    // Save As does nothing while the document has no current file, even after a name was chosen.
    if (chosen.isEmpty() || FDocument->CurrentFile().isEmpty())
        return;
    RememberFolderOf(chosen);
    RunGuarded([&] { FDocument->SaveAs(chosen); });
}

void TfrmMain::actFilePropertiesExecute()
{
    RunPropertiesDialog(*FDocument, *frmViewer, this);
}

void TfrmMain::ExportReport(int kind)
{
    const auto reportKind = ReportKind(kind);
    // A details export with nothing selected first selects every row, so it covers the whole list;
    // the selection stays changed afterwards.
    if (reportKind == ReportKind::Details && frmViewer->selectedRowsInListOrder().empty())
        frmViewer->selectAllRows();
    // Details use only the selected rows, while the list and progress reports use every row. Both
    // keep the viewer's display order, e.g. model rows shown as 3, 0, 1 are exported in that
    // order.
    const std::vector<int> rows = reportKind == ReportKind::Details ? frmViewer->selectedRowsInListOrder()
                                                                    : frmViewer->rowsInListOrder();
    std::vector<ReportRow> reportRows;
    reportRows.reserve(rows.size());
    for (const int row : rows) {
        // Each model row becomes its completion flag, priority text, section and title in the
        // report.
        const TaskRow& task = FDocument->Model().at(row);
        reportRows.push_back({task.complete, PriorityText(task.priority), task.section, task.title});
    }
    ::ExportReport(frmViewer, reportKind, *FDocument, reportRows, FLastDir);
}

void TfrmMain::actViewToggleExecute()
{
    // When the document has its settings open, the viewer first moves to the stored Left and Top;
    // a missing key keeps the current coordinate.
    if (TBigIniFile* ini = FDocument->Ini()) {
        const QRect current = frmViewer->geometry();
        frmViewer->move(ini->ReadInteger("Viewer", "Left", current.x()), ini->ReadInteger("Viewer", "Top", current.y()));
    }
    ToggleViewerVisibility();
    SaveFile(FDocument->CurrentFile());
}

void TfrmMain::ToggleViewerVisibility()
{
    if (FTray->Available()) {
        frmViewer->setVisible(!frmViewer->isVisible());
        return;
    }
    // Hidden without a tray, the viewer could not be brought back: it is minimised instead.
    if (frmViewer->isVisible() && !frmViewer->isMinimized())
        frmViewer->showMinimized();
    else
        frmViewer->showNormal();
}

void TfrmMain::actViewStayOnTopExecute()
{
    setViewerStaysOnTop(!frmViewer->staysOnTop());
}

void TfrmMain::actToolsViewBlackBoxExecute()
{
    OpenDocument(FBlackboxDir);
}

void TfrmMain::actHelpAboutExecute()
{
    RunAboutDialog(frmViewer);
}

QRect TfrmMain::viewerGeometry() const
{
    return frmViewer->geometry();
}

void TfrmMain::setViewerGeometry(const QRect& geometry)
{
    // A stored geometry passes through PlacementOnScreen, with the viewer's minimum usable size,
    // before it is applied.
    frmViewer->setGeometry(PlacementOnScreen(geometry, frmViewer->minimumUsableSize()));
}

bool TfrmMain::viewerVisible() const
{
    return frmViewer->isVisible();
}

void TfrmMain::setViewerVisible(bool visible)
{
    // Without a tray the viewer stays shown even when the document asks to hide it, since nothing
    // else could show it again.
    frmViewer->setVisible(visible || !FTray->Available());
}

bool TfrmMain::viewerStaysOnTop() const
{
    return frmViewer->staysOnTop();
}

void TfrmMain::setViewerStaysOnTop(bool onTop)
{
    frmViewer->setStaysOnTop(onTop);
    // Keeps the menu check in step with the window, whether the change came from the command or
    // from the document.
    FCommands.actViewStayOnTop->setChecked(onTop);
}

int TfrmMain::columnCount() const
{
    return frmViewer->lvToDo->header()->count();
}

int TfrmMain::columnWidth(int column) const
{
    return frmViewer->lvToDo->columnWidth(column);
}

// The header lays itself out again on every resize, even to the same width.
void TfrmMain::setColumnWidth(int column, int width)
{
    if (columnWidth(column) != width)
        frmViewer->lvToDo->setColumnWidth(column, width);
}

std::vector<int> TfrmMain::rowsInListOrder() const
{
    return frmViewer->rowsInListOrder();
}

void TfrmMain::showCurrentFile()
{
    // The window titles show the file name with its extension, while the title strip shows it
    // without, e.g. "Work.zeliToDoSimple" and "Work".
    const QString name = ExtractFileName(FDocument->CurrentFile());
    setWindowTitle(name);
    frmViewer->setWindowTitle(name);
    frmViewer->setTitleStripCaption(ChangeFileExt(name, QString()));
    FTray->ShowCurrentFile(FDocument->CurrentFile());
}

void TfrmMain::notify(const QString& message)
{
    // Tray messages are titled with the current file's name without its extension.
    FTray->ShowMessage(ChangeFileExt(ExtractFileName(FDocument->CurrentFile()), QString()), message);
}

QSize TfrmMain::screenSize() const
{
    // The primary screen's full size, not its available area.
    return QGuiApplication::primaryScreen()->size();
}

QString TfrmMain::currentUserName() const
{
    return CurrentUserName();
}
