/*
 * Shows a modal yes/no question. AskYesNo builds a TfrmAsk, puts the question into its read-only
 * text box centred, and returns what exec returns. The Yes button gives mrYes, and both the No
 * button and Escape give mrNo. Closing the window through its close box or system menu gives
 * mrCancel instead.
 */
#include "uAsk.h"

#include "uModalResult.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QVBoxLayout>

namespace {

class TfrmAsk : public QDialog {
public:
    TfrmAsk()
    {
        setObjectName(QStringLiteral("TfrmAsk"));
        setWindowTitle(QStringLiteral("Question"));
        // Only a title and a close button, with no minimise or maximise buttons.
        setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
        setFixedSize(457, 122);

        Memo1->setObjectName(QStringLiteral("Memo1"));
        Memo1->setReadOnly(true);
        Memo1->setFrameShape(QFrame::NoFrame);
        Memo1->setStyleSheet(QStringLiteral("font-family: Arial; font-size: 13px;"));
        Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

        BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
        BitBtn1->setIcon(style()->standardIcon(QStyle::SP_DialogYesButton));
        BitBtn1->setFixedSize(75, 30);
        // As the default button, Yes answers a press of Enter.
        BitBtn1->setDefault(true);
        BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
        BitBtn2->setIcon(style()->standardIcon(QStyle::SP_DialogNoButton));
        BitBtn2->setFixedSize(75, 30);
        // The code passed to done becomes the result of exec.
        connect(BitBtn1, &QPushButton::clicked, this, [this] { done(mrYes); });
        connect(BitBtn2, &QPushButton::clicked, this, [this] { done(mrNo); });

        auto* buttons = new QHBoxLayout;
        buttons->addWidget(BitBtn1);
        // The stretch pushes the two buttons to opposite edges.
        buttons->addStretch();
        buttons->addWidget(BitBtn2);
        auto* layout = new QVBoxLayout(this);
        // Stretch factor 1 gives the text box all the spare height.
        layout->addWidget(Memo1, 1);
        layout->addLayout(buttons);
        // A placeholder until AskYesNo sets the real question.
        SetQuestion(QStringLiteral("Question Here?"));
    }

    void SetQuestion(const QString& question)
    {
        Memo1->setPlainText(question);
        // Setting the text replaces the document, so the centring is applied afterwards, over
        // every paragraph at once.
        QTextCursor everything(Memo1->document());
        everything.select(QTextCursor::Document);
        QTextBlockFormat centred;
        centred.setAlignment(Qt::AlignHCenter);
        everything.mergeBlockFormat(centred);
    }

    // The close box and the system menu end without an answer.
    void reject() override { done(mrCancel); }

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        // Escape answers No, whereas QDialog would otherwise reject it, which here would give
        // mrCancel.
        if (event->key() == Qt::Key_Escape) {
            done(mrNo);
            return;
        }
        QDialog::keyPressEvent(event);
    }

private:
    // Created before the constructor body runs and parented to the dialog, so they are deleted
    // with it.
    QPlainTextEdit* Memo1 = new QPlainTextEdit(this);
    QPushButton* BitBtn1 = new QPushButton(tr("&Yes"), this);
    QPushButton* BitBtn2 = new QPushButton(tr("&No"), this);
};

} // namespace

int AskYesNo(const QString& question)
{
    TfrmAsk dialog;
    dialog.SetQuestion(question);
    // Blocks until an answer and returns mrYes, mrNo or mrCancel.
    return dialog.exec();
}
