#pragma once

#include <QFont>
#include <QString>

#include <initializer_list>

class QAbstractItemView;
class QHBoxLayout;
class QIcon;
class QLabel;
class QLineEdit;
class QSize;
class QToolButton;
class QWidget;

// Building blocks shared by the viewer's dialogs, so that their forms look alike.

// Fills the form with the dialogs' grey (RGB 128, 128, 128).
void PaintGrey(QWidget* form);

// A line of a form: a bold, right-aligned caption with a single border, `captionWidth` pixels wide,
// then the controls, which share the rest of the line.
QHBoxLayout* CaptionedLine(const QString& caption, int captionWidth, std::initializer_list<QWidget*> controls);

// A flat picture button with a hand cursor.
QToolButton* FlatButton(const QIcon& icon, const QSize& size, const QString& objectName, QWidget* parent);

// A flat button sitting inside the right end of a text box; the text stops short of it.
QToolButton* EmbedButton(QLineEdit* edit, const QIcon& icon, const QString& objectName);

// The selection keeps its colours when the view loses the focus.
void KeepSelectionVisible(QAbstractItemView* view);

// The fonts of the program's forms, by their height in pixels.
QFont PixelFont(const QString& family, int pixelHeight);
