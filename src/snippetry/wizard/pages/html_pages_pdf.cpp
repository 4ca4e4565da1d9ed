// The PDF pages of the HTML converter: output quality and a text watermark.

#include "platform/widgets/spin_edit.h"
#include "snippetry/options/command_keys.h"
#include "snippetry/wizard/pages/file_template_controls.h"
#include "snippetry/wizard/pages/html_pages.h"
#include "snippetry/wizard/pages/option_page_support.h"
#include "snippetry/wizard/pages/page_registrations.h"
#include "snippetry/wizard/wizard_manager.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QToolButton>

namespace {

using THTM = THTMLConvertProperties;

// The constructor hands these bounds to the spin edits: image resolution runs from 50 to 1200,
// zoom from 1 to 1200 percent.
constexpr int MinImageDPI = 50;
constexpr int MaxImageDPI = 1200;
constexpr int MaxZoom = 1200;
constexpr int ZoomStep = 10;
constexpr int DefaultFontSize = 12;
// A position tag is row * 3 + column + 1, so tags run from 1 to 9. The names, the icons, the
// button grid and the Load and Save of the watermark page all use this numbering. Change it in one
// of them and the others no longer agree; PositionCount must stay rows times columns.
constexpr int PositionsPerRow = 3;
constexpr int PositionCount = 9;

// Used for the pixmap and for the button's icon size alike, so the picture is not scaled to fit
// the button.
constexpr int PositionIconSize = 24;

// The position of tag 1 to 9, row by row from the top left.
QString PositionName(int Tag)
{
    static const char* const Rows[] = {"top", "center", "bottom"};
    static const char* const Columns[] = {"Left", "Center", "Right"};
    // Tags start at 1, hence the subtraction: tag 6 gives 5 / 3 = row 1 and 5 % 3 = column 2,
    // which reads "Right center".
    const int Row = (Tag - 1) / PositionsPerRow;
    const int Column = (Tag - 1) % PositionsPerRow;
    // The middle cell, tag 5, would otherwise be named "Center center".
    if (Row == 1 && Column == 1)
        return TranslateText(QStringLiteral("Center"));
    // The joined phrase is translated as a whole, so the translation is looked up for "Left top"
    // and not for the two words apart.
    return TranslateText(QLatin1String(Columns[Column]) + u' ' + QLatin1String(Rows[Row]));
}

// A page with a mark where the watermark goes.
QIcon PositionIcon(int Tag)
{
    QPixmap Picture(PositionIconSize, PositionIconSize);
    // A new QPixmap has undefined content, so the margin around the page must be cleared before
    // painting.
    Picture.fill(Qt::transparent);
    QPainter Painter(&Picture);
    // With the size of 24 this is an upright sheet of 17 by 21 pixels.
    const QRect Page(3, 1, PositionIconSize - 7, PositionIconSize - 3);
    Painter.setPen(QColor(96, 96, 96));
    Painter.setBrush(Qt::white);
    Painter.drawRect(Page);
    // Integer division gives cells 5 pixels wide and, below, 7 pixels high; the pixels left over
    // stay at the right edge of the page.
    const int Cell = Page.width() / PositionsPerRow;
    const int Row = (Tag - 1) / PositionsPerRow;
    const int Column = (Tag - 1) % PositionsPerRow;
    const int Rows = Page.height() / PositionsPerRow;
    // The 1 added to left and top steps over the outline, and the adjustment leaves a gap of one
    // pixel around the mark. Tag 5 starts as a 5 by 7 cell at (9, 9) and ends as a 3 by 5 mark at
    // (10, 10).
    Painter.fillRect(
        QRect(Page.left() + 1 + Column * Cell, Page.top() + 1 + Row * Rows, Cell, Rows).adjusted(1, 1, -1, -1),
        QColor(0x1B, 0x61, 0x93));
    return QIcon(Picture);
}

QLineEdit* MakeEdit(const char* Name, QWidget* Parent)
{
    auto* Edit = new QLineEdit(Parent);
    Edit->setObjectName(QString::fromLatin1(Name));
    return Edit;
}

}  // namespace

// ------------------------------------------------------------ HTMPDFQuality

THTMWizardPDFQualityFrame::THTMWizardPDFQualityFrame(QWidget* AOwner)
    : TCommonHTMWizardFrame(AOwner),
      Quality(TPercentBar::Make(QStringLiteral("JPEG Image Quality"), "QualityBar", "edQuality", true, Client()))
{
    Label1->setText(QStringLiteral("Set the quality settings"));
    QWidget* Page = Client();
    // Quality is already built here: the initializer list makes it with Client() as an argument,
    // which works because the base class is constructed before the members.
    Quality.Group->setObjectName(QStringLiteral("gbQuality"));
    cbGrayscale = MakeCheckBox(QStringLiteral("Grayscale"), "cbGrayscale", Page);
    cbLowquality =
        MakeCheckBox(QStringLiteral("Low quality (Useful to shrink the result document space)"), "cbLowquality", Page);
    cbEnlargeImages =
        MakeCheckBox(QStringLiteral("Enlarge images (if image quality is poor. Very slow)"), "cbEnlargeImages", Page);
    // The two number rows share one widget with its own grid, so StackControls below can place
    // them as a single entry.
    auto* Numbers = new QWidget(Page);
    edImageDPI = MakeSpinEdit("edImageDPI", MinImageDPI, MaxImageDPI, Numbers);
    edZoom = MakeSpinEdit("edZoom", 1, MaxZoom, Numbers);
    edZoom->SetIncrement(ZoomStep);
    auto* Grid = new QGridLayout(Numbers);
    Grid->addWidget(new QLabel(QStringLiteral("Image DPI:"), Numbers), 0, 0);
    Grid->addWidget(edImageDPI, 0, 1);
    Grid->addWidget(new QLabel(QStringLiteral("Zoom:"), Numbers), 1, 0);
    Grid->addWidget(edZoom, 1, 1);
    Grid->addWidget(new QLabel(QStringLiteral("%"), Numbers), 1, 2);
    StackControls(Page, {cbGrayscale, cbLowquality, cbEnlargeImages, Numbers, Quality.Group});
}

// The one table that ties check boxes to option flags. Load and Save both go through it, so a new
// flag needs one new pair here and cannot be shown without being stored.
TFlagBoxes<THTM::THTMPDFOptionType> THTMWizardPDFQualityFrame::Boxes() const
{
    return {{cbGrayscale, THTM::hpoGrayscale},
            {cbLowquality, THTM::hpoLowQuality},
            {cbEnlargeImages, THTM::hpoEnlargeImages}};
}

void THTMWizardPDFQualityFrame::Load()
{
    TCommonHTMWizardFrame::Load();
    const THTMLConvertProperties* Props = GetProperties();
    ShowFlags(Boxes(), Props->PDFOptions());
    edImageDPI->SetValue(Props->PDFImageDPI());
    Quality.SetValue(Props->JPEG()->Quality());
    edZoom->SetValue(Props->Zoom());
}

void THTMWizardPDFQualityFrame::Save()
{
    TCommonHTMWizardFrame::Save();
    THTMLConvertProperties* Props = GetProperties();
    // The stored options go in together with the boxes, so ApplyFlags works from the current set
    // and not from an empty one.
    Props->SetPDFOptions(ApplyFlags(Boxes(), Props->PDFOptions()));
    Props->SetPDFImageDPI(edImageDPI->Value());
    Props->JPEG()->SetQuality(Quality.Value());
    Props->SetZoom(edZoom->Value());
}

// ------------------------------------------------------------ HTMPDFWatermark

THTMWizardPDFWatermarkFrame::THTMWizardPDFWatermarkFrame(QWidget* AOwner) : TCommonHTMWizardFrame(AOwner)
{
    Label1->setText(QStringLiteral("Select watermark properties\nto resulting document"));
    QWidget* Page = Client();
    edText = MakeEdit("edText", Page);
    edRange = MakeEdit("edRange", Page);
    gbFont = new QGroupBox(QStringLiteral("Font"), Page);
    gbFont->setObjectName(QStringLiteral("gbFont"));
    edFontSize = new QComboBox(gbFont);
    edFontSize->setObjectName(QStringLiteral("edFontSize"));
    // The size can be typed freely, which is why Save has to parse the text instead of reading an
    // item index.
    edFontSize->setEditable(true);
    auto* FontGrid = new QGridLayout(gbFont);
    FontGrid->addWidget(new QLabel(QStringLiteral("Name:"), gbFont), 0, 0);
    FontGrid->addWidget(new QLabel(QStringLiteral("Size:"), gbFont), 1, 0);
    FontGrid->addWidget(edFontSize, 1, 1);
    FontGrid->addWidget(new QLabel(QStringLiteral("Color:"), gbFont), 2, 0);
    gbPos = new QGroupBox(QStringLiteral("Position"), Page);
    gbPos->setObjectName(QStringLiteral("gbPos"));
    // The group keeps one button checked at a time and maps buttons to tags. It does not own them;
    // their parent is gbPos.
    Positions = new QButtonGroup(this);
    Positions->setExclusive(true);
    auto* PosGrid = new QGridLayout(gbPos);
    for (int Tag = 1; Tag <= PositionCount; ++Tag) {
        auto* Button = new QToolButton(gbPos);
        Button->setObjectName(QStringLiteral("btnPos%1").arg(Tag));
        Button->setCheckable(true);
        Button->setAutoRaise(true);
        Button->setIcon(PositionIcon(Tag));
        Button->setIconSize(QSize(PositionIconSize, PositionIconSize));
        Button->setToolTip(PositionName(Tag));
        Button->setAccessibleName(PositionName(Tag));
        // The tag becomes the button's id, which Load uses to find a button and Save gets back
        // from checkedId().
        Positions->addButton(Button, Tag);
        PosGrid->addWidget(Button, (Tag - 1) / PositionsPerRow, (Tag - 1) % PositionsPerRow);
    }
    StackControls(Page, {new QLabel(QStringLiteral("Text watermark:"), Page), edText,
                         new QLabel(QStringLiteral("Page range (1-5,10)"), Page), edRange, gbFont, gbPos});
}

void THTMWizardPDFWatermarkFrame::Load()
{
    TCommonHTMWizardFrame::Load();
    const TWatermarkProperties* Mark = GetProperties()->Watermark();
    edText->setText(Mark->Text());
    edRange->setText(Mark->Range());
    // In an editable combo box this sets the edit text even if no item matches, so any stored size
    // can be shown.
    edFontSize->setCurrentText(QString::number(Mark->Font()->Size()));
    // Relies on both enums counting from 0 in grid order. Vertical 1 and horizontal 2 give 1 * 3 +
    // 2 + 1 = 6, the right button of the middle row.
    const int Tag = int(Mark->VertPos()) * PositionsPerRow + int(Mark->HorizPos()) + 1;
    // A tag without a button yields null, and the selection then stays as it was.
    if (QAbstractButton* Button = Positions->button(Tag))
        Button->setChecked(true);
}

void THTMWizardPDFWatermarkFrame::Save()
{
    TCommonHTMWizardFrame::Save();
    TWatermarkProperties* Mark = GetProperties()->Watermark();
    Mark->SetText(edText->text());
    Mark->SetRange(edRange->text());
    bool Ok = false;
    // Blanks around the number are accepted, so " 14 " gives 14, while "14 pt" or an empty text
    // fails to parse and stores 12.
    const int Size = edFontSize->currentText().trimmed().toInt(&Ok);
    Mark->Font()->SetSize(Ok ? Size : DefaultFontSize);
    Mark->Font()->SetStyle({});
    const int Tag = Positions->checkedId();
    // checkedId() is -1 while no button is checked. The stored position is then kept; text, range
    // and font have been written by this point.
    if (Tag < 1)
        return;
    Mark->SetVertPos(TWatermarkVerticalPosition((Tag - 1) / PositionsPerRow));
    // Here the tag itself is divided, without subtracting 1, so the columns give 1, 2 and 0. Tag 6
    // leaves 0 and falls through to whpRight, while the row above comes from 5 / 3 = 1.
    const int Column = Tag % PositionsPerRow;
    Mark->SetHorizPos(Column == 1 ? whpLeft : Column == 2 ? whpCenter : whpRight);
}

void RegisterHtmlPagesPdf()
{
    RegisterWizardFrame(FrameClassOf<THTMWizardPDFQualityFrame>(), QStringLiteral("HTMPDFQuality"));
    RegisterWizardFrame(FrameClassOf<THTMWizardPDFWatermarkFrame>(), QStringLiteral("HTMPDFWatermark"));
}
