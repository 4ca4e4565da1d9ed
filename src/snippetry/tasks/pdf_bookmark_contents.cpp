// The table of contents of a merged PDF, drawn with QPainter on pages of
// the document's first page size and inserted after the cover pages.

#include "snippetry/tasks/pdf_bookmark_tree.h"

#include "platform/pdfkit/pdf_kit_canvas.h"
#include "snippetry/options/command_keys.h"
#include "snippetry/options/formats/pdf/pdf_content_properties.h"
#include "snippetry/options/formats/pdf/xpdf.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>
#include <functional>

namespace {

using TNode = TPDFBookmarkTree::TNode;

constexpr int IndentStep = 16;
constexpr double LeaderStep = 8;
const QString TableOfContents = QStringLiteral("Table of Contents");

QColor ColorOf(TColor Value)
{
    return QColor(GetRValue(Value), GetGValue(Value), GetBValue(Value));
}

// Sizes in points: the painter draws one unit per point.
QFont PointFont(const TPlatformFont& Source, int Size)
{
    QFont Font = Source.ToQFont();
    Font.setPixelSize(std::max(Size, 1));
    return Font;
}

// Caption split into lines no wider than Width; a word wider than that
// stands on a line of its own.
QStringList WrapText(const QString& Text, const QFontMetricsF& Metrics, double Width)
{
    QStringList Lines;
    QString Line;
    for (const QString& Word : Text.split(u' ', Qt::SkipEmptyParts)) {
        const QString Joined = Line.isEmpty() ? Word : Line + u' ' + Word;
        if (!Line.isEmpty() && Metrics.horizontalAdvance(Joined) > Width) {
            Lines.append(Line);
            Line = Word;
        } else {
            Line = Joined;
        }
    }
    if (!Line.isEmpty() || Lines.isEmpty())
        Lines.append(Line);
    return Lines;
}

struct TEntry
{
    const TNode* Node;
    int Indent;
};

void Flatten(const TNode& Parent, int Indent, std::vector<TEntry>& Entries)
{
    for (const auto& Child : Parent.Children) {
        Entries.push_back({Child.get(), Indent});
        Flatten(*Child, Indent + IndentStep, Entries);
    }
}

struct TPlace
{
    TEntry Entry;
    int PageIndex = 0;
    double Y = 0;
    QStringList Lines;
    QString Number;
    int X = 0;
};

struct TLayout
{
    double Left, Top, Right, Bottom;
    int PageWidth, PageHeight;
    QFontMetricsF Metrics;
    int LineHeight;
    double TitleHeight;

    // Places every entry, numbered by NumberOf; answers the pages taken.
    int Place(const std::vector<TEntry>& Entries, const std::function<QString(const TNode&)>& NumberOf,
              std::vector<TPlace>& Places) const
    {
        int Page = 0;
        double Y = Top + TitleHeight;
        for (size_t I = 0; I < Entries.size(); ++I) {
            TPlace Item{Entries[I], Page, Y, {}, NumberOf(*Entries[I].Node), 0};
            Item.X = int(PageWidth - Left - Right - Metrics.horizontalAdvance(Item.Number));
            Item.Lines = WrapText(Item.Entry.Node->Bookmark.Caption, Metrics, Item.X - Item.Entry.Indent - IndentStep);
            Y += Item.Lines.size() * LineHeight;
            Places.push_back(Item);
            if (Y > PageHeight - Bottom && I + 1 < Entries.size()) {
                ++Page;
                Y = Top;
            }
        }
        return Page + 1;
    }
};

}  // namespace

int TPDFBookmarkTree::PaintContent(const TPDFContentProperties& Prop, TxPDF& Document)
{
    if (Document.PageCount() == 0)
        return 0;
    const TPlatformFont& Source = *Prop.Font();
    const QSizeF PageSize = Document.ViewedPageSize(1);
    const QFont Font = PointFont(Source, Source.Size());
    const QFontMetricsF Metrics(Font);
    const QFont TitleFont = PointFont(Source, Source.Size() + 4);
    const QFontMetricsF TitleMetrics(TitleFont);
    const TLayout Layout{Prop.GetMarginIdx(cmLeft) * 72,
                         Prop.GetMarginIdx(cmTop) * 72,
                         Prop.GetMarginIdx(cmRight) * 72,
                         Prop.GetMarginIdx(cmBottom) * 72,
                         int(PageSize.width()),
                         int(PageSize.height()),
                         Metrics,
                         int(Metrics.height() + 2),
                         2 * TitleMetrics.height()};
    std::vector<TEntry> Entries;
    Flatten(FTree, int(Layout.Left), Entries);

    // Counted with room for three digits, then numbered for real.
    std::vector<TPlace> Places;
    int Count = Layout.Place(
        Entries, [](const TNode&) { return QStringLiteral("100"); }, Places);
    if (Prop.AddOddPage() && Count % 2 == 1)
        ++Count;
    Places.clear();
    Layout.Place(
        Entries, [&](const TNode& Node) { return QString::number(Node.Bookmark.Page + FCoverPages + Count); }, Places);

    TPdfKitCanvas Canvas;
    QPainter* Painter = &Canvas.NewPage(Layout.PageWidth, Layout.PageHeight);
    Painter->setFont(TitleFont);
    Painter->setPen(ColorOf(Source.Color()));
    Painter->drawText(QRectF(0, Layout.Top, Layout.PageWidth, TitleMetrics.height()), Qt::AlignHCenter | Qt::AlignTop,
                      TranslateText(TableOfContents));
    const double Ascent = Metrics.ascent();
    const double RowEnd = Layout.PageWidth - Layout.Left - Layout.Right;
    struct TLink
    {
        int PageIndex;
        TPdfKitBox Box;
        int Target;
    };
    std::vector<TLink> Links;
    for (const TPlace& Item : Places) {
        while (Canvas.PageCount() <= Item.PageIndex)
            Painter = &Canvas.NewPage(Layout.PageWidth, Layout.PageHeight);
        Painter->setFont(Font);
        Painter->setPen(ColorOf(Source.Color()));
        for (int Line = 0; Line < Item.Lines.size(); ++Line)
            Painter->drawText(QPointF(Item.Entry.Indent, Item.Y + Ascent + Line * Layout.LineHeight),
                              Item.Lines.at(Line));
        Painter->drawText(QPointF(Item.X, Item.Y + Ascent), Item.Number);
        const double Rule = Item.Y + Layout.LineHeight - 5;
        const int From = int(Item.Entry.Indent + Metrics.horizontalAdvance(Item.Entry.Node->Bookmark.Caption) + 1);
        const int To = int(RowEnd - Metrics.horizontalAdvance(Item.Number) - 1);
        Painter->setPen(QPen(ColorOf(Prop.LineColor()), 0.1));
        if (Prop.LineStyle() == lsDot)
            for (double X = From + From % 8; X < To; X += LeaderStep)
                Painter->drawText(QPointF(X, Rule), QStringLiteral("."));
        else if (Prop.LineStyle() == lsSolid)
            Painter->drawLine(QPointF(From, Rule), QPointF(To, Rule));
        const double Height = Item.Lines.size() * Layout.LineHeight - 2;
        Links.push_back(
            {Item.PageIndex,
             {Layout.Left, Layout.PageHeight - Item.Y - Height, RowEnd + Layout.Left, Layout.PageHeight - Item.Y},
             Item.Number.toInt()});
    }
    while (Canvas.PageCount() < Count)
        Canvas.NewPage(Layout.PageWidth, Layout.PageHeight);

    TxPDF Contents;
    if (!Canvas.Finish(Contents))
        return 0;
    const int First = Prop.Cover()->CoverPages() + 1;
    if (!Document.InsertPages(std::min(First, Document.PageCount() + 1), Contents, AllPages(Count)))
        return 0;
    const int ContentsPage = std::min(First, Document.PageCount());
    for (const TLink& Link : Links)
        if (Link.Target >= 1 && Link.Target <= Document.PageCount())
            Document.AddPageLink(ContentsPage + Link.PageIndex, Link.Box, Link.Target,
                                 Document.PageHeight(Link.Target));
    const int Outline =
        Document.NewOutline(0, TranslateText(TableOfContents), ContentsPage, Document.PageHeight(ContentsPage));
    Document.MoveOutlineFirst(Outline);
    return Count;
}
