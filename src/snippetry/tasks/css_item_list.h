#pragma once
// A simple model of a mail style sheet for the style editor: one item per
// selector with its font, colours and alignment, and the other declarations
// as text. Read by a small tokenizer of its own, written back one rule per
// selector in a fixed layout.

#include "platform/core/errors.h"
#include "platform/core/graphics_types.h"

#include <QFlags>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class QIODevice;

// A declaration without a colon: "Invalid CSS element: <declaration>".
DECLARE_EXCEPTION(EInvalidCSSElement, Exception)

enum TCSSItemType
{
    itHead,         // a selector text before "{"
    itSimple,       // a declaration before ";"
    itLast,         // a declaration before "}" or the end
    itEmptyLast,    // nothing before "}" or the end
    itComment,      // a comment, opener and closer included
    itSGMLComment,  // the text before "<!--" or "-->"
};

// axPressbench has a class of this name with rules of its own; ours lives
// in a namespace so that the two never meet at link time.
namespace snippetry {

class TCSSParser
{
public:
    explicit TCSSParser(const QString& S);
    // The next item; false once the end has been reported.
    bool Next();
    const QString& Item() const { return FItem; }
    TCSSItemType ItemType() const { return FItemType; }

private:
    QString FText;
    qsizetype FRun = 0;
    bool FFinal = false;
    TCSSItemType FItemType = itEmptyLast;
    QString FItem;
};

}  // namespace snippetry

using snippetry::TCSSParser;

class TCSSItem
{
public:
    // The value of a colour that is not set.
    static constexpr TColor NoColor = 0x1FFFFFFF;

    enum TFontStyle
    {
        fsBold = 1,
        fsItalic = 2,
        fsUnderline = 4
    };
    Q_DECLARE_FLAGS(TFontStyles, TFontStyle)
    enum TAlignment
    {
        taLeft,
        taRight,
        taCenter
    };

    QString Style;
    QString FontFace;
    int FontSize = 0;
    TFontStyles FontStyle;
    TColor FontColor = NoColor;
    TColor Bkgnd = NoColor;
    TColor BorderColor = NoColor;
    TAlignment Alignment = taLeft;
    // "name: value" of every other declaration.
    QStringList Others;

    // Applies one declaration "name: value"; raises EInvalidCSSElement
    // without a colon.
    void ApplyDeclaration(const QString& Declaration);
    // Font, size, style, colours and alignment of Source; selector and
    // other declarations stay.
    void CopyLook(const TCSSItem& Source);
};
Q_DECLARE_OPERATORS_FOR_FLAGS(TCSSItem::TFontStyles)

class TCSSList
{
public:
    // The item of Name (letter case ignored), made when missing.
    TCSSItem& Add(const QString& Name);
    // The item of Name (letter case ignored), or null.
    TCSSItem* Get(const QString& Name) const;
    TCSSItem& GetStyle(int Index) const { return *FItems.at(size_t(Index)); }
    int Count() const { return int(FItems.size()); }

    // Adds the rules of Text; raises EInvalidCSSElement.
    void LoadText(const QString& Text);
    // The whole stream (or file), decoded as Windows-1252. The file raises
    // EFOpenError when it cannot be read.
    void Load(QIODevice& Stream);
    void Load(const QString& FileName);
    // The sheet one rule per item, Windows-1252 with CR LF; raises
    // EFCreateError when the file cannot be written.
    QString Text() const;
    void Save(const QString& FileName) const;

    // "Set for similar": every item whose selector ends with the part of
    // Source's selector from its first "_" on gets Source's look.
    void CopyToSimilar(const TCSSItem& Source);

private:
    std::vector<std::unique_ptr<TCSSItem>> FItems;
};

// The selector under which the editor's tree shows Style: "#header_table"
// for a "_row" selector, the "_row" selector of a "_caption" or "_text"
// selector ("#from_caption" under "#from_row"), else empty (top level).
QString CSSTreeParent(const QString& Style);
