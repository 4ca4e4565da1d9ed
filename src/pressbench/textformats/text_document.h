#pragma once
// Plain text files as preformatted HTML. The text is read in chunks, so the
// first page of a large file is there before the rest has been read; the
// CSV reader walks the same chunks.

#include "pressbench/office/base/converter_registry.h"
#include "pressbench/office/base/office_document.h"

#include <QByteArray>
#include <QString>

class TTextDocument : public THtOfficeDocument
{
    HT_OFFICE_DOCUMENT_CLASS(TTextDocument)

public:
    static constexpr bool TextOnlySupport = true;
    // The most bytes one read takes from the source.
    static constexpr qsizetype ChunkSize = 512000;

    void Parse() override;
    void GetHTML(QString& AHTML) override;
    // The whole text, read to the end first.
    void GetText(QString& AText, const THtTextCallback& OnText) override;
    void GetStyles(QString& CSS) override;
    bool FixedLayout() override { return false; }
    bool IsTextFormat() override { return true; }

    // Fills the text from the 1-based Position to its current length with
    // the next bytes of the source (at most ChunkSize); without bytes the
    // text is cut before Position. Answers whether bytes came back.
    bool ReadChunk(qsizetype Position);
    // Reads everything behind the text read so far.
    void ReadRest();
    // Whether the source has bytes that are not in the text yet.
    bool MoreToRead() const;

    const QString& Text() const { return FText; }

protected:
    QString FText;

private:
    enum class TTextEncoding
    {
        None,
        Utf8,
        Utf16LE,
        Utf16BE,
        Ansi
    };

    // Reads up to Count bytes at the remembered position into the chunk.
    qsizetype ReadBytes(qsizetype Count);
    void ChooseEncoding();
    // Decodes the chunk into the text from the 1-based Position on.
    void Decode(qsizetype Position);
    // Bytes at the chunk's end that start a character the chunk does not
    // hold whole; the next read starts with them.
    qsizetype IncompleteTail() const;

    QByteArray FChunk;
    qsizetype FChunkCount = 0;
    TTextEncoding FEncoding = TTextEncoding::None;
    qint64 FStreamPosition = 0;
};

using TTextConverterInt = TOfficeConverterInt<TTextDocument>;
