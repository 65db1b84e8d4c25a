/*
 * Builds a fixed-size modal editor for one task and carries its fields in and out through plain
 * getters and setters. createFields makes and wires every control. It must run before layOut,
 * which places those controls in captioned lines by pointer. The side buttons open the address, a
 * file picker, the file's folder or the file itself. The progress slider keeps a percent label in
 * step, and an event filter on the notes box turns Enter into OK.
 */
#include "uDLGToDo.h"

#include "uCommands.h"
#include "uDialogParts.h"
#include "uFileDialog.h"
#include "uModalResult.h"
#include "uPlatform.h"
#include "uShellOpen.h"
#include "uWebAddressCheck.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int captionWidth = 169;
constexpr int viewUrlImage = 19;
constexpr int viewFileImage = 20;
constexpr int viewFolderImage = 22;

const QStringList& PriorityItems()
{
    // The position in this list is the index that priorityIndex and setPriorityIndex exchange, 0
    // to 5. The static list is built once and shared.
    static const QStringList items{QStringLiteral("Very Low"), QStringLiteral("Low"),       QStringLiteral("Medium"),
                                   QStringLiteral("High"),     QStringLiteral("Very High"), QStringLiteral("Urgent")};
    return items;
}

bool IsEnterKey(const QKeyEvent& key)
{
    // Return is the main keyboard key and Enter is the keypad one; both count.
    return key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter;
}

} // namespace

TfrmDLGToDo::TfrmDLGToDo(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("TfrmDLGToDo"));
    setWindowTitle(QStringLiteral("zeliToDoSimple - Task Editor"));
    PaintGrey(this);
    createFields();
    layOut();
    setFixedSize(516, 325);
    txtTitle->setFocus();
}

void TfrmDLGToDo::createFields()
{
    chkComplete = new QCheckBox(QStringLiteral("Task Complete?"), this);
    chkComplete->setObjectName(QStringLiteral("chkComplete"));

    txtTitle = new QLineEdit(this);
    txtTitle->setObjectName(QStringLiteral("txtTitle"));

    cboPriority = new QComboBox(this);
    cboPriority->setObjectName(QStringLiteral("cboPriority"));
    cboPriority->addItems(PriorityItems());
    // Index 2 is the third entry, so a new task starts there unless setPriorityIndex changes it.
    cboPriority->setCurrentIndex(2);

    txtAssociatedURL = new QLineEdit(QStringLiteral("http://"), this);
    txtAssociatedURL->setObjectName(QStringLiteral("txtAssociatedURL"));
    connect(EmbedButton(txtAssociatedURL, CommandImage(viewUrlImage), QStringLiteral("txtAssociatedURLButton")),
            &QToolButton::clicked, this, [this] { txtAssociatedURLButtonClick(); });

    feAssociatedFile = new QLineEdit(this);
    feAssociatedFile->setObjectName(QStringLiteral("feAssociatedFile"));
    connect(EmbedButton(feAssociatedFile, style()->standardIcon(QStyle::SP_DialogOpenButton),
                        QStringLiteral("feAssociatedFileButton")),
            &QToolButton::clicked, this, [this] { feAssociatedFileButtonClick(); });
    SpeedButton1 = FlatButton(CommandImage(viewFolderImage), QSize(23, 26), QStringLiteral("SpeedButton1"), this);
    connect(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });
    SpeedButton2 = FlatButton(CommandImage(viewFileImage), QSize(23, 26), QStringLiteral("SpeedButton2"), this);
    connect(SpeedButton2, &QToolButton::clicked, this, [this] { SpeedButton2Click(); });

    stProgress = new QLabel(QStringLiteral("0%"), this);
    stProgress->setObjectName(QStringLiteral("stProgress"));
    stProgress->setFixedWidth(49);
    stProgress->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    stProgress->setAlignment(Qt::AlignCenter);
    pbProgress = new QSlider(Qt::Horizontal, this);
    pbProgress->setObjectName(QStringLiteral("pbProgress"));
    // This 0..100 range is what clamps setProgress: for example, setProgress(150) leaves the
    // slider at 100.
    pbProgress->setRange(0, 100);
    connect(pbProgress, &QSlider::valueChanged, this, [this](int position) { pbProgressChange(position); });

    memNote = new QPlainTextEdit(this);
    memNote->setObjectName(QStringLiteral("memNote"));
    QFont noteFont = PixelFont(QStringLiteral("Courier New"), 13);
    noteFont.setItalic(true);
    memNote->setFont(noteFont);
    // The dialog filters the notes box's events itself; see eventFilter.
    memNote->installEventFilter(this);

    btnOK = new QPushButton(QApplication::style()->standardIcon(QStyle::SP_DialogOkButton), tr("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    btnCancel = new QPushButton(QApplication::style()->standardIcon(QStyle::SP_DialogCancelButton), tr("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmDLGToDo::layOut()
{
    const auto line = [](const char* caption, std::initializer_list<QWidget*> controls) {
        return CaptionedLine(QString::fromLatin1(caption), captionWidth, controls);
    };
    auto* form = new QVBoxLayout(this);
    form->setContentsMargins(4, 4, 4, 4);
    form->setSpacing(2);
    form->addLayout(line("Complete : ", {chkComplete}));
    form->addLayout(line("Title : ", {txtTitle}));
    form->addLayout(line("Priority : ", {cboPriority}));
    form->addLayout(line("Associated URL : ", {txtAssociatedURL}));
    form->addLayout(line("Associated File : ", {feAssociatedFile, SpeedButton1, SpeedButton2}));
    form->addLayout(line("Progress : ", {stProgress, pbProgress}));
    // Only the notes line has stretch 1, so it takes all the height the fixed-size form leaves
    // over.
    form->addLayout(line("Notes : ", {memNote}), 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    form->addLayout(buttons);
}

int TfrmDLGToDo::Execute()
{
    return exec() == QDialog::Accepted ? mrOk : mrCancel;
}

QString TfrmDLGToDo::title() const
{
    return txtTitle->text();
}

void TfrmDLGToDo::setTitle(const QString& title)
{
    txtTitle->setText(title);
}

bool TfrmDLGToDo::complete() const
{
    return chkComplete->isChecked();
}

void TfrmDLGToDo::setComplete(bool complete)
{
    chkComplete->setChecked(complete);
}

int TfrmDLGToDo::priorityIndex() const
{
    return cboPriority->currentIndex();
}

void TfrmDLGToDo::setPriorityIndex(int index)
{
    // -1 is let through because QComboBox treats it as no current item.
    if (index >= -1 && index < cboPriority->count())
        cboPriority->setCurrentIndex(index);
}

QString TfrmDLGToDo::url() const
{
    return txtAssociatedURL->text();
}

void TfrmDLGToDo::setUrl(const QString& url)
{
    txtAssociatedURL->setText(url);
}

QString TfrmDLGToDo::file() const
{
    return feAssociatedFile->text();
}

void TfrmDLGToDo::setFile(const QString& file)
{
    feAssociatedFile->setText(file);
}

int TfrmDLGToDo::progress() const
{
    return pbProgress->value();
}

void TfrmDLGToDo::setProgress(int percent)
{
    pbProgress->setValue(percent);
    // setValue emits valueChanged only when the value changes, so the label is refreshed here
    // directly. setProgress(0) on a new editor, or a second setProgress(150), still leaves the
    // label matching the slider.
    pbProgressChange(pbProgress->value());
}

QString TfrmDLGToDo::notes() const
{
    return memNote->toPlainText();
}

void TfrmDLGToDo::setNotes(const QString& notes)
{
    memNote->setPlainText(notes);
}

bool TfrmDLGToDo::eventFilter(QObject* watched, QEvent* event)
{
    // Enter in the notes confirms the editor; Shift+Enter still starts a new line.
    if (watched == memNote && event->type() == QEvent::KeyPress) {
        const auto& key = static_cast<const QKeyEvent&>(*event);
        if (IsEnterKey(key)) {
            if (key.modifiers().testFlag(Qt::ShiftModifier))
                memNote->insertPlainText(QStringLiteral("\n"));
            else
                btnOK->click();
            // Returning true swallows the key, so the text box never adds its own line break. That
            // is why Shift+Enter must insert one by hand. btnOK->click() goes through the same
            // accept path as a mouse click.
            return true;
        }
    }
    // Every other event, and every event of any other watched object, takes the normal path.
    return QDialog::eventFilter(watched, event);
}

void TfrmDLGToDo::pbProgressChange(int position)
{
    stProgress->setText(QString::number(position) + QLatin1Char('%'));
}

void TfrmDLGToDo::txtAssociatedURLButtonClick()
{
    // Only a non-empty result from WebAddressOrWarn is passed to OpenUrl; an empty one opens
    // nothing.
    const QString safe = WebAddressOrWarn(txtAssociatedURL->text());
    if (!safe.isEmpty())
        OpenUrl(safe);
}

void TfrmDLGToDo::feAssociatedFileButtonClick()
{
    FileDialogRequest request;
    // The picker starts in the folder of whatever path the field holds. The field changes only
    // when a file was chosen, so cancelling keeps the old text.
    request.folder = ExtractFileFolder(feAssociatedFile->text());
    request.filter = QStringLiteral("Any File (*)");
    request.mustExist = true;
    const QString chosen = ChooseOpenFile(this, request);
    if (!chosen.isEmpty())
        feAssociatedFile->setText(chosen);
}

void TfrmDLGToDo::SpeedButton1Click()
{
    const QString folder = AddTrailingBackslash(ExtractFileFolder(feAssociatedFile->text()));
    // Nothing is opened when the derived folder text is empty.
    if (!folder.isEmpty())
        OpenDocument(folder);
}

void TfrmDLGToDo::SpeedButton2Click()
{
    // Only a path that FileExists accepts is opened.
    if (FileExists(feAssociatedFile->text()))
        OpenDocument(feAssociatedFile->text());
}
