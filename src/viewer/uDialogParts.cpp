/*
 * Helpers that build and style the widgets of the viewer's forms: a grey form fill, a captioned
 * row layout, flat tool buttons, a button set inside a line edit, selection colours that survive
 * loss of focus, and fonts sized in pixels. Each helper creates its widgets with new.
 * CaptionedLine returns a layout with no parent, so its label and controls are owned by whichever
 * widget the layout is later installed on.
 */
#include "uDialogParts.h"

#include <QAbstractItemView>
#include <QFont>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QToolButton>

void PaintGrey(QWidget* form)
{
    QPalette palette = form->palette();
    palette.setColor(QPalette::Window, QColor(128, 128, 128));
    form->setPalette(palette);
    // Without auto-fill the widget does not paint its Window colour, so the grey would not show.
    form->setAutoFillBackground(true);
}

QHBoxLayout* CaptionedLine(const QString& caption, int captionWidth, std::initializer_list<QWidget*> controls)
{
    auto* label = new QLabel(caption);
    label->setFixedWidth(captionWidth);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setFrameStyle(QFrame::Box | QFrame::Plain);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);

    auto* line = new QHBoxLayout;
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(2);
    line->addWidget(label);
    for (QWidget* control : controls)
        line->addWidget(control);
    return line;
}

QToolButton* FlatButton(const QIcon& icon, const QSize& size, const QString& objectName, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(objectName);
    button->setAutoRaise(true);
    button->setIcon(icon);
    button->setFixedSize(size);
    button->setCursor(Qt::PointingHandCursor);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

QToolButton* EmbedButton(QLineEdit* edit, const QIcon& icon, const QString& objectName)
{
    constexpr int buttonWidth = 23;
    // The button is 23 pixels wide and 4 pixels shorter than the edit's size hint. The edit is its
    // parent, so it sits over the edit's area.
    auto* button = FlatButton(icon, QSize(buttonWidth, edit->sizeHint().height() - 4), objectName, edit);
    // The stretch pushes the button to the right end, 2 pixels from the edge. The 23-pixel right
    // text margin keeps the typed text from running under it.
    auto* inside = new QHBoxLayout(edit);
    inside->setContentsMargins(0, 0, 2, 0);
    inside->addStretch();
    inside->addWidget(button);
    edit->setTextMargins(0, 0, buttonWidth, 0);
    return button;
}

void KeepSelectionVisible(QAbstractItemView* view)
{
    QPalette palette = view->palette();
    for (const auto role : {QPalette::Highlight, QPalette::HighlightedText})
        palette.setColor(QPalette::Inactive, role, palette.color(QPalette::Active, role));
    view->setPalette(palette);
}

QFont PixelFont(const QString& family, int pixelHeight)
{
    QFont font(family);
    // A family whose name contains "Courier" gets the monospace hint, so a missing font falls back
    // to another fixed-width one.
    font.setStyleHint(family.contains(QLatin1String("Courier")) ? QFont::Monospace : QFont::AnyStyle);
    font.setPixelSize(pixelHeight);
    return font;
}
