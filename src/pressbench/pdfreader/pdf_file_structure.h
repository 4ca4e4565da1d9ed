#pragma once
// The reading half of the PDF document: the cross-reference chain of the
// file (classic tables and cross-reference streams, incremental updates),
// the trailer entries, decryption set-up and lazy loading of objects, also
// from object streams.

#include "pressbench/office/base/office_document.h"
#include "pressbench/pdfreader/pdf_objects.h"

#include "pressbench/dom/ht_dictionary.h"

#include <QByteArray>

#include <memory>
#include <set>
#include <vector>

class TPDFEncryption;
class TPDFTokenizer;

class TPDFDocument : public THtOfficeDocument
{
    HT_OFFICE_DOCUMENT_CLASS(TPDFDocument)

public:
    TPDFDocument();
    ~TPDFDocument() override;

    void Parse() override;

    // The object of that number, loaded on first use; null when unknown,
    // unreadable or already being loaded.
    TPDFObject* GetObject(qint32 Number);
    void LoadObjectStream(qint32 Number);
    // The number of the object whose header starts at Offset, else -1.
    qint32 ObjectNumberAt(qint64 Offset) const;
    bool IsSuperseded(qint32 Number, qint64 Location) const;
    bool IsEncrypted() const { return Encryption != nullptr; }
    // Registers an object unpacked from an object stream (the document owns it).
    TPDFObject* AdoptObject(TPDFObjectPtr Object, bool Register);
    // Drops an object that AdoptObject took, also from the object table.
    void DiscardObject(TPDFObject* Object);

    // Decryption of one object's string or stream bytes.
    void DecryptString(QByteArray& Bytes, qint32 Number, qint32 Generation);
    void DecryptStream(QByteArray& Bytes, qint32 Number, qint32 Generation);
    bool StreamsUnencrypted() const;

    // Decoded stream bytes still allowed for this document; "charges" take
    // from it.
    qint64 DecodeBudget() const { return FDecodeBudget; }
    void ChargeDecodedBytes(qint64 Bytes);

    std::unique_ptr<TPDFTokenizer> Tokenizer;
    std::vector<TPDFObjectPtr> Objects;
    THtIdObjectDictionary<TPDFObject> ObjectTable{4095, false};
    THtIdPointerDictionary XRefOffsets{1023};
    TShaIntegerBox FreeObjects{16, false};
    QByteArray FileID;
    TPDFDictionary* EncryptTrailer = nullptr;
    TPDFDictionary* InfoTrailer = nullptr;
    TPDFDictionary* RootTrailer = nullptr;
    std::unique_ptr<TPDFDictionary> FallbackTrailer;
    std::unique_ptr<TPDFEncryption> Encryption;
    TPDFDictionary* Catalog = nullptr;

private:
    bool ReadXRefChain();
    // False when the table runs past the data.
    bool ReadClassicTable();
    bool SectionLooksShifted(qsizetype EntryStart, qint64 Count) const;
    void ReadXRefStream(TPDFStreamObject& Stream);
    bool HasLocation(qint32 Number) const;
    qint64 Location(qint32 Number) const;
    void StoreLocation(qint32 Number, qint64 Location);
    bool IsFree(qint32 Number) const;
    void AddFree(qint32 Number);
    void TakeTrailer(TPDFDictionary& Trailer);
    void ReadFileID(TPDFDictionary& Trailer);
    void SetUpEncryption(TPDFDictionary& EncryptDict);

    qint64 FDecodeBudget = 0;
    qint64 FXRefEntries = 0;
    std::set<qint32> FLoadingObjects;
    std::set<qint32> FLoadingStreams;
};
