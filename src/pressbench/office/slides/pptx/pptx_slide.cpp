// The parts of a presentation: their shapes, placeholders, backgrounds and
// slide HTML.

#include "pressbench/css/css_style_set.h"
#include "pressbench/dom/ht_fast_string.h"
#include "pressbench/dom/ht_number_format.h"
#include "pressbench/office/base/zip_entries.h"
#include "pressbench/office/shapes/diagram_switch.h"
#include "pressbench/office/slides/pptx/pptx_document.h"
#include "pressbench/office/slides/pptx/pptx_shapes.h"

using namespace Qt::StringLiterals;

namespace {

bool IsFalse(const QString& Value)
{
    return Value == u"0"_s || Value == u"false"_s;
}

// The non-visual properties element of an sp, pic, cxnSp or grpSp.
const THtXMLNode* NonVisual(const TPPTXShape& Shape, const QString& Prefix)
{
    const THtXMLNode* Node = Shape.Node;
    if (!Node)
        return nullptr;
    const QString& Tag = Node->Tag();
    // Prefix carries its colon, so with "p:" a node tagged p:pic leads to its p:nvPicPr child. Any
    // tag outside the table ends in nullptr, which callers must expect.
    for (const auto& [Kind, Nv] :
         {std::pair{u"sp", u"nvSpPr"}, std::pair{u"pic", u"nvPicPr"}, std::pair{u"cxnSp", u"nvCxnSpPr"},
          std::pair{u"grpSp", u"nvGrpSpPr"}, std::pair{u"graphicFrame", u"nvGraphicFramePr"}})
        if (Tag == Prefix + QString::fromUtf16(Kind))
            return Node->NodebyName(Prefix + QString::fromUtf16(Nv));
    return nullptr;
}

// False when the element has no non-visual properties at all, since then neither its placeholder
// state nor its visibility can be read. A missing cNvPr alone counts as visible.
bool IsVisibleNonPlaceholder(const TPPTXShape& Shape, const QString& Prefix)
{
    const THtXMLNode* Nv = NonVisual(Shape, Prefix);
    if (!Nv || Nv->NodebyName(Prefix + u"nvPr/"_s + Prefix + u"ph"_s))
        return false;
    const THtXMLNode* CNvPr = Nv->NodebyName(Prefix + u"cNvPr"_s);
    return !CNvPr || !(CNvPr->GetAttribute(u"hidden"_s) == u"1"_s || CNvPr->GetAttribute(u"hidden"_s) == u"true"_s);
}

// An empty Type or Idx is a wildcard. With both empty every shape would match, which is why
// FindPlaceholder turns that case away first.
bool Matches(const TPPTXShape& Shape, const QString& Type, const QString& Idx)
{
    return (Type.isEmpty() || Shape.PlaceholderType == Type) && (Idx.isEmpty() || Shape.PlaceholderIndex == Idx);
}

}  // namespace

TPPTXSlide::TPPTXSlide(TPPTXDocument* ADocument, const QString& APrefix) : Prefix(APrefix), Owner(ADocument)
{
    Width = float(ADocument->SlideWidth);
    Height = float(ADocument->SlideHeight);
}

TPPTXSlide::~TPPTXSlide() = default;

bool TPPTXSlide::GetImagesEnabled()
{
    return Owner->GetImagesEnabled();
}

THtOfficeDocument* TPPTXSlide::Document()
{
    return Owner;
}

TPPTXSlide* TPPTXSlide::Master()
{
    TPPTXSlide* Part = this;
    // Chains are slide -> layout -> master; the bound keeps them finite.
    for (int i = 0; i < 4 && Part->Next; ++i)
        Part = Part->Next;
    return Part;
}

THtXMLNode* TPPTXSlide::FindNode(const QString& Path) const
{
    return PartXML ? PartXML->NodebyName(Path) : nullptr;
}

void TPPTXSlide::ReadShapes()
{
    THtXMLNode* Tree = FindNode(Prefix + u"cSld/"_s + Prefix + u"spTree"_s);
    // Some parts hold the shape tree directly under their root, without the cSld wrapper.
    if (!Tree)
        Tree = FindNode(Prefix + u"spTree"_s);
    if (!Tree)
        return;
    for (int i = 0; i < Tree->Count(); ++i)
        if (THtXMLNode* Element = Tree->Nodes(i); !Element->Tag().isEmpty()) {
            // Each shape is allocated on its own, so the raw pointers that FindPlaceholder hands
            // out stay valid while the vector grows. Every element with a tag gets an entry, the
            // tree's own property elements too; WriteShape writes nothing for tags it doesn't
            // know.
            Shapes.push_back(std::make_unique<TPPTXShape>(this));
            LoadShape(*Shapes.back(), Element);
        }
}

void TPPTXSlide::LoadShape(TPPTXShape& Shape, THtXMLNode* Element)
{
    Shape.Node = Element;
    // The shape inside the choice replaces the wrapper, so the tag tests below see an ordinary sp.
    // Without such a shape the wrapper stays as the node, and WriteShape has no branch for it.
    if (Element->Tag() == u"mc:AlternateContent"_s)
        if (THtXMLNode* Choice = Element->NodebyName(u"mc:Choice/p:sp"_s))
            Shape.Node = Choice;
    const QString& Tag = Shape.Node->Tag();
    const THtXMLNode* Ph = nullptr;
    if (Tag == Prefix + u"sp"_s)
        Ph = Shape.Node->NodebyName(Prefix + u"nvSpPr/"_s + Prefix + u"nvPr/"_s + Prefix + u"ph"_s);
    else if (Tag == Prefix + u"pic"_s)
        Ph = Shape.Node->NodebyName(Prefix + u"nvPicPr/"_s + Prefix + u"nvPr/"_s + Prefix + u"ph"_s);
    if (Ph) {
        Shape.PlaceholderType = Ph->GetAttribute(u"type"_s);
        Shape.PlaceholderIndex = Ph->GetAttribute(u"idx"_s);
    }
    // Inheritance looks into the shapes of Next and of the master, so those parts must have read
    // theirs before this one does, and must outlive it because the found pointer is kept.
    if (Next && (!Shape.PlaceholderType.isEmpty() || !Shape.PlaceholderIndex.isEmpty())) {
        // The master's placeholders answer by kind: indexes are a layout's
        // own, and a layout's second content box is no date of the master.
        const QString& Type = Shape.PlaceholderType;
        TPPTXShape* Found = Next == Master() ? nullptr : Next->FindPlaceholder(Type, Shape.PlaceholderIndex);
        if (!Found)
            Found = FindPlaceholderShape(Master(), PlaceholderTypeClass(Type), Type);
        // A centred title may meet a part that offers only a plain title, so that type is tried
        // last.
        if (!Found && Shape.PlaceholderType == u"ctrTitle"_s)
            Found = Next->FindPlaceholder(u"title"_s, Shape.PlaceholderIndex);
        Shape.Inherited = Found;
        // A placeholder may carry only an index. With idx 1 and no type, matched to a layout
        // placeholder of type body, it becomes body here, and later tests by type work on it.
        if (Found && Shape.PlaceholderType.isEmpty())
            Shape.PlaceholderType = Found->PlaceholderType;
    }
    // Members load by recursion, so groups nest to any depth and their placeholders inherit as
    // top-level ones do. The raw pointer is taken before the move, as Child is empty afterwards.
    if (Tag == Prefix + u"grpSp"_s)
        for (int i = 0; i < Shape.Node->Count(); ++i)
            if (THtXMLNode* Member = Shape.Node->Nodes(i); !Member->Tag().isEmpty()) {
                auto Child = std::make_unique<TPPTXShape>(this);
                TPPTXShape* C = Child.get();
                Shape.AddChild(std::move(Child));
                LoadShape(*C, Member);
            }
}

// The search covers top-level shapes and their direct children, not deeper groups. When a type is
// given but its index fits nothing, the first top-level shape of that type answers: body with idx
// 4 finds a body with idx 1.
TPPTXShape* TPPTXSlide::FindPlaceholder(const QString& Type, const QString& Idx) const
{
    if (Type.isEmpty() && Idx.isEmpty())
        return nullptr;
    for (const auto& Shape : Shapes) {
        if (Matches(*Shape, Type, Idx))
            return Shape.get();
        for (int i = 0; i < Shape->ChildCount(); ++i)
            if (auto* Child = static_cast<TPPTXShape*>(Shape->Child(i)); Matches(*Child, Type, Idx))
                return Child;
    }
    for (const auto& Shape : Shapes)
        if (Shape->PlaceholderType == Type)
            return Shape.get();
    return nullptr;
}

// Compares in lower case, so ctrTitle matches as well as title. The first match ends the search
// even when its text is empty, and shapes inside groups are not looked at.
QString TPPTXSlide::Title() const
{
    for (const auto& Shape : Shapes)
        if (Shape->PlaceholderType.toLower().contains(u"title"_s)) {
            QString Text;
            Shape->PlainText(Text);
            return Text;
        }
    return {};
}

// Only an explicit 0 or false hides the slide; without the attribute it is shown.
bool TPPTXSlide::Hidden() const
{
    return PartXML && IsFalse(PartXML->GetAttribute(u"show"_s));
}

// Only a layout between this part and the master can hide the master's shapes; when Next is the
// master itself the answer is false.
bool TPPTXSlide::LayoutHidesMasterShapes() const
{
    return Next && Next != const_cast<TPPTXSlide*>(this)->Master() && PartXML
           && IsFalse(Next->PartXML->GetAttribute(u"showMasterSp"_s));
}

// Tags are compared with this part's own Prefix, so call it on the part that owns the shape, as
// GetHTML does for master and layout. Html is cleared first because GetHTML reuses one buffer: a
// hidden or unknown element must not repeat the HTML of the shape before it.
void TPPTXSlide::WriteShape(TPPTXShape& Shape, bool WithText, QString& Html)
{
    Html.clear();
    if (Shape.IsHidden())
        return;
    const QString& Tag = Shape.Node->Tag();
    // Shapes render against the relationships of the part that owns them.
    TOORelations* Rels = Shape.Slide->Relationships.get();
    if (Tag == Prefix + u"sp"_s || Tag == Prefix + u"pic"_s || Tag == Prefix + u"cxnSp"_s)
        Shape.ShapeToHTML(WithText, Rels, Owner->PatternCounter, {}, Html);
    else if (Tag == Prefix + u"grpSp"_s)
        Shape.GroupShapeToHTML(Rels, Owner->PatternCounter, Html);
    else if (Tag == Prefix + u"graphicFrame"_s)
        Shape.GraphicFrameToHTML(Rels, Html);
}

void TPPTXSlide::GetHTML(QString& AHTML)
{
    // A drawing part is rendered in the middle of a slide, so it leaves CurrentSlide alone. For
    // the others the guard below puts the old value back on each way out, the early return
    // included.
    TPPTXSlide* Saved = Owner->CurrentSlide;
    if (!IsDrawingPart)
        Owner->CurrentSlide = this;
    struct TRestore
    {
        TPPTXDocument* Doc;
        TPPTXSlide* Saved;
        ~TRestore() { Doc->CurrentSlide = Saved; }
    } Restore{Owner, Saved};
    TFastString Out(65535);
    QString Html;
    // A drawing part yields its bare shapes, with no slide box, background or master shapes, since
    // its HTML goes inside a slide.
    if (IsDrawingPart && !PptxDiagramFixOff()) {
        for (const auto& Shape : Shapes) {
            WriteShape(*Shape, true, Html);
            Out.Add(Html);
        }
        AHTML = Out.AsString();
        return;
    }
    // A missing attribute means the master is shown. When it is false, the layout's shapes below
    // are dropped along with the master's.
    const bool ShowMaster = !(PartXML && IsFalse(PartXML->GetAttribute(u"showMasterSp"_s)));
    const QString Id = QString::number(Index);
    Out.Add(u"<div class=\"slide part\" style=\"position: relative; overflow: hidden; width: "_s
            + QString::number(Owner->SlideWidth) + u"px; height: "_s + QString::number(Owner->SlideHeight)
            + u"px;\" id=\"slide"_s + Id + u"\" data-toc-id=\"slide"_s + Id + u"\">\r\n"_s);
    TPPTXSlide* M = Master();
    const bool HasMaster = M != this;
    auto Background = [&](TPPTXSlide* Part) {
        QString Color, Bg;
        bool HasColor = false;
        Part->ReadBackgroundWithTheme(Color, HasColor, Bg);
        Out.Add(Bg);
    };
    // Backgrounds are stacked from the farthest part to the nearest, so a later one covers an
    // earlier one. The two conditions keep a part from being painted twice when this part is the
    // master or sits directly on it.
    if (HasMaster)
        Background(M);
    if (Next && Next != M)
        Background(Next);
    Background(this);
    if (ShowMaster && HasMaster && !LayoutHidesMasterShapes())
        for (const auto& Shape : M->Shapes) {
            // Visible decides two things: whether the text is written, and whether a shape that is
            // neither user drawn, a custom geometry nor a picture appears at all. A userDrawn
            // placeholder is therefore drawn, but without its text.
            const bool Visible = IsVisibleNonPlaceholder(*Shape, M->Prefix);
            const THtXMLNode* NvPr = Shape->Node->NodebyName(M->Prefix + u"nvSpPr/"_s + M->Prefix + u"nvPr"_s);
            if ((NvPr && NvPr->GetAttrB(u"userDrawn"_s)) || Shape->Node->FindNode(u"a:custGeom"_s)
                || Shape->Node->Tag() == M->Prefix + u"pic"_s || Visible) {
                M->WriteShape(*Shape, Visible, Html);
                Out.Add(Html);
            }
        }
    if (ShowMaster && Next && Next != M)
        for (const auto& Shape : Next->Shapes) {
            // Layout placeholders keep their fill and outline but lose their text, which is only a
            // prompt for the author. Plain sp shapes keep theirs.
            const bool Text = Shape->Node->Tag() == Next->Prefix + u"sp"_s && Shape->PlaceholderType.isEmpty()
                              && Shape->PlaceholderIndex.isEmpty();
            Next->WriteShape(*Shape, Text, Html);
            Out.Add(Html);
        }
    for (const auto& Shape : Shapes) {
        WriteShape(*Shape, true, Html);
        Out.Add(Html);
    }
    Out.Add(u"</div>\r\n"_s);
    AHTML = Out.AsString();
}

void TPPTXSlide::LoadMasterTheme()
{
    // The state is 0 before the first try, 1 with an own theme loaded and 2 without one. Setting 2
    // up front lets every early return below mean "none", and the search is not repeated for each
    // slide.
    FOwnThemeState = 2;
    QString Name;
    for (int i = 0; Relationships && i < Relationships->Count(); ++i) {
        const THtXMLNode* R = Relationships->Nodes(i);
        const QString Type = R->GetAttribute(u"Type"_s);
        if (Type.size() > 6 && Type.endsWith(u"/theme"_s)) {
            Name = PartFileName(R->GetAttribute(u"Target"_s));
            break;
        }
    }
    // theme1.xml counts as no own theme, so backgrounds then use the theme the document already
    // holds.
    if (Name.isEmpty() || Name.compare(u"theme1.xml"_s, Qt::CaseInsensitive) == 0 || !Owner->Package
        || Owner->Package->IndexOf(u"ppt/theme/"_s + Name) < 0)
        return;
    std::unique_ptr<THtXMLNode> Theme = Owner->LoadXMLPart(u"ppt/theme/"_s + Name);
    if (!Theme->NodebyName(u"a:themeElements"_s))
        return;
    FOwnTheme = std::move(Theme);
    FOwnThemeRelations = Owner->LoadXMLPartAs<TOORelations>(u"ppt/theme/_rels/"_s + Name + u".rels"_s);
    FOwnThemeRelations->BaseFolder = u"ppt/theme/"_s;
    FOwnThemeState = 1;
}

// ReadBackground uses the p:bg node unchecked, so it must be reached through the test made here.
// Without that node all three results come back empty.
void TPPTXSlide::ReadBackgroundWithTheme(QString& Color, bool& HasColor, QString& Html)
{
    Color.clear();
    Html.clear();
    HasColor = false;
    if (!FindNode(u"p:cSld/p:bg"_s))
        return;
    TPPTXSlide* M = Master();
    if (M->FOwnThemeState == 0)
        M->LoadMasterTheme();
    if (M->FOwnThemeState != 1) {
        ReadBackground(Color, HasColor, Html);
        return;
    }
    // Only backgrounds use a master's own theme.
    std::swap(Owner->ThemePart, M->FOwnTheme);
    // Part and relationships must change together, or a theme's picture ids would be looked up in
    // another theme's list. Until the guard swaps back, the master holds the document's theme; a
    // nested call for the same master would undo the exchange too early.
    std::swap(Owner->ThemeRelations, M->FOwnThemeRelations);
    struct TRestore
    {
        TPPTXDocument* Doc;
        TPPTXSlide* M;
        ~TRestore()
        {
            std::swap(Doc->ThemePart, M->FOwnTheme);
            std::swap(Doc->ThemeRelations, M->FOwnThemeRelations);
        }
    } Restore{Owner, M};
    ReadBackground(Color, HasColor, Html);
}

void TPPTXSlide::ReadBackground(QString& Color, bool& HasColor, QString& Html)
{
    const THtXMLNode* Bg = FindNode(u"p:cSld/p:bg"_s);
    auto Div = [](const QString& Css) {
        return u"<div style=\"position: absolute; width: 100%; height: 100%; background: "_s + Css + u"\"></div>"_s;
    };
    if (const THtXMLNode* Blip = Bg->NodebyName(u"p:bgPr/a:blipFill/a:blip"_s))
        BlipToHTML(Blip, Relationships.get(), Html, QString(), Owner->SlideHeight, Owner->SlideWidth);
    else if (const THtXMLNode* Grad = Bg->NodebyName(u"p:bgPr/a:gradFill"_s))
        Html = Div(GradientCSS(Grad, QString()));
    else if (const THtXMLNode* Solid = Bg->NodebyName(u"p:bgPr/a:solidFill"_s)) {
        ResolveColor(Solid, QString(), Color);
        HasColor = !Color.isEmpty();
        Html = Div(Color);
    } else if (const THtXMLNode* Ref = Bg->NodebyName(u"p:bgRef"_s)) {
        // The colour inside bgRef stands in for the placeholder colour that the theme's fill
        // styles refer to.
        QString PhColor;
        ResolveColor(Ref, QString(), PhColor);
        const int Idx = HtStrToIntDef(Ref->GetAttribute(u"idx"_s), 0);
        const THtXMLNode* List = nullptr;
        int Entry = -1;
        // Indexes above 1000 count from 1001 in the background fills, those from 1 to 999 in the
        // ordinary fills: 1003 gives entry 2 of the first list, 2 gives entry 1 of the second. 0
        // and 1000 choose no list, and Html stays empty.
        if (Owner->ThemePart && Idx > 1000) {
            List = Owner->ThemePart->NodebyName(u"a:themeElements/a:fmtScheme/a:bgFillStyleLst"_s);
            Entry = Idx - 1001;
        } else if (Owner->ThemePart && Idx >= 1 && Idx <= 999) {
            List = Owner->ThemePart->NodebyName(u"a:themeElements/a:fmtScheme/a:fillStyleLst"_s);
            Entry = Idx - 1;
        }
        const THtXMLNode* Style = nullptr;
        // k advances only on nodes with a tag, so text between the elements doesn't shift the
        // count. For Entry 1 in text, gradFill, text, solidFill the result is solidFill.
        for (int i = 0, k = 0; List && i < List->Count() && !Style; ++i)
            if (!List->Nodes(i)->Tag().isEmpty() && k++ == Entry)
                Style = List->Nodes(i);
        if (!Style)
            return;
        if (Style->Tag() == u"a:gradFill"_s)
            Html = Div(GradientCSS(Style, PhColor));
        else if (Style->Tag() == u"a:solidFill"_s) {
            ResolveColor(Style, PhColor, Color);
            HasColor = !Color.isEmpty();
            Html = Div(Color);
        } else if (Style->Tag() == u"a:blipFill"_s) {
            const THtXMLNode* Blip = Style->NodebyName(u"a:blip"_s);
            if (!Blip)
                return;
            if (Blip->NodebyName(u"a:duotone"_s)) {
                // The last duotone picture is kept for its colour and entry, because the same
                // background can be asked for repeatedly. An empty result is kept too, and the
                // plain picture below is then used. The key always contains a bar, so it never
                // equals an empty one.
                const QString Key = PhColor + u'|' + QString::number(Entry);
                if (Key != FDuotoneKey) {
                    FDuotoneKey = Key;
                    FDuotoneHTML = DuotoneToHTML(Blip, Owner->ThemeRelations.get(), PhColor);
                }
                if (!FDuotoneHTML.isEmpty()) {
                    Html = FDuotoneHTML;
                    return;
                }
            }
            // The picture belongs to the theme, so its id is resolved with the theme's
            // relationships, not the slide's.
            BlipToHTML(Blip, Owner->ThemeRelations.get(), Html);
        }
    }
}

// Searches from the nearest part outwards and stops at the first that declares a background,
// unlike GetHTML, which stacks them all. True means one was declared; Html can still be empty when
// its fill is of a kind ReadBackground doesn't handle.
bool TPPTXSlide::FindBackground(TSlideBackground& Background)
{
    Background = {};
    Background.SlideWidth = Owner->SlideWidth;
    Background.SlideHeight = Owner->SlideHeight;
    TPPTXSlide* Part = this;
    for (int i = 0; Part && i < 4; ++i, Part = Part->Next)
        if (Part->FindNode(u"p:cSld/p:bg"_s)) {
            Part->ReadBackgroundWithTheme(Background.Color, Background.HasColor, Background.Html);
            return true;
        }
    return false;
}
