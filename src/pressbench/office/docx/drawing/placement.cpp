// Where a drawing goes: the anchor's relations, alignment and wrap, the
// drawing's rectangle and distances, and the page geometry of drawings in
// header and footer stories.

#include "pressbench/office/docx/drawing/drawing_nodes.h"

#include "pressbench/dom/ht_number_format.h"
#include "pressbench/dom/ht_text.h"
#include "pressbench/office/docx/docx_document.h"
#include "pressbench/office/docx/docx_numbering.h"

#include <cmath>

namespace {

// An inch has 914400 EMU and 96 CSS pixels.
constexpr float EmuPerPixel = 9525;

// Member names after their prefix, in declaration order.
const char16_t* const HNames[] = {u"character", u"column",        u"insidemargin", u"leftmargin",
                                  u"margin",    u"outsizemargin", u"page",         u"rightmargin"};
const char16_t* const VNames[] = {u"bottommargin",  u"insidemargin", u"line",      u"margin",
                                  u"outsizemargin", u"page",         u"paragraph", u"topmargin"};
// Serves horizontal and vertical alignment alike, so "top" is also accepted where a horizontal
// value is read.
const char16_t* const ANames[] = {u"center", u"inside", u"left", u"outside", u"right", u"bottom", u"top"};

// The index found is cast straight to an enum, so the order of a table must follow its enum. Case
// and hyphens are ignored, and "outsideMargin" is respelled to match the tables. Unknown text
// gives -1, which the Parse functions turn into their default.
template <size_t N>
int LookupName(const QString& Text, const char16_t* const (&Names)[N])
{
    QString Key = Text.toLower();
    Key.remove(u'-');
    if (Key == u"outsidemargin")
        Key = QStringLiteral("outsizemargin");
    for (size_t i = 0; i < N; ++i)
        if (Key == QStringView(Names[i]))
            return int(i);
    return -1;
}

// Only whole numbers are read: "952500" gives 100 pixels, while "12.5" or empty text gives 0.
float EmuText(const QString& Text)
{
    bool Ok = false;
    const qint64 V = Text.trimmed().toLongLong(&Ok);
    return Ok ? float(V) / EmuPerPixel : 0;
}

float EmuIntAttr(const THtXMLNode* Node, QStringView Name)
{
    return Node ? EmuText(Node->GetAttribute(Name)) : 0;
}

// Compares exactly, including case, unlike LookupName.
bool OneOf(const QString& Text, std::initializer_list<QStringView> Words)
{
    for (QStringView W : Words)
        if (Text == W)
            return true;
    return false;
}

bool QuarterTurn(int Rotation)
{
    return ((Rotation % 360 + 360) % 360) % 180 == 90;
}

// Supplies the style for paragraphs that name none or name one that is not found; the first match
// in document order wins.
THtXMLNode* DefaultParagraphStyle(const THtXMLNode* Styles)
{
    for (int i = 0, n = Styles->Count(); i < n; ++i) {
        THtXMLNode* S = Styles->Nodes(i);
        const QString Default = S->GetAttribute(u"w:default");
        if (S->Tag() == u"w:style" && S->GetAttribute(u"w:type") == u"paragraph"
            && OneOf(Default, {u"1", u"true", u"on"}))
            return S;
    }
    return nullptr;
}

}  // namespace

TShapeHPositionAnchor ParseHPositionAnchor(const QString& Text, TShapeHPositionAnchor Default)
{
    const int I = LookupName(Text, HNames);
    return I < 0 ? Default : TShapeHPositionAnchor(I);
}

TShapeVPositionAnchor ParseVPositionAnchor(const QString& Text, TShapeVPositionAnchor Default)
{
    const int I = LookupName(Text, VNames);
    return I < 0 ? Default : TShapeVPositionAnchor(I);
}

TDOCXPositionAlign ParsePositionAlign(const QString& Text, TDOCXPositionAlign Default)
{
    const int I = LookupName(Text, ANames);
    return I < 0 ? Default : TDOCXPositionAlign(I);
}

// While a section is current its running page values apply, otherwise those of the document.
// PageMargins is ordered left, top, right, bottom.
TDrawingPage DrawingPage(const TDOCXDocument* Doc)
{
    TDrawingPage P;
    if (!Doc)
        return P;
    const bool Running = Doc->CurrentSection != nullptr;
    P.Width = Running ? Doc->PageWidth : Doc->Width;
    P.Height = Running ? Doc->PageHeight : Doc->Height;
    P.Left = Running ? Doc->MarginLeft : Doc->PageMargins[0];
    P.Top = Running ? Doc->MarginTop : Doc->PageMargins[1];
    P.Right = Running ? Doc->MarginRight : Doc->PageMargins[2];
    P.Bottom = Running ? Doc->MarginBottom : Doc->PageMargins[3];
    P.HeaderDistance = Doc->HeaderDistance;
    P.FooterDistance = Doc->FooterDistance;
    return P;
}

// The direct child wins over the one in the fallback. An inline drawing has no wp:anchor and gets
// null, which the anchor methods turn into their defaults.
THtXMLNode* TDOCXDrawingNode::PositionNode(bool AHorizontal) const
{
    const QStringView Name = AHorizontal ? u"wp:positionH" : u"wp:positionV";
    const THtXMLNode* Anchor = NodebyName(u"wp:anchor");
    if (!Anchor)
        return nullptr;
    if (THtXMLNode* Direct = Anchor->NodebyName(Name))
        return Direct;
    const THtXMLNode* Fallback = Anchor->NodebyName(u"mc:AlternateContent/mc:Fallback");
    return Fallback ? Fallback->NodebyName(Name) : nullptr;
}

QString TDOCXDrawingNode::AnchorText(QStringView Path) const
{
    const THtXMLNode* N = NodebyName(Path);
    return N ? N->Value() : QString();
}

TShapeHPositionAnchor TDOCXDrawingNode::HPositionAnchor() const
{
    const THtXMLNode* P = PositionNode(true);
    return P ? ParseHPositionAnchor(P->GetAttribute(u"relativeFrom"), haCharacter) : haCharacter;
}

TShapeVPositionAnchor TDOCXDrawingNode::VPositionAnchor() const
{
    const THtXMLNode* P = PositionNode(false);
    return P ? ParseVPositionAnchor(P->GetAttribute(u"relativeFrom"), vaParagraph) : vaParagraph;
}

// A missing alignment also reads as paLeft, so FloatLeft compares the raw text to tell an explicit
// left from none.
TDOCXPositionAlign TDOCXDrawingNode::HPositionAlign() const
{
    const THtXMLNode* A = NodebyName(u"wp:anchor/wp:positionH/wp:align");
    return A ? ParsePositionAlign(A->Value(), paLeft) : paLeft;
}

// Works on the raw name, so a missing or unknown relation is not fixed, whereas VPositionAnchor()
// would report it as vaParagraph.
bool TDOCXDrawingNode::FixedVerticalPosition() const
{
    const THtXMLNode* P = PositionNode(false);
    return P && OneOf(P->GetAttribute(u"relativeFrom"), {u"page", u"margin", u"topMargin"});
}

bool TDOCXDrawingNode::FixedHorizontalPosition() const
{
    const THtXMLNode* P = PositionNode(true);
    return P && OneOf(P->GetAttribute(u"relativeFrom"), {u"page", u"margin", u"leftMargin", u"column"});
}

// The first of square, through and tight decides, even if its wrapText is missing or has another
// value; that gives twNone without looking at wrapTopAndBottom.
TOOTextWrap TDOCXDrawingNode::TextWrap() const
{
    const THtXMLNode* Anchor = NodebyName(u"wp:anchor");
    if (!Anchor)
        return twNone;
    for (QStringView Name : {u"wp:wrapSquare", u"wp:wrapThrough", u"wp:wrapTight"})
        if (const THtXMLNode* W = Anchor->NodebyName(Name)) {
            const QString Text = W->GetAttribute(u"wrapText");
            if (Text == u"left")
                return twLeft;
            if (Text == u"right")
                return twRight;
            return Text == u"bothSides" ? twAround : twNone;
        }
    return Anchor->NodebyName(u"wp:wrapTopAndBottom") ? twTopBottom : twNone;
}

bool TDOCXDrawingNode::FloatLeft() const
{
    return AnchorText(u"wp:anchor/wp:positionH/wp:align") == u"left";
}

// Calls ShapeRect(), so ShapeRect() must not come to depend on it, or the two would recurse.
bool TDOCXDrawingNode::FloatRight() const
{
    const TShapeHPositionAnchor HA = HPositionAnchor();
    // Aligned right in the text column (or between the margins) is flush
    // with its right edge, as on the page.
    if (HA == haRightMargin
        || (HPositionAlign() == paRight
            && (HA == haOutsizeMargin || HA == haPage || HA == haRightMargin || HA == haColumn || HA == haMargin)))
        return true;
    const TRectF R = ShapeRect();
    const TDOCXDocument* Doc = Document();
    const float W = Doc ? float(Doc->PageWidthPixels()) : 0;
    const TDrawingPage Page = DrawingPage(Doc);
    // G is the gap between the drawing and the right margin. On a page 800 wide with margins of
    // 100, a drawing from 450 to 650 has G = 50: less than its left offset and less than 800 / 8,
    // and its width of 200 is below the text width of 600, so it floats right.
    const float G = W - Page.Right - R.Right;
    return R.Left > G && G < W / 8 && R.Right - R.Left < W - Page.Right - Page.Left;
}

bool TDOCXDrawingNode::FloatBottom() const
{
    const THtXMLNode* PV = NodebyName(u"wp:anchor/wp:positionV");
    const QString V = PV ? PV->GetAttribute(u"relativeFrom") : QString();
    const QString A = AnchorText(u"wp:anchor/wp:positionV/wp:align");
    if (V == u"line" || V == u"paragraph")
        return false;
    if (InStory()
        && OneOf(A, {u"bottom", u"center", u"top", u"bottomMargin", u"insideMargin", u"ousideMargin", u"page"}))
        return true;
    return A == u"bottom" || A == u"bottomMargin";
}

// Right is tested before left and left before bottom, so 3 is returned only for a drawing that
// floats to neither side.
quint8 TDOCXDrawingNode::FloatPlacement() const
{
    if (FloatRight())
        return 2;
    if (FloatLeft())
        return 1;
    return FloatBottom() ? 3 : 0;
}

// Adds the effect extent to the wrap distance on each side: distL of 114300 and l of 19050 give 12
// + 2 = 14 pixels.
TRectF TDOCXDrawingNode::MarginRect() const
{
    TRectF M;
    const THtXMLNode* A = NodebyName(u"wp:anchor");
    if (!A)
        A = NodebyName(u"wp:inline");
    if (A) {
        M.Left = EmuIntAttr(A, u"distL");
        M.Top = EmuIntAttr(A, u"distT");
        M.Right = EmuIntAttr(A, u"distR");
        M.Bottom = EmuIntAttr(A, u"distB");
    }
    const THtXMLNode* E = NodebyName(u"wp:anchor/wp:effectExtent");
    if (!E)
        E = NodebyName(u"wp:inline/wp:effectExtent");
    if (E) {
        M.Left += EmuIntAttr(E, u"l");
        M.Top += EmuIntAttr(E, u"t");
        M.Right += EmuIntAttr(E, u"r");
        M.Bottom += EmuIntAttr(E, u"b");
    }
    return M;
}

float TDOCXDrawingNode::AnchorEmu(QStringView Path, QStringView Attr) const
{
    return EmuIntAttr(NodebyName(Path), Attr);
}

// An inline drawing yields its size at 0, 0. For a floating one the offsets are read first and
// then corrected by the page margins, depending on what the anchor refers to.
TRectF TDOCXDrawingNode::ShapeRect() const
{
    TRectF R;
    if (!Floating()) {
        if (NodebyName(u"wp:inline/wp:extent"))
            R = {0, 0, AnchorEmu(u"wp:inline/wp:extent", u"cx"), AnchorEmu(u"wp:inline/wp:extent", u"cy")};
        return R;
    }
    // A position given by wp:align has no posOffset and reads as 0; the alignment is dealt with
    // further down.
    auto Offset = [this](QStringView Direct, QStringView Fallback) {
        const THtXMLNode* N = NodebyName(Direct);
        if (!N)
            N = NodebyName(Fallback);
        return N ? EmuText(N->Value()) : 0.0f;
    };
    float Left = Offset(u"wp:anchor/wp:positionH/wp:posOffset",
                        u"wp:anchor/mc:AlternateContent/mc:Fallback/wp:positionH/wp:posOffset");
    float Top = Offset(u"wp:anchor/wp:positionV/wp:posOffset",
                       u"wp:anchor/mc:AlternateContent/mc:Fallback/wp:positionV/wp:posOffset");
    const float Width = AnchorEmu(u"wp:anchor/wp:extent", u"cx");
    const float Height = AnchorEmu(u"wp:anchor/wp:extent", u"cy");
    const TDrawingPage Page = DrawingPage(Document());
    const TShapeHPositionAnchor HA = HPositionAnchor();
    const TShapeVPositionAnchor VA = VPositionAnchor();
    const TDOCXPositionAlign Align = HPositionAlign();
    // Turns a distance from the sheet's top into one from the text area: an offset of 200 with a
    // top margin of 96 gives 104.
    if (FixedVerticalPosition() && !FloatBottom() && !InStory() && VA == vaPage)
        Top -= Page.Top;
    if (InHeader() && VA == vaPage)
        Top -= Page.HeaderDistance;
    if (Align != paCenter) {
        const TOOTextWrap tw = TextWrap();
        if ((HA == haMargin || HA == haPage) && (VA == vaMargin || VA == vaPage)
            && (!InHeader() || !Floating() || tw == twLeft || tw == twRight || tw == twAround))
            Left -= Page.Left;
        // The drawing's right edge meets the left text edge.
        if (HA == haLeftMargin && Align == paRight)
            Left = Page.Left - Width;
    } else {
        // On a sheet of 800 with margins of 150 left and 50 right, a drawing 200 wide gets 300 -
        // 150 = 150 when centred on the page and (600 - 200) / 2 = 200 otherwise. In a story the
        // left margin is added back, so the result counts from the sheet's edge.
        const float T = Page.Width - Page.Right - Page.Left;
        Left = HA == haPage ? (Page.Width - Width) / 2 - Page.Left : (T - Width) / 2;
        if (InStory())
            Left += Page.Left;
    }
    return {Left, Top, Left + Width, Top + Height};
}

// Returns the picture only if it is turned, not flipped, and belongs directly to this drawing,
// with no group, text box or inner drawing between them.
TDOCXWordShapeNode* TDOCXDrawingNode::RotatedPicture() const
{
    auto* Pic = dynamic_cast<TDOCXWordShapeNode*>(FindNode(u"pic:pic"));
    if (!Pic || Pic->Rotation() == 0 || Pic->FlipHorizontal() || Pic->FlipVertical())
        return nullptr;
    for (const THtNode* P = Pic->Parent(); P; P = P->Parent()) {
        // Has to come before the cast below, which would also match this drawing itself.
        if (P == this)
            return Pic;
        if (OneOf(P->Tag(), {u"wpg:wgp", u"wpg:grpSp", u"w:txbxContent"}) || dynamic_cast<const TDOCXDrawingNode*>(P))
            return nullptr;
    }
    return nullptr;
}

// Reads the direct position node and not the fallback, unlike PositionNode, so it can be empty
// while the anchor methods still find a relation.
QString TDOCXDrawingNode::StoryRel(bool AHorizontal) const
{
    const THtXMLNode* P = NodebyName(AHorizontal ? u"wp:anchor/wp:positionH" : u"wp:anchor/wp:positionV");
    return P ? P->GetAttribute(u"relativeFrom") : QString();
}

int TDOCXDrawingNode::StorySheet(bool AHorizontal) const
{
    return DocxStorySheet(Document(), AHorizontal);
}

// Before a section is current the first one supplies the size, by integer division: 11906 twips
// give 793 pixels. Callers take 0 as an unknown sheet.
int DocxStorySheet(const TDOCXDocument* Doc, bool AHorizontal)
{
    if (!Doc)
        return 0;
    if (!Doc->CurrentSection && !Doc->Sections.empty()) {
        const THtXMLNode* Size = Doc->Sections.front()->NodebyName(u"w:pgSz");
        return Size ? HtStrToIntDef(Size->GetAttribute(AHorizontal ? u"w:w" : u"w:h"), 0) / 15 : 0;
    }
    return AHorizontal ? Doc->PageWidthPixels() : Doc->PageHeightPixels();
}

float TDOCXDrawingNode::StoryOffset(bool AHorizontal) const
{
    const THtXMLNode* N =
        NodebyName(AHorizontal ? u"wp:anchor/wp:positionH/wp:posOffset" : u"wp:anchor/wp:positionV/wp:posOffset");
    return N ? EmuText(N->Value()) : 0;
}

// Accepts the drawings that StoryLeft and StoryTop can place: a known relation on both axes, a
// known sheet size, and no table cell or text box around them.
bool TDOCXDrawingNode::StoryAnchored() const
{
    if (!InStory())
        return false;
    if (!OneOf(StoryRel(true),
               {u"column", u"insideMargin", u"leftMargin", u"margin", u"outsideMargin", u"page", u"rightMargin"}))
        return false;
    const QString V = StoryRel(false);
    if (!OneOf(V, {u"", u"bottomMargin", u"margin", u"page", u"paragraph", u"topMargin"}))
        return false;
    // An empty direct relation may hide one in the fallback, so the resolved anchor has to be the
    // paragraph.
    if (V.isEmpty() && VPositionAnchor() != vaParagraph)
        return false;
    const QString A = AnchorText(u"wp:anchor/wp:positionV/wp:align");
    if (A == u"inside" || A == u"outside")
        return false;
    if (StorySheet(true) <= 0 || StorySheet(false) <= 0)
        return false;
    return !UpTo(u"w:tc") && !UpTo(u"w:txbxContent");
}

// B and C bound the band the relation names, measured from the sheet's left edge; "page" keeps the
// full sheet. With a sheet of 816, margins of 96 and a "column" relation, a drawing 200 wide lands
// at 96 + (624 - 200) / 2 = 308 when centred and at 720 - 200 = 520 when right aligned. ARightEdge
// is set for the latter case.
float TDOCXDrawingNode::StoryLeft(float AWidth, bool& ARightEdge) const
{
    ARightEdge = false;
    const float W = float(StorySheet(true));
    const TDrawingPage Page = DrawingPage(Document());
    const QString Rel = StoryRel(true);
    float B = 0, C = W;
    if (Rel == u"margin" || Rel == u"column") {
        B = Page.Left;
        C = W - Page.Right;
    } else if (Rel == u"leftMargin" || Rel == u"insideMargin") {
        C = Page.Left;
    } else if (Rel == u"rightMargin" || Rel == u"outsideMargin") {
        B = W - Page.Right;
    }
    const QString A = AnchorText(u"wp:anchor/wp:positionH/wp:align");
    if (A == u"center")
        return B + (C - B - AWidth) / 2;
    if (A == u"right" || A == u"outside") {
        ARightEdge = true;
        return C - AWidth;
    }
    return StoryOffset(true) + B;
}

// Same scheme as StoryLeft. On a sheet 1056 high with a bottom margin of 96, a drawing 40 high
// centred in that margin gets 960 + (96 - 40) / 2 = 988. Paragraph and the other relations give 0.
float TDOCXDrawingNode::StoryTop(float AHeight) const
{
    const float H = float(StorySheet(false));
    const TDrawingPage Page = DrawingPage(Document());
    float B = 0, C = H;
    switch (VPositionAnchor()) {
    case vaBottomMargin: B = H - Page.Bottom; break;
    case vaMargin:
        B = Page.Top;
        C = H - Page.Bottom;
        break;
    case vaPage: break;
    case vaTopMargin: C = Page.Top; break;
    default: return 0;
    }
    const QString A = AnchorText(u"wp:anchor/wp:positionV/wp:align");
    if (A == u"center")
        return B + (C - B - AHeight) / 2;
    if (A == u"bottom")
        return C - AHeight;
    if (A == u"top")
        return B;
    return StoryOffset(false) + B;
}

// The edges are those of the paragraph's text: the page margins moved inwards by its indents, so
// 720 twips add 48 pixels and a negative indent widens the column.
void TDOCXDrawingNode::StoryEdges(float& ACL, float& ACR) const
{
    const TDrawingPage Page = DrawingPage(Document());
    ACL = Page.Left;
    ACR = float(StorySheet(true)) - Page.Right;
    if (auto* Para = dynamic_cast<TDOCXPNode*>(UpTo(u"w:p"))) {
        int Left = 0, Right = 0;
        EffectiveParagraphIndents(Para, Left, Right);
        ACL += Left / 15.0f;
        ACR -= Right / 15.0f;
    }
}

// Writes a side only if its attribute exists, so calls made from the weakest source to the
// strongest leave the last stated value. w:left is preferred to w:start, and w:right to w:end.
void ReadIndentTwips(const THtXMLNode* Props, int& Left, int& Right)
{
    const THtXMLNode* Ind = Props ? Props->NodebyName(u"w:ind") : nullptr;
    if (!Ind)
        return;
    auto Side = [Ind](QStringView Name, QStringView Alternative, int& Value) {
        QStringView Used = Ind->HasAttribute(Name) ? Name : Alternative;
        if (Ind->HasAttribute(Used))
            Value = HtStrToIntDef(Ind->GetAttribute(Used), 0);
    };
    Side(u"w:left", u"w:start", Left);
    Side(u"w:right", u"w:end", Right);
}

void EffectiveParagraphIndents(TDOCXPNode* Paragraph, int& Left, int& Right)
{
    Left = Right = 0;
    TDOCXDocument* Doc = Paragraph->Document();
    if (Doc && Doc->StylesPart) {
        ReadIndentTwips(Doc->StylesPart->NodebyName(u"w:docDefaults/w:pPrDefault/w:pPr"), Left, Right);
        THtXMLNode* Style = Paragraph->StyleId().isEmpty() ? nullptr : Paragraph->StyleNode();
        if (!Style)
            Style = DefaultParagraphStyle(Doc->StylesPart.get());
        std::vector<const THtXMLNode*> Chain;
        // The limit ends a circle of styles based on each other.
        while (Style && Chain.size() < 24) {
            Chain.push_back(Style);
            const THtXMLNode* Based = Style->NodebyName(u"w:basedOn");
            Style = Based ? Doc->FindStyle(Based->GetAttribute(u"w:val")) : nullptr;
        }
        // The chain was gathered from the style down to its base, so it is read backwards: a base
        // with left 720 and a derived style with left 360 give 360.
        for (auto It = Chain.rbegin(); It != Chain.rend(); ++It)
            ReadIndentTwips((*It)->NodebyName(u"w:pPr"), Left, Right);
    }
    // List indents override the style and yield to the paragraph's own w:ind, so this must stay
    // between the two. A number id of 0 stands for no list.
    if (Paragraph->IsNumbered() && Paragraph->NumId() != 0 && Paragraph->Numbering())
        ReadIndentTwips(Paragraph->ListProps(), Left, Right);
    ReadIndentTwips(Paragraph->NodebyName(u"w:pPr"), Left, Right);
}

// The sides trade places when the picture lies on its side, so 200 by 100 becomes 100 by 200.
// Exactly 90 or 270 is enough; other spellings of a quarter turn, such as -90, need compatibility
// mode 14 and a picture that RotatedPicture() accepts.
void TDOCXDrawingNode::StorySize(const TRectF& R, float& AWidth, float& AHeight) const
{
    AWidth = R.Right - R.Left;
    AHeight = R.Bottom - R.Top;
    bool Swap = false;
    if (auto* P = dynamic_cast<TDOCXWordShapeNode*>(FindNode(u"pic:pic"))) {
        const int A = P->Rotation();
        Swap = A == 90 || A == 270;
    }
    if (!Swap)
        if (const TDOCXWordShapeNode* Q = RotatedPicture())
            Swap = QuarterTurn(Q->Rotation()) && DocxCompatibilityMode(Document()) >= 14;
    if (Swap)
        std::swap(AWidth, AHeight);
}

// The side with the smaller gap wins. Between edges 96 and 720, a drawing 200 wide at 500 has gaps
// of 404 and 20 and goes right. On a tie within half a pixel it goes right if text is wanted on
// its left, otherwise left.
bool TDOCXDrawingNode::StoryFloatRight(TOOTextWrap tw, float X, float AWidth, float CL, float CR) const
{
    const float L = X - CL;
    const float Rg = CR - (X + AWidth);
    if (std::fabs(L - Rg) < 0.5f)
        return tw == twLeft;
    return L > Rg;
}

// Gives 1 for left, 2 for right and 0 for no side float. StoryFloatsBefore compares these values,
// so they must stay in step with its ASide.
int TDOCXDrawingNode::StoryFloatSide() const
{
    const TOOTextWrap tw = TextWrap();
    if ((tw != twLeft && tw != twRight && tw != twAround) || VPositionAnchor() != vaParagraph || !StoryAnchored())
        return 0;
    const TRectF R = ShapeRect();
    float AWidth, AHeight;
    StorySize(R, AWidth, AHeight);
    bool RightEdge;
    const float X = StoryLeft(R.Right - R.Left, RightEdge);
    float CL, CR;
    StoryEdges(CL, CR);
    // A text column narrower than 60 pixels gets no side float.
    if (CR - CL < 60)
        return 0;
    return StoryFloatRight(tw, X, AWidth, CL, CR) ? 2 : 1;
}

bool TDOCXDrawingNode::StoryMixedWidth() const
{
    return DocxMixedPageWidths(Document());
}

// Compares the raw w:w text with that of the first section. A section without w:pgSz reads as
// empty and so differs from one that states a width; heights play no part.
bool DocxMixedPageWidths(const TDOCXDocument* Doc)
{
    if (!Doc || Doc->Sections.empty())
        return false;
    auto WidthText = [](const THtXMLNode* S) {
        const THtXMLNode* Size = S->NodebyName(u"w:pgSz");
        return Size ? Size->GetAttribute(u"w:w") : QString();
    };
    const QString First = WidthText(Doc->Sections.front());
    for (const THtXMLNode* S : Doc->Sections)
        if (WidthText(S) != First)
            return true;
    return false;
}

// With one page width the sheet's pixels are used. With mixed widths the box has to follow its
// container, so it adds the margins instead: 96 and 96 give calc(100% + 192px).
QString TDOCXDrawingNode::StoryWrapWidth() const
{
    if (!StoryMixedWidth())
        return QString::number(StorySheet(true)) + QStringLiteral("px");
    const TDrawingPage Page = DrawingPage(Document());
    return QStringLiteral("calc(100% + ") + QString::number(int(std::nearbyint(Page.Left) + std::nearbyint(Page.Right)))
           + QStringLiteral("px)");
}

// The negative margin pulls the box from the text edge out to the sheet's edge. With mixed widths
// it is rounded just as in StoryWrapWidth, or box and offset would differ by a fraction. No unit
// is included.
QString TDOCXDrawingNode::StoryWrapLeft() const
{
    const float Left = DrawingPage(Document()).Left;
    return FloatToStrDec(2, -(StoryMixedWidth() ? std::nearbyint(Left) : Left));
}
