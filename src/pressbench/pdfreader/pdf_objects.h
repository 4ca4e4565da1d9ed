#pragma once
// The reader's model of PDF objects: dictionaries, arrays, names, booleans,
// numbers, strings, streams, indirect objects and references, built from
// the tokens of TPDFTokenizer by ReadPDFObject. References resolve through
// the owning document's GetObject.

#include "pressbench/canvas/cmap.h"
#include "pressbench/canvas/matrix.h"
#include "pressbench/dom/ht_geometry.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <variant>
#include <vector>

class TPDFCMap;
class TPDFDocument;
class TPDFTokenizer;
class THtPDFWriter;

class TPDFObject
{
public:
    explicit TPDFObject(TPDFDocument* ADocument) : Document(ADocument) {}
    virtual ~TPDFObject() = default;
    TPDFObject(const TPDFObject&) = delete;
    TPDFObject& operator=(const TPDFObject&) = delete;

    virtual double AsNumber() { return 0; }
    virtual void SetNumber(double) {}
    virtual QString AsString() { return QString(); }
    virtual void SetString(const QString&) {}
    virtual QByteArray AsBytes() { return QByteArray(); }
    virtual void ReadFrom(TPDFTokenizer&) {}
    // The object in PDF syntax (pdf_objects_writer.cpp).
    virtual void WriteTo(THtPDFWriter&) {}
    // The class name diagnostics print.
    virtual const char* ClassName() const = 0;

    TPDFDocument* Document;
    qint32 Number = 0;
    qint32 Generation = 0;
};

using TPDFObjectPtr = std::unique_ptr<TPDFObject>;

struct TPDFDictionaryRec
{
    QString Key;
    TPDFObjectPtr Value;
};

class TPDFDictionary : public TPDFObject
{
public:
    using TPDFObject::TPDFObject;

    QString AsString() override;
    void ReadFrom(TPDFTokenizer& Tokenizer) override;
    const char* ClassName() const override { return "TPDFDictionary"; }

    int Count() const { return int(FItems.size()); }
    void Add(const QString& Key, TPDFObjectPtr Value);
    bool HasKey(const QString& Key) const;
    TPDFDictionaryRec& Items(int Index) { return FItems.at(std::size_t(Index)); }
    // The first entry's value, a reference resolved one step; null when
    // missing or unresolvable.
    TPDFObject* FindValue(const QString& Key);
    // The first entry's value as stored.
    TPDFObject* RawValue(const QString& Key) const;
    QString GetString(const QString& Key);
    // EConvertError for a value whose text is no integer.
    qint32 GetInteger(const QString& Key, qint32 Default);
    double GetNumber(const QString& Key, double Default);
    bool GetBoolean(const QString& Key, bool Default);
    QByteArray GetBytes(const QString& Key);
    void SetValue(const QString& Key, TPDFObjectPtr Value);
    void WriteTo(THtPDFWriter& Writer) override;

    // The writer side: the value found for the key is changed in place (an
    // object of another class ignores the call), else a new one appended.
    using TPDFObject::SetNumber;
    using TPDFObject::SetString;
    void SetInteger(const QString& Key, qint64 Value);
    void SetNumber(const QString& Key, double Value);
    void SetName(const QString& Key, const QString& Value);
    void SetString(const QString& Key, const QString& Value);
    // A reference entry takes the target's number and generation; else a
    // new reference is appended.
    void SetRef(const QString& Key, const TPDFObject& Target);
    // Elements 0 to 3 of the array under the key (grown as needed).
    void SetRect(const QString& Key, const TRectF& Rect);
    // Integers and reals become numbers, Booleans Boolean objects, texts names.
    using TArrayValue = std::variant<qint64, double, bool, QString>;
    void AddArray(const QString& Key, const std::vector<TArrayValue>& Values);

private:
    std::vector<TPDFDictionaryRec> FItems;
};

class TPDFArray : public TPDFObject
{
public:
    using TPDFObject::TPDFObject;

    QString AsString() override;
    void ReadFrom(TPDFTokenizer& Tokenizer) override;
    const char* ClassName() const override { return "TPDFArray"; }

    int Count() const { return int(FItems.size()); }
    // The element with references resolved; null outside 0 .. Count - 1.
    TPDFObject* GetItem(int Index);
    TPDFObject* RawItem(int Index) const;
    void Add(TPDFObjectPtr Value) { FItems.push_back(std::move(Value)); }
    void AddNumber(double Value);
    void AddName(const QString& Value);
    void AddRef(const TPDFObject& Target);
    // Grow the array to Index + 1 with a new number (name) when needed, then
    // set the value of the object at Index.
    void SetNumberAt(int Index, double Value);
    void SetNameAt(int Index, const QString& Value);
    void WriteTo(THtPDFWriter& Writer) override;
    // Elements 0 to 5 as a, b, c, d, e, f; the identity for fewer than six.
    THtMatrixData AsMatrix();

private:
    std::vector<TPDFObjectPtr> FItems;
};

class TPDFNameObject : public TPDFObject
{
public:
    TPDFNameObject(TPDFDocument* ADocument, const QString& AText) : TPDFObject(ADocument), Text(AText) {}

    QString AsString() override { return Text; }
    void SetString(const QString& Value) override { Text = Value; }
    void WriteTo(THtPDFWriter& Writer) override;
    const char* ClassName() const override { return "TPDFNameObject"; }

    QString Text;
};

class TPDFBooleanObject : public TPDFNameObject
{
public:
    TPDFBooleanObject(TPDFDocument* ADocument, bool Value)
        : TPDFNameObject(ADocument, Value ? QStringLiteral("true") : QStringLiteral("false"))
    {}
    void WriteTo(THtPDFWriter& Writer) override;
    const char* ClassName() const override { return "TPDFBooleanObject"; }
};

class TPDFNumberObject : public TPDFObject
{
public:
    TPDFNumberObject(TPDFDocument* ADocument, double AValue) : TPDFObject(ADocument), Value(AValue) {}

    double AsNumber() override { return Value; }
    void SetNumber(double AValue) override { Value = AValue; }
    QString AsString() override;
    void WriteTo(THtPDFWriter& Writer) override;
    const char* ClassName() const override { return "TPDFNumberObject"; }

    double Value;
};

class TPDFStringObject : public TPDFObject
{
public:
    TPDFStringObject(TPDFDocument* ADocument, const QByteArray& ABytes) : TPDFObject(ADocument), Bytes(ABytes) {}

    QString AsString() override;
    void SetString(const QString& Value) override;
    // Decrypted on first use in an encrypted document.
    QByteArray AsBytes() override;
    void WriteTo(THtPDFWriter& Writer) override;
    const char* ClassName() const override { return "TPDFStringObject"; }

    QByteArray Bytes;
    bool Decrypted = false;
};

class TPDFHexString : public TPDFObject
{
public:
    TPDFHexString(TPDFDocument* ADocument, const QByteArray& ABytes) : TPDFObject(ADocument), Bytes(ABytes) {}

    QByteArray AsBytes() override { return Bytes; }
    void WriteTo(THtPDFWriter& Writer) override;
    const char* ClassName() const override { return "TPDFHexString"; }

    QByteArray Bytes;
};

class TPDFStreamObject : public TPDFObject
{
public:
    TPDFStreamObject(TPDFDocument* ADocument, std::unique_ptr<TPDFDictionary> ADictionary)
        : TPDFObject(ADocument), Dictionary(std::move(ADictionary))
    {}

    QString AsString() override;
    QByteArray AsBytes() override { return GetData(); }
    // The data after the stream keyword, up to Length or endstream.
    void ReadFrom(TPDFTokenizer& Tokenizer) override;
    // Data over 128 bytes without a filter is deflated first.
    void WriteTo(THtPDFWriter& Writer) override;
    const char* ClassName() const override { return "TPDFStreamObject"; }

    // Decryption, filters and predictor, once; object streams unpack their
    // objects (pdf_filters.cpp).
    void Decode(TPDFTokenizer* Tokenizer = nullptr);
    void EnsureDecoded();
    QByteArray GetData();
    // The stream's data as a CMap program, parsed on first use and kept
    // with the stream (pdf_cmaps.cpp).
    TPDFCMap* AsCMap();

    std::unique_ptr<TPDFDictionary> Dictionary;
    std::unique_ptr<THtCMap> CachedCMap;
    QByteArray Data;
    bool Decoded = false;
};

class TPDFIndirectObject : public TPDFObject
{
public:
    using TPDFObject::TPDFObject;
    // Only the value: the object header and trailer are the writer's.
    void WriteTo(THtPDFWriter& Writer) override;
    const char* ClassName() const override { return "TPDFIndirectObject"; }

    TPDFObjectPtr Value;
};

class TPDFObjectRef : public TPDFObject
{
public:
    using TPDFObject::TPDFObject;
    void WriteTo(THtPDFWriter& Writer) override;
    const char* ClassName() const override { return "TPDFObjectRef"; }
};

// The object that begins at the tokenizer's current token, or null.
// "Incorrect PDF" for a stray stream keyword and for nesting beyond the
// reader's limit.
TPDFObjectPtr ReadPDFObject(TPDFTokenizer& Tokenizer, TPDFDocument* Document);

// The referenced object unwrapped from its indirect object; null when it
// cannot be resolved. Other objects come back as they are.
TPDFObject* ResolvePDFObject(TPDFObject* Object);

// The first dictionary of a DecodeParms-like value (itself, or the first
// dictionary element of an array).
TPDFDictionary* FirstPDFDictionary(TPDFObject* Object);
