// Writer side of drawings: the HTML-to-DOCX import makes a drawing inline
// or anchored, aligns it, adds a picture with its image part and sets the
// text wrapping; the reader reads such a drawing back like any other.

#include "pressbench/office/docx/drawing/drawing_nodes.h"

#include "pressbench/office/docx/docx_document.h"

#include <cmath>

namespace {

// Namespace names are compared character by character by XML readers, so a changed letter makes
// the elements unknown to them.
const QString DrawingMLNamespace = QStringLiteral("http://schemas.openxmlformats.org/drawingml/2006/main");
const QString PictureNamespace = QStringLiteral("http://schemas.openxmlformats.org/drawingml/2006/picture");
const QString ImageRelationType =
    QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships/image");

// One pixel at 96 per inch is 9525 EMU, so 100 pixels give 952500. The 64-bit result matters: a
// 32-bit one would overflow beyond about 225,000 pixels.
QString Emu(double Pixels)
{
    return QString::number(qint64(std::nearbyint(Pixels * 9525)));
}

}  // namespace

// Chooses the container that the other writers look for, so it comes first. SetDOCXDrawingAlign
// leaves a drawing with wp:inline alone, and AddPicture falls back to wp:anchor when there is no
// wp:inline.
void SetDOCXDrawingAnchor(THtXMLNode* ADrawing, bool AInline)
{
    if (AInline) {
        ADrawing->GetCreateNode(QStringLiteral("wp:inline"));
        return;
    }
    THtXMLNode* Anchor = ADrawing->GetCreateNode(QStringLiteral("wp:anchor"));
    Anchor->SetAttr(QStringLiteral("simplePos"), QStringLiteral("0"));
    Anchor->SetAttr(QStringLiteral("allowOverlap"), QStringLiteral("0"));
    Anchor->SetAttr(QStringLiteral("layoutInCell"), QStringLiteral("1"));
    Anchor->SetAttr(QStringLiteral("locked"), QStringLiteral("0"));
    Anchor->SetAttr(QStringLiteral("behindDoc"), QStringLiteral("0"));
    Anchor->SetAttr(QStringLiteral("relativeHeight"), QStringLiteral("251658240"));
    // The schema requires this element even though simplePos="0" tells readers to ignore its
    // coordinates and use positionH and positionV.
    THtXMLNode* SimplePos = Anchor->GetCreateNode(QStringLiteral("wp:simplePos"));
    SimplePos->SetAttr(QStringLiteral("x"), QStringLiteral("0"));
    SimplePos->SetAttr(QStringLiteral("y"), QStringLiteral("0"));
}

// Kind 0 pins the drawing to the page's top left corner, 1 aligns it left in the left margin and 2
// right in the right margin. Inline drawings and higher kinds are left untouched.
void SetDOCXDrawingAlign(THtXMLNode* ADrawing, quint8 AKind)
{
    if (ADrawing->NodebyName(u"wp:inline") || AKind > 2)
        return;
    THtXMLNode* H = ADrawing->GetCreateNode(QStringLiteral("wp:anchor/wp:positionH"));
    // The schema allows either an offset or an alignment inside a position element, so each kind
    // writes just one of them.
    if (AKind == 0)
        H->GetCreateNode(QStringLiteral("wp:posOffset"))->SetValue(QStringLiteral("0"));
    else
        H->GetCreateNode(QStringLiteral("wp:align"))
            ->SetValue(AKind == 1 ? QStringLiteral("left") : QStringLiteral("right"));
    H->SetAttr(QStringLiteral("relativeFrom"), AKind == 0   ? QStringLiteral("page")
                                               : AKind == 1 ? QStringLiteral("leftMargin")
                                                            : QStringLiteral("rightMargin"));
    THtXMLNode* V = ADrawing->GetCreateNode(QStringLiteral("wp:anchor/wp:positionV"));
    // Kinds 1 and 2 hang from the line that holds the drawing, so they move with the text; kind 0
    // stays at the top of the page.
    V->SetAttr(QStringLiteral("relativeFrom"), AKind == 0 ? QStringLiteral("page") : QStringLiteral("line"));
    V->GetCreateNode(QStringLiteral("wp:posOffset"))->SetValue(QStringLiteral("0"));
}

// Kinds 1, 2 and 3 let text run on the left, on the right or on both sides; other values change
// nothing. The word names the side of the text, not of the drawing. AddPicture creates
// wp:wrapSquare for placements 1 and 2 without wrapText, which is set here.
void SetDOCXDrawingWrap(THtXMLNode* ADrawing, quint8 AKind)
{
    if (AKind < 1 || AKind > 3)
        return;
    const QString Word = AKind == 1   ? QStringLiteral("left")
                         : AKind == 2 ? QStringLiteral("right")
                                      : QStringLiteral("bothSides");
    ADrawing->GetCreateNode(QStringLiteral("wp:anchor/wp:wrapSquare"))->SetAttr(QStringLiteral("wrapText"), Word);
}

// Builds the picture's XML under the drawing's inline or anchor node and, when there is a
// document, stores the image bytes as a part and links the two by relation id. Without a document
// the XML is still built, with rId1 as its id.
TDOCXPicNode* TDOCXDrawingNode::AddPicture(const QString& AName, const QByteArray& Data, const TRectF& R)
{
    TDOCXDocument* Doc = Document();
    // The relations must exist before GenRelID is called on them. The base folder is word/, which
    // is why the relation target below starts at media/.
    if (Doc && !Doc->MainRelations) {
        Doc->MainRelations = std::make_unique<TOORelations>();
        Doc->MainRelations->SetTag(QStringLiteral("Relationships"));
        Doc->MainRelations->BaseFolder = QStringLiteral("word/");
    }
    const QString Id = Doc ? Doc->MainRelations->GenRelID() : QStringLiteral("rId1");
    // Drops the three letters of the rId prefix, so rId1 gives 1. The number serves as the id of
    // both wp:docPr and pic:cNvPr.
    const QString Num = Id.mid(3);
    THtXMLNode* A = NodebyName(u"wp:inline");
    if (!A)
        A = GetCreateNode(QStringLiteral("wp:anchor"));
    for (const char16_t* Side : {u"distL", u"distR", u"distB", u"distT"})
        A->SetAttr(QString::fromUtf16(Side), QStringLiteral("0"));
    // Computed once because the same size goes into wp:extent and a:ext, which have to agree.
    // Edges at 10 and 110 give a cx of 952500.
    const QString Cx = Emu(R.Right - R.Left), Cy = Emu(R.Bottom - R.Top);
    THtXMLNode* Extent = A->GetCreateNode(QStringLiteral("wp:extent"));
    Extent->SetAttr(QStringLiteral("cx"), Cx);
    Extent->SetAttr(QStringLiteral("cy"), Cy);
    THtXMLNode* Effect = A->GetCreateNode(QStringLiteral("wp:effectExtent"));
    for (const char16_t* Side : {u"r", u"b", u"t", u"l"})
        Effect->SetAttr(QString::fromUtf16(Side), QStringLiteral("0"));
    // Wrap elements belong to anchors; the schema has none for wp:inline. Placements other than 1
    // and 2 put the text above and below.
    if (A->Tag() == u"wp:anchor") {
        const quint8 Placement = FloatPlacement();
        A->GetCreateNode(Placement == 1 || Placement == 2 ? QStringLiteral("wp:wrapSquare")
                                                          : QStringLiteral("wp:wrapTopAndBottom"));
    }
    THtXMLNode* DocPr = A->GetCreateNode(QStringLiteral("wp:docPr"));
    DocPr->SetAttr(QStringLiteral("id"), Num);
    DocPr->SetAttr(QStringLiteral("name"), AName);
    // The lock asks editors to keep the proportions when the picture is resized. The a prefix is
    // declared here and again on a:graphic, because the two are siblings and neither inherits from
    // the other.
    THtXMLNode* Locks = A->Add(QStringLiteral("wp:cNvGraphicFramePr/a:graphicFrameLocks"));
    Locks->SetAttr(QStringLiteral("noChangeAspect"), QStringLiteral("1"));
    Locks->SetAttr(QStringLiteral("xmlns:a"), DrawingMLNamespace);
    THtXMLNode* Graphic = A->Add(QStringLiteral("a:graphic"));
    Graphic->SetAttr(QStringLiteral("xmlns:a"), DrawingMLNamespace);
    THtXMLNode* GraphicData = Graphic->Add(QStringLiteral("a:graphicData"));
    GraphicData->SetAttr(QStringLiteral("uri"), PictureNamespace);
    THtXMLNode* Pic = GraphicData->Add(QStringLiteral("pic:pic"));
    Pic->SetAttr(QStringLiteral("xmlns:pic"), PictureNamespace);
    // The part name is the full path, the relation target the same path relative to word/. Both
    // are built from AName unchanged and must go on naming the same part.
    const QString PartName = QStringLiteral("word/media/") + AName;
    if (Doc) {
        Doc->AddCatalogItem(PartName, nullptr, 1)->Bytes = Data;
        if (Doc->ContentTypesPart)
            Doc->AddImageContentTypes(PartName);
        // Registered under the Id that a:blip carries in r:embed; with a different id the picture
        // could not find its bytes.
        Doc->MainRelations->AddRelation(ImageRelationType, QStringLiteral("media/") + AName, Id);
    }
    THtXMLNode* CNvPr = Pic->Add(QStringLiteral("pic:nvPicPr/pic:cNvPr"));
    CNvPr->SetAttr(QStringLiteral("id"), Num);
    CNvPr->SetAttr(QStringLiteral("name"), AName);
    // Added through the parent so that it lands beside pic:cNvPr in the same pic:nvPicPr.
    CNvPr->Parent()->Add(QStringLiteral("pic:cNvPicPr"));
    THtXMLNode* BlipFill = Pic->Add(QStringLiteral("pic:blipFill"));
    BlipFill->Add(QStringLiteral("a:blip"))->SetAttr(QStringLiteral("r:embed"), Id);
    // An empty source rectangle crops nothing, and the stretch below it fills the whole shape with
    // the image.
    BlipFill->Add(QStringLiteral("a:srcRect"));
    BlipFill->Add(QStringLiteral("a:stretch/a:fillRect"));
    THtXMLNode* SpPr = Pic->Add(QStringLiteral("pic:spPr"));
    THtXMLNode* Xfrm = SpPr->Add(QStringLiteral("a:xfrm"));
    THtXMLNode* Off = Xfrm->Add(QStringLiteral("a:off"));
    Off->SetAttr(QStringLiteral("x"), Emu(R.Left));
    Off->SetAttr(QStringLiteral("y"), Emu(R.Top));
    THtXMLNode* Ext = Xfrm->Add(QStringLiteral("a:ext"));
    Ext->SetAttr(QStringLiteral("cx"), Cx);
    Ext->SetAttr(QStringLiteral("cy"), Cy);
    THtXMLNode* Geometry = SpPr->Add(QStringLiteral("a:prstGeom"));
    Geometry->SetAttr(QStringLiteral("prst"), QStringLiteral("rect"));
    Geometry->Add(QStringLiteral("a:avLst"));
    // Relative sizes are written for anchors alone, and after a:graphic, where the schema's
    // sequence has them.
    if (THtXMLNode* Anchor = NodebyName(u"wp:anchor")) {
        Anchor->GetCreateNode(QStringLiteral("wp14:sizeRelH"))
            ->SetAttr(QStringLiteral("relativeFrom"), QStringLiteral("page"));
        Anchor->SetNode(QStringLiteral("wp14:sizeRelH/wp14:pctWidth"), QStringLiteral("0"));
        Anchor->GetCreateNode(QStringLiteral("wp14:sizeRelV"))
            ->SetAttr(QStringLiteral("relativeFrom"), QStringLiteral("page"));
        Anchor->SetNode(QStringLiteral("wp14:sizeRelV/wp14:pctHeight"), QStringLiteral("0"));
    }
    // Null if the pic:pic node was created as another class; the XML, the part and the relation
    // have been added by then all the same.
    return dynamic_cast<TDOCXPicNode*>(Pic);
}
