#pragma once
// DOCX packages built in memory from XML strings for the reader and element
// tree tests, and their conversion through the reader class.

#include "pressbench/dom/ht_startup.h"
#include "pressbench/office/docx/docx_document.h"
#include "pressbench/office/docx/tree/docx_nodes.h"

#include "common/zip_bytes.h"

#include <QBuffer>
#include <QByteArray>
#include <QList>
#include <QPair>

#include <memory>

#define DOCX_NS                                                                                                        \
    "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" "                                        \
    "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" "                                 \
    "xmlns:m=\"http://schemas.openxmlformats.org/officeDocument/2006/math\" xmlns:v=\"urn:schemas-microsoft-com:vml\""

using TDocxEntries = QList<QPair<QByteArray, QByteArray>>;

inline QByteArray DocxBody(const QByteArray& Inner)
{
    return QByteArray("<w:document " DOCX_NS "><w:body>") + Inner + "</w:body></w:document>";
}

inline QByteArray DocxPart(const char* Root, const QByteArray& Inner)
{
    return QByteArray("<") + Root + " " DOCX_NS ">" + Inner + "</" + Root + ">";
}

// A package whose main part holds Body, with the further parts given.
inline QByteArray MakeDocx(const QByteArray& Body, const TDocxEntries& Parts = {})
{
    TDocxEntries Entries{{"word/document.xml", DocxBody(Body)}};
    Entries += Parts;
    return MakeZipBytes(Entries);
}

inline void StartDocxTree()
{
    InitHtUtilities();
    static const bool Registered = [] {
        RegisterDOCXElementClasses();
        return true;
    }();
    (void)Registered;
}

// The document after loading Bytes (HTML in Doc->HTML, CSS in CSSText).
inline std::unique_ptr<TDOCXDocument> LoadDocx(const QByteArray& Bytes, bool TextOnly = false)
{
    StartDocxTree();
    auto Doc = std::make_unique<TDOCXDocument>();
    Doc->SetTextOnly(TextOnly);
    Doc->LoadfromBytes(Bytes);
    return Doc;
}

inline QString DocxBodyHTML(const QByteArray& Body, const TDocxEntries& Parts = {})
{
    return LoadDocx(MakeDocx(Body, Parts))->HTML.AsString();
}
