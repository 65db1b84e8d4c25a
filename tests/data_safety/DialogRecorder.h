#pragma once

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QStringList>
#include <QTimer>
#include <QWidget>

// What the modal dialogs of a command showed: their object names in order, and all their texts.
struct ToldDialogs {
    QStringList dialogs;
    QString texts;
};

// Closes every modal dialog that comes up while it lives, noting its object name and texts, so that
// a test sees what was told without knowing beforehand whether anything will be.
class DialogRecorder {
public:
    DialogRecorder()
    {
        FTimer.setInterval(5);
        QObject::connect(&FTimer, &QTimer::timeout, [this] { CloseModal(); });
        FTimer.start();
    }

    ToldDialogs told;

private:
    void CloseModal()
    {
        QWidget* dialog = QApplication::activeModalWidget();
        if (!dialog || !dialog->isVisible())
            return;
        told.dialogs.append(dialog->objectName());
        for (const QLabel* label : dialog->findChildren<QLabel*>())
            told.texts += label->text() + QLatin1Char('\n');
        for (const QPlainTextEdit* memo : dialog->findChildren<QPlainTextEdit*>())
            told.texts += memo->toPlainText() + QLatin1Char('\n');
        dialog->close();
    }

    QTimer FTimer;
};
