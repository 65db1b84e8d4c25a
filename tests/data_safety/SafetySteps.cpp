/*
 * Produces the lists and the repeatable per-save changes the data-safety tests drive: a generated
 * starting list, a change chosen by step number, and a prediction of a save's result made by
 * redoing the step on a scratch copy. Each change picks its task row from the step number and the
 * row count alone, so the same step on the same list gives the same result.
 */
#include "SafetySteps.h"

#include <QTemporaryDir>

#include <cstdio>

namespace {

// Deletions stop while the list holds this many tasks or fewer, and an add is done instead.
constexpr int minimumTasks = 8;

std::string TaskSection(int number)
{
    char name[64];
    // The number is zero-padded into the last 12 digits, e.g. 7 gives
    // {5AFE0000-0000-0000-0000-000000000007}.
    std::snprintf(name, sizeof name, "{5AFE0000-0000-0000-0000-%012d}", number);
    return name;
}

void AddTask(SafetyDocument& open, int step)
{
    // Added tasks are numbered from 1000000 up, so their sections stay apart from generated tasks
    // 1..N in any list of fewer than a million tasks.
    const std::string section = TaskSection(1000000 + step);
    const QString title = QStringLiteral("Added at save %1").arg(step);
    open.document.WriteText(section, "Title", title);
    open.document.WriteText(section, "Notes", QStringLiteral("First line\nsecond line of save %1").arg(step));
    open.document.Ini()->WriteInteger(section, "Progress", step % 101);
    open.document.Ini()->WriteInteger(section, "Priority", step % 6);
    open.document.WriteText(section, "AssociatedURL", QStringLiteral("https://example.org/%1").arg(step));
    open.document.Model().appendRow({section, title, false, step % 6});
}

void TickTask(SafetyDocument& open, int step)
{
    TaskListModel& rows = open.document.Model();
    // The row is taken modulo the current size, so it is always in range; with 10 rows, step 5
    // gives 35 % 10 = row 5.
    const int row = step * 7 % rows.size();
    rows.setComplete(row, !rows.at(row).complete);
}

void RetitleTask(SafetyDocument& open, int step)
{
    TaskListModel& rows = open.document.Model();
    const int row = step * 13 % rows.size();
    TaskRow task = rows.at(row);
    task.title = QStringLiteral("Retitled at save %1").arg(step);
    open.document.WriteText(task.section, "Title", task.title);
    rows.updateRow(row, task);
}

void DeleteTask(SafetyDocument& open, int step)
{
    TaskListModel& rows = open.document.Model();
    rows.removeRowsAt({step * 11 % rows.size()});
}

} // namespace

SafetyDocument::SafetyDocument(const SafetyFolder& folder) : document(view, folder.settings, folder.blackboxDir)
{
    view.model = &document.Model();
}

QByteArray GeneratedList(int tasks)
{
    QByteArray text = "[Header]\r\nCreatedOn=01/02/2024 09:30:00\r\nCreatedBy=alex\r\n\r\n"
                      "[Properties]\r\nTitle=Generated list\r\nAuthor=Alex\r\n\r\n";
    QByteArray content = "[Content]\r\nCount=" + QByteArray::number(tasks) + "\r\n";
    for (int task = 1; task <= tasks; ++task) {
        const QByteArray section = QByteArray::fromStdString(TaskSection(task));
        text += "[" + section + "]\r\nTitle=Task number " + QByteArray::number(task) + "\r\nComplete="
              + QByteArray::number(task % 3 == 0) + "\r\nPriority=" + QByteArray::number(task % 6)
              + "\r\nProgress=" + QByteArray::number(task * 7 % 101) + "\r\nNotes=Notes of task "
              + QByteArray::number(task) + ", long enough to make the file a realistic size for a list\r\n"
              + "AssociatedURL=https://example.org/task/" + QByteArray::number(task) + "\r\n\r\n";
        // Content names the sections by 1-based index, in the order they are written above.
        content += QByteArray::number(task) + "=" + section + "\r\n";
    }
    return text + content + "\r\n[Viewer]\r\nCol0=230\r\nCol1=102\r\nTop=335\r\nLeft=1559\r\nWidth=336\r\n"
                            "Height=235\r\nStayOnTop=1\r\nVisible=1\r\n\r\n[Options]\r\nDoNotifier=1\r\n\r\n";
}

void ApplyStep(SafetyDocument& open, int step)
{
    const int tasks = open.document.Model().size();
    switch (step % 4) {
    case 0:
        AddTask(open, step);
        break;
    case 1:
        // Tick and retitle need a row, so an empty list gets a task added instead.
        tasks > 0 ? TickTask(open, step) : AddTask(open, step);
        break;
    case 2:
        tasks > 0 ? RetitleTask(open, step) : AddTask(open, step);
        break;
    default:
        tasks > minimumTasks ? DeleteTask(open, step) : AddTask(open, step);
        break;
    }
    // The viewer's placement and column widths change with every step, whichever task change was
    // made.
    open.view.geometry = QRect(step % 997, step % 991, 300 + step % 97, 200 + step % 89);
    open.view.widths = {200 + step % 53, 90 + step % 31};
}

QByteArray ListAfterStep(const QByteArray& before, int step)
{
    QTemporaryDir scratch;
    const SafetyFolder folder(scratch.path());
    folder.Create();
    // An empty result tells the caller the scratch copy could not be written.
    if (!WriteFileBytes(folder.list, before))
        return {};
    SafetyDocument open(folder);
    open.document.LoadFile(folder.list);
    ApplyStep(open, step);
    open.document.SaveFile(folder.list);
    // The scratch folder is removed when this returns, so its list is read here first.
    return ReadFileBytes(folder.list);
}
