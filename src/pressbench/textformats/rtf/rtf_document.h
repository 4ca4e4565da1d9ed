#pragma once
// Rich Text Format documents: the whole input runs through one RTF
// processor, whose paragraphs become HTML (running headers and footers,
// then the body) or, in text-only mode, one line per paragraph.

#include "pressbench/office/base/converter_registry.h"
#include "pressbench/office/base/office_document.h"

#include <QByteArray>
#include <QString>

#include <vector>

class TRTFDocument : public THtOfficeDocument
{
    HT_OFFICE_DOCUMENT_CLASS(TRTFDocument)

public:
    static constexpr bool TextOnlySupport = true;

    QString Styles;
    // An inch on every side when the file names no margins, in pixels.
    static constexpr int DefaultMargin = 96;
    int MarginTop = DefaultMargin;
    int MarginRight = DefaultMargin;
    int MarginBottom = DefaultMargin;
    int MarginLeft = DefaultMargin;
    int PaperWidth = 0;
    int PaperHeight = 0;
    // Part of another document: no page geometry of its own.
    bool FragmentMode = false;
    bool NotRTF = false;
    std::vector<QByteArray> Images;

    void GetHTML(QString& AHTML) override;
    void GetText(QString& Text, const THtTextCallback& OnText) override;
    void Parse() override;
    bool FixedLayout() override { return false; }
    void GetImageBytes(const QString& Name, QByteArray& Bytes) override;
    void GetStyles(QString& CSS) override { CSS = Styles; }

    // Reads RTF bytes directly (the message reader's bodies).
    void ParseBytes(const QByteArray& Bytes);

private:
    void Convert(const QByteArray& Bytes);
};

using TRTFConverterInt = TOfficeConverterInt<TRTFDocument>;
