#pragma once

#include "TaskDocument.h"
#include "uCommands.h"

#include <QStringList>
#include <QWidget>

#include <memory>

class QMenu;
class TfrmViewer;
class TTray;
class TTaskCommands;

// The hidden hub of the program: it owns the commands, the tray, the viewer window and the open document,
// and it is never shown. Closing it (Exit, end of session, SIGTERM) stores the settings and the list.
class TfrmMain : public QWidget, private DocumentView {
    Q_OBJECT
public:
    // `arguments` are the program's own (Qt's options already taken out), without the program name.
    explicit TfrmMain(const QStringList& arguments);
    ~TfrmMain() override;

    TaskDocument& Document();
    TfrmViewer& Viewer();
    TTray& Tray();
    const TCommands& Commands() const;
    const QString& SettingsFile() const;
    const QString& BlackboxDir() const;
    const QString& LastDir() const;

    void LoadFile(const QString& fileName);
    void SaveFile(const QString& fileName);
    void FormClose();

    // How a failure of the close is told: a dialog while the user is there, standard error otherwise.
    enum class CloseReporting { Dialog, StandardError };
    void SetCloseReporting(CloseReporting reporting);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void FormCreate(const QStringList& arguments);
    void ReadSettings();
    void WriteSettings();
    void ConnectCommands();
    void ConnectSession();
    void ShowNoTrayFallback(bool trayAvailable);

    void actApplicationExitExecute();
    void actApplicationSettingsExecute();
    void actFileNewExecute();
    void actFileOpenExecute();
    void actFileSaveExecute();
    void actFileSaveAsExecute();
    void actFilePropertiesExecute();
    void actViewToggleExecute();
    void actViewStayOnTopExecute();
    void actToolsViewBlackBoxExecute();
    void actHelpAboutExecute();
    void ExportReport(int kind);

    QString ChooseDocumentToSave();
    void RememberFolderOf(const QString& fileName);
    void ToggleViewerVisibility();

    // DocumentView
    QRect viewerGeometry() const override;
    void setViewerGeometry(const QRect& geometry) override;
    bool viewerVisible() const override;
    void setViewerVisible(bool visible) override;
    bool viewerStaysOnTop() const override;
    void setViewerStaysOnTop(bool onTop) override;
    int columnCount() const override;
    int columnWidth(int column) const override;
    void setColumnWidth(int column, int width) override;
    std::vector<int> rowsInListOrder() const override;
    void showCurrentFile() override;
    void notify(const QString& message) override;
    QSize screenSize() const override;
    QString currentUserName() const override;

    QString FSettingsFile;
    QString FBlackboxDir;
    QString FLastDir;
    TCommands FCommands;
    std::unique_ptr<TaskDocument> FDocument;
    TfrmViewer* frmViewer = nullptr;
    TTray* FTray = nullptr;
    TTaskCommands* FTaskCommands = nullptr;
    QMenu* FNoTrayMenu = nullptr;
    CloseReporting FCloseReporting = CloseReporting::Dialog;
    bool FClosed = false;
};
