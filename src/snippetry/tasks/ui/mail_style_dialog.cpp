/*
 * Lets the user pick a built-in mail style, save it as a file or turn it into an external style
 * sheet. The constructor loads and renders the styles once into FStyles; the grid and the large
 * preview then draw from those stored pictures, and the grid's selected index is also the index
 * into FStyles. Prepare must follow construction, since it binds the properties and makes the
 * first selection that the buttons rely on. Open stores a built-in style after OK, while
 * btnTuneClick stores the edited file itself before closing with mrEdited.
 */
#include "snippetry/tasks/ui/mail_style_dialog.h"

#include "platform/charset/char_decoder.h"
#include "platform/core/safe_save.h"
#include "platform/ui/dialog_service.h"
#include "snippetry/foundation/file_names.h"
#include "snippetry/foundation/utility_routines.h"
#include "snippetry/options/formats/pdf/mail_properties.h"
#include "snippetry/tasks/css_loader.h"
#include "snippetry/tasks/mail_preview.h"
#include "snippetry/tasks/ui/css_tune_dialog.h"
#include "snippetry/wizard/app_exceptions.h"

#include <QCoreApplication>
#include <QFile>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The resources are numbered from 1, MAILCSS1 to MAILCSS4. The grid has a fixed height of two
// rows, so a fifth style (index 4) would get the cell top 2 * 270 = 540, just below the visible
// area.
constexpr int StyleCount = 4;
constexpr int CaptionHeight = 32;
constexpr int GridWidth = 359;
constexpr unsigned AnsiCodePage = 1252;

QString Tr(const char* Text)
{
    return QCoreApplication::translate("TMailStyleDialog", Text);
}

QRect Fitted(const QSize& Picture, const QSize& Box)
{
    TRect R{};
    FitRectCentered(false, false, R, Picture.height(), Picture.width(), Box.height(), Box.width());
    // A QRect built from two points includes both of them, hence the - 1: edges 0 and 100 give
    // points 0 and 99 and a width of 100.
    return QRect(QPoint(R.Left, R.Top), QPoint(R.Right - 1, R.Bottom - 1));
}

void DrawPicture(QPainter& Painter, const QPicture& Picture, const QRect& Target)
{
    const QRect Source = Picture.boundingRect();
    // An empty picture has no width or height to divide by in the scale below.
    if (Source.isEmpty())
        return;
    Painter.save();
    Painter.setClipRect(Target);
    // The steps reach the picture in reverse: its own top-left corner is moved to the origin, then
    // scaled, then moved to the target. A source 600 wide in a target 150 wide is drawn at 0.25.
    Painter.translate(Target.topLeft());
    Painter.scale(double(Target.width()) / Source.width(), double(Target.height()) / Source.height());
    Painter.drawPicture(-Source.topLeft(), Picture);
    Painter.restore();
}

}  // namespace

QPixmap PicturePixmap(const QPicture& Picture, const QSize& Box)
{
    // A pixmap with a zero side is null and cannot be painted on, so each side is at least 1.
    QPixmap Pixmap(Box.expandedTo(QSize(1, 1)));
    Pixmap.fill(Qt::white);
    QPainter Painter(&Pixmap);
    DrawPicture(Painter, Picture, Fitted(Picture.boundingRect().size(), Box));
    return Pixmap;
}

TMailStyleGrid::TMailStyleGrid(QWidget* Parent) : QWidget(Parent)
{
    setFixedSize(2 * CellWidth, 2 * CellHeight);
}

void TMailStyleGrid::SetCells(std::vector<TCell> Cells)
{
    FCells = std::move(Cells);
    update();
}

void TMailStyleGrid::Select(int Index)
{
    FSelected = Index;
    update();
}

QRect TMailStyleGrid::CellRect(int Index) const
{
    return QRect((Index % 2) * CellWidth, (Index / 2) * CellHeight, CellWidth, CellHeight);
}

void TMailStyleGrid::paintEvent(QPaintEvent*)
{
    QPainter Painter(this);
    for (int I = 0; I < int(FCells.size()); ++I) {
        const QRect K = CellRect(I);
        Painter.fillRect(K, Qt::white);
        const TCell& Cell = FCells[size_t(I)];
        QRect P;
        if (Cell.Preview) {
            const QRect Box(K.topLeft(), QSize(K.width(), K.height() - CaptionHeight));
            P = Fitted(Cell.Preview->boundingRect().size(), Box.size());
            // Only the fitted size is kept; the centring is dropped so that the picture starts in
            // the cell's corner and the caption gets whatever remains below it.
            P.moveTopLeft(K.topLeft());
            DrawPicture(Painter, *Cell.Preview, P);
            Painter.setPen(QColor(0xD3, 0xD3, 0xD3));
            Painter.drawRect(P);
        }
        QFont Font = font();
        Font.setBold(I == FSelected);
        Painter.setFont(Font);
        Painter.setPen(Qt::black);
        const int Top = P.isNull() ? K.top() : P.bottom();
        Painter.drawText(QRect(QPoint(K.left() + 1, Top), QPoint(K.right() - 1, K.bottom() - 1)), Qt::AlignCenter,
                         Cell.Caption);
        if (I == FSelected) {
            Painter.setPen(palette().color(QPalette::Highlight));
            // drawRect paints one pixel past the rectangle's width and height, so taking 2 off the
            // right and bottom but 1 off the left and top leaves an even margin of one pixel.
            Painter.drawRect(K.adjusted(1, 1, -2, -2));
        }
    }
}

void TMailStyleGrid::mousePressEvent(QMouseEvent* Event)
{
    for (int I = 0; I < int(FCells.size()); ++I)
        if (CellRect(I).contains(Event->position().toPoint())) {
            // Selected before the signal goes out, so a handler already sees the new index in
            // Selected(). Select itself emits nothing, so a selection made by code is not taken
            // for the user's choice.
            Select(I);
            emit Clicked(I);
            return;
        }
}

TMailStyleDialog::TMailStyleDialog(QWidget* Parent) : TCommonStandardDialog(Parent)
{
    setWindowTitle(Tr("Mail style"));
    resize(833, 616);
    for (int N = 1; N <= StyleCount; ++N) {
        const QString Name = QStringLiteral("MAILCSS") + QString::number(N);
        QFile Resource(TMailProperties::StyleSheetResource(Name));
        if (!Resource.open(QIODevice::ReadOnly))
            throw EFOpenError(QStringLiteral("Can not read the style ") + Name);
        TMailStyleRec Rec;
        Rec.Name = Name;
        Rec.CSS = DecodeCodePage(Resource.readAll(), AnsiCodePage);
        Rec.Caption = GetCSSStyleName(Rec.CSS);
        Rec.Preview = RenderMailPreview(Rec.CSS).Picture;
        FStyles.push_back(std::move(Rec));
    }

    auto* Row = new QHBoxLayout(pnBkgnd);
    auto* pnStyle = new QWidget(pnBkgnd);
    pnStyle->setFixedWidth(GridWidth);
    auto* StyleColumn = new QVBoxLayout(pnStyle);
    View = new TMailStyleGrid(pnStyle);
    View->setObjectName(QStringLiteral("View"));
    // The cells point into FStyles, so they are built only after the last push_back; growing the
    // vector later could move the records and leave the grid with dangling pointers.
    std::vector<TMailStyleGrid::TCell> Cells;
    for (const TMailStyleRec& Rec : FStyles)
        Cells.push_back({Rec.Caption, &Rec.Preview});
    View->SetCells(std::move(Cells));
    StyleColumn->addWidget(View);
    StyleColumn->addStretch();
    Row->addWidget(pnStyle);
    auto* pnPreview = new QWidget(pnBkgnd);
    auto* PreviewColumn = new QVBoxLayout(pnPreview);
    imgPreview = new QLabel(pnPreview);
    imgPreview->setObjectName(QStringLiteral("imgPreview"));
    imgPreview->setAlignment(Qt::AlignCenter);
    // The explicit minimum overrides the label's minimum size hint, which follows the pixmap;
    // without it the pane could not shrink below the last preview shown.
    imgPreview->setMinimumSize(100, 100);
    // The preview is fitted to the image's own size once the layout has
    // given it one: the dialog's size changes before its panes are laid out.
    imgPreview->installEventFilter(this);
    PreviewColumn->addWidget(imgPreview, 1);
    auto* shp1 = new QFrame(pnPreview);
    shp1->setFrameShape(QFrame::HLine);
    shp1->setStyleSheet(QStringLiteral("color: #F5F5F5"));
    PreviewColumn->addWidget(shp1);
    auto* Buttons = new QHBoxLayout;
    btnSaveAs = new QPushButton(Tr("Save current style as CSS..."), pnPreview);
    btnSaveAs->setObjectName(QStringLiteral("btnSaveAs"));
    btnTune = new QPushButton(Tr("Edit current style..."), pnPreview);
    btnTune->setObjectName(QStringLiteral("btnTune"));
    Buttons->addWidget(btnSaveAs);
    Buttons->addWidget(btnTune);
    Buttons->addStretch();
    PreviewColumn->addLayout(Buttons);
    Row->addWidget(pnPreview, 1);

    connect(View, &TMailStyleGrid::Clicked, this, [this](int Index) {
        SelectStyle(Index);
        // A choice of the user is what OK stores.
        btnOk->setEnabled(true);
    });
    connect(btnSaveAs, &QPushButton::clicked, this, [this] { RunGuarded([this] { btnSaveAsClick(); }); });
    connect(btnTune, &QPushButton::clicked, this, [this] { RunGuarded([this] { btnTuneClick(); }); });
}

bool TMailStyleDialog::Open(TMailProperties& Properties, QWidget* Parent)
{
    TMailStyleDialog Dialog(Parent);
    Dialog.Prepare(Properties);
    const int Result = Dialog.exec();
    if (Result == QDialog::Accepted) {
        Properties.SetUseExternalCSS(false);
        Properties.SetCSSStyleName(Dialog.Styles()[size_t(Dialog.View->Selected())].Name);
    }
    return Result == QDialog::Accepted || Result == mrEdited;
}

void TMailStyleDialog::Prepare(TMailProperties& Properties)
{
    FProperties = &Properties;
    int Index = 0;
    for (int I = 0; I < int(FStyles.size()); ++I)
        if (FStyles[size_t(I)].Name.compare(Properties.CSSStyleName(), Qt::CaseInsensitive) == 0)
            Index = I;
    SelectStyle(Index);
    btnOk->setEnabled(false);
}

void TMailStyleDialog::SelectStyle(int Index)
{
    View->Select(Index);
    ShowPreview();
}

void TMailStyleDialog::ShowPreview()
{
    const int Index = View->Selected();
    // A resize can arrive before Prepare has selected anything, while the index is still -1.
    if (Index < 0)
        return;
    imgPreview->setPixmap(PicturePixmap(FStyles[size_t(Index)].Preview, imgPreview->size()));
}

bool TMailStyleDialog::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Watched == imgPreview && Event->type() == QEvent::Resize)
        ShowPreview();
    return TCommonStandardDialog::eventFilter(Watched, Event);
}

void TMailStyleDialog::btnSaveAsClick()
{
    const TMailStyleRec& Style = FStyles[size_t(View->Selected())];
    TFileDialogData Data;
    Data.Title = Tr("Save css as");
    Data.Filter = Tr("CSS files") + QStringLiteral(" (*.css)|*.css|") + Tr("Any files") + QStringLiteral(" (*.*)|*.*");
    Data.FileName = Style.Caption + QStringLiteral(".css");
    if (!DialogService().SaveFile(Data))
        return;
    const QString FileName =
        ExtractFileExt(Data.FileName).isEmpty() ? Data.FileName + QStringLiteral(".css") : Data.FileName;
    QString Text = Style.CSS;
    // Existing CRLF pairs are reduced to LF first; replacing LF directly would turn them into CR
    // CR LF.
    Text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\n', QStringLiteral("\r\n"));
    SaveBytesReplacing(FileName, Text.toLatin1());
}

void TMailStyleDialog::btnTuneClick()
{
    // FileName names the built-in source on the way in, and the value it has after a successful
    // edit is stored as the external file. When the editor answers false, the dialog stays open
    // and the properties are untouched.
    QString FileName = QStringLiteral("res://") + FStyles[size_t(View->Selected())].Name;
    if (!TCSSTuneDialog::Open(FileName, this))
        return;
    FProperties->SetUseExternalCSS(true);
    FProperties->SetExternalCSSFile(FileName);
    done(mrEdited);
}
