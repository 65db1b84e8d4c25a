#pragma once

#include "TaskListModel.h"
#include "uBackupCopier.h"
#include "uBigIni.h"
#include "uDateText.h"
#include "uPriority.h"
#include "uTaskNames.h"

#include <QRect>
#include <QSize>
#include <QString>

#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What the open document needs from the main form: the viewer window, the tray and the desktop.
class DocumentView {
public:
    virtual ~DocumentView() = default;
    virtual QRect viewerGeometry() const = 0;  // x = Left, y = Top, width, height
    virtual void setViewerGeometry(const QRect& geometry) = 0;
    virtual bool viewerVisible() const = 0;
    virtual void setViewerVisible(bool visible) = 0;
    virtual bool viewerStaysOnTop() const = 0;
    virtual void setViewerStaysOnTop(bool onTop) = 0;  // also sets actViewStayOnTop's check mark
    virtual int columnCount() const = 0;
    virtual int columnWidth(int column) const = 0;
    virtual void setColumnWidth(int column, int width) = 0;
    virtual std::vector<int> rowsInListOrder() const = 0;  // model rows in the list's current display order
    virtual void showCurrentFile() = 0;                  // captions, tray hint, tray icon
    virtual void notify(const QString& message) = 0;     // balloon; the document has already checked DoNotifier
    virtual QSize screenSize() const = 0;                // the primary screen, to centre the viewer on New
    virtual QString currentUserName() const = 0;         // CreatedBy of a new document
};

// The open task list: the INI document, its rows, its file and the main form's document state.
// The rows own the tasks' Complete keys and the Content index: SaveFile writes those from the rows
// (only what changed since the document last held them), so other code changes them through the
// model, never through Ini().
// An operation that fails on a file throws std::exception whose what() names the path and the
// operating system's reason. LoadFile, NewFile and SaveAs then leave the open document, the rows
// and the current file as they were; a failed SaveFile keeps everything in memory and the next save
// writes it. A failure to update the recent-files list is raised after the operation has finished.
class TaskDocument {
public:
    TaskDocument(DocumentView& view, QString settingsFile, QString blackboxDir);

    TaskListModel& Model();
    TBigIniFile* Ini();  // FDocument, null until the first load
    const QString& CurrentFile() const;
    void SetCurrentFile(const QString& fileName);
    bool DoNotifier() const;
    void SetDoNotifier(bool doNotifier);
    bool StayOnTop() const;
    void SetStayOnTop(bool stayOnTop);
    QRect ViewerFields() const;  // FViewerLeft/Top/Width/Height as x, y, width, height
    void SetViewerFields(const QRect& fields);

    void LoadFile(const QString& fileName);
    void SaveFile(const QString& fileName);
    void NewFile(const QString& fileName);  // after the dialog: header, empty list, viewer centred
    void SaveAs(const QString& fileName);   // after the dialog: copy of the current file, then LoadFile
    void CopyToBlackbox();                  // silent
    void Notify(const QString& message);

    // Values typed by the user go through these (see uValueCodec.h). Without an open document
    // the reads give the default and the writes open the current file first.
    QString ReadText(const std::string& section, const std::string& key, const QString& def);
    void WriteText(const std::string& section, const std::string& key, const QString& value);
    std::string ReadValue(const std::string& section, const std::string& key, const std::string& def);
    void WriteValue(const std::string& section, const std::string& key, std::string_view value);

private:
    // What the open document is known to hold of the rows, so that a save writes only what changed.
    struct StoredRows {
        uint64_t layoutRevision = 0;                   // every row's Complete is stored as of this layout
        std::optional<std::vector<int>> contentOrder;  // Content was written from these rows in this order
    };

    std::unique_ptr<TBigIniFile> OpenReplacement(const QString& fileName);
    void ReplaceDocument(std::unique_ptr<TBigIniFile> document);
    TBigIniFile& EnsureDocument(const QString& fileName);
    std::exception_ptr UpdateRecentList();
    void FillRows();
    TaskRows ReadRows(bool& completeStored, bool& contentAsWritten);
    void AppendRow(std::string_view section, std::span<const std::optional<std::string_view>> values,
                   TaskRows& rows, bool& completeStored);
    void ApplyViewerSettings();
    int32_t ReadPixels(const std::string& key, int32_t def);
    std::vector<int> RowsInListOrder() const;
    void WriteListState();
    void WriteComplete(const std::vector<int>& rows);
    void WriteContent(const std::vector<int>& order);
    void ArrangeTaskSections(const std::vector<int>& order);
    std::vector<std::string_view> SectionsOf(const std::vector<int>& rows) const;
    void CentreViewer();

    DocumentView& FView;
    const QString FSettingsFile;
    const QString FBlackboxDir;
    TaskListModel FModel;
    std::unique_ptr<TBigIniFile> FDocument;
    QString FCurrentFile;
    bool FDoNotifier = false;
    bool FStayOnTop = false;
    QRect FViewerFields;
    TBackupCopier FBlackbox;
    std::optional<StoredRows> FStoredRows;  // none: the document may differ from the rows
    bool FSectionsArranged = false;         // the task sections were put in list order since the load
};
