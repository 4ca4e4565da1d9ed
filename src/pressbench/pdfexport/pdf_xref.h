#pragma once
// The table that numbers and owns the indirect objects, the trailer in table
// or stream form, and the object stream of PDF 1.5 files.

#include "pressbench/pdfexport/pdf_objects.h"

class TPdfXrefEntry
{
public:
    explicit TPdfXrefEntry(TPdfObject* AValue);
    char EntryType() const { return FEntryType; }
    qint32 ByteOffset() const { return FByteOffset; }
    void SetByteOffset(qint32 Value) { FByteOffset = Value; }
    int ObjectStreamIndex() const { return FObjectStreamIndex; }
    void SetObjectStreamIndex(int Value) { FObjectStreamIndex = Value; }
    int GenerationNumber() const { return FGenerationNumber; }
    void SetGenerationNumber(int Value) { FGenerationNumber = Value; }
    TPdfObject* Value() const { return FValue.get(); }
    void SaveToPdfWrite(TPdfWrite& W) const;

    static constexpr qint32 InObjectStream = 2147483647;

private:
    char FEntryType;
    qint32 FByteOffset = -1;
    int FGenerationNumber = 0;
    int FObjectStreamIndex = -1;
    std::unique_ptr<TPdfObject> FValue;
};

class TPdfXref : public TPdfObjectMgr
{
public:
    TPdfXref();
    void AddObject(TPdfObject* AObject) override;
    TPdfObject* GetObject(int ObjectID) const override;
    TPdfXrefEntry& GetItem(int ObjectID) const { return *FXrefEntries[size_t(ObjectID)]; }
    int ItemCount() const { return int(FXrefEntries.size()); }
    void WriteTableTo(TPdfWrite& W) const;

private:
    std::vector<std::unique_ptr<TPdfXrefEntry>> FXrefEntries;
};

class TPdfObjectStream : public TPdfXObject
{
public:
    explicit TPdfObjectStream(TPdfDocument* ADoc);
    int AddObject(TPdfObject* Value);
    int ObjectCount() const { return int(fObject.size()); }
    void WriteBody(TPdfWrite& W) override;

private:
    QByteArray fAdding;
    QBuffer fAddingBuffer;
    std::unique_ptr<TPdfWrite> fAddingStream;
    std::vector<std::pair<int, qint64>> fObject;  // number, offset of its body
};

class TPdfTrailer
{
public:
    explicit TPdfTrailer(TPdfObjectMgr* AObjectMgr);
    TPdfDictionary& Attributes() { return *FAttributes; }
    qint64 XrefAddress() const { return FXrefAddress; }
    void SetXrefAddress(qint64 Value) { FXrefAddress = Value; }
    TPdfStream* CrossReference() const { return FCrossReference; }
    TPdfObjectStream* ObjectStream() const { return FObjectStream; }
    // Switches to a cross-reference stream (and an object stream when the
    // document is not encrypted).
    void ToCrossReference(TPdfDocument* Doc);
    void WriteTrailerTo(TPdfWrite& W);

private:
    std::unique_ptr<TPdfDictionary> FAttributes;
    qint64 FXrefAddress = 0;
    TPdfStream* FCrossReference = nullptr;      // owned by the table
    TPdfObjectStream* FObjectStream = nullptr;  // owned by the table
    TPdfXref* FXRef = nullptr;
};
