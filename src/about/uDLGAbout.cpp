/*
 * Builds the About dialog: a fixed-size window with a title strip, a tree of page captions, a
 * stack of pages and an OK button. Each tree node stores its page index under kPageRole, and a
 * click shows that page. Clicks on link labels and program buttons reach OpenHintOf, which opens
 * the kHintProperty target through OpenUrl. FormCreate fills the details table from the
 * executable's version resource and from the platform. done cancels a running update check before
 * the dialog closes.
 */
#include "uDLGAbout.h"

#include "VersionInfo.h"
#include "uAboutImages.h"
#include "uAboutTexts.h"
#include "uAboutWidgets.h"
#include "uFeedbackMail.h"
#include "uLinkLabel.h"
#include "uPlatform.h"
#include "uShellOpen.h"
#include "uUpdateCheck.h"

#include <QDialogButtonBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStyle>
#include <QTableWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Stored on column 0 of each tree item; tvAboutClick reads it back as the stack index.
constexpr int kPageRole = Qt::UserRole;  // the page index a tree node carries

QString Utf8(const char* text) { return QString::fromUtf8(text); }

// The sender must carry kHintProperty. A missing or empty value opens nothing.
void OpenHintOf(const QObject* sender) {
    const QString target = sender->property(kHintProperty).toString();
    if (!target.isEmpty()) OpenUrl(target);
}

}  // namespace

// The frame is built before FormCreate because FormCreate writes into the tree, the stack and the
// details table.
TfrmDLGAbout::TfrmDLGAbout(QWidget* parent, const TAboutOptions& options)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("TfrmDLGAbout"));
    FUpdateCheck = new TUpdateCheck(options.UpdateAddress, Utf8(Addresses::DefaultApplicationPage),
                                    options.UpdateLimits, this);
    connect(FUpdateCheck, &TUpdateCheck::Finished, this, &TfrmDLGAbout::UpdateCheckFinished);
    CreateFrame();
    FormCreate(options);
}

TfrmDLGAbout::~TfrmDLGAbout() = default;

void TfrmDLGAbout::CreateFrame() {
    // The pages are laid out for this one size, so the user cannot resize the dialog.
    setFixedSize(687, 414);
    setWindowIcon(LetterIcon(QStringLiteral("zT"), kNavy));
    setAutoFillBackground(true);
    // Together with auto-fill, this paints the dialog in the Base colour instead of the window
    // colour.
    setBackgroundRole(QPalette::Base);

    Panel1 = new QFrame;
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedHeight(48);
    stTitle = new QLabel(QStringLiteral("About zeliToDo - Simple"), Panel1);
    stTitle->setObjectName(QStringLiteral("stTitle"));
    stTitle->setAlignment(Qt::AlignCenter);
    stTitle->setFont(PixelFont(QStringLiteral("Times New Roman"), 35, true));
    SetTextColor(stTitle, QPalette::WindowText, kNavy);
    (new QHBoxLayout(Panel1))->addWidget(stTitle);

    Panel2 = new QWidget;
    Panel2->setObjectName(QStringLiteral("Panel2"));
    // The tree and the pages become children of Panel2 through its layout, so they inherit this
    // font family and the navy text.
    Panel2->setFont(QFont(QStringLiteral("Times New Roman")));
    SetTextColor(Panel2, QPalette::WindowText, kNavy);
    CreateTree();
    CreatePages();
    auto* body = new QHBoxLayout(Panel2);
    body->setContentsMargins(0, 0, 0, 0);
    body->addWidget(tvAbout);
    // The stretch factor 1 gives the pages all the width that the 194-pixel tree leaves.
    body->addWidget(nbAbout, 1);

    ButtonPanel1 = new QDialogButtonBox(QDialogButtonBox::Ok);
    ButtonPanel1->setObjectName(QStringLiteral("ButtonPanel1"));
    connect(ButtonPanel1, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Panel1);
    layout->addWidget(Panel2, 1);
    layout->addWidget(ButtonPanel1);

    // Centres the dialog on the available area of its screen before it is shown; with no screen it
    // stays put. Example: a 1920 x 1040 area has centre (959, 519); the dialog's rect centre is
    // (343, 206), so it moves to (616, 313).
    if (const QScreen* display = screen()) move(display->availableGeometry().center() - rect().center());
}

void TfrmDLGAbout::CreateTree() {
    tvAbout = new QTreeWidget;
    tvAbout->setObjectName(QStringLiteral("tvAbout"));
    tvAbout->setFixedWidth(194);
    tvAbout->setHeaderHidden(true);
    // Items are drawn on the viewport, so the hand cursor has to be set there rather than on the
    // tree.
    tvAbout->viewport()->setCursor(Qt::PointingHandCursor);
    tvAbout->setMouseTracking(true);
    tvAbout->setSelectionBehavior(QAbstractItemView::SelectRows);
    tvAbout->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tvAbout->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    tvAbout->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    tvAbout->setIconSize(QSize(32, 32));

    const QString product = Utf8(AboutTexts::ProductName);
    const QString maker = Utf8(AboutTexts::MakerName);
    const QStyle* look = style();
    // A null parent makes a top-level item. Each node gets its caption, its page index and an icon
    // from the current style.
    auto node = [&](QTreeWidgetItem* parent, const QString& caption, TPage page, QStyle::StandardPixmap icon) {
        auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tvAbout);
        item->setText(0, caption);
        item->setData(0, kPageRole, int(page));
        item->setIcon(0, look->standardIcon(icon));
        return item;
    };
    QTreeWidgetItem* top = node(nullptr, QStringLiteral("About ") + product, pageAbout, QStyle::SP_MessageBoxInformation);
    node(top, QStringLiteral("About ") + maker, pageAboutKorvan, QStyle::SP_DirHomeIcon);
    // section keeps the first space-separated word of the maker name, and a one-word name is used
    // whole.
    node(top, QStringLiteral("Other %1 Software").arg(maker.section(u' ', 0, 0)), pageOther, QStyle::SP_DesktopIcon);
    node(top, QStringLiteral("Application Details"), pageAppDetails, QStyle::SP_ComputerIcon);
    node(nullptr, QStringLiteral("Feedback"), pageFeedback, QStyle::SP_DialogYesButton);
    node(nullptr, QStringLiteral("With Thanks"), pageThanks, QStyle::SP_DialogApplyButton);
    node(nullptr, QStringLiteral("Updates"), pageUpdates, QStyle::SP_BrowserReload);
    node(nullptr, QStringLiteral("Links"), pageLinks, QStyle::SP_DriveNetIcon);
    node(nullptr, QStringLiteral("Donations"), pageDonations, QStyle::SP_DialogSaveButton);
    // Expanded so that the three child pages are visible from the start.
    top->setExpanded(true);

    // Only a click switches pages; moving the selection with the keyboard does not.
    connect(tvAbout, &QTreeWidget::clicked, this, [this] { tvAboutClick(tvAbout); });
}

// AddPage appends each page to the stack, so the call order below fixes which page each TPage
// value selects.
void TfrmDLGAbout::CreatePages() {
    nbAbout = new QStackedWidget;
    nbAbout->setObjectName(QStringLiteral("nbAbout"));
    // In index order.
    CreatePageAbout();
    CreatePageAppDetails();
    CreatePageThanks();
    CreatePageFeedback();
    CreatePageLinks();
    CreatePageUpdates();
    CreatePageAboutKorvan();
    CreatePageOther();
    CreatePageDonations();
}

// The caller's member is set to the new page. The returned layout is already installed on that
// page, and widgets added to it are reparented onto the page.
QVBoxLayout* TfrmDLGAbout::AddPage(QWidget*& page, const char* name) {
    page = new QWidget;
    page->setObjectName(QLatin1String(name));
    nbAbout->addWidget(page);
    return new QVBoxLayout(page);
}

// Every link label gets the underlined navy look and the three hover and click handlers, each
// receiving the label as Sender.
TLinkLabel* TfrmDLGAbout::NewLinkLabel(const QString& caption, const QString& target, const char* name) {
    auto* label = new TLinkLabel(caption, target);
    label->setObjectName(QLatin1String(name));
    SetLinkLook(label, label->font(), kNavy);
    connect(label, &TLinkLabel::clicked, this, [this, label] { lblHLGoogleClick(label); });
    connect(label, &TLinkLabel::mouseEntered, this, [this, label] { lblHLGoogleMouseEnter(label); });
    connect(label, &TLinkLabel::mouseLeft, this, [this, label] { lblHLGoogleMouseLeave(label); });
    return label;
}

void TfrmDLGAbout::CreatePageAbout() {
    QVBoxLayout* layout = AddPage(pgAbout, "pgAbout");
    stTitle1 = NewHeading(QStringLiteral("About zeliToDo - Simple"), "stTitle1");
    memAbout = NewReadOnlyText(Utf8(AboutTexts::AboutProduct), "memAbout");
    lblCopyrightNotice = new QLabel(Utf8(AboutTexts::CopyrightNotice));
    lblCopyrightNotice->setObjectName(QStringLiteral("lblCopyrightNotice"));
    lblCopyrightNotice->setAlignment(Qt::AlignCenter);
    QFont courier(QStringLiteral("Courier New"));
    courier.setItalic(true);
    lblCopyrightNotice->setFont(courier);
    // The caption and the target are the same address.
    lblKorvanDesign1 = NewLinkLabel(Utf8(Addresses::MakerWebSite), Utf8(Addresses::MakerWebSite), "lblKorvanDesign1");
    lblKorvanDesign1->setAlignment(Qt::AlignCenter);
    layout->addWidget(stTitle1);
    layout->addWidget(memAbout, 1);
    layout->addWidget(lblCopyrightNotice);
    layout->addWidget(lblKorvanDesign1);
}

void TfrmDLGAbout::CreatePageAppDetails() {
    QVBoxLayout* layout = AddPage(pgAppDetails, "pgAppDetails");
    // The leading spaces indent the caption inside the heading's border.
    stTitle2 = NewHeading(QStringLiteral("   Application Details"), "stTitle2");
    // The row order here is what SetDetail's indices 0 to 6 in FormCreate refer to, so reorder
    // both together.
    const QStringList keys{QStringLiteral("Version"), QStringLiteral("Product Version"),
                           QStringLiteral("Description"), QStringLiteral("Comments"),
                           QStringLiteral("Copyright"), QStringLiteral("Current Username"),
                           QStringLiteral("Computer Name")};
    vlApp = new QTableWidget(int(keys.size()), 2);
    vlApp->setObjectName(QStringLiteral("vlApp"));
    vlApp->setHorizontalHeaderLabels({QStringLiteral("Property"), QStringLiteral("Value")});
    vlApp->horizontalHeader()->setFont(PixelFont(QStringLiteral("Courier New"), 13, true));
    vlApp->setFont(PixelFont(QStringLiteral("Courier New"), 11));
    vlApp->verticalHeader()->hide();
    vlApp->setColumnWidth(0, 128);
    vlApp->setColumnWidth(1, 365);
    vlApp->setSelectionBehavior(QAbstractItemView::SelectRows);
    vlApp->setSelectionMode(QAbstractItemView::SingleSelection);
    vlApp->setEditTriggers(QAbstractItemView::NoEditTriggers);
    vlApp->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    for (int row = 0; row < keys.size(); ++row) {
        vlApp->setItem(row, 0, new QTableWidgetItem(keys[row]));
        // An empty value item is created in every row so that SetDetail can call item(row, 1)
        // without checking for null.
        vlApp->setItem(row, 1, new QTableWidgetItem);
    }
    layout->addWidget(stTitle2);
    layout->addWidget(vlApp, 1);
}

void TfrmDLGAbout::CreatePageThanks() {
    QVBoxLayout* layout = AddPage(pgThanks, "pgThanks");
    stTitle3 = NewHeading(QStringLiteral("   With Thanks To..."), "stTitle3");
    sbAbout = new QScrollArea;
    sbAbout->setObjectName(QStringLiteral("sbAbout"));
    // The rows widget follows the width of the scroll area, so the text boxes stretch with it.
    sbAbout->setWidgetResizable(true);
    auto* rows = new QWidget;
    auto* rowsLayout = new QVBoxLayout(rows);
    int number = 1;
    for (const AboutTexts::TCredit& credit : AboutTexts::Credits) {
        // number goes up once per credit, when the memo name is built, so each link label and its
        // memo share a suffix starting at 1.
        const QByteArray name = "lblCredit" + QByteArray::number(number);
        TLinkLabel* link = NewLinkLabel(Utf8(credit.Name), Utf8(credit.Address), name.constData());
        link->setFixedWidth(130);
        link->setAlignment(Qt::AlignRight | Qt::AlignTop);
        // Runs after NewLinkLabel, so blue replaces the navy it set.
        SetTextColor(link, QPalette::WindowText, kBlue);
        const QByteArray memoName = "memCredit" + QByteArray::number(number++);
        QPlainTextEdit* memo = NewReadOnlyText(Utf8(credit.UsedFor), memoName.constData());
        memo->setFixedHeight(60);
        auto* row = new QHBoxLayout;
        row->addWidget(link);
        row->addWidget(memo, 1);
        rowsLayout->addLayout(row);
    }
    // The stretch keeps the rows at the top when they do not fill the area.
    rowsLayout->addStretch(1);
    sbAbout->setWidget(rows);
    layout->addWidget(stTitle3);
    layout->addWidget(sbAbout, 1);
}

void TfrmDLGAbout::CreatePageFeedback() {
    QVBoxLayout* layout = AddPage(pgFeedback, "pgFeedback");
    stTitle4 = NewHeading(QStringLiteral("   Sending Feedback"), "stTitle4");
    memFeedbackHeader = NewReadOnlyText(Utf8(AboutTexts::FeedbackInvitation), "memFeedbackHeader");
    QFont italic = memFeedbackHeader->font();
    italic.setItalic(true);
    memFeedbackHeader->setFont(italic);
    memFeedbackHeader->setFixedHeight(54);

    Panel14 = new QWidget;
    Panel14->setObjectName(QStringLiteral("Panel14"));
    StaticText1 = new QLabel(QStringLiteral("Subject : "));
    StaticText1->setObjectName(QStringLiteral("StaticText1"));
    // The same bold font is reused for the "Message" caption.
    QFont bold = StaticText1->font();
    bold.setBold(true);
    StaticText1->setFont(bold);
    Label1 = new QLabel(QStringLiteral("Feedback on zeliToDoSimple"));
    Label1->setObjectName(QStringLiteral("Label1"));
    txtFeedbackSubject = new QLineEdit;
    txtFeedbackSubject->setObjectName(QStringLiteral("txtFeedbackSubject"));
    txtFeedbackSubject->setPlaceholderText(QStringLiteral("Enter your additional subject here"));
    auto* subjectRow = new QHBoxLayout(Panel14);
    subjectRow->setContentsMargins(0, 0, 0, 0);
    subjectRow->addWidget(StaticText1);
    subjectRow->addWidget(Label1);
    subjectRow->addWidget(txtFeedbackSubject, 1);

    StaticText2 = new QLabel(QStringLiteral("Message : "));
    StaticText2->setObjectName(QStringLiteral("StaticText2"));
    StaticText2->setFont(bold);
    memMessage = new QPlainTextEdit;
    memMessage->setObjectName(QStringLiteral("memMessage"));
    // The Tab key inserts a tab into the message instead of moving the focus.
    memMessage->setTabChangesFocus(false);
    SpeedButton1 = new QToolButton;
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setText(QStringLiteral("Send Message using default E-Mail handler"));
    SpeedButton1->setIcon(style()->standardIcon(QStyle::SP_ArrowRight));
    SpeedButton1->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    SpeedButton1->setAutoRaise(true);
    SpeedButton1->setCursor(Qt::PointingHandCursor);
    SpeedButton1->setFixedHeight(33);
    SpeedButton1->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(SpeedButton1); });

    layout->addWidget(stTitle4);
    layout->addWidget(memFeedbackHeader);
    layout->addWidget(Panel14);
    layout->addWidget(StaticText2);
    layout->addWidget(memMessage, 1);
    layout->addWidget(SpeedButton1);
}

void TfrmDLGAbout::CreatePageLinks() {
    QVBoxLayout* layout = AddPage(pgLinks, "pgLinks");
    stTitle5 = NewHeading(QStringLiteral("   Links"), "stTitle5");
    Label10 = NewWrappedLabel(Utf8(AboutTexts::LinksSentence), "Label10");
    Label10->setAlignment(Qt::AlignCenter);
    lblKorvanDesign8 = NewLinkLabel(Utf8(Addresses::TestingAreaPage), Utf8(Addresses::TestingAreaPage), "lblKorvanDesign8");
    lblKorvanDesign8->setAlignment(Qt::AlignCenter);
    SetTextColor(lblKorvanDesign8, QPalette::WindowText, kBlue);
    layout->addWidget(stTitle5);
    layout->addWidget(Label10);
    layout->addWidget(lblKorvanDesign8);
    layout->addStretch(1);
}

void TfrmDLGAbout::CreatePageAboutKorvan() {
    QVBoxLayout* layout = AddPage(pgAboutKorvan, "pgAboutKorvan");
    // Built by hand instead of with NewHeading, to add centring and the large title font.
    stTitle8 = new QLabel(Utf8(AboutTexts::MakerName));
    stTitle8->setObjectName(QStringLiteral("stTitle8"));
    stTitle8->setFrameStyle(QFrame::Box | QFrame::Plain);
    stTitle8->setAlignment(Qt::AlignCenter);
    stTitle8->setFont(PixelFont(QStringLiteral("Times New Roman"), 35, true));
    memAboutKorvan = NewReadOnlyText(Utf8(AboutTexts::AboutMaker), "memAboutKorvan");
    lblKorvanDesign2 = NewLinkLabel(Utf8(Addresses::MakerWebSite), Utf8(Addresses::MakerWebSite), "lblKorvanDesign2");
    const QString mail = Utf8(Addresses::ContactMail);
    // The caption shows the plain address while a click opens a mailto link.
    lblKorvanDesign3 = NewLinkLabel(mail, QStringLiteral("mailto:") + mail, "lblKorvanDesign3");
    layout->addWidget(stTitle8);
    layout->addWidget(memAboutKorvan, 1);
    // With centre alignment the label takes only the width of its text, so the hover and click
    // area ends at the text.
    layout->addWidget(lblKorvanDesign2, 0, Qt::AlignCenter);
    layout->addWidget(lblKorvanDesign3, 0, Qt::AlignCenter);
}

void TfrmDLGAbout::CreatePageOther() {
    QVBoxLayout* layout = AddPage(pgOther, "pgOther");
    Label9 = NewWrappedLabel(Utf8(AboutTexts::OtherSoftwareHint), "Label9");
    ScrollBox1 = new QScrollArea;
    ScrollBox1->setObjectName(QStringLiteral("ScrollBox1"));
    ScrollBox1->setWidgetResizable(true);
    // Each arrow or wheel step scrolls the list by 25 pixels.
    ScrollBox1->verticalScrollBar()->setSingleStep(25);
    auto* rows = new QWidget;
    auto* rowsLayout = new QVBoxLayout(rows);
    const QString buttonNames[] = {
        QStringLiteral("btnOtherVosNotepad"),  QStringLiteral("btnOtherVosNotepad2"),
        QStringLiteral("btnOtherVosNotepad5"), QStringLiteral("btnOtherVosNotepad6"),
        QStringLiteral("btnOtherVosNotepad7"), QStringLiteral("btnOtherVosNotepad8"),
        QStringLiteral("btnOtherVosNotepad9"), QStringLiteral("btnOtherVosNotepad11")};
    // Keeps the button names and the program table the same length, so buttonNames[i] is always in
    // range.
    static_assert(std::size(buttonNames) == std::size(Addresses::OtherSoftware));
    for (size_t i = 0; i < std::size(Addresses::OtherSoftware); ++i) {
        const QString name = Utf8(Addresses::OtherSoftware[i].Name);
        const QString address = Utf8(Addresses::OtherSoftware[i].Address);
        auto* button = new QToolButton;
        button->setObjectName(buttonNames[i]);
        // OpenHintOf reads this property when the button is clicked.
        button->setProperty(kHintProperty, address);
        button->setAutoRaise(true);
        button->setIconSize(QSize(32, 32));
        // The badge letters are the first two characters of the name's second word, and the hue
        // moves 45 degrees per entry. Example: entry 3 named "One Two Three" gets "Tw" at hue 135.
        // A one-word name gets an empty badge.
        button->setIcon(LetterIcon(name.section(u' ', 1, 1).left(2), QColor::fromHsv(int(i) * 45, 160, 170)));
        button->setCursor(Qt::PointingHandCursor);
        connect(button, &QToolButton::clicked, this, [this, button] { btnOtherVosNotepadClick(button); });
        OtherSoftwareButtons.append(button);
        // The labels are named lblOther1 onward, one ahead of the loop index.
        const QByteArray labelName = "lblOther" + QByteArray::number(qsizetype(i) + 1);
        TLinkLabel* label = NewLinkLabel(name, address, labelName.constData());
        // Replaces the font that NewLinkLabel set with a larger underlined Arial font.
        SetLinkLook(label, PixelFont(QStringLiteral("Arial"), 21), kNavy);
        auto* row = new QHBoxLayout;
        row->addWidget(button);
        row->addWidget(label, 1);
        rowsLayout->addLayout(row);
    }
    ScrollBox1->setWidget(rows);
    layout->addWidget(Label9);
    layout->addWidget(ScrollBox1, 1);
}

void TfrmDLGAbout::CreatePageDonations() {
    // Page1 is the member that holds the donations page.
    QVBoxLayout* layout = AddPage(Page1, "Page1");
    stTitle7 = NewHeading(QStringLiteral("Making Donations"), "stTitle7");
    const QFont arial = PixelFont(QStringLiteral("Arial"), 21);
    Label16 = NewLinkLabel(QStringLiteral("Donate by card"), Utf8(Addresses::DonationPageCard), "Label16");
    SetLinkLook(Label16, arial, kBlue);
    Label17 = NewLinkLabel(QStringLiteral("Donate by bank transfer"), Utf8(Addresses::DonationPageTransfer), "Label17");
    SetLinkLook(Label17, arial, kBlue);
    layout->addWidget(stTitle7);
    layout->addWidget(NewWrappedLabel(Utf8(AboutTexts::DonationsIntro), "lblDonationsIntro"));
    layout->addWidget(Label16, 0, Qt::AlignCenter);
    layout->addWidget(Label17, 0, Qt::AlignCenter);
    layout->addWidget(NewWrappedLabel(Utf8(AboutTexts::DonationsThanks), "lblDonationsThanks"));
    layout->addStretch(1);
}

void TfrmDLGAbout::FormCreate(const TAboutOptions& options) {
    {
        // The block scope frees the version data once the details have been read.
        const TVersionInfo info(options.ExecutableFile);
        const QString version = info.FileVersionText();
        SetDetail(0, version);
        txtCurrentVersion->setText(version);
        setWindowTitle(QStringLiteral("About zeliToDoSimple ") + version);
        // This overload uses the first translation, so a file without a translation table leaves
        // the rows empty.
        SetDetail(1, info.StringValue(QStringLiteral("ProductVersion")));
        SetDetail(2, info.StringValue(QStringLiteral("FileDescription")));
        SetDetail(3, info.StringValue(QStringLiteral("Comments")));
        SetDetail(4, info.StringValue(QStringLiteral("LegalCopyright")));
    }
    // Rows 5 and 6 come from the platform, not from the version resource.
    SetDetail(5, CurrentUserName());
    SetDetail(6, CurrentComputerName());
    // Selects the first top-level item, so that tvAboutClick finds a selection and shows the
    // matching page.
    tvAbout->setCurrentItem(tvAbout->topLevelItem(0));
    nbAbout->setCurrentIndex(pageAbout);
    tvAboutClick(tvAbout);
    FFirstShow = true;
}

// Only rows 0 to 6 have a value item, so any other row would dereference null.
void TfrmDLGAbout::SetDetail(int row, const QString& value) { vlApp->item(row, 1)->setText(value); }

// The base handling runs first, then FormShow runs on every show, not only the first.
void TfrmDLGAbout::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FormShow();
}

// Every way of closing goes through done, so a running check is always cancelled and closed off
// before exec returns.
void TfrmDLGAbout::done(int result) {
    if (FUpdateCheck->Running()) {
        FUpdateCheck->Cancel();
        EndUpdateCheck();
    }
    QDialog::done(result);
}

void TfrmDLGAbout::tvAboutClick(QObject*) {
    const QList<QTreeWidgetItem*> selected = tvAbout->selectedItems();
    // With nothing selected, the current page stays.
    if (selected.isEmpty()) return;
    nbAbout->setCurrentIndex(selected.first()->data(0, kPageRole).toInt());
}

void TfrmDLGAbout::lblHLGoogleClick(QObject* Sender) { OpenHintOf(Sender); }

// Sender must be a QLabel. Hovering makes it bold italic, and leaving clears both flags while the
// family, size and underline stay.
void TfrmDLGAbout::lblHLGoogleMouseEnter(QObject* Sender) {
    auto* label = qobject_cast<QLabel*>(Sender);
    QFont font = label->font();
    font.setItalic(true);
    font.setBold(true);
    label->setFont(font);
}

void TfrmDLGAbout::lblHLGoogleMouseLeave(QObject* Sender) {
    auto* label = qobject_cast<QLabel*>(Sender);
    QFont font = label->font();
    font.setItalic(false);
    font.setBold(false);
    label->setFont(font);
}

void TfrmDLGAbout::btnOtherVosNotepadClick(QObject* Sender) { OpenHintOf(Sender); }

void TfrmDLGAbout::SpeedButton1Click(QObject*) {
    // The subject line and the message text go to FeedbackMailAddress, and OpenUrl hands the
    // result to the default mail program.
    OpenUrl(FeedbackMailAddress(txtFeedbackSubject->text(), memMessage->toPlainText()));
}
