#pragma once

#include <QString>

class QWidget;

struct FileDialogRequest {
    QString caption;
    QString folder;
    QString filter;         // Qt syntax: "Simple To Do File (*.zeliToDoSimple)"
    QString defaultSuffix;  // without the dot; added when the typed name has no extension
    bool confirmOverwrite = false;
    bool mustExist = false;  // an open that only takes existing files
};

// Both return "" when the user cancels.
QString ChooseOpenFile(QWidget* parent, const FileDialogRequest& request);
QString ChooseSaveFile(QWidget* parent, const FileDialogRequest& request);

// Tests: the next Choose* call returns this answer without showing a dialog, and the request it got is kept.
void SetNextFileDialogAnswer(const QString& answer);
FileDialogRequest LastFileDialogRequest();
