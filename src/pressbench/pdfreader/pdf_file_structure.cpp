/*
 * Finds where the objects of a PDF lie and loads them on demand. Parse follows the cross-reference
 * sections from the newest to the oldest, or searches for object headers when no section yields a
 * trailer, then sets up decryption and finds the catalog. Since the first location or trailer
 * entry seen is the one kept, newer updates win only through this reading order. GetObject later
 * turns a location into an object, moving the same tokenizer that its caller may be using and
 * putting it back afterwards. Objects owns what is loaded, while the tables and trailer fields
 * hold plain pointers into it.
 */
#include "pressbench/pdfreader/pdf_file_structure.h"

#include "pressbench/pdfreader/pdf_diagnostics.h"
#include "pressbench/pdfreader/pdf_encryption.h"
#include "pressbench/pdfreader/pdf_fonts.h"
#include "pressbench/pdfreader/pdf_images.h"
#include "pressbench/pdfreader/pdf_limits.h"
#include "pressbench/pdfreader/pdf_page.h"
#include "pressbench/pdfreader/pdf_tokenizer.h"

#include "pressbench/css/style_indexer.h"
#include "pressbench/fonts/glyph_names.h"
#include "pressbench/office/base/office_settings.h"
#include "pressbench/script/pdf/pdf_canvas.h"
#include "pressbench/script/pdf/pdf_canvas_fonts.h"

#include <QBuffer>

#include <cmath>

namespace {

bool IsLineSpace(char C)
{
    return C == '\r' || C == '\n' || C == ' ';
}

bool IsDigit(char C)
{
    return C >= '0' && C <= '9';
}

// Restores the tokenizer's position and newest token when a nested load ends.
class TTokenizerState
{
public:
    explicit TTokenizerState(TPDFTokenizer& ATokenizer)
        : FTokenizer(ATokenizer), FCur(ATokenizer.Cur), FCount(ATokenizer.TokenCount), FAtEnd(ATokenizer.AtEnd),
          FObjectNumber(ATokenizer.CurrentObjectNumber)
    {
        // With no token read yet there is nothing to copy, and the destructor then leaves the
        // history empty too.
        if (FCount > 0)
            FToken = ATokenizer.Current();
    }
    // Running as a destructor, this also restores the caller's position when the nested load
    // throws.
    ~TTokenizerState()
    {
        FTokenizer.Cur = FCur;
        FTokenizer.AtEnd = FAtEnd;
        FTokenizer.CurrentObjectNumber = FObjectNumber;
        FTokenizer.TokenCount = 0;
        if (FCount > 0) {
            // The history restarts with the token the caller stood on.
            FTokenizer.TokenCount = 1;
            FTokenizer.Current() = FToken;
        }
    }
    TTokenizerState(const TTokenizerState&) = delete;
    TTokenizerState& operator=(const TTokenizerState&) = delete;

private:
    TPDFTokenizer& FTokenizer;
    qsizetype FCur;
    int FCount;
    bool FAtEnd;
    qint32 FObjectNumber;
    TPDFToken FToken;
};

// Marks a number as in progress while the scope lives.
class TInProgress
{
public:
    // The destructor erases the number unconditionally, so callers test the set first. A second
    // guard for the same number would otherwise remove the mark of the outer one.
    TInProgress(std::set<qint32>& ASet, qint32 ANumber) : FSet(ASet), FNumber(ANumber) { FSet.insert(FNumber); }
    ~TInProgress() { FSet.erase(FNumber); }
    TInProgress(const TInProgress&) = delete;
    TInProgress& operator=(const TInProgress&) = delete;

private:
    std::set<qint32>& FSet;
    qint32 FNumber;
};

}  // namespace

TPDFDocument::TPDFDocument()
{
    EnsureAdobeGlyphList();
    InitPDFCharClasses();
    FDecodeBudget = PDFReaderLimits().MaxDocumentBytes;
}

TPDFDocument::~TPDFDocument() = default;

// Only looks in the cache and loads nothing, so null means that no font is stored for this
// dictionary.
TPDFFont* TPDFDocument::FindFont(TPDFDictionary* FontDict) const
{
    const auto Found = FontCache.find(FontDict);
    return Found == FontCache.end() ? nullptr : Found->second.get();
}

void TPDFDocument::ChargeDecodedBytes(qint64 Bytes)
{
    // The budget stops at zero: with 10 bytes left, a charge of 25 leaves 0 and not -15.
    FDecodeBudget = std::max<qint64>(0, FDecodeBudget - Bytes);
}

bool TPDFDocument::HasLocation(qint32 Number) const
{
    return XRefOffsets.FindSlot(Number) >= 0;
}

// A positive value is a byte offset from the tokenizer's Base, a negative one the negated number
// of the object stream that holds the object, and 0 means unknown. So 500 is a position in the
// file and -12 points to object stream 12.
qint64 TPDFDocument::Location(qint32 Number) const
{
    void* P = nullptr;
    return XRefOffsets.TryGetPointer(Number, P) ? qint64(reinterpret_cast<qintptr>(P)) : 0;
}

// The first value stored for a number stays. Replacing it would let an older section, read later,
// bring back an outdated version of the object.
void TPDFDocument::StoreLocation(qint32 Number, qint64 Value)
{
    if (!HasLocation(Number))
        XRefOffsets.AddPointer(Number, reinterpret_cast<void*>(qintptr(Value)));
}

bool TPDFDocument::IsFree(qint32 Number) const
{
    return FreeObjects.FindSlot(Number) >= 0;
}

void TPDFDocument::AddFree(qint32 Number)
{
    FreeObjects.Add(Number);
}

void TPDFDocument::Parse()
{
    QByteArray Bytes;
    // The buffer's array is taken directly only when the document is the whole buffer read from
    // its start; otherwise just StreamSize bytes from the current position belong to it.
    auto* Buffer = qobject_cast<QBuffer*>(InputStream);
    if (Buffer && Buffer->pos() == 0 && Buffer->size() == StreamSize)
        Bytes = Buffer->data();
    else if (InputStream)
        Bytes = InputStream->read(StreamSize);
    Tokenizer = std::make_unique<TPDFTokenizer>(Bytes);
    FreeObjects.Init(16, false);
    // Empty input still goes through ReadCatalog, with Catalog left null.
    if (Bytes.isEmpty()) {
        ReadCatalog();
        return;
    }
    TPDFTokenizer& T = *Tokenizer;
    T.FindHeader();
    const qsizetype AfterHeader = T.Cur;
    bool HaveTrailer = false;
    if (T.FindStartXRef())
        HaveTrailer = ReadXRefChain();
    if (!HaveTrailer && T.FindTrailer()) {
        // The search moved the cursor, so the token history and the end mark no longer fit it and
        // are cleared before reading on.
        T.TokenCount = 0;
        T.AtEnd = false;
        if (T.Next() && T.Next()) {
            if (T.Current().Kind == pdfDictOpen) {
                FallbackTrailer = std::make_unique<TPDFDictionary>(this);
                FallbackTrailer->ReadFrom(T);
                if (FallbackTrailer->HasKey(QStringLiteral("Encrypt")))
                    EncryptTrailer = FallbackTrailer.get();
                ReadFileID(*FallbackTrailer);
            }
        }
    }
    // A trailer found only by searching names a catalog that no cross-
    // reference information locates: the objects are found by their headers,
    // as other readers do, rather than giving a document without pages.
    if (!HaveTrailer && FallbackTrailer && FallbackTrailer->HasKey(QStringLiteral("Root"))) {
        RebuildLocations();
        TakeTrailer(*FallbackTrailer);
    }
    T.Cur = AfterHeader;
    T.TokenCount = 0;
    T.AtEnd = false;
    T.Next();
    // Encryption is still null while the Encrypt dictionary is looked up, so DecryptString leaves
    // bytes as stored at that point. The catalog comes afterwards because what it leads to may
    // need decrypting.
    if (EncryptTrailer)
        if (auto* Dict = dynamic_cast<TPDFDictionary*>(EncryptTrailer->FindValue(QStringLiteral("Encrypt"))))
            SetUpEncryption(*Dict);
    if (RootTrailer)
        Catalog = dynamic_cast<TPDFDictionary*>(RootTrailer->FindValue(QStringLiteral("Root")));
    ReadCatalog();
}

// Tries the given or default password first, then the empty one, and only then asks OnPassword,
// once. The callback gets the failed password in Asked and may replace it. Without a callback, or
// when it declines, the document is refused. Encryption is filled only after a password has
// matched, so IsEncrypted never reports a handler without its key. FileID has to be read before,
// as the key may depend on it.
void TPDFDocument::SetUpEncryption(TPDFDictionary& EncryptDict)
{
    auto Candidate = std::make_unique<TPDFEncryption>(EncryptDict, FileID);
    QString Given = Password.isEmpty() ? OfficeDefaultPassword() : Password;
    bool Opened = Candidate->Authenticate(Given);
    if (!Opened && !Given.isEmpty())
        Opened = Candidate->Authenticate(QString());
    if (!Opened) {
        QString Asked = Given;
        if (!OnPassword || !OnPassword(this, Asked))
            throw EHtOfficeFileEncrypted(QStringLiteral("File is encrypted"));
        if (!Candidate->Authenticate(Asked))
            throw EHtOfficeFileEncrypted(QStringLiteral("Incorrect password"));
        Password = Asked;
    }
    Encryption = std::move(Candidate);
}

// The first trailer with a usable ID decides, and later ones are ignored. The strings are joined:
// two of 16 bytes give 32, of which the key derivation takes the first 16, that is, the first
// string.
void TPDFDocument::ReadFileID(TPDFDictionary& Trailer)
{
    if (!FileID.isEmpty())
        return;
    if (auto* IDs = dynamic_cast<TPDFArray*>(Trailer.FindValue(QStringLiteral("ID")))) {
        for (int i = 0; i < IDs->Count(); ++i) {
            TPDFObject* Item = IDs->RawItem(i);
            if (auto* Str = dynamic_cast<TPDFStringObject*>(Item))
                FileID += Str->Bytes;  // IDs are never encrypted
            else if (auto* Hex = dynamic_cast<TPDFHexString*>(Item))
                FileID += Hex->Bytes;
        }
    }
}

// Each entry is settled on its own: if the newest trailer has Root but no Info, RootTrailer is the
// newest and InfoTrailer an older one. The pointers refer into Trailer, so its owner, Objects or
// FallbackTrailer, must keep it alive.
void TPDFDocument::TakeTrailer(TPDFDictionary& Trailer)
{
    if (!EncryptTrailer && Trailer.HasKey(QStringLiteral("Encrypt")))
        EncryptTrailer = &Trailer;
    if (!InfoTrailer && Trailer.HasKey(QStringLiteral("Info")))
        InfoTrailer = &Trailer;
    if (!RootTrailer && Trailer.HasKey(QStringLiteral("Root")))
        RootTrailer = &Trailer;
    ReadFileID(Trailer);
}

// Answers true as soon as one section has given a trailer, even if the chain breaks off later;
// Parse then does not use the header search.
bool TPDFDocument::ReadXRefChain()
{
    TPDFTokenizer& T = *Tokenizer;
    static constexpr quint32 XRefCode = PDFKeywordCode("xref");
    static constexpr quint32 TrailerCode = PDFKeywordCode("trailer");
    std::set<qint64> Visited;
    bool Found = false;
    qint64 Offset = T.XRefOffset;
    const int MaxSections = PDFReaderLimits().MaxXRefSections;
    // An offset already visited ends the loop, so a Prev that leads back to an earlier section
    // can't run forever. The section limit bounds long chains without repeats.
    while (int(Visited.size()) < MaxSections && Visited.insert(Offset).second) {
        T.TokenCount = 0;
        T.AtEnd = false;
        // Offsets count from Base, not from the start of the data. One outside the data becomes
        // DataEnd, which keeps the cursor in range.
        T.Cur = Offset >= 0 && Offset <= T.DataEnd - T.Base ? T.Base + qsizetype(Offset) : T.DataEnd;
        if (!T.Next())
            break;
        if (T.Current().Kind == pdfKeyword && T.Current().Code == XRefCode) {
            // ReadClassicTable stops at the first token that is not a number, and that has to be
            // the trailer keyword.
            if (!ReadClassicTable() || T.AtEnd || T.Current().Code != TrailerCode || T.Current().Kind != pdfKeyword)
                break;
            if (!T.Next())
                break;
        }
        TPDFObjectPtr Parsed = ReadPDFObject(T, this);
        if (!Parsed)
            break;
        TPDFObject* Section = Parsed.get();
        // Objects takes ownership before TakeTrailer stores pointers into the section; Section
        // stays valid because only the owning pointer moves.
        Objects.push_back(std::move(Parsed));
        TPDFDictionary* Trailer = nullptr;
        if (auto* Dict = dynamic_cast<TPDFDictionary*>(Section)) {
            ObjectTable.AddObject(Dict->Number, Dict);
            Trailer = Dict;
        } else if (auto* Indirect = dynamic_cast<TPDFIndirectObject*>(Section)) {
            // A later update may have reused this number. Registering the old stream would hide
            // the newer object, as GetObject asks ObjectTable first.
            if (!IsSuperseded(Indirect->Number, Offset))
                ObjectTable.AddObject(Indirect->Number, Indirect);
            auto* Stream = dynamic_cast<TPDFStreamObject*>(Indirect->Value.get());
            if (!Stream)
                break;
            // ReadXRefStream reads the entries from Stream.Data, so decoding must come first.
            Stream->EnsureDecoded();
            ReadXRefStream(*Stream);
            Trailer = Stream->Dictionary.get();
        } else {
            break;
        }
        Found = true;
        TakeTrailer(*Trailer);
        TPDFObject* Prev = Trailer->FindValue(QStringLiteral("Prev"));
        if (!Prev)
            break;
        // A Prev of the wrong type is reported as corruption, whereas a number outside the data
        // merely ends the chain and keeps what was read.
        if (!dynamic_cast<TPDFNumberObject*>(Prev))
            throw EHtOfficeFileCorrupted(QStringLiteral("Invalid type of /Prev in the PDF trailer"));
        const double Next = std::nearbyint(Prev->AsNumber());
        if (!std::isfinite(Next) || Next < 0 || Next > double(T.DataEnd))
            break;
        Offset = qint64(Next);
    }
    return Found;
}

// Tests whether a section said to start at 1 really starts at 0. The first entry in use, among at
// most 64, decides: if entry 1 leads to the header "1 0 obj", the table's number 2 is one too high
// and the answer is true; with "2 0 obj" it is false.
bool TPDFDocument::SectionLooksShifted(qsizetype EntryStart, qint64 Count) const
{
    const QByteArray& D = Tokenizer->Data;
    const qsizetype End = Tokenizer->DataEnd;
    qsizetype P = EntryStart;
    for (qint64 Index = 0; Index < std::min<qint64>(Count, 64); ++Index) {
        if (P + 20 > End)
            return false;
        // An entry has 10 offset digits, a space, 5 generation digits, a space, the type at byte
        // 17 and a line end of two bytes, or of one in shortened entries.
        const qsizetype Length = IsLineSpace(D[P + 18]) && IsLineSpace(D[P + 19]) ? 20 : 19;
        if (D[P + 17] == 'n') {
            qint64 Offset = 0;
            for (int i = 0; i < 10; ++i) {
                if (!IsDigit(D[P + i]))
                    return false;
                Offset = Offset * 10 + (D[P + i] - '0');
            }
            return ObjectNumberAt(Offset) == qint32(1 + Index - 1);
        }
        P += Length;
    }
    return false;
}

bool TPDFDocument::ReadClassicTable()
{
    TPDFTokenizer& T = *Tokenizer;
    const QByteArray& D = T.Data;
    const qint64 MaxEntries = PDFReaderLimits().MaxXRefEntries;
    if (!T.Next())
        return false;
    while (T.Current().Kind == pdfNumber) {
        qint64 First = T.Current().IntValue;
        if (!T.Next() || T.Current().Kind != pdfNumber)
            return false;
        const qint64 Count = T.Current().IntValue;
        T.SkipWhitespace();
        const qsizetype Head = T.Cur;
        // A free first entry with generation 65535 is the mark of object 0, so a section that
        // gives it number 1 is suspect. The headers still have to confirm the shift before First
        // changes.
        if (First == 1 && Count > 0 && Head + 20 <= T.DataEnd && D[Head + 10] == ' ' && D[Head + 16] == ' '
            && D[Head + 17] == 'f' && D.mid(Head + 11, 5) == "65535" && SectionLooksShifted(Head, Count))
            First = 0;
        for (qint64 i = 0; i < Count; ++i) {
            // FXRefEntries counts across all tables and cross-reference streams of the document,
            // so many small sections can't get round the limit.
            if (T.Cur + 18 > T.DataEnd || ++FXRefEntries > MaxEntries)
                return false;
            // The type is fetched before ReadNumber moves the cursor. After the ten offset digits
            // the cursor is at byte 10 of the entry, and the step of 9 further down takes it to
            // byte 19, past the type and the first line-end byte.
            const char Type = D[T.Cur + 17];
            T.ReadNumber();
            const qint64 Offset = T.Current().IntValue;
            const qint64 Number = First + i;
            if (Number >= 0 && Number <= std::numeric_limits<qint32>::max()) {
                const auto N = qint32(Number);
                if (Type == 'n') {
                    // Offset 0 is refused because Location uses 0 for unknown. A number freed by a
                    // newer section stays without a location even if this older one still lists
                    // it.
                    if (Offset > 0 && Offset <= std::numeric_limits<qint32>::max() && !IsFree(N) && !HasLocation(N))
                        StoreLocation(N, Offset);
                } else {
                    // An older free entry does not remove a location that a newer section has
                    // stored; it only blocks sections read after it.
                    AddFree(N);
                }
            }
            // Over the generation, the type and the line end; some writers end
            // entries with three bytes (space, CR, LF), so take every line space.
            T.Cur = std::min(T.Cur + 9, T.DataEnd);
            while (T.Cur < T.DataEnd && IsLineSpace(D[T.Cur]))
                ++T.Cur;
        }
        T.KeepCurrentOnly();
        if (!T.Next())
            return false;
    }
    return true;
}

void TPDFDocument::ReadXRefStream(TPDFStreamObject& Stream)
{
    TPDFDictionary& Dict = *Stream.Dictionary;
    auto* W = dynamic_cast<TPDFArray*>(Dict.FindValue(QStringLiteral("W")));
    if (!W)
        return;
    qint64 Widths[3] = {0, 0, 0};
    for (int i = 0; i < 3; ++i) {
        TPDFObject* Item = W->GetItem(i);
        const double V = Item ? std::nearbyint(Item->AsNumber()) : 0;
        // The bound on each width keeps the sum of the three far from overflow.
        if (!std::isfinite(V) || V < 0 || V > 1 << 20)
            return;
        Widths[i] = qint64(V);
    }
    std::vector<std::pair<qint64, qint64>> Ranges;
    TPDFObject* IndexValue = Dict.FindValue(QStringLiteral("Index"));
    if (IndexValue) {
        auto* Index = dynamic_cast<TPDFArray*>(IndexValue);
        if (!Index || Index->Count() < 2)
            return;
        for (int i = 0; i + 1 < Index->Count(); i += 2) {
            TPDFObject* Start = Index->GetItem(i);
            TPDFObject* Count = Index->GetItem(i + 1);
            Ranges.emplace_back(Start ? qint64(Start->AsNumber()) : 0, Count ? qint64(Count->AsNumber()) : 0);
        }
    } else {
        // Without Index the numbering starts at 0 and is limited by the data alone.
        Ranges.emplace_back(0, std::numeric_limits<qint64>::max());
    }
    if (Widths[0] == 0)
        return;
    const QByteArray& Data = Stream.Data;
    const qint64 EntrySize = Widths[0] + Widths[1] + Widths[2];
    // Fields are stored high byte first: the bytes 01 0A give 1 * 256 + 10 = 266.
    const auto Field = [&](qsizetype At, qint64 Width) {
        quint32 Value = 0;
        for (qint64 i = 0; i < std::min<qint64>(Width, 4); ++i)
            Value = (Value << 8) | quint8(Data[At + qsizetype(i)]);
        return Value;
    };
    const qint64 MaxEntries = PDFReaderLimits().MaxXRefEntries;
    std::size_t Range = 0;
    qint64 Number = Ranges[0].first;
    qint64 Left = Ranges[0].second;
    for (qsizetype P = 0; P + EntrySize <= Data.size(); P += qsizetype(EntrySize)) {
        // Moves on to the next range that still has entries, skipping empty ones. An Index of 0 1
        // 5 2 numbers three entries 0, 5 and 6.
        while (Left <= 0 && Range + 1 < Ranges.size()) {
            ++Range;
            Number = Ranges[Range].first;
            Left = Ranges[Range].second;
        }
        if (++FXRefEntries > MaxEntries)
            return;
        const quint32 Type = Field(P, Widths[0]);
        const quint32 Field2 = Widths[1] ? Field(P + qsizetype(Widths[0]), Widths[1]) : 0;
        if (Number >= 0 && Number <= std::numeric_limits<qint32>::max()) {
            const auto N = qint32(Number);
            // Type 1 with 500 is stored as 500, a byte offset, and type 2 with 12 as -12, object
            // stream 12. The third field is not needed, because the object stream is unpacked as a
            // whole.
            if (Type == 0)
                AddFree(N);
            else if ((Type == 1 || Type == 2) && !IsFree(N) && !HasLocation(N) && Field2 > 0
                     && Field2 <= quint32(std::numeric_limits<qint32>::max()))
                StoreLocation(N, Type == 1 ? qint64(Field2) : -qint64(Field2));
        }
        ++Number;
        --Left;
    }
}

// Accepts blanks, a number, at least one blank, a generation, optional blanks and "obj", so both
// "3 0 obj" and "3 0obj" give 3. Offset counts from Base. It reads the bytes directly and leaves
// the tokenizer where it is, which makes it usable in the middle of a parse.
qint32 TPDFDocument::ObjectNumberAt(qint64 Offset) const
{
    if (!Tokenizer)
        return -1;
    const QByteArray& D = Tokenizer->Data;
    const qsizetype Base = Tokenizer->Base;
    if (Offset < 0 || Offset >= qint64(D.size() - Base))
        return -1;
    qsizetype P = Base + qsizetype(Offset);
    const qsizetype End = D.size();
    const auto IsBlank = [](char C) { return C == 0 || C == 9 || C == 10 || C == 12 || C == 13 || C == 32; };
    const auto Digits = [&](qint64& Value) {
        int Count = 0;
        Value = 0;
        // Ten digits fit a qint64 easily; with an eleventh, the blank expected after the object
        // number is missing and the header is refused.
        while (P < End && Count < 10 && IsDigit(D[P])) {
            Value = Value * 10 + (D[P] - '0');
            ++P;
            ++Count;
        }
        return Count > 0;
    };
    while (P < End && IsBlank(D[P]))
        ++P;
    qint64 Number = 0, Generation = 0;
    if (!Digits(Number) || P >= End || !IsBlank(D[P]))
        return -1;
    while (P < End && IsBlank(D[P]))
        ++P;
    if (!Digits(Generation))
        return -1;
    while (P < End && IsBlank(D[P]))
        ++P;
    if (P + 3 > End || D.mid(P, 3) != "obj" || Number > std::numeric_limits<qint32>::max())
        return -1;
    return qint32(Number);
}

// Two headers "7 0 obj" at 100 and 900 leave 900 in the map. Numbers that already have a location
// keep it, as StoreLocation does not replace.
void TPDFDocument::RebuildLocations()
{
    const QByteArray& D = Tokenizer->Data;
    const qsizetype Base = Tokenizer->Base;
    const qint64 MaxEntries = PDFReaderLimits().MaxXRefEntries;
    // A later definition of a number is a later update of the object.
    std::map<qint32, qint64> Found;
    // Headers start lines (ended by CR, LF or both).
    for (qsizetype P = Base; P < D.size() && qint64(Found.size()) < MaxEntries; ++P)
        if (IsDigit(D[P]) && (P == Base || D[P - 1] == '\n' || D[P - 1] == '\r'))
            if (const qint32 Number = ObjectNumberAt(P - Base); Number > 0)
                Found[Number] = P - Base;
    for (const auto& [Number, Offset] : Found)
        StoreLocation(Number, Offset);
}

// Tells whether the known location of Number leads to another object than the one read at At. If
// stream 9 was read at 300 but its location is 5000, it is superseded only when a header for 9
// really stands at 5000; a wrong entry doesn't count.
bool TPDFDocument::IsSuperseded(qint32 Number, qint64 At) const
{
    if (Number <= 0 || !HasLocation(Number))
        return false;
    const qint64 Entry = Location(Number);
    if (Entry == At)
        return false;
    if (Entry < 0)
        return -Entry != Number;
    return ObjectNumberAt(Entry) == Number;
}

TPDFObject* TPDFDocument::GetObject(qint32 Number)
{
    TPDFObject* Known = nullptr;
    if (ObjectTable.TryGetObject(Number, Known))
        return Known;
    const qint64 Entry = Location(Number);
    // A number already being loaded gives null, which ends circular references, such as an object
    // that needs itself while it is being parsed.
    if (Entry == 0 || !Tokenizer || FLoadingObjects.count(Number))
        return nullptr;
    // The remembered answer, which may be null, holds only for the same location; a different one
    // is parsed afresh.
    if (const auto Loose = FLooseParses.find(Number); Loose != FLooseParses.end() && Loose->second.first == Entry)
        return Loose->second.second;
    const TInProgress Loading(FLoadingObjects, Number);
    if (Entry < 0) {
        LoadObjectStream(qint32(-Entry));
        // Unpacking the stream is expected to register the object, so the table is asked again,
        // and null means that the stream did not contain it.
        return ObjectTable.TryGetObject(Number, Known) ? Known : nullptr;
    }
    TPDFTokenizer& T = *Tokenizer;
    const TTokenizerState Saved(T);
    T.TokenCount = 0;
    T.AtEnd = false;
    T.Cur = Entry <= T.DataEnd - T.Base ? T.Base + qsizetype(Entry) : T.DataEnd;
    TPDFObjectPtr Parsed;
    try {
        // If the offset points one token before the header, the first token is no number and one
        // more is read.
        if (T.Next() && (T.Current().Kind == pdfNumber || T.Next()))
            Parsed = ReadPDFObject(T, this);
    } catch (const std::exception& Error) {
        // An error is swallowed only when it is not fatal and OnError accepts it. Parsed then
        // stays null, and that null is remembered below, so the damaged object is not parsed
        // again.
        if (IsFatalPDFException(Error) || !OnError || !OnError(this, Error))
            throw;
    }
    TPDFObject* Result = Parsed.get();
    const bool Indirect = Result && dynamic_cast<TPDFIndirectObject*>(Result);
    // The object is registered under the number in its own header. If the entry for 5 leads to "6
    // 0 obj", the table gets 6, and FLooseParses answers later requests for 5.
    if (Indirect)
        ObjectTable.AddObject(Result->Number, Result);
    if (!Indirect || Result->Number != Number)
        FLooseParses[Number] = {Entry, Result};
    if (!Parsed)
        return nullptr;
    Objects.push_back(std::move(Parsed));
    return Result;
}

// The guard stops streams that are said to lie inside each other or themselves: if the location of
// 12 is -12, the nested call returns at once. Decoded keeps a stream from being unpacked twice.
void TPDFDocument::LoadObjectStream(qint32 Number)
{
    if (FLoadingStreams.count(Number))
        return;
    const TInProgress Loading(FLoadingStreams, Number);
    auto* Indirect = dynamic_cast<TPDFIndirectObject*>(GetObject(Number));
    if (!Indirect)
        return;
    if (auto* Stream = dynamic_cast<TPDFStreamObject*>(Indirect->Value.get()); Stream && !Stream->Decoded)
        Stream->Decode(nullptr);
}

TPDFObject* TPDFDocument::AdoptObject(TPDFObjectPtr Object, bool Register)
{
    TPDFObject* Result = Object.get();
    Objects.push_back(std::move(Object));
    if (Register)
        ObjectTable.AddObject(Result->Number, Result);
    return Result;
}

// All references go before the object itself, since erasing it from Objects destroys it. The table
// entry is removed only if it is this very object, as another may hold the same number.
void TPDFDocument::DiscardObject(TPDFObject* Object)
{
    TPDFObject* Registered = nullptr;
    if (ObjectTable.TryGetObject(Object->Number, Registered) && Registered == Object)
        ObjectTable.ExtractObject(Object->Number);
    std::erase_if(FLooseParses, [Object](const auto& Entry) { return Entry.second.second == Object; });
    // The search runs backwards because newly adopted objects stand at the end. A reverse
    // iterator's base lies one element further on, hence the step before the erase.
    for (auto It = Objects.rbegin(); It != Objects.rend(); ++It)
        if (It->get() == Object) {
            Objects.erase(std::next(It).base());
            return;
        }
}

// Number and Generation have to be those the bytes were encrypted under: they enter the RC4 and
// AESV2 keys, and wrong ones give garbage and not an error.
void TPDFDocument::DecryptString(QByteArray& Bytes, qint32 Number, qint32 Generation)
{
    if (Encryption && !Encryption->StringsUnencrypted())
        Encryption->Decrypt(Bytes, Number, Generation);
}

void TPDFDocument::DecryptStream(QByteArray& Bytes, qint32 Number, qint32 Generation)
{
    if (Encryption && !Encryption->StreamsUnencrypted())
        Encryption->Decrypt(Bytes, Number, Generation);
}

bool TPDFDocument::StreamsUnencrypted() const
{
    // A document without encryption also counts as having unencrypted streams.
    return !Encryption || Encryption->StreamsUnencrypted();
}
