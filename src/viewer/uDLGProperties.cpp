/*
 * Builds a dialog with a tree of three nodes on the left and a stack of pages on the right, and
 * runs it against a document and a viewer window. Each node stores its page index under pageRole,
 * and selecting a node shows that index in the stack. Four scroll bars describe the viewer's
 * rectangle, and each re-emits placementChanged. RunPropertiesDialog sets the ranges before the
 * values and fills the fields from the document. It then lets the sliders move the viewer live,
 * and either restores the old rectangle or writes everything back.
 */
#include "uDLGProperties.h"

#include "TaskDocument.h"
#include "uCommands.h"
#include "uDialogParts.h"
#include "uModalResult.h"
#include "uPlatform.h"
#include "uViewer.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <iterator>

namespace {

constexpr int captionWidth = 113;
constexpr int selectorWidth = 168;
constexpr int pageRole = Qt::UserRole;
const QColor navy(0, 0, 128);

// One selector node: its tree text, the heading on its page, and the CommandImage number used for
// both the node icon and the heading picture. Its position in pageSpecs is the page index.
struct PageSpec {
    const char* node;
    const char* heading;
    int image;
};
const PageSpec pageSpecs[] = {
    {"Properties", " File Properties", 6},
    {"Viewer", " Viewer Properties", 1},
    {"Options", " Options", 5},
};

QIcon SelectorImage(int page)
{
    return CommandImage(pageSpecs[page].image);
}

QWidget* HeadingStrip(int page)
{
    // The colours are set on the strip's own palette, and autoFillBackground is needed for the
    // white Window colour to be painted at all.
    auto* strip = new QWidget;
    strip->setFixedHeight(33);
    QPalette colours = strip->palette();
    colours.setColor(QPalette::Window, Qt::white);
    colours.setColor(QPalette::WindowText, navy);
    strip->setPalette(colours);
    strip->setAutoFillBackground(true);

    auto* picture = new QLabel;
    picture->setPixmap(SelectorImage(page).pixmap(32, 32));
    auto* text = new QLabel(QString::fromLatin1(pageSpecs[page].heading));
    text->setFont(PixelFont(text->font().family(), 19));

    auto* layout = new QHBoxLayout(strip);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(picture);
    layout->addWidget(text, 1);
    return strip;
}

// A page: its heading, then one captioned line per control.
QWidget* MakePage(const char* objectName, int page, std::initializer_list<std::pair<const char*, QWidget*>> lines)
{
    auto* widget = new QWidget;
    widget->setObjectName(QString::fromLatin1(objectName));
    auto* layout = new QVBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(HeadingStrip(page));
    for (const auto& [caption, control] : lines)
        layout->addLayout(CaptionedLine(QString::fromLatin1(caption), captionWidth, {control}));
    layout->addStretch();
    return widget;
}

// Sets the object name and returns the same pointer with its own type, so a control can be
// created, named and assigned in one expression.
template <typename Control>
Control* Named(Control* control, const char* objectName)
{
    control->setObjectName(QString::fromLatin1(objectName));
    return control;
}

QScrollBar* PlacementSlider(const char* objectName)
{
    return Named(new QScrollBar(Qt::Horizontal), objectName);
}

QString DefaultTitle(const QString& currentFile)
{
    return ChangeFileExt(ExtractFileName(currentFile), QString());
}

} // namespace

TfrmDLGProperties::TfrmDLGProperties(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("TfrmDLGProperties"));
    setWindowTitle(QStringLiteral("zeliToDo - Simple :: File Properties"));
    PaintGrey(this);
    createSelector();
    createPages();

    btnOK = Named(new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), tr("OK")), "btnOK");
    btnOK->setDefault(true);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    btnCancel = Named(new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton), tr("Cancel")), "btnCancel");
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* body = new QHBoxLayout;
    body->setSpacing(0);
    body->addWidget(tvSelector);
    body->addWidget(nbSelector, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    auto* form = new QVBoxLayout(this);
    form->setContentsMargins(0, 0, 4, 4);
    form->addLayout(body, 1);
    form->addLayout(buttons);
    setFixedSize(502, 277);

    // The first tree node and Page1 are both made current, so the selector and the stack start in
    // step. The empty QSize counts as 0 x 0 in setPlacementRanges, so until a caller passes a
    // minimum the sizes may go down to zero.
    tvSelector->setCurrentItem(tvSelector->topLevelItem(0));
    nbSelector->setCurrentWidget(Page1);
    setPlacementRanges(VirtualDesktop(CurrentScreenLayout()), QSize());
}

void TfrmDLGProperties::createSelector()
{
    tvSelector = Named(new QTreeWidget(this), "tvSelector");
    tvSelector->setFixedWidth(selectorWidth);
    tvSelector->setFrameShape(QFrame::NoFrame);
    tvSelector->setHeaderHidden(true);
    tvSelector->setIconSize(QSize(32, 32));
    tvSelector->setFont(PixelFont(font().family(), 19));
    tvSelector->setAllColumnsShowFocus(true);
    tvSelector->setEditTriggers(QAbstractItemView::NoEditTriggers);
    QPalette colours = tvSelector->palette();
    colours.setColor(QPalette::Base, QColor(192, 192, 192));
    colours.setColor(QPalette::Text, navy);
    tvSelector->setPalette(colours);
    KeepSelectionVisible(tvSelector);

    for (int page = 0; page < int(std::size(pageSpecs)); ++page) {
        const QString text = QString::fromLatin1(pageSpecs[page].node);
        auto* node = new QTreeWidgetItem(tvSelector, QStringList{text});
        node->setIcon(0, SelectorImage(page));
        node->setToolTip(0, text);
        node->setData(0, pageRole, page);
    }
    connect(tvSelector, &QTreeWidget::itemSelectionChanged, this, [this] { tvSelectorClick(); });
}

void TfrmDLGProperties::createPages()
{
    txtTitle = Named(new QLineEdit, "txtTitle");
    txtAuthor = Named(new QLineEdit, "txtAuthor");
    txtEmail = Named(new QLineEdit, "txtEmail");
    txtWebsite = Named(new QLineEdit, "txtWebsite");
    sbTop = PlacementSlider("sbTop");
    sbLeft = PlacementSlider("sbLeft");
    sbWidth = PlacementSlider("sbWidth");
    sbHeight = PlacementSlider("sbHeight");
    chkStayOnTop = Named(new QCheckBox(QStringLiteral("Keep On Top Of Other Windows ? ")), "chkStayOnTop");
    chkDoNotifiers = Named(new QCheckBox(QStringLiteral("Do Notifications ? ")), "chkDoNotifiers");
    // Every value change of any slider is passed on as placementChanged, including a value clamped
    // by a later range change.
    for (QScrollBar* slider : {sbTop, sbLeft, sbWidth, sbHeight})
        connect(slider, &QScrollBar::valueChanged, this, &TfrmDLGProperties::placementChanged);

    Page1 = MakePage("Page1", 0,
                     {{"Title : ", txtTitle}, {"Author : ", txtAuthor}, {"E-Mail : ", txtEmail},
                      {"Website : ", txtWebsite}});
    Page2 = MakePage("Page2", 1,
                     {{"Top : ", sbTop}, {"Left : ", sbLeft}, {"Width : ", sbWidth}, {"Height : ", sbHeight},
                      {"Stay On Top : ", chkStayOnTop}});
    Page3 = MakePage("Page3", 2, {{"Notifiers : ", chkDoNotifiers}});
    Page4 = Named(new QWidget, "Page4");

    nbSelector = Named(new QStackedWidget(this), "nbSelector");
    for (QWidget* page : {Page1, Page2, Page3, Page4})
        nbSelector->addWidget(page);
}

void TfrmDLGProperties::setPlacementRanges(const QRect& desktop, const QSize& minimum)
{
    // Example: a desktop of (0, 0, 1920 x 1080) with a 200 x 150 minimum gives top 0..930, left
    // 0..1720, width 200..1920 and height 150..1080. A negative or invalid minimum counts as 0,
    // and one larger than the desktop is cut down to it, so for a valid desktop no range ends
    // below its start.
    const QSize smallest = minimum.expandedTo(QSize(0, 0)).boundedTo(desktop.size());
    sbTop->setRange(desktop.top(), desktop.top() + desktop.height() - smallest.height());
    sbLeft->setRange(desktop.left(), desktop.left() + desktop.width() - smallest.width());
    sbWidth->setRange(smallest.width(), desktop.width());
    sbHeight->setRange(smallest.height(), desktop.height());
}

void TfrmDLGProperties::setPlacement(const QRect& placement)
{
    sbTop->setValue(placement.top());
    sbLeft->setValue(placement.left());
    sbWidth->setValue(placement.width());
    sbHeight->setValue(placement.height());
}

QRect TfrmDLGProperties::placement() const
{
    // QRect takes left and top first, so the sliders are read in x, y, width, height order rather
    // than their order on the page.
    return {sbLeft->value(), sbTop->value(), sbWidth->value(), sbHeight->value()};
}

void TfrmDLGProperties::tvSelectorClick()
{
    const QList<QTreeWidgetItem*> selected = tvSelector->selectedItems();
    if (!selected.isEmpty())
        nbSelector->setCurrentIndex(selected.front()->data(0, pageRole).toInt());
}

int RunPropertiesDialog(TaskDocument& document, TfrmViewer& viewer, QWidget* parent)
{
    // The viewer is shown before its geometry is taken as the rectangle to restore on Cancel.
    viewer.show();
    TfrmDLGProperties dialog(parent);
    // The ranges must come before setPlacement, because each slider clamps its value to the range
    // in force at that moment.
    dialog.setPlacementRanges(VirtualDesktop(CurrentScreenLayout()), viewer.minimumUsableSize());
    const QRect before = viewer.geometry();
    dialog.setPlacement(before);
    // Missing properties fall back to DefaultTitle's text from the current file name, and to
    // CurrentUserName for the author.
    dialog.txtTitle->setText(document.ReadText("Properties", "Title", DefaultTitle(document.CurrentFile())));
    dialog.txtAuthor->setText(document.ReadText("Properties", "Author", CurrentUserName()));
    dialog.txtEmail->setText(document.ReadText("Properties", "Email", QString()));
    dialog.txtWebsite->setText(document.ReadText("Properties", "Website", QStringLiteral("http://")));
    dialog.chkStayOnTop->setChecked(document.StayOnTop());
    dialog.chkDoNotifiers->setChecked(document.DoNotifier());
    // Connected only now, so that loading the sliders does not move the viewer.
    QObject::connect(&dialog, &TfrmDLGProperties::placementChanged, &viewer,
                     [&viewer, &dialog] { viewer.setGeometry(dialog.placement()); });

    // The lambda holds references to the local dialog and viewer. The connection ends when the
    // dialog is destroyed on return. Cancel and the close box both give a result other than
    // Accepted, so both restore the old rectangle.
    if (dialog.exec() != QDialog::Accepted) {
        viewer.setGeometry(before);
        return mrCancel;
    }
    // The rectangle is applied once more on OK, and the document stores the geometry the viewer
    // then reports, not the slider values themselves.
    viewer.setGeometry(dialog.placement());
    document.SetViewerFields(viewer.geometry());
    document.SetDoNotifier(dialog.chkDoNotifiers->isChecked());
    document.SetStayOnTop(dialog.chkStayOnTop->isChecked());
    document.WriteText("Properties", "Title", dialog.txtTitle->text());
    document.WriteText("Properties", "Author", dialog.txtAuthor->text());
    document.WriteText("Properties", "Email", dialog.txtEmail->text());
    document.WriteText("Properties", "Website", dialog.txtWebsite->text());
    viewer.setStaysOnTop(dialog.chkStayOnTop->isChecked());
    return mrOk;
}
