/*
 * Reads markup from a stream through one sliding byte window and reports it as start tags, end
 * tags and text. Construction fills the window and checks for a byte order mark; UTF-16 input is
 * converted to UTF-8 first, so the scanners deal with bytes alone. NextEvent and ExtractText look
 * at the next byte and hand over to ReadStartTag, ReadEndTag or ReadText, which advance FBufStart
 * and refill as needed. Bytes are decoded one run at a time, so an encoding named in the XML
 * declaration takes effect for what follows it. Later events overwrite the tag, text and attribute
 * state.
 */
#include "pressbench/dom/sax_xml_parser.h"

#include "pressbench/dom/ht_entities.h"
#include "pressbench/dom/xml_node.h"

#include <QFile>
#include <QStringView>

#include <algorithm>
#include <array>
#include <cstring>
#include <deque>

namespace {

// Size of the window in bytes. Names and runs may be longer, because their scanners move what they
// have read to FPending before refilling.
constexpr qsizetype BufferSize = 0x40000;
// Look-ahead kept before a character reference is decoded.
constexpr qsizetype ReferenceLookAhead = 16;
constexpr QByteArrayView CDataOpen("<![CDATA[");
// A reference runs at most this far to its ";".
constexpr qsizetype ReferenceScanLimit = 25;

// Byte classes; a scan stops at a byte whose class meets its stop mask.
enum : quint8
{
    // The eight classes fill all bits of a quint8; a further class would need a wider element type
    // in the table.
    bcWhite = 1,          // below 0x21
    bcTagNameStop = 2,    // below 0x21, '"', '/', '>'
    bcAttrNameStop = 4,   // below 0x21, '"', '/', '=', '>'
    bcTextStop = 8,       // '<'
    bcQuote = 16,         // '"'
    bcUnquotedStop = 32,  // 0x08 to 0x20, '"', '>'
    bcLooseStop = 64,     // '"', '>' (unquoted values in ExtractText)
    bcAmp = 128,          // '&': a character reference inside a run
};

// Evaluated at compile time. Classes are combined with |= because one byte may stop several kinds
// of scan: ">" ends tag names, attribute names and both forms of unquoted value.
constexpr std::array<quint8, 256> MakeByteClasses()
{
    std::array<quint8, 256> T{};
    for (int c = 0; c < 0x21; ++c)
        T[std::size_t(c)] |= bcWhite | bcTagNameStop | bcAttrNameStop;
    for (int c = 0x08; c <= 0x20; ++c)
        T[std::size_t(c)] |= bcUnquotedStop;
    T['"'] |= bcTagNameStop | bcAttrNameStop | bcQuote | bcUnquotedStop | bcLooseStop;
    T['/'] |= bcTagNameStop | bcAttrNameStop;
    T['>'] |= bcTagNameStop | bcAttrNameStop | bcUnquotedStop | bcLooseStop;
    T['='] |= bcAttrNameStop;
    T['<'] |= bcTextStop;
    T['&'] |= bcAmp;
    return T;
}

constexpr std::array<quint8, 256> ByteClass = MakeByteClasses();

// Lets AppendDecoded widen plain runs directly and use a real decoder only when a byte of 0x80 or
// above occurs.
bool IsAscii(const char* Bytes, qsizetype Len)
{
    for (qsizetype i = 0; i < Len; ++i)
        if (uchar(Bytes[i]) >= 0x80)
            return false;
    return true;
}

// Widens each byte to one code unit of the same value. AppendDecoded calls it only for ASCII runs,
// where that is right in every encoding it handles.
void AppendLatin(QString& Out, const char* Bytes, qsizetype Len)
{
    const qsizetype Old = Out.size();
    Out.resize(Old + Len);
    char16_t* Dest = reinterpret_cast<char16_t*>(Out.data()) + Old;
    for (qsizetype i = 0; i < Len; ++i)
        Dest[i] = uchar(Bytes[i]);
}

// UTF-8 into Out; every malformed or cut byte gives U+FFFD. The result
// never has more code units than the input has bytes.
void AppendUtf8(QString& Out, const char* Bytes, qsizetype Len)
{
    const qsizetype Old = Out.size();
    // Room for the worst case of one unit per byte; the truncate at the end cuts it to what was
    // written.
    Out.resize(Old + Len);
    char16_t* const Start = reinterpret_cast<char16_t*>(Out.data()) + Old;
    char16_t* Dest = Start;
    const auto* S = reinterpret_cast<const uchar*>(Bytes);
    qsizetype i = 0;
    while (i < Len) {
        const uchar c = S[i];
        if (c < 0x80) {
            *Dest++ = c;
            ++i;
            continue;
        }
        int Need;
        char32_t Code;
        // 0xC0 and 0xC1 are left out because they could only encode values below 0x80, so two-byte
        // forms need no check for overlong encoding later.
        if (c >= 0xC2 && c <= 0xDF) {
            Need = 1;
            Code = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            Need = 2;
            Code = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            Need = 3;
            Code = c & 0x07;
        } else {
            *Dest++ = 0xFFFD;
            ++i;
            continue;
        }
        // The last continuation byte sits at i + Need and must lie inside the input; otherwise the
        // sequence counts as cut and its bytes are not touched.
        bool Valid = i + Need < Len;
        for (int k = 1; Valid && k <= Need; ++k) {
            const uchar Next = S[i + k];
            Valid = (Next & 0xC0) == 0x80;
            // Each continuation byte adds six bits: E2 82 AC starts with 2, becomes 0x82 and ends
            // as 0x20AC, the euro sign.
            Code = (Code << 6) | (Next & 0x3F);
        }
        // Refuses overlong three- and four-byte forms, surrogates written as three bytes, and
        // values above U+10FFFF.
        if (Valid)
            Valid = !(Need == 2 && (Code < 0x800 || (Code >= 0xD800 && Code <= 0xDFFF)))
                    && !(Need == 3 && (Code < 0x10000 || Code > 0x10FFFF));
        if (!Valid) {
            *Dest++ = 0xFFFD;
            // Only the lead byte is skipped, so scanning resumes at the very next byte. A final E2
            // 82 without its third byte therefore gives two replacement characters.
            ++i;
            continue;
        }
        // Splits into a surrogate pair: for U+1F600 the remainder is 0xF600, giving 0xD83D and
        // 0xDE00.
        if (Code >= 0x10000) {
            *Dest++ = char16_t(0xD800 + ((Code - 0x10000) >> 10));
            *Dest++ = char16_t(0xDC00 + ((Code - 0x10000) & 0x3FF));
        } else {
            *Dest++ = char16_t(Code);
        }
        i += Need + 1;
    }
    Out.truncate(Old + (Dest - Start));
}

void AppendCodePoint(QString& Out, char32_t Code)
{
    // Numeric references can name any value; zero, surrogates and values past the Unicode range
    // become U+FFFD so that Out stays well-formed UTF-16.
    if (Code == 0 || Code > 0x10FFFF || (Code >= 0xD800 && Code <= 0xDFFF))
        Code = 0xFFFD;
    if (Code >= 0x10000) {
        Out.append(QChar(char16_t(0xD800 + ((Code - 0x10000) >> 10))));
        Out.append(QChar(char16_t(0xDC00 + ((Code - 0x10000) & 0x3FF))));
    } else {
        Out.append(QChar(char16_t(Code)));
    }
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

}  // namespace

// --- interned names

struct THtSAXXMLParser::TNameEntry
{
    // Compared byte for byte in Lookup, so names are matched before any decoding.
    QByteArray Key;  // the name's bytes
    QString Name;
    QString Local;  // after the first ":"
};

// Names seen so far, keyed by their bytes. The table stops growing at a
// limit, so that hostile input with endless distinct names costs no memory;
// later names are decoded each time.
class THtSAXXMLParser::TNameTable
{
public:
    // A slot holds an index into FEntries or -1 when free. The slot count must stay a power of
    // two, because positions are taken with a mask.
    explicit TNameTable(THtSAXXMLParser& AOwner) : FOwner(AOwner) { FSlots.assign(1024, -1); }

    // Returns the entry for a name, adding it when it is new. A result from FScratch lasts only
    // until the next call that uses the scratch, so callers copy what they need before reading
    // another name.
    const TNameEntry& Lookup(const char* Bytes, qsizetype Len)
    {
        if (Len > MaxInternedLength)
            return Fill(FScratch, Bytes, Len);
        const quint32 Hash = HashOf(Bytes, Len);
        std::size_t Slot = Hash & (FSlots.size() - 1);
        // Linear probing, wrapping at the end. It terminates because the table is kept at most
        // half full and so has free slots.
        for (; FSlots[Slot] >= 0; Slot = (Slot + 1) & (FSlots.size() - 1)) {
            const TNameEntry& E = FEntries[std::size_t(FSlots[Slot])];
            if (E.Key.size() == Len && std::memcmp(E.Key.constData(), Bytes, std::size_t(Len)) == 0)
                return E;
        }
        if (FEntries.size() >= MaxEntries)
            return Fill(FScratch, Bytes, Len);
        // The slot takes the index the new entry is about to get, so this must come before
        // emplace_back.
        FSlots[Slot] = int(FEntries.size());
        FEntries.emplace_back();
        const TNameEntry& E = Fill(FEntries.back(), Bytes, Len);
        // The 513th name doubles the 1024 slots to 2048. Only indexes move; E stays valid because
        // the entries themselves are not touched.
        if (FEntries.size() * 2 > FSlots.size())
            Rehash();
        return E;
    }

    // Names decode differently after an encoding switch.
    void Clear()
    {
        FEntries.clear();
        FSlots.assign(FSlots.size(), -1);
    }

private:
    static constexpr qsizetype MaxInternedLength = 128;
    static constexpr std::size_t MaxEntries = 16384;

    // Unsigned arithmetic wraps at 32 bits, as intended for a hash. Lookup and Rehash must both
    // use it, or stored names could not be found again.
    static quint32 HashOf(const char* Bytes, qsizetype Len)
    {
        quint32 H = 2166136261u;
        for (qsizetype i = 0; i < Len; ++i)
            H = (H ^ uchar(Bytes[i])) * 16777619u;
        return H;
    }

    const TNameEntry& Fill(TNameEntry& E, const char* Bytes, qsizetype Len)
    {
        E.Key = QByteArray(Bytes, Len);
        E.Name.clear();
        FOwner.AppendDecoded(E.Name, Bytes, Len);
        const qsizetype Colon = E.Name.indexOf(u':');
        // Only the first colon splits: "a:b:c" has the local part "b:c", and a name without a
        // colon is its own local part.
        E.Local = Colon < 0 ? E.Name : E.Name.mid(Colon + 1);
        return E;
    }

    void Rehash()
    {
        FSlots.assign(FSlots.size() * 2, -1);
        // The entries are distinct already, so each needs just the first free slot and no key
        // comparison.
        for (std::size_t i = 0; i < FEntries.size(); ++i) {
            const QByteArray& Key = FEntries[i].Key;
            std::size_t Slot = HashOf(Key.constData(), Key.size()) & (FSlots.size() - 1);
            while (FSlots[Slot] >= 0)
                Slot = (Slot + 1) & (FSlots.size() - 1);
            FSlots[Slot] = int(i);
        }
    }

    THtSAXXMLParser& FOwner;
    // A deque, because adding at the end leaves references to existing entries valid, and Lookup
    // hands such references out.
    std::deque<TNameEntry> FEntries;
    std::vector<int> FSlots;
    TNameEntry FScratch;
};

// --- UTF-16 input, handed to the byte scanner as UTF-8

class THtSAXXMLParser::TUtf16Source
{
public:
    TUtf16Source(QIODevice* AStream, bool ABigEndian, const QByteArray& AInitial)
        : FStream(AStream), FBigEndian(ABigEndian), FRaw(AInitial)
    {}

    qsizetype Read(char* Dest, qsizetype MaxSize)
    {
        // Converts until MaxSize bytes are ready or Convert reports nothing new. What exceeds
        // MaxSize stays in FOut for the next call.
        while (FOut.size() - FOutPos < MaxSize && Convert()) {
        }
        const qsizetype n = std::min<qsizetype>(MaxSize, FOut.size() - FOutPos);
        std::memcpy(Dest, FOut.constData() + FOutPos, std::size_t(n));
        FOutPos += n;
        if (FOutPos == FOut.size()) {
            FOut.clear();
            FOutPos = 0;
        }
        return n;
    }

private:
    // Turns the raw bytes read so far into UTF-8; an odd byte and a high
    // surrogate at the end wait for the next read. False when nothing new
    // came.
    bool Convert()
    {
        char Chunk[65536];
        const qint64 Got = FStream->read(Chunk, sizeof Chunk);
        if (Got > 0)
            FRaw.append(Chunk, Got);
        // An odd last byte is not counted and stays in FRaw until its partner arrives.
        qsizetype Units = FRaw.size() / 2;
        if (Units == 0)
            return false;
        QString Text(Units, Qt::Uninitialized);
        char16_t* Out = reinterpret_cast<char16_t*>(Text.data());
        const auto* In = reinterpret_cast<const uchar*>(FRaw.constData());
        for (qsizetype i = 0; i < Units; ++i)
            Out[i] =
                FBigEndian ? char16_t((In[2 * i] << 8) | In[2 * i + 1]) : char16_t((In[2 * i + 1] << 8) | In[2 * i]);
        // A high surrogate at the end is held back so that the pair is converted together. Once
        // the stream yields nothing more it is let through, since no partner can follow.
        if (Out[Units - 1] >= 0xD800 && Out[Units - 1] <= 0xDBFF && Got > 0)
            --Units;
        // Drops the bytes already handed out before appending, so that FOut does not keep growing.
        if (FOutPos > 0) {
            FOut.remove(0, FOutPos);
            FOutPos = 0;
        }
        FOut.append(QStringView(Text).first(Units).toUtf8());
        FRaw.remove(0, Units * 2);
        // True even if only half a pair was read, so that Read tries again for the rest.
        return Got > 0 || Units > 0;
    }

    QIODevice* FStream;
    bool FBigEndian;
    // Raw bytes not yet converted; it starts with what the parser had buffered behind the byte
    // order mark.
    QByteArray FRaw;
    QByteArray FOut;
    qsizetype FOutPos = 0;
};

// --- construction

THtSAXXMLParser::THtSAXXMLParser(QIODevice* ASourceStream, THtmlEncoding AEncoding)
    : FStream(ASourceStream), FEncoding(AEncoding), FBuf(std::make_unique<char[]>(BufferSize)),
      FNames(std::make_unique<TNameTable>(*this))
{
    // Construction already reads from the stream, so the stream must be open by then. It is not
    // owned here and must outlive the parser.
    DetectByteOrderMark();
}

// The raw pointer has to be taken before the move empties AFile. Members are initialised in the
// order the class declares them, not in the order written here.
THtSAXXMLParser::THtSAXXMLParser(std::unique_ptr<QFile> AFile, THtmlEncoding AEncoding)
    : FStream(AFile.get()), FOwnStream(std::move(AFile)), FEncoding(AEncoding),
      FBuf(std::make_unique<char[]>(BufferSize)), FNames(std::make_unique<TNameTable>(*this))
{
    DetectByteOrderMark();
}

std::unique_ptr<THtSAXXMLParser> THtSAXXMLParser::CreateFromFile(const QString& AFileName, THtmlEncoding AEncoding)
{
    auto File = std::make_unique<QFile>(AFileName);
    // A file that cannot be opened is reported by exception before a parser exists; afterwards the
    // parser owns the file.
    if (!File->open(QIODevice::ReadOnly))
        throw EFOpenError(QStringLiteral("Cannot open file \"%1\". %2").arg(AFileName, File->errorString()));
    return std::unique_ptr<THtSAXXMLParser>(new THtSAXXMLParser(std::move(File), AEncoding));
}

// Defined here, where TNameTable and TUtf16Source are complete types, as the unique_ptr members
// need for deletion.
THtSAXXMLParser::~THtSAXXMLParser() = default;

void THtSAXXMLParser::DetectByteOrderMark()
{
    Refill();
    // With five bytes or fewer in the window no mark is looked for, and the encoding given by the
    // caller stands.
    if (FBufEnd <= 5)
        return;
    const auto B0 = uchar(FBuf[0]), B1 = uchar(FBuf[1]), B2 = uchar(FBuf[2]);
    if (B0 == 0xEF && B1 == 0xBB && B2 == 0xBF) {
        FEncoding = heUTF8;
        FBufStart = 3;
        FMarkFound = true;
    } else if ((B0 == 0xFE && B1 == 0xFF) || (B0 == 0xFF && B1 == 0xFE)) {
        // The source takes over everything buffered after the two mark bytes. It must copy them
        // before the window is emptied and refilled with converted UTF-8.
        FUtf16 = std::make_unique<TUtf16Source>(FStream, B0 == 0xFE, QByteArray(FBuf.get() + 2, FBufEnd - 2));
        FEncoding = heUTF16;
        FMarkFound = true;
        // The two mark bytes are counted here; after this the position advances by converted UTF-8
        // bytes.
        FBufPosition = 2;
        FBufStart = FBufEnd = 0;
        Refill();
    }
}

// --- buffer

qsizetype THtSAXXMLParser::ReadSource(char* Dest, qsizetype MaxSize)
{
    if (FUtf16)
        return FUtf16->Read(Dest, MaxSize);
    // A read error, reported as a negative count, is treated like the end of input.
    const qint64 Got = FStream->read(Dest, MaxSize);
    return Got > 0 ? qsizetype(Got) : 0;
}

// Moves the unread bytes to the front and fills the space behind them. Pointers into FBuf taken
// earlier no longer point at the same data. Zero means the source gave nothing or the window is
// full of unread bytes.
qsizetype THtSAXXMLParser::Refill()
{
    const qsizetype Unread = FBufEnd - FBufStart;
    if (FBufStart > 0) {
        std::memmove(FBuf.get(), FBuf.get() + FBufStart, std::size_t(Unread));
        FBufPosition += FBufStart;
        FBufStart = 0;
        FBufEnd = Unread;
    }
    if (FBufEnd >= BufferSize)
        return 0;
    const qsizetype Got = ReadSource(FBuf.get() + FBufEnd, BufferSize - FBufEnd);
    FBufEnd += Got;
    return Got;
}

// Returns how many unread bytes there are, which may be less than Count near the end of input;
// callers must test the result before looking ahead.
qsizetype THtSAXXMLParser::Ensure(qsizetype Count)
{
    while (FBufEnd - FBufStart < Count && Refill() > 0) {
    }
    return FBufEnd - FBufStart;
}

// --- decoding

void THtSAXXMLParser::AppendDecoded(QString& Out, const char* Bytes, qsizetype Len)
{
    if (Len <= 0)
        return;
    // UTF-16 input has become UTF-8 by the time it reaches the window, so both take the same path.
    if (FEncoding == heUTF8 || FEncoding == heUTF16) {
        if (IsAscii(Bytes, Len))
            AppendLatin(Out, Bytes, Len);
        else
            AppendUtf8(Out, Bytes, Len);
        return;
    }
    if (IsAscii(Bytes, Len)) {
        AppendLatin(Out, Bytes, Len);
        return;
    }
    // Created on first need. It stays in use from then on, so a change of code page has to replace
    // it, as ApplyDeclaration does.
    if (!FDecoder)
        FDecoder = std::make_unique<THtCodePage>(FEncoding == heANSI ? FCodePage : HtAnsiCodePage);
    Out.append(FDecoder->Decode(QByteArrayView(Bytes, Len)));
}

// Reads up to a byte of StopClass and leaves that byte unread. The name may be empty. At the end
// of input, what was read so far counts as the name.
const THtSAXXMLParser::TNameEntry& THtSAXXMLParser::ReadName(unsigned StopClass)
{
    FPending.clear();
    for (;;) {
        const char* B = FBuf.get();
        qsizetype i = FBufStart;
        while (i < FBufEnd && !(ByteClass[uchar(B[i])] & StopClass))
            ++i;
        if (i < FBufEnd) {
            const qsizetype Start = FBufStart;
            FBufStart = i;
            // The usual case: the name lies whole in the window and is looked up without copying.
            if (FPending.isEmpty())
                return FNames->Lookup(B + Start, i - Start);
            FPending.append(B + Start, i - Start);
            return FNames->Lookup(FPending.constData(), FPending.size());
        }
        // The window ends inside the name. Its bytes are saved first, because Refill overwrites
        // the buffer.
        FPending.append(B + FBufStart, FBufEnd - FBufStart);
        FBufStart = FBufEnd;
        if (Refill() == 0)
            return FNames->Lookup(FPending.constData(), FPending.size());
    }
}

void THtSAXXMLParser::SkipWhite()
{
    for (;;) {
        const char* B = FBuf.get();
        while (FBufStart < FBufEnd && (ByteClass[uchar(B[FBufStart])] & bcWhite))
            ++FBufStart;
        if (FBufStart < FBufEnd || Refill() == 0)
            return;
    }
}

// Consumes bytes up to one of StopClass, which is left unread. With Decode false the run is only
// skipped: Out is untouched and "&" has no special meaning.
void THtSAXXMLParser::ReadRun(unsigned StopClass, QString& Out, bool Decode)
{
    const unsigned Stops = Decode ? StopClass | bcAmp : StopClass;
    FPending.clear();
    // Bytes of the run since the last decode: pending bytes from earlier
    // windows, then B[Start..i).
    const auto Flush = [&](const char* From, qsizetype Len) {
        if (!Decode)
            return;
        if (FPending.isEmpty()) {
            AppendDecoded(Out, From, Len);
        } else {
            // Joining the parts before decoding keeps a multi-byte character whole when it
            // straddles two windows.
            FPending.append(From, Len);
            AppendDecoded(Out, FPending.constData(), FPending.size());
            FPending.clear();
        }
    };
    for (;;) {
        const char* B = FBuf.get();
        qsizetype i = FBufStart;
        while (i < FBufEnd && !(ByteClass[uchar(B[i])] & Stops))
            ++i;
        if (i == FBufEnd) {
            if (Decode)
                FPending.append(B + FBufStart, i - FBufStart);
            FBufStart = i;
            if (Refill() > 0)
                continue;
            Flush(nullptr, 0);
            return;
        }
        // The text before "&" must be decoded before ReadReference appends its character, or the
        // order in Out would be wrong.
        Flush(B + FBufStart, i - FBufStart);
        if (B[i] != '&') {
            FBufStart = i;
            return;
        }
        FBufStart = i + 1;
        ReadReference(Out);
    }
}

// Called with FBufStart just after "&". When it takes the "&" literally without advancing, the
// bytes that follow are read as ordinary text.
void THtSAXXMLParser::ReadReference(QString& Out)
{
    // Ensure may move the window, so P is formed only after it.
    const qsizetype Avail = FBufEnd - FBufStart < ReferenceLookAhead ? Ensure(ReferenceLookAhead) : FBufEnd - FBufStart;
    const char* P = FBuf.get() + FBufStart;
    if (Avail > 2 && P[0] != '#') {
        struct TShortForm
        {
            const char* Letters;
            char16_t Char;
            qsizetype Consumed;
        };
        static constexpr TShortForm ShortForms[] = {
            {"lt;", u'<', 3}, {"gt;", u'>', 3}, {"quo", u'"', 5}, {"amp", u'&', 4}, {"nbs", 0xA0, 4}};
        for (const TShortForm& Form : ShortForms) {
            if (std::memcmp(P, Form.Letters, 3) != 0)
                continue;
            qsizetype Consumed = Form.Consumed;
            // For "nbsp;" the character at index 4 is the semicolon, so five bytes are consumed;
            // without it only "nbsp" is, and the next byte remains text.
            if (Form.Char == 0xA0 && Avail >= 5 && P[4] == ';')
                Consumed = 5;
            Out.append(QChar(Form.Char));
            FBufStart += std::min(Consumed, Avail);
            return;
        }
    }
    qsizetype k = 0;
    while (k < Avail && k < ReferenceScanLimit && P[k] != ';' && uchar(P[k]) > 0x20)
        ++k;
    const bool RanIntoEnd = k == Avail && k < ReferenceScanLimit;
    const bool Semicolon = k < Avail && k < ReferenceScanLimit && P[k] == ';';
    const bool Numeric = Avail > 0 && P[0] == '#';
    // Named references need their semicolon; numeric ones may end without it. So "a & b" keeps its
    // "&".
    if (RanIntoEnd || !(Semicolon || Numeric)) {
        Out.append(u'&');
        return;
    }
    if (!Numeric) {
        // A name gets this far only with a semicolon at k below the scan limit, so the array is
        // large enough.
        QChar Name[ReferenceScanLimit];
        for (qsizetype i = 0; i < k; ++i)
            Name[i] = QChar(uchar(P[i]));
        const std::uint32_t Code = HtEntityDictionary().FindEntity(Name, int(k));
        if (Code == 0)
            Out.append(u'&');
        else
            AppendCodePoint(Out, Code);
        FBufStart += k + 1;
        return;
    }
    // "#x" and hexadecimal digits or "#" and decimal digits; a ";" or blank
    // right after the digits belongs to the reference.
    const bool Hex = k > 1 && P[1] == 'x';
    // "#233;" and "#xE9;" both give 233. In "#65abc;" the digits end at index 3, so "abc;" stays
    // in the text.
    qsizetype i = Hex ? 2 : 1;
    quint64 Value = 0;
    if (Hex) {
        // Capping at 0x110000 prevents overflow from long digit strings and still leaves a value
        // that AppendCodePoint turns into U+FFFD.
        for (int d; i < Avail && (d = HexDigit(P[i])) >= 0; ++i)
            Value = std::min<quint64>(Value * 16 + unsigned(d), 0x110000);
    } else {
        for (; i < Avail && P[i] >= '0' && P[i] <= '9' && Value < 429496730; ++i)
            Value = Value * 10 + unsigned(P[i] - '0');
    }
    AppendCodePoint(Out, char32_t(std::min<quint64>(Value, 0x110000)));
    if (i == k && k < Avail)
        ++i;
    FBufStart += i;
}

// --- events

bool THtSAXXMLParser::NextEvent(bool Decode)
{
    if (AtEnd())
        return false;
    const uchar c = Cur();
    if ((c == '/' || c == '?') && FLastEvent == seTagStart && Ensure(2) >= 2 && FBuf[FBufStart + 1] == '>') {
        // "/>" or "?>": the start tag just reported ends here.
        FBufStart += 2;
        --Level;
        FLastEvent = seTagEnd;
        return true;
    }
    // A CDATA section also begins with "<" but is text, so it has to be ruled out before the tag
    // branch.
    if (c == '<' && !AtCData()) {
        if (Ensure(2) >= 2 && FBuf[FBufStart + 1] == '/')
            ReadEndTag();
        else
            ReadStartTag(Decode, false);
        return true;
    }
    if (FLastEvent == seText && c != '/' && c != '?')
        throw EHtXML(QStringLiteral("Incorrect XML at position %1").arg(FBufPosition));
    FText.truncate(0);
    ReadText(FText, Decode);
    FLastEvent = seText;
    return true;
}

// Joins plain runs and CDATA sections into one text: "a<![CDATA[<b]]>c" gives "a<bc".
void THtSAXXMLParser::ReadText(QString& Out, bool Decode)
{
    ReadRun(bcTextStop, Out, Decode);
    while (AtCData()) {
        ReadCData(Out, Decode);
        ReadRun(bcTextStop, Out, Decode);
    }
}

bool THtSAXXMLParser::AtCData()
{
    return Ensure(CDataOpen.size()) >= CDataOpen.size()
           && QByteArrayView(FBuf.get() + FBufStart, CDataOpen.size()) == CDataOpen;
}

// References are not resolved inside the section. The content is gathered in FPending and decoded
// in one go, so window limits cannot split a character.
void THtSAXXMLParser::ReadCData(QString& Out, bool Decode)
{
    FBufStart += CDataOpen.size();
    FPending.clear();
    for (;;) {
        const QByteArrayView Window(FBuf.get() + FBufStart, FBufEnd - FBufStart);
        const qsizetype End = Window.indexOf(QByteArrayView("]]>"));
        if (End >= 0) {
            if (Decode)
                FPending.append(Window.data(), End);
            FBufStart += End + 3;
            break;
        }
        // The last two bytes may begin the closing "]]>".
        const qsizetype Keep = std::min<qsizetype>(2, Window.size());
        if (Decode)
            FPending.append(Window.data(), Window.size() - Keep);
        // If the window ends in "]]", those two bytes stay and the ">" read next completes the
        // terminator at index 0.
        FBufStart = FBufEnd - Keep;
        // An unclosed section runs to the end of input, and the bytes held back turn out to be
        // content.
        if (Refill() == 0) {
            if (Decode)
                FPending.append(FBuf.get() + FBufStart, FBufEnd - FBufStart);
            FBufStart = FBufEnd;
            break;
        }
    }
    AppendDecoded(Out, FPending.constData(), FPending.size());
    FPending.clear();
}

// Returns the raw name bytes. A closing ">" is consumed, but "/" or "?" is left for the next
// event, which is why FLastEvent must be seTagStart afterwards.
QByteArray THtSAXXMLParser::ReadStartTag(bool StoreAttributes, bool ExtractRules)
{
    ++FBufStart;  // "<"
    // Copies: reading the attributes reuses the name scratch.
    const TNameEntry& Entry = ReadName(bcTagNameStop);
    const QByteArray Key = Entry.Key;
    // The declaration's attributes are stored even if the caller wants none, because
    // ApplyDeclaration reads the encoding from them.
    const bool Declaration = !FDeclarationRead && Key == "?xml";
    FTag = Entry.Name;
    FTagNS = Entry.Local;
    ++Level;
    FAttrCount = 0;
    FAttributesBuilt = false;
    // Each pass moves forward: ReadAttribute consumes either a name or, when the name is empty, at
    // least one byte.
    for (;;) {
        SkipWhite();
        if (AtEnd())
            break;
        const uchar c = Cur();
        if (c == '/' || c == '>' || c == '?')
            break;
        ReadAttribute(StoreAttributes || Declaration, ExtractRules);
    }
    if (!AtEnd() && Cur() == '>')
        ++FBufStart;
    // Must follow the attribute loop. The window still holds raw bytes, so the new encoding
    // applies to the rest without rereading.
    if (Declaration)
        ApplyDeclaration();
    FLastEvent = seTagStart;
    return Key;
}

QByteArray THtSAXXMLParser::ReadEndTag()
{
    FBufStart += 2;  // "</"
    const TNameEntry& Entry = ReadName(bcTagNameStop);
    FTag = Entry.Name;
    FTagNS = Entry.Local;
    // White space before ">" is part of the end tag.
    SkipWhite();
    if (!AtEnd())
        ++FBufStart;
    --Level;
    FLastEvent = seTagEnd;
    return Entry.Key;
}

void THtSAXXMLParser::ReadAttribute(bool Store, bool ExtractRules)
{
    const QString Name = ReadName(bcAttrNameStop).Name;
    SkipWhite();
    if (AtEnd())
        return;
    if (Cur() != '=' && !Name.isEmpty())
        return;   // no value: not reported
    ++FBufStart;  // "=", or the byte standing in its place
    SkipWhite();
    // Values not kept are skipped by ReadRun without decoding, so FScratch is only a placeholder
    // then.
    const bool Keep = Store && !Name.isEmpty();
    QString& Value = Keep ? NewAttributeValue(Name) : FScratch;
    if (AtEnd())
        return;
    if (Cur() == '"') {
        ++FBufStart;
        ReadRun(bcQuote, Value, Keep);
        if (!AtEnd())
            ++FBufStart;
    } else {
        // An unquoted value ends at white space or ">", but "/" belongs to it. With ExtractRules
        // it also runs on across blanks.
        ReadRun(ExtractRules ? bcLooseStop : bcUnquotedStop, Value, Keep);
    }
}

QString& THtSAXXMLParser::NewAttributeValue(const QString& Name)
{
    // Slots are reused from tag to tag: FAttrs only grows, and FAttrCount tells how many belong to
    // the current tag. Entries beyond it are leftovers.
    if (FAttrCount == int(FAttrs.size()))
        FAttrs.emplace_back();
    TAttr& A = FAttrs[std::size_t(FAttrCount++)];
    A.Name = Name;
    A.Value.truncate(0);
    return A.Value;
}

QString THtSAXXMLParser::GetAttr(QStringView AttrName) const
{
    // Names compare with case, and the first of several equal names wins. A missing attribute
    // gives a null string.
    for (int i = 0; i < FAttrCount; ++i)
        if (FAttrs[std::size_t(i)].Name == AttrName)
            return FAttrs[std::size_t(i)].Value;
    return QString();
}

// Built on the first call after a start tag and owned by the parser. A call after a later start
// tag replaces the object, so the earlier pointer must not be kept.
THtAttributes* THtSAXXMLParser::Attributes() const
{
    if (!FAttributesBuilt) {
        // Built in name order, so that every name is appended.
        std::vector<const TAttr*> Sorted;
        Sorted.reserve(std::size_t(FAttrCount));
        for (int i = 0; i < FAttrCount; ++i)
            Sorted.push_back(&FAttrs[std::size_t(i)]);
        // A stable sort keeps attributes with equal names in document order.
        std::stable_sort(Sorted.begin(), Sorted.end(),
                         [](const TAttr* A, const TAttr* B) { return A->Name < B->Name; });
        FAttributes = std::make_unique<THtAttributes>(true);
        for (const TAttr* A : Sorted)
            FAttributes->Add(A->Name, A->Value);
        FAttributesBuilt = true;
    }
    return FAttributes.get();
}

void THtSAXXMLParser::ApplyDeclaration()
{
    FDeclarationRead = true;
    // A byte order mark is surer than the declaration.
    if (FMarkFound)
        return;
    // An absent or unknown charset, or a code page without a valid decoder, leaves the current
    // encoding in force.
    const QString Charset = GetAttr(u"encoding").toLower();
    if (Charset.isEmpty())
        return;
    const int CodePage = HtCharsetToCodepage(Charset);
    if (CodePage == 0)
        return;
    if (CodePage == 65001) {
        FEncoding = heUTF8;
    } else {
        auto Decoder = std::make_unique<THtCodePage>(CodePage);
        if (!Decoder->Valid())
            return;
        FEncoding = heANSI;
        FCodePage = CodePage;
        FDecoder = std::move(Decoder);
    }
    // Cached names hold text decoded under the former encoding and must go.
    FNames->Clear();
}

void THtSAXXMLParser::SkipLevel()
{
    // Called after a start tag, whose level is already counted. If that is 3, nested elements go
    // to 4 and back, and the matching end tag brings Level to 2 and ends the loop.
    const int StartLevel = Level;
    while (Level >= StartLevel && NextEvent(false)) {
    }
    FText.truncate(0);
}

// --- text extraction

void THtSAXXMLParser::ExtractText(TFastString& FS, const THtTextCallback& AOnText)
{
    // Tags after which a line ends; a prefix test, so "pre" and "link"
    // count too.
    const auto EndsLine = [](const QByteArray& Name) {
        return Name.startsWith("p") || Name.startsWith("td") || Name.startsWith("div") || Name.startsWith("li");
    };
    // Switched off by a start tag beginning with "head" and on again by such an end tag. Tags are
    // still tracked meanwhile.
    bool Collect = true;
    while (!AtEnd()) {
        const uchar c = Cur();
        if ((c == '/' || c == '?') && FLastEvent == seTagStart && Ensure(2) >= 2 && FBuf[FBufStart + 1] == '>') {
            FBufStart += 2;
            --Level;
            FLastEvent = seTagEnd;
            continue;
        }
        if (c == '<') {
            const bool IsEnd = Ensure(2) >= 2 && FBuf[FBufStart + 1] == '/';
            const QByteArray Name = IsEnd ? ReadEndTag() : ReadStartTag(false, true);
            // The test for an existing "\r" keeps a series such as "</p></div>" from producing
            // several line ends.
            if (EndsLine(Name) && FS.LastChar() != u'\r')
                FS.AddChar(QChar(u'\r'));
            if (Name.startsWith("head"))
                Collect = IsEnd;
            continue;
        }
        AddExtractedText(FS, Collect);
        FLastEvent = seText;
        // The callback sees all text gathered so far; returning false ends the extraction early,
        // with the parser standing after this run.
        if (c != '/' && c != '?' && AOnText && !AOnText(this, FS))
            return;
    }
}

void THtSAXXMLParser::AddExtractedText(TFastString& FS, bool Collect)
{
    QString& Text = FScratch;
    Text.truncate(0);
    ReadText(Text, true);
    qsizetype Lead = 0;
    while (Lead < Text.size() && Text[Lead].unicode() <= 0x20)
        ++Lead;
    // White space is added only behind a visible character, so blanks from neighbouring runs do
    // not pile up and a line does not begin with one.
    const bool AfterWord = FS.TotalLength() > 0 && FS.LastChar().unicode() > 0x20;
    if (Lead == Text.size()) {
        if (AfterWord)
            FS.AddChar(QChar(u' '));
        return;
    }
    if (!Collect)
        return;
    // Leading white space shrinks to its last character: "a" followed by a run of three blanks and
    // "b" gives "a b". Blanks at the end of a run are kept, which makes AfterWord false next time.
    if (Lead > 0 && AfterWord)
        FS.AddChar(Text[Lead - 1]);
    FS.Add(QStringView(Text).sliced(Lead));
}
