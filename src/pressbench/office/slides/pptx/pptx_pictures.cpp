// Pictures of presentation parts: raster pictures (cropped, recoloured),
// EMF and WMF pictures through the metafile player, and duotone pictures.

#include "pressbench/canvas/bitmap_data.h"
#include "pressbench/canvas/document_converters.h"
#include "pressbench/dom/colour_text.h"
#include "pressbench/dom/ht_base64.h"
#include "pressbench/dom/ht_entities.h"
#include "pressbench/dom/ht_number_format.h"
#include "pressbench/office/metafile/emf_player.h"
#include "pressbench/office/shapes/drawingml_routines.h"
#include "pressbench/office/shapes/shape_numbers.h"
#include "pressbench/office/slides/pptx/pptx_document.h"

using namespace Qt::StringLiterals;

namespace {

QString EscapedAttr(const QString& Text)
{
    QString Result;
    EscapeHTMLText(Text, -1, Result);
    return Result;
}

// The src attribute text of a picture: its bytes as a data URL, or the
// linked file.
QString ImageSource(const TPPTXDocument& Owner, const QString& Kind, const QByteArray& Bytes, const QString& FileName)
{
    if (Owner.EmbedImages)
        return u"data:image/"_s + Kind + u";base64,"_s + Base64EncodeRaw(Bytes);
    return EscapedAttr(Owner.ImagePath + FileName);
}

}  // namespace

QString TPPTXSlide::BlipSource(const THtXMLNode* Blip, TOORelations* Relations)
{
    const THtXMLNode* Rel = Relations ? Relations->NodebyAttr(u"Id"_s, Blip->GetAttribute(u"r:embed"_s)) : nullptr;
    if (!Rel || !GetImagesEnabled())
        return {};
    const QString Target = Rel->GetAttribute(u"Target"_s);
    QByteArray Bytes;
    QString Kind;
    Owner->ReadMediaBytes(Target, Bytes, Kind);
    if (Kind == u"EMF"_s || Kind == u"WMF"_s || (Owner->EmbedImages && Bytes.isEmpty()))
        return {};
    return ImageSource(*Owner, Kind, Bytes, PartFileName(QString(Target).replace(u'\\', u'/')));
}

void TPPTXSlide::BlipToHTML(const THtXMLNode* Blip, TOORelations* Relations, QString& Html, const QString& ExtraStyle,
                            int AHeight, int AWidth)
{
    Html.clear();
    if (!Blip || !Relations)
        return;
    const THtXMLNode* Rel = Relations->NodebyAttr(u"Id"_s, Blip->GetAttribute(u"r:embed"_s));
    if (!Rel)
        return;
    const QString Target = Rel->GetAttribute(u"Target"_s);
    const QString FileName = PartFileName(QString(Target).replace(u'\\', u'/'));
    const QString Upper = FileName.toUpper();
    const bool Metafile = Upper.endsWith(u".WMF"_s) || Upper.endsWith(u".EMF"_s);
    if (!GetImagesEnabled() && !Metafile)
        return;
    QByteArray Bytes;
    QString Kind;
    Owner->ReadMediaBytes(Target, Bytes, Kind);
    const int W = AWidth == 0 ? Owner->SlideWidth : AWidth;
    const int H = AHeight == 0 ? Owner->SlideHeight : AHeight;
    if (Kind == u"EMF"_s || Kind == u"WMF"_s) {
        Html = THtEMFImage::MetafileToHTML(Bytes, TRect{0, 0, W, H}, u"position: absolute;"_s + ExtraStyle,
                                           !GetImagesEnabled());
        return;
    }
    if (Owner->EmbedImages && !Bytes.isEmpty())
        if (const THtXMLNode* Change = Blip->NodebyName(u"a:clrChange"_s)) {
            QString From, To;
            ResolveColor(Change->NodebyName(u"a:clrFrom"_s), QString(), From);
            ResolveColor(Change->NodebyName(u"a:clrTo"_s), QString(), To);
            if (!To.isEmpty() && ParseColor(To) < 0x01000000u && THtDocumentConverter::Pictova())
                Owner->MakeTransparent(Bytes, Kind, ParseColor(From));
        }
    auto Source = [&]() {
        QString S;
        if (const THtXMLNode* Alpha = Blip->NodebyName(u"a:alphaModFix"_s); Alpha && Alpha->HasAttribute(u"amt"_s))
            S += u"opacity:"_s + Dec2(HtStrToIntDef(Alpha->GetAttribute(u"amt"_s), 0) / 100000.0) + u';';
        S += Owner->EmbedImages ? u"\" src=\""_s : u"\" loading=\"lazy\" src=\""_s;
        return S + ImageSource(*Owner, Kind, Bytes, FileName) + u"\"/>"_s;
    };
    auto Size = [&](int Wd, int Ht) {
        return (Wd != 0 ? u"width:"_s + QString::number(std::max(Wd, 0)) + u"px;"_s : QString())
               + (Ht != 0 ? u"height:"_s + QString::number(Ht) + u"px;"_s : QString());
    };
    TCropRect Crop;
    if (ReadSrcRect(Blip->Parent(), Crop)) {
        Html = u"<div style=\"position:absolute;max-width:100%;max-height:100%;overflow:hidden;"_s + Size(W, H);
        double X = 0, Y = 0, FullW = 0, FullH = 0;
        if (CropPictureFrame(Crop, W, H, X, Y, FullW, FullH))
            Html += u"\"><img alt=\"\" style=\"position:relative;left:"_s + Dec2(X) + u"px;top:"_s + Dec2(Y)
                    + u"px;width:"_s + Dec2(FullW) + u"px;height:"_s + Dec2(FullH) + u"px;"_s;
        else {
            const double L = Crop.Left * W / 100, R = Crop.Right * W / 100;
            const double T = Crop.Top * H / 100, B = Crop.Bottom * H / 100;
            Html += u"\"><img alt=\"\" style=\"position:relative;left:"_s + Dec2(-L) + u"px;top:"_s + Dec2(-T)
                    + u"px;"_s
                    + (W != 0 && H != 0 ? u"width:"_s + Dec2(W + L + R) + u"px;height:"_s + Dec2(H + T + B) + u"px;"_s
                                        : u"width:100%;height:100%;"_s);
        }
        Html += Source() + u"</div>"_s;
        return;
    }
    Html = u"<img alt=\"\" style=\"position:absolute;max-width:100%;max-height:100%; "_s + Size(W, H) + Source();
}

QString TPPTXSlide::DuotoneToHTML(const THtXMLNode* Blip, TOORelations* Relations, const QString& PhColor)
{
    const THtXMLNode* Duotone = Blip->NodebyName(u"a:duotone"_s);
    const auto Converter = THtDocumentConverter::Pictova();
    if (!Duotone || !Relations || !Converter || !Owner->EmbedImages)
        return {};
    quint32 Colors[2];
    int Found = 0;
    for (int i = 0; i < Duotone->Count() && Found < 2; ++i) {
        const THtXMLNode* C = Duotone->Nodes(i);
        if (!IsColourElement(C->Tag()))
            continue;
        THtXMLNode Wrapper;
        Wrapper.SetXML(u"<a:duotoneClr>"_s + C->Code() + u"</a:duotoneClr>"_s);
        QString Text;
        ResolveColor(&Wrapper, PhColor, Text);
        if (Text.isEmpty())
            return {};
        Colors[Found++] = ParseColor(Text);
    }
    if (Found < 2)
        return {};
    const THtXMLNode* Rel = Relations->NodebyAttr(u"Id"_s, Blip->GetAttribute(u"r:embed"_s));
    if (!Rel)
        return {};
    QByteArray Bytes;
    QString Kind;
    Owner->ReadMediaBytes(Rel->GetAttribute(u"Target"_s), Bytes, Kind);
    if (Bytes.size() <= 7)
        return {};
    const bool Jpeg = uchar(Bytes[0]) == 0xFF && uchar(Bytes[1]) == 0xD8;
    const bool Png = Bytes.startsWith("\x89PNG");
    THtBitmapData Bitmap;
    if (!(Jpeg && Converter->DecodeJPEG(Bytes, Bitmap)) && !(Png && Converter->DecodePNG(Bytes, Bitmap)))
        return {};
    if (Bitmap.PixelBits() != 24 && Bitmap.PixelBits() != 32)
        Bitmap.Convertto32(nullptr);
    const int Step = Bitmap.PixelBytes();
    auto Channel = [](quint32 C, int Shift) { return int((C >> Shift) & 0xFF); };
    for (qint32 y = 0; y < Bitmap.Height(); ++y) {
        uchar* Row = Bitmap.GetScanLine(y);
        for (qint32 x = 0; x < Bitmap.Width(); ++x) {
            uchar* Px = Row + qint64(x) * Step;
            const int Lum = (29 * Px[0] + 151 * Px[1] + 76 * Px[2]) >> 8;
            // Bytes are blue, green, red; the colours are ARGB.
            for (int c = 0; c < 3; ++c) {
                const int Shift = 8 * c;
                Px[c] = uchar((Channel(Colors[0], Shift) * (255 - Lum) + Channel(Colors[1], Shift) * Lum) / 255);
            }
        }
    }
    QByteArray Encoded;
    if (!(Jpeg ? Converter->EncodeJPEG(Bitmap, Encoded) : Converter->EncodePNG(Bitmap, Encoded)))
        return {};
    return u"<img alt=\"\" style=\"position:absolute;max-width:100%;max-height:100%; width:"_s
           + QString::number(Owner->SlideWidth) + u"px;height:"_s + QString::number(Owner->SlideHeight)
           + u"px;\" src=\"data:image/"_s + (Jpeg ? u"JPEG"_s : u"PNG"_s) + u";base64,"_s + Base64EncodeRaw(Encoded)
           + u"\"/>"_s;
}
