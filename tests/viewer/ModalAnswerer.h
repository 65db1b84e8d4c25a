#pragma once

#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

// While it lives, answers every modal dialog that comes up: a question with `answerButton`, anything
// else with its close box. Records what each dialog said, so a test can also see that none came.
class ModalAnswerer : public QObject {
public:
    struct Seen {
        QString name;
        QString title;
        QString text;
    };

    explicit ModalAnswerer(QString answerButton = QStringLiteral("BitBtn2"))
        : FAnswerButton(std::move(answerButton))
    {
        connect(&FTimer, &QTimer::timeout, this, &ModalAnswerer::answer);
        FTimer.start(5);
    }

    QList<Seen> seen;

private:
    void answer()
    {
        QWidget* dialog = QApplication::activeModalWidget();
        if (!dialog || !dialog->isVisible())
            return;
        const auto* text = dialog->findChild<QPlainTextEdit*>();
        seen.append({dialog->objectName(), dialog->windowTitle(), text ? text->toPlainText() : QString()});
        if (auto* button = dialog->findChild<QPushButton*>(FAnswerButton))
            button->click();
        else
            dialog->close();
    }

    QString FAnswerButton;
    QTimer FTimer;
};
