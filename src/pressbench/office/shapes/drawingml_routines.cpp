#include "pressbench/office/shapes/drawingml_routines.h"

#include "pressbench/dom/ht_number_format.h"
#include "pressbench/dom/ht_text.h"
#include "pressbench/dom/xml_node.h"

#include <atomic>
#include <cmath>
#include <numbers>

using namespace Qt::StringLiterals;

namespace {

constexpr qint64 FullTurn = 21600000;

const THtXMLNode* Lin(const THtXMLNode* GradFill)
{
    return GradFill ? GradFill->NodebyName(u"a:lin"_s) : nullptr;
}

}  // namespace

int GradientLinAngleRaw(const THtXMLNode* GradFill)
{
    const THtXMLNode* L = Lin(GradFill);
    const qint64 Ang = L ? L->GetAttribute(u"ang"_s).toLongLong() : 0;
    return int(((Ang % FullTurn) + FullTurn) % FullTurn);
}

int GradientLinAngle(const THtXMLNode* GradFill)
{
    const THtXMLNode* L = Lin(GradFill);
    const QString Ang = L ? L->GetAttribute(u"ang"_s) : QString();
    if (Ang.isEmpty())
        return 90;
    qint64 A = Ang.toLongLong() / 60000;
    while (A >= 270)
        A -= 360;
    return int(A + 90);
}

QString GradientAngleCSS(const THtXMLNode* GradFill)
{
    if (!Lin(GradFill) && GradFill && GradFill->NodebyName(u"a:path"_s))
        return {};
    int A = int(std::nearbyint(double((GradientLinAngleRaw(GradFill) + 5400000) % FullTurn) / 6000));
    if (A >= 3600)
        A -= 3600;
    QString Text = QString::number(A / 10);
    if (A % 10 != 0)
        Text += u'.' + QString::number(A % 10);
    return Text + u"deg,"_s;
}

QString GradientVectorSVG(const THtXMLNode* GradFill)
{
    const double R = GradientLinAngleRaw(GradFill) / 60000.0 * std::numbers::pi / 180;
    const double C = std::cos(R);
    const double S = std::sin(R);
    const double E = (std::fabs(C) + std::fabs(S)) / 2;
    return u" data-dud-css-line=\"1\" x1=\""_s + FloatToStrDec(4, 0.5 - C * E) + u"\" y1=\""_s
           + FloatToStrDec(4, 0.5 - S * E) + u"\" x2=\""_s + FloatToStrDec(4, 0.5 + C * E) + u"\" y2=\""_s
           + FloatToStrDec(4, 0.5 + S * E) + u'"';
}

int NewGradientId()
{
    static std::atomic<int> NextId{0};
    return ++NextId;
}

QString GradientCSSText(const THtXMLNode* Gradient, const TGradientStopColor& StopColor)
{
    QString Css;
    const THtXMLNode* Path = Gradient->NodebyName(u"a:path"_s);
    if (Path && Path->GetAttribute(u"path"_s) == u"circle"_s) {
        Css = u"radial-gradient(circle at "_s;
        if (const THtXMLNode* To = Path->NodebyName(u"a:fillToRect"_s)) {
            const int L = To->HasAttribute(u"l"_s) ? To->GetAttrI(u"l"_s) / 1000 : 50;
            const int T = To->HasAttribute(u"t"_s) ? To->GetAttrI(u"t"_s) / 1000 : 50;
            Css += QString::number(L) + u"% "_s + QString::number(T) + u"%,"_s;
        } else
            Css += u"center,"_s;
    } else
        Css = u"linear-gradient("_s + GradientAngleCSS(Gradient);
    if (const THtXMLNode* List = Gradient->NodebyName(u"a:gsLst"_s))
        for (int i = 0; i < List->Count(); ++i) {
            const THtXMLNode* Stop = List->Nodes(i);
            Css += StopColor(Stop) + u' ' + QString::number(Stop->GetAttrI(u"pos"_s) / 1000) + u"%,"_s;
        }
    Css.chop(1);
    return Css + u')';
}

QString GradientSVGText(const THtXMLNode* GradFill, int Id, const TGradientStopColor& StopColor)
{
    const THtXMLNode* Path = GradFill->NodebyName(u"a:path"_s);
    const bool Radial = Path && Path->GetAttribute(u"path"_s) == u"circle"_s;
    const QString Element = Radial ? u"radialGradient"_s : u"linearGradient"_s;
    QString Svg = u'<' + Element + u" id=\""_s + QString::number(Id) + u'"';
    if (!Radial) {
        switch (GradientLinAngle(GradFill)) {
        case 0:
        case 360: Svg += u" x1=\"0\" y1=\"1\" x2=\"0\" y2=\"0\""_s; break;
        case 90: Svg += u" x1=\"0\" y1=\"0\" x2=\"1\" y2=\"0\""_s; break;
        case 180: Svg += u" x1=\"0\" y1=\"0\" x2=\"0\" y2=\"1\""_s; break;
        case 270: Svg += u" x1=\"1\" y1=\"0\" x2=\"0\" y2=\"0\""_s; break;
        default: Svg += GradientVectorSVG(GradFill);
        }
    }
    Svg += u'>';
    if (const THtXMLNode* List = GradFill->NodebyName(u"a:gsLst"_s))
        for (int i = 0; i < List->Count(); ++i) {
            const THtXMLNode* Stop = List->Nodes(i);
            Svg += u"<stop offset=\""_s + QString::number(Stop->GetAttrI(u"pos"_s) / 1000) + u"%\" stop-color=\""_s
                   + StopColor(Stop) + u"\"/>"_s;
        }
    return Svg + u"</"_s + Element + u'>';
}

bool ReadSrcRect(const THtXMLNode* Element, TCropRect& Crop)
{
    const THtXMLNode* Src = Element ? Element->NodebyName(u"a:srcRect"_s) : nullptr;
    if (!Src || !Src->Attributes() || Src->Attributes()->Count() == 0)
        return false;
    Crop.Left = HtStrToIntDef(Src->GetAttribute(u"l"_s), 0) / 1000.0f;
    Crop.Top = HtStrToIntDef(Src->GetAttribute(u"t"_s), 0) / 1000.0f;
    Crop.Right = HtStrToIntDef(Src->GetAttribute(u"r"_s), 0) / 1000.0f;
    Crop.Bottom = HtStrToIntDef(Src->GetAttribute(u"b"_s), 0) / 1000.0f;
    return true;
}

bool CropPictureFrame(const TCropRect& Crop, int Width, int Height, double& OffsetX, double& OffsetY, double& FullWidth,
                      double& FullHeight)
{
    OffsetX = OffsetY = FullWidth = FullHeight = 0;
    if (Width <= 0 || Height <= 0)
        return false;
    const double Kx = 1 - (double(Crop.Left) + Crop.Right) / 100;
    const double Ky = 1 - (double(Crop.Top) + Crop.Bottom) / 100;
    if (Kx <= 0.0001 || Ky <= 0.0001)
        return false;
    const double W = Width / Kx;
    const double H = Height / Ky;
    if (W > 1000000 || H > 1000000)
        return false;
    FullWidth = W;
    FullHeight = H;
    OffsetX = -Crop.Left / 100.0 * W;
    OffsetY = -Crop.Top / 100.0 * H;
    return true;
}
