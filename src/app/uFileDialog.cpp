/*
 * Shows Qt's file dialog for opening or saving, with a hook for tests. Every request is recorded
 * first, and a queued answer is returned once in place of the dialog.
 */
#include "uFileDialog.h"

#include <QFileDialog>

#include <optional>

namespace {

// Holds at most one queued answer. The next Choose call consumes it, so the call after that shows
// a real dialog again.
std::optional<QString> nextAnswer;
FileDialogRequest lastRequest;

QString Choose(QWidget* parent, const FileDialogRequest& request, QFileDialog::AcceptMode mode)
{
    lastRequest = request;
    if (nextAnswer) {
        const QString answer = *nextAnswer;
        nextAnswer.reset();
        return answer;
    }
    QFileDialog dialog(parent, request.caption, request.folder, request.filter);
    dialog.setAcceptMode(mode);
    dialog.setFileMode(request.mustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog.setDefaultSuffix(request.defaultSuffix);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.confirmOverwrite);
    // Cancelling, or accepting with no selection, gives "".
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

} // namespace

QString ChooseOpenFile(QWidget* parent, const FileDialogRequest& request)
{
    return Choose(parent, request, QFileDialog::AcceptOpen);
}

QString ChooseSaveFile(QWidget* parent, const FileDialogRequest& request)
{
    return Choose(parent, request, QFileDialog::AcceptSave);
}

void SetNextFileDialogAnswer(const QString& answer)
{
    nextAnswer = answer;
}

FileDialogRequest LastFileDialogRequest()
{
    return lastRequest;
}
