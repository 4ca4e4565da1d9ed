#pragma once
// Drawn shapes of the Office drawing layer as the document readers see
// them. The shape reader itself belongs to a higher reader unit, which
// installs its factory at start-up; until then no shape is made and the
// readers skip drawn objects.

#include <QIODevice>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class THtOfficeDocument;
struct TOfficeImage;

class TOfficeArtShapeBase
{
public:
    virtual ~TOfficeArtShapeBase() = default;

    // Reads the shape's records from the stream up to End.
    virtual void Load(QIODevice& Stream, qint64 End) = 0;
    virtual qint32 ShapeId() const = 0;
    // 5 and 7 are the kinds anchored to the page's top.
    virtual int VertPositionKind() const { return 0; }
    virtual bool IsWordArt() const { return false; }
    // A simple property's value; false when the shape has none.
    virtual bool FindProperty(int Id, quint32& Value) const = 0;
    // The shape's markup with ExtraCss in its style, placed at Left/Top in
    // a box of Width x Height pixels; empty when nothing is drawn.
    virtual QString DrawHtml(const QString& ExtraCss, double Left, double Top, double Width, double Height) = 0;
    // Positions read against a header's page: its size and its bottom and
    // left margins, px.
    virtual void ReadPositioning(int PageWidth, int PageHeight, int BottomMargin, int LeftMargin)
    {
        (void)PageWidth;
        (void)PageHeight;
        (void)BottomMargin;
        (void)LeftMargin;
    }
    // The style a text box's frame takes from the shape.
    virtual QString TextBoxFrameStyle(bool BorderSet, double Width, double Height)
    {
        (void)BorderSet;
        (void)Width;
        (void)Height;
        return {};
    }

    // Text that the document keeps outside the shape's records (a
    // workbook's text object); paragraphs end with CR.
    virtual void SetText(const QString& Text) { (void)Text; }

    std::vector<std::unique_ptr<TOfficeArtShapeBase>> Children;  // of a group
};

using TOfficeArtShapes = std::vector<std::unique_ptr<TOfficeArtShapeBase>>;

// Makes an empty shape owned by the caller for the given document.
using TOfficeArtShapeFactory = std::function<std::unique_ptr<TOfficeArtShapeBase>(THtOfficeDocument& Owner)>;

// Reads the picture record of a picture-store entry (its 36-byte payload)
// from the stream's position.
using TOfficeArtPictureReader = std::function<void(const QByteArray& Entry, QIODevice& Stream, TOfficeImage& Picture)>;

struct TOfficeArtHooks
{
    TOfficeArtShapeFactory NewShape;
    TOfficeArtPictureReader ReadPicture;
};

// The process-wide hooks, filled at start-up before any conversion.
TOfficeArtHooks& OfficeArtHooks();

// A shape made by the installed factory; null when none is installed.
std::unique_ptr<TOfficeArtShapeBase> NewOfficeArtShape(THtOfficeDocument& Owner);
// The picture through the installed reader; false, the picture untouched,
// when none is installed.
bool ReadOfficeArtPicture(const QByteArray& Entry, QIODevice& Stream, TOfficeImage& Picture);
