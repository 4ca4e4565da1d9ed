// The writer side of the PDF object model: setters that build or change
// objects in place, and the objects in PDF syntax through THtPDFWriter.

#include "pressbench/pdfreader/pdf_objects.h"

#include "pressbench/dom/ht_zip.h"
#include "pressbench/script/pdf/pdf_writer.h"

#include <cmath>

// ---- dictionary ----

void TPDFDictionary::SetInteger(const QString& Key, qint64 Value)
{
    // Stored as a double, so whole numbers up to 2^53 in magnitude keep their exact value.
    // TPDFNumberObject::WriteTo turns them back into integers on output.
    SetNumber(Key, double(Value));
}

// A value already under the key is changed in place, so pointers to that object stay valid and see
// the new number. A new object is made only when FindValue returns null.
void TPDFDictionary::SetNumber(const QString& Key, double Value)
{
    if (TPDFObject* Found = FindValue(Key)) {
        Found->SetNumber(Value);
        return;
    }
    Add(Key, std::make_unique<TPDFNumberObject>(Document, Value));
}

void TPDFDictionary::SetName(const QString& Key, const QString& Value)
{
    if (TPDFObject* Found = FindValue(Key)) {
        // The existing object keeps its class and only receives new text. A TPDFNameObject is
        // created only for a key without a value.
        Found->SetString(Value);
        return;
    }
    Add(Key, std::make_unique<TPDFNameObject>(Document, Value));
}

void TPDFDictionary::SetString(const QString& Key, const QString& Value)
{
    if (TPDFObject* Found = FindValue(Key)) {
        Found->SetString(Value);
        return;
    }
    auto Made = std::make_unique<TPDFStringObject>(Document, QByteArray());
    Made->SetString(Value);
    Add(Key, std::move(Made));
}

void TPDFDictionary::SetRef(const QString& Key, const TPDFObject& Target)
{
    // RawValue, not FindValue as in the other setters: the entry itself must be a reference. Only
    // its two numbers are redirected, and the object it pointed to before is left untouched.
    if (auto* Ref = dynamic_cast<TPDFObjectRef*>(RawValue(Key))) {
        Ref->Number = Target.Number;
        Ref->Generation = Target.Generation;
        return;
    }
    auto Made = std::make_unique<TPDFObjectRef>(Document);
    Made->Number = Target.Number;
    Made->Generation = Target.Generation;
    Add(Key, std::move(Made));
}

void TPDFDictionary::SetRect(const QString& Key, const TRectF& Rect)
{
    auto* Array = dynamic_cast<TPDFArray*>(FindValue(Key));
    if (!Array) {
        auto Made = std::make_unique<TPDFArray>(Document);
        // The raw pointer is taken before the move. Moving the unique_ptr hands over ownership but
        // leaves the array at its address, so the loop below can still fill it.
        Array = Made.get();
        Add(Key, std::move(Made));
    }
    const float Sides[] = {Rect.Left, Rect.Top, Rect.Right, Rect.Bottom};
    // On a new, empty array each call appends one item, giving exactly four in the order left,
    // top, right, bottom. An existing array is overwritten in place, and items after the fourth
    // are kept.
    for (int i = 0; i < 4; ++i)
        Array->SetNumberAt(i, Sides[i]);
}

void TPDFDictionary::AddArray(const QString& Key, const std::vector<TArrayValue>& Values)
{
    auto Array = std::make_unique<TPDFArray>(Document);
    for (const TArrayValue& Value : Values) {
        if (const auto* Integer = std::get_if<qint64>(&Value))
            Array->AddNumber(double(*Integer));
        else if (const auto* Real = std::get_if<double>(&Value))
            Array->AddNumber(*Real);
        else if (const auto* Boolean = std::get_if<bool>(&Value))
            Array->Add(std::make_unique<TPDFBooleanObject>(Document, *Boolean));
        else
            Array->AddName(std::get<QString>(Value));
    }
    Add(Key, std::move(Array));
}

void TPDFDictionary::WriteTo(THtPDFWriter& Writer)
{
    Writer.Name("<<");
    for (const TPDFDictionaryRec& Item : FItems) {
        Writer.Name("/").Name(Item.Key).Name(" ");
        // An empty slot is still written, as null, because in PDF syntax each key must be followed
        // by a value.
        if (Item.Value)
            Item.Value->WriteTo(Writer);
        else
            Writer.Name("null\r\n");
    }
    Writer.Name(">>\r\n");
}

// ---- array ----

void TPDFArray::AddNumber(double Value)
{
    Add(std::make_unique<TPDFNumberObject>(Document, Value));
}

void TPDFArray::AddName(const QString& Value)
{
    Add(std::make_unique<TPDFNameObject>(Document, Value));
}

void TPDFArray::AddRef(const TPDFObject& Target)
{
    auto Ref = std::make_unique<TPDFObjectRef>(Document);
    Ref->Number = Target.Number;
    Ref->Generation = Target.Generation;
    Add(std::move(Ref));
}

void TPDFArray::SetNumberAt(int Index, double Value)
{
    if (Index < 0)
        return;
    // A short array is padded with Value itself, not with zeros: setting index 3 to 7 in an array
    // of one item gives 7 at indexes 1, 2 and 3. Negative indexes are ignored.
    while (Count() < Index + 1)
        AddNumber(Value);
    if (TPDFObject* Item = RawItem(Index))
        Item->SetNumber(Value);
}

void TPDFArray::SetNameAt(int Index, const QString& Value)
{
    if (Index < 0)
        return;
    while (Count() < Index + 1)
        AddName(Value);
    if (TPDFObject* Item = RawItem(Index))
        Item->SetString(Value);
}

// Writes no separators of its own, so the items have to end with their own; names, booleans and
// references add a blank. Null items are left out, which moves later ones forward, unlike the null
// written by a dictionary.
void TPDFArray::WriteTo(THtPDFWriter& Writer)
{
    Writer.Name("[");
    for (const TPDFObjectPtr& Item : FItems)
        if (Item)
            Item->WriteTo(Writer);
    Writer.Name("]");
}

// ---- simple objects ----

void TPDFNameObject::WriteTo(THtPDFWriter& Writer)
{
    // Blanks, delimiters, '#' and bytes outside the printable range as #xx
    // (UTF-8 bytes for other characters).
    QByteArray Escaped = "/";
    for (const char C : Text.toUtf8()) {
        // Unsigned, because char may be signed and bytes from 0x80 up would compare as negative.
        // For example "A B" becomes /A#20B, and a tab becomes #09 through the padding to two
        // digits.
        const quint8 B = quint8(C);
        if (B < 0x21 || B > 0x7E || QByteArrayView("#()<>[]{}/%").contains(C))
            Escaped += '#' + QByteArray::number(B, 16).toUpper().rightJustified(2, '0');
        else
            Escaped += C;
    }
    Writer.Name(QLatin1StringView(Escaped)).Name(" ");
}

void TPDFBooleanObject::WriteTo(THtPDFWriter& Writer)
{
    Writer.Name(Text).Name(" ");
}

void TPDFNumberObject::WriteTo(THtPDFWriter& Writer)
{
    const double Nearest = std::nearbyint(Value);
    // Whole values are written without a fraction: 12.0 goes out through Int, 12.5 through Float.
    // The 9.0e18 bound stays below the int64 maximum, so the cast is defined. Infinity and NaN
    // fail the first comparison and take the Float branch.
    if (std::fabs(Value - Nearest) < 1e-16 && std::fabs(Nearest) < 9.0e18)
        Writer.Int(std::int64_t(Nearest));
    else
        Writer.Float(Value);
}

void TPDFStringObject::WriteTo(THtPDFWriter& Writer)
{
    Writer.LiteralString(Bytes);
}

void TPDFHexString::WriteTo(THtPDFWriter& Writer)
{
    Writer.HexString(Bytes);
}

// Writing changes the object: data longer than 128 bytes is replaced by its compressed form and
// Filter is set. A second call finds the Filter key and does not compress again.
void TPDFStreamObject::WriteTo(THtPDFWriter& Writer)
{
    if (!Dictionary)
        Dictionary = std::make_unique<TPDFDictionary>(Document);
    if (Data.size() > 128 && !Dictionary->HasKey(QStringLiteral("Filter"))) {
        THtBytes Packed;
        THtZIP::ZCompress(Data, Packed, true);
        if (!Packed.isEmpty()) {
            Data = Packed;
            Dictionary->SetName(QStringLiteral("Filter"), QStringLiteral("FlateDecode"));
        }
    }
    // Must come after compression and before the dictionary is written, so that Length gives the
    // bytes that really follow. The CR in front of endstream is not counted.
    Dictionary->SetInteger(QStringLiteral("Length"), Data.size());
    Dictionary->WriteTo(Writer);
    // The keyword takes CR LF: a CR alone would be read as part of the data.
    Writer.Name("stream\r\n").Name(QLatin1StringView(Data)).Name("\rendstream\r");
}

void TPDFIndirectObject::WriteTo(THtPDFWriter& Writer)
{
    // Writes just the value it holds, without an object header or trailer, and nothing at all when
    // there is no value.
    if (Value)
        Value->WriteTo(Writer);
}

void TPDFObjectRef::WriteTo(THtPDFWriter& Writer)
{
    // Object 12 of generation 0 comes out as the tokens 12, 0 and R.
    Writer.Int(Number).Int(Generation).Name("R ");
}
