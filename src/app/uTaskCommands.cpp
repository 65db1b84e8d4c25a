/*
 * Carries out the task commands on the open list. Each command reads the viewer's selection, then
 * edits through the to-do dialog or asks for confirmation, updates the table model and writes the
 * task's fields into its section of the document's ini data before saving. Add and edit keep one
 * order: the model row first, then the ini fields and UpdateFile inside RunGuarded, then
 * SaveDocument only when RunGuarded returns true. The view commands read one field of the first
 * selected task and hand it to the desktop.
 */
#include "uTaskCommands.h"

#include "TaskDocument.h"
#include "uAsk.h"
#include "uDLGToDo.h"
#include "uGuarded.h"
#include "uModalResult.h"
#include "uPlatform.h"
#include "uPriority.h"
#include "uShellOpen.h"
#include "uViewer.h"
#include "uWebAddressCheck.h"

#include <QDateTime>

namespace {

QString NewTaskTitle()
{
    return QStringLiteral("To Do - ") + DateTimeText(QDateTime::currentDateTime());
}

} // namespace

TTaskCommands::TTaskCommands(TaskDocument& document, TfrmViewer& viewer, QObject* parent)
    : QObject(parent)
    , FDocument(document)
    , FViewer(viewer)
{
}

void TTaskCommands::actTaskAddExecute()
{
    // With no open file there is nowhere to save a task, so the command does nothing.
    if (FDocument.CurrentFile().isEmpty())
        return;
    TfrmDLGToDo editor;
    editor.setTitle(NewTaskTitle());
    if (editor.Execute() != mrOk)
        return;
    const std::string section = NewTaskSectionName();
    // The new row carries the fresh section name, whose keys WriteTask then fills in the ini data.
    FDocument.Model().appendRow({section, editor.title(), editor.complete(), editor.priorityIndex()});
    if (!RunGuarded([&] { WriteTask(section, editor); }))
        return;
    SaveDocument();
    FDocument.Notify(QStringLiteral("Task Added!"));
}

void TTaskCommands::actTaskEditExecute()
{
    const int row = FViewer.firstSelectedRow();
    if (FDocument.CurrentFile().isEmpty() || row < 0)
        return;
    TfrmDLGToDo editor;
    LoadEditor(editor, row);
    if (editor.Execute() != mrOk)
        return;
    // The row keeps its section, so WriteTask overwrites the same keys instead of creating a
    // second task.
    const std::string section(FDocument.Model().section(row));
    FDocument.Model().updateRow(row, {section, editor.title(), editor.complete(), editor.priorityIndex()});
    if (RunGuarded([&] { WriteTask(section, editor); }))
        SaveDocument();
}

void TTaskCommands::LoadEditor(TfrmDLGToDo& editor, int row)
{
    const TaskRow& task = FDocument.Model().at(row);
    TBigIniFile* ini = FDocument.Ini();
    editor.setTitle(FDocument.ReadText(task.section, "Title", NewTaskTitle()));
    editor.setComplete(task.complete);
    editor.setNotes(FDocument.ReadText(task.section, "Notes", QString()));
    // Without ini data the numeric fields fall back to 0 and defaultPriority, just as the text
    // fields fall back to the defaults passed to ReadText.
    editor.setProgress(ini ? ini->ReadInteger(task.section, "Progress", 0) : 0);
    editor.setPriorityIndex(ini ? ini->ReadInteger(task.section, "Priority", defaultPriority) : defaultPriority);
    editor.setUrl(FDocument.ReadText(task.section, "AssociatedURL", QStringLiteral("http://")));
    editor.setFile(FDocument.ReadText(task.section, "AssociatedFile", QString()));
}

void TTaskCommands::WriteTask(const std::string& section, const TfrmDLGToDo& editor)
{
    FDocument.WriteText(section, "Title", editor.title());
    TBigIniFile& ini = *FDocument.Ini();
    ini.WriteBool(section, "Complete", editor.complete());
    FDocument.WriteText(section, "Notes", editor.notes());
    ini.WriteInteger(section, "Progress", editor.progress());
    ini.WriteInteger(section, "Priority", editor.priorityIndex());
    FDocument.WriteText(section, "AssociatedURL", editor.url());
    FDocument.WriteText(section, "AssociatedFile", editor.file());
    ini.UpdateFile();
}

void TTaskCommands::SaveDocument()
{
    RunGuarded([this] { FDocument.SaveFile(FDocument.CurrentFile()); });
}

void TTaskCommands::actTaskDeleteExecute()
{
    // Rows come in list order for removeRowsAt; an empty selection returns before the question is
    // asked.
    const std::vector<int> selected = FViewer.selectedRowsInListOrder();
    if (selected.empty())
        return;
    if (AskYesNo(QStringLiteral("Okay to continue, this will remove items?")) != mrYes)
        return;
    FDocument.Model().removeRowsAt(selected);
    SaveDocument();
}

void TTaskCommands::actToolsSelectAllExecute()
{
    FViewer.selectAllRows();
}

QString TTaskCommands::FirstSelectedValue(const std::string& key)
{
    const int row = FViewer.firstSelectedRow();
    if (row < 0)
        return {};
    return FDocument.ReadText(std::string(FDocument.Model().section(row)), key, QString());
}

void TTaskCommands::actTaskViewAssociatedURLExecute()
{
    const QString url = FirstSelectedValue("AssociatedURL");
    if (url.isEmpty() || url.toLower() == QLatin1String("http://"))
        return;
    // An empty result from WebAddressOrWarn stops the open.
    const QString address = WebAddressOrWarn(url);
    if (!address.isEmpty())
        OpenUrl(address);
}

void TTaskCommands::actTaskViewAssociatedFileExecute()
{
    const QString path = FirstSelectedValue("AssociatedFile");
    if (FileExists(path) || DirectoryExists(path))
        OpenDocument(path);
}

void TTaskCommands::actTaskViewAssociatedFileFolderExecute()
{
    // For "/data/notes.txt" this gives "/data/". An empty or slash-free value gives an empty
    // string, which fails DirectoryExists.
    const QString folder = AddTrailingBackslash(ExtractFileFolder(FirstSelectedValue("AssociatedFile")));
    if (DirectoryExists(folder))
        OpenDocument(folder);
}
