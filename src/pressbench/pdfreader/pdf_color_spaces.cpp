#include "pressbench/pdfreader/pdf_color_spaces.h"

#include "pressbench/canvas/bitmap_data.h"
#include "pressbench/fonts/ps_processor.h"
#include "pressbench/pdfreader/pdf_file_structure.h"
#include "pressbench/pdfreader/pdf_limits.h"
#include "pressbench/pdfreader/pdf_state.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int MaxSampledInputs = 4;
constexpr int MaxSampledOutputs = 5;

quint32 Opaque(quint32 R, quint32 G, quint32 B)
{
    return 0xFF000000u | ((R & 0xFF) << 16) | ((G & 0xFF) << 8) | (B & 0xFF);
}

quint32 LowByte(double Value)
{
    return quint32(PDFRound(Value)) & 0xFF;
}

// Up to Count numbers of an array into Values; missing ones stay.
void ReadNumbers(TPDFObject* Object, double* Values, int Count)
{
    auto* Array = dynamic_cast<TPDFArray*>(ResolvePDFObject(Object));
    if (!Array)
        return;
    for (int i = 0; i < std::min(Count, Array->Count()); ++i)
        if (TPDFObject* Item = Array->GetItem(i))
            Values[i] = Item->AsNumber();
}

}  // namespace

qint64 PDFRound(double Value)
{
    if (!std::isfinite(Value))
        return 0;
    return qint64(std::nearbyint(std::clamp(Value, -9.0e15, 9.0e15)));
}

void PDFUnpackComponents(quint32 Value, double (&C)[4])
{
    for (int i = 0; i < 4; ++i)
        C[i] = double((Value >> (8 * i)) & 0xFF);
}

// ---- base

quint32 TPDFColorSpace::ColorFromArray(TPDFArray* Array) const
{
    const int N = InComponentCount();
    if (!Array || Array->Count() < N || (N != 1 && N != 3 && N != 4))
        return 0;
    quint32 Packed = 0;
    for (int i = 0; i < N; ++i) {
        TPDFObject* Item = Array->GetItem(i);
        Packed |= LowByte(Item ? Item->AsNumber() * 255 : 0) << (8 * i);
    }
    return ConvertColor(Packed);
}

THtColorSpace& TPDFColorSpace::AlternateSpace() const
{
    if (!FAlternate) {
        const int N = InComponentCount();
        if (N == 1)
            FAlternate = std::make_unique<TPDFDeviceGrayColorSpace>(Document);
        else if (N == 4)
            FAlternate = std::make_unique<TPDFDeviceCMYKColorSpace>(Document);
        else
            FAlternate = std::make_unique<TPDFDeviceRGBColorSpace>(Document);
    }
    return *FAlternate;
}

quint32 TPDFColorSpace::PackComponents(const double (&C)[4])
{
    quint32 Packed = 0;
    for (int i = 0; i < 4; ++i)
        Packed |= LowByte(C[i]) << (8 * i);
    return Packed;
}

quint32 TPDFColorSpace::ColorFromComponents(const double (&C)[4]) const
{
    return ConvertColor(PackComponents(C));
}

// ---- device spaces

quint32 TPDFDeviceGrayColorSpace::ConvertColor(quint32 c) const
{
    const quint32 G = c & 0xFF;
    return Opaque(G, G, G);
}

quint32 TPDFDeviceRGBColorSpace::ConvertColor(quint32 c) const
{
    return (c & 0xFF00FF00u) | ((c & 0xFF) << 16) | ((c >> 16) & 0xFF);
}

quint32 TPDFDeviceRGBColorSpace::ColorFromComponents(const double (&C)[4]) const
{
    quint32 Packed = LowByte(C[0]) | (LowByte(C[1]) << 8) | (LowByte(C[2]) << 16);
    Packed |= (C[3] == 0 ? 0xFFu : LowByte(C[3])) << 24;
    return ConvertColor(Packed);
}

quint32 TPDFDeviceCMYKColorSpace::ConvertColor(quint32 c) const
{
    if (c == FLastInput && FLastResult != 0)
        return FLastResult;
    FLastInput = c;
    FLastResult = THtBitmapData::CMYKToRGB(c);
    return FLastResult;
}

// ---- calibrated spaces

TPDFCalRGBColorSpace::TPDFCalRGBColorSpace(TPDFObject* Object, TPDFDocument* ADocument) : TPDFColorSpace(ADocument)
{
    auto* Dict = dynamic_cast<TPDFDictionary*>(ResolvePDFObject(Object));
    if (!Dict)
        return;
    if (TPDFObject* White = Dict->FindValue(QStringLiteral("WhitePoint"))) {
        double Given[4] = {0, 0, 0, 0};
        ReadNumbers(White, Given, 4);
        if (Given[0] != 0 || Given[1] != 0 || Given[2] != 0)
            std::copy(std::begin(Given), std::end(Given), std::begin(WhitePoint));
    }
    ReadNumbers(Dict->FindValue(QStringLiteral("BlackPoint")), BlackPoint, 4);
    if (TPDFObject* G = Dict->FindValue(QStringLiteral("Gamma"))) {
        if (dynamic_cast<TPDFArray*>(G))
            ReadNumbers(G, Gamma, 4);
        else
            Gamma[0] = G->AsNumber();
    }
    ReadNumbers(Dict->FindValue(QStringLiteral("Matrix")), Matrix, 9);
}

quint32 TPDFCalRGBColorSpace::ConvertColor(quint32 c) const
{
    const double A = std::pow(double(c & 0xFF) / 255, Gamma[0]);
    const double B = std::pow(double((c >> 8) & 0xFF) / 255, Gamma[1]);
    const double C = std::pow(double((c >> 16) & 0xFF) / 255, Gamma[2]);
    static constexpr double Identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    double X, Y, Z;
    if (std::equal(std::begin(Matrix), std::end(Matrix), std::begin(Identity))) {
        auto Linear = [](double V) { return V <= 0.04045 ? V / 12.92 : std::pow((V + 0.055) / 1.055, 2.4); };
        const double a = Linear(A), b = Linear(B), cc = Linear(C);
        double XYZ[3] = {0.4124 * a + 0.3576 * b + 0.1805 * cc, 0.2126 * a + 0.7152 * b + 0.0722 * cc,
                         0.0193 * a + 0.1192 * b + 0.9505 * cc};
        for (int i = 0; i < 3; ++i) {
            const double Span = WhitePoint[i] - BlackPoint[i];
            XYZ[i] = Span != 0 ? std::clamp((XYZ[i] - BlackPoint[i]) / Span, 0.0, 1.0) : 0;
        }
        X = XYZ[0];
        Y = XYZ[1];
        Z = XYZ[2];
    } else {
        X = Matrix[0] * A + Matrix[3] * B + Matrix[6] * C;
        Y = Matrix[1] * A + Matrix[4] * B + Matrix[7] * C;
        Z = Matrix[2] * A + Matrix[5] * B + Matrix[8] * C;
    }
    double RGB[3];
    if (WhitePoint[2] >= 1) {
        RGB[0] = 3.2406 * X - 1.5372 * Y - 0.4986 * Z;
        RGB[1] = -0.9689 * X + 1.8758 * Y + 0.0415 * Z;
        RGB[2] = 0.0557 * X - 0.2040 * Y + 1.0570 * Z;
    } else {
        RGB[0] = 3.1339 * X - 1.6170 * Y - 0.4906 * Z;
        RGB[1] = -0.9785 * X + 1.9160 * Y + 0.0333 * Z;
        RGB[2] = 0.0720 * X - 0.2290 * Y + 1.4057 * Z;
    }
    quint32 Out[3];
    for (int i = 0; i < 3; ++i) {
        const double V = std::isfinite(RGB[i]) ? LinearToSRGB(RGB[i]) : 0;
        Out[i] = quint32(std::trunc(V * 255 + 0.5));
    }
    return Opaque(Out[0], Out[1], Out[2]);
}

quint32 TPDFCalGrayColorSpace::ConvertColor(quint32 c) const
{
    const double G = double(c & 0xFF) / 255;
    const double Y = BlackPoint[1] + std::pow(G, Gamma[0]) * (WhitePoint[1] - BlackPoint[1]);
    const double L = 116 * std::cbrt(Y) - 16;
    // A white point above 1 would pass 255; such values stay white.
    const quint32 Gray = quint32(std::clamp<qint64>(PDFRound(L * 2.5), 0, 255));
    return Opaque(Gray, Gray, Gray);
}

// ---- ICC-based

TPDFICCColorSpace::TPDFICCColorSpace(TPDFObject* Stream, TPDFDocument* ADocument) : TPDFColorSpace(ADocument)
{
    if (auto* S = dynamic_cast<TPDFStreamObject*>(ResolvePDFObject(Stream)))
        if (TPDFObject* Count = S->Dictionary->FindValue(QStringLiteral("N")))
            N = int(std::clamp<qint64>(PDFRound(Count->AsNumber()), 1, 4));
}

quint32 TPDFICCColorSpace::ConvertColor(quint32 c) const
{
    if (N == 3)
        return (c & 0xFF00FF00u) | ((c & 0xFF) << 16) | ((c >> 16) & 0xFF);
    return AlternateSpace().ConvertColor(c);
}

bool TPDFICCColorSpace::IsIdentity() const
{
    return AlternateSpace().IsIdentity();
}

// ---- Indexed

TPDFIndexedColorSpace::TPDFIndexedColorSpace(TPDFArray* Array, TPDFDocument* ADocument) : TPDFColorSpace(ADocument)
{
    TPDFObject* BaseObject = Array ? Array->GetItem(1) : nullptr;
    if (BaseObject)
        BaseName = BaseObject->AsString();
    Base = ADocument->CreateColorSpace(BaseObject, 1);
    QByteArray Lookup;
    TPDFObject* LookupObject = Array ? Array->GetItem(3) : nullptr;
    if (auto* Stream = dynamic_cast<TPDFStreamObject*>(LookupObject))
        Lookup = Stream->GetData();
    else if (dynamic_cast<TPDFStringObject*>(LookupObject) || dynamic_cast<TPDFHexString*>(LookupObject))
        Lookup = LookupObject->AsBytes();
    const int N = Base->InComponentCount();
    const auto* Bytes = reinterpret_cast<const quint8*>(Lookup.constData());
    const qsizetype Entries = N > 0 ? std::min<qsizetype>(Lookup.size() / N, 65536) : 0;
    Palette.assign(std::size_t(Entries), 0);
    for (qsizetype i = 0; i < Entries; ++i) {
        const quint8* P = Bytes + i * N;
        if (N == 3)
            Palette[std::size_t(i)] = Opaque(P[0], P[1], P[2]);
        else if (N == 1)
            Palette[std::size_t(i)] = Base->ConvertColor(0xFF000000u | P[0] | (P[0] << 8) | (P[0] << 16));
        else if (N == 4)
            Palette[std::size_t(i)] = Base->ConvertColor(quint32(P[0]) | (quint32(P[1]) << 8) | (quint32(P[2]) << 16)
                                                         | (quint32(P[3]) << 24));
    }
    if (Palette.size() < 256)
        Palette.resize(256, Palette.empty() ? 0 : Palette[0]);
}

quint32 TPDFIndexedColorSpace::ConvertColor(quint32 c) const
{
    return Palette[c & 0xFF];
}

qint32 TPDFIndexedColorSpace::OutComponentCount() const
{
    return Base->OutComponentCount();
}

bool TPDFIndexedColorSpace::Convert8to32(const uchar* SourceData, quint32* DestData, qint32 SourceWidth,
                                         qint32 SourceHeight, qint32 SourceStride) const
{
    for (qint32 y = 0; y < SourceHeight; ++y) {
        const uchar* Row = SourceData + qint64(y) * SourceStride;
        quint32* Dest = DestData + qint64(y) * SourceWidth;
        for (qint32 x = 0; x < SourceWidth; ++x)
            Dest[x] = Palette[Row[x]];
    }
    return true;
}

// ---- tint transforms

TPDFTintColorSpace::~TPDFTintColorSpace() = default;

void TPDFTintColorSpace::LoadTintTransform(TPDFObject* Function)
{
    TintFunction = ResolvePDFObject(Function);
    auto* Stream = dynamic_cast<TPDFStreamObject*>(TintFunction);
    if (!Stream)
        return;
    FSamples = Stream->GetData();
    TPDFDictionary& Dict = *Stream->Dictionary;
    if (Dict.GetString(QStringLiteral("FunctionType")) == u"4") {
        FCalculator = std::make_unique<TPSProcessor>(FSamples);
        FCalculator->CalculatorMode = true;
        FCalculator->Execute();
        if (FCalculator->Stack().Count() > 0)
            FProcedure = FCalculator->Stack().Pop();
    }
    if (auto* R = dynamic_cast<TPDFArray*>(Dict.FindValue(QStringLiteral("Range"))))
        for (int i = 0; i + 1 < R->Count(); i += 2) {
            TPDFObject* Lo = R->GetItem(i);
            TPDFObject* Hi = R->GetItem(i + 1);
            Range.emplace_back(Lo ? Lo->AsNumber() : 0, Hi ? Hi->AsNumber() : 0);
        }
    if (auto* D = dynamic_cast<TPDFArray*>(Dict.FindValue(QStringLiteral("Domain"))))
        InputCount = D->Count() / 2;
}

quint32 TPDFTintColorSpace::RunCalculator(const double (&C)[4]) const
{
    TPSStack& Stack = FCalculator->Stack();
    FCalculator->ClearStack();
    const int N = InputCount > 0 ? std::min(InputCount, 4)
                                 : std::clamp(std::max(int(Range.size()) - 1, InputCount - 1) + 1, 1, 4);
    for (int i = 0; i < N; ++i)
        Stack.SetNumber(psiNumber, C[i] / 255);
    FCalculator->ExecuteProc(FProcedure);
    const int Left = Stack.Count();
    if (Left == 1) {
        const quint32 G = LowByte(Stack.Item(0)->GetNumber() * 255);
        return Opaque(G, G, G);
    }
    if (Left == 3)
        return Opaque(LowByte(Stack.Item(0)->GetNumber() * 255), LowByte(Stack.Item(1)->GetNumber() * 255),
                      LowByte(Stack.Item(2)->GetNumber() * 255));
    const double K = Stack.Pop()->GetNumber();
    const double Y = Stack.Pop()->GetNumber();
    const double M = Stack.Pop()->GetNumber();
    const double Cy = Stack.Pop()->GetNumber();
    return THtBitmapData::CMYKToRGB(LowByte(Cy * 255) | (LowByte(M * 255) << 8) | (LowByte(Y * 255) << 16)
                                    | (LowByte(K * 255) << 24));
}

quint32 TPDFTintColorSpace::RunSampled(const double (&C)[4]) const
{
    auto* Sizes = dynamic_cast<TPDFArray*>(
        static_cast<TPDFStreamObject*>(TintFunction)->Dictionary->FindValue(QStringLiteral("Size")));
    const int K = Sizes ? std::min(Sizes->Count(), MaxSampledInputs) : 0;
    const int M = std::min(int(Range.size()), MaxSampledOutputs);
    if (K == 0 || M == 0)
        return 0;
    qint64 Size[MaxSampledInputs], Stride[MaxSampledInputs], Floor[MaxSampledInputs];
    double Frac[MaxSampledInputs];
    qint64 Total = 1;
    for (int i = 0; i < K; ++i) {
        TPDFObject* Item = Sizes->GetItem(i);
        Size[i] = std::clamp<qint64>(Item ? PDFRound(Item->AsNumber()) : 0, 1, 1 << 24);
        Stride[i] = Total;
        Total *= Size[i];
        if (Total > (qint64(1) << 40))
            return 0;
        const double X = std::clamp(double(Size[i] - 1) * C[i] / 255, 0.0, double(Size[i] - 1));
        Floor[i] = qint64(std::trunc(X));
        Frac[i] = X - double(Floor[i]);
    }
    double Out[MaxSampledOutputs] = {0, 0, 0, 0, 0};
    const auto* Bytes = reinterpret_cast<const quint8*>(FSamples.constData());
    for (int Corner = 0; Corner < (1 << K); ++Corner) {
        double Weight = 1;
        qint64 Index = 0;
        for (int i = 0; i < K; ++i) {
            const bool Upper = (Corner >> i) & 1;
            Weight *= Upper ? Frac[i] : 1 - Frac[i];
            Index += (Floor[i] + (Upper ? 1 : 0)) * Stride[i];
        }
        if (Weight <= 0)
            continue;
        for (int j = 0; j < M; ++j) {
            const qint64 At = Index * M + j;
            Out[j] += Weight * (At >= 0 && At < FSamples.size() ? Bytes[At] : 0);
        }
    }
    return Opaque(LowByte(Out[0]), LowByte(Out[1]), LowByte(Out[2]));
}

quint32 TPDFTintColorSpace::TintToRGB(const double (&C)[4]) const
{
    if (FLastResult != 0 && std::equal(std::begin(C), std::end(C), std::begin(FLastInput)))
        return FLastResult;
    std::copy(std::begin(C), std::end(C), std::begin(FLastInput));
    quint32 Result = 0;
    if (auto* Stream = dynamic_cast<TPDFStreamObject*>(TintFunction)) {
        if (FProcedure)
            Result = RunCalculator(C);
        else if (Stream->Dictionary->GetString(QStringLiteral("FunctionType")) == u"0")
            Result = RunSampled(C);
    } else if (auto* Dict = dynamic_cast<TPDFDictionary*>(TintFunction)) {
        auto* C1 = dynamic_cast<TPDFArray*>(Dict->FindValue(QStringLiteral("C1")));
        const double T = C[0];
        auto Term = [&](int i) {
            TPDFObject* Item = C1->GetItem(i);
            return LowByte((Item ? Item->AsNumber() : 0) * T);
        };
        if (C1 && C1->Count() == 4)
            Result = THtBitmapData::CMYKToRGB(Term(0) | (Term(1) << 8) | (Term(2) << 16) | (Term(3) << 24));
        else if (C1 && C1->Count() == 3)
            Result = Opaque(Term(0), Term(1), Term(2));
    }
    FLastResult = Result;
    return Result;
}

TPDFSeparationColorSpace::TPDFSeparationColorSpace(TPDFArray* Array, TPDFDocument* ADocument)
    : TPDFTintColorSpace(ADocument)
{
    if (!Array)
        return;
    if (TPDFObject* Name = Array->GetItem(1))
        Colorant = Name->AsString();
    if (Array->Count() > 3)
        LoadTintTransform(Array->GetItem(3));
}

quint32 TPDFSeparationColorSpace::ConvertColor(quint32 c) const
{
    if (c == FLastInput && FLastResult != 0)
        return FLastResult;
    double C[4];
    PDFUnpackComponents(c, C);
    FLastInput = c;
    FLastResult = HasTintTransform() ? TintToRGB(C) : c;
    return FLastResult;
}

TPDFDeviceNColorSpace::TPDFDeviceNColorSpace(TPDFArray* Array, TPDFDocument* ADocument) : TPDFTintColorSpace(ADocument)
{
    if (!Array)
        return;
    if (auto* List = dynamic_cast<TPDFArray*>(Array->GetItem(1)))
        for (int i = 0; i < List->Count(); ++i) {
            TPDFObject* Item = List->GetItem(i);
            const QString Name = Item ? Item->AsString().toLower() : QString();
            Names.append(Name);
            Shifts.push_back(Name == u"magenta" ? 8 : Name == u"yellow" ? 16 : Name == u"black" ? 24 : 0);
        }
    if (Array->Count() >= 4)
        LoadTintTransform(Array->GetItem(3));
}

quint32 TPDFDeviceNColorSpace::ConvertColor(quint32 c) const
{
    double C[4];
    PDFUnpackComponents(c, C);
    return ColorFromComponents(C);
}

quint32 TPDFDeviceNColorSpace::ColorFromComponents(const double (&C)[4]) const
{
    if (HasTintTransform())
        return TintToRGB(C);
    quint32 CMYK = 0;
    for (std::size_t i = 0; i < std::min<std::size_t>(Shifts.size(), 4); ++i)
        CMYK |= LowByte(C[i]) << Shifts[i];
    return THtBitmapData::CMYKToRGB(CMYK);
}

// ---- the factory

std::unique_ptr<TPDFColorSpace> TPDFDocument::CreateColorSpace(TPDFObject* Object, int DefaultKind)
{
    Object = ResolvePDFObject(Object);
    auto ByName = [this](const QString& Name) -> std::unique_ptr<TPDFColorSpace> {
        if (Name == u"ICCBased")
            return std::make_unique<TPDFICCColorSpace>(nullptr, this);
        if (Name == u"DeviceGray")
            return std::make_unique<TPDFDeviceGrayColorSpace>(this);
        if (Name == u"DeviceCMYK")
            return std::make_unique<TPDFDeviceCMYKColorSpace>(this);
        if (Name == u"Pattern")
            return std::make_unique<TPDFPatternColorSpace>(this);
        return std::make_unique<TPDFDeviceRGBColorSpace>(this);
    };
    if (!Object) {
        switch (DefaultKind) {
        case pskGray: return ByName(QStringLiteral("DeviceGray"));
        case pskCMYK: return ByName(QStringLiteral("DeviceCMYK"));
        case pskPattern: return ByName(QStringLiteral("Pattern"));
        default: return ByName(QString());
        }
    }
    if (auto* Array = dynamic_cast<TPDFArray*>(Object)) {
        TPDFObject* First = Array->GetItem(0);
        const QString Family = First ? First->AsString() : QString();
        if (Family == u"ICCBased")
            return std::make_unique<TPDFICCColorSpace>(Array->Count() >= 2 ? Array->GetItem(1) : nullptr, this);
        if (Family == u"Separation")
            return std::make_unique<TPDFSeparationColorSpace>(Array, this);
        if (Family == u"Indexed") {
            // An Indexed space whose base is itself Indexed (or loops back) is refused.
            if (FIndexedDepth >= 2)
                return ByName(QString());
            ++FIndexedDepth;
            struct TLeave
            {
                int& Depth;
                ~TLeave() { --Depth; }
            } Leave{FIndexedDepth};
            return std::make_unique<TPDFIndexedColorSpace>(Array, this);
        }
        if (Family == u"Pattern")
            return std::make_unique<TPDFPatternColorSpace>(this);
        if (Family == u"CalRGB")
            return std::make_unique<TPDFCalRGBColorSpace>(Array->GetItem(1), this);
        if (Family == u"CalGray")
            return std::make_unique<TPDFCalGrayColorSpace>(Array->GetItem(1), this);
        if (Family == u"DeviceN" && dynamic_cast<TPDFArray*>(Array->GetItem(1)))
            return std::make_unique<TPDFDeviceNColorSpace>(Array, this);
        return ByName(QString());
    }
    if (auto* Name = dynamic_cast<TPDFNameObject*>(Object))
        return ByName(Name->Text);
    return ByName(QString());
}
