#pragma once
// Drawn shapes of the Office drawing layer as the base's shape lists and
// lookups see them; the binary readers make them as TOfficeArtShape.

#include <QIODevice>
#include <QString>

#include <memory>
#include <vector>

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
