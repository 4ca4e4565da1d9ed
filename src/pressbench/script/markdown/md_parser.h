#pragma once
// The engine's Markdown dialect: the constructor splits the text into lines
// and classifies them (resolving setext underlines and reference
// definitions); Render writes the HTML fragment into OutStream.

#include "pressbench/dom/ht_fast_string.h"

#include <QHash>
#include <QString>
#include <QStringView>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

enum TMDLineType : std::uint8_t
{
    mlNone,
    mlHTML,
    mlBlankLine,
    mlH1Line,
    mlH2Line,
    mlHeader,
    mlHRuler,
    mlOrderedList,
    mlList,
    mlCodeblock,
    mlTableRow,
    mlTableHeader,
    mlTask
};

struct TMDLine
{
    QString s;
    TMDLineType LType = mlNone;
    bool AddLineBreak = false;
    bool IsTableHeader = false;
    quint16 Param = 0;  // heading level of an mlHeader line
    quint16 QuoteLevel = 0;
    quint16 Ident = 0;
    QString Lang;  // info text after a fence
};

class TMDParser;

// Hook run for every line before it is rendered; it may consume lines by
// moving Line on. The answer is not used.
class TMDExtension
{
public:
    TMDExtension() = default;
    virtual ~TMDExtension() = default;
    virtual bool ProcessLine(TMDParser& Sender, int& Line);
};

// Makes one extension object; registered once per extension class.
using CMDExtension = std::function<std::unique_ptr<TMDExtension>()>;

// Rewrites the text of a fenced block for its language; False leaves the
// text to be HTML-escaped.
using TMDSyntaxHighlightEvent = std::function<bool(QString& Code, const QString& Lang)>;

class TMDParser
{
public:
    explicit TMDParser(const QString& AText);
    ~TMDParser();
    TMDParser(const TMDParser&) = delete;
    TMDParser& operator=(const TMDParser&) = delete;

    void Render();
    // The HTML written by Render; null before it.
    TFastString* OutStream() const { return FOutStream.get(); }
    static QString Convert(const QString& MD);

    // The inline converter; emphasis, strong and strike-through states carry
    // over from call to call.
    QString Escape(const QString& s);
    int Count() const { return int(Lines.size()); }

    // Every parser constructed afterwards owns one instance of each
    // registered class, in registration order.
    static void RegisterExtenstion(CMDExtension AExtensionClass);

    TMDSyntaxHighlightEvent OnSyntaxHighlight;
    std::vector<TMDLine> Lines;

private:
    void AddLine(QString Text);
    void AddReference(QStringView t);
    void MarkTableHeaders();

    void OpenParagraph();
    void CloseParagraph();
    void CloseAllLists();
    void RenderFence(int& i);
    void RenderTableRow(const TMDLine& L);
    void RenderTableHeader(const TMDLine& L);
    void RenderListItem(const TMDLine& L);

    qsizetype EscapeBracket(const QString& s, qsizetype i, QString& R);
    QString LinkFromReference(const QString& Text, const QString& Name, bool Image) const;
    // Brackets inside literal brackets being read; deep nesting stays text.
    int fLiteralDepth = 0;

    quint16 LastQuoteLevel = 0;
    bool InHTMLBlock = false;
    bool fEM = false;
    bool fBold = false;
    bool fStrikeout = false;
    QHash<QString, QString> fLinks;  // lower-cased name to "URL title"
    bool FInTable = false;
    std::array<std::uint8_t, 1025> FTableAlign{};  // 0 none, 1 right, 2 center
    bool FParaOpened = false;
    std::vector<std::unique_ptr<TMDExtension>> FExtensions;
    std::unique_ptr<TFastString> FOutStream;
    std::vector<const char16_t*> FListStack;  // closing tags of the open lists
};
