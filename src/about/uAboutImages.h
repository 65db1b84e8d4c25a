#pragma once

#include <QColor>
#include <QIcon>
#include <QString>

// A 32 x 32 badge with one or two letters, for programs that have no picture of their own here.
QIcon LetterIcon(const QString& letters, const QColor& background);
