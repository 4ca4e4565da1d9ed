#pragma once
// Loading built Word files into a reader, and a buffer over bytes for the
// table readers that tests drive one at a time.

#include "pressbench/dom/ht_startup.h"
#include "pressbench/office/word/word_document.h"

#include <QBuffer>

#include <memory>

template <class TDocument = TWordDocument>
std::unique_ptr<TDocument> LoadWord(const QByteArray& Bytes, bool TextOnly)
{
    InitHtUtilities();  // the entity tables the story's HTML is written with
    auto Doc = std::make_unique<TDocument>();
    Doc->SetTextOnly(TextOnly);
    Doc->LoadfromBytes(Bytes);
    return Doc;
}

inline QString WordText(const QByteArray& Bytes)
{
    QString Text;
    LoadWord(Bytes, true)->GetText(Text, nullptr);
    return Text;
}

template <class TDocument = TWordDocument>
QString WordHtml(const QByteArray& Bytes)
{
    QString Html;
    LoadWord<TDocument>(Bytes, false)->GetHTML(Html);
    return Html;
}

inline std::unique_ptr<QBuffer> BufferOver(const QByteArray& Bytes)
{
    auto B = std::make_unique<QBuffer>();
    B->setData(Bytes);
    B->open(QIODevice::ReadOnly);
    return B;
}

// A document whose table stream holds Bytes at position 1 (position 0 means
// "no table"), ready for one table reader.
inline std::unique_ptr<TWordDocument> DocWithTable(const QByteArray& Bytes)
{
    auto Doc = std::make_unique<TWordDocument>();
    QByteArray Fib(32, '\0');
    Fib[0] = char(0xEC);
    Fib[1] = char(0xA5);
    Doc->Fib.FibBase = Fib;
    Doc->TableStream = BufferOver(QByteArray(1, '\0') + Bytes);
    Doc->Stream = BufferOver(QByteArray());
    return Doc;
}

inline QByteArray Byte(int V)
{
    return QByteArray(1, char(V));
}

// Word 97 modifiers decoded without a style index.
inline TWordPropertyList Props(const QByteArray& Bytes)
{
    TWordPropertyList List;
    int Pos = 0;
    ReadWordProperties(List, Bytes, Pos, false, int(Bytes.size()));
    return List;
}
