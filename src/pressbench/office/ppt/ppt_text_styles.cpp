#include "pressbench/office/ppt/ppt_text_styles.h"

#include "pressbench/dom/colour_text.h"
#include "pressbench/dom/ht_text.h"
#include "pressbench/office/base/office_exceptions.h"
#include "pressbench/office/base/symbol_fonts.h"
#include "pressbench/office/ppt/ppt_document.h"
#include "pressbench/office/shapes/officeart_shape.h"

#include <QIODevice>

#include <climits>
#include <cmath>

namespace {

quint16 U16(QIODevice& S)
{
    return ReadOfficeArtU16(S);
}

qint16 I16(QIODevice& S)
{
    return qint16(ReadOfficeArtU16(S));
}

quint32 U32(QIODevice& S)
{
    return ReadOfficeArtU32(S);
}

QString Px(int V)
{
    return QString::number(V) + QStringLiteral("px");
}

void SetOrRemove(TCSSStyleSet& Style, const QString& Name, int Pixels)
{
    if (Pixels != 0) {
        Style.SetValue(Name, Px(Pixels));
        return;
    }
    int Index = 0;
    if (Style.Find(Name, Index))
        Style.Delete(Index);
}

void SetFlag(TCSSStyleSet& Style, const QString& Name, const QString& Value, bool On)
{
    SetOrRemove(Style, Name, 0);
    if (On)
        Style.SetValue(Name, Value);
}

QString Wrap(const QString& Open, const QString& Marker)
{
    return Open + Marker + QStringLiteral("</span>");
}

// Both paragraph exception forms; FontName names a bullet font.
template <class TFontName>
void ReadParagraph(QIODevice& S, QString& Marker, TCSSStyleSet& Style, bool MasterIndent, const TFontName& FontName)
{
    const quint32 Mask = U32(S);
    quint16 Bullets = 0;
    if (Mask & 0xF)
        Bullets = U16(S);
    if (Bullets & 0x1)
        Marker = QStringLiteral("li");
    if (Mask & 0x80)
        Marker = QStringLiteral("&#") + QString::number(U16(S)) + u';';
    if (Mask & 0x10) {
        const int Font = U16(S);
        if (Bullets & 0x2)
            Marker = Wrap(QStringLiteral("<span style=\"font-family: '") + CssEscapeFontFamily(FontName(Font), false)
                              + QStringLiteral("'\">"),
                          Marker);
    }
    if (Mask & 0x40) {
        const qint16 Size = I16(S);
        if (Bullets & 0x8)
            Marker =
                Wrap(QStringLiteral("<span style=\"font-size: ")
                         + (Size < 0 ? QString::number(-Size) + QStringLiteral("pt") : QString::number(Size) + u'%')
                         + QStringLiteral("\">"),
                     Marker);
    }
    if (Mask & 0x20) {
        const quint32 Color = U32(S);
        if (Bullets & 0x4)
            Marker = Wrap(QStringLiteral("<span style=\"color: #")
                              + QStringLiteral("%1%2%3")
                                    .arg(Color & 0xFF, 2, 16, QChar(u'0'))
                                    .arg((Color >> 8) & 0xFF, 2, 16, QChar(u'0'))
                                    .arg((Color >> 16) & 0xFF, 2, 16, QChar(u'0'))
                              + QStringLiteral("\">"),
                          Marker);
    }
    if (Mask & 0x800) {
        const quint16 A = U16(S);
        Style.SetValue(QStringLiteral("text-align"), A == 0   ? QStringLiteral("left")
                                                     : A == 1 ? QStringLiteral("center")
                                                     : A == 2 ? QStringLiteral("right")
                                                              : QStringLiteral("justify"));
    }
    if (Mask & 0x1000) {
        const qint16 V = I16(S);
        Style.SetValue(QStringLiteral("line-height"),
                       V < 0 ? Px(MasterUnitsToPixels(-V)) : FloatToStrDec(2, (V + 20) / 100.0));
    }
    const auto Space = [](qint16 V) { return V < 0 ? MasterUnitsToPixels(-V) : int(std::nearbyint(V * 16 / 100.0)); };
    if (Mask & 0x2000)
        SetOrRemove(Style, QStringLiteral("margin-top"), Space(I16(S)));
    if (Mask & 0x4000)
        SetOrRemove(Style, QStringLiteral("margin-bottom"), Space(I16(S)));
    int Left = 0;
    if (Mask & 0x100) {
        Left = U16(S);
        SetOrRemove(Style, QStringLiteral("margin-left"), MasterUnitsToPixels(Left));
    }
    if (Mask & 0x400) {
        const int Indent = U16(S);
        SetOrRemove(Style, QStringLiteral("text-indent"),
                    MasterIndent ? MasterUnitsToPixels(std::max(0, Indent - Left)) : MasterUnitsToPixels(Indent));
    }
    if (Mask & 0x8000)
        U16(S);
    if (Mask & 0x100000) {
        const QString Tabs = TabStopsCss(S, U16(S));
        if (!Tabs.isEmpty())
            Style.SetValue(QStringLiteral("tab-stops"), Tabs);
    }
    if (Mask & 0x10000)
        U16(S);
    if (Mask & 0xE0000) {
        const quint16 Wrap = U16(S);
        if ((Mask & 0x40000) && !(Wrap & 0x2))
            Style.SetValue(QStringLiteral("word-break"), QStringLiteral("break-word"));
    }
    if (Mask & 0x200000)
        if (U16(S) == 1)
            Style.SetValue(QStringLiteral("direction"), QStringLiteral("rtl"));
    // The later fields (bullet picture, bullet scheme) are consumed so the
    // next run starts where it should.
    if (Mask & 0x800000)
        U16(S);
    if (Mask & 0x3000000)
        U32(S);
}

}  // namespace

int MasterUnitsToPixels(double Value)
{
    return int(std::nearbyint(Value / 576.0 * 96.0));
}

QString FontNameAt(const TPPTTextInfoContainer& Info, int Index)
{
    if (Index < 0 || Index >= int(Info.Fonts.size()))
        return QStringLiteral("Arial");
    return Info.Fonts[std::size_t(Index)].FaceName;
}

void ReadShapeParagraphFormat(TOfficeObject* Owner, QIODevice& Stream, QString& Marker, TCSSStyleSet& Style)
{
    ReadParagraph(Stream, Marker, Style, false, [Owner](int Font) {
        QString Name;
        if (Owner)
            Owner->GetFontName(Font, Name);
        return Name;
    });
}

void ReadParagraphFormat(QIODevice& Stream, const TPPTTextInfoContainer& Info, QString& Marker, TCSSStyleSet& Style)
{
    ReadParagraph(Stream, Marker, Style, true, [&Info](int Font) { return FontNameAt(Info, Font); });
}

void ReadCharacterFormat(QIODevice& S, qint32& Color, qint32& Font, TCSSStyleSet& Style)
{
    const quint32 Mask = U32(S);
    if (Mask & 0x3EB7) {
        const quint16 Flags = U16(S);
        if (Mask & 0x1)
            SetFlag(Style, QStringLiteral("font-weight"), QStringLiteral("bold"), Flags & 0x1);
        if (Mask & 0x2)
            SetFlag(Style, QStringLiteral("font-style"), QStringLiteral("italic"), Flags & 0x2);
        if (Mask & 0x4)
            SetFlag(Style, QStringLiteral("text-decoration"), QStringLiteral("underline"), Flags & 0x4);
        if ((Mask & 0x10) && (Flags & 0x10))
            Style.SetValue(QStringLiteral("text-shadow"), QStringLiteral("2px 2px 2px #555"));
    }
    if (Mask & 0x10000)
        Font = U16(S);
    if (Mask & 0x200000)
        U16(S);
    if (Mask & 0x400000)
        U16(S);
    if (Mask & 0x800000)
        U16(S);
    if (Mask & 0x20000)
        Style.SetValue(QStringLiteral("font-size"), QString::number(U16(S)) + QStringLiteral("pt"));
    if (Mask & 0x40000) {
        const quint32 C = U32(S);
        Color = C == 0 ? -1 : qint32(C);
    }
    if (Mask & 0x80000) {
        const qint16 Position = I16(S);
        if (Position != 0) {
            Style.SetValue(QStringLiteral("vertical-align"),
                           Position < 0 ? QStringLiteral("sub") : QStringLiteral("super"));
            Style.SetValue(QStringLiteral("font-size"), QStringLiteral("0.8em"));
        }
    }
    // Later fields (the 2002 extension, language ids) are consumed so the
    // next run stays aligned.
    if (Mask & 0x100000)
        U16(S);
    if (Mask & 0x7000000)
        for (quint32 Bit : {0x1000000u, 0x2000000u, 0x4000000u})
            if (Mask & Bit)
                U16(S);
}

QString TabStopsCss(QIODevice& Stream, int Count)
{
    QString Text;
    int Previous = -1;
    for (int i = 0; i < Count && Stream.pos() + 4 <= Stream.size(); ++i) {
        const qint16 Position = qint16(ReadOfficeArtU16(Stream));
        int Type = ReadOfficeArtU16(Stream);
        if (Position < 0)
            continue;
        if (Type > 3)
            Type = 0;
        if (Type == 1)
            Text += QStringLiteral("center ");
        else if (Type == 2)
            Text += QStringLiteral("right ");
        else if (Type == 3)
            Text += QStringLiteral("decimal ");
        else if (Previous > 0)
            Text += QStringLiteral("left ");
        Text += Px(MasterUnitsToPixels(Position)) + u' ';
        Previous = Type;
    }
    return Text;
}

void TOfficeArtShape::ReadParagraphRuns(QIODevice& Stream, qint64 End, int TextLength)
{
    qint64 Start = 1;
    qint64 Remaining = qint64(TextLength) + 1;
    while (Stream.pos() < End && Stream.pos() < Stream.size() && Start < INT_MAX) {
        const qint32 Count = qint32(std::min<quint32>(ReadOfficeArtU32(Stream), quint32(INT_MAX - Start)));
        const int Level = ReadOfficeArtU16(Stream);
        QString Marker;
        TCSSStyleSet Style;
        ReadShapeParagraphFormat(FDocument, Stream, Marker, Style);
        AddParagraphRun(int(Start), Count, Level, Marker, Style);
        Start += Count;
        Remaining -= Count;
        if (Remaining <= 0 || Count <= 0)
            break;
    }
}

void TOfficeArtShape::ReadCharacterRuns(QIODevice& Stream, qint64 End, int TextLength)
{
    int Start = 1;
    qint64 Remaining = qint64(TextLength) + 1;
    while (Stream.pos() < End && Stream.pos() < Stream.size()) {
        const qint64 Count = ReadOfficeArtU32(Stream);
        if (Count > Remaining || Count <= 0)
            break;
        qint32 Font = 0, Color = 0;
        TCSSStyleSet Style;
        ReadCharacterFormat(Stream, Color, Font, Style);
        AddCharacterRun(Start, int(Count), Font, Color, Style);
        Start += int(Count);
        Remaining -= Count;
        if (Remaining <= 0)
            break;
    }
}

void ReadTextInfo(TPPTTextInfoContainer& Info, QIODevice& Stream, qint64 Length)
{
    const qint64 End = std::min(Stream.pos() + Length, Stream.size());
    while (Stream.pos() + 8 <= End) {
        const TOfficeArtRecordHeader H = ReadOfficeArtHeader(Stream);
        const qint64 RecordEnd = std::min(Stream.pos() + qint64(H.Length), End);
        if (H.Type == 0x07D5) {
            while (Stream.pos() + 8 <= RecordEnd) {
                const TOfficeArtRecordHeader F = ReadOfficeArtHeader(Stream);
                const qint64 FontEnd = std::min(Stream.pos() + qint64(F.Length), RecordEnd);
                if (F.Type != 0x0FB8) {
                    if (F.Type != 0x0FB7)
                        throw EHtOfficeFileCorrupted(
                            QStringLiteral("Assertion failure: font collection entry is not a font"));
                    const QByteArray B = ReadOfficeArtBytes(Stream, 68);
                    QString Name = QStringView(reinterpret_cast<const char16_t*>(B.constData()), 32).toString();
                    const qsizetype Nul = Name.indexOf(QChar(0));
                    if (Nul >= 0)
                        Name.truncate(Nul);
                    Info.Fonts.push_back({Name});
                }
                Stream.seek(FontEnd);
            }
        } else if (H.Type == 0x0FA3) {
            ReadTextMasterStyle(Info, Stream, RecordEnd - Stream.pos(), H.Instance >= 5, H.Instance);
        }
        Stream.seek(RecordEnd);
    }
}

void ReadTextMasterStyle(TPPTTextInfoContainer& Info, QIODevice& Stream, qint64 Length, bool WithLevels, int TextType)
{
    const qint64 End = std::min(Stream.pos() + Length, Stream.size());
    const int Count = std::min<int>(ReadOfficeArtU16(Stream), 16);
    const std::size_t Type = std::size_t(std::clamp(TextType, 0, 15));
    for (TStyleTypeLevelArray* Styles : {&Info.ParagraphStyles, &Info.CharacterStyles}) {
        if (Styles->size() < Type + 1)
            Styles->resize(Type + 1);
        if (int((*Styles)[Type].size()) < Count)
            (*Styles)[Type].resize(std::size_t(Count));
    }
    for (int i = 0; i < Count && Stream.pos() < End; ++i) {
        if (WithLevels)
            ReadOfficeArtU16(Stream);
        QString Marker;
        TCSSStyleSet Para;
        ReadParagraphFormat(Stream, Info, Marker, Para);
        TOfficeTextRun& P = Info.ParagraphStyles[Type][std::size_t(i)];
        for (int k = 0; k < Para.Count(); ++k)
            P.Style.SetValue(Para.Item(k).Name, Para.Item(k).Value);
        qint32 Color = 0, Font = -1;
        TCSSStyleSet Chars;
        ReadCharacterFormat(Stream, Color, Font, Chars);
        TOfficeTextRun& C = Info.CharacterStyles[Type][std::size_t(i)];
        for (int k = 0; k < Chars.Count(); ++k)
            C.Style.SetValue(Chars.Item(k).Name, Chars.Item(k).Value);
        if (Color != 0)
            C.Color = Color;
        if (Font != -1)
            C.Font = Font;
    }
    Stream.seek(End);
}

void CopyStyleLevels(const TStyleTypeLevelArray& Source, TStyleTypeLevelArray& Copy)
{
    Copy = Source;
}

void InheritStyleLevel(const TStyleTypeLevelArray& Source, TStyleTypeLevelArray& Target, int SourceType, int TargetType)
{
    if (SourceType < 0 || std::size_t(SourceType) >= Source.size() || TargetType < 0)
        return;
    const std::vector<TOfficeTextRun>& From = Source[std::size_t(SourceType)];
    if (Target.size() < std::size_t(TargetType) + 1)
        Target.resize(std::size_t(TargetType) + 1);
    std::vector<TOfficeTextRun>& To = Target[std::size_t(TargetType)];
    if (To.size() < From.size())
        To.resize(From.size());
    for (std::size_t i = 0; i < From.size(); ++i) {
        To[i].Style.Merge(From[i].Style);
        if (To[i].Color == 0)
            To[i].Color = From[i].Color;
        if (To[i].Marker.isEmpty())
            To[i].Marker = From[i].Marker;
        if (To[i].Font == 0)
            To[i].Font = From[i].Font;
    }
}

void ApplyStandardInheritance(TStyleTypeLevelArray& Styles)
{
    const TStyleTypeLevelArray Source = Styles;
    for (const auto& [S, T] : {std::pair{1, 5}, std::pair{0, 6}, std::pair{1, 7}, std::pair{1, 8}})
        InheritStyleLevel(Source, Styles, S, T);
}

void MergeCharacterRunDefaults(TOfficeTextRun& Run, const TOfficeTextRun& Source)
{
    Run.Style.Merge(Source.Style);
    if (Run.Color == 0)
        Run.Color = Source.Color;
    if (Run.Marker.isEmpty())
        Run.Marker = Source.Marker;
}

namespace {

const TOfficeTextRun* StyleAt(const TStyleTypeLevelArray& Styles, int Type, int Level)
{
    if (Type < 0 || std::size_t(Type) >= Styles.size() || Level < 0
        || std::size_t(Level) >= Styles[std::size_t(Type)].size())
        return nullptr;
    return &Styles[std::size_t(Type)][std::size_t(Level)];
}

}  // namespace

const TOfficeTextRun* ParagraphStyleAt(const TPowerPointSlide& Slide, int Type, int Level)
{
    return StyleAt(Slide.ParagraphStyles, Type, Level);
}

const TOfficeTextRun* CharacterStyleAt(const TPowerPointSlide& Slide, int Type, int Level)
{
    return StyleAt(Slide.CharacterStyles, Type, Level);
}

void ApplyMasterStyles(TPowerPointSlide& Slide)
{
    const auto Chain = [&Slide](const auto& Fn) {
        int Depth = 0;
        for (const TPowerPointSlide* S = &Slide; S && Depth < 8; S = S->Master, ++Depth)
            Fn(*S);
    };
    for (const std::unique_ptr<TOfficeArtShape>& Owned : Slide.Shapes) {
        TOfficeArtShape& Shape = *Owned;
        if (Slide.Master)
            if (const std::optional<qint32> Id = Shape.MasterShapeId())
                for (const std::unique_ptr<TOfficeArtShape>& M : Slide.Master->Shapes)
                    if (qint32(M->FShapeId) == *Id)
                        Shape.FMasterShape = M.get();
        const TOfficeArtShape* Master = Shape.FMasterShape;
        if (Master) {
            for (TOfficeTextRun& Run : Shape.FParagraphRuns)
                Run.Style.Merge(Master->FParagraphDefaults);
            for (TOfficeTextRun& Run : Shape.FCharacterRuns)
                Run.Style.Merge(Master->FCharacterDefaults);
            if (Shape.FParagraphRuns.empty() && !Master->FParagraphRuns.empty())
                Shape.AddParagraphRun(1, int(Shape.FText.size()), 0, QString(), Master->FParagraphRuns.front().Style);
        }
        const int Type = Shape.FTextType;
        Chain([&](const TPowerPointSlide& S) {
            if (!Shape.FParagraphRuns.empty()) {
                for (TOfficeTextRun& Run : Shape.FParagraphRuns)
                    if (const TOfficeTextRun* Level = ParagraphStyleAt(S, Type, Run.Level))
                        Run.Style.Merge(Level->Style);
                return;
            }
            const TOfficeTextRun* Level0 = ParagraphStyleAt(S, Type, 0);
            if (Level0)
                Shape.FParagraphDefaults = Level0->Style;
            Shape.AddParagraphRun(1, int(Shape.FText.size()), 0, QString(), Level0 ? Level0->Style : TCSSStyleSet());
        });
        if (!Shape.FCharacterRuns.empty()) {
            Chain([&](const TPowerPointSlide& S) {
                if (const TOfficeTextRun* Level = CharacterStyleAt(S, Type, 0))
                    for (TOfficeTextRun& Run : Shape.FCharacterRuns)
                        MergeCharacterRunDefaults(Run, *Level);
            });
        } else {
            Shape.AddCharacterRun(1, int(Shape.FText.size()), 0, 0, TCSSStyleSet());
            TOfficeTextRun& Run = Shape.FCharacterRuns.back();
            if (Master && !Master->FCharacterRuns.empty())
                MergeCharacterRunDefaults(Run, Master->FCharacterRuns.front());
            Chain([&](const TPowerPointSlide& S) {
                if (const TOfficeTextRun* Level = CharacterStyleAt(S, Type, 0)) {
                    MergeCharacterRunDefaults(Run, *Level);
                    if (Shape.FCharacterDefaults.Count() == 0)
                        Shape.FCharacterDefaults = Level->Style;
                }
            });
        }
    }
}
