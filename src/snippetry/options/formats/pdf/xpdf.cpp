#include "snippetry/options/formats/pdf/xpdf.h"

#include "platform/core/date_time.h"
#include "platform/pdfkit/pdf_kit_canvas.h"
#include "shared/range_split.h"
#include "snippetry/foundation/string_routines.h"
#include "snippetry/options/formats/pdf/outline_store.h"

#include <QPainter>
#include <QSet>
#include <QStringList>

#include <array>
#include <cmath>

namespace {

struct TPaperName
{
    const char* Name;
    int Width;
    int Height;
};

const std::array<TPaperName, 33> PaperNames{{
    {"A0", 2384, 3370},     {"A1", 1684, 2384},      {"A2", 1190, 1684},     {"A3", 842, 1190},
    {"A4", 595, 842},       {"A5", 420, 595},        {"A6", 298, 420},       {"A7", 210, 298},
    {"A8", 148, 210},       {"B0", 2835, 4008},      {"B1", 2004, 2835},     {"B2", 1417, 2004},
    {"B3", 1001, 1417},     {"B4", 709, 1001},       {"B5", 499, 709},       {"B6", 354, 499},
    {"B7", 249, 354},       {"B8", 176, 249},        {"B9", 125, 176},       {"B10", 88, 125},
    {"C2", 1298, 1837},     {"C3", 918, 1298},       {"C4", 919, 649},       {"C5", 649, 459},
    {"C6", 459, 323},       {"Letter", 612, 792},    {"Legal", 612, 1008},   {"Ledger", 792, 1224},
    {"Tabloid", 1224, 792}, {"Executive", 522, 756}, {"ANSI C", 1584, 1224}, {"ANSI D", 2448, 1584},
    {"ANSI E", 3168, 2448},
}};

constexpr double RasterDpi = 300;
constexpr double ExtractDpi = 150;

// A new document replacing an old one keeps what the old one tells about
// itself.
void CopyInformation(const TPdfKitDocument& From, TPdfKitDocument& To)
{
    for (const QString& Key : From.InformationKeys())
        To.SetInformation(Key, From.Information(Key));
}

QList<int> AllPages(int Count)
{
    QList<int> Pages;
    for (int Page = 1; Page <= Count; ++Page)
        Pages.append(Page);
    return Pages;
}

}  // namespace

double ConvertPageSizeUnits(double Points, int Units)
{
    return Units == 1 ? Points / 72 : Points * 0.352777778;
}

QString TxPDF::LastErrorStr() const
{
    return PdfKitErrorText(LastErrorCode());
}

bool TxPDF::LoadFromFileEx(const QString& FileName, const QString& Password)
{
    return LoadFromFile(FileName, Password);
}

QString TxPDF::PageName(int Width, int Height, int Units)
{
    for (const TPaperName& Paper : PaperNames)
        if ((Paper.Width == Width && Paper.Height == Height) || (Paper.Width == Height && Paper.Height == Width))
            return QString::fromLatin1(Paper.Name);
    return QStringLiteral("Custom (%1 x %2 %3)")
        .arg(FormatHundredths(ConvertPageSizeUnits(Width, Units), FormatSettings().DecimalSeparator),
             FormatHundredths(ConvertPageSizeUnits(Height, Units), FormatSettings().DecimalSeparator),
             Units == 1 ? QStringLiteral("inch") : QStringLiteral("mm"));
}

bool TxPDF::ExtractFilePagesEx2(const QString& SourceFile, const QString& Password, const QString& ExtractPages,
                                const QString& DestFile)
{
    if (!LoadFromFile(SourceFile, Password))
        return false;
    const int Count = PageCount();
    TRangeSplit Split(Count);
    Split.Analize(ExtractPages);
    QStringList List;
    Split.Generate(List, 1, Count);
    QSet<int> Wanted;
    for (const QString& Item : List)
        Wanted.insert(Item.toInt());

    TPdfKitCanvas Canvas;
    for (int Page = 1; Page <= Count; ++Page) {
        if (!Wanted.contains(Page))
            continue;
        const QSizeF Size = ViewedPageSize(Page);
        QPainter& Painter = Canvas.NewPage(Size.width(), Size.height());
        // Drawn at the picture's resolution, scaled to the page's points.
        Painter.save();
        Painter.scale(72 / ExtractDpi, 72 / ExtractDpi);
        RenderPageToPainter(Page, Painter, ExtractDpi);
        Painter.restore();
    }
    if (Canvas.PageCount() == 0)
        return false;
    TxPDF Output;
    return Canvas.Finish(Output) && Output.SaveToFile(DestFile);
}

QString TxPDF::GetVersion() const
{
    return PdfVersion();
}

void TxPDF::SetVersion(const QString& Value)
{
    const int Dot = Value.indexOf(u'.');
    bool Ok = false;
    const int Minor = Dot < 0 ? 0 : Value.mid(Dot + 1).toInt(&Ok);
    if (!Ok || Minor <= 0 || GetVersion() == Value)
        return;
    TPdfKitDocument Copy;
    if (!Copy.SetPdfVersion(QStringLiteral("1.%1").arg(Minor)))
        return;
    TOutlineStore Outlines(*this);
    Copy.CopyPages(*this, AllPages(PageCount()));
    CopyInformation(*this, Copy);
    static_cast<TPdfKitDocument&>(*this) = std::move(Copy);
    Outlines.Restore();
}

bool TxPDF::SaveToEPS(const QString& EPSFileName) const
{
    const int Count = PageCount();
    if (Count == 0)
        return false;
    return SaveToPostScript(EPSFileName, AllPages(Count), RasterDpi, Count == 1);
}

bool TxPDF::SaveToXPS(const QString& XPSFileName) const
{
    Q_UNUSED(XPSFileName);
    return false;
}

void TxPDF::MakeNonSearchable()
{
    TPdfKitCanvas Canvas;
    for (int Page = 1; Page <= PageCount(); ++Page) {
        const QSizeF Size = ViewedPageSize(Page);
        const QImage Image = RenderPageToImage(Page, RasterDpi);
        Canvas.NewPage(Size.width(), Size.height()).drawImage(QRectF(QPointF(0, 0), Size), Image);
    }
    TPdfKitDocument Flat;
    if (!Canvas.Finish(Flat))
        throw EPdfKitError(PdfKitErrorText(Flat.LastErrorCode()));
    CopyInformation(*this, Flat);
    static_cast<TPdfKitDocument&>(*this) = std::move(Flat);
}
