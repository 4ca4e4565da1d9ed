/*
 * A wizard page that chooses between a built-in mail style, shown with a preview, and an external
 * CSS file. Load copies the mail options into the widgets and Save copies them back. The style
 * dialog is handed the options themselves, so the page reads them again after it. RadioClick and
 * EditChange work out from the widgets which controls can be used, and have to run after a change
 * of the radio buttons or the file name.
 */
#include "snippetry/tasks/ui/mail_css_page.h"

#include "platform/charset/char_decoder.h"
#include "platform/ui/dialog_service.h"
#include "platform/widgets/button_edit.h"
#include "snippetry/options/formats/pdf/html_convert_properties.h"
#include "snippetry/tasks/css_loader.h"
#include "snippetry/tasks/mail_preview.h"
#include "snippetry/tasks/ui/css_tune_dialog.h"
#include "snippetry/tasks/ui/mail_style_dialog.h"
#include "snippetry/tasks/ui/tasks_ui_units.h"
#include "snippetry/wizard/app_exceptions.h"
#include "snippetry/wizard/wizard_manager.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

constexpr unsigned AnsiCodePage = 1252;
const QSize PreviewSize(113, 129);

QString Tr(const char* Text)
{
    return QCoreApplication::translate("TMailWizardCSSFrame", Text);
}

// The built-in style Name, else the options' default sheet.
QString BuiltInStyle(const TMailProperties& Options)
{
    QFile Resource(TMailProperties::StyleSheetResource(Options.CSSStyleName()));
    // The empty name is tested first, so no resource is opened for it. A name without a resource
    // fails to open and ends at the same default sheet.
    if (Options.CSSStyleName().isEmpty() || !Resource.open(QIODevice::ReadOnly))
        return Options.GetDefaultCSS();
    // The sheet is read as single-byte text, so each byte becomes one character.
    return DecodeCodePage(Resource.readAll(), AnsiCodePage);
}

}  // namespace

TMailWizardCSSFrame::TMailWizardCSSFrame(QWidget* AOwner) : TMailWizardCommonFrame(AOwner)
{
    Label1->setText(Tr("Tune the appearance of the output document (font, color, style etc)"));
    auto* Layout = new QVBoxLayout(Client());
    auto* Grid = new QGridLayout;
    rbInternal = new QRadioButton(Tr("Use internal scheme"), Client());
    rbInternal->setObjectName(QStringLiteral("rbInternal"));
    bnStyle = new QPushButton(Tr("Select style..."), Client());
    bnStyle->setObjectName(QStringLiteral("bnStyle"));
    lbCurrentStyle = new QLabel(Client());
    lbCurrentStyle->setObjectName(QStringLiteral("lbCurrentStyle"));
    pnPreview = new QFrame(Client());
    pnPreview->setObjectName(QStringLiteral("pnPreview"));
    pnPreview->setFixedSize(PreviewSize);
    imgPreview = new QLabel(pnPreview);
    imgPreview->setObjectName(QStringLiteral("imgPreview"));
    // The panel has a fixed size and no layout, so the picture label is laid over all of it once.
    imgPreview->setGeometry(QRect(QPoint(), PreviewSize));
    imgPreview->setAlignment(Qt::AlignCenter);
    Grid->addWidget(rbInternal, 0, 0, 1, 2);
    Grid->addWidget(bnStyle, 1, 0);
    Grid->addWidget(lbCurrentStyle, 1, 1);
    Grid->addWidget(pnPreview, 2, 0, 1, 2);
    rbExternal = new QRadioButton(Tr("Use external CSS file"), Client());
    rbExternal->setObjectName(QStringLiteral("rbExternal"));
    edCSS = new TButtonEdit(Client());
    edCSS->setObjectName(QStringLiteral("edCSS"));
    edCSS->SetButtonCaption(QStringLiteral("..."));
    btnEditExternalCSS = new QPushButton(Tr("Edit..."), Client());
    btnEditExternalCSS->setObjectName(QStringLiteral("btnEditExternalCSS"));
    Grid->addWidget(rbExternal, 3, 0, 1, 2);
    Grid->addWidget(edCSS, 4, 0);
    Grid->addWidget(btnEditExternalCSS, 4, 1);
    Layout->addLayout(Grid);
    auto* gbView = new QGroupBox(Tr("View"), Client());
    auto* ViewLayout = new QVBoxLayout(gbView);
    cbGoogleEmoji = new QCheckBox(Tr("Replace Google Emoji codes with images"), gbView);
    cbGoogleEmoji->setObjectName(QStringLiteral("cbGoogleEmoji"));
    ViewLayout->addWidget(cbGoogleEmoji);
    Layout->addWidget(gbView);
    Layout->addStretch();

    // clicked is not sent by setChecked, so code that checks a radio button itself must call
    // RadioClick afterwards.
    connect(rbInternal, &QRadioButton::clicked, this, [this] { RadioClick(); });
    connect(rbExternal, &QRadioButton::clicked, this, [this] { RadioClick(); });
    connect(edCSS, &TButtonEdit::TextChanged, this, [this] { EditChange(); });
    connect(edCSS, &TButtonEdit::ButtonClick, this, [this] { RunGuarded([this] { edCSSButtonClick(); }); });
    connect(bnStyle, &QPushButton::clicked, this, [this] { RunGuarded([this] { bnStyleClick(); }); });
    connect(btnEditExternalCSS, &QPushButton::clicked, this,
            [this] { RunGuarded([this] { btnEditExternalCSSClick(); }); });
}

// The name and the picture both come from the CSS text and not from the stored style name, so
// after a fallback to the default sheet the page shows that sheet.
void TMailWizardCSSFrame::ShowCurrentStyle()
{
    const QString CSS = BuiltInStyle(*Properties());
    lbCurrentStyle->setText(Tr("Current style") + QStringLiteral(": ") + GetCSSStyleName(CSS));
    imgPreview->setPixmap(PicturePixmap(RenderMailPreview(CSS).Picture, PreviewSize));
}

void TMailWizardCSSFrame::Load()
{
    TMailProperties* Options = Properties();
    if (Options->UseExternalCSS()) {
        rbExternal->setChecked(true);
        edCSS->setFocus();
    } else {
        rbInternal->setChecked(true);
        rbInternal->setFocus();
    }
    ShowCurrentStyle();
    const QString External = Options->ExternalCSSFile();
    // A stored name that starts with this text, in any case, is shown as an empty edit; Save then
    // stores the empty text.
    edCSS->setText(External.startsWith(QLatin1String("ElFile"), Qt::CaseInsensitive) ? QString() : External);
    cbGoogleEmoji->setChecked(Options->HTMLProperties()->CmdGoogleEmoji());
    // Brings the controls in line with the radio button checked above, which sent no clicked
    // signal.
    RadioClick();
}

// The file name is stored even while the internal scheme is chosen, so it is there again when the
// user switches back.
void TMailWizardCSSFrame::Save()
{
    TMailProperties* Options = Properties();
    Options->SetUseExternalCSS(rbExternal->isChecked());
    Options->SetExternalCSSFile(edCSS->text());
    Options->HTMLProperties()->SetCmdGoogleEmoji(cbGoogleEmoji->isChecked());
}

// The label and the preview follow the button's effective state. isEnabled also counts the
// parents, so on a disabled page they are hidden even with the internal scheme checked.
void TMailWizardCSSFrame::RadioClick()
{
    bnStyle->setEnabled(rbInternal->isChecked());
    lbCurrentStyle->setVisible(bnStyle->isEnabled());
    pnPreview->setVisible(bnStyle->isEnabled());
    EditChange();
}

void TMailWizardCSSFrame::EditChange()
{
    const QString File = edCSS->text();
    // Editing needs an existing file: an empty name, a folder or a half-typed path leaves the
    // button off. This is checked again at each change of the text.
    btnEditExternalCSS->setEnabled(!File.isEmpty() && QFileInfo(File).isFile() && rbExternal->isChecked());
}

void TMailWizardCSSFrame::bnStyleClick()
{
    TMailProperties* Options = Properties();
    if (!TMailStyleDialog::Open(*Options, this))
        return;
    ShowCurrentStyle();
    // The dialog may have switched the options to an external file, and the widgets must follow or
    // Save would write the old choice back. Otherwise the internal button is still checked, since
    // bnStyle is enabled only with it.
    if (Options->UseExternalCSS()) {
        rbExternal->setChecked(true);
        edCSS->setText(Options->ExternalCSSFile());
        RadioClick();
    }
}

void TMailWizardCSSFrame::edCSSButtonClick()
{
    TFileDialogData Data;
    Data.Title = Tr("Open CSS file");
    Data.Filter = QStringLiteral("CSS files (*.css)|*.css|Any files (*.*)|*.*");
    Data.FileName = edCSS->text();
    if (!DialogService().OpenFile(Data))
        return;
    edCSS->setText(Data.FileName);
    // Picking a file also selects the external scheme; cancelling the file dialog changes neither.
    rbExternal->setChecked(true);
    RadioClick();
}

void TMailWizardCSSFrame::btnEditExternalCSSClick()
{
    // A local copy, because Open replaces it with the name the sheet was saved under. After a save
    // under a new name the page points to the new file.
    QString FileName = edCSS->text();
    if (TCSSTuneDialog::Open(FileName, this))
        edCSS->setText(FileName);
}

void RegisterMailCssPage()
{
    RegisterWizardFrame(FrameClassOf<TMailWizardCSSFrame>(), QStringLiteral("MailCSS"));
}
