#pragma once

class QWidget;

// The About command: shows a fresh About dialog modally and destroys it when it closes.
void RunAboutDialog(QWidget* parent);
