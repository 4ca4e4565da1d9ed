/*
 * Decodes a PDF image stream, applies its masks and colours, and writes it as an image element of
 * the page. The constructor reads the dictionary; Prepare then runs once through decoding,
 * masking, painting of stencils and encoding, and Draw places the result under the current matrix.
 * ImageBytes changes meaning on the way: raw samples first, then the pixels of FBitmap, at last a
 * PNG or JPEG file. Empty ImageBytes after Prepare mean there is nothing to show, so Prepare must
 * come before Draw when images are embedded.
 */
#include "pressbench/pdfreader/pdf_images.h"

#include "pressbench/canvas/document_converters.h"
#include "pressbench/dom/ht_base64.h"
#include "pressbench/dom/ht_entities.h"
#include "pressbench/dom/ht_text.h"
#include "pressbench/office/base/office_exceptions.h"
#include "pressbench/pdfreader/ccitt_decoder.h"
#include "pressbench/pdfreader/jbig2/jbig2_image.h"
#include "pressbench/pdfreader/jpx_decoder.h"
#include "pressbench/pdfreader/pdf_color_spaces.h"
#include "pressbench/pdfreader/pdf_diagnostics.h"
#include "pressbench/pdfreader/pdf_file_structure.h"
#include "pressbench/pdfreader/pdf_limits.h"
#include "pressbench/pdfreader/pdf_output.h"
#include "pressbench/pdfreader/pdf_processor.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// The long name may stand anywhere in the filter text, but the abbreviation must match exactly. A
// null Short means the filter has none.
bool FilterIs(const QString& Filter, const char* Long, const char* Short)
{
    return Filter.contains(QLatin1String(Long)) || (Short && Filter == QLatin1String(Short));
}

QString LastFilter(TPDFDictionary& Dict)
{
    TPDFObject* F = Dict.FindValue(QStringLiteral("Filter"));
    if (auto* Array = dynamic_cast<TPDFArray*>(F)) {
        // Filters are listed in decoding order, so the last names the image codec: ASCII85Decode
        // followed by DCTDecode gives DCTDecode.
        TPDFObject* Last = Array->GetItem(Array->Count() - 1);
        return Last ? Last->AsString() : QString();
    }
    return F ? F->AsString() : QString();
}

bool DecodeDescending(TPDFDictionary& Dict)
{
    // Only the first pair is looked at: 1 0 is descending, 0 1 is not. A missing or short array
    // counts as not descending.
    auto* D = dynamic_cast<TPDFArray*>(Dict.FindValue(QStringLiteral("Decode")));
    if (!D || D->Count() < 2)
        return false;
    TPDFObject* A = D->GetItem(0);
    TPDFObject* B = D->GetItem(1);
    return A && B && B->AsNumber() < A->AsNumber();
}

QString MediaType(const QByteArray& Bytes)
{
    // Anything without the PNG signature is labelled JPEG, which holds because ImageBytes reach
    // Draw either from Encode or as an untouched DCT stream.
    return Bytes.startsWith("\x89PNG") ? QStringLiteral("image/png") : QStringLiteral("image/jpeg");
}

// Every pixel of a 32-bit bitmap fully transparent.
bool IsClear(const THtBitmapData& B)
{
    // Alpha is the fourth byte of each pixel, so the caller must first make sure of 32 bits. A
    // bitmap without pixels would also count as clear, which Prepare rules out by its width test.
    for (qint32 y = 0; y < B.Height(); ++y) {
        const uchar* Row = B.ScanLine(y);
        for (qint32 x = 0; x < B.Width(); ++x)
            if (Row[qint64(x) * 4 + 3] != 0)
                return false;
    }
    return true;
}

QString Num(double Value)
{
    // Non-finite values become 0, so no text such as nan gets into an attribute.
    return FloatToStrDec(2, std::isfinite(Value) ? Value : 0);
}

}  // namespace

TPDFImage::TPDFImage(TPDFStreamObject* AStream, TPDFDictionary* AResources)
    : Stream(AStream), Document(AStream->Document), Resources(AResources)
{
    TPDFDictionary& Dict = *Stream->Dictionary;
    // The limits keep the cast in range, and two sides of at most 1e9 multiply without overflow in
    // 64 bits.
    Width = int(std::clamp(Dict.GetNumber(QStringLiteral("Width"), 0), 0.0, 1e9));
    Height = int(std::clamp(Dict.GetNumber(QStringLiteral("Height"), 0), 0.0, 1e9));
    Filter = LastFilter(Dict);
    BitsPerComponent = int(std::clamp(Dict.GetNumber(QStringLiteral("BitsPerComponent"), 8), 0.0, 16.0));
    // A depth in DecodeParms overrides the one in the dictionary. A depth of 0 is kept and makes
    // Bitmap() work it out from the data size.
    if (TPDFDictionary* Parms = FirstPDFDictionary(Dict.FindValue(QStringLiteral("DecodeParms"))))
        if (Parms->HasKey(QStringLiteral("BitsPerComponent")))
            BitsPerComponent = int(std::clamp(Parms->GetNumber(QStringLiteral("BitsPerComponent"), 8), 0.0, 16.0));
    if (Filter == u"DCTDecode" || Filter == u"DCT")
        DecoderKind = pidJPEG;
    else if (FilterIs(Filter, "CCITTFaxDecode", "CCF"))
        DecoderKind = pidCCITT;
    else if (FilterIs(Filter, "JBIG2Decode", nullptr))
        DecoderKind = pidJBIG2;
    else if (FilterIs(Filter, "JPXDecode", nullptr))
        DecoderKind = pidJPX;
    if (TPDFObject* CS = Dict.FindValue(QStringLiteral("ColorSpace"))) {
        // A name is looked up among the page's colour spaces first; one not found there, such as
        // DeviceRGB, is passed on as it stands.
        if (dynamic_cast<TPDFNameObject*>(CS) && Resources)
            if (auto* Spaces = dynamic_cast<TPDFDictionary*>(Resources->FindValue(QStringLiteral("ColorSpace"))))
                if (TPDFObject* Entry = Spaces->FindValue(CS->AsString()))
                    CS = Entry;
        ColorSpace = Document->CreateColorSpace(CS, 1);
    } else if (BitsPerComponent == 1 || BitsPerComponent == 4 || IsImageMask())
        ColorSpace = Document->CreateColorSpace(nullptr, 2);
    else
        ColorSpace = Document->CreateColorSpace(nullptr, 1);
    // Components mirrors ColorSpace, so code that replaces one must refresh the other, as
    // DecodeJPX does.
    Components = ColorSpace->InComponentCount();
}

TPDFImage::~TPDFImage() = default;

bool TPDFImage::HasMask() const
{
    return Stream->Dictionary->HasKey(QStringLiteral("Mask")) || Stream->Dictionary->HasKey(QStringLiteral("SMask"));
}

bool TPDFImage::IsImageMask() const
{
    return Stream->Dictionary->GetString(QStringLiteral("ImageMask")) == u"true";
}

bool TPDFImage::KeepsSourceBytes() const
{
    // A JPEG goes out unchanged only if no pixel work is due: a mask, a fourth component or a
    // colour space that needs conversion forces decoding. The abbreviated filter name DCT also
    // takes the decoding path.
    return Filter == u"DCTDecode" && Components <= 3 && ColorSpace->IsIdentity() && !HasMask();
}

void TPDFImage::CheckPixels(qint64 W, qint64 H)
{
    // The product is formed in 64 bits and held against both the reader's limit and the bitmap's
    // own.
    if (W < 0 || H < 0 || W * H > PDFReaderLimits().MaxImagePixels || W * H > MaxBitmapPixels)
        throw EHtOfficeFileCorrupted(QStringLiteral("The image is too large"));
}

THtBitmapData& TPDFImage::Bitmap()
{
    // A bitmap that exists is returned as it is. That is how a decoded JPEG skips the construction
    // from ImageBytes below.
    if (FBitmap)
        return *FBitmap;
    FBitmap = std::make_unique<THtBitmapData>();
    if (Width > 0 && Height > 0 && Components > 0) {
        CheckPixels(Width, Height);
        const qint64 Pixels = qint64(Width) * Height * Components;
        // Works out an unknown depth from the data: 100 by 100 pixels of 3 components are 30000
        // samples, so 30000 bytes give 8 bits each.
        if (BitsPerComponent == 0)
            BitsPerComponent = int(std::clamp<qint64>(qint64(ImageBytes.size()) * 8 / Pixels, 1, 16));
        const qint64 Bits = qint64(BitsPerComponent) * Components;
        // Three components of 16 bits just pass; four of them make 64 bits and raise.
        if (Bits > 48)
            throw EHtOfficeFileCorrupted(QStringLiteral("The image has too many bits per pixel"));
        // Each row is padded to whole bytes: 10 pixels of 1 bit take 2 bytes. The data is then cut
        // or filled with zeros to exactly this size, so truncated images still show what they
        // have.
        const qint64 Needed = (qint64(Width) * Bits + 7) / 8 * Height;
        if (ImageBytes.size() > Needed)
            ImageBytes.truncate(Needed);
        else if (ImageBytes.size() < Needed)
            ImageBytes.append(QByteArray(Needed - ImageBytes.size(), '\0'));
        FBitmap->SetData(ImageBytes, Width, Height, int(Bits));
    }
    return *FBitmap;
}

void TPDFImage::DecodePixels()
{
    const std::shared_ptr<IHtImageConverter> Converter = THtDocumentConverter::Pictova();
    QByteArray Data = Stream->GetData();
    // Also catches filter texts that merely contain DCTDecode, for which the constructor did not
    // set pidJPEG.
    const bool JPEG = DecoderKind == pidJPEG || FilterIs(Filter, "DCTDecode", nullptr);
    if (FilterIs(Filter, "ASCIIHexDecode", "AHx")) {
        ImageBytes = Data;
        Decoded = true;
    } else if (JPEG) {
        if (Converter) {
            FBitmap = std::make_unique<THtBitmapData>();
            Decoded = Converter->DecodeJPEG(Data, *FBitmap);
            if (Decoded) {
                // The size comes from the JPEG data and may differ from the dictionary, so it
                // needs its own check.
                CheckPixels(FBitmap->Width(), FBitmap->Height());
                ImageBytes = FBitmap->Data();
            } else
                FBitmap.reset();
        }
    } else if (DecoderKind == pidJPX) {
        DecodeJPX(Data);
    } else if (DecoderKind == pidCCITT) {
        try {
            TPDFCCITTFaxDecoder Decoder(Stream->Dictionary->FindValue(QStringLiteral("DecodeParms")));
            ImageBytes = Data;
            Decoder.Decode(ImageBytes);
            Decoded = true;
            // The decoder's output has one bit per sample whatever the dictionary says, and
            // Bitmap() computes the row size from this value.
            BitsPerComponent = 1;
        } catch (const std::exception& Error) {
            // Damaged fax data costs only this image; exceptions that count as fatal go on to the
            // caller.
            if (IsFatalPDFException(Error))
                throw;
            ImageBytes.clear();
        }
    } else if (DecoderKind == pidJBIG2) {
        // The shared segments are optional; without the entry the decoder gets empty bytes.
        QByteArray Globals;
        if (TPDFDictionary* Parms = FirstPDFDictionary(Stream->Dictionary->FindValue(QStringLiteral("DecodeParms"))))
            if (auto* G = dynamic_cast<TPDFStreamObject*>(Parms->FindValue(QStringLiteral("JBIG2Globals"))))
                Globals = G->GetData();
        ImageBytes = TJBIG2Image::Decode(Data, Globals);
        BitsPerComponent = 1;
        // With these filters, or none, the stream's data is taken as raw samples. Other filter
        // names get no pixels.
        Decoded = true;
    } else if (Filter.isEmpty() || FilterIs(Filter, "FlateDecode", "Fl") || FilterIs(Filter, "LZWDecode", "LZW")
               || FilterIs(Filter, "ASCII85Decode", "A85") || FilterIs(Filter, "RunLengthDecode", "RL")) {
        ImageBytes = Data;
        Decoded = true;
    }
    if (Decoded && !ImageBytes.isEmpty()) {
        THtBitmapData& B = Bitmap();
        // A descending Decode array is honoured by inversion, only up to 8 bits per pixel and not
        // for JBIG2. It must happen before the colour conversion, which changes the samples and
        // the depth.
        if (DecoderKind != pidJBIG2 && DecodeDescending(*Stream->Dictionary) && B.PixelBits() <= 8 && B.Width() > 0)
            B.InvertComponents();
        if (B.Width() > 0) {
            if (!ColorSpace->IsIdentity()) {
                // JPEG files with four components commonly store inverted ink values, so they are
                // turned round before the conversion to RGB. At 32 bits per pixel the Decode step
                // above has not inverted them already.
                if (JPEG && Components == 4 && BitsPerComponent >= 8)
                    B.InvertComponents();
                if (dynamic_cast<TPDFDeviceCMYKColorSpace*>(ColorSpace.get()) && B.PixelBits() == 32)
                    B.CMYKtoRGBA();
                else
                    B.Convertto32(ColorSpace.get());
            } else if (Components == 3 && !JPEG && B.PixelBits() == 24)
                B.BGRtoRGB();
            else if (Components == 1 && !JPEG && B.PixelBits() <= 8 && !IsImageMask())
                B.Convertto32(ColorSpace.get());
            // Brings the bytes back in line with the converted bitmap.
            ImageBytes = B.Data();
        }
    }
    // Releases the source bytes whether or not decoding worked, so everything needed from them
    // must be taken before this point.
    Stream->Data.clear();
}

// The samples of a JPEG 2000 image, which gives its own size and, without a
// ColorSpace entry, its colour space by its component count. With
// SMaskInData the component after the colour space's is the soft mask (2:
// the colours are premultiplied over Matte); other extra components are
// dropped.
void TPDFImage::DecodeJPX(const QByteArray& Data)
{
    TJPXImage Image;
    // Rejected data leaves the members as the constructor set them.
    if (!DecodeJPXImage(Data, Image))
        return;
    const int SMaskInData = Stream->Dictionary->GetInteger(QStringLiteral("SMaskInData"), 0);
    if (!Stream->Dictionary->HasKey(QStringLiteral("ColorSpace"))) {
        // The mask component is not a colour: 4 components with SMaskInData make 3 colours and
        // RGB, 2 make gray, 5 make CMYK. Other counts fall to RGB.
        const int Colours = Image.Components - (SMaskInData != 0 ? 1 : 0);
        const int Kind = Colours == 1 ? pskGray : Colours == 4 ? pskCMYK : pskRGB;
        ColorSpace = Document->CreateColorSpace(nullptr, Kind);
        Components = ColorSpace->InComponentCount();
    }
    // Too few components for the colour space: no samples are stored, and the image ends up empty.
    if (Image.Components < Components)
        return;
    Width = Image.Width;
    Height = Image.Height;
    BitsPerComponent = 8;
    // No extra component is present, so the samples are taken whole and FJPXAlpha stays empty even
    // when SMaskInData is set.
    if (Image.Components == Components) {
        ImageBytes = std::move(Image.Samples);
        Decoded = true;
        return;
    }
    const qint64 Pixels = qint64(Width) * Height;
    auto* Matte =
        SMaskInData == 2 ? dynamic_cast<TPDFArray*>(Stream->Dictionary->FindValue(QStringLiteral("Matte"))) : nullptr;
    ImageBytes.resize(Pixels * Components);
    if (SMaskInData != 0)
        FJPXAlpha.resize(Pixels);
    const auto* In = reinterpret_cast<const quint8*>(Image.Samples.constData());
    auto* Out = reinterpret_cast<quint8*>(ImageBytes.data());
    for (qint64 i = 0; i < Pixels; ++i, In += Image.Components) {
        // Reading one past the colours is within the pixel, as Image.Components is greater than
        // Components from here on.
        const int Alpha = In[Components];
        for (int c = 0; c < Components; ++c) {
            int Value = In[c];
            // Takes the matte back out of the premultiplied colour. With matte 0, a value of 64 at
            // alpha 128 gives 64 * 255 / 128 = 127; with matte 1, 200 at alpha 128 gives 146.
            // Alpha 0 is left alone, which avoids a division by zero.
            if (Matte && Alpha > 0) {
                TPDFObject* M = Matte->GetItem(c);
                const int Under = int(std::clamp(M ? M->AsNumber() : 0.0, 0.0, 1.0) * 255);
                Value = std::clamp(Under + (Value - Under) * 255 / Alpha, 0, 255);
            }
            *Out++ = quint8(Value);
        }
        if (SMaskInData != 0)
            FJPXAlpha[i] = char(Alpha);
    }
    Decoded = true;
}

// The soft mask a JPEG 2000 image carries in its data.
bool TPDFImage::ApplyJPXAlpha()
{
    THtBitmapData Mask;
    // The alpha plane has one byte for each pixel of Width by Height; ApplyMasks calls this only
    // when the bitmap has that same size.
    Mask.SetData(FJPXAlpha, Width, Height, 8);
    const std::unique_ptr<TPDFColorSpace> Gray = Document->CreateColorSpace(nullptr, pskGray);
    Mask.Convertto32(Gray.get());
    FBitmap->ApplyMask(Mask);
    ImageBytes = FBitmap->Data();
    return true;
}

// Returns whether the bitmap now carries transparency, which makes Prepare choose PNG over JPEG.
bool TPDFImage::ApplyMasks(TPDFDictionary* MaskResources)
{
    if (!Decoded || !FBitmap || FBitmap->Width() == 0)
        return false;
    TPDFDictionary& Dict = *Stream->Dictionary;
    // Mask wins when both entries are present, and the alpha of JPEG 2000 data is used only when
    // there is neither.
    const bool IsSMask = !Dict.HasKey(QStringLiteral("Mask"));
    TPDFObject* Mask = Dict.FindValue(IsSMask ? QStringLiteral("SMask") : QStringLiteral("Mask"));
    if (!Mask)
        return !FJPXAlpha.isEmpty() && FBitmap->Width() == Width && FBitmap->Height() == Height && ApplyJPXAlpha();
    if (auto* Key = dynamic_cast<TPDFArray*>(Mask)) {
        auto At = [Key](int i) {
            TPDFObject* Item = Key->GetItem(i);
            return quint8(std::clamp<qint64>(Item ? PDFRound(Item->AsNumber()) : 0, 0, 255));
        };
        // Six numbers are a low and high bound for each of three channels. Missing bounds read as
        // 0 and the others are held to 0 to 255.
        if (Key->Count() > 5) {
            if (FBitmap->PixelBits() != 32)
                FBitmap->Convertto32(nullptr);
            FBitmap->ApplyColorRangeMask(At(0), At(1), At(2), At(3), At(4), At(5));
        } else if (Key->Count() == 2) {
            // One component: the range applies to gray to all three channels.
            if (FBitmap->PixelBits() != 32)
                FBitmap->Convertto32(nullptr);
            FBitmap->ApplyColorRangeMask(At(0), At(1), At(0), At(1), At(0), At(1));
        } else
            return false;
        ImageBytes = FBitmap->Data();
        return true;
    }
    auto* MaskStream = dynamic_cast<TPDFStreamObject*>(Mask);
    // An image that names itself as its mask stays unmasked.
    if (!MaskStream || MaskStream == Stream)
        return false;
    MaskStream->EnsureDecoded();
    TPDFImage MaskImage(MaskStream, MaskResources);
    // The mask is only decoded, not prepared, so masks of its own are not followed and chains of
    // masks cannot recurse.
    MaskImage.DecodePixels();
    if (MaskImage.ImageBytes.isEmpty() || !MaskImage.FBitmap || MaskImage.FBitmap->Width() == 0)
        return false;
    THtBitmapData& M = *MaskImage.FBitmap;
    // DecodePixels has already inverted a mask with a descending Decode array, JBIG2 aside, so
    // that case is left out here. A mask it widened to 32 bits is not touched.
    if (IsSMask && MaskImage.BitsPerComponent == 1 && !DecodeDescending(*MaskStream->Dictionary) && M.PixelBits() <= 8)
        M.InvertComponents();
    // Picture and mask each fill the image's square: a mask finer than the
    // picture keeps its rows and columns and the picture is stretched to
    // them (resizing knows no 24-bit rows, so it becomes 32-bit first).
    if (FBitmap->Width() < M.Width() || FBitmap->Height() < M.Height()) {
        const qint32 W = std::max(FBitmap->Width(), M.Width());
        const qint32 H = std::max(FBitmap->Height(), M.Height());
        // The two sides can come from different images: a picture of 100 by 400 and a mask of 200
        // by 300 give 200 by 400, more pixels than either, hence a new check.
        CheckPixels(W, H);
        if (FBitmap->PixelBits() != 32)
            FBitmap->Convertto32(nullptr);
        FBitmap->Resize(W, H);
    }
    FBitmap->ApplyMask(M);
    ImageBytes = FBitmap->Data();
    return true;
}

void TPDFImage::Encode(bool Masked)
{
    const std::shared_ptr<IHtImageConverter> Converter = THtDocumentConverter::Pictova();
    if (!FBitmap || FBitmap->Width() == 0) {
        ImageBytes.clear();
        return;
    }
    QByteArray Encoded;
    // JPEG has no alpha channel, so a masked bitmap must become PNG.
    if (Converter && (Masked ? Converter->EncodePNG(*FBitmap, Encoded) : Converter->EncodeJPEG(*FBitmap, Encoded)))
        ImageBytes = Encoded;
    else
        ImageBytes.clear();  // nothing a browser could show
    // From here on ImageBytes is the only result; the pixels are released.
    FBitmap.reset();
}

void TPDFImage::Prepare(quint32 FillColor)
{
    if (Prepared)
        return;
    // Set before the work, so a failed image is not tried again. The FillColor of the first call
    // also stays: later calls with another colour change nothing.
    Prepared = true;
    try {
        if (KeepsSourceBytes()) {
            ImageBytes = Stream->GetData();
            return;
        }
        DecodePixels();
        bool Masked = false;
        if (!ImageBytes.isEmpty()) {
            Masked = ApplyMasks(Resources);
            // An image masked away completely is dropped instead of being encoded as an invisible
            // picture.
            if (FBitmap && FBitmap->PixelBits() == 32 && FBitmap->Width() > 0 && IsClear(*FBitmap)) {
                ImageBytes.clear();
                FBitmap.reset();
                return;
            }
        }
        if (Decoded && FBitmap && FBitmap->Width() > 0) {
            if (IsImageMask()) {
                // A stencil has no colours of its own: it takes the fill colour, and its unpainted
                // parts need the alpha of a PNG.
                FBitmap->ApplyColorMask(FillColor);
                Masked = true;
            }
            Encode(Masked);
        } else
            ImageBytes.clear();
    } catch (const std::exception& Error) {
        // Other failures leave the image empty and let the page go on.
        if (IsFatalPDFException(Error))
            throw;
        ImageBytes.clear();
        FBitmap.reset();
    }
}

void TPDFImage::Draw(TPDFOutput& Output, TPDFProcessor& Processor)
{
    TPDFState& S = *Processor.State;
    QString Reference;
    // A stream with object number 0 has no number to build a file name from, so its data is
    // embedded in any case.
    if (Document->EmbedImages || Stream->Number == 0) {
        if (ImageBytes.isEmpty())
            return;
        Reference =
            QStringLiteral("data:") + MediaType(ImageBytes) + QStringLiteral(";base64,") + Base64EncodeRaw(ImageBytes);
    } else {
        // The fill colour is part of the name, so one stencil painted in two colours refers to two
        // files. Object 12 with colour 0x0000FF ends in 12.0000ff; the alpha bits are masked off.
        QString Name = Document->ImagePath + QString::number(Stream->Number) + u'.'
                       + QString::number(S.FillColorWithAlpha() & 0xFFFFFF, 16).rightJustified(6, u'0');
        EscapeHTMLText(Name, -1, Reference);
    }
    THtMatrixData Flip;
    // PDF draws an image into the unit square with y upwards, while the element's rows run
    // downwards. Mapping y to 1 - y turns it over inside the square; in a pattern cell y becomes
    // -y.
    Flip.Init(1, 0, 0, -1, 0, Processor.PatternCell ? 0 : 1);
    THtMatrixData M = S.CTM;
    M.Multiply(Flip);
    // A non-finite alpha counts as opaque, and the opacity style is written only when it differs
    // from 1.
    const double Alpha = std::isfinite(S.FillAlpha) ? std::clamp(S.FillAlpha, 0.0, 1.0) : 1;
    const QString Opacity = Alpha != 1 ? QStringLiteral("opacity:") + Num(Alpha) : QString();
    const bool Plain = M.Flags != mfNegativeScale && M.Flags != mfRotation;
    const TRectF Box = M.TransformRect(TRectF{0, 0, 1, 1});
    QString Element;
    if (Plain) {
        const double W = Box.Right - Box.Left, H = std::abs(Box.Bottom - Box.Top);
        // The style attribute is left open here so that the opacity can join it before the closing
        // quote.
        Element = QStringLiteral("<image x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\" style=\"width:%3px;height:%4px")
                      .arg(Num(Box.Left), Num(std::min(Box.Top, Box.Bottom)), Num(W), Num(H));
        if (!Opacity.isEmpty())
            Element += u';' + Opacity;
        Element += u'"';
    } else {
        // The unit square under the matrix; width and height also as
        // attributes for renderers that ignore the page's CSS sizes.
        Element = QStringLiteral("<image preserveAspectRatio=\"none\" width=\"1\" height=\"1\" transform=\"")
                  + M.AsString(false) + u'"';
        if (!Opacity.isEmpty())
            Element += QStringLiteral(" style=\"") + Opacity + u'"';
    }
    Element += QStringLiteral(" xlink:href=\"") + Reference + u'"';
    if (Output.HasPendingClip()) {
        const TRectF& C = Output.PendingClipBounds();
        // A rectangular clip that holds the whole image, give or take one unit, would cut nothing
        // and stays pending. With rotation, another clip shape or a box reaching outside, it has
        // to be opened, and before AddRecord so that it encloses the image.
        const bool Inside =
            Box.Left >= C.Left - 1 && Box.Top >= C.Top - 1 && Box.Right <= C.Right + 1 && Box.Bottom <= C.Bottom + 1;
        if (M.HasRotation() || !Output.PendingClipIsRect() || !Inside)
            Output.OpenPendingClip();
    }
    TPDFRec& Rec = Output.AddRecord(prkImage);
    Rec.Opening = Element;
    Rec.Closing = QStringLiteral("/>");
    // The record is measured only after its texts are set, since embedded data makes up most of a
    // large one.
    if (Output.CountsTowardLimit && Document->SizeLimit > 0)
        Output.CheckSize(TPDFOutput::RecordLength(Rec));
}
