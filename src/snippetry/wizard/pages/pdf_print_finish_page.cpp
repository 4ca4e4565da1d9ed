/*
 * Builds the summary page shown before printing, opens the print dialog and writes a command file.
 * All three work on the same object from PrintProperties(), so what the dialog changes there is
 * also what a command file saved later is generated from. The command line joins the program's
 * path, the quoted source from PrintCommandSource and the keys generated while TLentOptions has
 * the print options attached to the project's command keys. Button clicks reach their handlers
 * through RunGuarded.
 */
#include "snippetry/wizard/pages/pdf_print_finish_page.h"

#include "platform/printing/print_dialog.h"
#include "platform/ui/dialog_service.h"
#include "snippetry/foundation/file_list.h"
#include "snippetry/foundation/file_names.h"
#include "snippetry/foundation/small_utilities.h"
#include "snippetry/options/command_keys.h"
#include "snippetry/options/converter_command_keys.h"
#include "snippetry/options/formats/pdf/pdf_print_properties.h"
#include "snippetry/options/project_data.h"
#include "snippetry/wizard/app_exceptions.h"
#include "snippetry/wizard/code_generator.h"
#include "snippetry/wizard/custom_wizard.h"
#include "snippetry/wizard/pages/page_registrations.h"
#include "snippetry/wizard/wizard_manager.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr TColor ButtonColor = RGBToColor(0x87, 0xC1, 0xE9);
const QColor FinishFontColor(255, 215, 0);
constexpr int ButtonHeight = 36;

QString Quoted(const QString& Text)
{
    return u'"' + Text + u'"';
}

// The longest folder every file of List lies in, with a trailing separator.
QString CommonFolder(const TFileList& List)
{
    QString Folder;
    for (int I = 0; I < List.Count(); ++I) {
        const QString FileFolder = ExtractFolderPart(List.Paths(I));
        // The first file's folder is the starting value and later files can only shorten it; an
        // empty list gives an empty string.
        if (I == 0) {
            Folder = FileFolder;
            continue;
        }
        qsizetype Same = 0;
        while (Same < Folder.size() && Same < FileFolder.size() && Folder[Same] == FileFolder[Same])
            ++Same;
        Folder = ExtractFolderPart(Folder.left(Same));
    }
    return Folder;
}

// Lends the print options to the project's command keys with no destination
// for the life of the object; the keys and the destination are given back
// on every way out.
class TLentOptions
{
public:
    // The old owner and the destination are read in the initializer list, before the body replaces
    // them. Options must not be null, and both Keys and Options must outlive this object.
    TLentOptions(TConverterCommandKeys& Keys, TCustomProperties* Options)
        : FKeys(Keys), FOldOwner(Keys.Properties()), FOptions(Options), FDestination(Options->Destination())
    {
        // Emptied before the keys receive the options, so they are never attached with the old
        // destination still set.
        FOptions->SetDestination(QString());
        FKeys.SetProperties(FOptions);
    }
    // Runs during stack unwinding too, so an exception from generating the command line leaves
    // neither object changed.
    ~TLentOptions()
    {
        FKeys.SetProperties(FOldOwner);
        FOptions->SetDestination(FDestination);
    }
    // A copy would give the options back a second time, possibly after they had been changed
    // again.
    TLentOptions(const TLentOptions&) = delete;
    TLentOptions& operator=(const TLentOptions&) = delete;

private:
    TConverterCommandKeys& FKeys;
    TCustomProperties* FOldOwner;
    TCustomProperties* FOptions;
    // Held by value, because the option itself is overwritten during the loan.
    QString FDestination;
};

QPushButton* MakeButton(const QString& Caption, const char* Name, QWidget* Parent)
{
    auto* Button = new QPushButton(Caption, Parent);
    Button->setObjectName(QString::fromLatin1(Name));
    Button->setFixedHeight(ButtonHeight);
    return Button;
}

// Button centred in its own row.
QHBoxLayout* CentredRow(QWidget* Button)
{
    // The row has no parent yet; the addLayout call of the page's layout takes ownership.
    auto* Row = new QHBoxLayout;
    Row->addStretch();
    Row->addWidget(Button);
    Row->addStretch();
    return Row;
}

}  // namespace

QString PrintCommandSource(const TFileList& List)
{
    // Only a single file is named itself. An empty list must not reach Paths(0) and goes on to the
    // folder form.
    if (List.Count() == 1)
        return Quoted(List.Paths(0));
    // The list's own base folder wins; the shared folder is worked out only when there is none.
    const QString Base = List.BasePath().isEmpty() ? CommonFolder(List) : List.BasePath();
    return Quoted(IncludeTrailingPathSeparator(Base));
}

TWizardPDFPrintFinishFrame::TWizardPDFPrintFinishFrame(QWidget* AOwner) : TCommonWizardPDFPrinterFrame(AOwner)
{
    Label1->setText(QStringLiteral("All information is collected.\nYou can start printing pressing \"START\" "
                                   "button below."));
    QWidget* Page = Client();
    // Both value labels stay empty until Load fills them.
    lbDocuments = new QLabel(Page);
    lbDocuments->setObjectName(QStringLiteral("lbDocuments"));
    lbPrinter = new QLabel(Page);
    lbPrinter->setObjectName(QStringLiteral("lbPrinter"));
    bnSettings = MakeButton(QStringLiteral("Advanced settings..."), "bnSettings", Page);
    btnSaveBat = MakeButton(QStringLiteral("Create command (bat) file with current settings"), "btnSaveBat", Page);

    auto* Summary = new QGridLayout;
    Summary->addWidget(new QLabel(QStringLiteral("Files to be printed:"), Page), 0, 0);
    Summary->addWidget(lbDocuments, 0, 1);
    Summary->addWidget(new QLabel(QStringLiteral("Printer:"), Page), 1, 0);
    Summary->addWidget(lbPrinter, 1, 1);
    Summary->setColumnStretch(1, 1);
    auto* Layout = new QVBoxLayout(Page);
    Layout->addLayout(Summary);
    Layout->addSpacing(16);
    Layout->addLayout(CentredRow(bnSettings));
    Layout->addLayout(CentredRow(btnSaveBat));
    Layout->addStretch();
    Layout->addWidget(new QLabel(QStringLiteral("Press START to print"), Page), 0, Qt::AlignHCenter);

    connect(bnSettings, &QPushButton::clicked, this, [this] { RunGuarded([this] { bnSettingsClick(); }); });
    connect(btnSaveBat, &QPushButton::clicked, this, [this] { RunGuarded([this] { btnSaveBatClick(); }); });
    // The glass buttons are built on the plain ones, which must therefore exist by now.
    FSettingsButton = std::make_unique<TxAdvButton>(bnSettings, ButtonColor);
    FSaveBatButton = std::make_unique<TxAdvButton>(btnSaveBat, ButtonColor);
}

// Defined here because the header only forward-declares TxAdvButton, and unique_ptr needs the
// complete type to delete it.
TWizardPDFPrintFinishFrame::~TWizardPDFPrintFinishFrame() = default;

void TWizardPDFPrintFinishFrame::Load()
{
    TCommonWizardPDFPrinterFrame::Load();
    const TPDFPrintProperties* Props = PrintProperties();
    const int Count = Props->FileCount();
    // Only a count of 1 takes the singular; 0 gives "0 documents".
    lbDocuments->setText(QString::number(Count)
                         + (Count == 1 ? QStringLiteral(" document") : QStringLiteral(" documents")));
    lbPrinter->setText(Props->GetPrinterName());
    // Wizard() may return null, and then there is no finish button to colour. The palette is
    // copied and put back with one role changed, so its other colours stay.
    if (TCustomWizard* Owner = Wizard()) {
        QPalette Palette = Owner->bnFinish->palette();
        Palette.setColor(QPalette::ButtonText, FinishFontColor);
        Owner->bnFinish->setPalette(Palette);
    }
}

void TWizardPDFPrintFinishFrame::bnSettingsClick()
{
    TPDFPrintProperties* Props = PrintProperties();
    Props->SetupPrinter();
    // A reference, not a copy: the dialog's choices land directly in the printer's request.
    // SetupPrinter runs first, so the dialog opens on the current options.
    TPrintDialogRequest& Dialog = Props->Printer().Dialog();
    if (!PrintDialogService().Execute(Dialog))
        return;
    Props->AdvancedSetup = true;
    Props->SetCopies(Dialog.Copies);
    // The count now lives in the options, so the request goes back to 1 and does not hold it a
    // second time. Choosing 3 copies leaves 3 in the options and 1 here.
    Dialog.Copies = 1;
}

void TWizardPDFPrintFinishFrame::btnSaveBatClick()
{
    TFileDialogData Data;
    Data.Filter = TranslateText(QStringLiteral("Command files")) + QStringLiteral(" (*.bat)|*.bat|")
                  + TranslateText(QStringLiteral("Any files")) + QStringLiteral(" (*.*)|*.*");
    Data.FileName = QStringLiteral("Convert.bat");
    if (!DialogService().SaveFile(Data))
        return;
    TPDFPrintProperties* Props = PrintProperties();
    // CheckCommandKeys runs before CommandKeys is read below.
    if (ProjectData)
        ProjectData->CheckCommandKeys();
    // Null without project data, without keys, or with keys of another type; each case ends in the
    // exception.
    auto* Keys = ProjectData ? dynamic_cast<TConverterCommandKeys*>(ProjectData->CommandKeys.get()) : nullptr;
    if (!Keys)
        throw EAssertionFailed(QStringLiteral("The command keys of the product are not loaded"));
    // Declared outside the block to outlive the loan. The block ends before the file is written,
    // so the options have their destination back even if writing fails.
    QString Line;
    {
        const TLentOptions Lent(*Keys, Props);
        Line = Quoted(QCoreApplication::applicationFilePath()) + u' ' + PrintCommandSource(Props->List()) + u' '
               + Keys->GenerateCommandLine();
    }
    QString FileName = Data.FileName;
    // The name "print" becomes "print.bat", while "print.cmd" is kept.
    if (ExtractFileExt(FileName).isEmpty())
        FileName += QStringLiteral(".bat");
    WriteCodeFile(FileName, Line);
}

void RegisterPdfPrintFinishPage()
{
    RegisterWizardFrame(FrameClassOf<TWizardPDFPrintFinishFrame>(), QStringLiteral("PDFPrintFinish"));
}
