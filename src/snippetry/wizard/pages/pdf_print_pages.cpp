/*
 * Builds wizard pages that edit the options of a PDF print job and moves values between their
 * controls and one shared option set. Constructors create the controls, Init ties simple ones to
 * options by name, Load fills the controls and Save writes them back. Values that need a
 * conversion or that steer other controls are handled in code after the base Load or Save has run.
 * The option set is reached through PrintProperties, and its printer supplies the printer and
 * paper lists. RegisterPdfPrintPages makes the pages known to the wizard.
 */
#include "snippetry/wizard/pages/pdf_print_pages.h"

#include "platform/core/errors.h"
#include "platform/printing/printer.h"
#include "platform/ui/dialog_service.h"
#include "platform/widgets/button_edit.h"
#include "platform/widgets/radio_group.h"
#include "snippetry/options/formats/pdf/pdf_print_properties.h"
#include "snippetry/wizard/app_exceptions.h"
#include "snippetry/wizard/pages/page_registrations.h"
#include "snippetry/wizard/wizard_manager.h"

#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Height in pixels reckoned for one printer row; five printers ask for 5 * 40 = 200.
constexpr int PrinterItemHeight = 40;
// Pixels of the page's height, besides Panel1, that the printer list leaves free.
constexpr int PrinterListReserve = 64;
// Position of "Fit to page" in the items of rgScaling; it has to change if the items are
// reordered.
constexpr int ScalingFitToPage = 1;

// Name becomes the object name, which is also the name the binding strings in Init use for the
// group.
TRadioGroup* MakeRadioGroup(const QString& Caption, const char* Name, const QStringList& Items, QWidget* Parent)
{
    auto* Group = new TRadioGroup(Caption, Parent);
    Group->setObjectName(QString::fromLatin1(Name));
    Group->SetItems(Items);
    return Group;
}

QRadioButton* MakeRadioButton(const QString& Caption, const char* Name, QWidget* Parent)
{
    auto* Button = new QRadioButton(Caption, Parent);
    Button->setObjectName(QString::fromLatin1(Name));
    return Button;
}

// The colour page and the quality page both bind the Color option to a group with these items.
// Sharing the list keeps the order of the choices the same on both.
QStringList ColorModes()
{
    return {QStringLiteral("Color"), QStringLiteral("Monochrome")};
}

// A vertical layout of Controls on Parent with the rest of the room below.
void StackControls(QWidget* Parent, std::initializer_list<QWidget*> Controls)
{
    // The layout installs itself on Parent, and a Qt widget takes only one, so this can be called
    // once per parent.
    auto* Layout = new QVBoxLayout(Parent);
    for (QWidget* Control : Controls)
        Layout->addWidget(Control);
    // The stretch takes up the spare height; without it the controls would be spread over the
    // page.
    Layout->addStretch();
}

}  // namespace

// ------------------------------------------------------------ base

TPDFPrintProperties* TCommonWizardPDFPrinterFrame::PrintProperties() const
{
    // qobject_cast gives null for a null pointer as well as for another class, so a page without
    // an option set ends in the same exception.
    auto* Props = qobject_cast<TPDFPrintProperties*>(Properties());
    if (!Props)
        throw EConvertError(QStringLiteral("Invalid class typecast"));
    return Props;
}

// Rebuilds the list from the printer's current capabilities, so it has to run again after another
// printer is chosen. With paper ids 1, 5 and 9, a PaperSize of 8 is not found and a default of 5
// selects row 1.
void TCommonWizardPDFPrinterFrame::LoadPapers(QComboBox* Papers)
{
    TPDFPrintProperties* Props = PrintProperties();
    const TPaperList& List = Props->Printer().PrinterCapabilities().FPapers;
    Papers->clear();
    for (int I = 0; I < List.Count(); ++I)
        Papers->addItem(List.GetPaper(I).Name, int(List.GetPaper(I).Size));
    // A PaperSize of 0 counts as not set and goes straight to the default paper. If the default is
    // missing too, Index stays -1 and the box shows no selection.
    int Index = Props->PaperSize() != 0 ? Papers->findData(Props->PaperSize()) : -1;
    if (Index < 0)
        Index = Papers->findData(Props->DefPaperSize());
    Papers->setCurrentIndex(Index);
}

// Reads back the id that LoadPapers stored as item data. With no selection the option keeps its
// old value, so a printer without a matching paper does not overwrite it.
void TCommonWizardPDFPrinterFrame::SavePaperSize(const QComboBox* Papers)
{
    if (Papers->currentIndex() >= 0)
        PrintProperties()->SetPaperSize(Papers->currentData().toInt());
}

// ------------------------------------------------------------ printer

TWizardPDFPrintSelectPrinterFrame::TWizardPDFPrintSelectPrinterFrame(QWidget* AOwner)
    : TCommonWizardPDFPrinterFrame(AOwner)
{
    Label1->setText(QStringLiteral("Select printer to print"));
    rgPrinter = MakeRadioGroup(QStringLiteral("Printer"), "rgPrinter", {}, Client());
    StackControls(Client(), {rgPrinter});
}

// The items are replaced before the fit, because FitPrinterList works from their count and the
// group's size hint.
void TWizardPDFPrintSelectPrinterFrame::Prepare()
{
    TCommonWizardPDFPrinterFrame::Prepare();
    rgPrinter->SetItems(PrintProperties()->Printer().GetInstalledPrinters());
    FitPrinterList();
}

void TWizardPDFPrintSelectPrinterFrame::Load()
{
    TCommonWizardPDFPrinterFrame::Load();
    // The index is taken from the platform's printer but selects a row filled from the option
    // set's printer, so both must list the printers in the same order. The rows come from Prepare,
    // which has to run first.
    rgPrinter->SetItemIndex(::Printer().PrinterIndex());
}

void TWizardPDFPrintSelectPrinterFrame::Save()
{
    TCommonWizardPDFPrinterFrame::Save();
    // An index of -1 means that no printer is selected; the printer component then keeps its
    // current one.
    if (rgPrinter->ItemIndex() >= 0)
        PrintProperties()->Printer().SelectPrinterByIndex(rgPrinter->ItemIndex());
}

// The room for the list depends on the page height, so the fit is repeated on each resize.
void TWizardPDFPrintSelectPrinterFrame::resizeEvent(QResizeEvent* Event)
{
    TCommonWizardPDFPrinterFrame::resizeEvent(Event);
    FitPrinterList();
}

void TWizardPDFPrintSelectPrinterFrame::FitPrinterList()
{
    // the group's title and margins come on top of the rows
    const int Needed = std::max(rgPrinter->Count() * PrinterItemHeight, rgPrinter->sizeHint().height());
    // With a page 300 high and a Panel1 of 60, Room is 300 - 60 - 64 = 176. A list that needs 200
    // is cut to 176, while one that needs 120 keeps 120. If Room is zero or negative, the list
    // gets its full needed height instead of vanishing.
    const int Room = height() - Panel1->height() - PrinterListReserve;
    rgPrinter->setFixedHeight(std::max(0, Room > 0 ? std::min(Room, Needed) : Needed));
}

// ------------------------------------------------------------ colour and quality

TWizardPDFPrintColorFrame::TWizardPDFPrintColorFrame(QWidget* AOwner) : TCommonWizardPDFPrinterFrame(AOwner)
{
    Label1->setText(QStringLiteral("Select printer color mode"));
    rgColorMode = MakeRadioGroup(QStringLiteral("Color mode"), "rgColorMode", ColorModes(), Client());
    StackControls(Client(), {rgColorMode});
}

void TWizardPDFPrintColorFrame::Init()
{
    // The part after the equals sign must match the object name given in the constructor, and the
    // part before it names the option.
    SetBindings({QStringLiteral("Color=rgColorMode")});
}

TWizardPDFPrintQualityFrame::TWizardPDFPrintQualityFrame(QWidget* AOwner) : TCommonWizardPDFPrinterFrame(AOwner)
{
    Label1->setText(QStringLiteral("Set printing quality"));
    rgQuality = MakeRadioGroup(
        QStringLiteral("Printing quality"), "rgQuality",
        {QStringLiteral("High"), QStringLiteral("Medium"), QStringLiteral("Low"), QStringLiteral("Draft")}, Client());
    rgColor = MakeRadioGroup(QStringLiteral("Color Mode"), "rgColor", ColorModes(), Client());
    StackControls(Client(), {rgQuality, rgColor});
}

// Color is the same option that the colour page edits, so a choice made on either page ends up in
// one place.
void TWizardPDFPrintQualityFrame::Init()
{
    SetBindings({QStringLiteral("PrintQuality=rgQuality"), QStringLiteral("Color=rgColor")});
}

// ------------------------------------------------------------ scaling

TWizardPDFPrintScaleFrame::TWizardPDFPrintScaleFrame(QWidget* AOwner) : TCommonWizardPDFPrinterFrame(AOwner)
{
    Label1->setText(QStringLiteral("Select scaling mode"));
    rgScaling = MakeRadioGroup(QStringLiteral("Scaling mode"), "rgScaling",
                               {QStringLiteral("None"), QStringLiteral("Fit to page")}, Client());
    auto* PaperLabel = new QLabel(QStringLiteral("Paper size:"), Client());
    cbPaper = new QComboBox(Client());
    cbPaper->setObjectName(QStringLiteral("cbPaper"));
    StackControls(Client(), {rgScaling, PaperLabel, cbPaper});
}

void TWizardPDFPrintScaleFrame::Init()
{
    SetBindings({QStringLiteral("Scaling=rgScaling")});
}

void TWizardPDFPrintScaleFrame::Load()
{
    TCommonWizardPDFPrinterFrame::Load();
    LoadPapers(cbPaper);
    // Set after the base Load so that this mapping has the last word over the binding. The option
    // is a factor, not an item index: 0 selects item 1, "Fit to page", and 1.0 selects item 0,
    // "None".
    rgScaling->SetItemIndex(PrintProperties()->Scaling() == 0 ? ScalingFitToPage : 0);
}

void TWizardPDFPrintScaleFrame::Save()
{
    TCommonWizardPDFPrinterFrame::Save();
    SavePaperSize(cbPaper);
    // Runs after the base Save so that the factor replaces anything the binding wrote. Item 1 is
    // stored as 0.0; item 0, or no selection, is stored as 1.0.
    PrintProperties()->SetScaling(rgScaling->ItemIndex() == ScalingFitToPage ? 0.0 : 1.0);
}

// ------------------------------------------------------------ orientation

TWizardPDFPrintOrinentationFrame::TWizardPDFPrintOrinentationFrame(QWidget* AOwner)
    : TCommonWizardPDFPrinterFrame(AOwner)
{
    Label1->setText(QStringLiteral("Select paper orientation"));
    rbAuto = MakeRadioButton(QStringLiteral("Auto rotate"), "rbAuto", Client());
    rbSet = MakeRadioButton(QStringLiteral("Set orientation"), "rbSet", Client());
    gbOrientation = new QGroupBox(Client());
    gbOrientation->setObjectName(QStringLiteral("gbOrientation"));
    // Radio buttons exclude each other within one parent. These two belong to the group box, so
    // choosing a paper direction does not clear rbAuto or rbSet, which form a pair of their own.
    rbPortrait = MakeRadioButton(QStringLiteral("Portrait"), "rbPortrait", gbOrientation);
    rbLandscape = MakeRadioButton(QStringLiteral("Landscape"), "rbLandscape", gbOrientation);
    auto* Group = new QVBoxLayout(gbOrientation);
    Group->addWidget(rbPortrait);
    Group->addWidget(rbLandscape);
    StackControls(Client(), {rbAuto, rbSet, gbOrientation});
    // A switch between the two buttons changes both and so calls rbMethodClick twice. That does no
    // harm, as it only derives the enabled state from rbSet.
    connect(rbAuto, &QRadioButton::toggled, this, &TWizardPDFPrintOrinentationFrame::rbMethodClick);
    connect(rbSet, &QRadioButton::toggled, this, &TWizardPDFPrintOrinentationFrame::rbMethodClick);
}

void TWizardPDFPrintOrinentationFrame::Load()
{
    TCommonWizardPDFPrinterFrame::Load();
    const TPDFPrintProperties* Props = PrintProperties();
    (Props->AutoRotate() ? rbAuto : rbSet)->setChecked(true);
    (Props->Orientation() == potPortrait ? rbPortrait : rbLandscape)->setChecked(true);
    // setChecked emits toggled only when the state changes, so the direct call brings the enabled
    // state in line even if the buttons already stood right.
    rbMethodClick();
}

void TWizardPDFPrintOrinentationFrame::Save()
{
    TCommonWizardPDFPrinterFrame::Save();
    TPDFPrintProperties* Props = PrintProperties();
    Props->SetAutoRotate(rbAuto->isChecked());
    // The orientation is written only when automatic rotation is off; otherwise the option keeps
    // its earlier value, which Load shows again in the disabled buttons.
    if (!Props->AutoRotate())
        Props->SetOrientation(rbPortrait->isChecked() ? potPortrait : potLandScape);
}

// Focus goes to whichever method button is checked, so that the keyboard starts at the current
// choice.
void TWizardPDFPrintOrinentationFrame::SelectFirstControl()
{
    (rbAuto->isChecked() ? rbAuto : rbSet)->setFocus();
}

void TWizardPDFPrintOrinentationFrame::rbMethodClick()
{
    rbPortrait->setEnabled(rbSet->isChecked());
    rbLandscape->setEnabled(rbSet->isChecked());
}

// ------------------------------------------------------------ page range

TWizardPDFPrinterRangeFrame::TWizardPDFPrinterRangeFrame(QWidget* AOwner) : TCommonWizardPDFPrinterFrame(AOwner)
{
    Label1->setText(QStringLiteral("Select pages to print"));
    rbAllPages = MakeRadioButton(QStringLiteral("Print all pages"), "rbAllPages", Client());
    rbPages = MakeRadioButton(QStringLiteral("Pages"), "rbPages", Client());
    edPages = new QLineEdit(Client());
    edPages->setObjectName(QStringLiteral("edPages"));
    // QLineEdit has no signal for gaining focus, so the page watches the edit's events itself in
    // eventFilter.
    edPages->installEventFilter(this);
    StackControls(Client(), {rbAllPages, rbPages, edPages});
}

// An empty range stands for all pages. A range such as 1-3 checks rbPages and appears in the edit.
void TWizardPDFPrinterRangeFrame::Load()
{
    TCommonWizardPDFPrinterFrame::Load();
    const QString& Range = PrintProperties()->Range();
    edPages->setText(Range);
    (Range.isEmpty() ? rbAllPages : rbPages)->setChecked(true);
}

void TWizardPDFPrinterRangeFrame::Save()
{
    TCommonWizardPDFPrinterFrame::Save();
    // With rbAllPages checked, any text left in the edit is not stored. With rbPages checked and
    // an empty edit, the empty range is stored and the next Load shows "all pages".
    PrintProperties()->SetRange(rbAllPages->isChecked() ? QString() : edPages->text());
}

// The edit gets the focus only when rbPages is already checked. Focusing it in the other case
// would make eventFilter switch the choice from all pages to a page list.
void TWizardPDFPrinterRangeFrame::SelectFirstControl()
{
    TCommonWizardPDFPrinterFrame::SelectFirstControl();
    (rbPages->isChecked() ? static_cast<QWidget*>(edPages) : rbAllPages)->setFocus();
}

bool TWizardPDFPrinterRangeFrame::eventFilter(QObject* Watched, QEvent* Event)
{
    // Entering the edit by mouse, keyboard or code selects the page list, so the user need not
    // click the radio button first.
    if (Watched == edPages && Event->type() == QEvent::FocusIn)
        rbPages->setChecked(true);
    // The event is only observed. Passing it on to the base lets the edit still handle its own
    // focus change.
    return TCommonWizardPDFPrinterFrame::eventFilter(Watched, Event);
}

// ------------------------------------------------------------ separator

TWizardPDFPrintSeparatorFrame::TWizardPDFPrintSeparatorFrame(QWidget* AOwner) : TCommonWizardPDFPrinterFrame(AOwner)
{
    Label1->setText(QStringLiteral("Separate printed documents"));
    rbNothing = MakeRadioButton(QStringLiteral("Do not use separator"), "rbNothing", Client());
    rbBlank = MakeRadioButton(QStringLiteral("Use blank page"), "rbBlank", Client());
    rbDocument = MakeRadioButton(QStringLiteral("Use PDF document"), "rbDocument", Client());
    lbDocName = new QLabel(QStringLiteral("File name:"), Client());
    lbDocName->setObjectName(QStringLiteral("lbDocName"));
    edDocName = new TButtonEdit(Client());
    edDocName->setObjectName(QStringLiteral("edDocName"));
    lbPageRange = new QLabel(QStringLiteral("Page range:"), Client());
    lbPageRange->setObjectName(QStringLiteral("lbPageRange"));
    edPageRange = new QLineEdit(Client());
    edPageRange->setObjectName(QStringLiteral("edPageRange"));
    StackControls(Client(), {rbNothing, rbBlank, rbDocument, lbDocName, edDocName, lbPageRange, edPageRange});
    // The three buttons share one parent and so exclude each other; rbClick hangs on each of them
    // and reads the final state from rbDocument.
    for (QRadioButton* Button : {rbNothing, rbBlank, rbDocument})
        connect(Button, &QRadioButton::toggled, this, &TWizardPDFPrintSeparatorFrame::rbClick);
    // Qt does not support exceptions that leave a slot, so the handler is run through RunGuarded.
    connect(edDocName, &TButtonEdit::ButtonClick, this, [this] { RunGuarded([this] { edDocNameButtonClick(); }); });
}

// Only the document name and page range are bound; the kind of separator is spread over three
// buttons and is converted in Load and Save.
void TWizardPDFPrintSeparatorFrame::Init()
{
    SetBindings({QStringLiteral("SeparatorDocName=edDocName"), QStringLiteral("SeparatorPageRange=edPageRange")});
}

void TWizardPDFPrintSeparatorFrame::Load()
{
    TCommonWizardPDFPrinterFrame::Load();
    switch (PrintProperties()->Separator()) {
    case TPDFPrintProperties::psNone: rbNothing->setChecked(true); break;
    case TPDFPrintProperties::psBlank: rbBlank->setChecked(true); break;
    case TPDFPrintProperties::psDocument: rbDocument->setChecked(true); break;
    }
    // Needed when the right button was already checked, because no toggled signal comes then.
    rbClick();
}

void TWizardPDFPrintSeparatorFrame::Save()
{
    TCommonWizardPDFPrinterFrame::Save();
    // psDocument is what remains when neither of the first two buttons is checked.
    PrintProperties()->SetSeparator(rbNothing->isChecked() ? TPDFPrintProperties::psNone
                                    : rbBlank->isChecked() ? TPDFPrintProperties::psBlank
                                                           : TPDFPrintProperties::psDocument);
}

void TWizardPDFPrintSeparatorFrame::rbClick()
{
    const bool Document = rbDocument->isChecked();
    // The casts give the list one element type, as the controls are of different classes.
    // Disabling leaves their texts in place, so switching back to the document shows them again.
    for (QWidget* Control : {static_cast<QWidget*>(lbDocName), static_cast<QWidget*>(edDocName),
                             static_cast<QWidget*>(lbPageRange), static_cast<QWidget*>(edPageRange)})
        Control->setEnabled(Document);
}

void TWizardPDFPrintSeparatorFrame::edDocNameButtonClick()
{
    TFileDialogData Data;
    Data.Title = QStringLiteral("Open PDF Document...");
    Data.Filter = QStringLiteral("Adobe PDF files (*.pdf)|*.pdf|Any files (*.*)|*.*");
    // Data goes both ways: the dialog starts from the current name and returns the chosen one in
    // the same field. The edit changes only if OpenFile reports success.
    Data.FileName = edDocName->text();
    if (DialogService().OpenFile(Data))
        edDocName->setText(Data.FileName);
}

// The names must stay equal to those quoted at the classes in the header. The tray page is
// registered by a function of its own.
void RegisterPdfPrintPages()
{
    RegisterWizardFrame(FrameClassOf<TWizardPDFPrintColorFrame>(), QStringLiteral("PDFColor"));
    RegisterWizardFrame(FrameClassOf<TWizardPDFPrintOrinentationFrame>(), QStringLiteral("PDFOrientation"));
    RegisterWizardFrame(FrameClassOf<TWizardPDFPrintQualityFrame>(), QStringLiteral("PDFPrintQuality"));
    RegisterWizardFrame(FrameClassOf<TWizardPDFPrintScaleFrame>(), QStringLiteral("PDFScaling"));
    RegisterWizardFrame(FrameClassOf<TWizardPDFPrintSelectPrinterFrame>(), QStringLiteral("PDFPrinterSelect"));
    RegisterWizardFrame(FrameClassOf<TWizardPDFPrintSeparatorFrame>(), QStringLiteral("PDFPrintSeparator"));
    RegisterWizardFrame(FrameClassOf<TWizardPDFPrinterRangeFrame>(), QStringLiteral("PDFPageRange"));
}
