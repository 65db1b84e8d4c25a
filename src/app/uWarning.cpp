/*
 * Shows a modal, always-on-top warning dialog: a large standard warning image beside a red title
 * and a read-only message box, with one Close button. ShowWarning builds the dialog on the stack,
 * fills it through Present and blocks in exec until it is closed.
 */
#include "uWarning.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {

class TfrmDLGWarning : public QDialog {
public:
    TfrmDLGWarning()
    {
        setObjectName(QStringLiteral("TfrmDLGWarning"));
        setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                       | Qt::WindowStaysOnTopHint);
        // The dialog never grows; long messages scroll inside memMSG instead.
        setFixedSize(438, 169);
        setAutoFillBackground(true);
        setBackgroundRole(QPalette::Base);
        // The member initializers below run before this body, so every widget exists when
        // FormCreate and the setup code use it.
        FormCreate();

        stTitle->setObjectName(QStringLiteral("stTitle"));
        stTitle->setAlignment(Qt::AlignCenter);
        stTitle->setStyleSheet(QStringLiteral("color: red; font-weight: bold; font-size: 21px;"));

        memMSG->setObjectName(QStringLiteral("memMSG"));
        memMSG->setReadOnly(true);
        memMSG->setFrameShape(QFrame::NoFrame);
        memMSG->setStyleSheet(QStringLiteral("background: white; font-size: 13px;"));
        memMSG->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        // Lines are not wrapped, so a long line keeps its layout and scrolls sideways.
        memMSG->setLineWrapMode(QPlainTextEdit::NoWrap);

        ButtonPanel1->setObjectName(QStringLiteral("ButtonPanel1"));
        ButtonPanel1->button(QDialogButtonBox::Close)->setObjectName(QStringLiteral("CloseButton"));
        // The Close button has the reject role, so it ends exec through rejected.
        connect(ButtonPanel1, &QDialogButtonBox::rejected, this, &QDialog::reject);

        auto* text = new QVBoxLayout;
        text->addWidget(stTitle);
        // Stretch 1 gives the message box all spare height.
        text->addWidget(memMSG, 1);
        auto* body = new QHBoxLayout;
        body->addWidget(imgWarning);
        body->addLayout(text, 1);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 4, 4);
        layout->addLayout(body, 1);
        layout->addWidget(ButtonPanel1);
    }

    void Present(const QString& title, const QString& message)
    {
        setWindowTitle(title);
        stTitle->setText(title);
        memMSG->clear();
        memMSG->setPlainText(message);
        // Making Close the default and giving it focus lets Enter close the dialog.
        CloseButton()->setDefault(true);
        CloseButton()->setFocus();
        exec();
    }

private:
    void FormCreate()
    {
        imgWarning->setObjectName(QStringLiteral("imgWarning"));
        imgWarning->setFixedSize(128, 128);
        imgWarning->setAlignment(Qt::AlignCenter);
        // The style's warning icon is rendered at 128 by 128 to fill the fixed-size label.
        imgWarning->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(128, 128));
    }

    QPushButton* CloseButton() const { return ButtonPanel1->button(QDialogButtonBox::Close); }

    QLabel* imgWarning = new QLabel(this);
    QLabel* stTitle = new QLabel(QStringLiteral("Warning!"), this);
    QPlainTextEdit* memMSG = new QPlainTextEdit(this);
    QDialogButtonBox* ButtonPanel1 = new QDialogButtonBox(QDialogButtonBox::Close, this);
};

} // namespace

void ShowWarning(const QString& title, const QString& message)
{
    TfrmDLGWarning dialog;
    dialog.Present(title, message);
}
