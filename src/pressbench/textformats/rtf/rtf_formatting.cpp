// Character formatting, the font, colour and list tables, borders and
// shading, cell definitions and fields.

#include "pressbench/dom/colour_text.h"
#include "pressbench/dom/ht_text.h"
#include "pressbench/office/base/symbol_fonts.h"
#include "pressbench/office/word/word_sections.h"
#include "pressbench/textformats/rtf/rtf_document.h"
#include "pressbench/textformats/rtf/rtf_processor.h"

#include <algorithm>
#include <cmath>

namespace {

struct TCharsetPage
{
    int Charset;
    int CodePage;
};

// Must stay sorted by charset, because RTFCharsetCodePage searches it by halves.
const TCharsetPage CharsetCodePages[] = {
    {0, 1252},   {1, 0},      {2, 2},      {77, 10000}, {78, 10001}, {79, 10003}, {80, 10008}, {81, 10002},
    {83, 10005}, {84, 10004}, {85, 10006}, {86, 10081}, {87, 10021}, {88, 10029}, {89, 10007}, {128, 932},
    {129, 949},  {130, 1361}, {134, 936},  {136, 950},  {162, 1254}, {163, 1258}, {177, 1255}, {178, 1256},
    {186, 1257}, {204, 1251}, {222, 874},  {238, 1250}, {254, 437},  {255, 850},
};

bool ParamOn(qint64 Param)
{
    return Param != 0;
}

// Narrows a parameter by holding it at the int limits, so a huge value cannot wrap round to one of
// the other sign.
int ClampInt(qint64 Value)
{
    return int(qBound(qint64(INT_MIN), Value, qint64(INT_MAX)));
}

}  // namespace

// Charset 204 gives 1251. Charset 82 has no row, so the search stops at 83, the equality test
// fails and the result is 0.
int RTFCharsetCodePage(int Charset)
{
    const auto It = std::lower_bound(std::begin(CharsetCodePages), std::end(CharsetCodePages), Charset,
                                     [](const TCharsetPage& Row, int C) { return Row.Charset < C; });
    return It != std::end(CharsetCodePages) && It->Charset == Charset ? It->CodePage : 0;
}

// A negative index gives the first level and one too deep gives the last, so null means just that
// the list has no levels. The pointer refers into List and lives no longer than its levels.
const TRTFListLevel* RTFListLevelAt(const TRTFListStyle& List, int Index)
{
    if (List.Levels.empty())
        return nullptr;
    return &List.Levels[std::size_t(qBound(0, Index, int(List.Levels.size()) - 1))];
}

// A parameter of 0, as in \b0, turns the property off by passing an empty value.
void TRTFProcessor::CharToggle()
{
    const QString& W = Tokenizer.Token.Text;
    const bool On = ParamOn(Tokenizer.Token.Param);
    if (W == u"b")
        SetCharStyle(QStringLiteral("font-weight"), On ? QStringLiteral("bold") : QString());
    else if (W == u"i")
        SetCharStyle(QStringLiteral("font-style"), On ? QStringLiteral("italic") : QString());
    else if (W == u"caps")
        SetCharStyle(QStringLiteral("text-transform"), On ? QStringLiteral("uppercase") : QString());
    else
        SetCharStyle(QStringLiteral("text-shadow"), On ? QStringLiteral("-1px -1px white") : QString());
}

// The parameter counts half points, so \fs25 becomes 12.5pt.
void TRTFProcessor::FontSize()
{
    SetCharStyle(QStringLiteral("font-size"),
                 FloatToStrDec(1, double(Tokenizer.Token.Param) / 2) + QStringLiteral("pt"));
}

// An unknown font number or the Symbol font leaves the current font as it was.
void TRTFProcessor::FontWord()
{
    const auto It = Fonts.find(ClampInt(Tokenizer.Token.Param));
    if (It == Fonts.end() || It->second.Name.compare(u"Symbol", Qt::CaseInsensitive) == 0)
        return;
    CurrentFont = It->first;
    SetCharStyle(QStringLiteral("font-family"), u'\'' + CssEscapeFontFamily(It->second.Name, false) + u'\'');
    // The tokenizer holds a pointer to the table entry, so the entry must stay in place while the
    // font is in use.
    Tokenizer.Font = &It->second;
}

void TRTFProcessor::ColorWord()
{
    const qint64 P = Tokenizer.Token.Param;
    const bool IsColor = Tokenizer.Token.Text == u"cf";
    QString Value;
    // Index 0 and indexes outside the table give an empty value. A black entry also does for \cf,
    // but as a background black is written out.
    if (P > 0 && ValidColor(P) && (!IsColor || Colors[std::size_t(P)] != 0))
        Value = u'#' + ColorToHex6(Colors[std::size_t(P)]);
    SetCharStyle(IsColor ? QStringLiteral("color") : QStringLiteral("background-color"), Value);
}

// Flushes first, so that text already read keeps its old position. The parameter is in half
// points: 6 moves the run down by 3pt.
void TRTFProcessor::Subscript()
{
    FlushText();
    State->CharStyle.SetValue(QStringLiteral("position"), QStringLiteral("relative"));
    State->CharStyle.SetValue(QStringLiteral("top"),
                              FormatFloatDot(QStringLiteral("0.#"), double(Tokenizer.Token.Param) / 2)
                                  + QStringLiteral("pt;"));
}

void TRTFProcessor::DefaultFontWord()
{
    DefaultFont = ClampInt(Tokenizer.Token.Param);
}

void TRTFProcessor::AnsiCodePage()
{
    qint64 P = Tokenizer.Token.Param;
    // Code pages above 32767 may arrive as negative 16-bit numbers; -535 becomes 65001.
    if (P < 0)
        P = ((P % 65536) + 65536) % 65536;
    DocumentCodePage = ClampInt(P);
    SetCodePage(DocumentCodePage);
}

void TRTFProcessor::SpecialChar()
{
    const QString& W = Tokenizer.Token.Text;
    Pending += QChar(W == u"emdash" ? 0x2014 : W == u"endash" ? 0x2013 : 0x2018);
}

void TRTFProcessor::BulletWord()
{
    CurrentPara()->Text += QChar(0x2022);
}

// The last letter selects the side that the following width, style and colour words change: 0 top,
// 1 right, 2 bottom, 3 left.
void TRTFProcessor::BorderSide()
{
    const QString& W = Tokenizer.Token.Text;
    const QChar Last = W.back();
    State->Border.Side = Last == u't' ? 0 : Last == u'r' ? 1 : Last == u'b' ? 2 : 3;
}

void TRTFProcessor::BorderStyle()
{
    const QString& W = Tokenizer.Token.Text;
    TRTFBorder& B = State->Border;
    const int Side = B.Side;
    if (W == u"brdrw") {
        // Fifteen twips make a pixel. Rounding up keeps thin lines visible: 10 twips give 1 pixel
        // and 20 give 2.
        B.Width[Side] = ClampInt(qint64(std::ceil(double(Tokenizer.Token.Param) / 15.0)));
        return;
    }
    if (W == u"brdrnone" || W == u"brdrnil" || W == u"brdrtbl") {
        // Zero width is what hides the border; its style and colour stay stored.
        B.Width[Side] = 0;
        return;
    }
    if (W == u"brdrs") {
        // Style words also set a width, so the order in the file counts: \brdrs\brdrw30 ends with
        // 2 pixels, the reverse order with 1.
        B.Width[Side] = 1;
        B.Style[Side] = QStringLiteral("solid");
    } else if (W == u"brdrth" || W == u"brdrdb") {
        B.Width[Side] = 2;
        B.Style[Side] = QStringLiteral("solid");
    } else if (W == u"brdrdot") {
        B.Width[Side] = 1;
        B.Style[Side] = QStringLiteral("dotted");
    } else {
        // Every style word not named above is drawn as a dashed line.
        B.Width[Side] = 1;
        B.Style[Side] = QStringLiteral("dashed");
    }
}

void TRTFProcessor::BorderColor()
{
    const qint64 P = Tokenizer.Token.Param;
    // Table colours carry no alpha, so full opacity is added here. An invalid index leaves the
    // earlier colour alone.
    if (ValidColor(P))
        State->Border.Color[State->Border.Side] = Colors[std::size_t(P)] | 0xFF000000u;
}

void TRTFProcessor::ParagraphShading()
{
    const qint64 P = Tokenizer.Token.Param;
    int Index = 0;
    // Index 0 takes away a background set earlier.
    if (P == 0 && State->ParaStyle.Find(u"background-color", Index))
        State->ParaStyle.Delete(Index);
    else if (ValidColor(P))
        State->ParaStyle.SetValue(QStringLiteral("background-color"), u'#' + ColorToHex6(Colors[std::size_t(P)]));
}

void TRTFProcessor::CellShading()
{
    const qint64 P = Tokenizer.Token.Param;
    if (P <= 0 || !ValidColor(P))
        return;
    // \clcbpat gives way to a background already set, while the other words handled here replace
    // it. The colour waits in the paragraph style until CellBoundary moves it to the cell.
    if (Tokenizer.Token.Text == u"clcbpat" && !State->ParaStyle.GetValue(u"background-color").isEmpty())
        return;
    State->ParaStyle.SetValue(QStringLiteral("background-color"), ARGBToHexColor(Colors[std::size_t(P)] | 0xFF000000u));
}

void TRTFProcessor::CellEndWord()
{
    State->CellEnd = true;
    // Called for its effect alone: it makes sure a paragraph exists, so an empty cell still
    // produces one that carries the CellEnd mark.
    CurrentPara();
    EndParagraph();
}

// Returns the cell now being defined, adding entries as needed, or null outside a row definition.
// Fetch it afresh in each handler, because a later call may resize the list.
TRTFCellProp* TRTFProcessor::CurrentCellProp()
{
    if (!RowDefinition)
        return nullptr;
    // Rows with more cell definitions than this share the last one.
    constexpr int MaxCells = 1024;
    // Cell 1500, for example, is mapped to entry 1023, which bounds the memory a row can take.
    const int Index = qMin(CellIndex, MaxCells - 1);
    if (int(RowDefinition->Cells.size()) <= Index)
        RowDefinition->Cells.resize(std::size_t(Index) + 1);
    return &RowDefinition->Cells[std::size_t(Index)];
}

// This word closes a cell definition, so the properties read before it belong to the current cell
// and the index moves on only at the end.
void TRTFProcessor::CellBoundary()
{
    TRTFCellProp* Cell = CurrentCellProp();
    if (!Cell)
        return;
    Cell->Right = TwipsToPixels(double(ClampTwips400000(Tokenizer.Token.Param)));
    if (RowDefinitionInProgress) {
        // Shading was gathered in the paragraph style and is handed to the cell here; clearing it
        // afterwards keeps it from reaching the next cell or the paragraph text.
        Cell->Style = State->ParaStyle;
        AssignRTFBorders(Cell->Borders, State->Border);
        State->ParaStyle.Clear();
        State->LineSpacing = 0;
        State->LineMultiple = 0;
    }
    // Stopping at the limit avoids signed overflow.
    if (CellIndex < INT_MAX)
        ++CellIndex;
}

void TRTFProcessor::CellWidthWord()
{
    TRTFCellProp* Cell = CurrentCellProp();
    if (!Cell)
        return;
    const QString& W = Tokenizer.Token.Text;
    if (W == u"clftsWidth")
        Cell->WidthType = ClampInt(Tokenizer.Token.Param);
    else if (W == u"clwWidth")
        Cell->PreferredWidth = double(ClampTwips400000(Tokenizer.Token.Param));
    else
        Cell->VerticalMerge = true;
}

void TRTFProcessor::CellVerticalAlign()
{
    TRTFCellProp* Cell = CurrentCellProp();
    if (!Cell)
        return;
    const QString& W = Tokenizer.Token.Text;
    // An empty value stands for top alignment, the default.
    Cell->VerticalAlign = W == u"clvertalc"   ? QStringLiteral("middle")
                          : W == u"clvertalb" ? QStringLiteral("bottom")
                                              : QString();
}

void TRTFProcessor::InTableWord()
{
    State->InTable = true;
    NewRowDefinition();
}

void TRTFProcessor::TableNestingWord()
{
    const int N = ClampInt(Tokenizer.Token.Param);
    TableNesting = N;
    State->TableNesting = N;
    // A row definition already begun gets the new depth too, so that it agrees with the paragraphs
    // that follow.
    if (RowDefinition)
        RowDefinition->TableNesting = N;
}

void TRTFProcessor::FirstIndent()
{
    // Twenty twips make a point, so 720 becomes 36pt.
    State->ParaStyle.SetValue(QStringLiteral("text-indent"),
                              QString::number(ClampTwips400000(Tokenizer.Token.Param) / 20) + QStringLiteral("pt"));
}

void TRTFProcessor::ListLevelWord()
{
    // Word has nine list levels; deeper values would only multiply closing tags.
    State->ListLevel = int(qBound(qint64(0), Tokenizer.Token.Param, qint64(8)));
}

void TRTFProcessor::OldListWord()
{
    Destination = ListLabels.get();
}

void TRTFProcessor::OldListBullet()
{
    PendingListKind = 23;
}

void TRTFProcessor::InfoWord()
{
    Destination = Info.get();
}

void TRTFProcessor::HtmlTagWord()
{
    Destination = RawHTML.get();
}

void TRTFProcessor::ReadFontTable()
{
    // A reference to the tokenizer's own token: each call of Next changes what it shows.
    TRTFToken& Token = Tokenizer.Token;
    Tokenizer.Next();
    while (!Tokenizer.Eof && Token.Kind != rtkGroupStart && Token.Kind != rtkGroupEnd && Token.Kind != rtkControlWord)
        Tokenizer.Next();
    // A control word before any brace means the table holds its font without inner braces;
    // ReadFontEntry then reads up to the closing brace of the table itself.
    if (Token.Kind == rtkControlWord) {
        ReadFontEntry();
        return;
    }
    while (!Tokenizer.Eof && Token.Kind != rtkGroupEnd) {
        if (Token.Kind == rtkGroupStart)
            ReadFontEntry();
        else
            Tokenizer.Next();
    }
    EndConsumedGroup();
}

void TRTFProcessor::ReadFontEntry()
{
    TRTFToken& Token = Tokenizer.Token;
    const bool Braced = Token.Kind == rtkGroupStart;
    if (Braced)
        Tokenizer.Next();
    int Number = 0;
    int CodePage = 0;
    QString Name;
    while (!Tokenizer.Eof && Token.Kind != rtkGroupEnd) {
        switch (Token.Kind) {
        case rtkGroupStart:
            Tokenizer.Next();
            // SkipGroup moves past the closing brace, so the loop continues without another Next,
            // which would lose a token.
            SkipGroup();
            continue;
        // The semicolon that ends an entry is part of the text: Arial; is stored as Arial.
        case rtkText: Name = QString(Token.Text).remove(u';').trimmed(); break;
        case rtkControlWord:
            if (Token.Text == u"f")
                Number = ClampInt(Token.Param);
            else if (Token.Text == u"fcharset")
                CodePage = RTFCharsetCodePage(ClampInt(Token.Param));
            break;
        default: break;
        }
        Tokenizer.Next();
    }
    // A braced entry also steps over its own closing brace, or the loop in ReadFontTable would
    // take it for the end of the table.
    if (Braced && !Tokenizer.Eof)
        Tokenizer.Next();
    // emplace changes nothing if the number exists, so the first definition of a font wins.
    Fonts.emplace(Number, TRTFFont{Name, CodePage});
}

void TRTFProcessor::ReadColorTable()
{
    TRTFToken& Token = Tokenizer.Token;
    Tokenizer.Next();
    // Whatever precedes the first colour word adds a zero entry. In
    // \colortbl;\red255\green0\blue0; the first semicolon fills index 0 and red gets index 1, the
    // number \cf1 refers to.
    while (!Tokenizer.Eof && Token.Kind != rtkGroupEnd && Token.Kind != rtkControlWord) {
        Tokenizer.Next();
        Colors.push_back(0);
    }
    int Red = 0, Green = 0, Blue = 0;
    while (!Tokenizer.Eof && Token.Kind != rtkGroupEnd) {
        // Held to one byte, so a component cannot spill into its neighbour when the three are
        // combined.
        const int P = int(qBound(qint64(0), Token.Param, qint64(255)));
        if (Token.Kind == rtkControlWord) {
            if (Token.Text == u"red")
                Red = P;
            else if (Token.Text == u"green")
                Green = P;
            else if (Token.Text == u"blue")
                Blue = P;
        } else if (Token.Kind == rtkSeparator)
            Colors.push_back(quint32(Red) * 65536 + quint32(Green) * 256 + quint32(Blue));
        Tokenizer.Next();
    }
    EndConsumedGroup();
}

void TRTFProcessor::ReadListTable()
{
    ReadEntryTable(&TRTFProcessor::ReadListEntry);
}

// Calls ReadEntry at each opening brace. The reader must consume its whole group with the closing
// brace, or this loop would stop at that brace and miss later entries.
void TRTFProcessor::ReadEntryTable(void (TRTFProcessor::*ReadEntry)())
{
    TRTFToken& Token = Tokenizer.Token;
    Tokenizer.Next();
    while (!Tokenizer.Eof && Token.Kind != rtkGroupStart && Token.Kind != rtkGroupEnd && Token.Kind != rtkControlWord)
        Tokenizer.Next();
    while (!Tokenizer.Eof && Token.Kind != rtkGroupEnd) {
        if (Token.Kind == rtkGroupStart)
            (this->*ReadEntry)();
        else
            Tokenizer.Next();
    }
    EndConsumedGroup();
    // Drops stray text found in the table so that it does not show up in the document.
    Pending.clear();
}

void TRTFProcessor::ReadListEntry()
{
    TRTFToken& Token = Tokenizer.Token;
    Tokenizer.Next();
    auto List = std::make_unique<TRTFListStyle>();
    while (!Tokenizer.Eof && Token.Kind != rtkGroupEnd) {
        if (Token.Kind == rtkGroupStart) {
            Tokenizer.Next();
            if (Token.Kind == rtkControlWord && Token.Text == u"listlevel") {
                List->Levels.emplace_back();
                // The reference stays valid during the call, because ReadListLevel adds no levels.
                ReadListLevel(List->Levels.back());
            } else
                SkipGroup();
            continue;
        }
        if (Token.Kind == rtkControlWord) {
            if (Token.Text == u"listid")
                List->ListId = Token.Param;
            else if (Token.Text == u"listtemplateid")
                List->TemplateId = Token.Param;
            else if (Token.Text == u"liststyleid")
                List->StyleId = Token.Param;
            else if (Token.Text == u"listsimple")
                List->Simple = Token.Param == 1;
        }
        Tokenizer.Next();
    }
    Tokenizer.Next();
    // Only the low 32 bits form the key, so signed and unsigned spellings of an id meet: -1 and
    // 4294967295 are the same list.
    const int Key = int(quint32(List->ListId & 0xFFFFFFFF));
    std::unique_ptr<TRTFListStyle>& Slot = Lists[Key];
    // A later list with the same id takes the slot, but the old object is kept alive so that
    // pointers to it remain valid.
    if (Slot)
        ReplacedLists.push_back(std::move(Slot));
    Slot = std::move(List);
}

// Starts on the listlevel word and ends past the closing brace of the level, where ReadListEntry
// goes on. Inner groups are skipped, so only the plain number words count.
void TRTFProcessor::ReadListLevel(TRTFListLevel& Level)
{
    TRTFToken& Token = Tokenizer.Token;
    Tokenizer.Next();
    while (!Tokenizer.Eof && Token.Kind != rtkGroupEnd) {
        if (Token.Kind == rtkGroupStart) {
            Tokenizer.Next();
            SkipGroup();
            continue;
        }
        if (Token.Kind == rtkControlWord) {
            const int P = ClampInt(Token.Param);
            const QString& W = Token.Text;
            if (W == u"levelstartat")
                Level.StartAt = P;
            else if (W == u"levelnfc" || W == u"levelnfcn")
                Level.NumberFormat = P;
            else if (W == u"leveljc")
                Level.Justification = P;
            else if (W == u"levelfollow")
                Level.Follow = P;
            else if (W == u"levelpicture")
                Level.Picture = P;
        }
        Tokenizer.Next();
    }
    Tokenizer.Next();
}
