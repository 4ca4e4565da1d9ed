/*
 * Turns the font list and per-level text styles of a presentation into the formatting carried by
 * each shape's text runs. ReadTextInfo fills a TPPTTextInfoContainer with font names and, by text
 * type and indent level, paragraph and character styles. The inheritance helpers then fill gaps in
 * such tables, from one level to the next or from one text type to another. ApplyMasterStyles
 * works on a slide's shapes and walks from the slide up its masters, nearest first. That order
 * matters throughout, because the scalar fields are filled only while they still hold their unset
 * value: colour 0, font -1, an empty marker or bsUnset.
 */
#include "pressbench/office/slides/ppt/ppt_text_styles.h"

#include "pressbench/office/base/office_exceptions.h"
#include "pressbench/office/slides/ppt/ppt_document.h"
#include "pressbench/office/word/officeart_shape.h"

#include <QIODevice>

#include <algorithm>

// An index outside the list gives Arial instead of failing: with three fonts, 2 is the last valid
// index and 3 or -1 falls back.
QString FontNameAt(const TPPTTextInfoContainer& Info, int Index)
{
    if (Index < 0 || Index >= int(Info.Fonts.size()))
        return QStringLiteral("Arial");
    return Info.Fonts[std::size_t(Index)].FaceName;
}

TBulletSwitch ReadParagraphFormat(QIODevice& Stream, const TPPTTextInfoContainer& Info, QString& Marker,
                                  TCSSStyleSet& Style)
{
    // The callback looks names up in the fonts collected so far, so a font that is read only after
    // this style cannot be found and resolves to Arial.
    return ReadParagraphException(Stream, Marker, Style, true, [&Info](int Font) { return FontNameAt(Info, Font); });
}

void ReadTextInfo(TPPTTextInfoContainer& Info, QIODevice& Stream, qint64 Length)
{
    // Nested lengths are clamped to their container and the stream, so an overlong declared length
    // cannot carry the loops past the end. Each pass consumes at least an 8-byte header, so
    // zero-length records still make progress.
    const qint64 End = std::min(Stream.pos() + Length, Stream.size());
    while (Stream.pos() + 8 <= End) {
        const TOfficeArtRecordHeader H = ReadOfficeArtHeader(Stream);
        const qint64 RecordEnd = std::min(Stream.pos() + qint64(H.Length), End);
        if (H.Type == 0x07D5) {
            while (Stream.pos() + 8 <= RecordEnd) {
                const TOfficeArtRecordHeader F = ReadOfficeArtHeader(Stream);
                const qint64 FontEnd = std::min(Stream.pos() + qint64(F.Length), RecordEnd);
                // An entry of this type is stepped over without taking a place in the font list,
                // so later fonts get the next free index. Any other type that is not a font raises
                // the corrupted-file exception.
                if (F.Type != 0x0FB8) {
                    if (F.Type != 0x0FB7)
                        throw EHtOfficeFileCorrupted(
                            QStringLiteral("Assertion failure: font collection entry is not a font"));
                    const QByteArray B = ReadOfficeArtBytes(Stream, 68);
                    // The name takes the first 64 of the 68 bytes, as 32 UTF-16 units, and is cut
                    // at the first NUL; a name that fills all 32 units has none and is kept whole.
                    QString Name = QStringView(reinterpret_cast<const char16_t*>(B.constData()), 32).toString();
                    const qsizetype Nul = Name.indexOf(QChar(0));
                    if (Nul >= 0)
                        Name.truncate(Nul);
                    // The position in this list is the index that FontNameAt looks up, so fonts
                    // must be appended in file order.
                    Info.Fonts.push_back({Name});
                }
                // Seeking to the declared end puts the stream on the next entry even where the
                // fixed 68-byte read took more or less than the entry's length.
                Stream.seek(FontEnd);
            }
        } else if (H.Type == 0x0FA3) {
            // The record instance is the text type, and from 5 upwards each level is preceded by
            // an extra 16-bit value.
            ReadTextMasterStyle(Info, Stream, RecordEnd - Stream.pos(), H.Instance >= 5, H.Instance);
        }
        Stream.seek(RecordEnd);
    }
}

namespace {

// What a style level does not set itself it takes from another.
void FillLevel(TOfficeTextRun& To, const TOfficeTextRun& From)
{
    // The merge handles style, colour, marker and a font of -1, but not the bullet switch, which
    // is filled separately below.
    MergeCharacterRunDefaults(To, From);
    if (To.Bullet == bsUnset)
        To.Bullet = From.Bullet;
    if (To.Font == 0)
        To.Font = From.Font;
}

}  // namespace

// Reads the levels of one text type into both tables. A further record for the same type overlays
// the earlier one: values it sets replace the old ones, the rest stay.
void ReadTextMasterStyle(TPPTTextInfoContainer& Info, QIODevice& Stream, qint64 Length, bool WithLevels, int TextType)
{
    const qint64 End = std::min(Stream.pos() + Length, Stream.size());
    // The level count is capped at 16 and the type clamped to 0..15, which bounds the tables
    // whatever the record says.
    const int Count = std::min<int>(ReadOfficeArtU16(Stream), 16);
    const std::size_t Type = std::size_t(std::clamp(TextType, 0, 15));
    for (TStyleTypeLevelArray* Styles : {&Info.ParagraphStyles, &Info.CharacterStyles}) {
        if (Styles->size() < Type + 1)
            Styles->resize(Type + 1);
        // The tables only grow, so a later record with fewer levels does not drop those already
        // read.
        if (int((*Styles)[Type].size()) < Count)
            (*Styles)[Type].resize(std::size_t(Count));
    }
    // If the data ends early, the remaining levels exist but are empty, and the fill after the
    // loop gives them the values of the last level read. The fill runs upwards from level 1, so
    // level 0's values reach level 2 through level 1.
    for (int i = 0; i < Count && Stream.pos() < End; ++i) {
        // The value is read only to advance the stream; levels are stored by their order in the
        // record.
        if (WithLevels)
            ReadOfficeArtU16(Stream);
        QString Marker;
        TCSSStyleSet Para;
        // The paragraph part precedes the character part in the stream, so these two reads cannot
        // be swapped.
        const TBulletSwitch Switch = ReadParagraphFormat(Stream, Info, Marker, Para);
        TOfficeTextRun& P = Info.ParagraphStyles[Type][std::size_t(i)];
        for (int k = 0; k < Para.Count(); ++k)
            P.Style.SetValue(Para.Item(k).Name, Para.Item(k).Value);
        // The level's bullet serves the paragraphs that set none of their own.
        if (Switch != bsUnset)
            P.Bullet = Switch;
        if (!Marker.isEmpty())
            P.Marker = Marker;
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
    // A deeper level keeps what the level above it sets and it does not,
    // its bullet among them.
    for (TStyleTypeLevelArray* Styles : {&Info.ParagraphStyles, &Info.CharacterStyles})
        for (std::size_t i = 1; i < (*Styles)[Type].size(); ++i)
            FillLevel((*Styles)[Type][i], (*Styles)[Type][i - 1]);
    Stream.seek(End);
}

// Replaces the target table entirely, whereas InheritStyleLevel only fills what is unset.
void CopyStyleLevels(const TStyleTypeLevelArray& Source, TStyleTypeLevelArray& Copy)
{
    Copy = Source;
}

// Target grows to hold the type and at least as many levels as the source; a source type that does
// not exist leaves it untouched. Source and Target must be different tables, since resizing Target
// would invalidate the reference held into Source.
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
    for (std::size_t i = 0; i < From.size(); ++i)
        FillLevel(To[i], From[i]);
}

void ApplyStandardInheritance(TStyleTypeLevelArray& Styles)
{
    // The copy keeps the source levels in place while Styles grows: with five types present, the
    // first pair already resizes it to six.
    const TStyleTypeLevelArray Source = Styles;
    for (const auto& [S, T] : {std::pair{1, 5}, std::pair{0, 6}, std::pair{1, 7}, std::pair{1, 8}})
        InheritStyleLevel(Source, Styles, S, T);
}

// Fills only what Run leaves unset, so callers must pass the nearest source first. The bullet
// switch is left to the caller.
void MergeCharacterRunDefaults(TOfficeTextRun& Run, const TOfficeTextRun& Source)
{
    Run.Style.Merge(Source.Style);
    if (Run.Color == 0)
        Run.Color = Source.Color;
    if (Run.Marker.isEmpty())
        Run.Marker = Source.Marker;
    // A run that names no font takes its style's.
    if (Run.Font == -1)
        Run.Font = Source.Font;
}

namespace {

// The indent level of the paragraph run holding Position; 0 outside. The
// runs follow each other in the text.
int LevelAt(const TOfficeTextRuns& Paragraphs, int Position)
{
    // Finds the first run starting after Position and steps back one, which needs runs sorted by
    // position. With runs at 1 (length 10, level 0) and 11 (length 5, level 1), position 11 gives
    // level 1 and position 16, past the end, gives 0.
    auto After = std::upper_bound(Paragraphs.begin(), Paragraphs.end(), Position,
                                  [](int P, const TOfficeTextRun& Run) { return P < Run.Position; });
    if (After == Paragraphs.begin())
        return 0;
    const TOfficeTextRun& Run = *(After - 1);
    return qint64(Position) < qint64(Run.Position) + Run.Length ? Run.Level : 0;
}

// Character runs cut where the paragraphs' level changes, so that each
// takes the character style of one level.
void SplitAtLevelChanges(const TOfficeTextRuns& Paragraphs, TOfficeTextRuns& Characters)
{
    std::vector<int> Cuts;
    for (std::size_t i = 1; i < Paragraphs.size(); ++i)
        if (Paragraphs[i].Level != Paragraphs[i - 1].Level)
            Cuts.push_back(Paragraphs[i].Position);
    if (Cuts.empty())
        return;
    std::sort(Cuts.begin(), Cuts.end());
    TOfficeTextRuns Split;
    Split.reserve(Characters.size());
    for (const TOfficeTextRun& C : Characters) {
        TOfficeTextRun Part = C;
        // The search is for cuts strictly after the run's start, so a cut at the start itself
        // yields no empty piece. A run at 1 of length 15 with a cut at 11 becomes 1 (length 10)
        // and 11 (length 5); the pieces keep the original formatting and total length.
        for (auto Cut = std::upper_bound(Cuts.begin(), Cuts.end(), Part.Position);
             Cut != Cuts.end() && qint64(*Cut) < qint64(Part.Position) + Part.Length; ++Cut) {
            TOfficeTextRun Head = Part;
            Head.Length = *Cut - Part.Position;
            Split.push_back(Head);
            Part.Length -= Head.Length;
            Part.Position = *Cut;
        }
        Split.push_back(Part);
    }
    Characters = std::move(Split);
}

// The bullet a paragraph does not set itself comes from its style level.
void TakeBullet(TOfficeTextRun& Run, const TOfficeTextRun& Level)
{
    // Marker and switch are taken independently, so a paragraph may get its marker from one
    // slide's styles and its switch from another's.
    if (Run.Marker.isEmpty())
        Run.Marker = Level.Marker;
    if (Run.Bullet == bsUnset)
        Run.Bullet = Level.Bullet;
}

// Returns null when the type or level does not exist, which callers treat as nothing to inherit.
// The pointer refers into the table and is invalid once that table is resized.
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

namespace {

// Text that names no font, nor does its style, is in the presentation's
// first font; group members too, which take no master styles.
void DefaultRunFonts(TOfficeArtShape& Shape, int Depth = 0)
{
    for (TOfficeTextRun& Run : Shape.FCharacterRuns)
        if (Run.Font == -1)
            Run.Font = 0;
    // The depth limit bounds the recursion for deeply nested groups.
    if (Depth < 64)
        for (const std::unique_ptr<TOfficeArtShapeBase>& Child : Shape.Children)
            if (auto* Member = dynamic_cast<TOfficeArtShape*>(Child.get()))
                DefaultRunFonts(*Member, Depth + 1);
}

}  // namespace

// The master's shapes must already be loaded, because they are matched by id here and supply
// defaults and first runs. FMasterShape is a plain pointer into the master's list, so the master
// has to outlive its use.
void ApplyMasterStyles(TPowerPointSlide& Slide)
{
    // Visits the slide itself first and then its masters, so nearer styles win. The limit of eight
    // also ends the walk if the master links form a loop.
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
        // This has to come before the character styles are merged, as they are chosen by the level
        // at each run's start alone.
        SplitAtLevelChanges(Shape.FParagraphRuns, Shape.FCharacterRuns);
        // The master shape's defaults are those of its first level.
        if (Master) {
            for (TOfficeTextRun& Run : Shape.FParagraphRuns)
                if (Run.Level == 0)
                    Run.Style.Merge(Master->FParagraphDefaults);
            for (TOfficeTextRun& Run : Shape.FCharacterRuns)
                if (LevelAt(Shape.FParagraphRuns, Run.Position) == 0)
                    Run.Style.Merge(Master->FCharacterDefaults);
            // Text without paragraph runs gets one covering all of it, in the style of the
            // master's first paragraph; the chain below then treats it like any other run.
            if (Shape.FParagraphRuns.empty() && !Master->FParagraphRuns.empty())
                Shape.AddParagraphRun(1, int(Shape.FText.size()), 0, QString(), Master->FParagraphRuns.front().Style);
        }
        const int Type = Shape.FTextType;
        Chain([&](const TPowerPointSlide& S) {
            if (!Shape.FParagraphRuns.empty()) {
                for (TOfficeTextRun& Run : Shape.FParagraphRuns)
                    if (const TOfficeTextRun* Level = ParagraphStyleAt(S, Type, Run.Level)) {
                        Run.Style.Merge(Level->Style);
                        TakeBullet(Run, *Level);
                    }
                // Leaves only this slide's step; the chain goes on to the master.
                return;
            }
            const TOfficeTextRun* Level0 = ParagraphStyleAt(S, Type, 0);
            if (Level0)
                Shape.FParagraphDefaults = Level0->Style;
            // Reached at most once per shape, for the slide itself: the run is added even without
            // a style, so each master after it takes the branch above and merges into that run.
            Shape.AddParagraphRun(1, int(Shape.FText.size()), 0, QString(), Level0 ? Level0->Style : TCSSStyleSet());
            if (Level0)
                TakeBullet(Shape.FParagraphRuns.back(), *Level0);
        });
        // A bullet shows only where the text or its styles switch it on.
        for (TOfficeTextRun& Run : Shape.FParagraphRuns)
            if (Run.Bullet != bsOn)
                Run.Marker.clear();
        if (!Shape.FCharacterRuns.empty()) {
            Chain([&](const TPowerPointSlide& S) {
                for (TOfficeTextRun& Run : Shape.FCharacterRuns)
                    if (const TOfficeTextRun* Level =
                            CharacterStyleAt(S, Type, LevelAt(Shape.FParagraphRuns, Run.Position)))
                        MergeCharacterRunDefaults(Run, *Level);
            });
        } else {
            // The -1 and 0 are the unset values that MergeCharacterRunDefaults fills, first from
            // the master shape's own first run and then from the style chain.
            Shape.AddCharacterRun(1, int(Shape.FText.size()), -1, 0, TCSSStyleSet());
            TOfficeTextRun& Run = Shape.FCharacterRuns.back();
            if (Master && !Master->FCharacterRuns.empty())
                MergeCharacterRunDefaults(Run, Master->FCharacterRuns.front());
            Chain([&](const TPowerPointSlide& S) {
                if (const TOfficeTextRun* Level = CharacterStyleAt(S, Type, 0)) {
                    MergeCharacterRunDefaults(Run, *Level);
                    // The first non-empty level 0 style along the chain becomes the default; later
                    // ones do not replace it.
                    if (Shape.FCharacterDefaults.Count() == 0)
                        Shape.FCharacterDefaults = Level->Style;
                }
            });
        }
        // Must stay last: font 0 counts as set in MergeCharacterRunDefaults, so defaulting earlier
        // would block the fonts of the master styles.
        DefaultRunFonts(Shape);
    }
}
