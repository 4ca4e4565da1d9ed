// Embedded objects whose preview picture only the legacy drawing part
// names: the object's shape id leads to a VML shape, whose image data is
// a relationship of that drawing part.

#include "pressbench/office/shapes/shape_numbers.h"
#include "pressbench/office/slides/pptx/pptx_document.h"
#include "pressbench/office/slides/pptx/pptx_shapes.h"

using namespace Qt::StringLiterals;

namespace {

// Drawing parts nest their shapes in groups only a few levels deep.
constexpr int VmlDepthLimit = 32;

const THtXMLNode* FindVmlShape(const THtXMLNode* Node, const QString& ShapeId, int Depth)
{
    if (!Node || Depth > VmlDepthLimit)
        return nullptr;
    for (int i = 0; i < Node->Count(); ++i) {
        const THtXMLNode* C = Node->Nodes(i);
        if (C->Tag() == u"v:shape"_s
            && (C->GetAttribute(u"id"_s) == ShapeId || C->GetAttribute(u"o:spid"_s) == ShapeId))
            return C;
        if (const THtXMLNode* Found = FindVmlShape(C, ShapeId, Depth + 1))
            return Found;
    }
    return nullptr;
}

}  // namespace

void TPPTXShape::LegacyPreviewToHTML(const THtXMLNode* Ole, TOORelations* Relations, double Left, double Top,
                                     double AWidth, double AHeight, QString& Html)
{
    Html.clear();
    const QString ShapeId = Ole->GetAttribute(u"spid"_s);
    if (ShapeId.isEmpty() || !Relations)
        return;
    QString Part;
    for (int i = 0; i < Relations->Count() && Part.isEmpty(); ++i)
        if (const THtXMLNode* R = Relations->Nodes(i); R->GetAttribute(u"Type"_s).endsWith(u"/vmlDrawing"_s))
            Part = Relations->GetFileName(R->GetAttribute(u"Id"_s));
    if (Part.isEmpty())
        return;
    TPPTXDocument* Doc = PptxDocument();
    const std::unique_ptr<THtXMLNode> Drawing = Doc->LoadXMLPart(Part);
    const THtXMLNode* Shape = FindVmlShape(Drawing.get(), ShapeId, 0);
    const THtXMLNode* Image = Shape ? Shape->NodebyName(u"v:imagedata"_s) : nullptr;
    if (!Image)
        return;
    QString RelId = Image->GetAttribute(u"o:relid"_s);
    if (RelId.isEmpty())
        RelId = Image->GetAttribute(u"r:id"_s);
    const qsizetype Cut = Part.lastIndexOf(u'/') + 1;
    const std::unique_ptr<TOORelations> DrawingRels =
        Doc->LoadXMLPartAs<TOORelations>(Part.left(Cut) + u"_rels/"_s + Part.mid(Cut) + u".rels"_s);
    DrawingRels->BaseFolder = Part.left(Cut);
    // The picture goes through the blip renderer, as a fallback picture does.
    THtXMLNode Blip;
    Blip.SetXML(u"<a:blip/>"_s);
    Blip.SetAttr(u"r:embed"_s, RelId);
    QString Picture;
    Slide->BlipToHTML(&Blip, DrawingRels.get(), Picture, {}, RoundPixels(AHeight), RoundPixels(AWidth));
    if (!Picture.isEmpty())
        Html = u"<div style=\"position:absolute;left:"_s + Dec2(Left) + u"px;top:"_s + Dec2(Top) + u"px;width:"_s
               + Dec2(std::max(AWidth, 0.0)) + u"px;height:"_s + Dec2(std::max(AHeight, 0.0)) + u"px;\">"_s + Picture
               + u"</div>"_s;
}
