#pragma once
// The in-memory PDF objects that serialise themselves through TPdfWrite.
// A container owns its direct items; an indirect object put into a container
// is stored as a new reference (TPdfVirtualObject) and stays owned by the
// cross-reference table.

#include "pressbench/pdfexport/pdf_errors.h"
#include "pressbench/pdfexport/pdf_write.h"

#include <QBuffer>
#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <future>
#include <memory>
#include <vector>

class TPdfDocument;
class TPdfObject;

enum TPdfObjectType
{
    otDirectObject,
    otIndirectObject,
    otVirtualObject
};

class TPdfObjectMgr
{
public:
    virtual ~TPdfObjectMgr() = default;
    // Numbers the object and takes it over.
    virtual void AddObject(TPdfObject* AObject) = 0;
    virtual TPdfObject* GetObject(int ObjectID) const = 0;
};

class TPdfObject
{
public:
    TPdfObject() = default;
    virtual ~TPdfObject() = default;
    TPdfObject(const TPdfObject&) = delete;
    TPdfObject& operator=(const TPdfObject&) = delete;

    int ObjectNumber() const { return FObjectNumber; }
    void SetObjectNumber(int Value);
    int GenerationNumber() const { return FGenerationNumber; }
    TPdfObjectType ObjectType() const { return FObjectType; }
    bool SaveAtTheEnd() const { return FSaveAtTheEnd; }
    void SetSaveAtTheEnd(bool Value) { FSaveAtTheEnd = Value; }
    void ForceSaveNow() { FSaveAtTheEnd = false; }

    virtual void WriteBody(TPdfWrite& W);
    virtual bool SelfDelimited() const { return false; }
    void WriteTo(TPdfWrite& W);
    void WriteValueTo(TPdfWrite& W);

protected:
    TPdfObjectType FObjectType = otDirectObject;
    int FObjectNumber = -1;
    int FGenerationNumber = 0;
    bool FSaveAtTheEnd = false;
};

class TPdfVirtualObject : public TPdfObject
{
public:
    explicit TPdfVirtualObject(int AObjectId);
};

class TPdfNull : public TPdfObject
{
public:
    void WriteBody(TPdfWrite& W) override;
};

class TPdfBoolean : public TPdfObject
{
public:
    explicit TPdfBoolean(bool AValue) : Value(AValue) {}
    void WriteBody(TPdfWrite& W) override;
    bool Value;
};

class TPdfNumber : public TPdfObject
{
public:
    explicit TPdfNumber(qint32 AValue) : Value(AValue) {}
    void WriteBody(TPdfWrite& W) override;
    qint32 Value;
};

class TPdfReal : public TPdfObject
{
public:
    explicit TPdfReal(double AValue) : Value(AValue) {}
    void WriteBody(TPdfWrite& W) override;
    double Value;
};

// 8-bit text in the document's ANSI code page.
class TPdfText : public TPdfObject
{
public:
    explicit TPdfText(QByteArray AValue) : Value(std::move(AValue)) {}
    void WriteBody(TPdfWrite& W) override;
    bool SelfDelimited() const override { return true; }
    QByteArray Value;
};

class TPdfRawText : public TPdfText
{
public:
    using TPdfText::TPdfText;
    void WriteBody(TPdfWrite& W) override;
    bool SelfDelimited() const override { return false; }
};

// Binary bytes that are never encrypted (the O and U values).
class TPdfClearText : public TPdfText
{
public:
    TPdfClearText(const void* Buffer, int Len) : TPdfText(QByteArray(static_cast<const char*>(Buffer), Len)) {}
    void WriteBody(TPdfWrite& W) override;
};

class TPdfName : public TPdfText
{
public:
    using TPdfText::TPdfText;
    void WriteBody(TPdfWrite& W) override;
    // Prefixes six letters A..P and "+" from one random value (subset tags).
    QByteArray AppendPrefix();
    QByteArray AppendPrefix(quint32 Random);
};

class TPdfTextUTF8 : public TPdfObject
{
public:
    explicit TPdfTextUTF8(QByteArray AValue) : Value(std::move(AValue)) {}
    void WriteBody(TPdfWrite& W) override;
    bool SelfDelimited() const override { return true; }
    QByteArray Value;  // UTF-8
};

class TPdfTextString : public TPdfTextUTF8
{
public:
    explicit TPdfTextString(const QString& AValue) : TPdfTextUTF8(AValue.toUtf8()) {}
    QString TextValue() const { return QString::fromUtf8(Value); }
    void SetTextValue(const QString& AValue) { Value = AValue.toUtf8(); }
};

class TPdfArray : public TPdfObject
{
public:
    explicit TPdfArray(TPdfObjectMgr* AObjectMgr) : FObjectMgr(AObjectMgr) {}
    TPdfArray(TPdfObjectMgr* AObjectMgr, std::initializer_list<int> Values);
    TPdfArray(TPdfObjectMgr* AObjectMgr, const quint16* AArray, int AArrayCount);
    static std::unique_ptr<TPdfArray> CreateNames(TPdfObjectMgr* AObjectMgr, std::initializer_list<const char*> Names);
    static std::unique_ptr<TPdfArray> CreateReals(TPdfObjectMgr* AObjectMgr, std::initializer_list<double> Values);

    // Takes over a direct item; an indirect one is referenced.
    int AddItem(TPdfObject* AItem);
    void InsertItem(int Index, TPdfObject* AItem);
    template <class T>
    int AddItem(std::unique_ptr<T> AItem)
    {
        return AddItem(AItem.release());
    }

    TPdfObject* Items(int Index) const;
    TPdfObject* RawItem(int Index) const { return FArray[size_t(Index)].get(); }
    int ItemCount() const { return int(FArray.size()); }
    TPdfObjectMgr* ObjectMgr() const { return FObjectMgr; }
    TPdfName* FindName(QByteArrayView AName) const;
    bool RemoveName(QByteArrayView AName);

    void WriteBody(TPdfWrite& W) override;
    bool SelfDelimited() const override { return true; }

private:
    std::unique_ptr<TPdfObject> Wrap(TPdfObject* AItem) const;
    std::vector<std::unique_ptr<TPdfObject>> FArray;
    TPdfObjectMgr* FObjectMgr;
};

class TPdfDictionary;
class TPdfStream;

class TPdfDictionaryElement
{
public:
    TPdfDictionaryElement(const QByteArray& AKey, TPdfObject* AValue, bool AInternal);
    const QByteArray& Key() const { return FKey.Value; }
    TPdfObject* Value() const { return FValue.get(); }
    bool IsInternal() const { return FIsInternal; }
    void WriteTo(TPdfWrite& W);

private:
    TPdfName FKey;
    std::unique_ptr<TPdfObject> FValue;
    bool FIsInternal;
};

class TPdfDictionary : public TPdfObject
{
public:
    explicit TPdfDictionary(TPdfObjectMgr* AObjectMgr) : FObjectMgr(AObjectMgr) {}

    // Replaces (and moves last) an element of the same key; takes over a
    // direct value, references an indirect one.
    void AddItem(const QByteArray& AKey, TPdfObject* AValue, bool AInternal = false);
    template <class T>
    void AddItem(const QByteArray& AKey, std::unique_ptr<T> AValue, bool AInternal = false)
    {
        AddItem(AKey, AValue.release(), AInternal);
    }
    void AddItem(const QByteArray& AKey, const char* AValue);  // a name
    void AddItemName(const QByteArray& AKey, const QByteArray& AValue);
    void AddItem(const QByteArray& AKey, int AValue);
    void AddItemText(const QByteArray& AKey, const QByteArray& AValue);
    void AddItemTextUTF8(const QByteArray& AKey, const QByteArray& AValue);
    void AddItemTextString(const QByteArray& AKey, const QString& AValue);
    void RemoveItem(QByteArrayView AKey);

    TPdfObject* ValueByName(QByteArrayView AKey) const;
    template <class T>
    T* ByName(QByteArrayView AKey) const
    {
        return dynamic_cast<T*>(ValueByName(AKey));
    }
    TPdfNumber* PdfNumberByName(QByteArrayView K) const { return ByName<TPdfNumber>(K); }
    TPdfText* PdfTextByName(QByteArrayView K) const { return ByName<TPdfText>(K); }
    TPdfReal* PdfRealByName(QByteArrayView K) const { return ByName<TPdfReal>(K); }
    TPdfName* PdfNameByName(QByteArrayView K) const { return ByName<TPdfName>(K); }
    TPdfDictionary* PdfDictionaryByName(QByteArrayView K) const { return ByName<TPdfDictionary>(K); }
    TPdfArray* PdfArrayByName(QByteArrayView K) const { return ByName<TPdfArray>(K); }
    TPdfBoolean* PdfBooleanByName(QByteArrayView K) const { return ByName<TPdfBoolean>(K); }
    QByteArray PdfTextValueByName(QByteArrayView K) const;
    QByteArray PdfTextUTF8ValueByName(QByteArrayView K) const;
    QString PdfTextStringValueByName(QByteArrayView K) const;

    int ItemCount() const { return int(FArray.size()); }
    const TPdfDictionaryElement& Items(int Index) const { return *FArray[size_t(Index)]; }
    TPdfObjectMgr* ObjectMgr() const { return FObjectMgr; }
    void SetObjectMgr(TPdfObjectMgr* Mgr) { FObjectMgr = Mgr; }
    QByteArray TypeOf() const;

    void WriteBody(TPdfWrite& W) override;
    bool SelfDelimited() const override { return true; }
    // The elements without "<<" ">>" (streams write two dictionaries as one).
    void WriteElements(TPdfWrite& W);

private:
    std::vector<std::unique_ptr<TPdfDictionaryElement>> FArray;
    TPdfObjectMgr* FObjectMgr;
};

class TPdfStream : public TPdfObject
{
public:
    // Registers itself in the document's table unless DontAddToFXref; a null
    // document gives a free-standing stream without filter.
    explicit TPdfStream(TPdfDocument* ADoc, bool DontAddToFXref = false);
    ~TPdfStream() override;

    TPdfDictionary& Attributes() { return *FAttributes; }
    const TPdfDictionary& Attributes() const { return *FAttributes; }
    void SetSecondaryAttributes(TPdfDictionary* ADict) { FSecondaryAttributes = ADict; }
    TPdfWrite& Writer() { return *FWriter; }
    const QByteArray& Filter() const { return FFilter; }
    void SetFilter(const QByteArray& AFilter) { FFilter = AFilter; }
    bool DoNotEncrypt() const { return FDoNotEncrypt; }
    void SetDoNotEncrypt(bool Value) { FDoNotEncrypt = Value; }
    TPdfDocument* Doc() const { return FDoc; }

    void WriteBody(TPdfWrite& W) override;
    // Packs the content written so far as it will be saved (deflated when
    // the filter asks for it), so a finished page keeps only those bytes
    // until the document is written. Content added later is still saved
    // after it, with the same bytes as without the seal. A stream of a
    // document deflates on the document's worker; the bytes are the same.
    void Seal();

protected:
    TPdfDocument* FDoc;
    std::unique_ptr<TPdfDictionary> FAttributes;
    TPdfDictionary* FSecondaryAttributes = nullptr;
    bool FDoNotEncrypt = false;
    QByteArray FFilter;
    QByteArray FContent;
    std::unique_ptr<QBuffer> FContentStream;
    std::unique_ptr<TPdfWrite> FWriter;

private:
    // The content so far and the sealed bytes in front of it.
    QByteArray TakeContent();
    void RestartContent();
    // Waits for the worker's packed bytes of the last seal, if any.
    void AwaitSeal();
    std::future<QByteArray> FSealing;
    QByteArray FSealed;
    qsizetype FSealedSize = 0;  // bytes before deflating
    bool FSealedDeflated = false;
};

class TPdfXObject : public TPdfStream
{
public:
    using TPdfStream::TPdfStream;
};

class TPdfOptionalContentGroup : public TPdfDictionary
{
public:
    using TPdfDictionary::TPdfDictionary;
};

QByteArray FormatPdfDate(const QDateTime& DateTime);
// Raises EConvertError "Invalid argument to date encode" on a malformed date.
QDateTime ParsePdfDate(QByteArrayView Text);
bool HasLeadByte(QByteArrayView Text);
QByteArray IntToText(qint64 Value);
