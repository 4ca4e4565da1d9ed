#include "pressbench/office/slides/pptx/pptx_shapes.h"

#include "pressbench/dom/ht_number_format.h"
#include "pressbench/office/shapes/diagram_switch.h"
#include "pressbench/office/shapes/shape_numbers.h"
#include "pressbench/office/shapes/text_bodies.h"
#include "pressbench/office/slides/pptx/drawingml_tables.h"
#include "pressbench/office/slides/pptx/pptx_document.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

bool IsNonBodyType(const QString& T)
{
    return T == u"dt"_s || T == u"ftr"_s || T == u"sldNum"_s || T == u"hdr"_s;
}

bool IsTitleType(const QString& T)
{
    return T == u"title"_s || T == u"ctrTitle"_s;
}

bool MatchesPlaceholder(const TMSOShape* Shape, int Class, const QString& PhType)
{
    const THtXMLNode* Ph = Shape && Shape->Node ? Shape->Node->NodebyName(u"p:nvSpPr/p:nvPr/p:ph"_s) : nullptr;
    if (!Ph)
        return false;
    const QString T = Ph->GetAttribute(u"type"_s);
    if (Class == 1)
        return IsTitleType(T);
    if (Class == 2)
        return !IsTitleType(T) && !IsNonBodyType(T);
    return !PhType.isEmpty() && PhType == T;
}

// Everything up to and including the first "/" goes: "../diagrams/x.xml"
// becomes "diagrams/x.xml".
QString PackageRelative(const QString& Target)
{
    return Target.mid(Target.indexOf(u'/') + 1);
}

void ReadBox(const THtXMLNode* Xfrm, QStringView Off, QStringView Ext, TEmuRect& Box)
{
    if (const THtXMLNode* O = Xfrm->NodebyName(Off)) {
        const qint64 W = Box.Right - Box.Left, H = Box.Bottom - Box.Top;
        Box.Left = O->GetAttrI(u"x"_s);
        Box.Top = O->GetAttrI(u"y"_s);
        Box.Right = Box.Left + W;
        Box.Bottom = Box.Top + H;
    }
    if (const THtXMLNode* E = Xfrm->NodebyName(Ext)) {
        Box.Right = Box.Left + E->GetAttrI(u"cx"_s);
        Box.Bottom = Box.Top + E->GetAttrI(u"cy"_s);
    }
}

}  // namespace

TPPTXDocument* TPPTXShape::PptxDocument() const
{
    return Slide->Owner;
}

void TPPTXShape::NamespacePrefix(QString& APrefix) const
{
    APrefix = Slide->Prefix;
}

bool TPPTXShape::SymbolRunText(const THtXMLNode* Sym, const QString& Text, QString& Html)
{
    Html = SymbolRunHTML(Text, Sym);
    return true;
}

void TPPTXShape::FieldValue(const THtXMLNode* Field, QString& Text)
{
    const TPPTXDocument* Doc = PptxDocument();
    if (Field->GetAttribute(u"type"_s).compare(u"slidenum"_s, Qt::CaseInsensitive) == 0 && Doc->CurrentSlide)
        Text = QString::number(qint64(Doc->CurrentSlide->Index) + Doc->FirstSlideNumber);
}

bool TPPTXShape::IsHidden()
{
    if (!Node)
        return false;
    const QString P = Prefix();
    for (int i = 0; i < Node->Count(); ++i)
        if (const THtXMLNode* Nv = Node->Nodes(i); Nv->Tag().startsWith(P + u"nv"_s)) {
            const THtXMLNode* C = Nv->NodebyName(P + u"cNvPr"_s);
            const QString Hidden = C ? C->GetAttribute(u"hidden"_s) : QString();
            return Hidden == u"1"_s || Hidden == u"true"_s;
        }
    return false;
}

void TPPTXShape::BlipFillToHTML(const THtXMLNode* Blip, TOORelations* Relations, int AWidth, int AHeight,
                                const QString& Style, QString& Html)
{
    Slide->BlipToHTML(Blip, Relations, Html, Style, AHeight, AWidth);
}

void TPPTXShape::ResolveColor(const THtXMLNode* Color, const QString& PhColor, bool ForSvg, QString& Result)
{
    Slide->ResolveColor(Color, PhColor, Result, ForSvg);
}

TOODocument* TPPTXShape::Document()
{
    return Slide->Owner;
}

THtXMLNode* TPPTXShape::FindProperty(const QString& Path, TOORelations*& Relations)
{
    Relations = Slide->Relationships.get();
    if (THtXMLNode* Own = OwnProperty(Path))
        return Own;
    return Inherited ? Inherited->FindProperty(Path, Relations) : nullptr;
}

bool TPPTXShape::SlideBackground(TSlideBackground& Background)
{
    TPPTXSlide* On = PptxDocument()->CurrentSlide ? PptxDocument()->CurrentSlide : Slide;
    return On->FindBackground(Background);
}

int TPPTXShape::PlaceholderClass(QString& PhType) const
{
    const QString P = Prefix();
    const THtXMLNode* Ph = OwnProperty(P + u"nvSpPr/"_s + P + u"nvPr/"_s + P + u"ph"_s);
    PhType.clear();
    if (!Ph)
        return 0;
    PhType = Ph->GetAttribute(u"type"_s);
    if (PhType.isEmpty() && Inherited)
        if (const THtXMLNode* Up = Inherited->OwnProperty(u"p:nvSpPr/p:nvPr/p:ph"_s))
            PhType = Up->GetAttribute(u"type"_s);
    return PlaceholderTypeClass(PhType);
}

int PlaceholderTypeClass(const QString& PhType)
{
    if (IsTitleType(PhType))
        return 1;
    return IsNonBodyType(PhType) ? 0 : 2;
}

TPPTXShape* FindPlaceholderShape(const TPPTXSlide* Slide, int Class, const QString& PhType)
{
    if (!Slide || (Class == 0 && PhType.isEmpty()))
        return nullptr;
    for (const auto& Shape : Slide->Shapes) {
        if (MatchesPlaceholder(Shape.get(), Class, PhType))
            return Shape.get();
        for (int i = 0; i < Shape->ChildCount(); ++i)
            if (MatchesPlaceholder(Shape->Child(i), Class, PhType))
                return static_cast<TPPTXShape*>(Shape->Child(i));
    }
    return nullptr;
}

void TPPTXShape::GroupShapeToHTML(TOORelations* Relations, int& PatternCounter, QString& Html)
{
    TOORelations* Found = nullptr;
    const QString P = Prefix();
    const THtXMLNode* Xfrm = FindProperty(P + u"grpSpPr/a:xfrm"_s, Found);
    bool FlipH = false, FlipV = false;
    int Rot = 0;
    if (Xfrm) {
        ReadBox(Xfrm, u"a:off", u"a:ext", GroupRect);
        ReadBox(Xfrm, u"a:chOff", u"a:chExt", ChildRect);
        FlipH = Xfrm->GetAttrB(u"flipH"_s);
        FlipV = Xfrm->GetAttrB(u"flipV"_s);
        Rot = HtStrToIntDef(Xfrm->GetAttribute(u"rot"_s), 0);
    }
    double Box[4] = {double(GroupRect.Left), double(GroupRect.Top), double(GroupRect.Right), double(GroupRect.Bottom)};
    MapToGroupSpace(Box);
    for (double& V : Box)
        V /= 9525;
    Html = u"<div class=\"groupshape\" style=\"position: absolute; left: "_s + QString::number(RoundPixels(Box[0]))
           + u"px; top:"_s + QString::number(RoundPixels(Box[1])) + u"px;width:"_s
           + QString::number(RoundPixels(std::max(Box[2] - Box[0], 0.0))) + u"px;height:"_s
           + QString::number(RoundPixels(std::max(Box[3] - Box[1], 0.0))) + u"px;"_s;
    if (Rot != 0 || FlipH || FlipV) {
        QString T;
        if (Rot != 0)
            T = u"rotate("_s + FloatToStrDec(3, Rot / 60000.0) + u"deg)"_s;
        if (FlipH && FlipV)
            T += u" scale(-1, -1)"_s;
        else if (FlipH)
            T += u" scale(-1, 1)"_s;
        else if (FlipV)
            T += u" scale(1, -1)"_s;
        Html += u"transform: "_s + T.trimmed() + u';';
        if (Rot != 0)
            Html += u" transform-origin: 50% 50%;"_s;
    }
    Html += u"\">"_s;
    for (int i = 0; i < ChildCount(); ++i) {
        auto* Member = static_cast<TPPTXShape*>(Child(i));
        if (Member->IsHidden())
            continue;
        const QString& Tag = Member->Node->Tag();
        QString Part;
        if (Tag == P + u"sp"_s || Tag == P + u"pic"_s || Tag == P + u"cxnSp"_s)
            Member->ShapeToHTML(true, Relations, PatternCounter, {}, Part);
        else if (Tag == P + u"grpSp"_s)
            Member->GroupShapeToHTML(Relations, PatternCounter, Part);
        Html += Part;
    }
    Html += u"</div>"_s;
}

void TPPTXShape::DiagramPart(const QString& RelId, TOORelations* Relations, QString& Target)
{
    Target.clear();
    if (RelId.isEmpty() || !Relations)
        return;
    const QString FileName = Relations->GetFileName(RelId);
    if (FileName.isEmpty())
        return;
    const std::unique_ptr<THtXMLNode> Data = PptxDocument()->LoadXMLPart(FileName);
    const THtXMLNode* Ext = Data->NodebyName(u"dgm:extLst"_s);
    QString DrawingId;
    for (int i = 0; Ext && i < Ext->Count() && DrawingId.isEmpty(); ++i)
        if (const THtXMLNode* M = Ext->Nodes(i)->NodebyName(u"dsp:dataModelExt"_s))
            DrawingId = M->GetAttribute(u"relId"_s);
    if (DrawingId.isEmpty())
        return;
    if (const THtXMLNode* R = Relations->NodebyAttr(u"Id"_s, DrawingId);
        R && R->GetAttribute(u"Type"_s).contains(u"diagramDrawing"_s))
        Target = R->GetAttribute(u"Target"_s);
}

void TPPTXShape::DiagramToHTML(const QString& Target, int Left, int Top, int AWidth, int AHeight, QString& Html)
{
    Html.clear();
    TPPTXDocument* Doc = PptxDocument();
    // A drawing that leads back to itself is drawn once.
    if (Doc->DrawingsInProgress.contains(Target))
        return;
    Doc->DrawingsInProgress.insert(Target);
    struct TDone
    {
        TPPTXDocument* Doc;
        QString Target;
        ~TDone() { Doc->DrawingsInProgress.remove(Target); }
    } Done{Doc, Target};
    TPPTXSlide Drawing(Doc, u"dsp:"_s);
    Drawing.IsDrawingPart = true;
    Drawing.Next = Slide->Master();
    Drawing.PartXML = Doc->LoadXMLPart(u"ppt/"_s + Target);
    const qsizetype Cut = Target.lastIndexOf(u'/') + 1;
    const QString Folder = Target.left(Cut), Name = Target.mid(Cut);
    Drawing.Relationships = Doc->LoadXMLPartAs<TOORelations>(u"ppt/"_s + Folder + u"_rels/"_s + Name + u".rels"_s);
    Drawing.Relationships->BaseFolder = u"ppt/"_s + Folder;
    Drawing.ReadShapes();
    QString Inner;
    Drawing.GetHTML(Inner);
    Html = u"<div style=\"position: absolute; left: "_s + QString::number(Left) + u"px; top: "_s + QString::number(Top)
           + u"px; width: "_s + QString::number(std::max(AWidth, 0)) + u"px; height: "_s
           + QString::number(std::max(AHeight, 0)) + u"px;\">"_s + Inner + u"</div>"_s;
}

void TPPTXShape::GraphicFrameToHTML(TOORelations* Relations, QString& Html)
{
    Html.clear();
    TOORelations* FoundRels = Slide->Relationships.get();
    const THtXMLNode* Xfrm = FindProperty(Prefix() + u"xfrm"_s, FoundRels);
    const TRectF Box = ShapeRect(Xfrm);
    const double Left = Box.Left, Top = Box.Top, W = double(Box.Right) - Box.Left, H = double(Box.Bottom) - Box.Top;
    const QString Data = u"a:graphic/a:graphicData/"_s;
    TPPTXDocument* Doc = PptxDocument();
    if (const THtXMLNode* Table = FindProperty(Data + u"a:tbl"_s, FoundRels)) {
        TableToHTML(*this, Table, Relations, RoundPixels(Left), RoundPixels(Top), RoundPixels(W), RoundPixels(H), Html);
    } else if (const THtXMLNode* Ids = FindProperty(Data + u"dgm:relIds"_s, FoundRels)) {
        QString Target;
        if (!PptxDiagramFixOff())
            DiagramPart(Ids->GetAttribute(u"r:dm"_s), FoundRels, Target);
        for (int i = 0; Target.isEmpty() && FoundRels && i < FoundRels->Count(); ++i)
            if (const THtXMLNode* R = FoundRels->Nodes(i); R->GetAttribute(u"Type"_s).contains(u"diagramDrawing"_s))
                Target = R->GetAttribute(u"Target"_s);
        if (!Target.isEmpty())
            DiagramToHTML(PackageRelative(Target), RoundPixels(Left), RoundPixels(Top), RoundPixels(W), RoundPixels(H),
                          Html);
    } else if (const THtXMLNode* Chart = FindProperty(Data + u"c:chart"_s, FoundRels)) {
        const THtXMLNode* R = FoundRels ? FoundRels->NodebyAttr(u"Id"_s, Chart->GetAttribute(u"r:id"_s)) : nullptr;
        if (!R)
            return;
        // Charts are not drawn: the frame keeps its place.
        QString Inner;
        Doc->ChartToHTML(Inner);
        Html = u"<div style=\"position: absolute; left: "_s + Dec2(Left) + u"px; top: "_s + Dec2(Top) + u"px; width: "_s
               + Dec2(std::max(W, 0.0)) + u"px; height: "_s + Dec2(std::max(H, 0.0)) + u"px;\">"_s + Inner
               + u"</div>"_s;
    } else if (const THtXMLNode* Blip = FindProperty(
                   Data + u"mc:AlternateContent/mc:Fallback/p:oleObj/p:pic/p:blipFill/a:blip"_s, FoundRels)) {
        // The picture stands in a box at the frame's place: a raster picture
        // carries no position of its own.
        QString Style = u"position:absolute;left:"_s + Dec2(Left) + u"px;top:"_s + Dec2(Top) + u"px;width:"_s
                        + Dec2(std::max(W, 0.0)) + u"px;height:"_s + Dec2(std::max(H, 0.0)) + u"px;"_s;
        const THtXMLNode* Pic = Blip->Parent() ? Blip->Parent()->Parent() : nullptr;
        if (const THtXMLNode* Fill = Pic ? Pic->NodebyName(u"p:spPr/a:solidFill"_s) : nullptr) {
            QString Color;
            ResolveColor(Fill, QString(), false, Color);
            if (!Color.isEmpty())
                Style += u"background: "_s + Color + u';';
        }
        QString Picture;
        BlipFillToHTML(Blip, FoundRels, RoundPixels(W), RoundPixels(H), {}, Picture);
        if (!Picture.isEmpty())
            Html = u"<div style=\""_s + Style + u"\">"_s + Picture + u"</div>"_s;
    } else if (const THtXMLNode* Ole = FindProperty(Data + u"p:oleObj"_s, FoundRels)) {
        const QString Style = u"position:absolute;left:"_s + Dec2(Left) + u"px;top:"_s + Dec2(Top) + u"px;"_s;
        if (FoundRels)
            Doc->ReadEmbeddedPart(FoundRels->GetFileName(Ole->GetAttribute(u"r:id"_s)), RoundPixels(W), RoundPixels(H),
                                  Style, Html);
        if (Html.isEmpty())
            LegacyPreviewToHTML(Ole, FoundRels, Left, Top, W, H, Html);
    } else if (const THtXMLNode* Choice = FindProperty(Data + u"mc:AlternateContent/mc:Choice/p:oleObj"_s, FoundRels)) {
        LegacyPreviewToHTML(Choice, FoundRels, Left, Top, W, H, Html);
    }
}
