// The PDF note page: the note centred near the top of a page, large when
// short, wrapped and smaller when long, with the site's logo when one lies
// beside the program.

#include "platform/pdfkit/pdf_kit_canvas.h"
#include "pressbench/support/empty_result_files.h"
#include "pressbench/support/file_util.h"
#include "pressbench/support/xpdf7.h"

#include <QFileInfo>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QImage>

namespace {

// The kit's new page.
constexpr double NewPageWidth = 595, NewPageHeight = 842;
// Notes this short are drawn on one line in the largest size.
constexpr int ShortNote = 32;
constexpr int LargestSize = 32, SmallestSize = 10;
constexpr double LineSpacing = 1.2;

// A font file made available for the drawing, and given back afterwards.
class TNoteFontFile
{
public:
    explicit TNoteFontFile(const QString& FontFile)
    {
        if (FontFile.isEmpty())
            return;
        FId = QFontDatabase::addApplicationFont(FontFile);
        const QStringList Families = QFontDatabase::applicationFontFamilies(FId);
        if (!Families.isEmpty())
            FFamily = Families.first();
    }
    ~TNoteFontFile()
    {
        if (FId >= 0)
            QFontDatabase::removeApplicationFont(FId);
    }
    TNoteFontFile(const TNoteFontFile&) = delete;
    TNoteFontFile& operator=(const TNoteFontFile&) = delete;

    const QString& Family() const { return FFamily; }

private:
    int FId = -1;
    QString FFamily = QStringLiteral("Helvetica");
};

// Sizes are points: the canvas draws one unit per point.
void SetTextSize(QPainter& Painter, const QString& Family, int Size)
{
    QFont Font(Family);
    Font.setPixelSize(Size);
    Painter.setFont(Font);
}

double TextWidth(const QPainter& Painter, const QString& Text)
{
    return QFontMetricsF(Painter.font(), Painter.device()).horizontalAdvance(Text);
}

// Positions are measured from the page's top: the first baseline lies a
// fifth of the height down.
void DrawNote(QPainter& Painter, double Width, double Height, const QString& Note, const QString& Family)
{
    const double Top = Height / 5;
    if (Note.size() < ShortNote) {
        SetTextSize(Painter, Family, LargestSize);
        Painter.drawText(QPointF(Width / 2 - TextWidth(Painter, Note) / 2, Top), Note);
        return;
    }
    const double WrapWidth = Width - 200;
    const double Available = Height - Top - 40;
    int Size = LargestSize;
    QStringList Lines;
    for (;; Size -= 2) {
        SetTextSize(Painter, Family, Size);
        Lines = WrapNoteText(Note, WrapWidth, QFontMetricsF(Painter.font(), Painter.device()));
        if (Size <= SmallestSize || Lines.size() * Size * LineSpacing <= Available)
            break;
    }
    for (int I = 0; I < Lines.size(); ++I)
        Painter.drawText(QPointF(100 + (WrapWidth - TextWidth(Painter, Lines.at(I))) / 2, Top + I * Size * LineSpacing),
                         Lines.at(I));
}

// The logo's top lies twice its height above the page's bottom.
void DrawLogo(QPainter& Painter, double Width, double Height)
{
    const QImage Logo(GetAppPath() + QStringLiteral("LogoSite.bmp"));
    if (!Logo.isNull())
        Painter.drawImage(QRectF((Width - Logo.width()) / 2, Height - 2 * Logo.height(), Logo.width(), Logo.height()),
                          Logo);
}

}  // namespace

QStringList WrapNoteText(const QString& Note, double Width, const QFontMetricsF& Metrics)
{
    const double Blank = Metrics.horizontalAdvance(u' ');
    QStringList Wrapped;
    for (const QString& Line : EmptyResultLines(Note)) {
        QString Current;
        double Used = 0;
        for (const QString& Word : Line.split(u' ', Qt::SkipEmptyParts)) {
            const double Advance = Metrics.horizontalAdvance(Word);
            if (Current.isEmpty()) {
                Current = Word;
                Used = Advance;
            } else if (Used + Blank + Advance <= Width) {
                Current += u' ' + Word;
                Used += Blank + Advance;
            } else {
                Wrapped.append(Current);
                Current = Word;
                Used = Advance;
            }
        }
        Wrapped.append(Current);
    }
    return Wrapped;
}

bool WritePdfNote(const QString& FileName, const QString& Note, bool AddPage, const QString& FontFile)
{
    TxPDF Pdf;
    double Width = NewPageWidth, Height = NewPageHeight;
    const bool Existing = QFileInfo::exists(FileName);
    if (Existing) {
        if (Pdf.LoadFromFile(FileName, QString()) != 1)
            throw EPdfKitError(Pdf.LastErrorStr());
        // An added page takes the first page's size.
        Width = Pdf.PageWidth(1);
        Height = Pdf.PageHeight(1);
    }
    const TNoteFontFile Font(FontFile);
    TPdfKitCanvas Canvas;
    QPainter& Painter = Canvas.NewPage(Width, Height);
    DrawNote(Painter, Width, Height, Note, Font.Family());
    DrawLogo(Painter, Width, Height);
    TPdfKitDocument NotePage;
    if (!Canvas.Finish(NotePage))
        throw EPdfKitError(PdfKitErrorText(NotePage.LastErrorCode()));
    // Drawn over the existing first page, its content kept below the note.
    const bool Placed = Existing && !AddPage ? Pdf.OverlayPage(1, NotePage, 1) : Pdf.CopyPages(NotePage, {1});
    if (!Placed || !Pdf.SaveToFile(FileName))
        throw EPdfKitError(Pdf.LastErrorStr());
    return true;
}
