/*
 * Declares the object whose methods the task actions call. It keeps references to the document and
 * the viewer and owns neither, so both must outlive it.
 */
#pragma once

#include <QObject>

#include <string>

class TaskDocument;
class TfrmDLGToDo;
class TfrmViewer;

// The commands that change or open the tasks of the open list.
class TTaskCommands : public QObject {
    Q_OBJECT
public:
    TTaskCommands(TaskDocument& document, TfrmViewer& viewer, QObject* parent = nullptr);

    void actTaskAddExecute();
    void actTaskEditExecute();
    void actTaskDeleteExecute();
    void actToolsSelectAllExecute();
    void actTaskViewAssociatedURLExecute();
    void actTaskViewAssociatedFileExecute();
    void actTaskViewAssociatedFileFolderExecute();

private:
    void LoadEditor(TfrmDLGToDo& editor, int row);
    void WriteTask(const std::string& section, const TfrmDLGToDo& editor);
    // Returns the named text field of the first selected task, or an empty string when nothing is
    // selected.
    QString FirstSelectedValue(const std::string& key);
    void SaveDocument();

    TaskDocument& FDocument;
    TfrmViewer& FViewer;
};
