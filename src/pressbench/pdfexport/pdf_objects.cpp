/*
 * Turns the in-memory objects into PDF syntax and manages who owns them. A numbered object is
 * written in full by WriteValueTo, while WriteTo, which containers call for their items, writes
 * direct objects in place and the others as references. Containers swap an indirect item for a
 * reference when it is added and resolve it through the object manager when it is read. Streams
 * gather content in a buffer through their own writer, may pack it early with Seal, and settle
 * length, filter and encryption when their body is written.
 */
#include "pressbench/pdfexport/pdf_objects.h"

#include "pressbench/pdfexport/pdf_deflate_worker.h"
#include "pressbench/pdfexport/pdf_document.h"
#include "pressbench/pdfexport/pdf_encryption.h"
#include "pressbench/pdfexport/pdf_xref.h"

#include "platform/codepage/windows_code_pages.h"

#include <zlib.h>

#include <algorithm>
#include <limits>
#include <random>

void TPdfObject::SetObjectNumber(int Value)
{
    FObjectNumber = Value;
    // Valid numbers start at 1; zero or less makes the object direct again.
    FObjectType = Value > 0 ? otIndirectObject : otDirectObject;
}

// Overrides that write strings or stream data call this first. A direct child has number -1 and
// changes nothing, so the number set by its enclosing object stays in force while the child is
// written.
void TPdfObject::WriteBody(TPdfWrite& W)
{
    // Strings and stream data are encrypted with the key of their enclosing
    // indirect object.
    if (FObjectNumber > 0 && W.Doc())
        W.Doc()->SetCurrentObject(FObjectNumber, FGenerationNumber);
}

void TPdfObject::WriteTo(TPdfWrite& W)
{
    if (FObjectType == otDirectObject)
        WriteBody(W);
    else
        W.Add(FObjectNumber).Add(' ').Add(FGenerationNumber).Add(" R", 2);
}

void TPdfObject::WriteValueTo(TPdfWrite& W)
{
    // Tested before any output: a direct object has no number to write, and a virtual one has no
    // body of its own.
    if (FObjectType != otIndirectObject)
        throw EPdfInvalidOperation(QStringLiteral("WriteValueTo"));
    W.AddWithSpace(FObjectNumber).AddWithSpace(FGenerationNumber).Add("obj\n");
    WriteBody(W);
    W.Add("\nendobj\n");
}

TPdfVirtualObject::TPdfVirtualObject(int AObjectId)
{
    // The fields are set directly because SetObjectNumber would mark this as an indirect object,
    // and containers would then wrap it once more.
    FObjectNumber = AObjectId;
    FObjectType = otVirtualObject;
}

void TPdfNull::WriteBody(TPdfWrite& W)
{
    W.Add("null");
}

void TPdfBoolean::WriteBody(TPdfWrite& W)
{
    W.Add(Value ? "true" : "false");
}

void TPdfNumber::WriteBody(TPdfWrite& W)
{
    W.Add(int(Value));
}

void TPdfReal::WriteBody(TPdfWrite& W)
{
    W.Add(Value);
}

void TPdfText::WriteBody(TPdfWrite& W)
{
    // Documents use code page 1252, which has no lead bytes: the double-byte
    // branch of the format never applies here.
    TPdfObject::WriteBody(W);
    W.Add('(').AddEscapeContent(Value).Add(')');
}

void TPdfRawText::WriteBody(TPdfWrite& W)
{
    W.Add(Value);
}

void TPdfClearText::WriteBody(TPdfWrite& W)
{
    // The size is passed along because binary values may contain zero bytes. The base method is
    // not called, as no key is needed.
    W.Add('(').AddEscape(Value.constData(), Value.size()).Add(')');
}

void TPdfName::WriteBody(TPdfWrite& W)
{
    W.Add('/').AddEscapeName(Value.constData());
}

QByteArray TPdfName::AppendPrefix()
{
    static std::random_device Device;
    return AppendPrefix(quint32(Device()));
}

QByteArray TPdfName::AppendPrefix(quint32 Random)
{
    // The seventh "+" is never overwritten and becomes the separator. Each letter takes four bits,
    // lowest first, so 24 bits of Random count: 0x21 gives "BCAAAA+". A second call would put
    // another prefix in front of the first.
    QByteArray Prefix(7, '+');
    for (int I = 0; I < 6; ++I, Random >>= 4)
        Prefix[I] = char('A' + (Random & 15));
    Value = Prefix + Value;
    return Value;
}

void TPdfTextUTF8::WriteBody(TPdfWrite& W)
{
    TPdfObject::WriteBody(W);
    const QString Wide = QString::fromUtf8(Value);
    bool Lossless = true;
    // Text that code page 1252 can hold, such as "Café", is written as a short literal string. One
    // character outside it, such as a Greek omega, sends the whole string down the Unicode branch
    // below.
    const QByteArray Ansi = UnicodeToCodePage(CP_WINANSI, Wide, &Lossless);
    if (Lossless) {
        W.Add('(').AddEscapeContent(Ansi).Add(')');
        return;
    }
    // The byte-order mark is part of the string, so it is encrypted with it.
    const QString Marked = QChar(0xFEFF) + Wide;
    W.Add('<').AddUnicodeHex(Marked).Add('>');
}

// Arrays

TPdfArray::TPdfArray(TPdfObjectMgr* AObjectMgr, std::initializer_list<int> Values) : FObjectMgr(AObjectMgr)
{
    for (int V : Values)
        AddItem(std::make_unique<TPdfNumber>(V));
}

TPdfArray::TPdfArray(TPdfObjectMgr* AObjectMgr, const quint16* AArray, int AArrayCount) : FObjectMgr(AObjectMgr)
{
    for (int I = 0; I < AArrayCount; ++I)
        AddItem(std::make_unique<TPdfNumber>(AArray[I]));
}

std::unique_ptr<TPdfArray> TPdfArray::CreateNames(TPdfObjectMgr* AObjectMgr, std::initializer_list<const char*> Names)
{
    auto Result = std::make_unique<TPdfArray>(AObjectMgr);
    for (const char* N : Names)
        Result->AddItem(std::make_unique<TPdfName>(N));
    return Result;
}

std::unique_ptr<TPdfArray> TPdfArray::CreateReals(TPdfObjectMgr* AObjectMgr, std::initializer_list<double> Values)
{
    auto Result = std::make_unique<TPdfArray>(AObjectMgr);
    for (double V : Values)
        Result->AddItem(std::make_unique<TPdfReal>(V));
    return Result;
}

std::unique_ptr<TPdfObject> TPdfArray::Wrap(TPdfObject* AItem) const
{
    // The table keeps owning an indirect item, so the array stores a new reference to it. Any
    // other item now belongs to the array and must not be deleted by the caller.
    if (AItem->ObjectType() == otIndirectObject)
        return std::make_unique<TPdfVirtualObject>(AItem->ObjectNumber());
    return std::unique_ptr<TPdfObject>(AItem);
}

int TPdfArray::AddItem(TPdfObject* AItem)
{
    // The same direct object added again gives its existing index; a second owning pointer would
    // delete it twice. An indirect item never matches, since the array holds its reference and not
    // the item, so adding it twice stores two references.
    for (size_t I = 0; I < FArray.size(); ++I)
        if (FArray[I].get() == AItem)
            return int(I);
    FArray.push_back(Wrap(AItem));
    return int(FArray.size()) - 1;
}

void TPdfArray::InsertItem(int Index, TPdfObject* AItem)
{
    for (const auto& Item : FArray)
        if (Item.get() == AItem)
            return;
    // Out-of-range positions are pulled to the nearest end: with three items, -3 inserts at the
    // front and 99 appends.
    Index = qBound(0, Index, int(FArray.size()));
    FArray.insert(FArray.begin() + Index, Wrap(AItem));
}

TPdfObject* TPdfArray::Items(int Index) const
{
    // The index is not checked, so callers keep it from 0 to ItemCount() - 1. A reference is
    // looked up in the manager, and without a manager the answer is null.
    TPdfObject* Item = FArray[size_t(Index)].get();
    if (Item->ObjectType() == otVirtualObject)
        return FObjectMgr ? FObjectMgr->GetObject(Item->ObjectNumber()) : nullptr;
    return Item;
}

TPdfName* TPdfArray::FindName(QByteArrayView AName) const
{
    // Finds names held directly in the array; a reference to a numbered name is not followed.
    for (const auto& Item : FArray)
        if (auto* Name = dynamic_cast<TPdfName*>(Item.get()); Name && Name->Value == AName)
            return Name;
    return nullptr;
}

bool TPdfArray::RemoveName(QByteArrayView AName)
{
    TPdfName* Name = FindName(AName);
    if (!Name)
        return false;
    for (auto It = FArray.begin(); It != FArray.end(); ++It)
        if (It->get() == Name) {
            // Erasing invalidates the iterator, so the loop must end here. Just the first match
            // goes; a later item with the same name stays.
            FArray.erase(It);
            break;
        }
    return true;
}

void TPdfArray::WriteBody(TPdfWrite& W)
{
    TPdfObject::WriteBody(W);
    W.Add('[');
    for (size_t I = 0; I < FArray.size(); ++I) {
        // The space depends on the item about to be written, not on the one before. A reference to
        // object 5, the name XYZ and the numbers 0 and 700 give "[5 0 R/XYZ 0 700]".
        if (I > 0 && !FArray[I]->SelfDelimited())
            W.Add(' ');
        FArray[I]->WriteTo(W);
    }
    W.Add(']');
}

// Dictionaries

TPdfDictionaryElement::TPdfDictionaryElement(const QByteArray& AKey, TPdfObject* AValue, bool AInternal)
    : FKey(AKey), FValue(AValue), FIsInternal(AInternal)
{
    if (!AValue)
        throw EPdfInvalidValue(QStringLiteral("TPdfDictionaryElement"));
}

void TPdfDictionaryElement::WriteTo(TPdfWrite& W)
{
    FKey.WriteBody(W);
    // The same rule as in arrays: "/Length 42" needs the space, "/Type/Page" does not.
    if (!FValue->SelfDelimited())
        W.Add(' ');
    FValue->WriteTo(W);
}

void TPdfDictionary::AddItem(const QByteArray& AKey, TPdfObject* AValue, bool AInternal)
{
    // Tested before the old element is removed, so a null value leaves the dictionary as it was.
    if (!AValue)
        throw EPdfInvalidValue(QStringLiteral("TPdfDictionaryElement"));
    std::unique_ptr<TPdfObject> Owned;
    if (AValue->ObjectType() == otIndirectObject)
        Owned = std::make_unique<TPdfVirtualObject>(AValue->ObjectNumber());
    else
        Owned.reset(AValue);
    // This destroys a direct value stored earlier under the key, so pointers got from ValueByName
    // for that key are no longer valid.
    RemoveItem(AKey);
    FArray.push_back(std::make_unique<TPdfDictionaryElement>(AKey, Owned.release(), AInternal));
}

void TPdfDictionary::AddItem(const QByteArray& AKey, const char* AValue)
{
    AddItem(AKey, std::make_unique<TPdfName>(AValue));
}

void TPdfDictionary::AddItemName(const QByteArray& AKey, const QByteArray& AValue)
{
    AddItem(AKey, std::make_unique<TPdfName>(AValue));
}

void TPdfDictionary::AddItem(const QByteArray& AKey, int AValue)
{
    AddItem(AKey, std::make_unique<TPdfNumber>(AValue));
}

void TPdfDictionary::AddItemText(const QByteArray& AKey, const QByteArray& AValue)
{
    AddItem(AKey, std::make_unique<TPdfText>(AValue));
}

void TPdfDictionary::AddItemTextUTF8(const QByteArray& AKey, const QByteArray& AValue)
{
    AddItem(AKey, std::make_unique<TPdfTextUTF8>(AValue));
}

void TPdfDictionary::AddItemTextString(const QByteArray& AKey, const QString& AValue)
{
    AddItem(AKey, std::make_unique<TPdfTextString>(AValue));
}

void TPdfDictionary::RemoveItem(QByteArrayView AKey)
{
    for (auto It = FArray.begin(); It != FArray.end(); ++It)
        if ((*It)->Key() == AKey) {
            // AddItem keeps keys unique, so one removal is enough; returning also avoids using the
            // erased iterator.
            FArray.erase(It);
            return;
        }
}

TPdfObject* TPdfDictionary::ValueByName(QByteArrayView AKey) const
{
    for (const auto& Element : FArray)
        if (Element->Key() == AKey) {
            TPdfObject* Value = Element->Value();
            // Callers get the real object and never the reference. Null can mean a missing key,
            // but also a reference in a dictionary that has no manager.
            if (Value->ObjectType() == otVirtualObject)
                return FObjectMgr ? FObjectMgr->GetObject(Value->ObjectNumber()) : nullptr;
            return Value;
        }
    return nullptr;
}

QByteArray TPdfDictionary::PdfTextValueByName(QByteArrayView K) const
{
    // Names and raw text derive from TPdfText and are found as well; the UTF-8 types do not and
    // give an empty result.
    const TPdfText* Text = PdfTextByName(K);
    return Text ? Text->Value : QByteArray();
}

QByteArray TPdfDictionary::PdfTextUTF8ValueByName(QByteArrayView K) const
{
    const auto* Text = ByName<TPdfTextUTF8>(K);
    return Text ? Text->Value : QByteArray();
}

QString TPdfDictionary::PdfTextStringValueByName(QByteArrayView K) const
{
    const auto* Text = ByName<TPdfTextUTF8>(K);
    return Text ? QString::fromUtf8(Text->Value) : QString();
}

QByteArray TPdfDictionary::TypeOf() const
{
    const TPdfName* Name = PdfNameByName("Type");
    return Name ? Name->Value : QByteArray();
}

void TPdfDictionary::WriteElements(TPdfWrite& W)
{
    // Internal elements can still be looked up by key but never reach the output.
    for (const auto& Element : FArray)
        if (!Element->IsInternal())
            Element->WriteTo(W);
}

void TPdfDictionary::WriteBody(TPdfWrite& W)
{
    TPdfObject::WriteBody(W);
    W.Add("<<", 2);
    WriteElements(W);
    W.Add(">>", 2);
}

// Streams

TPdfStream::TPdfStream(TPdfDocument* ADoc, bool DontAddToFXref)
    : FDoc(ADoc), FContentStream(std::make_unique<QBuffer>(&FContent))
{
    FAttributes = std::make_unique<TPdfDictionary>(nullptr);
    if (ADoc && !DontAddToFXref) {
        // The table takes over the stream, so a registered one must be allocated with new and not
        // deleted by its creator.
        ADoc->Xref()->AddObject(this);
        FAttributes->SetObjectMgr(ADoc->Xref());
    }
    // A placeholder; WriteBody replaces it once the final size is known.
    FAttributes->AddItem("Length", 0);
    if (ADoc && ADoc->CompressionMethod() == cmFlateDecode)
        FFilter = "FlateDecode";
    FContentStream->open(QIODevice::ReadWrite);
    FWriter = std::make_unique<TPdfWrite>(ADoc, FContentStream.get());
}

TPdfStream::~TPdfStream() = default;

namespace {

// A compressor kept per thread and reset between streams: the bytes of a
// fresh level-7 compress2, without its state allocated for every page.
class TThreadDeflater
{
public:
    // Remembered so that the destructor ends only a state that was really set up.
    TThreadDeflater() { FReady = deflateInit(&FStream, 7) == Z_OK; }
    ~TThreadDeflater()
    {
        if (FReady)
            deflateEnd(&FStream);
    }
    // A copy would share zlib's internal state and end it twice.
    TThreadDeflater(const TThreadDeflater&) = delete;
    TThreadDeflater& operator=(const TThreadDeflater&) = delete;

    QByteArray Pack(const QByteArray& Data)
    {
        // zlib counts input in a uInt, so larger data is refused instead of being cut short. The
        // reset makes each call independent of the one before, even one that failed.
        if (!FReady || Data.size() > qsizetype(std::numeric_limits<uInt>::max()) || deflateReset(&FStream) != Z_OK)
            throw EPdfInvalidOperation(QStringLiteral("FlateDecode"));
        // The buffer only grows and is reused. With deflateBound bytes of room, a single Z_FINISH
        // call can complete the stream, which the check below relies on.
        FOut.resize(std::max<std::size_t>(FOut.size(), deflateBound(&FStream, uLong(Data.size()))));
        // zlib reads the input only; its header leaves the pointer non-const.
        FStream.next_in = const_cast<Bytef*>(reinterpret_cast<const Bytef*>(Data.constData()));
        FStream.avail_in = uInt(Data.size());
        FStream.next_out = FOut.data();
        FStream.avail_out = uInt(std::min<std::size_t>(FOut.size(), std::numeric_limits<uInt>::max()));
        if (deflate(&FStream, Z_FINISH) != Z_STREAM_END)
            throw EPdfInvalidOperation(QStringLiteral("FlateDecode"));
        // Copies the result out, because the next call on this thread overwrites the buffer.
        return QByteArray(reinterpret_cast<const char*>(FOut.data()), qsizetype(FStream.total_out));
    }

private:
    z_stream FStream{};
    bool FReady = false;
    std::vector<Bytef> FOut;
};

QByteArray Deflate(const QByteArray& Data)
{
    // One compressor per thread lets the worker and the calling thread pack at the same time
    // without a lock.
    thread_local TThreadDeflater Deflater;
    return Deflater.Pack(Data);
}

QByteArray Inflate(const QByteArray& Data, qsizetype Size)
{
    QByteArray Out(Size, Qt::Uninitialized);
    auto Length = uLongf(Size);
    // Size must be the exact unpacked length: a shorter or longer result is treated as an error,
    // just like damaged data.
    if (uncompress(reinterpret_cast<Bytef*>(Out.data()), &Length, reinterpret_cast<const Bytef*>(Data.constData()),
                   uLong(Data.size()))
            != Z_OK
        || qsizetype(Length) != Size)
        throw EPdfInvalidOperation(QStringLiteral("FlateDecode"));
    return Out;
}

bool WantsDeflate(const QByteArray& Filter, const QByteArray& Data)
{
    // 99 bytes stay raw and 100 are deflated. Seal and WriteBody both ask here, so they agree on
    // the limit.
    return Filter == "FlateDecode" && Data.size() >= 100;
}

}  // namespace

void TPdfStream::RestartContent()
{
    // The writer uses the buffer, so it goes first, and the byte array is cleared only while the
    // buffer is closed. Reopening starts at position 0.
    FWriter.reset();
    FContentStream->close();
    FContent.clear();
    FContentStream->open(QIODevice::ReadWrite);
    FWriter = std::make_unique<TPdfWrite>(FDoc, FContentStream.get());
}

void TPdfStream::AwaitSeal()
{
    // The future is valid only between a submit and the first get, so repeated calls do nothing.
    // An exception thrown while packing on the worker surfaces here.
    if (FSealing.valid())
        FSealed = FSealing.get();
}

QByteArray TPdfStream::TakeContent()
{
    AwaitSeal();
    // Flushes what the writer still holds, so that the buffer and the position cover all content.
    FWriter->Save();
    QByteArray Data = FContent.left(qsizetype(FWriter->Position()));
    if (FSealedSize > 0) {
        // Sealed bytes are unpacked and joined with the later ones, so the whole can be packed as
        // one stream: 5000 sealed bytes and 200 new ones give 5200. The buffer itself is not
        // emptied; both callers do that with RestartContent.
        const QByteArray Sealed = FSealedDeflated ? Inflate(FSealed, FSealedSize) : FSealed;
        Data = Sealed + Data;
        FSealed.clear();
        FSealedSize = 0;
        FSealedDeflated = false;
    }
    return Data;
}

void TPdfStream::Seal()
{
    QByteArray Data = TakeContent();
    if (Data.isEmpty())
        return;
    FSealedDeflated = WantsDeflate(FFilter, Data);
    // Read before Data is moved to the worker. A size above zero is also what marks a seal as
    // present.
    FSealedSize = Data.size();
    if (FSealedDeflated && FDoc) {
        FSealing = FDoc->DeflateWorker().Submit(std::move(Data), &Deflate);
    } else {
        FSealed = FSealedDeflated ? Deflate(Data) : Data;
        FSealed.squeeze();
    }
    RestartContent();
}

void TPdfStream::WriteBody(TPdfWrite& W)
{
    TPdfObject::WriteBody(W);
    QByteArray Data;
    // Must come before the sealed bytes are used below, since the worker may still be packing
    // them.
    AwaitSeal();
    FWriter->Save();
    // A seal that was left raw takes the other branch, where the filter is dropped.
    if (FSealedSize > 0 && FWriter->Position() == 0 && FSealedDeflated) {
        // Nothing came after the seal: its bytes are the saved ones.
        Data = FSealed;
        FSealed.clear();
        FSealedSize = 0;
        FSealedDeflated = false;
    } else {
        Data = TakeContent();
        // A 60-byte stream is written raw and loses its filter, so no Filter entry claims
        // otherwise. Content under another filter name is written as it is.
        if (FFilter == "FlateDecode") {
            if (WantsDeflate(FFilter, Data))
                Data = Deflate(Data);
            else
                FFilter.clear();
        }
    }
    // Set after packing, since it counts the bytes as written, and before the attributes go out.
    FAttributes->AddItem("Length", int(Data.size()));
    if (!FFilter.isEmpty())
        FAttributes->AddItemName("Filter", FFilter);
    W.Add("<<", 2);
    FAttributes->WriteElements(W);
    // Both dictionaries are written between one pair of brackets, so their keys should not
    // overlap.
    if (FSecondaryAttributes)
        FSecondaryAttributes->WriteElements(W);
    W.Add(">>", 2);
    TPdfDocument* Doc = W.Doc();
    // Encryption follows packing because encrypted bytes hardly compress. It works in place on the
    // same number of bytes, so Length stays right.
    if (!Data.isEmpty() && Doc && Doc->Encryption() && !FDoNotEncrypt)
        Doc->Encryption()->EncryptBytes(Data.data(), Data.data(), int(Data.size()));
    W.Add("\nstream\n").Add(Data).Add("\nendstream");
    // A stream's content is written once.
    RestartContent();
}

// Text routines

QByteArray FormatPdfDate(const QDateTime& DateTime)
{
    return "D:" + DateTime.toString(QStringLiteral("yyyyMMddHHmmss")).toLatin1() + "Z";
}

QDateTime ParsePdfDate(QByteArrayView Text)
{
    const EConvertError Bad(QStringLiteral("Invalid argument to date encode"));
    // Two prefix characters and fourteen digits make 16; whatever follows them is not read.
    if (Text.size() < 16)
        throw Bad;
    auto Digits = [&](int From, int Count) {
        int Value = 0;
        for (int I = From; I < From + Count; ++I) {
            const char C = Text[I];
            if (C < '0' || C > '9')
                throw EConvertError(QStringLiteral("Invalid argument to date encode"));
            Value = Value * 10 + (C - '0');
        }
        return Value;
    };
    // The year starts at offset 2 and each later field takes two digits, so the time digits 140709
    // give 14, 7 and 9.
    const QDate Date(Digits(2, 4), Digits(6, 2), Digits(8, 2));
    const int Hour = Digits(10, 2), Minute = Digits(12, 2), Second = Digits(14, 2);
    // QDate rejects a month 13 or a 30th of February; the time parts are tested by hand, and a
    // leap second of 60 is refused.
    if (!Date.isValid() || Hour >= 24 || Minute >= 60 || Second >= 60)
        throw Bad;
    return QDateTime(Date, QTime(Hour, Minute, Second));
}

bool HasLeadByte(QByteArrayView)
{
    // The documents' ANSI code page is 1252, a single-byte code page.
    return false;
}

QByteArray IntToText(qint64 Value)
{
    return QByteArray::number(Value);
}
