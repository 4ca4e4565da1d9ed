/*
 * Builds the object tree from tokens and reads typed values back out of it. ReadPDFObject looks at
 * the current token, creates the matching object and, for arrays, dictionaries and streams, hands
 * over to that object's ReadFrom; arrays and dictionaries call back into ReadPDFObject for their
 * elements. Each step leaves the tokenizer on the first token it did not use, and the next step
 * relies on that. Parents own their children through unique pointers, so lookups return borrowed
 * pointers. References are stored as written and resolved through the document only when a value
 * is looked up.
 */
#include "pressbench/pdfreader/pdf_objects.h"

#include "pressbench/office/base/office_exceptions.h"
#include "pressbench/pdfreader/pdf_file_structure.h"
#include "pressbench/pdfreader/pdf_limits.h"
#include "pressbench/pdfreader/pdf_tokenizer.h"

#include "pressbench/dom/ht_text.h"

#include <cmath>
#include <limits>

namespace {

thread_local int NestingDepth = 0;

// Counts one level of object nesting on this thread; "Incorrect PDF" past the limit.
class TNestingGuard
{
public:
    TNestingGuard()
    {
        // A constructor that throws gets no destructor call, so the level is taken back by hand
        // before the throw; otherwise the thread would keep the extra depth.
        if (++NestingDepth > PDFReaderLimits().MaxNestingDepth) {
            --NestingDepth;
            throw EHtOfficeFileCorrupted(QStringLiteral("Incorrect PDF"));
        }
    }
    ~TNestingGuard() { --NestingDepth; }
    TNestingGuard(const TNestingGuard&) = delete;
    TNestingGuard& operator=(const TNestingGuard&) = delete;
};

// The nearest integer, halves to even, held inside 32 bits.
qint32 NearestInt32(double Value)
{
    if (!std::isfinite(Value))
        return 0;
    // Under the default rounding mode 2.5 gives 2 and 3.5 gives 4.
    const double R = std::nearbyint(Value);
    // The bounds are checked while the value is still a double, because casting one outside the
    // 32-bit range is undefined.
    if (R >= double(std::numeric_limits<qint32>::max()))
        return std::numeric_limits<qint32>::max();
    if (R <= double(std::numeric_limits<qint32>::min()))
        return std::numeric_limits<qint32>::min();
    return qint32(R);
}

}  // namespace

TPDFObject* ResolvePDFObject(TPDFObject* Object)
{
    if (!Object)
        return nullptr;
    if (dynamic_cast<TPDFObjectRef*>(Object)) {
        TPDFObject* Target = Object->Document ? Object->Document->GetObject(Object->Number) : nullptr;
        // Only one step is followed: if object 5 holds just "6 0 R", the caller gets that
        // reference object back, not the value of object 6.
        if (auto* Indirect = dynamic_cast<TPDFIndirectObject*>(Target))
            return Indirect->Value.get();
        return nullptr;
    }
    return Object;
}

TPDFDictionary* FirstPDFDictionary(TPDFObject* Object)
{
    if (auto* Dict = dynamic_cast<TPDFDictionary*>(Object))
        return Dict;
    if (auto* Array = dynamic_cast<TPDFArray*>(Object)) {
        for (int i = 0; i < Array->Count(); ++i)
            if (auto* Dict = dynamic_cast<TPDFDictionary*>(Array->GetItem(i)))
                return Dict;
    }
    return nullptr;
}

// ---- dictionary ----

QString TPDFDictionary::AsString()
{
    QString Text;
    for (auto& Item : FItems) {
        Text += Item.Key;
        Text += QStringLiteral(": ");
        if (Item.Value)
            Text += Item.Value->AsString();
        Text += QStringLiteral("\r\n");
    }
    return Text;
}

void TPDFDictionary::Add(const QString& Key, TPDFObjectPtr Value)
{
    // Duplicates are not checked. Lookups stop at the first match, so a later entry with the same
    // key is stored and counted but not found by key.
    FItems.push_back({Key, std::move(Value)});
}

bool TPDFDictionary::HasKey(const QString& Key) const
{
    for (const auto& Item : FItems)
        if (Item.Key == Key)
            return true;
    return false;
}

TPDFObject* TPDFDictionary::RawValue(const QString& Key) const
{
    for (const auto& Item : FItems)
        if (Item.Key == Key)
            return Item.Value.get();
    return nullptr;
}

TPDFObject* TPDFDictionary::FindValue(const QString& Key)
{
    return ResolvePDFObject(RawValue(Key));
}

QString TPDFDictionary::GetString(const QString& Key)
{
    TPDFObject* Value = FindValue(Key);
    if (!Value)
        return QString();
    // An array is joined without brackets, unlike its own AsString: [/A /B] gives "A,B". A null
    // element keeps its place as an empty part.
    if (auto* Array = dynamic_cast<TPDFArray*>(Value)) {
        QStringList Parts;
        for (int i = 0; i < Array->Count(); ++i) {
            TPDFObject* Item = Array->GetItem(i);
            Parts << (Item ? Item->AsString() : QString());
        }
        return Parts.join(QLatin1Char(','));
    }
    return Value->AsString();
}

qint32 TPDFDictionary::GetInteger(const QString& Key, qint32 Default)
{
    TPDFObject* Value = FindValue(Key);
    if (!Value)
        return Default;
    // Numbers are rounded and clamped; arrays answer with their first element, and an empty array
    // or null element gives the default. Anything else goes through its text, so a string holding
    // " 12 " gives 12.
    if (auto* Number = dynamic_cast<TPDFNumberObject*>(Value))
        return NearestInt32(Number->Value);
    if (auto* Array = dynamic_cast<TPDFArray*>(Value)) {
        TPDFObject* First = Array->GetItem(0);
        return First ? NearestInt32(First->AsNumber()) : Default;
    }
    const QString Text = Value->AsString();
    if (Text.isEmpty())
        return Default;
    bool Ok = false;
    const qint64 Parsed = Text.trimmed().toLongLong(&Ok);
    if (!Ok)
        throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(Text));
    // Keeps the low 32 bits, where the number path above clamps: the text "4294967297" gives 1,
    // the number gives 2147483647.
    return qint32(quint32(quint64(Parsed)));
}

double TPDFDictionary::GetNumber(const QString& Key, double Default)
{
    // The value passes through text, so a number arrives with at most 15 significant digits.
    const QString Text = GetString(Key);
    return Text.isEmpty() ? Default : FastStrToFloat(Text);
}

bool TPDFDictionary::GetBoolean(const QString& Key, bool Default)
{
    const QString Text = GetString(Key);
    // Only the exact text "true" counts as true; other non-empty text is false whatever the
    // default.
    return Text.isEmpty() ? Default : Text == QLatin1String("true");
}

QByteArray TPDFDictionary::GetBytes(const QString& Key)
{
    TPDFObject* Value = FindValue(Key);
    // An array of one stands for its element. A longer array has no bytes of its own and gives an
    // empty result.
    if (auto* Array = dynamic_cast<TPDFArray*>(Value); Array && Array->Count() == 1)
        Value = Array->GetItem(0);
    return Value ? Value->AsBytes() : QByteArray();
}

void TPDFDictionary::SetValue(const QString& Key, TPDFObjectPtr Value)
{
    for (auto& Item : FItems)
        if (Item.Key == Key) {
            // Replaces the entry that lookups find and destroys the old value, so pointers
            // obtained from it earlier are no longer valid.
            Item.Value = std::move(Value);
            return;
        }
    Add(Key, std::move(Value));
}

void TPDFDictionary::ReadFrom(TPDFTokenizer& Tokenizer)
{
    if (!Tokenizer.Next())
        return;
    while (!Tokenizer.AtEnd && Tokenizer.Current().Kind != pdfDictClose) {
        Tokenizer.KeepCurrentOnly();
        // The key is stored before its value is read, so input that ends here leaves an entry with
        // a null value.
        Add(PDFTokenToString(Tokenizer, Tokenizer.Current()), nullptr);
        if (!Tokenizer.Next())
            return;
        // For "<< /A >>" the closing token yields null and is not consumed, so the loop sees it
        // and ends. Progress is kept because each round steps past its key.
        FItems.back().Value = ReadPDFObject(Tokenizer, Document);
    }
    if (!Tokenizer.AtEnd)
        Tokenizer.Next();
}

// ---- array ----

QString TPDFArray::AsString()
{
    QStringList Parts;
    for (auto& Item : FItems)
        Parts << (Item ? Item->AsString() : QString());
    return QLatin1Char('[') + Parts.join(QLatin1Char(',')) + QLatin1Char(']');
}

TPDFObject* TPDFArray::RawItem(int Index) const
{
    return Index >= 0 && Index < Count() ? FItems[std::size_t(Index)].get() : nullptr;
}

TPDFObject* TPDFArray::GetItem(int Index)
{
    return ResolvePDFObject(RawItem(Index));
}

THtMatrixData TPDFArray::AsMatrix()
{
    THtMatrixData Matrix;
    if (Count() < 6)
        return Matrix;
    for (int i = 0; i < 6; ++i) {
        // A null or non-numeric element counts as 0.
        TPDFObject* Item = GetItem(i);
        Matrix.Data[i] = Item ? float(Item->AsNumber()) : 0.0f;
    }
    Matrix.UpdateFlags();
    return Matrix;
}

void TPDFArray::ReadFrom(TPDFTokenizer& Tokenizer)
{
    if (!Tokenizer.Next())
        return;
    while (!Tokenizer.AtEnd && Tokenizer.Current().Kind != pdfArrayClose) {
        Tokenizer.KeepCurrentOnly();
        const qsizetype Before = Tokenizer.Cur;
        FItems.push_back(ReadPDFObject(Tokenizer, Document));
        // Stray tokens such as endobj give null without moving the cursor. Stepping over them here
        // keeps the loop from running forever; the null element stays in the array.
        if (Tokenizer.Cur == Before && !Tokenizer.Next())
            return;
    }
    if (!Tokenizer.AtEnd)
        Tokenizer.Next();
}

// ---- scalars ----

QString TPDFNumberObject::AsString()
{
    return QString::number(Value, 'g', 15);
}

QString TPDFStringObject::AsString()
{
    return QString::fromLatin1(AsBytes());
}

void TPDFStringObject::SetString(const QString& Value)
{
    Bytes = Value.toLatin1();
    // The new bytes are plain text, so the flag keeps AsBytes from decrypting them.
    Decrypted = true;
}

QByteArray TPDFStringObject::AsBytes()
{
    if (!Decrypted) {
        // Set before the call, so the bytes are never decrypted twice. Number 0 means the string
        // was read outside any numbered object, and it is left as it is.
        Decrypted = true;
        if (Document && Number != 0 && Document->IsEncrypted())
            Document->DecryptString(Bytes, Number, Generation);
    }
    return Bytes;
}

// ---- stream ----

QString TPDFStreamObject::AsString()
{
    return (Dictionary ? Dictionary->AsString() : QString()) + QStringLiteral("\r\n") + QString::fromLatin1(Data);
}

void TPDFStreamObject::ReadFrom(TPDFTokenizer& Tokenizer)
{
    const QByteArray& Bytes = Tokenizer.Data;
    const qsizetype End = Tokenizer.DataEnd;
    qsizetype Start = Tokenizer.Cur;
    // Skips CR, LF or CR LF after the keyword, at most one of each, since further line ends may
    // belong to the data.
    if (Start < End && Bytes[Start] == '\r')
        ++Start;
    if (Start < End && Bytes[Start] == '\n')
        ++Start;
    qint64 Length = -1;
    try {
        Length = Dictionary ? Dictionary->GetInteger(QStringLiteral("Length"), -1) : -1;
    } catch (const EConvertError&) {
        Length = -1;  // a Length that is no number: the data runs to endstream
    }
    const auto ScanToEndstream = [&]() {
        const qsizetype Found = Bytes.indexOf(QByteArrayView("endstream", 9), Start);
        return Found >= 0 && Found < End ? Found : End;
    };
    qsizetype DataEnd = -1;
    qsizetype After = -1;
    // Length is accepted only if an 'e', as in endstream, follows the data after optional blanks
    // and line ends. For "hello\nendstream" a Length of 5 passes, while 3 lands on 'l' and falls
    // back to the search. Comparing with End - Start avoids adding an unchecked Length to the
    // cursor.
    if (Length >= 0 && Length <= End - Start) {
        qsizetype P = Start + qsizetype(Length);
        while (P < End && (Bytes[P] == '\n' || Bytes[P] == '\r' || Bytes[P] == ' '))
            ++P;
        if (P < End && Bytes[P] == 'e') {
            DataEnd = Start + qsizetype(Length);
            After = P;
        }
    }
    if (DataEnd < 0) {
        // Here the data runs right up to the keyword, so a line end before endstream stays in it.
        DataEnd = ScanToEndstream();
        After = DataEnd;
    }
    // With images disabled Data stays empty, but the cursor still moves past the stream so that
    // reading can go on.
    const bool SkipImage = Document && !Document->GetImagesEnabled() && Dictionary
                           && Dictionary->GetString(QStringLiteral("Subtype")) == QLatin1String("Image");
    if (!SkipImage)
        Data = Bytes.mid(Start, DataEnd - Start);
    // The keyword has nine characters: found at 100, reading resumes at 109. The cursor has been
    // moved by hand, so the caller must call Next to load a token.
    Tokenizer.Cur = End - After > 9 ? After + 9 : After;
    Tokenizer.AtEnd = false;
}

void TPDFStreamObject::EnsureDecoded()
{
    if (!Decoded)
        Decode(nullptr);
}

QByteArray TPDFStreamObject::GetData()
{
    EnsureDecoded();
    return Data;
}

// ---- reading ----

TPDFObjectPtr ReadPDFObject(TPDFTokenizer& Tokenizer, TPDFDocument* Document)
{
    if (Tokenizer.TokenCount == 0)
        return nullptr;
    while (Tokenizer.Current().Kind == pdfComment)
        if (!Tokenizer.Next())
            return nullptr;
    // This refers to the tokenizer's own token, so each case takes what it needs before calling
    // Next.
    TPDFToken& Token = Tokenizer.Current();
    switch (Token.Kind) {
    case pdfLiteralString:
    case pdfHexString: {
        TPDFObjectPtr Result;
        if (Token.Kind == pdfLiteralString)
            Result = std::make_unique<TPDFStringObject>(Document, Token.Bytes);
        else
            Result = std::make_unique<TPDFHexString>(Document, Token.Bytes);
        // AsBytes needs the enclosing object's number to decrypt the string.
        Result->Number = Tokenizer.CurrentObjectNumber;
        Tokenizer.Next();
        return Result;
    }
    case pdfArrayOpen: {
        const TNestingGuard Guard;
        auto Array = std::make_unique<TPDFArray>(Document);
        Array->ReadFrom(Tokenizer);
        return Array;
    }
    case pdfName: {
        auto Name = std::make_unique<TPDFNameObject>(Document, Token.Name);
        Tokenizer.Next();
        return Name;
    }
    case pdfNumber: {
        const double First = Token.RealValue;
        const qint64 FirstInt = Token.IntValue;
        // A number may begin "12 0 obj" or "12 0 R", so up to two more tokens are read. If the
        // second is no number, it is already the current token and nothing has to be undone.
        if (!Tokenizer.Next() || Tokenizer.Current().Kind != pdfNumber)
            return std::make_unique<TPDFNumberObject>(Document, First);
        const TPDFToken Second = Tokenizer.Current();
        const qsizetype AfterSecond = Tokenizer.Cur;
        const bool HasThird = Tokenizer.Next();
        const quint8 Third = HasThird ? Tokenizer.Current().Kind : quint8(pdfWhitespace);
        if (Third == pdfObj) {
            const TNestingGuard Guard;
            auto Indirect = std::make_unique<TPDFIndirectObject>(Document);
            Indirect->Number = qint32(FirstInt);
            Indirect->Generation = qint32(Second.IntValue);
            Tokenizer.Next();
            // Must be set before the value is read, because nested strings and streams copy their
            // number from here.
            Tokenizer.CurrentObjectNumber = qint32(FirstInt);
            Indirect->Value = ReadPDFObject(Tokenizer, Document);
            // a reference keeps its target's number
            if (Indirect->Value && !dynamic_cast<TPDFObjectRef*>(Indirect->Value.get())) {
                Indirect->Value->Number = Indirect->Number;
                Indirect->Value->Generation = Indirect->Generation;
            }
            // Steps over the token after the value, normally endobj. For "5 0 obj endobj" the
            // value is null and endobj is still current, so it is consumed here too.
            Tokenizer.Next();
            return Indirect;
        }
        if (Third == pdfR) {
            auto Ref = std::make_unique<TPDFObjectRef>(Document);
            Ref->Number = qint32(FirstInt);
            Ref->Generation = qint32(Second.IntValue);
            Tokenizer.Next();
            return Ref;
        }
        // Three plain tokens such as "1 2 3": only 1 is used. The cursor goes back behind 2 and
        // the current token is rewritten as 2, so the next call starts there. AtEnd is cleared
        // because the look-ahead may have reached the end.
        Tokenizer.Cur = AfterSecond;
        Tokenizer.AtEnd = false;
        TPDFToken& Back = Tokenizer.Current();
        Back.Kind = pdfNumber;
        Back.RealValue = Second.RealValue;
        Back.IntValue = Second.IntValue;
        return std::make_unique<TPDFNumberObject>(Document, First);
    }
    case pdfDictOpen: {
        const TNestingGuard Guard;
        auto Dict = std::make_unique<TPDFDictionary>(Document);
        Dict->ReadFrom(Tokenizer);
        // Only a stream keyword directly after the dictionary turns it into a stream, which then
        // takes over its ownership.
        if (Tokenizer.AtEnd || Tokenizer.Current().Kind != pdfStream)
            return Dict;
        auto Stream = std::make_unique<TPDFStreamObject>(Document, std::move(Dict));
        Stream->Number = Tokenizer.CurrentObjectNumber;
        Stream->ReadFrom(Tokenizer);
        Tokenizer.Next();
        return Stream;
    }
    case pdfStream: throw EHtOfficeFileCorrupted(QStringLiteral("Incorrect PDF"));
    // A PDF null is stored as a null pointer, so FindValue cannot tell it from a missing key,
    // though HasKey can.
    case pdfNull: Tokenizer.Next(); return nullptr;
    case pdfTrue:
    case pdfFalse: {
        auto Bool = std::make_unique<TPDFBooleanObject>(Document, Token.Kind == pdfTrue);
        Tokenizer.Next();
        return Bool;
    }
    // Closing tokens are left in place for the enclosing array or dictionary loop, which ends on
    // its own closer.
    case pdfArrayClose:
    case pdfDictClose:
    case pdfEndStream:
    case pdfObj:
    case pdfEndObj:
    case pdfR: return nullptr;
    // Unknown tokens are consumed, so a caller reading in a loop moves forward.
    default: Tokenizer.Next(); return nullptr;
    }
}
