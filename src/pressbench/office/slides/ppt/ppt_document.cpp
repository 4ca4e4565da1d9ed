#include "pressbench/office/slides/ppt/ppt_document.h"

#include "pressbench/canvas/conversion_report.h"
#include "pressbench/dom/ht_zip.h"
#include "pressbench/office/base/cdf_container.h"
#include "pressbench/office/base/office_exceptions.h"
#include "pressbench/office/base/text_decoders.h"
#include "pressbench/office/word/officeart_autonumbers.h"
#include "pressbench/office/word/word_bytes.h"

#include <QBuffer>
#include <QDate>
#include <QLocale>

#include <algorithm>
#include <map>
#include <set>
#include <utility>

namespace {

using wordbytes::U32;

constexpr quint16 CurrentUserAtom = 0x0FF6;
constexpr quint16 UserEditAtom = 0x0FF5;
constexpr quint16 PersistDirectoryAtom = 0x1772;
constexpr quint16 DocumentContainer = 0x03E8;
constexpr quint16 SlideContainer = 0x03EE;
constexpr quint16 MainMasterContainer = 0x03F8;
constexpr quint16 NotesContainer = 0x03F0;
constexpr quint16 SlideAtomType = 0x03EF;
constexpr quint16 SlideShowSlideInfoAtom = 0x03F9;
// Embedded objects inflate to at most this many bytes.
constexpr qint64 EmbeddedObjectLimit = qint64(64) << 20;
// Scheme colours that defer to masters stop after this many steps.
constexpr int SchemeDepthLimit = 8;

[[noreturn]] void AssertionFailure(const QString& What)
{
    throw EHtOfficeFileCorrupted(QStringLiteral("Assertion failure: ") + What);
}

std::unique_ptr<QBuffer> OpenBytes(const QByteArray& Bytes)
{
    auto Buffer = std::make_unique<QBuffer>();
    Buffer->setData(Bytes);
    Buffer->open(QIODevice::ReadOnly);
    return Buffer;
}

// Positions past the end stay at the end, where reads give zeros.
void SeekTo(QIODevice& S, qint64 Pos)
{
    S.seek(std::clamp<qint64>(Pos, 0, S.size()));
}

qint64 RecordEnd(const QIODevice& S, const TOfficeArtRecordHeader& H, qint64 Limit)
{
    return std::min<qint64>(S.pos() + qint64(H.Length), Limit);
}

QString Utf16Text(const QByteArray& B)
{
    return QStringView(reinterpret_cast<const char16_t*>(B.constData()), B.size() / 2).toString();
}

thread_local int EmbeddedDepth = 0;

// The numbers of outline texts by slide id and the text's place among the
// slide's texts.
using TOutlineNumbers = std::map<std::pair<quint32, int>, TOfficeAutoNumbers>;

// The OutlineTextProps9 container of a "___PPT9" tag's data up to End: a
// header atom (the slide's id; the text's place among the slide's texts in
// its instance) before the numbers of each text.
void ReadOutlineNumbers(QIODevice& S, qint64 End, TOutlineNumbers& Numbers)
{
    while (S.pos() + 8 <= End) {
        const TOfficeArtRecordHeader H = ReadOfficeArtHeader(S);
        const qint64 HEnd = RecordEnd(S, H, End);
        if (H.Type == 0x0FAE) {
            std::pair<quint32, int> Key{0, -1};
            while (S.pos() + 8 <= HEnd) {
                const TOfficeArtRecordHeader C = ReadOfficeArtHeader(S);
                const qint64 CEnd = RecordEnd(S, C, HEnd);
                if (C.Type == 0x0FAF)
                    Key = {ReadOfficeArtU32(S), C.Instance};
                else if (C.Type == 0x0FAC && Key.second >= 0)
                    Numbers[Key] = ReadStyleTextProp9(S, CEnd);
                SeekTo(S, CEnd);
            }
        }
        SeekTo(S, HEnd);
    }
}

void ApplyOutlineNumbers(const std::vector<std::unique_ptr<TPowerPointSlide>>& List, const TOutlineNumbers& Numbers)
{
    for (const std::unique_ptr<TPowerPointSlide>& Slide : List)
        for (std::size_t i = 0; i < Slide->TextBlocks.size(); ++i)
            if (const auto It = Numbers.find({Slide->SlideId(), int(i)}); It != Numbers.end())
                Slide->TextBlocks[i].AutoNumbers = It->second;
}

// One run over the whole text and its paragraph end.
void FitRunsToText(TOfficeTextRuns& Runs, int Length)
{
    if (Runs.empty())
        return;
    Runs.resize(1);
    Runs.front().Position = 0;
    Runs.front().Length = Length + 1;
}

}  // namespace

// --- slides

quint32 TPowerPointSlide::SlideId() const
{
    return U32(PersistAtom, 12);
}

quint32 TPowerPointSlide::MasterId() const
{
    return U32(SlideAtom, 12);
}

namespace {

// Slide flags of the slide atom.
constexpr quint16 MasterSchemeFlag = 0x0002;
constexpr quint16 MasterBackgroundFlag = 0x0004;

}  // namespace

bool TPowerPointSlide::FollowsMasterScheme() const
{
    return Master && Master != this && (wordbytes::U16(SlideAtom, 20) & MasterSchemeFlag) != 0;
}

bool TPowerPointSlide::FollowsMasterBackground() const
{
    return Master && Master != this && (wordbytes::U16(SlideAtom, 20) & MasterBackgroundFlag) != 0;
}

quint32 TPowerPointSlide::PersistId() const
{
    return U32(PersistAtom, 0);
}

quint32 TPowerPointSlide::SchemeColor(quint32 Value, int Depth) const
{
    if (OwnScheme && !FollowsMasterScheme() && (Value >> 24) != 0xFE) {
        if (Value == 0xFFFFFFFF)
            Value = 0;
        if (Value > 0x07FFFFFF)
            return Value;
        return Scheme[Value >> 24] | 0xFF000000;
    }
    if (Master && Depth < SchemeDepthLimit)
        return Master->SchemeColor(Value, Depth + 1);
    return Value;
}

const TOfficeImage* TPowerPointSlide::ImageData(int Index)
{
    std::vector<TOfficeArtPicture>& P = Owner->Pictures;
    if (P.empty())
        return nullptr;
    return Index >= 0 && Index < int(P.size()) ? &P[std::size_t(Index)] : &P.back();
}

void TPowerPointSlide::GetTextBlock(int Id, TOfficeText& Text)
{
    Text = Id >= 0 && Id < int(TextBlocks.size()) ? TextBlocks[std::size_t(Id)] : TOfficeText{};
}

void TPowerPointSlide::ObjectToHTML(int Id, int AWidth, int AHeight, const QString&, QString& HTML)
{
    HTML = Owner->ObjectHTML(Id, AWidth, AHeight);
}

void TPowerPointSlide::GetFontName(int Index, QString& Name)
{
    Owner->GetFontName(Index, Name);
}

void TPowerPointSlide::MakeTransparent(QByteArray& ImageBytes, QString& Extension, quint32 Color)
{
    Owner->MakeTransparent(ImageBytes, Extension, Color);
}

bool TPowerPointSlide::GetImagesEnabled()
{
    return Owner->GetImagesEnabled();
}

THtOfficeDocument* TPowerPointSlide::Document()
{
    return Owner;
}

bool TPowerPointSlide::HasShapeForMaster(const TOfficeArtShape& MasterShape) const
{
    return std::any_of(Shapes.begin(), Shapes.end(), [&](const std::unique_ptr<TOfficeArtShape>& S) {
        const std::optional<qint32> Id = S->MasterShapeId();
        return Id && quint32(*Id) == MasterShape.FShapeId;
    });
}

bool TPowerPointSlide::FieldText(const TOfficeArtShape& Shape, QString& Text) const
{
    enum
    {
        DatePlaceholder = 7,
        SlideNumberPlaceholder = 8,
        FooterPlaceholder = 9
    };
    const TPPTHeadersFooters& H = HeadersFooters.Present ? HeadersFooters : Owner->SlideHeadersFooters;
    const QString Today = QLocale::c().toString(QDate::currentDate(), QStringLiteral("M/d/yyyy"));
    if (Shape.FPlaceholderType < 0 && !Shape.FTextFields.empty()) {
        // A text shape's own fields stand in its text as asterisks.
        Text = Shape.FText;
        std::vector<std::pair<quint16, qint32>> Fields = Shape.FTextFields;
        std::sort(Fields.begin(), Fields.end(), [](const auto& A, const auto& B) { return A.second > B.second; });
        for (const auto& [Type, At] : Fields) {
            if (At < 0 || At >= Text.size() || Text[At] != u'*')
                continue;
            const QString Value = Type == 0x0FD8   ? QString::number(Number)
                                  : Type == 0x0FFA ? H.Header
                                  : Type == 0x0FFB ? H.Footer
                                                   : Today;
            Text.replace(At, 1, Value);
        }
        return true;
    }
    switch (Shape.FPlaceholderType) {
    case DatePlaceholder:
        if (!(H.Flags & H.HasDate))
            return false;
        if (H.Flags & H.HasUserDate)
            Text = H.UserDate;
        else if (H.Flags & H.HasTodayDate)
            Text = Today;
        else
            return false;
        return true;
    case SlideNumberPlaceholder:
        if (!(H.Flags & H.HasSlideNumber))
            return false;
        // The field stands in the text as an asterisk.
        Text = Shape.FText.isEmpty() ? QStringLiteral("*") : Shape.FText;
        Text.replace(u'*', QString::number(Number));
        return true;
    case FooterPlaceholder: Text = H.Footer; return (H.Flags & H.HasFooter) && !Text.isEmpty();
    default: return false;
    }
}

void TPowerPointSlide::GetHTML(QString& HTML)
{
    const quint32 W = U32(Owner->DocumentAtom, 0) / 6, H = U32(Owner->DocumentAtom, 4) / 6;
    HTML = QStringLiteral("<div class=\"slide part\" slide-id=\"") + QString::number(SlideId())
           + QStringLiteral("\" style=\"position:relative;width:") + QString::number(W) + QStringLiteral("px;height:")
           + QString::number(H) + QStringLiteral("px;\">");
    int* Counter = &Owner->PatternCounter;
    const auto Render = [&](TOfficeArtShape& Shape, const QString& Style) {
        QString Part, Field;
        if (FieldText(Shape, Field)) {
            // Master shapes serve every slide: the field's text, in the
            // format of the text's first runs, is put in for this one only.
            const QString Own = std::exchange(Shape.FText, Field);
            const TOfficeTextRuns Paragraphs = Shape.FParagraphRuns, Characters = Shape.FCharacterRuns;
            FitRunsToText(Shape.FParagraphRuns, int(Field.size()));
            FitRunsToText(Shape.FCharacterRuns, int(Field.size()));
            Shape.ToHTML(this, Counter, Style, nullptr, nullptr, Part);
            Shape.FText = Own;
            Shape.FParagraphRuns = Paragraphs;
            Shape.FCharacterRuns = Characters;
        } else
            Shape.ToHTML(this, Counter, Style, nullptr, nullptr, Part);
        HTML += Part;
    };
    const QString MasterStyle = QStringLiteral("position:absolute;master:true;");
    QString Field;
    if (Master && Master != this) {
        for (auto It = Master->Shapes.rbegin(); It != Master->Shapes.rend(); ++It)
            if (!HasShapeForMaster(**It) && (*It)->IsBackgroundShape() && !(*It)->IsHiddenShape())
                Render(**It, MasterStyle);
        for (const std::unique_ptr<TOfficeArtShape>& S : Master->Shapes) {
            if (HasShapeForMaster(*S) || S->IsBackgroundShape() || S->IsHiddenShape())
                continue;
            // Placeholder prompts are not shown; the master's own text shapes are.
            if (S->FPlaceholderType >= 0 && !S->IsUserDrawnShape() && !FieldText(*S, Field))
                S->FText.clear();
            Render(*S, MasterStyle);
        }
    }
    if (!FollowsMasterBackground())
        for (const std::unique_ptr<TOfficeArtShape>& S : Shapes)
            if (S->IsBackgroundShape())
                Render(*S, QStringLiteral("position:absolute;"));
    for (const std::unique_ptr<TOfficeArtShape>& S : Shapes)
        if (!S->IsBackgroundShape())
            Render(*S, QStringLiteral("position:absolute;"));
    HTML += QStringLiteral("</div>");
}

// --- the document

TPowerPointDocument::TPowerPointDocument() = default;
TPowerPointDocument::~TPowerPointDocument() = default;

TOfficeObject* TPowerPointDocument::GetPart(int Index)
{
    if (Index < 0 || Index >= int(Slides.size()))
        return THtOfficeDocument::GetPart(Index);
    return Slides[std::size_t(Index)].get();
}

void TPowerPointDocument::GetFontName(int Index, QString& Name)
{
    Name = FontNameAt(TextInfo, Index);
}

const TOfficeImage* TPowerPointDocument::ImageData(int Index)
{
    return Index >= 0 && Index < int(Pictures.size()) ? &Pictures[std::size_t(Index)] : nullptr;
}

void TPowerPointDocument::GetTextBlock(int Id, TOfficeText& Text)
{
    if (FLoading)
        FLoading->GetTextBlock(Id, Text);
    else
        Text = TOfficeText{};
}

void TPowerPointDocument::GetStyles(QString& CSS)
{
    CSS =
        QStringLiteral(".slide {background: white; color: black; page-break-inside: avoid; page-break-before: always; "
                       "} .slide ul {padding-left: 10px} @media screen {.slide {margin: 10px 10px; } }@page {size: "
                       "landscape}");
}

void TPowerPointDocument::GetHTML(QString& AHTML)
{
    if (HTML.TotalLength() == 0 && !Slides.empty()) {
        HTML.Add(Slides.front()->PageSectionMarkup());
        // Hidden slides neither show nor print, unless every slide is hidden.
        const bool ShowHidden = std::all_of(Slides.begin(), Slides.end(), [](const auto& S) { return S->Hidden; });
        for (const std::unique_ptr<TPowerPointSlide>& Slide : Slides) {
            if (Slide->Hidden && !ShowHidden)
                continue;
            QString Part;
            Slide->GetHTML(Part);
            HTML.Add(Part);
        }
    }
    AHTML = HTML.AsString();
}

int TPowerPointDocument::StreamIndex(const QString& Name) const
{
    return Storage < 0 ? Container->IndexOf(Name) : Container->IndexOfChild(Name, Storage);
}

void TPowerPointDocument::DetectDualStorage()
{
    Storage = -1;
    const int Dual = Container->IndexOf(QStringLiteral("PP97_DUALSTORAGE"));
    if (Dual < 0)
        return;
    const int User = Container->IndexOf(QStringLiteral("Current User"));
    const QByteArray Bytes = User >= 0 ? Container->GetStream(User) : QByteArray();
    if (Bytes.size() < 8 || wordbytes::U16(Bytes, 2) != CurrentUserAtom)
        Storage = Dual;
}

std::optional<quint32> TPowerPointDocument::FindPersistEntry(quint32 PersistId) const
{
    for (const TPPTPersistRec& Run : PersistDirectory)
        if (PersistId >= Run.FirstId && PersistId - Run.FirstId < Run.Offsets.size())
            return Run.Offsets[PersistId - Run.FirstId];
    return std::nullopt;
}

void TPowerPointDocument::ReadPersistDirectory(qint64 Offset)
{
    SeekTo(*Stream, Offset);
    const TOfficeArtRecordHeader H = ReadOfficeArtHeader(*Stream);
    if (H.Type != PersistDirectoryAtom)
        AssertionFailure(QStringLiteral("persist directory expected"));
    const qint64 End = RecordEnd(*Stream, H, Stream->size());
    while (Stream->pos() + 4 <= End) {
        const quint32 Head = ReadOfficeArtU32(*Stream);
        TPPTPersistRec Run;
        Run.FirstId = Head & 0xFFFFF;
        const quint32 Count = Head >> 20;
        for (quint32 i = 0; i < Count && Stream->pos() + 4 <= End; ++i)
            Run.Offsets.push_back(ReadOfficeArtU32(*Stream));
        PersistDirectory.push_back(std::move(Run));
    }
}

void TPowerPointDocument::Parse()
{
    THtOfficeBinaryDocument::Parse();
    DetectDualStorage();
    quint32 CurrentEdit = 0;
    if (const int User = StreamIndex(QStringLiteral("Current User")); User >= 0) {
        const QByteArray Bytes = Container->GetStream(User);
        if (wordbytes::U16(Bytes, 2) == CurrentUserAtom) {
            // The header token of a presentation saved with a password.
            if (U32(Bytes, 12) == 0xF3D1C4DF)
                throw EHtOfficeFileEncrypted(QStringLiteral("File is encrypted"));
            CurrentEdit = U32(Bytes, 16);
        }
    }
    const int Main = StreamIndex(QStringLiteral("PowerPoint Document"));
    if (Main < 0)
        throw EHtOfficeFileCorrupted(QStringLiteral("PowerPoint document stream not found"));
    Stream = OpenBytes(Container->GetStream(Main));

    SeekTo(*Stream, CurrentEdit);
    TOfficeArtRecordHeader H = ReadOfficeArtHeader(*Stream);
    QByteArray Edit = H.Type == UserEditAtom ? ReadOfficeArtBytes(*Stream, 28) : QByteArray(28, '\0');
    const quint32 DocPersistId = U32(Edit, 16);
    SeekTo(*Stream, U32(Edit, 12));
    if (ReadOfficeArtHeader(*Stream).Type == PersistDirectoryAtom)
        ReadPersistDirectory(U32(Edit, 12));
    std::set<quint32> Visited{CurrentEdit};
    // An edit offset met twice would loop: the chain ends there.
    for (quint32 Last = U32(Edit, 8); Last != 0 && Visited.insert(Last).second; Last = U32(Edit, 8)) {
        SeekTo(*Stream, Last);
        if (ReadOfficeArtHeader(*Stream).Type != UserEditAtom)
            AssertionFailure(QStringLiteral("user edit expected"));
        Edit = ReadOfficeArtBytes(*Stream, 28);
        ReadPersistDirectory(U32(Edit, 12));
    }
    const std::optional<quint32> DocumentOffset = FindPersistEntry(DocPersistId);
    if (!DocumentOffset)
        throw EHtOfficeFileCorrupted(QStringLiteral("PowerPoint persist directory has no DocumentContainer entry"));
    ReadDocumentContainer(*DocumentOffset);

    TStyleTypeLevelArray A = TextInfo.ParagraphStyles, B = TextInfo.CharacterStyles;
    ApplyStandardInheritance(A);
    ApplyStandardInheritance(B);
    for (const std::unique_ptr<TPowerPointSlide>& Master : Masters) {
        TextInfo.ParagraphStyles = A;
        TextInfo.CharacterStyles = B;
        LoadSlide(*Master);
        Master->ParagraphStyles = TextInfo.ParagraphStyles;
        Master->CharacterStyles = TextInfo.CharacterStyles;
        TextInfo.ParagraphStyles.clear();
        TextInfo.CharacterStyles.clear();
        ApplyMasterStyles(*Master);
        ApplyStandardInheritance(Master->ParagraphStyles);
        ApplyStandardInheritance(Master->CharacterStyles);
    }
    const std::size_t Count = std::min<std::size_t>(Slides.size(), std::size_t(std::max(0, MaxSlides)));
    if (Count < Slides.size())
        ReportCut(QStringLiteral("truncated at %1 slides: preview cap").arg(CutCount(qint64(Count))));
    for (std::size_t i = 0; i < Count; ++i) {
        TPowerPointSlide& Slide = *Slides[i];
        // The document atom's first slide number (16 bits at offset 32).
        Slide.Number = int(U32(DocumentAtom, 32) & 0xFFFF) + int(i);
        LoadSlide(Slide);
        Slide.ParagraphStyles = A;
        Slide.CharacterStyles = B;
        ApplyMasterStyles(Slide);
        TextInfo.ParagraphStyles.clear();
        TextInfo.CharacterStyles.clear();
        ApplyStandardInheritance(Slide.ParagraphStyles);
        ApplyStandardInheritance(Slide.CharacterStyles);
    }
}

void TPowerPointDocument::ReadDocumentContainer(qint64 Offset)
{
    SeekTo(*Stream, Offset);
    const TOfficeArtRecordHeader H = ReadOfficeArtHeader(*Stream);
    if (H.Type != DocumentContainer)
        AssertionFailure(QStringLiteral("document container expected"));
    const qint64 End = RecordEnd(*Stream, H, Stream->size());
    TOutlineNumbers Numbers;
    while (Stream->pos() + 8 <= End) {
        const TOfficeArtRecordHeader C = ReadOfficeArtHeader(*Stream);
        const qint64 CEnd = RecordEnd(*Stream, C, End);
        switch (C.Type) {
        case 0x03E9: DocumentAtom = ReadOfficeArtBytes(*Stream, 40); break;
        case 0x07D0:  // the document's information list holds its programmable tags
            while (Stream->pos() + 8 <= CEnd) {
                const TOfficeArtRecordHeader T = ReadOfficeArtHeader(*Stream);
                const qint64 TEnd = RecordEnd(*Stream, T, CEnd);
                if (T.Type == 0x1388)
                    ForEachPPT9Tag(*Stream, TEnd,
                                   [&](qint64 DataEnd) { ReadOutlineNumbers(*Stream, DataEnd, Numbers); });
                SeekTo(*Stream, TEnd);
            }
            break;
        case 0x03F2: ReadTextInfo(TextInfo, *Stream, CEnd - Stream->pos()); break;
        case 0x0409: ReadExObjList(CEnd); break;
        case 0x040B: ReadPictures(CEnd); break;
        case 0x0FD9:
            if (C.Instance == 3)
                ReadHeadersFooters(CEnd, SlideHeadersFooters);
            break;
        case 0x0FF0:
            if (C.Version == 0xF && C.Instance == 0)
                ReadSlideList(CEnd, Slides);
            else if (C.Version == 0xF && C.Instance == 1)
                ReadSlideList(CEnd, Masters);
            break;
        default: break;
        }
        SeekTo(*Stream, CEnd);
    }
    ApplyOutlineNumbers(Slides, Numbers);
    ApplyOutlineNumbers(Masters, Numbers);
}

void TPowerPointDocument::ReadSlideList(qint64 End, std::vector<std::unique_ptr<TPowerPointSlide>>& List)
{
    TPowerPointSlide* Current = nullptr;
    int PendingType = 0;
    // Outline references count text headers: a header without text (an
    // empty title) still takes its place.
    bool HeaderOpen = false;
    while (Stream->pos() + 8 <= End) {
        const TOfficeArtRecordHeader H = ReadOfficeArtHeader(*Stream);
        const qint64 REnd = RecordEnd(*Stream, H, End);
        switch (H.Type) {
        case 0x03F3:
            List.push_back(std::make_unique<TPowerPointSlide>(this));
            Current = List.back().get();
            Current->PersistAtom = ReadOfficeArtBytes(*Stream, 20);
            HeaderOpen = false;
            break;
        case 0x0F9F:
            PendingType = int(ReadOfficeArtU32(*Stream));
            if (Current) {
                Current->TextBlocks.push_back(TOfficeText{});
                Current->TextBlocks.back().TextType = PendingType;
                HeaderOpen = true;
            }
            break;
        case 0x0FA0:
        case 0x0FA8:
            if (Current) {
                if (!HeaderOpen) {
                    Current->TextBlocks.push_back(TOfficeText{});
                    Current->TextBlocks.back().TextType = PendingType;
                }
                HeaderOpen = false;
                const qint64 Length = REnd - Stream->pos();
                Current->TextBlocks.back().Text = H.Type == 0x0FA0
                                                      ? Utf16Text(Stream->read(Length))
                                                      : ReadCodePageString(*Stream, int(Length), TextBytesCodePage());
            }
            break;
        case 0x0FA1:
            if (Current && !Current->TextBlocks.empty()) {
                TOfficeText& Block = Current->TextBlocks.back();
                TOfficeArtShape Scratch(this, false);
                Scratch.ReadParagraphRuns(*Stream, REnd, int(Block.Text.size()));
                Scratch.ReadCharacterRuns(*Stream, REnd, int(Block.Text.size()));
                Block.ParagraphRuns = std::move(Scratch.FParagraphRuns);
                Block.Runs = std::move(Scratch.FCharacterRuns);
                if (Block.TextType == 5 || Block.TextType == 6)
                    for (TOfficeTextRun& Run : Block.ParagraphRuns)
                        Run.Style.SetValue(QStringLiteral("text-align"), QStringLiteral("center"));
            }
            break;
        default: break;
        }
        SeekTo(*Stream, REnd);
    }
}

void TPowerPointDocument::LoadSlide(TPowerPointSlide& Slide)
{
    SeekTo(*Stream, FindPersistEntry(Slide.PersistId()).value_or(0));
    const TOfficeArtRecordHeader H = ReadOfficeArtHeader(*Stream);
    if (H.Type == NotesContainer)
        return;
    if (H.Type != SlideContainer && H.Type != MainMasterContainer)
        AssertionFailure(QStringLiteral("slide container expected"));
    const qint64 End = RecordEnd(*Stream, H, Stream->size());
    const TOfficeArtRecordHeader A = ReadOfficeArtHeader(*Stream);
    if (A.Type != SlideAtomType)
        AssertionFailure(QStringLiteral("slide atom expected"));
    const qint64 AtomEnd = RecordEnd(*Stream, A, End);
    Slide.SlideAtom = ReadOfficeArtBytes(*Stream, 24);
    SeekTo(*Stream, AtomEnd);
    Slide.Loaded = true;
    Slide.Master = nullptr;
    if (const quint32 MasterId = Slide.MasterId())
        for (const std::unique_ptr<TPowerPointSlide>& M : Masters)
            if (M->SlideId() == MasterId && M.get() != &Slide) {
                Slide.Master = M.get();
                break;
            }
    // The slide's shapes find their text blocks through the document.
    struct TLoading
    {
        TPowerPointSlide*& Slot;
        ~TLoading() { Slot = nullptr; }
    } Loading{FLoading};
    FLoading = &Slide;
    while (Stream->pos() + 8 <= End) {
        const TOfficeArtRecordHeader C = ReadOfficeArtHeader(*Stream);
        const qint64 CEnd = RecordEnd(*Stream, C, End);
        switch (C.Type) {
        case 0x040C: ReadSlideDrawing(Slide, CEnd); break;
        case 0x07F0: {
            const QByteArray B = ReadOfficeArtBytes(*Stream, 32);
            Slide.OwnScheme = true;
            for (int i = 0; i < 8; ++i)
                Slide.Scheme[std::size_t(i)] = U32(B, 4 * i);
            break;
        }
        case SlideShowSlideInfoAtom:
            // Its flags (16 bits at offset 10): bit 2 hides the slide.
            Slide.Hidden = (wordbytes::U16(ReadOfficeArtBytes(*Stream, 12), 10) & 0x0004) != 0;
            break;
        case 0x0FD9: ReadHeadersFooters(CEnd, Slide.HeadersFooters); break;
        case 0x0FA3: ReadTextMasterStyle(TextInfo, *Stream, CEnd - Stream->pos(), C.Instance >= 5, C.Instance); break;
        default: break;
        }
        SeekTo(*Stream, CEnd);
    }
    Slide.Width = float(U32(DocumentAtom, 0) / 6);
    Slide.Height = float(U32(DocumentAtom, 4) / 6);
}

void TPowerPointDocument::ReadSlideDrawing(TPowerPointSlide& Slide, qint64 End)
{
    const TOfficeArtRecordHeader D = ReadOfficeArtHeader(*Stream);
    if (D.Type != 0xF002)
        AssertionFailure(QStringLiteral("drawing container expected"));
    const qint64 DEnd = RecordEnd(*Stream, D, End);
    const TOfficeArtRecordHeader G = ReadOfficeArtHeader(*Stream);
    if (G.Type != 0xF008)
        AssertionFailure(QStringLiteral("drawing record expected"));
    ReadOfficeArtBytes(*Stream, 8);
    TOfficeArtShape* Group = nullptr;
    bool Pending = false;
    qint64 PendingEnd = 0;
    while (Stream->pos() + 8 <= DEnd) {
        while (Group && Stream->pos() >= Group->FContainerEnd)
            Group = Group->FParent;
        const TOfficeArtRecordHeader R = ReadOfficeArtHeader(*Stream);
        const qint64 REnd = RecordEnd(*Stream, R, DEnd);
        if (R.Type == 0xF003) {
            Pending = true;
            PendingEnd = REnd;
            continue;
        }
        if (R.Type == 0xF004) {
            auto Shape = std::make_unique<TOfficeArtShape>(this, false);
            Shape->FParent = Group;
            if (Pending) {
                Group = Shape.get();
                Shape->FContainerEnd = qint32(PendingEnd);
                Pending = false;
            }
            const qint64 Start = Stream->pos();
            Shape->LoadfromStream(*Stream, REnd);
            Slide.Shapes.push_back(std::move(Shape));
            SeekTo(*Stream, std::max(REnd, Start));
            continue;
        }
        SeekTo(*Stream, REnd);
    }
}

void TPowerPointDocument::ReadHeadersFooters(qint64 End, TPPTHeadersFooters& Into)
{
    Into = TPPTHeadersFooters();
    Into.Present = true;
    while (Stream->pos() + 8 <= End) {
        const TOfficeArtRecordHeader C = ReadOfficeArtHeader(*Stream);
        const qint64 CEnd = RecordEnd(*Stream, C, End);
        if (C.Type == 0x0FDA)
            Into.Flags = quint16(U32(ReadOfficeArtBytes(*Stream, 4), 0) >> 16);
        else if (C.Type == 0x0FBA && C.Instance <= 2) {
            const QString Text = Utf16Text(ReadOfficeArtBytes(*Stream, CEnd - Stream->pos()));
            (C.Instance == 0 ? Into.UserDate : C.Instance == 1 ? Into.Header : Into.Footer) = Text;
        }
        SeekTo(*Stream, CEnd);
    }
}

void TPowerPointDocument::ReadPictures(qint64 End)
{
    std::unique_ptr<QBuffer> PictureStream;
    if (const int Index = StreamIndex(QStringLiteral("Pictures")); Index >= 0)
        PictureStream = OpenBytes(Container->GetStream(Index));
    ReadOfficeArtHeader(*Stream);  // the drawing group container
    ReadOfficeArtHeader(*Stream);  // its FDGG block
    const QByteArray Fdgg = ReadOfficeArtBytes(*Stream, 16);
    const qint64 Clusters = std::max<qint64>(0, qint64(U32(Fdgg, 4)) - 1);
    SeekTo(*Stream, std::min(Stream->pos() + Clusters * 8, End));
    const TOfficeArtRecordHeader Store = ReadOfficeArtHeader(*Stream);
    const qint64 StoreEnd = RecordEnd(*Stream, Store, End);
    while (Stream->pos() + 8 <= StoreEnd) {
        const TOfficeArtRecordHeader H = ReadOfficeArtHeader(*Stream);
        const qint64 REnd = RecordEnd(*Stream, H, StoreEnd);
        if (H.Type == 0xF007) {
            const QByteArray Entry = ReadOfficeArtBytes(*Stream, 36);
            TOfficeArtPicture Picture;
            const quint32 Delay = U32(Entry, 28);
            if (Delay == 0xFFFFFFFF) {
                ReadOfficeArtRecord(Entry, *Stream, Picture);
            } else if (PictureStream && Delay < PictureStream->size()) {
                PictureStream->seek(Delay);
                ReadOfficeArtRecord(Entry, *PictureStream, Picture);
            }
            Pictures.push_back(std::move(Picture));
        }
        SeekTo(*Stream, REnd);
    }
}

void TPowerPointDocument::ReadExObjList(qint64 End)
{
    while (Stream->pos() + 8 <= End) {
        const TOfficeArtRecordHeader H = ReadOfficeArtHeader(*Stream);
        const qint64 REnd = RecordEnd(*Stream, H, End);
        if (H.Type == 0x0FCC) {
            ReadOfficeArtBytes(*Stream, 24);
            const QByteArray Atom = ReadOfficeArtBytes(*Stream, 24);
            EmbeddedObjects.push_back({qint32(U32(Atom, 8)), U32(Atom, 16)});
        }
        SeekTo(*Stream, REnd);
    }
}

QString TPowerPointDocument::ObjectHTML(int ObjectId, int AWidth, int AHeight)
{
    const auto Pair = std::find_if(EmbeddedObjects.begin(), EmbeddedObjects.end(),
                                   [ObjectId](const auto& P) { return P.first == ObjectId; });
    if (Pair == EmbeddedObjects.end())
        return {};
    const std::optional<quint32> Offset = FindPersistEntry(Pair->second);
    if (!Offset || EmbeddedDepth > 2)
        return {};
    SeekTo(*Stream, *Offset);
    const TOfficeArtRecordHeader H = ReadOfficeArtHeader(*Stream);
    if (H.Instance != 1 || H.Length < 4)
        return {};
    const quint32 Size = ReadOfficeArtU32(*Stream);
    const QByteArray Data = Stream->read(std::min<qint64>(qint64(H.Length) - 4, Stream->size() - Stream->pos()));
    // The size field is checked against the cap and against what the
    // deflated data can give.
    if (Size == 0 || Size > EmbeddedObjectLimit || Size > quint64(Data.size()) * 1032 + 64)
        return {};
    struct TDepth
    {
        TDepth() { ++EmbeddedDepth; }
        ~TDepth() { --EmbeddedDepth; }
    } Depth;
    QString Html;
    try {
        THtBytes Out;
        THtZIP::ZDecompress(Data, Out, Size);
        std::unique_ptr<QBuffer> Object = OpenBytes(Out);
        ReadEmbeddedOle(*Object, AWidth, AHeight, QString(), Html);
    } catch (const EHtOfficeTooLarge&) {
        throw;
    } catch (const std::exception&) {
        Html.clear();
    }
    return Html;
}
