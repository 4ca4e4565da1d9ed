// The processor's handlers that bring content from outside the operator
// stream: form and image XObjects (Do), inline images (BI) and shadings (sh).

#include "pressbench/office/base/office_exceptions.h"
#include "pressbench/pdfreader/pdf_color_spaces.h"
#include "pressbench/pdfreader/pdf_diagnostics.h"
#include "pressbench/pdfreader/pdf_file_structure.h"
#include "pressbench/pdfreader/pdf_images.h"
#include "pressbench/pdfreader/pdf_limits.h"
#include "pressbench/pdfreader/pdf_output.h"
#include "pressbench/pdfreader/pdf_processor.h"

#include <algorithm>

namespace {

QString ExpandInlineKey(const QString& Key)
{
    static const char* const Keys[][2] = {{"BPC", "BitsPerComponent"},
                                          {"CS", "ColorSpace"},
                                          {"D", "Decode"},
                                          {"DP", "DecodeParms"},
                                          {"F", "Filter"},
                                          {"W", "Width"},
                                          {"H", "Height"},
                                          {"IM", "ImageMask"},
                                          {"I", "Interpolate"}};
    for (const auto& Row : Keys)
        if (Key == QLatin1String(Row[0]))
            return QString::fromLatin1(Row[1]);
    return Key;
}

void ExpandInlineValue(TPDFObject* Value)
{
    static const char* const Names[][2] = {
        {"G", "DeviceGray"},       {"RGB", "DeviceRGB"},      {"CMYK", "DeviceCMYK"}, {"I", "Indexed"},
        {"AHx", "ASCIIHexDecode"}, {"A85", "ASCII85Decode"},  {"LZW", "LZWDecode"},   {"Fl", "FlateDecode"},
        {"RL", "RunLengthDecode"}, {"CCF", "CCITTFaxDecode"}, {"DCT", "DCTDecode"}};
    if (auto* Name = dynamic_cast<TPDFNameObject*>(Value)) {
        for (const auto& Row : Names)
            if (Name->Text == QLatin1String(Row[0])) {
                Name->Text = QString::fromLatin1(Row[1]);
                break;
            }
    } else if (auto* Array = dynamic_cast<TPDFArray*>(Value)) {
        for (int i = 0; i < Array->Count(); ++i)
            ExpandInlineValue(Array->RawItem(i));
    }
}

bool IsLineEnd(char C)
{
    return C == '\n' || C == '\r';
}

// The inline image after BI: its entries into Dict (when given) and its
// data; the tokenizer continues after EI. False when the tokens end before ID.
bool ReadInlineImage(TPDFTokenizer& T, TPDFDocument* Document, TPDFDictionary* Dict, QByteArray& Data)
{
    static constexpr quint32 ID = PDFKeywordCode("ID");
    if (!T.Next())
        return false;
    for (;;) {
        TPDFToken& Key = T.Current();
        if (Key.Kind == pdfKeyword && Key.Code == ID)
            break;
        if (Key.Kind != pdfName) {
            if (!T.Next())
                return false;
            continue;
        }
        const QString Name = ExpandInlineKey(PDFTokenToString(T, Key));
        T.KeepCurrentOnly();
        if (!T.Next())
            return false;
        TPDFObjectPtr Value = ReadPDFObject(T, Document);
        if (T.AtEnd)
            return false;
        if (Dict && Value) {
            ExpandInlineValue(Value.get());
            Dict->SetValue(Name, std::move(Value));
        }
    }
    const QByteArray& Bytes = T.Data;
    qsizetype Pos = T.Cur;
    if (Pos < T.DataEnd && Bytes[Pos] == '\r' && Pos + 1 < T.DataEnd && Bytes[Pos + 1] == '\n')
        Pos += 2;
    else if (Pos < T.DataEnd
             && (Bytes[Pos] == '\t' || Bytes[Pos] == '\n' || Bytes[Pos] == '\f' || Bytes[Pos] == ' '
                 || Bytes[Pos] == '\r'))
        ++Pos;
    qsizetype End = T.DataEnd, Resume = T.DataEnd;
    for (qsizetype At = Bytes.indexOf("EI", Pos); At >= 0 && At + 1 < T.DataEnd; At = Bytes.indexOf("EI", At + 1)) {
        if (At <= Pos || !IsLineEnd(Bytes[At - 1]))
            continue;
        if (At + 2 < T.DataEnd && !IsLineEnd(Bytes[At + 2]) && Bytes[At + 2] != ' ')
            continue;
        End = Bytes[At - 1] == '\r' ? At : At - 1;
        Resume = At + 2;
        break;
    }
    Data = Bytes.mid(Pos, std::max<qsizetype>(End - Pos, 0));
    T.Cur = std::min(Resume, T.DataEnd);
    T.TokenCount = 0;
    return true;
}

quint32 PackBytes(const QByteArray& Data, qsizetype From, int Count)
{
    quint32 V = Count == 3 ? 0xFF000000u : 0;
    for (int i = 0; i < Count; ++i)
        V |= quint32(quint8(Data[From + i])) << (8 * i);
    return V;
}

void ComponentsOf(TPDFArray* Array, double Default, double (&C)[4])
{
    for (int i = 0; i < 4; ++i)
        C[i] = 0;
    if (!Array) {
        C[0] = Default * 255;
        return;
    }
    for (int i = 0; i < std::min(Array->Count(), 4); ++i) {
        TPDFObject* Item = Array->GetItem(i);
        C[i] = (Item ? Item->AsNumber() : 0) * 255;
    }
}

}  // namespace

void ShadingFunctionColors(TPDFObject* Function, const TPDFColorSpace& Space, quint32& StartColor, quint32& EndColor)
{
    StartColor = EndColor = 0;
    Function = ResolvePDFObject(Function);
    if (auto* Stream = dynamic_cast<TPDFStreamObject*>(Function)) {
        const QByteArray Data = Stream->GetData();
        if (Data.size() > 5) {
            const int N = Space.InComponentCount();
            if (N == 3 || N == 4) {
                StartColor = Space.ConvertColor(PackBytes(Data, 0, N));
                EndColor = Space.ConvertColor(PackBytes(Data, Data.size() - N, N));
            }
            return;
        }
    }
    TPDFDictionary* Dict = dynamic_cast<TPDFDictionary*>(Function);
    if (auto* Stream = dynamic_cast<TPDFStreamObject*>(Function))
        Dict = Stream->Dictionary.get();
    if (!Dict || Dict->GetNumber(QStringLiteral("FunctionType"), -1) != 2)
        return;
    double C[4];
    ComponentsOf(dynamic_cast<TPDFArray*>(Dict->FindValue(QStringLiteral("C0"))), 0, C);
    StartColor = Space.ColorFromComponents(C);
    ComponentsOf(dynamic_cast<TPDFArray*>(Dict->FindValue(QStringLiteral("C1"))), 1, C);
    EndColor = Space.ColorFromComponents(C);
}

void TPDFProcessor::DoXObject()
{
    auto* Stream = dynamic_cast<TPDFStreamObject*>(Resource(QStringLiteral("XObject"), Name(-1)));
    if (!Stream)
        return;
    if (Stream->Dictionary->GetString(QStringLiteral("Subtype")) == u"Form") {
        DrawForm(*Stream);
        return;
    }
    if (!ImagesEnabled() || !Output)
        return;
    std::unique_ptr<TPDFImage>& Image = Document->Images[Stream];
    if (!Image) {
        try {
            Stream->EnsureDecoded();
            Image = std::make_unique<TPDFImage>(Stream, Resources);
            if (Document->EmbedImages || Stream->Number == 0)
                Image->Prepare(State->FillColorWithAlpha());
        } catch (const std::exception& Error) {
            if (IsFatalPDFException(Error))
                throw;
            Image.reset();
            Document->Images.erase(Stream);
            return;
        }
    }
    Image->Draw(*Output, *this);
}

void TPDFProcessor::DrawForm(TPDFStreamObject& Form)
{
    if (!Output)
        return;
    auto& Stack = Output->StreamStack;
    if (std::find(Stack.begin(), Stack.end(), &Form) != Stack.end()
        || int(Stack.size()) >= PDFReaderLimits().MaxFormDepth) {
        ReportPDFPageDiagnostic(Document, Page,
                                [] { return QStringLiteral("a form paints itself or nests too deep: skipped"); });
        return;
    }
    if (State->BlendMode == u"Darken")
        return;
    THtMatrixData Matrix = State->CTM;
    if (auto* M = dynamic_cast<TPDFArray*>(Form.Dictionary->FindValue(QStringLiteral("Matrix")));
        M && M->Count() >= 6) {
        THtMatrixData FormMatrix = M->AsMatrix();
        FormMatrix.UpdateFlags();
        Matrix.Multiply(FormMatrix);
        ClampPDFMatrix(Matrix);
    }
    auto* FormResources = dynamic_cast<TPDFDictionary*>(Form.Dictionary->FindValue(QStringLiteral("Resources")));
    TPDFProcessor Nested(Form.GetData(), Output, FormResources ? FormResources : Resources, Page, Document);
    Nested.State->Assign(*State);
    Nested.PatternCell = PatternCell;
    Stack.push_back(&Form);
    struct TPop
    {
        std::vector<const TPDFStreamObject*>& Stack;
        ~TPop() { Stack.pop_back(); }
    } Pop{Stack};
    Nested.Run(Matrix);
}

void TPDFProcessor::InlineImage()
{
    auto Dict = std::make_unique<TPDFDictionary>(Document);
    TPDFDictionary* Entries = Dict.get();
    QByteArray Data;
    if (!ReadInlineImage(Tokenizer, Document, Entries, Data))
        return;
    if (!ImagesEnabled() || !Output)
        return;
    try {
        TPDFStreamObject Stream(Document, std::move(Dict));
        Stream.Data = Data;
        Stream.Decode();
        TPDFImage Image(&Stream, Resources);
        if (Stream.Data.isEmpty() || Image.KeepsSourceBytes()) {
            Image.ImageBytes = Stream.Data;
        } else {
            Image.DecodePixels();
            Image.ApplyMasks(Resources);
            if (Image.Decoded && !Image.ImageBytes.isEmpty() && Image.Bitmap().Width() > 0) {
                if (Image.IsImageMask())
                    Image.Bitmap().ApplyColorMask(State->FillColorWithAlpha());
                Image.Encode(true);
            } else
                Image.ImageBytes.clear();
        }
        Image.Draw(*Output, *this);
    } catch (const std::exception& Error) {
        if (IsFatalPDFException(Error))
            throw;
        ReportPDFPageDiagnostic(Document, Page, [&Error] {
            return QStringLiteral("an inline image is skipped (%1)").arg(PDFExceptionText(Error));
        });
    }
}

void TPDFProcessor::SkipInlineImage()
{
    QByteArray Data;
    ReadInlineImage(Tokenizer, Document, nullptr, Data);
}

void TPDFProcessor::PaintShading()
{
    if (!ImagesEnabled() || !Resources)
        return;
    TPDFObject* Entry = Resource(QStringLiteral("Shading"), Name(-1));
    TPDFDictionary* Shading = dynamic_cast<TPDFDictionary*>(Entry);
    if (auto* Stream = dynamic_cast<TPDFStreamObject*>(Entry))
        Shading = Stream->Dictionary.get();
    if (Shading)
        AxialShading(*Shading, ClipPath, nullptr);
}
