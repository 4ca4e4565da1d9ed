#include "pressbench/pdfreader/pdf_cmaps.h"

#include "pressbench/fonts/cff_font.h"
#include "pressbench/fonts/glyph_names.h"
#include "pressbench/fonts/pdf_encodings.h"
#include "pressbench/pdfreader/pdf_objects.h"
#include "pressbench/pdfreader/pdf_tokenizer.h"
#include "pressbench/script/pdf/pdf_writer.h"

#include <QHash>

#include <algorithm>

namespace {

constexpr quint32 ReplacementChar = 0xFFFD;
constexpr int MaxTargetUnits = 15;

quint32 Unit(const QByteArray& Bytes, qsizetype Index)
{
    return (quint32(quint8(Bytes[2 * Index])) << 8) | quint8(Bytes[2 * Index + 1]);
}

bool IsSurrogate(quint32 U)
{
    return U >= 0xD800 && U <= 0xDFFF;
}

quint32 Combine(quint32 High, quint32 Low)
{
    return 0x10000 + ((High - 0xD800) << 10) + (Low - 0xDC00);
}

quint32 BigEndian(const QByteArray& Bytes)
{
    quint32 Value = 0;
    for (char B : Bytes)
        Value = (Value << 8) | quint8(B);
    return Value;
}

QString UnitsText(const std::vector<char16_t>& Units)
{
    return QString(reinterpret_cast<const QChar*>(Units.data()), qsizetype(Units.size()));
}

// The code of a bound or CID token: strings by their bytes, numbers by
// their value.
quint32 TokenCode(const TPDFToken& Token)
{
    if (Token.Kind == pdfNumber)
        return quint32(std::clamp<qint64>(Token.IntValue, 0, 0xFFFFFFFF));
    return PDFCMapCode(Token.Bytes);
}

bool IsString(const TPDFToken& Token)
{
    return Token.Kind == pdfHexString || Token.Kind == pdfLiteralString;
}

class TCMapReader
{
public:
    explicit TCMapReader(const QByteArray& Data) : FTokenizer(Data) { InitPDFCharClasses(); }

    void Read(TPDFCMap& Map);

private:
    // The next token with the history cleared; false at the end.
    bool Advance()
    {
        FTokenizer.TokenCount = 0;
        return FTokenizer.Next();
    }
    TPDFToken& Token() { return FTokenizer.Current(); }
    bool IsKeyword(const char* Text)
    {
        return Token().Kind == pdfKeyword && PDFTokenToString(FTokenizer, Token()) == QLatin1String(Text);
    }
    void ReadCodeSpace(TPDFCMap& Map);
    void ReadBfChars(TPDFCMap& Map);
    // bfrange and cidrange blocks.
    void ReadRanges(TPDFCMap& Map, const char* EndKeyword);
    // The elements of a destination array from Low upward.
    void ReadTargetArray(TPDFCMap& Map, quint32 Low);
    void NoteLength(const TPDFToken& Target);

    TPDFTokenizer FTokenizer;
    bool FCodeSpaceRead = false;
    int FEmptyTargets = 0;
    int FLongestTarget = 0;
};

void TCMapReader::Read(TPDFCMap& Map)
{
    while (Advance()) {
        if (Token().Kind != pdfKeyword)
            continue;
        if (IsKeyword("begincodespacerange"))
            ReadCodeSpace(Map);
        else if (IsKeyword("beginbfchar"))
            ReadBfChars(Map);
        else if (IsKeyword("beginbfrange"))
            ReadRanges(Map, "endbfrange");
        else if (IsKeyword("begincidrange"))
            ReadRanges(Map, "endcidrange");
    }
    Map.Sort();
    int Ligatures = 0;
    for (const THtCMapRec& Rec : Map.Records())
        Ligatures += Rec.Ligature.isEmpty() ? 0 : 1;
    Map.Cluster = FEmptyTargets >= 3 && FLongestTarget >= 6 && FEmptyTargets >= Ligatures;
}

void TCMapReader::ReadCodeSpace(TPDFCMap& Map)
{
    if (!Advance() || FCodeSpaceRead)
        return;
    FCodeSpaceRead = true;
    if (IsString(Token()))
        Map.CodeSpaceBytes = Token().Bytes.size() <= 1 ? 1 : 2;
}

void TCMapReader::NoteLength(const TPDFToken& Target)
{
    if (!Target.HexBlanks)
        FLongestTarget = std::max(FLongestTarget, int(Target.Bytes.size() / 2));
}

void TCMapReader::ReadBfChars(TPDFCMap& Map)
{
    while (Advance() && !IsKeyword("endbfchar")) {
        const quint32 Code = TokenCode(Token());
        if (!Advance() || IsKeyword("endbfchar"))
            return;
        const TPDFToken& Target = Token();
        const QByteArray& B = Target.Bytes;
        if (B.isEmpty()) {
            FEmptyTargets += Target.Kind == pdfHexString ? 1 : 0;
            continue;
        }
        NoteLength(Target);
        quint32 Value = 0;
        std::vector<char16_t> Units;
        int Counted = 0;
        if (B.size() <= 2) {
            Value = BigEndian(B);
        } else {
            const qsizetype N = B.size() / 2;
            for (qsizetype i = 0; i < N && int(Units.size()) < MaxTargetUnits; ++i) {
                const quint32 U = Unit(B, i);
                if (!IsSurrogate(U)) {
                    Units.push_back(char16_t(U));
                    Counted += Target.HexBlanks ? 0 : 1;
                    Value = U;
                } else if (U < 0xDC00) {
                    Units.push_back(char16_t(U));
                    ++Counted;
                    if (i + 1 < N) {
                        const quint32 Low = Unit(B, i + 1);
                        if (Low >= 0xDC00 && Low <= 0xDFFF) {
                            Units.push_back(char16_t(Low));
                            ++Counted;
                            Value = Combine(U, Low);
                        }
                    }
                    ++i;
                }
            }
        }
        const bool HasText = (Value < 0xFFFF && Counted > 1) || Counted > 2;
        if (Value == ReplacementChar && !HasText)
            continue;
        Map.AddRec(Code, Code, qint32(Value), HasText ? UnitsText(Units) : QString());
    }
}

void TCMapReader::ReadRanges(TPDFCMap& Map, const char* EndKeyword)
{
    while (Advance() && !IsKeyword(EndKeyword)) {
        const quint32 Low = TokenCode(Token());
        if (!Advance() || IsKeyword(EndKeyword))
            return;
        const quint32 High = TokenCode(Token());
        if (!Advance() || IsKeyword(EndKeyword))
            return;
        if (Token().Kind == pdfArrayOpen)
            ReadTargetArray(Map, Low);
        else if (IsString(Token()) || Token().Kind == pdfNumber)
            Map.AddRec(Low, High, qint32(TokenCode(Token())));
    }
}

void TCMapReader::ReadTargetArray(TPDFCMap& Map, quint32 Low)
{
    quint32 Code = Low;
    while (Advance() && Token().Kind != pdfArrayClose) {
        if (!IsString(Token()))
            continue;
        quint32 Value = 0;
        QString Text;
        PDFCMapTarget(Token(), Value, Text);
        if (Token().Bytes.isEmpty())
            ++FEmptyTargets;
        else
            NoteLength(Token());
        Map.AddRec(Code, Code, qint32(Value), Text);
        ++Code;
    }
}

}  // namespace

void TPDFTextRun::Clear()
{
    Chars.clear();
    Codes.clear();
    Adjustments.assign(1, 0);
}

void TPDFTextRun::AppendChar(char32_t Value)
{
    if (Value > 0xFFFF) {
        Chars += QChar(QChar::highSurrogate(Value));
        Chars += QChar(QChar::lowSurrogate(Value));
        Adjustments.resize(std::size_t(Chars.size()) + 1, 0);
    } else {
        Chars += QChar(char16_t(Value));
        Adjustments.push_back(0);
    }
}

void TPDFTextRun::AppendText(QStringView Text)
{
    Chars += Text;
    Adjustments.resize(std::size_t(Chars.size()) + 1, 0);
}

void ReservePDFTextRun(TPDFTextRun& Run, qsizetype Count)
{
    Run.Chars.reserve(Run.Chars.size() + Count);
    Run.Codes.reserve(Run.Codes.size() + std::size_t(Count));
    Run.Adjustments.reserve(std::size_t(Run.Chars.size() + Count) + 1);
}

quint32 PDFCMapCode(const QByteArray& Bytes)
{
    if (Bytes.size() <= 3)
        return BigEndian(Bytes);
    const qsizetype N = Bytes.size() / 2;
    quint32 Result = 0;
    for (qsizetype i = 0; i < N; ++i) {
        const quint32 U = Unit(Bytes, i);
        Result = U;
        if (U >= 0xD800 && U <= 0xDFFF && i + 1 < N && Unit(Bytes, i + 1) >= 0xDC00) {
            Result = Combine(U, Unit(Bytes, i + 1));
            ++i;
        }
    }
    return Result;
}

void PDFCMapTarget(const TPDFToken& Token, quint32& Value, QString& Text)
{
    const QByteArray& B = Token.Bytes;
    Value = 0;
    Text.clear();
    if (B.size() <= 3) {
        Value = BigEndian(B);
        return;
    }
    const qsizetype N = B.size() / 2;
    for (qsizetype i = 0; i < N; ++i) {
        const quint32 U = Unit(B, i);
        if (U == ReplacementChar)
            continue;
        if (U >= 0xD800 && U <= 0xDFFF && i + 1 < N && Unit(B, i + 1) >= 0xDC00) {
            Value = Combine(U, Unit(B, i + 1));
            ++i;
        } else if (Token.HexBlanks)
            Value = U;
        else
            Text += QChar(char16_t(U));
    }
}

std::unique_ptr<TPDFCMap> ParsePDFCMap(const QByteArray& Data)
{
    auto Map = std::make_unique<TPDFCMap>();
    TCMapReader(Data).Read(*Map);
    return Map;
}

TPDFCMap* TPDFStreamObject::AsCMap()
{
    if (!CachedCMap)
        CachedCMap = ParsePDFCMap(GetData());
    return static_cast<TPDFCMap*>(CachedCMap.get());
}

std::unique_ptr<TPDFCMap> TPDFCMap::Create(TPDFDictionary& Encoding, const TPDFEncodingFont& Font)
{
    auto Map = std::make_unique<TPDFCMap>();
    const qint32 Limit = Font.LastChar != 0 ? Font.LastChar : 0xFFFF;
    quint32 NextPrivate = Font.LastChar >= 255 && Font.LastChar <= 0x7FFFFFFE ? quint32(Font.LastChar) + 1 : 256;
    const QString BaseName = Encoding.GetString(QStringLiteral("BaseEncoding"));
    THtCMap* Base = nullptr;
    if (BaseName == u"WinAnsiEncoding") {
        Base = &TPDFEncoding::WinAnsiEncoding();
        Map->BaseEncodingKind = 2;
    } else if (BaseName == u"MacRomanEncoding") {
        Base = &TPDFEncoding::MacRomanEncoding();
        Map->BaseEncodingKind = 3;
    }
    if (Base && Font.Type1 && Font.Program) {
        for (const THtCMapRec& Rec : Base->Records())
            if (qint64(Rec.CStart) <= Limit && Font.Program->GlyphIndexByName(Rec.Name) >= 0)
                Map->AddRec(Rec.CStart, Rec.CEnd, qint32(Rec.CBase), Rec.Ligature, Rec.Name);
        Map->Sort();
    } else if (Base) {
        Map->Assign(*Base, Limit);
    }
    auto* Differences = dynamic_cast<TPDFArray*>(Encoding.FindValue(QStringLiteral("Differences")));
    if (!Differences)
        return Map;
    EnsureAdobeGlyphList();
    struct TReverse
    {
        quint32 Code;
        QString Name;
    };
    QHash<quint32, TReverse> Reverse;
    for (const THtCMapRec& Rec : Map->Records())
        if (qint64(Rec.CStart) <= Limit && Rec.CEnd >= Rec.CStart)
            Reverse.insert(Rec.CBase, TReverse{Rec.CStart, Rec.Name});
    qint64 Code = -1;
    for (int i = 0; i < Differences->Count(); ++i) {
        ++Code;
        TPDFObject* Item = Differences->GetItem(i);
        if (auto* Number = dynamic_cast<TPDFNumberObject*>(Item)) {
            Code = qint64(std::clamp(Number->Value, -1.0, 65536.0)) - 1;
            continue;
        }
        auto* Name = dynamic_cast<TPDFNameObject*>(Item);
        if (!Name || dynamic_cast<TPDFBooleanObject*>(Item) || Code < 0 || Code > 0xFFFF)
            continue;
        // Without a program nothing draws .notdef: the code keeps its
        // character (a space at 32 stays a space and keeps its width).
        if (Name->Text == u".notdef" && !Font.HasProgram)
            continue;
        int Value = 0;
        QString Text;
        AdobeGlyphList().DecodeGlyphName(Name->Text, Value, Text);
        quint32 Target = Value == 0 && Name->Text != u".notdef" ? quint32(Code) : quint32(Value);
        if (const char16_t Form = PresentationLigature(Text); Form && !Reverse.contains(Form))
            Target = Form;
        const auto Found = Reverse.constFind(Target);
        // A second space stays a space: its glyph draws nothing, and a
        // private code point would reach the extracted text.
        if (Found != Reverse.cend() && Found->Code != quint32(Code) && Target != 0x20
            && (Found->Name != Name->Text || (!Font.Type1 && Font.HasProgram)))
            Target = NextPrivate++;
        PCMAPRec Rec = Map->Find(quint32(Code));
        if (Rec && Rec->CStart == quint32(Code) && Rec->CEnd == quint32(Code)) {
            Rec->CBase = Target;
            Rec->Name = Name->Text;
            Rec->Ligature = Text;
        } else {
            Map->InsertRec(quint32(Code), quint32(Code), qint32(Target), Text, Name->Text);
        }
        Reverse.insert(Target, TReverse{quint32(Code), Name->Text});
    }
    Map->Sort();
    return Map;
}

char16_t PresentationLigature(QStringView Letters)
{
    static constexpr struct
    {
        char16_t Form;
        const char16_t* Letters;
    } Forms[] = {{0xFB00, u"ff"},  {0xFB01, u"fi"},      {0xFB02, u"fl"}, {0xFB03, u"ffi"},
                 {0xFB04, u"ffl"}, {0xFB05, u"\u017Ft"}, {0xFB06, u"st"}};
    for (const auto& F : Forms)
        if (Letters == QStringView(F.Letters))
            return F.Form;
    return 0;
}

std::unique_ptr<TPDFCMap> TPDFCMap::CopyWithoutLigatures(const THtCMap& Map)
{
    auto Copy = std::make_unique<TPDFCMap>();
    Copy->CodeSpaceBytes = Map.CodeSpaceBytes;
    Copy->CIDShift = Map.CIDShift;
    Copy->IsIdentity = Map.IsIdentity;
    if (const auto* Source = dynamic_cast<const TPDFCMap*>(&Map))
        Copy->BaseEncodingKind = Source->BaseEncodingKind;
    for (const THtCMapRec& Rec : Map.Records())
        if (Rec.Ligature.isEmpty() && Rec.CBase != 0)
            Copy->AddRec(Rec.CStart, Rec.CEnd, qint32(Rec.CBase), QString(), Rec.Name);
    Copy->Sort();
    return Copy;
}

void DecodePDFCodes(THtCMap& Map, const QByteArray& Bytes, TPDFTextRun& Run, bool ExpandLigatures, int CodeBytes)
{
    const int Step = CodeBytes == 2 ? 2 : 1;
    ReservePDFTextRun(Run, Bytes.size() / Step * 2 + 2);
    for (qsizetype i = 0; i < Bytes.size();) {
        quint32 Code = quint8(Bytes[i]);
        if (Step == 2 && i + 1 < Bytes.size()) {
            Code = (Code << 8) | quint8(Bytes[i + 1]);
            i += 2;
        } else {
            ++i;
        }
        Run.Codes.push_back(Code);
        const PCMAPRec Rec = Map.Find(Code);
        if (!Rec)
            Run.AppendChar(char32_t((Code + quint32(Map.CIDShift)) & 0xFFFF));
        else if (!Rec->Ligature.isEmpty() && ExpandLigatures)
            Run.AppendText(Rec->Ligature);
        else {
            const quint32 Value = Code + Rec->CBase - Rec->CStart;
            Run.AppendChar(char32_t(Value <= 0x10FFFF ? Value : Value & 0xFFFF));
        }
    }
}

namespace {

QByteArray Hex4(quint32 Value)
{
    return QByteArray::number(Value, 16).toUpper().rightJustified(4, '0');
}

}  // namespace

void WriteToUnicodeCMap(const THtCMap& Map, THtPDFWriter& Writer)
{
    Writer.Name("/CIDInit /ProcSet findresource begin 12 dict begin begincmap /CIDSystemInfo << /Registry (Adobe) "
                "/Ordering (UCS) /Supplement 0 >> def /CMapName /Adobe-Identity-UCS def /CMapType 2 def 1 "
                "begincodespacerange <0000> <FFFF> endcodespacerange ");
    const auto& Records = Map.Records();
    const auto Ranges =
        std::count_if(Records.begin(), Records.end(), [](const THtCMapRec& R) { return R.CStart != R.CEnd; });
    Writer.Int(Ranges).Name("beginbfrange ");
    for (const THtCMapRec& R : Records)
        if (R.CStart != R.CEnd)
            Writer.Name(QByteArray("<" + Hex4(R.CStart) + "><" + Hex4(R.CEnd) + "><" + Hex4(R.CBase) + ">"));
    Writer.Name("endbfrange ").Int(qint64(Records.size()) - Ranges).Name("beginbfchar ");
    for (const THtCMapRec& R : Records)
        if (R.CStart == R.CEnd)
            Writer.Name(QByteArray("<" + Hex4(R.CStart) + "><" + Hex4(R.CBase) + ">"));
    Writer.Name("endbfchar endcmap CMapName currentdict /CMap defineresource pop end end");
}
