#pragma once
// The pull parser: turns the tokens of THTMLTokenizer into items (a start tag
// with its attributes, an end tag, a text, a raw script or style body, a
// comment, a processing instruction, a CDATA section or a declaration). The
// tree builder of THtmlNode consumes the items in HTML mode; the XML readers
// drive the parser in XML mode. In HTML mode it also acts on encoding marks:
// a UTF-8 byte order mark misread as Windows-1251 and "meta" charsets, which
// re-decode the rest of the input.

#include "pressbench/dom/html_encodings.h"
#include "pressbench/dom/html_tag_ids.h"
#include "pressbench/dom/html_tokenizer.h"

#include <QString>

#include <array>
#include <memory>
#include <unordered_map>
#include <vector>

class THtAttributes;
class THtNode;
class THtmlNode;

// The open elements of every listed tag, counted per tag as the tree
// builder descends: a search for a tag of which none is open (an implied
// close, an end tag's target) answers at once instead of walking up a tree
// that soup nests deep.
class THtOpenTags
{
public:
    // Counts an element of Tag as open; answers what Close takes.
    int Open(THtTagId Tag);
    void Close(int Slot);
    // False only for a tracked tag of which no element is open.
    bool MayBeOpen(THtTagId Tag) const;

private:
    static int Slot(THtTagId Tag);  // -1 for a tag not tracked
    std::array<int, tgCount> FCount{};
};

class THtmlParser
{
public:
    THtmlParser(const QString& s, bool AXMLMode);
    ~THtmlParser();
    THtmlParser(const THtmlParser&) = delete;
    THtmlParser& operator=(const THtmlParser&) = delete;

    bool CaseSensitive() const { return FCaseSensitive; }
    // XML users set it True: names keep their case.
    void SetCaseSensitive(bool Value);
    bool XMLMode() const { return FXMLMode; }

    // Advances to the next item; False at the end of the input (a tag cut off
    // by the end is no item). With RepeatCurrent set, the current item comes
    // again.
    bool NextItem();
    // Switches to UTF-8 when the rest of the input looks like UTF-8 that was
    // decoded as ANSI text: the rest is re-decoded, and Root's subtree too.
    void ChangeEncoding(THtmlEncoding NewEncoding, int NewCodePage);
    // Gives Node the current item's tag.
    void SetTagOf(THtNode& Node) const;

    static THtmlEncoding GetFileEncoding(const QString& AFileName, int& ACodePage)
    {
        return HtFileEncoding(AFileName, ACodePage);
    }
    static int CharsettoCodepage(const QString& ACharset) { return HtCharsetToCodepage(ACharset); }

    std::unique_ptr<THTMLTokenizer> Tokenizer;
    int FStackLevel = 0;  // nesting depth of the tree builder

    // The current item.
    THTMLTokenType TagType = htUnknown;
    QString Tag;
    THtTagId TagId = tgOther;  // of Tag
    // Tag's interned record when Tag is that record's name; else null.
    const THtStringRec* TagRec = nullptr;
    QString Value;
    bool TagClosed = false;
    bool IsCloseTag = false;
    bool RepeatCurrent = false;
    // The attributes of the current start tag until a node takes them; null
    // when none was seen since.
    std::unique_ptr<THtAttributes> Attributes;

    THtmlNode* Root = nullptr;        // re-encoded on a switch; stop node of implicit closes
    THtmlNode* GlobalRoot = nullptr;  // asked for element classes
    THtmlEncoding Encoding = heDefault;
    unsigned Codepage = 0;
    qsizetype StartPos = 0;  // 0-based start of the last token of the item
    THtStringRecDictionary TagList;
    THtStringRecDictionary AttrList;
    std::vector<THtmlNode*> IncorrectStack;  // misnested formatting elements to reopen
    THtOpenTags OpenTags;                    // between the node being built and the stop node
    bool IgnoreMetaEncoding = false;
    THtmlNode* ParseStart = nullptr;  // the node at which the current parse began
    // Elements closed inside a table or one of its rows, where they may not
    // stay, by table in closing order: they move after the table when it ends.
    std::unordered_map<THtNode*, std::vector<THtNode*>> ClosedOutOfTable;
    // Children given to a table, a row group or a row that a finished table
    // may have to move out: while it stays the same over a table's parse,
    // the table's repair has nothing to look for.
    int TableChildrenToCheck = 0;

private:
    bool NextToken(bool AllowString);
    // Reads the inside of the tag whose name was just read.
    bool ReadTag();
    // Reads one attribute from its name token; the token after it is current.
    bool ReadAttribute();
    void AddAttribute(const QString& Name, const QString& AttrValue, bool Valueless);
    [[noreturn]] void RaiseValueExpected(const QString& Name);
    // A script or style start tag whose body was not read raw: the body is
    // gathered from the following tokens up to the end tag's name.
    void CollectRawBody();
    void MetaEncoding();
    // The input from the cursor on (from a "<" that was pushed back).
    QStringView RestOfInput() const;
    void RestartInput(const QString& Text);
    bool Finish(bool Result);

    bool FXMLMode;
    bool FEncodingProcessed = false;
    bool FCaseSensitive = false;
    bool FTokenPending = false;  // the tokenizer's current token starts the next item
    bool FLastResult = false;
};
