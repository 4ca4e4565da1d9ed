// Decoding of stream objects: decryption, the filter chain, the predictor,
// and the unpacking of object streams into the document.

#include "pressbench/office/base/office_exceptions.h"
#include "pressbench/pdfreader/pdf_diagnostics.h"
#include "pressbench/pdfreader/pdf_file_structure.h"
#include "pressbench/pdfreader/pdf_filters.h"
#include "pressbench/pdfreader/pdf_limits.h"
#include "pressbench/pdfreader/pdf_objects.h"
#include "pressbench/pdfreader/pdf_tokenizer.h"

#include "pressbench/dom/ht_zip.h"

namespace {

QByteArray Inflate(const QByteArray& Data, qint64 Limit)
{
    QByteArray Out;
    try {
        THtZIP::ZDecompress(Data, Out, Limit);
        return Out;
    } catch (const std::exception& Error) {
        // also "no implementation registered": the default one tries next
        if (IsFatalPDFException(Error))
            throw;
    }
    try {
        Out.clear();
        TDefZipImplementation().ZDecompress(Data, Out, Limit);
        return Out;
    } catch (const EZDecompressionError&) {
        return QByteArray();
    }
}

QByteArray ApplyFilter(const QString& Name, const QByteArray& Data, qint64 Limit)
{
    if (Name == QLatin1String("ASCIIHexDecode") || Name == QLatin1String("AHx"))
        return PDFASCIIHexDecode(Data);
    if (Name == QLatin1String("FlateDecode") || Name == QLatin1String("Fl"))
        return Inflate(Data, Limit);
    if (Name == QLatin1String("ASCII85Decode") || Name == QLatin1String("A85"))
        return PDFASCII85Decode(Data);
    if (Name == QLatin1String("LZWDecode") || Name == QLatin1String("LZW")) {
        try {
            return PDFLZWDecode(Data, Limit);
        } catch (const EHtOfficeFileCorrupted&) {
            return QByteArray();
        } catch (const EHtOfficeTooLarge&) {
            return QByteArray();  // an LZW bomb: the stream is dropped like damaged data
        }
    }
    if (Name == QLatin1String("RunLengthDecode") || Name == QLatin1String("RL"))
        return PDFRunLengthDecode(Data, Limit);
    return Data;
}

struct TObjectStreamEntry
{
    std::unique_ptr<TPDFIndirectObject> Object;
    qint64 Offset;
    int Index;
};

// The tokenizer's Next with non-fatal failures turned into an error text.
bool GuardedNext(TPDFTokenizer& Tokenizer, QString& Error)
{
    Error.clear();
    try {
        return Tokenizer.Next();
    } catch (const std::exception& E) {
        if (IsFatalPDFException(E))
            throw;
        Error = PDFExceptionText(E);
        return false;
    }
}

void UnpackObjectStream(TPDFStreamObject& Stream, TPDFTokenizer& Tokenizer)
{
    TPDFDocument* Doc = Stream.Document;
    TPDFDictionary& Dict = *Stream.Dictionary;
    const qint32 StreamNumber = Stream.Number;
    const auto Report = [StreamNumber](const std::function<QString()>& Text) {
        ReportPDFDocumentDiagnostic(
            [&] { return QStringLiteral("object stream %1: %2").arg(StreamNumber).arg(Text()); });
    };
    const qint32 N = Dict.GetInteger(QStringLiteral("N"), 0);
    const qint32 First = Dict.GetInteger(QStringLiteral("First"), 0);
    const QByteArray& Data = Stream.Data;
    if (Data.isEmpty()) {
        if (N > 0 && !Doc->IsEncrypted())
            Report([N] { return QStringLiteral("its data cannot be decoded: its objects (/N %1) are lost").arg(N); });
        return;
    }
    Tokenizer.SetData(Data);
    Tokenizer.TokenCount = 0;
    Tokenizer.CurrentObjectNumber = 0;
    const qsizetype HeaderEnd = First < 0 ? 0 : (First >= Data.size() ? Data.size() : First);
    std::vector<TObjectStreamEntry> Entries;
    int Skipped = 0;
    bool HeaderError = false;
    QString Error;
    for (qint32 r = 0; r < N && Tokenizer.Cur < HeaderEnd; ++r) {
        const auto HeaderFailure = [&] {
            Report([&] {
                return QStringLiteral("entry %1 of the header cannot be read (%2): the header ends there")
                    .arg(r)
                    .arg(Error);
            });
            HeaderError = true;
        };
        if (!GuardedNext(Tokenizer, Error)) {
            if (!Error.isEmpty())
                HeaderFailure();
            break;
        }
        const TPDFToken NumberToken = Tokenizer.Current();
        if (!GuardedNext(Tokenizer, Error)) {
            if (!Error.isEmpty())
                HeaderFailure();
            break;
        }
        const TPDFToken OffsetToken = Tokenizer.Current();
        Tokenizer.TokenCount = 0;
        if (Tokenizer.Cur > HeaderEnd)
            break;
        if (NumberToken.Kind != pdfNumber || OffsetToken.Kind != pdfNumber) {
            Report([r] { return QStringLiteral("entry %1 of the header is no pair of numbers: skipped").arg(r); });
            ++Skipped;
            continue;
        }
        auto Object = std::make_unique<TPDFIndirectObject>(Doc);
        Object->Number = qint32(NumberToken.IntValue);
        Entries.push_back({std::move(Object), OffsetToken.IntValue, int(r)});
    }
    const int Counted = int(Entries.size()) + Skipped;
    if (N > 0 && Counted < N && !HeaderError)
        Report([&] {
            return QStringLiteral("its header holds %1 of the %2 entries /N announces (/First %3)")
                .arg(Counted)
                .arg(N)
                .arg(First);
        });
    if (N <= 0)
        Report([&] {
            return QStringLiteral("its /N is %1: none of its objects is read (%2 bytes of data)")
                .arg(N)
                .arg(Data.size());
        });
    const bool KeepImages = Doc->GetImagesEnabled() && Doc->EmbedImages;
    for (auto& Entry : Entries) {
        const qint32 Number = Entry.Object->Number;
        const int r = Entry.Index;
        const auto Skip = [&](const QString& Reason) {
            Report(
                [&] { return QStringLiteral("entry %1 (object %2) is skipped: %3").arg(r).arg(Number).arg(Reason); });
        };
        const qint64 At = qint64(First) + Entry.Offset;
        if (Entry.Offset < 0 || At < 0 || At >= Data.size()) {
            Skip(QStringLiteral("its offset %1 lies outside the %2 bytes of the data")
                     .arg(Entry.Offset)
                     .arg(Data.size()));
            continue;
        }
        Tokenizer.AtEnd = false;
        Tokenizer.TokenCount = 0;
        Tokenizer.Cur = qsizetype(At);
        if (!GuardedNext(Tokenizer, Error)) {
            Skip(Error.isEmpty() ? QStringLiteral("nothing but blanks at its offset") : Error);
            continue;
        }
        if (Tokenizer.Current().Kind == pdfNull || Doc->IsSuperseded(Number, -qint64(StreamNumber)))
            continue;
        TPDFObject* Adopted = Doc->AdoptObject(std::move(Entry.Object), Doc->ObjectTable.FindSlot(Number) < 0);
        auto* Indirect = static_cast<TPDFIndirectObject*>(Adopted);
        QString Reason;
        try {
            Indirect->Value = ReadPDFObject(Tokenizer, Doc);
            if (!Indirect->Value) {
                Reason = QStringLiteral("the text at its offset is no PDF object");
            } else if (!dynamic_cast<TPDFObjectRef*>(Indirect->Value.get())) {
                Indirect->Value->Number = Number;
                Indirect->Value->Generation = 0;
                // the object stream as a whole was decrypted
                if (auto* Str = dynamic_cast<TPDFStringObject*>(Indirect->Value.get()))
                    Str->Decrypted = true;
                if (auto* Value = dynamic_cast<TPDFStreamObject*>(Indirect->Value.get())) {
                    const bool IsImage =
                        Value->Dictionary->GetString(QStringLiteral("Subtype")) == QLatin1String("Image");
                    if (KeepImages || !IsImage)
                        Value->Decode(nullptr);
                }
            }
        } catch (const std::exception& E) {
            if (IsFatalPDFException(E))
                throw;
            Reason = PDFExceptionText(E);
        }
        if (!Reason.isEmpty()) {
            Skip(Reason);
            Doc->DiscardObject(Indirect);
        }
    }
}

}  // namespace

void TPDFStreamObject::Decode(TPDFTokenizer* Tokenizer)
{
    if (Decoded || Data.isEmpty())
        return;
    const QString Filters = Dictionary->GetString(QStringLiteral("Filter"));
    const QString Type = Dictionary->GetString(QStringLiteral("Type"));
    if (Document && Document->IsEncrypted() && !Filters.contains(QLatin1String("Identity")) && Number != 0
        && Type != QLatin1String("XRef"))
        Document->DecryptStream(Data, Number, Generation);
    const qint64 Budget = Document ? Document->DecodeBudget() : PDFReaderLimits().MaxDocumentBytes;
    qsizetype From = 0;
    while (From < Filters.size() && !Data.isEmpty()) {
        qsizetype Comma = Filters.indexOf(QLatin1Char(','), From);
        if (Comma < 0)
            Comma = Filters.size();
        const QString Name = Filters.mid(From, Comma - From).trimmed();
        From = Comma + 1;
        Data = ApplyFilter(Name, Data, PDFFilterOutputLimit(Data.size(), Budget));
    }
    Data = PDFApplyPredictor(Data, FirstPDFDictionary(Dictionary->FindValue(QStringLiteral("DecodeParms"))),
                             PDFFilterOutputLimit(Data.size(), Budget));
    if (Document)
        Document->ChargeDecodedBytes(Data.size());
    Decoded = true;
    if (Type == QLatin1String("ObjStm") && Document) {
        if (Tokenizer) {
            UnpackObjectStream(*this, *Tokenizer);
        } else {
            TPDFTokenizer Own;
            UnpackObjectStream(*this, Own);
        }
        Data.clear();
    }
}
