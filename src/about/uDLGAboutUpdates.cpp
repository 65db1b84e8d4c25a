// The Updates page of the About dialog: its controls, the check and the buttons that open the
// addresses the update-definition file names.

#include "uAboutTexts.h"
#include "uAboutWidgets.h"
#include "uDLGAbout.h"
#include "uHttpAddress.h"
#include "uShellOpen.h"
#include "uUpdateCheck.h"
#include "uWarning.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The internet version is drawn red when its text differs from the current version and green when
// it matches.
constexpr QColor kNewerVersionColor(255, 0, 0);
constexpr QColor kSameVersionColor(0, 128, 0);
// Shown in both link edits until a completed check fills them.
constexpr char kLinkPlaceholder[] =
    "Direct Download Link will appear here, if available.  Click button to launch";
constexpr char kLinkButtonTip[] = "Click to directly launch the direct download URL in your default browser";

// One row of the page: a right-aligned caption 177 pixels wide, then the row's controls.
QWidget* NewRow(const char* name, QLabel*& caption, const QString& captionText, const char* captionName) {
    auto* panel = new QWidget;
    panel->setObjectName(QLatin1String(name));
    caption = new QLabel(captionText);
    caption->setObjectName(QLatin1String(captionName));
    caption->setFixedWidth(177);
    caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The layout belongs to the panel, so callers reach it through panel->layout() and append
    // their controls after the caption.
    auto* layout = new QHBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(caption);
    return panel;
}

// Every version and address field on the page is built here: read-only, with the given text colour
// and weight.
QLineEdit* NewReadOnlyEdit(const char* name, const QColor& color, bool bold) {
    auto* edit = new QLineEdit;
    edit->setObjectName(QLatin1String(name));
    edit->setReadOnly(true);
    SetTextColor(edit, QPalette::Text, color);
    QFont font = edit->font();
    font.setBold(bold);
    edit->setFont(font);
    return edit;
}

// Auto-raise draws the button flat until the pointer is over it.
QToolButton* NewFlatButton(const char* name, const QIcon& glyph) {
    auto* button = new QToolButton;
    button->setObjectName(QLatin1String(name));
    button->setIcon(glyph);
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

// Opens an address from the downloaded file: only a non-blank http or https address goes to the browser.
void OpenDownloadedAddress(const QString& address) {
    // All three link buttons open their addresses through here, so a downloaded address that is
    // blank or not http or https is dropped without a message.
    if (address.trimmed().isEmpty() || !IsHttpAddress(address)) return;
    OpenUrl(address);
}

}  // namespace

void TfrmDLGAbout::CreatePageUpdates() {
    QVBoxLayout* layout = AddPage(pgUpdates, "pgUpdates");
    stTitle6 = NewHeading(QStringLiteral("   Updates"), "stTitle6");
    // One glyph is shared by both link buttons.
    const QIcon linkGlyph = style()->standardIcon(QStyle::SP_DirLinkIcon);

    Panel18 = NewRow("Panel18", StaticText3, QStringLiteral("Current Application Version : "), "StaticText3");
    txtCurrentVersion = NewReadOnlyEdit("txtCurrentVersion", kBlue, true);
    Panel18->layout()->addWidget(txtCurrentVersion);

    Panel19 = NewRow("Panel19", StaticText4, QStringLiteral("Internet Version : "), "StaticText4");
    txtInternetVersion = NewReadOnlyEdit("txtInternetVersion", Qt::black, true);
    // This text stays until a completed check replaces it.
    txtInternetVersion->setText(QStringLiteral("1.0.0.0"));
    Panel19->layout()->addWidget(txtInternetVersion);

    Panel22 = NewRow("Panel22", StaticText6, QStringLiteral("Direct Download URL : "), "StaticText6");
    txtDownloadURL = NewReadOnlyEdit("txtDownloadURL", Qt::black, false);
    txtDownloadURL->setPlaceholderText(QLatin1String(kLinkPlaceholder));
    btnDirectDownload = NewFlatButton("btnDirectDownload", linkGlyph);
    Panel22->layout()->addWidget(txtDownloadURL);
    Panel22->layout()->addWidget(btnDirectDownload);

    Panel23 = NewRow("Panel23", StaticText7, QStringLiteral("Application Website : "), "StaticText7");
    txtAppURL = NewReadOnlyEdit("txtAppURL", Qt::black, false);
    txtAppURL->setPlaceholderText(QLatin1String(kLinkPlaceholder));
    btnAppURL = NewFlatButton("btnAppURL", linkGlyph);
    Panel23->layout()->addWidget(txtAppURL);
    Panel23->layout()->addWidget(btnAppURL);

    // Both link buttons start disabled; ShowUpdateDefinition enables each one once its edit holds
    // text.
    for (QToolButton* button : {btnDirectDownload, btnAppURL}) {
        button->setFixedSize(23, 26);
        button->setToolTip(QLatin1String(kLinkButtonTip));
        button->setEnabled(false);
    }

    Panel20 = NewRow("Panel20", StaticText5, QStringLiteral("Release Notes : "), "StaticText5");
    // The release notes row is tall, so its caption is top-aligned rather than centred like the
    // other rows.
    StaticText5->setAlignment(Qt::AlignRight | Qt::AlignTop);
    memReleaseNotes = new QPlainTextEdit(QString::fromUtf8(AboutTexts::ReleaseNotesInstruction));
    memReleaseNotes->setObjectName(QStringLiteral("memReleaseNotes"));
    memReleaseNotes->setReadOnly(true);
    memReleaseNotes->setFocusPolicy(Qt::NoFocus);
    memReleaseNotes->setFont(PixelFont(QStringLiteral("Courier New"), 13));
    SetTextColor(memReleaseNotes, QPalette::Base, Qt::black);
    // The notes are drawn as green text on a black background.
    SetTextColor(memReleaseNotes, QPalette::Text, QColor(0, 255, 0));
    Panel20->layout()->addWidget(memReleaseNotes);

    Panel21 = new QWidget;
    Panel21->setObjectName(QStringLiteral("Panel21"));
    Panel21->setFixedHeight(36);
    SpeedButton3 = NewFlatButton("SpeedButton3", style()->standardIcon(QStyle::SP_BrowserReload));
    SpeedButton3->setText(QStringLiteral("Check for New Version"));
    btnDownload = NewFlatButton("btnDownload", style()->standardIcon(QStyle::SP_ArrowDown));
    btnDownload->setText(QStringLiteral("Go to Download Page  "));
    // Stays disabled until a completed check finds a version text that differs from the current
    // one.
    btnDownload->setEnabled(false);
    auto* bottom = new QHBoxLayout(Panel21);
    bottom->setContentsMargins(0, 0, 0, 0);
    for (QToolButton* button : {SpeedButton3, btnDownload}) button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    bottom->addWidget(SpeedButton3);
    bottom->addStretch(1);
    bottom->addWidget(btnDownload);

    // Each lambda passes the clicked button as Sender, matching the handlers' signatures.
    connect(SpeedButton3, &QToolButton::clicked, this, [this] { SpeedButton3Click(SpeedButton3); });
    connect(btnDownload, &QToolButton::clicked, this, [this] { btnDownloadClick(btnDownload); });
    connect(btnAppURL, &QToolButton::clicked, this, [this] { btnAppURLClick(btnAppURL); });
    connect(btnDirectDownload, &QToolButton::clicked, this, [this] { btnDirectDownloadClick(btnDirectDownload); });

    layout->addWidget(stTitle6);
    for (QWidget* row : {Panel18, Panel19, Panel22, Panel23}) layout->addWidget(row);
    // A stretch factor of 1 gives the release notes row all the spare height; the other rows keep
    // their natural size.
    layout->addWidget(Panel20, 1);
    layout->addWidget(Panel21);
}

void TfrmDLGAbout::FormShow() {
    // The flag is cleared before the check starts, so later shows of the same dialog do not start
    // another check.
    if (!FFirstShow) return;
    FFirstShow = false;
    SpeedButton3Click(this);
}

void TfrmDLGAbout::SpeedButton3Click(QObject*) {
    // The button is disabled while a check runs, so this guard matters mainly for calls from
    // FormShow.
    if (FUpdateCheck->Running()) return;
    // The check runs in the background; the dialog stays usable and can be closed meanwhile.
    SpeedButton3->setEnabled(false);
    // EndUpdateCheck unsets this busy cursor.
    setCursor(Qt::BusyCursor);
    FUpdateCheck->Start();
}

void TfrmDLGAbout::EndUpdateCheck() {
    unsetCursor();
    SpeedButton3->setEnabled(true);
}

void TfrmDLGAbout::UpdateCheckFinished(const TUpdateCheckResult& result) {
    // Restoring the controls first means a Failed outcome, which shows nothing, still re-enables
    // the button.
    EndUpdateCheck();
    switch (result.Outcome) {
    case TUpdateCheckResult::TOutcome::Completed:
        ShowUpdateDefinition(result.Definition);
        break;
    case TUpdateCheckResult::TOutcome::DownloadError:
        ShowWarning(QStringLiteral("Download Error!"), result.ErrorText);
        break;
    case TUpdateCheckResult::TOutcome::Failed:
        // No message is shown and the fields keep whatever they showed before.
        break;
    }
}

void TfrmDLGAbout::ShowUpdateDefinition(const TUpdateDefinition& definition) {
    txtInternetVersion->setText(definition.Version);
    txtDownloadURL->setText(definition.URL);
    txtAppURL->setText(definition.AppURL);
    // Plain text comparison: any other version, older ones included, is offered.
    const bool differs = txtInternetVersion->text() != txtCurrentVersion->text();
    SetTextColor(txtInternetVersion, QPalette::Text, differs ? kNewerVersionColor : kSameVersionColor);
    btnDownload->setEnabled(differs);
    // A non-empty address enables its button even if it is only whitespace; OpenDownloadedAddress
    // then ignores the click.
    btnDirectDownload->setEnabled(!txtDownloadURL->text().isEmpty());
    btnAppURL->setEnabled(!txtAppURL->text().isEmpty());
    // An empty list joins to an empty string, which clears the memo.
    memReleaseNotes->setPlainText(definition.ReleaseNotes.join(QLatin1Char('\n')));
}

// Opens the application website address from the last completed check.
void TfrmDLGAbout::btnDownloadClick(QObject*) { OpenDownloadedAddress(txtAppURL->text()); }

void TfrmDLGAbout::btnAppURLClick(QObject*) { OpenDownloadedAddress(txtAppURL->text()); }

void TfrmDLGAbout::btnDirectDownloadClick(QObject*) { OpenDownloadedAddress(txtDownloadURL->text()); }
