#include "pressbench/pdfreader/pdf_processor.h"

#include "pressbench/canvas/conversion_report.h"
#include "pressbench/canvas/svg_writer.h"
#include "pressbench/css/style_indexer.h"
#include "pressbench/dom/colour_text.h"
#include "pressbench/pdfreader/pdf_color_spaces.h"
#include "pressbench/pdfreader/pdf_diagnostics.h"
#include "pressbench/pdfreader/pdf_document_html.h"
#include "pressbench/pdfreader/pdf_file_structure.h"
#include "pressbench/pdfreader/pdf_limits.h"
#include "pressbench/pdfreader/pdf_output.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <unordered_map>

namespace {

struct TCommandRec
{
    QString Name;
    TPDFOperatorHandler Handler;
};

std::unordered_map<quint32, TCommandRec>& OperatorTable()
{
    static std::unordered_map<quint32, TCommandRec> Table(511);
    return Table;
}

std::once_flag TableOnce;

quint8 ClampByte(double Value)
{
    if (!std::isfinite(Value))
        return 0;
    return quint8(std::clamp(Value, 0.0, 255.0));
}

quint32 OpaqueRGB(quint8 R, quint8 G, quint8 B)
{
    return 0xFF000000u | (quint32(R) << 16) | (quint32(G) << 8) | B;
}

quint8 SpaceKindOf(const QString& Family)
{
    if (Family == u"DeviceRGB")
        return pskRGB;
    if (Family == u"DeviceGray")
        return pskGray;
    if (Family == u"DeviceCMYK")
        return pskCMYK;
    if (Family == u"Pattern")
        return pskPattern;
    return pskOther;
}

// The CSS names of the PDF blend modes; others are not written.
QString CSSBlendMode(const QString& Mode)
{
    static const char* const Names[][2] = {
        {"Multiply", "multiply"},     {"Screen", "screen"},        {"Overlay", "overlay"},
        {"Darken", "darken"},         {"Lighten", "lighten"},      {"ColorDodge", "color-dodge"},
        {"ColorBurn", "color-burn"},  {"HardLight", "hard-light"}, {"SoftLight", "soft-light"},
        {"Difference", "difference"}, {"Exclusion", "exclusion"},  {"Hue", "hue"},
        {"Saturation", "saturation"}, {"Color", "color"},          {"Luminosity", "luminosity"}};
    for (const auto& Row : Names)
        if (Mode == QLatin1String(Row[0]))
            return QString::fromLatin1(Row[1]);
    return QString();
}

void BuildOperatorTable()
{
    using P = TPDFProcessor;
    auto Nothing = [](P&) {};
    RegisterPDFOperator("q", [](P& p) { p.SaveState(); });
    RegisterPDFOperator("Q", [](P& p) { p.RestoreState(); });
    RegisterPDFOperator("m", [](P& p) {
        if (p.OperandCount() < 2)
            return;
        const float Scale = std::max(p.State->TextMatrix.Matrix.XScale(), 0.01f);
        p.CurrentPath.Tolerance = 0.04f / Scale;
        p.CurrentPath.MoveTo(float(p.Number(-2)), float(p.Number(-1)));
    });
    RegisterPDFOperator("l", [](P& p) {
        if (p.OperandCount() >= 2)
            p.CurrentPath.LineTo(float(p.Number(-2)), float(p.Number(-1)));
    });
    auto Curve = [](P& p) {
        if (!p.ImagesEnabled())
            return;
        const quint32 Code = p.Tokenizer.TokenAt(0).Code;
        TPointF Points[3];
        if (Code == 'c') {
            for (int i = 0; i < 3; ++i)
                Points[i] = {float(p.Number(-6 + 2 * i)), float(p.Number(-5 + 2 * i))};
        } else if (Code == 'v') {
            Points[0] = p.CurrentPath.LastPoint();
            Points[1] = {float(p.Number(-4)), float(p.Number(-3))};
            Points[2] = {float(p.Number(-2)), float(p.Number(-1))};
        } else {
            Points[0] = {float(p.Number(-4)), float(p.Number(-3))};
            Points[1] = Points[2] = {float(p.Number(-2)), float(p.Number(-1))};
        }
        p.CurrentPath.AddBeziers(Points);
    };
    RegisterPDFOperator("c", Curve);
    RegisterPDFOperator("v", Curve);
    RegisterPDFOperator("y", Curve);
    RegisterPDFOperator("h", [](P& p) { p.CurrentPath.CloseFigure(); });
    RegisterPDFOperator("re", [](P& p) {
        if (p.ImagesEnabled())
            p.CurrentPath.AddRectangle(float(p.Number(-4)), float(p.Number(-3)), float(p.Number(-2)),
                                       float(p.Number(-1)));
    });
    RegisterPDFOperator("s", [](P& p) { p.StrokePath(true); });
    RegisterPDFOperator("S", [](P& p) { p.StrokePath(false); });
    auto Fill = [](P& p) { p.PaintPath(true, false, false, false, false); };
    RegisterPDFOperator("f", Fill);
    RegisterPDFOperator("F", Fill);
    RegisterPDFOperator("f*", [](P& p) { p.PaintPath(true, false, false, true, false); });
    RegisterPDFOperator("n", [](P& p) { p.CurrentPath.Clear(); });
    RegisterPDFOperator("sh", [](P& p) { p.PaintShading(); });
    auto CloseFillStroke = [](P& p) { p.PaintPath(true, true, true, p.OperatorText() == u"b*", false); };
    RegisterPDFOperator("b", CloseFillStroke);
    RegisterPDFOperator("b*", CloseFillStroke);
    auto FillStroke = [](P& p) {
        const bool EvenOdd = p.OperatorText() == u"B*";
        p.PaintPath(true, true, false, EvenOdd, EvenOdd);
    };
    RegisterPDFOperator("B", FillStroke);
    RegisterPDFOperator("B*", FillStroke);
    auto Clip = [](P& p) { p.SetClip(p.OperatorText() == u"W*"); };
    RegisterPDFOperator("W*", Clip);
    RegisterPDFOperator("W", Clip);
    RegisterPDFOperator("cm", [](P& p) {
        THtMatrixData M;
        M.Init(float(p.Number(-6)), float(p.Number(-5)), float(p.Number(-4)), float(p.Number(-3)), float(p.Number(-2)),
               float(p.Number(-1)));
        if (M.Flags != mfIdentity) {
            p.State->CTM.Multiply(M);
            ClampPDFMatrix(p.State->CTM);
        }
    });
    auto Text = [](P& p) { p.TextOperator(p.Tokenizer.TokenAt(0).Code); };
    for (const char* Name : {"Tm", "Tc", "TL", "Tz", "Tw", "T*"})
        RegisterPDFOperator(Name, Text);
    RegisterPDFOperator("Do", [](P& p) { p.DoXObject(); });
    for (const char* Name : {"Td", "TD", "Tf"})
        RegisterPDFOperator(Name, Text);
    RegisterPDFOperator("RG", [](P& p) {
        p.State->StrokeColor =
            OpaqueRGB(ClampByte(std::trunc(p.Number(-3) * 255)), ClampByte(std::trunc(p.Number(-2) * 255)),
                      ClampByte(std::trunc(p.Number(-1) * 255)));
        p.State->StrokeSpaceKind = pskRGB;
        p.State->StrokeSpace = nullptr;
    });
    RegisterPDFOperator("rg", [](P& p) {
        const quint32 Color =
            OpaqueRGB(ClampByte(std::nearbyint(p.Number(-3) * 255)), ClampByte(std::nearbyint(p.Number(-2) * 255)),
                      ClampByte(std::nearbyint(p.Number(-1) * 255)));
        p.StyleChanged = p.StyleChanged || Color != p.State->FillColor;
        p.State->FillColor = Color;
        p.State->FillSpaceKind = pskRGB;
        p.State->FillSpace = nullptr;
    });
    RegisterPDFOperator("K", [](P& p) {
        p.State->StrokeSpaceKind = pskCMYK;
        p.State->StrokeSpace = nullptr;
        p.State->StrokeColor = p.StrokeColorFromOperands();
    });
    RegisterPDFOperator("k", [](P& p) {
        p.State->FillSpaceKind = pskCMYK;
        p.State->FillSpace = nullptr;
        const quint32 Color = p.FillColorFromOperands();
        p.StyleChanged = p.StyleChanged || Color != p.State->FillColor;
        p.State->FillColor = Color;
    });
    RegisterPDFOperator("G", [](P& p) {
        const quint8 V = ClampByte(std::trunc(p.Number(-1) * 255));
        p.State->StrokeColor = OpaqueRGB(V, V, V);
        p.State->StrokeSpaceKind = pskGray;
        p.State->StrokeSpace = nullptr;
    });
    RegisterPDFOperator("g", [](P& p) {
        const quint8 V = ClampByte(std::nearbyint(p.Number(-1) * 255));
        const quint32 Color = OpaqueRGB(V, V, V);
        p.StyleChanged = p.StyleChanged || Color != p.State->FillColor;
        p.State->FillColor = Color;
        p.State->FillSpaceKind = pskGray;
        p.State->FillSpace = nullptr;
    });
    auto StrokeColor = [](P& p) { p.State->StrokeColor = p.StrokeColorFromOperands(); };
    auto FillColor = [](P& p) {
        const quint32 Color = p.FillColorFromOperands();
        p.StyleChanged = p.StyleChanged || Color != p.State->FillColor;
        p.State->FillColor = Color;
    };
    RegisterPDFOperator("SC", StrokeColor);
    RegisterPDFOperator("sc", FillColor);
    RegisterPDFOperator("SCN", StrokeColor);
    RegisterPDFOperator("scn", FillColor);
    RegisterPDFOperator("CS", [](P& p) {
        p.State->StrokeSpace = nullptr;
        p.State->StrokeSpaceKind = SpaceKindOf(p.SpaceByName(p.Name(-1), false));
    });
    RegisterPDFOperator("cs", [](P& p) {
        p.State->FillSpace = nullptr;
        p.State->FillSpaceKind = SpaceKindOf(p.SpaceByName(p.Name(-1), true));
    });
    RegisterPDFOperator("BT", Text);
    RegisterPDFOperator("ET", Nothing);
    RegisterPDFOperator("BI", [](P& p) { p.InlineImage(); });
    RegisterPDFOperator("gs", [](P& p) { p.ApplyExtGState(); });
    RegisterPDFOperator("Lang", Nothing);
    RegisterPDFOperator("ActualText", Nothing);
    RegisterPDFOperator("d", [](P& p) { p.SetDash(); });
    for (const char* Name : {"Tj", "TJ", "'", "\""})
        RegisterPDFOperator(Name, Text);
    RegisterPDFOperator("w", [](P& p) {
        const double W = p.Number(-1);
        p.State->LineWidth = std::isfinite(W) ? std::max(W, 0.1) : 1;
    });
    for (const char* Name : {"j", "J", "M", "i"})
        RegisterPDFOperator(Name, Nothing);
    RegisterPDFOperator("Tr", Text);
    RegisterPDFOperator("MP", Nothing);
    RegisterPDFOperator("DP", Nothing);
    RegisterPDFOperator("BMC", [](P& p) { p.BeginMarkedContent(false); });
    RegisterPDFOperator("BDC", [](P& p) { p.BeginMarkedContent(true); });
    RegisterPDFOperator("EMC", [](P& p) { p.EndMarkedContent(); });
    RegisterPDFOperator("BX", [](P& p) { ++p.CompatibilityDepth; });
    RegisterPDFOperator("EX", [](P& p) { p.CompatibilityDepth = std::max(0, p.CompatibilityDepth - 1); });
    RegisterPDFOperator("ri", Nothing);
    RegisterPDFOperator("Ts", Text);
    RegisterPDFOperator("d0", Text);
    RegisterPDFOperator("d1", Text);
}

}  // namespace

void ClampPDFMatrix(THtMatrixData& M)
{
    for (float& Term : M.Data)
        Term = std::isfinite(Term) ? std::clamp(Term, -float(MaxPDFCoordinate), float(MaxPDFCoordinate)) : 0;
    M.UpdateFlags();
}

void RegisterPDFOperator(const char* Name, TPDFOperatorHandler Handler)
{
    OperatorTable()[PDFKeywordCode(Name)] = TCommandRec{QString::fromLatin1(Name), Handler};
}

void EnsurePDFOperatorTable()
{
    std::call_once(TableOnce, BuildOperatorTable);
}

int PDFOperatorCount()
{
    EnsurePDFOperatorTable();
    return int(OperatorTable().size());
}

TPDFProcessor::TPDFProcessor(const QByteArray& Content, TPDFOutput* AOutput, TPDFDictionary* AResources,
                             TPDFPage* APage, TPDFDocument* ADocument)
    : StateStack(ADocument), State(std::make_unique<TPDFState>(ADocument)), Tokenizer(Content), Document(ADocument),
      Page(APage), Resources(AResources), Output(AOutput)
{
    EnsurePDFOperatorTable();
    InitPDFCharClasses();
}

TPDFProcessor::~TPDFProcessor() = default;

bool TPDFProcessor::ImagesEnabled() const
{
    return !Document || Document->ImagesEnabled;
}

TPDFToken* TPDFProcessor::Operand(int Offset)
{
    if (-Offset > OperandCount())
        return nullptr;
    return &Tokenizer.TokenAt(Offset);
}

double TPDFProcessor::Number(int Offset)
{
    TPDFToken* Token = Operand(Offset);
    if (!Token || Token->Kind != pdfNumber || !std::isfinite(Token->RealValue))
        return 0;
    return std::clamp(Token->RealValue, -MaxPDFCoordinate, MaxPDFCoordinate);
}

QString TPDFProcessor::Name(int Offset)
{
    TPDFToken* Token = Operand(Offset);
    return Token ? PDFTokenToString(Tokenizer, *Token) : QString();
}

QString TPDFProcessor::OperatorText()
{
    return PDFTokenToString(Tokenizer, Tokenizer.TokenAt(0));
}

TPDFDictionary* TPDFProcessor::ResourceDictionary(const QString& Category)
{
    return Resources ? dynamic_cast<TPDFDictionary*>(Resources->FindValue(Category)) : nullptr;
}

TPDFObject* TPDFProcessor::Resource(const QString& Category, const QString& Key)
{
    TPDFDictionary* Dict = ResourceDictionary(Category);
    return Dict ? Dict->FindValue(Key) : nullptr;
}

bool TPDFProcessor::PageOutputFull()
{
    // The records written so far are counted while the page's HTML is
    // bounded; few operators write much, many write a little each.
    const qint64 Limit = PDFReaderLimits().MaxPageHtmlLength;
    if (!Output->CountsTowardLimit || Limit <= 0 || Output->CountedChars + Output->UncountedLength() <= Limit)
        return false;
    Output->BudgetSpent = true;
    const QString Number = QString::number(PDFPageNumber(Document, Page));
    ReportConversionCut(
        QStringLiteral("page %1 truncated at %2 characters of HTML: page output limit").arg(Number, CutCount(Limit)));
    return true;
}

bool TPDFProcessor::CountOperator()
{
    if (!Output)
        return true;
    if (Output->BudgetSpent || PageOutputFull())
        return false;
    if (++Output->OperatorCount <= PDFReaderLimits().MaxPageOperators)
        return true;
    Output->BudgetSpent = true;
    ReportConversionCut(
        QStringLiteral("truncated at page %1: operator limit of %2 operators")
            .arg(CutCount(PDFPageNumber(Document, Page)), CutCount(PDFReaderLimits().MaxPageOperators)));
    ReportPDFPageDiagnostic(Document, Page, [] {
        return QStringLiteral("the page runs too many operators: the rest of its content is skipped");
    });
    return false;
}

void TPDFProcessor::Run(const THtMatrixData& InitialCTM)
{
    if (Tokenizer.AtEnd)
        return;
    if (Resources)
        FontResources = dynamic_cast<TPDFDictionary*>(Resources->FindValue(QStringLiteral("Font")));
    State->CTM = InitialCTM;
    Tokenizer.TokenCount = 0;
    if (!Tokenizer.Next())
        return;
    if (Document && Document->TextOnly)
        RunText();
    else
        RunHTML();
}

void TPDFProcessor::RunHTML()
{
    const auto& Table = OperatorTable();
    while (!Tokenizer.AtEnd) {
        TPDFToken& Token = Tokenizer.Current();
        if (Token.Kind == pdfKeyword) {
            if (!CountOperator())
                return;
            const auto Found = Table.find(Token.Code);
            if (Found == Table.end() || Found->second.Name != PDFTokenToString(Tokenizer, Token)) {
                // A misspelt or glued operator ("ETBT") loses itself and its
                // operands only, as in the viewers, not the page.
                if (CompatibilityDepth == 0)
                    ReportPDFPageDiagnostic(Document, Page, [this, &Token] {
                        return QStringLiteral("unknown operator %1 skipped").arg(PDFTokenToString(Tokenizer, Token));
                    });
            } else
                Found->second.Handler(*this);
            Tokenizer.TokenCount = 0;
        }
        Tokenizer.Next();
    }
}

void TPDFProcessor::RunText()
{
    const auto& Table = OperatorTable();
    static const quint32 Listed[] = {
        PDFKeywordCode("\""), PDFKeywordCode("'"),  PDFKeywordCode("Q"),  PDFKeywordCode("q"),  PDFKeywordCode("T*"),
        PDFKeywordCode("TD"), PDFKeywordCode("BI"), PDFKeywordCode("TJ"), PDFKeywordCode("Tj"), PDFKeywordCode("TL"),
        PDFKeywordCode("Tc"), PDFKeywordCode("Td"), PDFKeywordCode("Tf"), PDFKeywordCode("Tm"), PDFKeywordCode("Do"),
        PDFKeywordCode("Tw"), PDFKeywordCode("BT")};
    while (!Tokenizer.AtEnd) {
        TPDFToken& Token = Tokenizer.Current();
        if (Token.Kind == pdfKeyword) {
            if (!CountOperator())
                break;
            if (std::find(std::begin(Listed), std::end(Listed), Token.Code) != std::end(Listed)) {
                const auto Found = Table.find(Token.Code);
                if (Token.Code == PDFKeywordCode("BI"))
                    SkipInlineImage();
                else if (Token.Code == 'q')
                    SaveTextState();
                else if (Found != Table.end() && Found->second.Name == PDFTokenToString(Tokenizer, Token))
                    Found->second.Handler(*this);
            }
            Tokenizer.TokenCount = 0;
        }
        Tokenizer.Next();
    }
    if (Output) {
        Output->FlushPlainText();
        Output->EndPlainTextLine();
    }
}

// ---- graphics state

void TPDFProcessor::SaveState()
{
    if (StateStack.Count() >= PDFReaderLimits().MaxGraphicsStateDepth) {
        ++FIgnoredSaves;
        return;
    }
    auto Copy = std::make_unique<TPDFState>(Document);
    Copy->Assign(*State);
    Copy->TextLineMatrix = State->TextLineMatrix;
    State->SavedGroupDepth = Output ? Output->GroupDepth : 0;
    StateStack.Push(std::move(State));
    State = std::move(Copy);
}

void TPDFProcessor::SaveTextState()
{
    if (StateStack.Count() >= PDFReaderLimits().MaxGraphicsStateDepth) {
        ++FIgnoredSaves;
        return;
    }
    auto Copy = std::make_unique<TPDFState>(Document);
    Copy->Font = State->Font;
    Copy->CharSpacing = State->CharSpacing;
    Copy->WordSpacing = State->WordSpacing;
    Copy->FontSize = State->FontSize;
    Copy->TextMatrix.Assign(State->TextMatrix);
    StateStack.Push(std::move(State));
    State = std::move(Copy);
}

void TPDFProcessor::RestoreState()
{
    if (FIgnoredSaves > 0) {
        --FIgnoredSaves;
        return;
    }
    std::unique_ptr<TPDFState> Popped = StateStack.Pop();
    StyleChanged = StyleChanged || Popped->Font != State->Font || Popped->FontSize != State->FontSize
                   || Popped->FillColor != State->FillColor || Popped->TextRenderMode != State->TextRenderMode;
    if (StyleChanged)
        FontResourceName.clear();
    const int Recorded = Popped->SavedGroupDepth;
    State = std::move(Popped);
    if (!Output)
        return;
    if (Output->GroupDepth > Recorded) {
        if (Output->HasPendingClip()) {
            Output->DropPendingClip();
            --Output->GroupDepth;
        }
        for (; Output->GroupDepth > Recorded; --Output->GroupDepth)
            Output->AddRecord(prkGroupEnd).Content = QStringLiteral("</g>");
    }
    Output->OpenClipIsRect = false;
}

void TPDFProcessor::SetDash()
{
    // Tokens: "[", the elements, "]", the phase, the operator.
    const int Tokens = Tokenizer.TokenCount;
    State->DashArray.clear();
    int Open = 0;  // not found
    for (int i = -1; i >= -OperandCount(); --i)
        if (Tokenizer.TokenAt(i).Kind == pdfArrayOpen) {
            Open = i;
            break;
        }
    if (Open == 0 || Tokens < 5) {
        State->DashKind = 0;
        return;
    }
    for (int i = Open + 1; i < 0; ++i) {
        const TPDFToken& T = Tokenizer.TokenAt(i);
        if (T.Kind == pdfArrayClose)
            break;
        if (T.Kind == pdfNumber)
            State->DashArray.push_back(std::isfinite(T.RealValue) ? float(T.RealValue) : 0);
    }
    const auto& D = State->DashArray;
    if (D.empty())
        State->DashKind = 0;
    else
        State->DashKind = (D.size() == 1 || D[0] == D[1]) ? 1 : 3;
}

void TPDFProcessor::ApplyExtGState()
{
    auto* GS = dynamic_cast<TPDFDictionary*>(Resource(QStringLiteral("ExtGState"), Name(-1)));
    if (!GS)
        return;
    if (TPDFObject* BM = GS->FindValue(QStringLiteral("BM"))) {
        const QString Mode = dynamic_cast<TPDFNameObject*>(BM) ? BM->AsString() : QString();
        State->BlendMode = SafeCSSName(Mode);
    }
    if (TPDFObject* OP = GS->FindValue(QStringLiteral("op")))
        State->Overprint = OP->AsString() == u"true";
    if (TPDFObject* OPM = GS->FindValue(QStringLiteral("OPM"))) {
        const double V = OPM->AsNumber();
        State->OverprintMode = (std::isfinite(V) && V == std::trunc(V) && std::abs(V) < 1e9) ? int(V) : 0;
    }
    if (TPDFObject* ca = GS->FindValue(QStringLiteral("ca")))
        State->FillAlpha = std::isfinite(ca->AsNumber()) ? ca->AsNumber() : 1;
    if (TPDFObject* CA = GS->FindValue(QStringLiteral("CA")))
        State->StrokeAlpha = std::isfinite(CA->AsNumber()) ? CA->AsNumber() : 1;
    TPDFObject* SMask = GS->FindValue(QStringLiteral("SMask"));
    if (SMask && dynamic_cast<TPDFNameObject*>(SMask) && SMask->AsString().compare(u"None", Qt::CaseInsensitive) == 0)
        SMask = nullptr;
    State->SoftMask = SMask;
}

// ---- colours

QString TPDFProcessor::SpaceByName(const QString& SpaceName, bool Fill)
{
    QString Answer = SpaceName;
    if (TPDFObject* Entry = Resource(QStringLiteral("ColorSpace"), SpaceName)) {
        (Fill ? State->FillSpace : State->StrokeSpace) = Entry;
        if (auto* Array = dynamic_cast<TPDFArray*>(Entry)) {
            TPDFObject* First = Array->GetItem(0);
            Answer = First ? First->AsString() : QString();
        } else if (dynamic_cast<TPDFNameObject*>(Entry))
            Answer = Entry->AsString();
    }
    return Answer;
}

namespace {

quint32 ColorFromOperands(TPDFProcessor& P, bool Fill)
{
    TPDFState& S = *P.State;
    const quint8 Kind = Fill ? S.FillSpaceKind : S.StrokeSpaceKind;
    TPDFObject* SpaceObject = Fill ? S.FillSpace : S.StrokeSpace;
    if (Fill && Kind == pskPattern) {
        TPDFObject* Pattern = P.Resource(QStringLiteral("Pattern"), P.Name(-1));
        if (!Pattern)
            return 0xFFFFFFFF;
        S.Pattern = Pattern;
    }
    std::unique_ptr<TPDFColorSpace> Space;
    const int Tokens = P.OperandCount() + 1;
    if (Kind != pskOther || SpaceObject)
        Space = P.Document->CreateColorSpace(SpaceObject, Kind);
    else if (Tokens == 4)
        Space = std::make_unique<TPDFDeviceRGBColorSpace>(P.Document);
    else if (Tokens == 5)
        Space = std::make_unique<TPDFDeviceCMYKColorSpace>(P.Document);
    else
        Space = std::make_unique<TPDFDeviceGrayColorSpace>(P.Document);
    auto Byte = [&P](int Offset) { return quint32(PDFRound(P.Number(Offset) * 255)) & 0xFF; };
    quint32 Packed;
    switch (Space->InComponentCount()) {
    case 1: {
        const quint32 V = Byte(-1);
        Packed = 0xFF000000u | V | (V << 8) | (V << 16);
        break;
    }
    case 2: Packed = Fill ? 0xFF000000u | Byte(-2) | (Byte(-1) << 8) : 0; break;
    case 3: Packed = 0xFF000000u | Byte(-3) | (Byte(-2) << 8) | (Byte(-1) << 16); break;
    case 4: Packed = Byte(-4) | (Byte(-3) << 8) | (Byte(-2) << 16) | (Byte(-1) << 24); break;
    default: Packed = Fill ? 0xFFFFFFFF : 0; break;
    }
    return Space->ConvertColor(Packed);
}

}  // namespace

quint32 TPDFProcessor::StrokeColorFromOperands()
{
    return ColorFromOperands(*this, false);
}

quint32 TPDFProcessor::FillColorFromOperands()
{
    return ColorFromOperands(*this, true);
}

// ---- paths

bool TPDFProcessor::IsPathVisible() const
{
    if (!State->HasClip())
        return true;
    TRectF Bounds;
    CurrentPath.GetBounds(Bounds, &State->CTM);
    const TRectF& C = State->ClipBounds;
    return Bounds.Left < C.Right && Bounds.Right > C.Left && Bounds.Top < C.Bottom && Bounds.Bottom > C.Top;
}

float TPDFProcessor::StrokeWidth() const
{
    const THtMatrixData& M = State->CTM;
    const float W = float(State->LineWidth) * std::sqrt(M.M11() * M.M11() + M.M12() * M.M12()) / 1.3333f;
    return std::isfinite(W) ? W : 0;
}

namespace {

// Every painting operator ends the path, whatever it wrote.
struct TPathEnd
{
    THtCustomPath& Path;
    ~TPathEnd() { Path.Clear(); }
};

THtPenStyle DashStyle(quint8 Kind)
{
    return Kind == 0 ? hpsSolid : Kind == 1 ? hpsDash : hpsDashDot;
}

quint32 StrokeWithAlpha(const TPDFState& S)
{
    const double Alpha = std::isfinite(S.StrokeAlpha) ? std::clamp(S.StrokeAlpha, 0.0, 1.0) : 1.0;
    return (S.StrokeColor & 0x00FFFFFF) | (quint32(std::nearbyint(Alpha * 255)) << 24);
}

}  // namespace

QString TPDFProcessor::StrokeAttributes() const
{
    return THtSVGWriter::StrokeStyle(StrokeWithAlpha(*State), StrokeWidth(), DashStyle(State->DashKind),
                                     State->DashArray);
}

void TPDFProcessor::PaintPath(bool Fill, bool Stroke, bool Close, bool EvenOdd, bool Separate)
{
    const TPathEnd End{CurrentPath};
    if (Close)
        CurrentPath.CloseFigure();
    if (!ImagesEnabled() || !IsPathVisible() || !Output)
        return;
    if (Fill && State->SoftMask)
        return;
    if (Fill && State->FillSpaceKind == pskPattern) {
        FillWithPattern();
        return;
    }
    const quint32 FillColor = State->FillColorWithAlpha();
    bool KeepFill = Fill && FillColor >> 24 != 0;
    if (KeepFill && State->Overprint && State->OverprintMode == 1 && State->FillSpaceKind == pskCMYK
        && FillColor == 0xFF000000u)
        KeepFill = false;
    if (KeepFill && FillColor == 0xFFFFFFFFu && (State->BlendMode == u"Multiply" || State->BlendMode == u"Overlay"))
        KeepFill = false;
    if (!Stroke && !KeepFill)
        return;
    QString Opening = QStringLiteral("<path ");
    if (Stroke && State->DashKind == 0 && !CurrentPath.HasCurves())
        Opening += QStringLiteral("class=\"ce\" ");
    const QString Blend = CSSBlendMode(State->BlendMode);
    if (!Blend.isEmpty())
        Opening += QStringLiteral("style=\"mix-blend-mode:") + Blend + QStringLiteral("\" ");
    if (KeepFill)
        Opening += QStringLiteral("fill=\"") + ARGBToHexColor(FillColor) + QStringLiteral("\" ");
    if (EvenOdd)
        Opening += QStringLiteral("fill-rule=\"evenodd\" ");
    if (Stroke
        && (!Close || !KeepFill || StrokeWithAlpha(*State) != FillColor || State->DashKind != 0
            || !State->DashArray.empty()))
        Opening += StrokeAttributes() + u' ';
    Opening += QStringLiteral("d=\"");
    Output->AddPath(Opening, CurrentPath, Separate, &State->CTM);
}

void TPDFProcessor::StrokePath(bool Close)
{
    const TPathEnd End{CurrentPath};
    if (Close)
        CurrentPath.CloseFigure();
    if (!ImagesEnabled() || !IsPathVisible() || !Output || StrokeWithAlpha(*State) >> 24 == 0)
        return;
    QString ClassName;
    Document->StyleIndexer->GetClass(THtSVGWriter::StrokeStyleCSS(StrokeWithAlpha(*State), StrokeWidth(),
                                                                  DashStyle(State->DashKind), State->DashArray),
                                     QString(), ClassName);
    if (State->DashKind == 0 && !CurrentPath.HasCurves())
        ClassName += QStringLiteral(" ce");
    Output->AddPath(QStringLiteral("<path class=\"") + ClassName + QStringLiteral("\" d=\""), CurrentPath, false,
                    &State->CTM);
}

void TPDFProcessor::SetClip(bool EvenOdd)
{
    ClipPath.Assign(CurrentPath);
    State->ClipMatrix.Matrix = State->CTM;
    TRectF Bounds;
    ClipPath.GetBounds(Bounds, &State->CTM);
    auto Whole = [](float V, bool Up) {
        if (!std::isfinite(V))
            return 0.0f;
        return Up ? std::ceil(V) : std::trunc(V);
    };
    State->ClipBounds = {Whole(Bounds.Left, false), Whole(Bounds.Top, false), Whole(Bounds.Right, true),
                         Whole(Bounds.Bottom, true)};
    ClipPath.Transform(State->CTM);
    if (Output && Output->GroupDepth < PDFReaderLimits().MaxClipDepth)
        Output->SetClip(ClipPath, EvenOdd);
}

void TPDFProcessor::FillWithPattern()
{
    TPDFObject* Pattern = State->Pattern;
    if (!Pattern)
        return;
    if (auto* Stream = dynamic_cast<TPDFStreamObject*>(Pattern);
        Stream && Stream->Dictionary->GetNumber(QStringLiteral("PatternType"), 0) == 1) {
        const bool WasCell = PatternCell;
        PatternCell = true;
        SaveState();
        State->Pattern = nullptr;
        State->FillSpaceKind = pskOther;
        State->FillSpace = nullptr;
        struct TRestore
        {
            TPDFProcessor& P;
            bool WasCell;
            ~TRestore()
            {
                P.RestoreState();
                P.PatternCell = WasCell;
            }
        } Restore{*this, WasCell};
        DrawForm(*Stream);
        return;
    }
    TPDFDictionary* Dict = dynamic_cast<TPDFDictionary*>(Pattern);
    if (auto* Stream = dynamic_cast<TPDFStreamObject*>(Pattern))
        Dict = Stream->Dictionary.get();
    if (Dict)
        if (auto* Shading = dynamic_cast<TPDFDictionary*>(Dict->FindValue(QStringLiteral("Shading"))))
            AxialShading(*Shading, CurrentPath, &State->CTM);
}

void TPDFProcessor::AxialShading(TPDFDictionary& Shading, const THtCustomPath& Path, const THtMatrixData* Matrix)
{
    if (!Output)
        return;
    const std::unique_ptr<TPDFColorSpace> Space =
        Document->CreateColorSpace(Shading.FindValue(QStringLiteral("ColorSpace")), pskRGB);
    TPDFObject* Function = Shading.FindValue(QStringLiteral("Function"));
    TPDFDictionary* FunctionDict = dynamic_cast<TPDFDictionary*>(Function);
    if (auto* Stream = dynamic_cast<TPDFStreamObject*>(Function))
        FunctionDict = Stream->Dictionary.get();
    if (!FunctionDict)
        return;
    quint32 Start = 0, End = 0;
    if (auto* Functions = dynamic_cast<TPDFArray*>(FunctionDict->FindValue(QStringLiteral("Functions")))) {
        quint32 Ignored = 0;
        ShadingFunctionColors(Functions->GetItem(0), *Space, Start, End);
        if (Functions->Count() > 1)
            ShadingFunctionColors(Functions->GetItem(Functions->Count() - 1), *Space, Ignored, End);
    } else
        ShadingFunctionColors(Function, *Space, Start, End);
    if (State->Overprint) {
        if (Start == 0xFFFFFFFFu)
            Start = 0x00FFFFFF;
        if (End == 0xFFFFFFFFu)
            End = 0x00FFFFFF;
    }
    int X2 = 0, Y2 = 0;
    if (auto* Coords = dynamic_cast<TPDFArray*>(Shading.FindValue(QStringLiteral("Coords")))) {
        TPDFObject* C2 = Coords->GetItem(2);
        TPDFObject* C3 = Coords->GetItem(3);
        X2 = C2 && C2->AsNumber() > 0 ? 1 : 0;
        Y2 = C3 && C3->AsNumber() > 0 ? 1 : 0;
    }
    const int Number = Output->NextId();
    QString Style;
    const QString Blend = CSSBlendMode(State->BlendMode);
    if (!Blend.isEmpty())
        Style = QStringLiteral("style=\"mix-blend-mode:") + Blend + QStringLiteral(";\"");
    Output->GradientDefs += QStringLiteral("<linearGradient id=\"grad%1\" data-dud-css-line=\"1\" x1=\"0\" y1=\"0\" "
                                           "x2=\"%2\" y2=\"%3\"> <stop offset=\"0%\" stop-color=\"%4\"/><stop "
                                           "offset=\"100%\" stop-color=\"%5\"/></linearGradient>\r\n")
                                .arg(Number)
                                .arg(X2)
                                .arg(Y2)
                                .arg(ARGBToHexColor(Start), ARGBToHexColor(End));
    Output->AddPath(QStringLiteral("<path %1 fill=\"url(#grad%2)\" d=\"").arg(Style).arg(Number), Path, false, Matrix);
}
