// Pictures of drawings: an img element with the image as a data URI or an
// image path, cropped inside a clipping div, rotated and flipped by CSS;
// metafiles drawn as SVG instead.

#include "pressbench/office/docx/drawing/drawing_nodes.h"

#include "pressbench/dom/ht_fast_string.h"
#include "pressbench/dom/ht_number_format.h"
#include "pressbench/office/docx/docx_document.h"
#include "pressbench/office/metafile/metafile_html.h"

#include <cmath>
#include <cstdlib>

namespace {

// Clamping comes first because converting an out-of-range double to int is undefined. Halves go to
// the even neighbour in the default rounding mode, so 2.5 gives 2 and 3.5 gives 4; NaN ends up as
// 2e9.
int Rounded(double V)
{
    return int(std::nearbyint(std::fmax(-2e9, std::fmin(2e9, V))));
}

// Accepts 269 to 271 and -91 to -89. A turn of 90 is not included.
bool NearCornerTurn(int A)
{
    return std::abs(A - 270) <= 1 || std::abs(A + 90) <= 1;
}

// The double modulo brings negative angles into 0 to 359 first: -90 becomes 270, and 270 % 180 is
// 90.
bool QuarterTurn(int A)
{
    return ((A % 360 + 360) % 360) % 180 == 90;
}

}  // namespace

// Works on the absolute value and puts the sign back as text, since integer halving would lose it:
// -1 gives "-0.5px" and 5 gives "2.5px".
QString HalfPx(int N)
{
    const int A = std::abs(N);
    QString Text = QString::number(A / 2);
    if (A % 2 != 0)
        Text += QStringLiteral(".5");
    if (N < 0)
        Text.prepend(u'-');
    return Text + QStringLiteral("px");
}

// The long forms move the picture's centre to the origin, turn it, and move it to the centre of a
// box with swapped sides. In mode 2 a 200 by 100 picture turned by 90 gets translate(50px, 100px)
// before the turn and translate(-100px, -50px) after it, so it fills 100 by 200 from the top left
// corner. Mode 0 does this near 270 or -90 in whole pixels; the remaining cases turn about the
// picture's own centre.
QString PictureRotateCSS(int A, int W, int H, int Mode)
{
    if (Mode == 2 && QuarterTurn(A))
        return QStringLiteral("transform-origin: 0 0; transform: translate(%1, %2) rotate(%3deg) translate(%4, %5);")
            .arg(HalfPx(H), HalfPx(W))
            .arg(A)
            .arg(HalfPx(-W), HalfPx(-H));
    if (Mode != 0 || !NearCornerTurn(A))
        return QStringLiteral("transform: rotate(%1deg);transform-origin: 50% 50%;").arg(A);
    return QStringLiteral(
               "transform-origin: 0 0; transform: translate(%1px, %2px) rotate(%3deg) translate(%4px, %5px);")
        .arg(Rounded(H / 2.0))
        .arg(Rounded(W / 2.0))
        .arg(A)
        .arg(Rounded(-W / 2.0))
        .arg(Rounded(-H / 2.0));
}

// Takes H before W, the reverse of PictureRotateCSS. CSS applies the list from right to left, so
// the picture is mirrored in its own axes before it is turned.
QString RotateFlipCSS(bool FlipH, bool FlipV, int A, int H, int W)
{
    const int Sx = FlipH ? -1 : 1, Sy = FlipV ? -1 : 1;
    if (NearCornerTurn(A))
        return QStringLiteral("transform-origin: 0 0; transform: translate(%1, %2) rotate(%3deg) scale(%4, %5) "
                              "translate(%6, %7);")
            .arg(HalfPx(H), HalfPx(W))
            .arg(A)
            .arg(Sx)
            .arg(Sy)
            .arg(HalfPx(-W), HalfPx(-H));
    return QStringLiteral("transform: rotate(%1deg) scale(%2, %3);").arg(A).arg(Sx).arg(Sy);
}

bool TDOCXPicNode::StoryGroupPic() const
{
    return InGroup() && (InHeader() || InFooter()) && !UpTo(u"w:tc") && !UpTo(u"w:txbxContent");
}

// The nearest group or drawing above the picture decides, so a group hides the mode stored on the
// drawing around it.
quint8 TDOCXPicNode::PicRotationMode() const
{
    for (const THtNode* P = THtNode::Parent(); P; P = P->Parent()) {
        if (P->Tag() == u"wpg:wgp" || P->Tag() == u"wpg:grpSp")
            return DocxCompatibilityMode(Document()) >= 14 ? 1 : 0;
        if (auto* D = dynamic_cast<const TDOCXDrawingNode*>(P))
            return D->PictureRotationMode;
    }
    return 0;
}

// The attributes hold thousandths of a percent, so 25000 becomes 25. A missing edge is 0.
TRectF TDOCXPicNode::PicCropRect() const
{
    const THtXMLNode* Src = NodebyName(u"pic:blipFill/a:srcRect");
    if (!Src)
        return TRectF();
    auto Part = [Src](QStringView Name) { return HtStrToIntDef(Src->GetAttribute(Name), 0) / 1000.0f; };
    return {Part(u"l"), Part(u"t"), Part(u"r"), Part(u"b")};
}

QString TDOCXPicNode::PicEmbedId() const
{
    const THtXMLNode* Blip = NodebyName(u"pic:blipFill/a:blip");
    return Blip ? Blip->GetAttribute(u"r:embed") : QString();
}

void TDOCXPicNode::AsHTML(TFastString& AOut)
{
    TDOCXDocument* Doc = Document();
    if (!Doc)
        return;
    const THtStroke S = BorderStyle();
    const TRectF R = ShapeRect();
    int X = Rounded(R.Left), Y = Rounded(R.Top), W = Rounded(R.Right - R.Left), H = Rounded(R.Bottom - R.Top);
    if (CustomGeometry()) {
        X -= Rounded(S.Width / 2);
        Y -= Rounded(S.Width / 2);
    }
    const int A = Rotation();
    const bool FlipH = FlipHorizontal(), FlipV = FlipVertical();
    // Framed means that the clipping div, if there is one, carries the rotation. Flipped pictures
    // keep it false and are turned on the img by RotateFlipCSS.
    int Mode = 0;
    bool Framed = false;
    if (A != 0 && !FlipH && !FlipV) {
        Mode = PicRotationMode();
        Framed = Mode != 0;
    }
    const QString Id = PicEmbedId();
    // This call asks for the part name alone; the bytes are fetched in the branches that need
    // them.
    const QString Target = DrawingRelationPart(Doc, Id, nullptr);
    const QString Upper = Target.toUpper();
    if (Upper.endsWith(QStringLiteral(".EMF")) || Upper.endsWith(QStringLiteral(".WMF"))) {
        QByteArray Bytes;
        DrawingRelationPart(Doc, Id, &Bytes);
        AOut.Add(MetafileToHTML(Bytes, QRectF(X, Y, W, H), QString(), !Doc->ImagesEnabled));
        return;
    }
    TRectF C = PicCropRect();
    const bool Cropped = C.Left != 0 || C.Top != 0 || C.Right != 0 || C.Bottom != 0;
    if (Cropped) {
        // The visible size is kept because W and H grow to the uncropped picture below, while the
        // div has to turn around the visible box.
        const int W0 = W, H0 = H;
        AOut.Add(Framed
                     ? QStringView(u"<div style=\"position:absolute;overflow:hidden;")
                     : QStringView(u"<div style=\"position:absolute;max-width:100%;max-height:100%;overflow:hidden;"));
        if (W != 0) {
            AOut.Add(QStringView(u"width:")).Add(W).Add(QStringView(u"px;"));
            const double Rest = 100 - C.Left - C.Right;
            // F is the full width whose uncropped part is W. With W = 100 and 25 percent cut on
            // both sides, Rest is 50 and F is 200; the cuts become 50 pixels each, the img is 200
            // wide and moves 50 to the left. A Rest of 0 would divide by zero, so W is used as it
            // is.
            const double F = Rest == 0 ? W : W * 100 / Rest;
            C.Left = float(C.Left * F / 100);
            C.Right = float(C.Right * F / 100);
            W += Rounded(C.Left + C.Right);
        }
        if (H != 0) {
            AOut.Add(QStringView(u"height:")).Add(H).Add(QStringView(u"px;"));
            const double Rest = 100 - C.Top - C.Bottom;
            const double F = Rest == 0 ? H : H * 100 / Rest;
            C.Top = float(C.Top * F / 100);
            C.Bottom = float(C.Bottom * F / 100);
            H += Rounded(C.Top + C.Bottom);
        }
        X -= Rounded(C.Left);
        Y -= Rounded(C.Top);
        if (Framed)
            AOut.Add(PictureRotateCSS(A, W0, H0, Mode));
        AOut.Add(QStringView(u"\">"));
    }
    AOut.Add(A != 0 || StoryGroupPic() ? QStringView(u"<img alt=\"\" style=\"position: absolute;")
                                       : QStringView(u"<img alt=\"\" style=\"position: relative;"));
    AOut.Add(QStringView(u"left: ")).Add(X).Add(QStringView(u"px; top: ")).Add(Y);
    AOut.Add(QStringView(u"px; width: ")).Add(W).Add(QStringView(u"px; height:")).Add(H).Add(QStringView(u"px;"));
    // Rotation with a flip goes first, as both must share one transform property; a second one
    // would replace the first. The last branch skips a picture whose div is already turned, or the
    // angle would apply twice.
    if (A != 0 && (FlipH || FlipV))
        AOut.Add(RotateFlipCSS(FlipH, FlipV, A, H, W));
    else if (FlipH && FlipV)
        AOut.Add(QStringView(u"transform: scale(-1, -1);"));
    else if (FlipH)
        AOut.Add(QStringView(u"transform: scale(-1, 1);"));
    else if (FlipV)
        AOut.Add(QStringView(u"transform: scale(1, -1);"));
    else if (A != 0 && !(Cropped && Framed))
        AOut.Add(PictureRotateCSS(A, W, H, Mode));
    if (!StrokeIsNone(S))
        AOut.Add(QStringView(u"border: ")).Add(StrokeBorderCSS(S)).AddChar(u';');
    AOut.Add(QStringView(u"\" loading=\"lazy\" src=\""));
    if (Doc->EmbedImages) {
        QByteArray Bytes;
        DrawingRelationPart(Doc, Id, &Bytes);
        AOut.Add(QStringView(u"data:image/bitmap;base64,")).Add(QString::fromLatin1(Bytes.toBase64()));
    } else {
        // The path ends up inside a quoted attribute, so it has to be escaped.
        AOut.Add(DocxEscaped(Doc->ImagePath + Target));
    }
    AOut.Add(QStringView(u"\"/>"));
    if (Cropped)
        AOut.Add(QStringView(u"</div>"));
}
