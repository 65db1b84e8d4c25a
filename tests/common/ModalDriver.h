#pragma once

#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include <functional>

// Acts on the next modal dialog once it is up, from inside its own event loop.
inline void WhenModalShown(std::function<void(QWidget* dialog)> act, int attemptsLeft = 200)
{
    QTimer::singleShot(10, [act = std::move(act), attemptsLeft]() mutable {
        QWidget* dialog = QApplication::activeModalWidget();
        if (dialog && dialog->isVisible())
            act(dialog);
        else if (attemptsLeft > 0)
            WhenModalShown(std::move(act), attemptsLeft - 1);
    });
}

// Clicks the button with the given object name in the next modal dialog.
inline void ClickInNextModal(const QString& buttonName)
{
    WhenModalShown([buttonName](QWidget* dialog) {
        if (auto* button = dialog->findChild<QPushButton*>(buttonName))
            button->click();
    });
}

// Closes the next modal dialog as its title-bar close box would.
inline void CloseNextModal()
{
    WhenModalShown([](QWidget* dialog) { dialog->close(); });
}
