#pragma once
// FictionBook 2 e-books: the XML book becomes HTML (cover page and bodies as
// nested div, p, em and blockquote elements, pictures from the book's binary
// elements, the book's own style sheet added to the styles). In text-only
// mode a streaming pass extracts the plain text and stops at the first
// binary element, since pictures follow the text in the file.

#include "pressbench/office/base/converter_registry.h"
#include "pressbench/office/base/oo_document.h"

#include <QHash>
#include <QString>

#include <memory>

class TFB2Document : public TOODocument
{
    HT_OFFICE_DOCUMENT_CLASS(TFB2Document)

public:
    static constexpr bool TextOnlySupport = true;

    TFB2Document();
    ~TFB2Document() override;

    // The whole file as one tree.
    std::unique_ptr<THtXMLNode> Book;
    QString Styles;

    void Parse() override;
    // In text-only mode the buffer holds the plain text itself.
    void GetText(QString& Text, const THtTextCallback& OnText) override;
    // The Base64 content of the element whose "id" is Name; empty when none.
    void GetImageBytes(const QString& Name, QByteArray& Bytes) override;
    void GetStyles(QString& CSS) override { CSS = Styles; }
    bool FixedLayout() override { return false; }

    // Appends the HTML of Node and its subtree.
    void ConvertNode(THtXMLNode* Node);

private:
    void ParseBook();
    void ParseText();
    // Appends the book's own style sheet text.
    void AddBookStyles(const QString& CSS);
    // The first element in document order with that "id"; null when none.
    THtXMLNode* FindById(const QString& Id);
    // The extra attribute text of an img element.
    QString ImageSource(const THtXMLNode* Image);

    QHash<QString, THtXMLNode*> FIds;
    bool FIdsIndexed = false;
};

using TFB2ConverterInt = TOfficeConverterInt<TFB2Document>;
