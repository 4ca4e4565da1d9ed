/*
 * Lays out HTML with litehtml and paints it page by page through QPainter. Parse and AddStyleSheet
 * only collect input; LayoutAtWidth and Paginate build the litehtml document, render it and set
 * the scale and page count that DrawPage depends on. TContainer answers litehtml's callbacks: it
 * measures text, loads pictures and style sheets, and draws on the painter that DrawPage lends it.
 * The document is one tall strip in pixels, and a page is a slice of it, shifted and scaled into
 * the margins. Links are reported after painting, in page coordinates.
 */
#include "platform/htmlrender/html_document.h"

#include "platform/image/readable_picture.h"

#include <litehtml.h>

#include <QFile>
#include <QFont>
#include <QFontMetrics>
#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// litehtml hands over UTF-8, and a missing attribute arrives as null, which becomes an empty
// string.
QString Text(const litehtml::tchar_t* S)
{
    return QString::fromUtf8(S ? S : "");
}

QColor Color(const litehtml::web_color& C)
{
    return QColor(C.red, C.green, C.blue, C.alpha);
}

// Lengths far beyond any page (a border of 10^100 pt comes out near the int
// limit) are held to a range whose sums, and their scaled page slices, stay
// inside int.
constexpr int Far = 1 << 28;

// Two held values add up to at most 2^29, so sums such as the one in WidestNode cannot overflow.
int Held(int V)
{
    return std::clamp(V, -Far, Far);
}

// A slice position in whole pixels: pages of a document near the int limit
// in height reach past it.
int WholePixels(double V)
{
    // Clamping comes before the cast because converting a double outside int's range is undefined.
    // The limit of 2^30 also leaves room for the 1 that DrawPage adds.
    return int(std::clamp(V, -4.0 * Far, 4.0 * Far));
}

QRect Rect(const litehtml::position& P)
{
    return QRect(Held(P.x), Held(P.y), Held(P.width), Held(P.height));
}

QString MasterStyleSheet()
{
    // When the resource cannot be opened, an empty sheet is loaded instead.
    QFile File(QStringLiteral(":/htmlrender/master.css"));
    return File.open(QIODevice::ReadOnly) ? QString::fromUtf8(File.readAll()) : QString();
}

// The picture of a "data:" URL, else empty bytes.
QByteArray DataURLBytes(const QString& URL)
{
    if (!URL.startsWith(QLatin1String("data:"), Qt::CaseInsensitive))
        return {};
    const qsizetype Comma = URL.indexOf(u',');
    if (Comma < 0)
        return {};
    // Head is everything before the first comma, so "data:image/png;base64,AAEC" ends in ";base64"
    // and decodes to the bytes 0, 1, 2. Without that ending the body is percent-decoded.
    const QString Head = URL.left(Comma);
    const QByteArray Body = URL.mid(Comma + 1).toLatin1();
    return Head.endsWith(QLatin1String(";base64"), Qt::CaseInsensitive) ? QByteArray::fromBase64(Body)
                                                                        : QByteArray::fromPercentEncoding(Body);
}

// litehtml lays a table out several times for each table around it, so the
// time grows by a factor of about three per nesting level. Tables nested
// deeper than this many levels become blocks (their text stays, their cells
// run on) before litehtml sees them. Depth is counted from the tags as
// written, which never undercounts.
constexpr int MaxTableNesting = 8;

}  // namespace

// Copies the text between deep tags and renames only the tag itself, so its attributes stay. With
// nine nested tables, the ninth opening tag finds Depth 8 and becomes a div; its closing tag finds
// Depth 9 and becomes one too, while the next closing tag finds 8 and stays. The two comparisons
// differ so that opening and closing tags pair up.
QString FlattenDeeplyNestedTables(const QString& HTML)
{
    // The lookahead requires the tag name to end there, so a longer name that starts with "table"
    // does not match.
    static const QRegularExpression TableTag(QStringLiteral("<(/?)table(?=[\\s/>]|$)"),
                                             QRegularExpression::CaseInsensitiveOption);
    QString Result;
    qsizetype Done = 0;
    int Depth = 0;
    for (QRegularExpressionMatchIterator It = TableTag.globalMatch(HTML); It.hasNext();) {
        const QRegularExpressionMatch Match = It.next();
        const bool Closing = !Match.capturedView(1).isEmpty();
        const bool Deep = Closing ? Depth > MaxTableNesting : Depth >= MaxTableNesting;
        // Depth counts replaced tables as well, and a stray closing tag cannot push it below zero.
        Depth = Closing ? std::max(0, Depth - 1) : Depth + 1;
        if (!Deep)
            continue;
        Result += QStringView(HTML).mid(Done, Match.capturedStart() - Done);
        Result += Closing ? QStringLiteral("</div") : QStringLiteral("<div");
        Done = Match.capturedEnd();
    }
    // A replaced tag moves Done past zero, so zero means that nothing changed and the input can be
    // returned as it is.
    if (Done == 0)
        return HTML;
    Result += QStringView(HTML).mid(Done);
    return Result;
}

namespace {

// Every visible "a" element with an href that is not an in-page anchor.
void CollectLinks(const litehtml::element::ptr& Element, std::vector<litehtml::element::ptr>& Links, int Depth)
{
    // The depth limit bounds the recursion on extremely nested pages.
    if (!Element || Depth > 512)
        return;
    const char* Tag = Element->get_tagName();
    const char* Href = Element->get_attr("href");
    if (Tag && Href && *Href && *Href != '#' && litehtml::t_strcasecmp(Tag, "a") == 0 && Element->is_visible())
        Links.push_back(Element);
    for (size_t I = 0, N = Element->get_children_count(); I < N; ++I)
        CollectLinks(Element->get_child(int(I)), Links, Depth + 1);
}

// The box of an element; an inline one has none of its own and takes the
// union of its content's boxes.
QRect ElementBox(const litehtml::element::ptr& Element, int Depth)
{
    // Example: a link that wraps over two lines gets one box around both of its parts.
    QRect Box = Rect(Element->get_placement());
    if (!Box.isEmpty() || Depth > 64)
        return Box;
    for (size_t I = 0, N = Element->get_children_count(); I < N; ++I)
        Box |= ElementBox(Element->get_child(int(I)), Depth + 1);
    return Box;
}

void WidestNode(const litehtml::element::ptr& Element, int& Widest, int Depth)
{
    // The walk stops at a depth no real page reaches.
    if (!Element || Depth > 512)
        return;
    // The right edge is what counts here, so a narrow element placed far to the right can need
    // more width than a wide one at the left.
    const litehtml::position Place = Element->get_placement();
    Widest = std::max(Widest, Held(Place.x) + Held(Place.width));
    for (size_t I = 0, N = Element->get_children_count(); I < N; ++I)
        WidestNode(Element->get_child(int(I)), Widest, Depth + 1);
}

}  // namespace

// litehtml calls back into this object while a document is created, rendered, drawn and destroyed,
// so it must outlive FDocument. Fonts, sizes and pictures are served without a painter; the
// drawing and clipping methods use FPainter and may run only while DrawPage has set it.
class THtmlDocument::TContainer final : public litehtml::document_container
{
public:
    explicit TContainer(TResourceLoader Loader) : FLoader(std::move(Loader))
    {
        FContext.load_master_stylesheet(MasterStyleSheet().toUtf8().constData());
    }

    void Create(const QString& HTML, int ViewWidth, int ViewHeight)
    {
        // The view size is set before parsing, since litehtml asks for the media features while it
        // creates the document.
        FViewWidth = ViewWidth;
        FViewHeight = ViewHeight;
        // The old document goes before the fonts, because it still holds plain pointers to them.
        FDocument.reset();
        FFonts.clear();
        FDocument = litehtml::document::createFromUTF8(HTML.toUtf8().constData(), this, &FContext);
    }
    litehtml::document::ptr& Document() { return FDocument; }
    void SetPainter(QPainter* Painter) { FPainter = Painter; }
    void ResetImages() { FImages.clear(); }

    litehtml::uint_ptr create_font(const litehtml::tchar_t* faceName, int size, int weight, litehtml::font_style italic,
                                   unsigned int decoration, litehtml::font_metrics* fm) override
    {
        QStringList Families;
        // Splits a CSS family list and strips quotes, so Arial, "Times New Roman" gives two plain
        // names that Qt tries in order.
        for (QString Family : Text(faceName).split(u',', Qt::SkipEmptyParts)) {
            Family = Family.trimmed();
            if (Family.size() > 1 && (Family.startsWith(u'"') || Family.startsWith(u'\'')))
                Family = Family.mid(1, Family.size() - 2);
            Families << Family;
        }
        auto Font = std::make_unique<QFont>();
        Font->setFamilies(Families.isEmpty() ? QStringList{QStringLiteral("Times New Roman")} : Families);
        // QFont does not accept a pixel size of zero or less, which a style sheet can ask for.
        Font->setPixelSize(std::max(1, size));
        Font->setWeight(QFont::Weight(std::clamp(weight, 100, 900)));
        Font->setItalic(italic == litehtml::fontStyleItalic);
        Font->setUnderline(decoration & litehtml::font_decoration_underline);
        Font->setStrikeOut(decoration & litehtml::font_decoration_linethrough);
        Font->setOverline(decoration & litehtml::font_decoration_overline);
        if (fm) {
            const QFontMetrics Metrics(*Font);
            fm->ascent = Metrics.ascent();
            fm->descent = Metrics.descent();
            fm->height = Metrics.height();
            fm->x_height = Metrics.xHeight();
            // Spaces in decorated text have to be drawn, or an underline would break between
            // words.
            fm->draw_spaces = decoration != litehtml::font_decoration_none;
        }
        // The list owns the font and litehtml gets its address as a handle. Each QFont is a
        // separate allocation, so the address holds when the vector grows.
        FFonts.push_back(std::move(Font));
        return litehtml::uint_ptr(FFonts.back().get());
    }
    // Nothing to free here: the fonts live until the next Create or the end of the container.
    void delete_font(litehtml::uint_ptr) override {}
    int text_width(const litehtml::tchar_t* text, litehtml::uint_ptr hFont) override
    {
        return QFontMetrics(*reinterpret_cast<QFont*>(hFont)).horizontalAdvance(Text(text));
    }
    void draw_text(litehtml::uint_ptr, const litehtml::tchar_t* text, litehtml::uint_ptr hFont,
                   litehtml::web_color color, const litehtml::position& pos) override
    {
        const QFont& Font = *reinterpret_cast<QFont*>(hFont);
        FPainter->setFont(Font);
        FPainter->setPen(Color(color));
        // pos is the top of the text box while drawText takes the baseline, hence the added
        // ascent.
        FPainter->drawText(QPointF(pos.x, pos.y + QFontMetrics(Font).ascent()), Text(text));
    }
    // At 96 pixels per inch, 12 pt gives 16 pixels and 10 pt gives 13.
    int pt_to_px(int pt) const override { return int(std::lround(pt * 96.0 / 72.0)); }
    int get_default_font_size() const override { return 16; }
    const litehtml::tchar_t* get_default_font_name() const override { return "Times New Roman"; }
    void draw_list_marker(litehtml::uint_ptr, const litehtml::list_marker& marker) override
    {
        const QRectF Box = Rect(marker.pos);
        FPainter->setPen(Qt::NoPen);
        FPainter->setBrush(Color(marker.color));
        if (marker.marker_type == litehtml::list_style_type_square)
            FPainter->drawRect(Box);
        else
            FPainter->drawEllipse(Box);
        FPainter->setBrush(Qt::NoBrush);
    }
    // Only fills the cache, so that the size and the picture are at hand later.
    void load_image(const litehtml::tchar_t* src, const litehtml::tchar_t*, bool) override { Image(Text(src)); }
    void get_image_size(const litehtml::tchar_t* src, const litehtml::tchar_t*, litehtml::size& sz) override
    {
        // A picture that cannot be loaded reports a size of 0 by 0.
        const QImage& Picture = Image(Text(src));
        sz.width = Picture.width();
        sz.height = Picture.height();
    }
    void draw_background(litehtml::uint_ptr, const litehtml::background_paint& bg) override
    {
        // The save and restore confine the narrowed clip to this one background. The colour is
        // painted first, so the picture lies over it.
        FPainter->save();
        FPainter->setClipRect(Rect(bg.clip_box), Qt::IntersectClip);
        if (bg.color.alpha != 0)
            FPainter->fillRect(Rect(bg.border_box), Color(bg.color));
        const QImage& Picture = bg.image.empty() ? FNoImage : Image(Text(bg.image.c_str()));
        if (!Picture.isNull()) {
            const QRect Target(QPoint(bg.position_x, bg.position_y), QSize(bg.image_size.width, bg.image_size.height));
            if (bg.repeat == litehtml::background_repeat_no_repeat)
                FPainter->drawImage(Target, Picture);
            else
                FPainter->drawTiledPixmap(Rect(bg.clip_box),
                                          QPixmap::fromImage(Picture.scaled(Target.size().expandedTo(QSize(1, 1)))),
                                          Target.topLeft() - Rect(bg.clip_box).topLeft());
        }
        FPainter->restore();
    }
    void draw_borders(litehtml::uint_ptr, const litehtml::borders& borders, const litehtml::position& draw_pos,
                      bool) override
    {
        const QRectF Box = Rect(draw_pos);
        // A pen is centred on its line, so each side is moved inward by half its width: a 4-pixel
        // top border is drawn 2 pixels down and covers exactly the top 4 pixels of the box.
        const auto Side = [&](const litehtml::border& B, QLineF Line, QPointF Inward) {
            if (B.width <= 0 || B.style == litehtml::border_style_none || B.style == litehtml::border_style_hidden)
                return;
            QPen Pen(Color(B.color), B.width, Qt::SolidLine, Qt::FlatCap);
            if (B.style == litehtml::border_style_dotted)
                Pen.setStyle(Qt::DotLine);
            else if (B.style == litehtml::border_style_dashed)
                Pen.setStyle(Qt::DashLine);
            FPainter->setPen(Pen);
            FPainter->drawLine(Line.translated(Inward * (B.width / 2.0)));
        };
        Side(borders.top, QLineF(Box.topLeft(), Box.topRight()), QPointF(0, 1));
        Side(borders.bottom, QLineF(Box.bottomLeft(), Box.bottomRight()), QPointF(0, -1));
        Side(borders.left, QLineF(Box.topLeft(), Box.bottomLeft()), QPointF(1, 0));
        Side(borders.right, QLineF(Box.topRight(), Box.bottomRight()), QPointF(-1, 0));
    }
    void set_caption(const litehtml::tchar_t*) override {}
    void set_base_url(const litehtml::tchar_t*) override {}
    void link(const std::shared_ptr<litehtml::document>&, const litehtml::element::ptr&) override {}
    void on_anchor_click(const litehtml::tchar_t*, const litehtml::element::ptr&) override {}
    void set_cursor(const litehtml::tchar_t*) override {}
    void transform_text(litehtml::tstring& text, litehtml::text_transform tt) override
    {
        QString S = Text(text.c_str());
        if (tt == litehtml::text_transform_uppercase)
            S = S.toUpper();
        else if (tt == litehtml::text_transform_lowercase)
            S = S.toLower();
        else if (tt == litehtml::text_transform_capitalize && !S.isEmpty())
            S[0] = S[0].toUpper();
        text = S.toStdString();
    }
    void import_css(litehtml::tstring& text, const litehtml::tstring& url, litehtml::tstring&) override
    {
        // Without a loader an imported sheet counts as empty.
        text = FLoader ? FLoader(Text(url.c_str())).toStdString() : std::string();
    }
    void set_clip(const litehtml::position& pos, const litehtml::border_radiuses&, bool, bool) override
    {
        // Opens a painter state that del_clip closes; the two calls must stay paired, or the
        // painter's state stack gets out of step.
        FPainter->save();
        FPainter->setClipRect(Rect(pos), Qt::IntersectClip);
    }
    void del_clip() override { FPainter->restore(); }
    void get_client_rect(litehtml::position& client) const override
    {
        client = litehtml::position(0, 0, FViewWidth, FViewHeight);
    }
    std::shared_ptr<litehtml::element> create_element(const litehtml::tchar_t*, const litehtml::string_map&,
                                                      const std::shared_ptr<litehtml::document>&) override
    {
        // Null lets litehtml create its own element for the tag.
        return nullptr;
    }
    void get_media_features(litehtml::media_features& media) const override
    {
        // Pages are laid out as print, so rules under "@media print" apply, also in LayoutAtWidth.
        media.type = litehtml::media_type_print;
        media.width = media.device_width = FViewWidth;
        media.height = media.device_height = FViewHeight;
        media.color = 8;
        media.color_index = 0;
        media.monochrome = 0;
        media.resolution = 96;
    }
    void get_language(litehtml::tstring& language, litehtml::tstring& culture) const override
    {
        language = "en";
        culture.clear();
    }

private:
    // Loads a picture on first use and keeps it by URL. Failures are stored as null images too, so
    // the loader is not asked again until ResetImages. The returned reference points into the hash
    // and should be used at once, since a later insert can move the entries.
    const QImage& Image(const QString& URL)
    {
        const auto Found = FImages.constFind(URL);
        if (Found != FImages.constEnd())
            return *Found;
        QByteArray Bytes = DataURLBytes(URL);
        // A "data:" URL that yields no bytes is not passed to the loader.
        if (Bytes.isEmpty() && FLoader && !URL.startsWith(QLatin1String("data:"), Qt::CaseInsensitive))
            Bytes = FLoader(URL);
        // pictures larger than any page are not drawn
        QImage Picture = QImage::fromData(ReadablePictureData(Bytes));
        // The limit is 50 million pixels: 8000 by 6000 is kept, 10000 by 6000 is dropped. The
        // product is 64-bit so that it cannot overflow.
        if (qint64(Picture.width()) * Picture.height() > qint64(50) * 1000 * 1000)
            Picture = QImage();
        return *FImages.insert(URL, Picture);
    }

    TResourceLoader FLoader;
    litehtml::context FContext;
    litehtml::document::ptr FDocument;
    std::vector<std::unique_ptr<QFont>> FFonts;
    QHash<QString, QImage> FImages;
    QImage FNoImage;
    // Set only for the duration of the draw call in DrawPage, null otherwise.
    QPainter* FPainter = nullptr;
    int FViewWidth = 0;
    int FViewHeight = 0;
};

THtmlDocument::THtmlDocument(TResourceLoader Loader) : FContainer(std::make_unique<TContainer>(std::move(Loader)))
{}

THtmlDocument::~THtmlDocument()
{
    // The document is released while the container is still whole, because litehtml calls
    // delete_font on it during destruction.
    FContainer->Document().reset();
}

void THtmlDocument::Parse(const QString& HTML)
{
    // Nothing is parsed yet. A page count of 0 makes DrawPage ignore every index until the next
    // layout; the margins stay as they were.
    FHTML = HTML;
    FStyles.clear();
    FPageCount = 0;
}

void THtmlDocument::AddStyleSheet(const QString& CSS)
{
    static const QRegularExpression PageMargins(
        QStringLiteral("@page\\s*\\{\\s*margin\\s*:\\s*([\\d.]+)mm\\s+([\\d.]+)mm\\s+([\\d.]+)mm\\s+([\\d.]+)mm"));
    const QRegularExpressionMatch Match = PageMargins.match(CSS);
    // A sheet with such a page rule sets the margins and is not added to FStyles. The four numbers
    // are top, right, bottom and left in millimetres: "10mm 15mm 10mm 20mm" gives a left margin of
    // 20. They count from the next Paginate on.
    if (Match.hasMatch()) {
        for (int I = 0; I < 4; ++I)
            FMargins[I] = Match.captured(I + 1).toDouble();
        return;
    }
    FStyles += CSS + u'\n';
}

void THtmlDocument::ResetImageCache()
{
    FContainer->ResetImages();
}

void THtmlDocument::Build()
{
    // Extra sheets come after the page's own ones, so they win ties.
    const QString Source =
        FStyles.isEmpty() ? FHTML : FHTML + QStringLiteral("<style>") + FStyles + QStringLiteral("</style>");
    // The page size is the view size litehtml sees, so the callers set the page measures before
    // Build.
    const QSizeF Page = PageSize();
    FContainer->Create(FlattenDeeplyNestedTables(Source), int(Page.width()), int(Page.height()));
}

void THtmlDocument::LayoutAtWidth(int Width)
{
    // Stored in millimetres because PageSize, which Build uses, converts back to pixels.
    FPageWidthMM = Width / PixelsPerMM();
    Build();
    if (FContainer->Document())
        FContainer->Document()->render(Width);
    FScale = 1;
    FPageCount = 1;
}

// Example in pixels: with a content area of 700 by 1000 and a needed width of 1000, the scale is
// 0.7 and one page takes 1000 / 0.7, about 1428.6, of document height. A document 3000 high then
// fills 2.1 slices, so 3 pages.
void THtmlDocument::Paginate(double WidthMM, double HeightMM, bool FitToPage)
{
    FPageWidthMM = WidthMM;
    FPageHeightMM = HeightMM;
    Build();
    litehtml::document::ptr& Document = FContainer->Document();
    // Margins wider than the page still leave one pixel, which keeps the scale and the slice
    // height above zero.
    const double ContentWidth = std::max(1.0, (WidthMM - FMargins[1] - FMargins[3]) * PixelsPerMM());
    const double ContentHeight = std::max(1.0, (HeightMM - FMargins[0] - FMargins[2]) * PixelsPerMM());
    FScale = 1;
    if (!Document) {
        FPageCount = 1;
        return;
    }
    Document->render(int(ContentWidth));
    // The width is known only after a first render, and a single element can reach beyond the
    // document's own width, so the larger of the two counts.
    const int Needed = Held(std::max(Width(), MaxNodeWidth()));
    if (FitToPage && Needed > ContentWidth) {
        FScale = ContentWidth / Needed;
        // Laid out again at the full needed width, which the scale then shrinks to the content
        // width.
        Document->render(Needed);
    }
    const double SliceHeight = ContentHeight / FScale;
    // The small amount taken off stops a rounding error from adding an empty last page: 2.0000001
    // slices stay 2 pages. An empty document still has one page.
    FPageCount = std::max(1, int(std::ceil(Document->height() / SliceHeight - 1e-6)));
}

int THtmlDocument::Width() const
{
    const auto& Document = FContainer->Document();
    return Document ? Document->width() : 0;
}

int THtmlDocument::MaxNodeWidth() const
{
    const auto& Document = FContainer->Document();
    int Widest = 0;
    if (Document)
        WidestNode(Document->root(), Widest, 0);
    return Widest;
}

QSizeF THtmlDocument::PageSize() const
{
    return QSizeF(FPageWidthMM, FPageHeightMM) * PixelsPerMM();
}

void THtmlDocument::DrawPage(QPainter& Painter, int Index)
{
    litehtml::document::ptr& Document = FContainer->Document();
    // Also covers calls before any layout, when there is no document or the page count is 0.
    if (!Document || Index < 0 || Index >= FPageCount)
        return;
    const QSizeF Page = PageSize();
    // whole pixels, so that one-pixel lines stay sharp
    const double Left = std::round(FMargins[3] * PixelsPerMM());
    const double Top = std::round(FMargins[0] * PixelsPerMM());
    const double ContentWidth = Page.width() - Left - FMargins[1] * PixelsPerMM();
    const double ContentHeight = Page.height() - Top - FMargins[2] * PixelsPerMM();
    const double SliceHeight = ContentHeight / FScale;
    // The saved state is restored before links are reported, so the caller gets its painter back
    // without this clip and scale.
    Painter.save();
    Painter.setRenderHint(QPainter::Antialiasing);
    Painter.setRenderHint(QPainter::TextAntialiasing);
    Painter.setClipRect(QRectF(Left, Top, ContentWidth, ContentHeight), Qt::IntersectClip);
    // The last transform set is the first applied: a document point is moved up by the slice
    // start, then scaled, then moved to the margins.
    Painter.translate(Left, Top);
    Painter.scale(FScale, FScale);
    Painter.translate(0, -std::round(Index * SliceHeight));
    // Given in document pixels, before scaling. The extra pixel makes up for the fraction that the
    // cast cuts off, so content at the right and bottom edges is not skipped.
    const litehtml::position Clip(0, WholePixels(Index * SliceHeight), WholePixels(ContentWidth / FScale) + 1,
                                  WholePixels(SliceHeight) + 1);
    FContainer->SetPainter(&Painter);
    Document->draw(litehtml::uint_ptr(&Painter), 0, 0, &Clip);
    FContainer->SetPainter(nullptr);
    Painter.restore();
    if (!FOnDrawLink)
        return;
    std::vector<litehtml::element::ptr> Links;
    CollectLinks(Document->root(), Links, 0);
    // A link that crosses a page break is reported on both pages, each time with the part that
    // lies in that page's slice.
    const QRectF Slice(0, Index * SliceHeight, ContentWidth / FScale, SliceHeight);
    for (const litehtml::element::ptr& Link : Links) {
        const QRectF Box = QRectF(ElementBox(Link, 0)).intersected(Slice);
        if (Box.isEmpty())
            continue;
        // Repeats the painter's transform by hand: with Left 40 and a scale of 0.5, a box at 100
        // with width 60 lands at 90 with width 30. The slice start is rounded as it was for
        // painting, so the link area matches the drawn text.
        const QRectF OnPage(Left + Box.left() * FScale, Top + (Box.top() - std::round(Index * SliceHeight)) * FScale,
                            Box.width() * FScale, Box.height() * FScale);
        FOnDrawLink(OnPage, Text(Link->get_attr("href")));
    }
}
