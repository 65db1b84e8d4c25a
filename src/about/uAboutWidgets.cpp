/*
 * Helpers that create and style the About dialog's labels and text boxes. Each new widget gets an
 * object name and has no parent until a layout adopts it.
 */
#include "uAboutWidgets.h"

#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>

QFont PixelFont(const QString& family, int pixelSize, bool bold) {
    QFont font(family);
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

// palette() returns a copy, so the change only takes effect through setPalette. Children inherit
// the new colour unless they set their own.
void SetTextColor(QWidget* widget, QPalette::ColorRole role, const QColor& color) {
    QPalette palette = widget->palette();
    palette.setColor(role, color);
    widget->setPalette(palette);
}

QLabel* NewHeading(const QString& text, const char* name) {
    auto* heading = new QLabel(text);
    heading->setObjectName(QLatin1String(name));
    // The Box and Plain frame flags draw the single border around the heading.
    heading->setFrameStyle(QFrame::Box | QFrame::Plain);
    return heading;
}

// The read-only text box has no frame, so it blends into the page background.
QPlainTextEdit* NewReadOnlyText(const QString& text, const char* name) {
    auto* memo = new QPlainTextEdit(text);
    memo->setObjectName(QLatin1String(name));
    memo->setReadOnly(true);
    memo->setFrameStyle(QFrame::NoFrame);
    return memo;
}

QLabel* NewWrappedLabel(const QString& text, const char* name) {
    auto* label = new QLabel(text);
    label->setObjectName(QLatin1String(name));
    label->setWordWrap(true);
    return label;
}

// The font is copied before it is underlined, so the caller's font stays unchanged. QLabel draws
// its text in the WindowText role.
void SetLinkLook(QLabel* label, const QFont& font, const QColor& color) {
    QFont underlined = font;
    underlined.setUnderline(true);
    label->setFont(underlined);
    SetTextColor(label, QPalette::WindowText, color);
}
