#include "pressbench/dom/ht_entities.h"

#include "pressbench/dom/ht_startup.h"

#include <array>
#include <memory>

namespace {

QStringView EntityName(const void* Rec)
{
    return static_cast<const THtmlEntity*>(Rec)->Name;
}

// The rows are read-only; the dictionaries hand them out as const again.
void* RowPointer(const THtmlEntity& Row)
{
    return const_cast<THtmlEntity*>(&Row);
}

std::unique_ptr<THtEntityDictionary> GEntityDictionary;
std::unique_ptr<THtEntityReverseDictionary> GEntityReverseDictionary;

// Characters each character below U+0100 adds when escaped; -1 marks the
// characters XML cannot carry.
using TLengthTable = std::array<signed char, 256>;

constexpr TLengthTable MakeLengthTable(bool Xml, bool Entities)
{
    TLengthTable T{};
    for (int c = 0; c <= (Entities ? 8 : 9); ++c)
        T[c] = 3;
    if (Xml)
        for (int c = 0; c < 0x20; ++c)
            if (c > 8 ? (c == 0x0B || c == 0x0C || c >= 0x0E) : true)
                T[c] = -1;
    if (!Entities)
        T['"'] = 5;
    T['&'] = 4;
    T['<'] = 3;
    T['>'] = 3;
    T[0xA0] = 5;
    return T;
}

constexpr TLengthTable HTMLTextLength = MakeLengthTable(false, false);
constexpr TLengthTable XMLTextLength = MakeLengthTable(true, false);
constexpr TLengthTable EntitiesLength = MakeLengthTable(false, true);

bool IsXmlNonCharacter(char16_t c)
{
    return c == 0xFFFE || c == 0xFFFF;
}

// Output of one escape pass, allocated once at the input length plus the
// expected growth. Every escape first claims its growth from that budget;
// a claim beyond it fails, so the buffer is never overrun.
class TEscapeOut
{
public:
    TEscapeOut(qsizetype Length, qsizetype Extra)
        : FResult(Length + Extra, Qt::Uninitialized), FOut(FResult.data()), FBudget(Extra)
    {}

    bool Claim(qsizetype Added)
    {
        if (Added > FBudget)
            return false;
        FBudget -= Added;
        return true;
    }
    // A character left out frees one character of budget.
    void Drop() { ++FBudget; }
    void Put(QChar c) { *FOut++ = c; }
    void Put(QStringView s)
    {
        for (QChar c : s)
            *FOut++ = c;
    }
    void PutAscii(const char* s)
    {
        while (*s)
            *FOut++ = QChar::fromLatin1(*s++);
    }
    QString Take()
    {
        FResult.truncate(FOut - FResult.constData());
        return std::move(FResult);
    }

private:
    QString FResult;
    QChar* FOut;
    qsizetype FBudget;
};

// "&", "<", ">" as named references; false for other characters.
bool PutMarkupReference(TEscapeOut& Out, char16_t c)
{
    switch (c) {
    case '&': Out.PutAscii("&amp;"); return true;
    case '<': Out.PutAscii("&lt;"); return true;
    case '>': Out.PutAscii("&gt;"); return true;
    default: return false;
    }
}

// U+0000-U+0009 as "&#" + digit + ";".
void PutControlReference(TEscapeOut& Out, char16_t c)
{
    Out.PutAscii("&#");
    Out.Put(QChar(char16_t(u'0' + c)));
    Out.Put(QChar(u';'));
}

// A character below U+0100 that the HTML and XML text routines escape.
void PutTextReference(TEscapeOut& Out, char16_t c, bool Xml)
{
    if (PutMarkupReference(Out, c))
        return;
    if (c == '"')
        Out.PutAscii("&quot;");
    else if (c == 0xA0)
        Out.PutAscii(Xml ? "&#160;" : "&nbsp;");
    else
        PutControlReference(Out, c);
}

bool WriteText(const QString& s, qsizetype Extra, bool Xml, QString& Result)
{
    const TLengthTable& Lengths = Xml ? XMLTextLength : HTMLTextLength;
    TEscapeOut Out(s.size(), Extra);
    for (QChar Ch : s) {
        const char16_t c = Ch.unicode();
        if (c >= 0x100) {
            if (Xml && IsXmlNonCharacter(c))
                Out.Drop();
            else
                Out.Put(Ch);
            continue;
        }
        const int Added = Lengths[c];
        if (Added < 0) {
            Out.Drop();
        } else if (Added == 0) {
            Out.Put(Ch);
        } else {
            if (!Out.Claim(Added))
                return false;
            PutTextReference(Out, c, Xml);
        }
    }
    Result = Out.Take();
    return true;
}

qsizetype HTMLTextExtra(const QString& s)
{
    qsizetype n = 0;
    for (QChar Ch : s)
        if (Ch.unicode() < 0x100)
            n += HTMLTextLength[Ch.unicode()];
    return n;
}

// Growth of the XML escapes, and whether characters are left out.
qsizetype XMLTextExtra(const QString& s, bool& HasInvalid)
{
    qsizetype n = 0;
    HasInvalid = false;
    for (QChar Ch : s) {
        const char16_t c = Ch.unicode();
        if (c < 0x100 ? XMLTextLength[c] < 0 : IsXmlNonCharacter(c))
            HasInvalid = true;
        else if (c < 0x100)
            n += XMLTextLength[c];
    }
    return n;
}

// Latin extensions, Greek and Cyrillic, Armenian to Syriac: always literal.
bool IsCopiedRange(std::uint32_t c)
{
    return (c >= 0x100 && c <= 0x24F) || (c >= 0x370 && c <= 0x4FF) || (c >= 0x530 && c <= 0x74F);
}

bool IsSurrogatePairAt(const QString& s, qsizetype i)
{
    return s[i].isHighSurrogate() && i + 1 < s.size() && s[i + 1].isLowSurrogate();
}

qsizetype EntitiesExtra(const QString& s, const THtEntityReverseDictionary& Reverse)
{
    qsizetype n = 0;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const char16_t c = s[i].unicode();
        if (c < 0x100) {
            n += EntitiesLength[c];
        } else if (IsSurrogatePairAt(s, i)) {
            n += 8;
            ++i;
        } else if (!IsCopiedRange(c)) {
            if (const THtmlEntity* Row = Reverse.FindEntity(s[i]))
                n += Row->Name.size() + 1;
        }
    }
    return n;
}

bool WriteEntities(const QString& s, qsizetype Extra, const THtEntityReverseDictionary& Reverse, QString& Result)
{
    static constexpr char Hex[] = "0123456789ABCDEF";
    TEscapeOut Out(s.size(), Extra);
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar Ch = s[i];
        const char16_t c = Ch.unicode();
        if (c < 0x100) {
            const int Added = EntitiesLength[c];
            if (Added == 0) {
                Out.Put(Ch);
                continue;
            }
            if (!Out.Claim(Added))
                return false;
            if (c == 0xA0)
                Out.PutAscii("&nbsp;");
            else if (!PutMarkupReference(Out, c))
                PutControlReference(Out, c);
        } else if (IsSurrogatePairAt(s, i)) {
            if (!Out.Claim(8))
                return false;
            const char32_t Code = QChar::surrogateToUcs4(Ch, s[i + 1]);
            Out.PutAscii("&#x");
            for (int Shift = 20; Shift >= 0; Shift -= 4)
                Out.Put(QChar::fromLatin1(Hex[(Code >> Shift) & 0xF]));
            Out.Put(QChar(u';'));
            ++i;
        } else if (const THtmlEntity* Row = IsCopiedRange(c) ? nullptr : Reverse.FindEntity(Ch)) {
            if (!Out.Claim(Row->Name.size() + 1))
                return false;
            Out.Put(QChar(u'&'));
            Out.Put(Row->Name);
            Out.Put(QChar(u';'));
        } else {
            Out.Put(Ch);
        }
    }
    Result = Out.Take();
    return true;
}

}  // namespace

// Dictionaries

THtEntityDictionary::THtEntityDictionary() : THtPointerDictionary(HtmlEntityCount, &HashStrRS, &EntityName)
{
    for (const THtmlEntity& Row : HtmlEntities)
        AddPointer(Hash(Row.Name), Row.Name, RowPointer(Row));
}

std::uint32_t THtEntityDictionary::FindEntity(const QChar* P, int CharCount) const
{
    const int Slot = FindSlotBuf(HashStrRS(P, CharCount), P, CharCount);
    return Slot >= 0 ? static_cast<const THtmlEntity*>(ValueAt(Slot))->Value : 0;
}

THtEntityReverseDictionary::THtEntityReverseDictionary() : THtIdPointerDictionary(HtmlEntityCount)
{
    for (const THtmlEntity& Row : HtmlEntities)
        if (IsNamedRange(Row.Value) && FindSlot(std::int32_t(Row.Value)) < 0)
            AddPointer(std::int32_t(Row.Value), RowPointer(Row));
}

const THtmlEntity* THtEntityReverseDictionary::FindEntity(QChar c) const
{
    const int Slot = FindSlot(c.unicode());
    return Slot >= 0 ? static_cast<const THtmlEntity*>(ValueAt(Slot)) : nullptr;
}

bool THtEntityReverseDictionary::IsNamedRange(std::uint32_t CodePoint)
{
    return CodePoint >= 0x100 && !IsCopiedRange(CodePoint) && !(CodePoint >= 0x2000 && CodePoint <= 0x209F);
}

const THtEntityDictionary& HtEntityDictionary()
{
    if (!GEntityDictionary)
        throw EHtUtilitiesNotStarted(QStringLiteral("The HTML entity dictionary is not built yet"));
    return *GEntityDictionary;
}

const THtEntityReverseDictionary& HtEntityReverseDictionary()
{
    if (!GEntityReverseDictionary)
        throw EHtUtilitiesNotStarted(QStringLiteral("The HTML entity dictionary is not built yet"));
    return *GEntityReverseDictionary;
}

void InitHtEntities()
{
    if (!GEntityDictionary)
        GEntityDictionary = std::make_unique<THtEntityDictionary>();
    if (!GEntityReverseDictionary)
        GEntityReverseDictionary = std::make_unique<THtEntityReverseDictionary>();
}

void DoneHtEntities()
{
    GEntityReverseDictionary.reset();
    GEntityDictionary.reset();
}

bool HtEntitiesReady()
{
    return GEntityDictionary && GEntityReverseDictionary;
}

// Escape routines

void EscapeHTMLText(const QString& s, qsizetype ExtraLen, QString& Result)
{
    if (ExtraLen < 0)
        ExtraLen = HTMLTextExtra(s);
    if (ExtraLen == 0)
        Result = s;
    else if (!WriteText(s, ExtraLen, false, Result))
        WriteText(s, HTMLTextExtra(s), false, Result);
}

void EscapeXMLText(const QString& s, qsizetype ExtraLen, QString& Result)
{
    bool HasInvalid = false;
    if (ExtraLen < 0)
        ExtraLen = XMLTextExtra(s, HasInvalid);
    if (ExtraLen == 0 && !HasInvalid)
        Result = s;
    else if (!WriteText(s, ExtraLen, true, Result))
        WriteText(s, XMLTextExtra(s, HasInvalid), true, Result);
}

qsizetype XMLEscapeExtra(const QString& s)
{
    bool HasInvalid = false;
    const qsizetype n = XMLTextExtra(s, HasInvalid);
    return HasInvalid ? -1 : n;
}

void EscapeHTMLEntities(const QString& s, qsizetype ExtraLen, QString& Result)
{
    const THtEntityReverseDictionary& Reverse = HtEntityReverseDictionary();
    if (ExtraLen < 0)
        ExtraLen = EntitiesExtra(s, Reverse);
    if (ExtraLen == 0)
        Result = s;
    else if (!WriteEntities(s, ExtraLen, Reverse, Result))
        WriteEntities(s, EntitiesExtra(s, Reverse), Reverse, Result);
}
