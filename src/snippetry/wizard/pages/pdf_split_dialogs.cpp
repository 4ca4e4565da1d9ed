// The "Split document" and "Select part" dialogs of the PDF converter.

#include "platform/pdfkit/pdf_kit_errors.h"
#include "platform/widgets/spin_edit.h"
#include "snippetry/foundation/file_list.h"
#include "snippetry/foundation/utility_routines.h"
#include "snippetry/wizard/app_exceptions.h"
#include "snippetry/wizard/pages/option_page_support.h"
#include "snippetry/wizard/pages/pdf_part_viewer.h"
#include "snippetry/wizard/pages/pdf_split_pages.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>

namespace {

// Pages are rendered for the part viewer at this resolution; a page of 8.5 by 11 inches becomes
// 1275 by 1650 pixels.
constexpr double RenderDpi = 150;
constexpr int MaxLevel = 100;
constexpr int MaxBlankCount = 1000;

// Makes an edit for a whole number from 1 to Max: up to 100 for the bookmark level and up to 1000
// for blank pages.
TSpinEdit* CountEdit(const char* Name, int Max, QWidget* Parent)
{
    auto* Edit = new TSpinEdit(Parent);
    Edit->setObjectName(QString::fromLatin1(Name));
    Edit->SetMinValue(1);
    Edit->SetMaxValue(Max);
    return Edit;
}

QToolButton* Tool(const QString& Caption, const char* Name, QWidget* Parent)
{
    auto* Button = new QToolButton(Parent);
    Button->setObjectName(QString::fromLatin1(Name));
    Button->setText(Caption);
    Button->setToolTip(Caption);
    return Button;
}

// QRect's right and bottom name the last pixel inside, while TRect's are one past it, hence the +
// 1. A rectangle at 10, 20 that is 30 wide and 40 high has right 39 and bottom 59 and becomes 10,
// 20, 40, 60. An empty QRect gives a default TRect.
TRect ToRect(const QRect& Rect)
{
    return Rect.isEmpty() ? TRect{} : TRect{Rect.left(), Rect.top(), Rect.right() + 1, Rect.bottom() + 1};
}

// Reverse of ToRect: 10, 20, 40, 60 becomes the pixels 10 to 39 by 20 to 59, again 30 by 40.
// OpenDocument calls it only for a rectangle with positive width and height.
QRect FromRect(const TRect& Rect)
{
    return QRect(QPoint(Rect.Left, Rect.Top), QPoint(Rect.Right - 1, Rect.Bottom - 1));
}

}  // namespace

// ------------------------------------------------------------ Split document

TPDFExtractPagesDialog::TPDFExtractPagesDialog(QWidget* Parent) : TCommonStandardDialog(Parent)
{
    setWindowTitle(QStringLiteral("Split document"));
    gbExtract = new QGroupBox(QStringLiteral("Extract"), pnBkgnd);
    rbSelectedPages = MakeRadioButton(QStringLiteral("&Extract only selected pages"), "rbSelectedPages", gbExtract);
    edPages = new QLineEdit(gbExtract);
    edPages->setObjectName(QStringLiteral("edPages"));
    auto* Hint = new QLabel(QStringLiteral("e.g. 10,15,18-20,25-35\nUse [n] to calculate pages from the end\n[2]-[1] - "
                                           "extract last two pages"),
                            gbExtract);
    rbExtractEven = MakeRadioButton(QStringLiteral("Extract only E&VEN pages"), "rbExtractEven", gbExtract);
    rbExtactODD = MakeRadioButton(QStringLiteral("Extract only &ODD pages"), "rbExtactODD", gbExtract);
    auto* Extract = new QGridLayout(gbExtract);
    Extract->addWidget(rbSelectedPages, 0, 0);
    Extract->addWidget(edPages, 0, 1);
    Extract->addWidget(Hint, 1, 1);
    Extract->addWidget(rbExtractEven, 2, 0, 1, 2);
    Extract->addWidget(rbExtactODD, 3, 0, 1, 2);

    gbSplit = new QGroupBox(QStringLiteral("Split"), pnBkgnd);
    rbBookmarks = MakeRadioButton(QStringLiteral("Split by bookmarks"), "rbBookmarks", gbSplit);
    auto* lbLevel = new QLabel(QStringLiteral("New file every bookmark at level:"), gbSplit);
    edBookmarkLevel = CountEdit("edBookmarkLevel", MaxLevel, gbSplit);
    rbBlanks = MakeRadioButton(QStringLiteral("Split by blank pages"), "rbBlanks", gbSplit);
    auto* lbBlanks = new QLabel(QStringLiteral("New file if blank pages in a row:"), gbSplit);
    edBlankCount = CountEdit("edBlankCount", MaxBlankCount, gbSplit);
    rbBarcode = MakeRadioButton(QStringLiteral("Split by barcode"), "rbBarcode", gbSplit);
    rbSplitPagePart = MakeRadioButton(QStringLiteral("Split by page part"), "rbSplitPagePart", gbSplit);
    btnSelect = new QPushButton(QStringLiteral("Select the part of the page"), gbSplit);
    btnSelect->setObjectName(QStringLiteral("btnSelect"));
    lbPagePart = new QLabel(gbSplit);
    lbPagePart->setObjectName(QStringLiteral("lbPagePart"));
    rbFileSize = MakeRadioButton(QStringLiteral("Split by file size"), "rbFileSize", gbSplit);
    auto* lbSize = new QLabel(QStringLiteral("Limit file size to:"), gbSplit);
    edFileSize = new QLineEdit(gbSplit);
    edFileSize->setObjectName(QStringLiteral("edFileSize"));
    auto* Split = new QGridLayout(gbSplit);
    Split->addWidget(rbBookmarks, 0, 0, 1, 3);
    Split->addWidget(lbLevel, 1, 1);
    Split->addWidget(edBookmarkLevel, 1, 2);
    Split->addWidget(rbBlanks, 2, 0, 1, 3);
    Split->addWidget(lbBlanks, 3, 1);
    Split->addWidget(edBlankCount, 3, 2);
    Split->addWidget(rbBarcode, 4, 0, 1, 3);
    Split->addWidget(rbSplitPagePart, 5, 0, 1, 3);
    Split->addWidget(btnSelect, 6, 1);
    Split->addWidget(lbPagePart, 6, 2);
    Split->addWidget(rbFileSize, 7, 0, 1, 3);
    Split->addWidget(lbSize, 8, 1);
    Split->addWidget(edFileSize, 8, 2);

    auto* Layout = new QVBoxLayout(pnBkgnd);
    Layout->addWidget(gbExtract);
    Layout->addWidget(gbSplit);
    // Ties each method's button to the controls that are open only with it. Where a list has an
    // edit, it stands before its label, because rbClick focuses the first entry. A new method
    // needs a row here, as Radios and rbClick work from this table alone.
    FValueControls = {{rbSelectedPages, {edPages, Hint}},
                      {rbExtractEven, {}},
                      {rbExtactODD, {}},
                      {rbBookmarks, {edBookmarkLevel, lbLevel}},
                      {rbBlanks, {edBlankCount, lbBlanks}},
                      {rbBarcode, {}},
                      {rbSplitPagePart, {btnSelect}},
                      {rbFileSize, {edFileSize, lbSize}}};
    for (QRadioButton* Button : Radios()) {
        // The buttons lie in two boxes: they are kept exclusive here.
        Button->setAutoExclusive(false);
        // clicked comes only from the user, whereas toggled would also fire for each setChecked in
        // rbClick and call it again. Without automatic exclusion, a click on the checked button
        // turns it off; rbClick turns it on again.
        connect(Button, &QRadioButton::clicked, this, [this, Button] { rbClick(Button); });
    }
    connect(btnSelect, &QPushButton::clicked, this, [this] { SelectPagePart(); });
    // Comes last, since the size hint depends on the controls and layouts built above.
    setFixedSize(sizeHint());
}

// The buttons come in the order of FValueControls, so that table must be filled before this is
// called.
QList<QRadioButton*> TPDFExtractPagesDialog::Radios() const
{
    QList<QRadioButton*> Result;
    for (const auto& [Button, Controls] : FValueControls)
        Result << Button;
    return Result;
}

// Runs the dialog modally and returns true only after OK, when Save has written the options. The
// dialog keeps just a pointer to Properties, which must stay valid until this returns.
bool TPDFExtractPagesDialog::Execute(TPDFConvertProperties* Properties)
{
    TPDFExtractPagesDialog Dialog(QApplication::activeWindow());
    Dialog.Load(Properties);
    if (Dialog.exec() != QDialog::Accepted)
        return false;
    Dialog.Save();
    return true;
}

void TPDFExtractPagesDialog::Load(TPDFConvertProperties* Properties)
{
    FProperties = Properties;
    edPages->setText(Properties->ExtractPages());
    edBookmarkLevel->SetValue(Properties->SplitBookmarks()->Level());
    edBlankCount->SetValue(Properties->BlankCount());
    // The size is shown as formatted text; Save turns it back into a number with StrToFileSize.
    edFileSize->setText(FormatFileSize(true, Properties->SplitFileSize()));
    UpdatePagePart();
    QRadioButton* Checked = nullptr;
    switch (Properties->ExtractMethod()) {
    case TPDFConvertProperties::pemNone:
    // No method and a page list share one button; they differ only in whether the edit has text,
    // which is how Save tells them apart.
    case TPDFConvertProperties::pemPages: Checked = rbSelectedPages; break;
    case TPDFConvertProperties::pemBlanks: Checked = rbBlanks; break;
    case TPDFConvertProperties::pemBarcode: Checked = rbBarcode; break;
    case TPDFConvertProperties::pemOdd: Checked = rbExtactODD; break;
    case TPDFConvertProperties::pemEven: Checked = rbExtractEven; break;
    case TPDFConvertProperties::pemPagePart: Checked = rbSplitPagePart; break;
    case TPDFConvertProperties::pemBookmarks: Checked = rbBookmarks; break;
    case TPDFConvertProperties::pemFileSize: Checked = rbFileSize; break;
    // The dialog has no button for this method, so Checked stays null.
    case TPDFConvertProperties::pemQuick: break;
    }
    // Sets the buttons and their controls in one go. With a null pointer no button matches: all
    // are cleared and the controls tied to them are disabled, until the user picks a method.
    rbClick(Checked);
}

// Does the work of an exclusive group across both boxes: the clicked button is checked, the others
// are cleared, and each button's controls follow its state.
void TPDFExtractPagesDialog::rbClick(QRadioButton* Clicked)
{
    for (const auto& [Button, Controls] : FValueControls) {
        Button->setChecked(Button == Clicked);
        for (QWidget* Control : Controls)
            Control->setEnabled(Button == Clicked);
        // Focus is set after enabling, because a disabled widget does not accept it. Methods with
        // an empty list leave the focus where it is.
        if (Button == Clicked && !Controls.isEmpty())
            Controls.first()->setFocus();
    }
}

// Writes the chosen method and only the value that belongs to it; values typed for other methods
// are dropped and their options stay as they were.
void TPDFExtractPagesDialog::Save()
{
    using TPDFC = TPDFConvertProperties;
    // Starting from the stored method means that nothing changes when no button is checked, as
    // after loading pemQuick.
    TPDFExtractMethod Method = FProperties->ExtractMethod();
    if (rbSelectedPages->isChecked()) {
        FProperties->SetExtractPages(edPages->text().trimmed());
        // The trimmed text decides: "1-3" gives pemPages, while an empty edit or one with only
        // spaces gives pemNone.
        Method = FProperties->ExtractPages().isEmpty() ? TPDFC::pemNone : TPDFC::pemPages;
    } else if (rbBarcode->isChecked()) {
        Method = TPDFC::pemBarcode;
    } else if (rbExtactODD->isChecked()) {
        Method = TPDFC::pemOdd;
    } else if (rbExtractEven->isChecked()) {
        Method = TPDFC::pemEven;
    } else if (rbSplitPagePart->isChecked()) {
        Method = TPDFC::pemPagePart;
    } else if (rbBookmarks->isChecked()) {
        Method = TPDFC::pemBookmarks;
        FProperties->SplitBookmarks()->SetLevel(edBookmarkLevel->Value());
    } else if (rbBlanks->isChecked()) {
        Method = TPDFC::pemBlanks;
        FProperties->SetBlankCount(edBlankCount->Value());
    } else if (rbFileSize->isChecked()) {
        Method = TPDFC::pemFileSize;
        // The option is an int, so the 64-bit size is capped before the cast. An entry worth 3 GB,
        // 3221225472 bytes, is stored as 2147483647.
        FProperties->SetSplitFileSize(int(std::min<qint64>(StrToFileSize(edFileSize->text()), INT_MAX)));
    }
    // The default template is set only when the method really changes, so confirming the dialog
    // with the same method keeps the present template.
    if (Method != FProperties->ExtractMethod()) {
        FProperties->SetExtractMethod(Method);
        FProperties->SetDefaultTemplate();
    }
}

void TPDFExtractPagesDialog::UpdatePagePart()
{
    // The text comes from the options and not from the viewer, so the label shows what is stored.
    lbPagePart->setText(PagePartText(FProperties->OCRPagePart()));
}

// Lets the user mark the part on a page and stores the result in the options at once, without
// waiting for Save.
void TPDFExtractPagesDialog::SelectPagePart()
{
    RunGuarded([this] {
        // The dialog works on this separate Prop, and the options are written only if it was
        // accepted.
        TPDFOcrProperties Prop = TPDFOcrProperties::Create(FProperties->OCRPagePart());
        Prop.ForceOCR = FProperties->ForceOCR();
        // The first file of the list serves as the sample on which the part is marked.
        const QString First = FProperties->List().Paths(0);
        if (SelectPDFPart(First, Prop, false)) {
            FProperties->SetOCRPagePart(Prop.PagePart);
            FProperties->SetForceOCR(Prop.ForceOCR);
        }
    });
    // Refreshes the label after the selection dialog; if that was cancelled, the text comes from
    // the unchanged options.
    UpdatePagePart();
}

// ------------------------------------------------------------ Select part

TSelectPDFPartDialog::TSelectPDFPartDialog(QWidget* Parent) : TCommonDialog(Parent)
{
    setWindowTitle(QStringLiteral("Select part"));
    // setWindowFlags replaces the whole set of flags, so every button wanted in the title bar has
    // to be named here.
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    setSizeGripEnabled(true);
    setAutoFillBackground(true);
    QPalette White = palette();
    White.setColor(QPalette::Window, Qt::white);
    setPalette(White);
    View = new TPDFPartViewer(this);
    View->setObjectName(QStringLiteral("View"));
    miPrevPage = Tool(QStringLiteral("<"), "miPrevPage", this);
    edPage = new QLineEdit(this);
    edPage->setObjectName(QStringLiteral("edPage"));
    edPage->setMaximumWidth(Scaled(48));
    liPages = new QLabel(this);
    liPages->setObjectName(QStringLiteral("liPages"));
    miNextPage = Tool(QStringLiteral(">"), "miNextPage", this);
    miZoomIn = Tool(QStringLiteral("Zoom In"), "miZoomIn", this);
    miZoomOut = Tool(QStringLiteral("Zoom Out"), "miZoomOut", this);
    miActualSize = Tool(QStringLiteral("Actual size"), "miActualSize", this);
    miFitToWidth = Tool(QStringLiteral("Fit to width"), "miFitToWidth", this);
    miWholePage = Tool(QStringLiteral("Whole page"), "miWholePage", this);
    cbForceOCR = MakeCheckBox(QStringLiteral("Force OCR"), "cbForceOCR", this);
    btnOk = new QPushButton(QStringLiteral("&OK"), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnOk->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));

    auto* Bar = new QHBoxLayout;
    // The element type is spelled out because the list mixes tool buttons, an edit and a label,
    // from which the compiler could not deduce one.
    for (QWidget* Control : std::initializer_list<QWidget*>{miPrevPage, edPage, liPages, miNextPage, miZoomIn,
                                                            miZoomOut, miActualSize, miFitToWidth, miWholePage})
        Bar->addWidget(Control);
    Bar->addStretch();
    Bar->addWidget(cbForceOCR);
    Bar->addWidget(btnOk);
    Bar->addWidget(btnCancel);
    auto* Layout = new QVBoxLayout(this);
    Layout->addLayout(Bar);
    // The stretch factor gives the spare height to the viewer, so that enlarging the window
    // enlarges the page area.
    Layout->addWidget(View, 1);
    resize(Scaled(800), Scaled(600));

    // These handlers pass on any number, even one before the first or after the last page;
    // ShowPage does the range check for all of them.
    connect(miPrevPage, &QToolButton::clicked, this, [this] { ShowPage(FCurrentPage - 1); });
    connect(miNextPage, &QToolButton::clicked, this, [this] { ShowPage(FCurrentPage + 1); });
    // Text that is not a number converts to 0, which ShowPage ignores, so the page on show stays.
    connect(edPage, &QLineEdit::editingFinished, this, [this] { ShowPage(edPage->text().trimmed().toInt()); });
    connect(miZoomIn, &QToolButton::clicked, View, &TPDFPartViewer::ZoomIn);
    connect(miZoomOut, &QToolButton::clicked, View, &TPDFPartViewer::ZoomOut);
    connect(miActualSize, &QToolButton::clicked, this, [this] { View->SetZoom(100); });
    connect(miFitToWidth, &QToolButton::clicked, View, &TPDFPartViewer::FitToWidth);
    connect(miWholePage, &QToolButton::clicked, View, &TPDFPartViewer::FitWhole);
    connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Defined here, where TxPDF is a complete type, as destroying the document requires.
TSelectPDFPartDialog::~TSelectPDFPartDialog() = default;

// Loads the file, sets up the controls and shows page 1 with the earlier part marked. It throws
// EPdfKitError, with the library's message and the file name, if the file cannot be loaded.
void TSelectPDFPartDialog::OpenDocument(const QString& FileName, const TPDFOcrProperties& Prop, bool bPartOnly)
{
    // Loading goes into a local object first, so a failure leaves FDocument as it was, and the
    // error text can still be read from the object that failed.
    auto Document = std::make_unique<TxPDF>();
    if (!Document->LoadFromFileEx(FileName, QString()))
        throw EPdfKitError(Document->LastErrorStr() + QStringLiteral(": ") + FileName);
    FDocument = std::move(Document);
    // When only the part is wanted the box is hidden but still gets its value, so Open hands the
    // same ForceOCR back.
    cbForceOCR->setVisible(!bPartOnly);
    cbForceOCR->setChecked(Prop.ForceOCR);
    FPageCount = FDocument->PageCount();
    liPages->setText(QStringLiteral("/ ") + QString::number(FPageCount));
    // The page is shown before the part is marked, so that the selection is set with an image in
    // place. A part without positive width and height is skipped, which leaves nothing preselected
    // here.
    ShowPage(1);
    if (Prop.PagePart.Right > Prop.PagePart.Left && Prop.PagePart.Bottom > Prop.PagePart.Top)
        View->SetSelection(FromRect(Prop.PagePart));
}

// Page counts from 1. With 12 pages, "next" on page 12 asks for 13 and is ignored, just as
// "previous" on page 1 asks for 0. Before a document is loaded, nothing happens.
void TSelectPDFPartDialog::ShowPage(int Page)
{
    if (!FDocument || Page < 1 || Page > FPageCount)
        return;
    FCurrentPage = Page;
    edPage->setText(QString::number(Page));
    // The page is rendered anew on each call; no images of earlier pages are kept here.
    View->SetImage(FDocument->RenderPageToImage(Page, RenderDpi));
}

// Prop is both input and output, and it is changed only when the user accepts. A load error leaves
// through the exception before the dialog appears.
bool TSelectPDFPartDialog::Open(const QString& FileName, TPDFOcrProperties& Prop, bool bPartOnly)
{
    OpenDocument(FileName, Prop, bPartOnly);
    if (exec() != QDialog::Accepted)
        return false;
    Prop.ForceOCR = cbForceOCR->isChecked();
    // The rectangle is taken over from the viewer without scaling, just as OpenDocument passes it
    // in. An empty selection clears the part.
    Prop.PagePart = ToRect(View->Selection());
    return true;
}

// The dialog lives only for this call, and the document it opened goes with it; the result remains
// in Prop.
bool SelectPDFPart(const QString& FileName, TPDFOcrProperties& Prop, bool bPartOnly)
{
    TSelectPDFPartDialog Dialog(QApplication::activeWindow());
    return Dialog.Open(FileName, Prop, bPartOnly);
}
