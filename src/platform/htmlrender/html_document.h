#pragma once
// An HTML page laid out and drawn by the stand-in for the outside HTML
// engine: litehtml lays the document out, our QPainter container measures
// and draws it. The document is paginated to a page size in millimetres
// with margins (from an "@page" rule), optionally shrunk to fit the page
// width, and each page can be drawn onto any QPainter.

#include <QByteArray>
#include <QImage>
#include <QRectF>
#include <QString>

#include <functional>
#include <memory>

class QPainter;

class THtmlDocument
{
public:
    // Answers the bytes of an outside resource (style sheet, picture) named
    // by its URL as written in the document; empty when there is none.
    using TResourceLoader = std::function<QByteArray(const QString& URL)>;

    explicit THtmlDocument(TResourceLoader Loader = {});
    ~THtmlDocument();
    THtmlDocument(const THtmlDocument&) = delete;
    THtmlDocument& operator=(const THtmlDocument&) = delete;

    // Replaces the document by HTML (UTF-8 or UTF-16 text).
    void Parse(const QString& HTML);
    // A style sheet of the document; "@page {margin: t r b l}" in mm sets
    // the page margins.
    void AddStyleSheet(const QString& CSS);
    // Drops the pictures loaded so far.
    void ResetImageCache();

    // Lays the document out at a fixed width in pixels (no pagination).
    void LayoutAtWidth(int Width);
    // Lays the document out onto pages of Width x Height mm less the
    // margins; with FitToPage content wider than the page is shrunk.
    void Paginate(double WidthMM, double HeightMM, bool FitToPage);

    int PageCount() const { return FPageCount; }
    // The document's laid-out width, and the widest laid-out node, in pixels
    // (before any shrinking).
    int Width() const;
    int MaxNodeWidth() const;
    // The page size in pixels (96 per inch) and the shrink factor (1 = none).
    QSizeF PageSize() const;
    double Scale() const { return FScale; }

    // Draws page Index (from 0) into Painter at the origin, one pixel per
    // unit: margins, then the page's slice of the document; then tells the
    // link handler about every link (not an in-page anchor) on the page.
    void DrawPage(QPainter& Painter, int Index);

    // Rect (page pixels) and Href of a link drawn on a page.
    using TDrawLinkEvent = std::function<void(const QRectF& Rect, const QString& Href)>;
    void SetOnDrawLink(TDrawLinkEvent Value) { FOnDrawLink = std::move(Value); }

    static double PixelsPerMM() { return 96.0 / 25.4; }

private:
    class TContainer;
    void Build();

    std::unique_ptr<TContainer> FContainer;
    TDrawLinkEvent FOnDrawLink;
    QString FHTML;
    QString FStyles;
    // top, right, bottom, left in mm
    double FMargins[4] = {0, 0, 0, 0};
    double FPageWidthMM = 0;
    double FPageHeightMM = 0;
    double FScale = 1;
    int FPageCount = 0;
};

// HTML with every table nested deeper than eight levels turned into a
// block, so that layout time stays bounded; other text is unchanged.
QString FlattenDeeplyNestedTables(const QString& HTML);
