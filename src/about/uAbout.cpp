/*
 * The dialog lives on the stack, so its destruction follows exec's return.
 */
#include "uAbout.h"

#include "uDLGAbout.h"

void RunAboutDialog(QWidget* parent) {
    TfrmDLGAbout dialog(parent);
    dialog.exec();
}
