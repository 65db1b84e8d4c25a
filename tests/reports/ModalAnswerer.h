#pragma once

#include <QApplication>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

// While it lives, answers every modal dialog that comes up, and records
// each dialog's name and text. A dialog the test did not expect is closed too, so a fault fails the
// test instead of hanging it.
class ModalAnswerer {
public:
    struct Seen {
        QString dialog;
        QString text;
    };

    // askButton: the question's button to click; empty closes the question without an answer.
    explicit ModalAnswerer(QString askButton) : FAskButton(std::move(askButton))
    {
        QObject::connect(&FTimer, &QTimer::timeout, [this] { Poll(); });
        FTimer.start(10);
    }

    QList<Seen> seen;

private:
    void Poll()
    {
        QWidget* dialog = QApplication::activeModalWidget();
        if (!dialog || !dialog->isVisible() || dialog == FAnswered)
            return;
        FAnswered = dialog;
        const auto* text = dialog->findChild<QPlainTextEdit*>();
        seen.append({dialog->objectName(), text ? text->toPlainText() : QString()});
        const QString button =
            dialog->objectName() == QStringLiteral("TfrmAsk") ? FAskButton : QStringLiteral("CloseButton");
        auto* target = button.isEmpty() ? nullptr : dialog->findChild<QPushButton*>(button);
        if (target)
            target->click();
        else
            dialog->close();
    }

    QString FAskButton;
    QTimer FTimer;
    QPointer<QWidget> FAnswered;
};
