/*
 * Turns RTF bytes into paragraphs of text and picture items in one forward pass. Run hands each
 * byte to the group, control or text methods, and decoded text ends in AddChars, which routes it
 * by the current destination to the document, a font name, a field instruction or a bookmark name.
 * Cur holds the format and destination of the open group; braces save and restore it on Stack.
 * Bytes that need a code page wait in PendingBytes and must be flushed before Cur changes or other
 * text is added, or they would be decoded with the wrong font or land out of order.
 */
#include "platform/richtext/rtf_parser.h"

#include "platform/charset/char_decoder.h"

#include <QRegularExpression>

#include <algorithm>

namespace richtext {
namespace {

constexpr int MaxControlWordChars = 32;
constexpr int MaxParameterDigits = 10;

// The index of an equal style; a new one is added when the mode allows
// (always for the first), else the first style serves.
template <class T>
int StyleIndex(std::vector<T>& List, const T& Value, TRVReaderStyleMode Mode)
{
    const auto Found = std::find(List.begin(), List.end(), Value);
    if (Found != List.end())
        return int(Found - List.begin());
    // A list already holding MaxRtfStyles entries also falls back to style 0, which bounds both
    // the list and the linear search above.
    if (!List.empty() && (Mode != rvrsAddIfNeeded || int(List.size()) >= MaxRtfStyles))
        return 0;
    List.push_back(Value);
    return int(List.size()) - 1;
}

bool IsDoubleByteCodePage(int CodePage)
{
    return CodePage == 932 || CodePage == 936 || CodePage == 949 || CodePage == 950 || CodePage == 1361;
}

int HexValue(char C)
{
    if (C >= '0' && C <= '9')
        return C - '0';
    if (C >= 'a' && C <= 'f')
        return C - 'a' + 10;
    if (C >= 'A' && C <= 'F')
        return C - 'A' + 10;
    return -1;
}

// The target of a HYPERLINK field instruction; empty for other fields.
QString HyperlinkTarget(const QString& Instruction)
{
    static const QRegularExpression Link(QStringLiteral(R"re(^\s*HYPERLINK\s+(?:"([^"]*)"|(\S+))?)re"),
                                         QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression Anchor(QStringLiteral(R"re(\\l\s+"([^"]*)")re"));
    const QRegularExpressionMatch M = Link.match(Instruction);
    if (!M.hasMatch())
        return {};
    QString Target = M.captured(1).isEmpty() ? M.captured(2) : M.captured(1);
    // With only an anchor, as in HYPERLINK \l "top", the bare-word branch captures the switch
    // itself; clearing it leaves #top.
    if (Target == QStringLiteral("\\l"))
        Target.clear();
    const QRegularExpressionMatch A = Anchor.match(Instruction);
    if (A.hasMatch())
        Target += u'#' + A.captured(1);
    return Target;
}

}  // namespace

void TRtfParser::Run()
{
    while (Pos < S.size()) {
        const char C = S[Pos++];
        switch (C) {
        case '{':
            FlushBytes();
            OpenGroup();
            break;
        case '}':
            FlushBytes();
            CloseGroup();
            break;
        case '\\': ReadControl(); break;
        case '\r':
        // Line breaks are only layout and do not flush, so a double-byte character may continue on
        // the next line.
        case '\n': break;
        default: TextByte(C);
        }
    }
    FlushBytes();
    // Text after the last \par still becomes a paragraph, a waiting bookmark still gets an item,
    // and empty input text still yields one paragraph when the destination is Text.
    if (!Para.Items.empty() || FDoc.Paragraphs.empty() || !PendingCheckpoint.isEmpty())
        EndParagraph();
}

void TRtfParser::OpenGroup()
{
    FallbackLeft = 0;
    // Groups beyond the limit are counted but not saved. With 258 open braces, 256 are on Stack
    // and OverflowDepth is 2, so the first two closing braces only count down and the rest restore
    // the right states.
    if (int(Stack.size()) >= MaxRtfGroupDepth) {
        ++OverflowDepth;
        return;
    }
    Stack.push_back(Cur);
}

void TRtfParser::CloseGroup()
{
    FallbackLeft = 0;
    StarPending = false;
    if (OverflowDepth > 0) {
        --OverflowDepth;
        return;
    }
    if (Stack.empty())
        return;  // a closing brace too many
    // Collected data is finished while Cur still describes the closing group. Comparing with the
    // parent keeps a nested group inside a picture or bookmark from finishing it early.
    const TDest Parent = Stack.back().Dest;
    if (Cur.Dest == TDest::Picture && Parent != TDest::Picture)
        FinishPicture();
    else if (Cur.Dest == TDest::Bookmark && Parent != TDest::Bookmark)
        PendingCheckpoint = BookmarkName.trimmed();
    else if (Cur.Dest == TDest::FontTable)
        CommitFont();
    Cur = Stack.back();
    Stack.pop_back();
}

void TRtfParser::ReadControl()
{
    if (Pos >= S.size())
        return;
    const char C = S[Pos];
    if (!std::isalpha(static_cast<unsigned char>(C))) {
        ++Pos;
        switch (C) {
        case '\'':
            // A malformed escape drops just the quote, and the characters after it are read as
            // ordinary text.
            if (Pos + 1 < S.size() && HexValue(S[Pos]) >= 0 && HexValue(S[Pos + 1]) >= 0) {
                EscapedByte(char(HexValue(S[Pos]) * 16 + HexValue(S[Pos + 1])));
                Pos += 2;
            }
            return;
        case '*': StarPending = true; return;
        case '\r':
        case '\n': ControlWord("par", false, 0); return;
        case '\t': ControlWord("tab", false, 0); return;
        case '~': Symbol(0xA0); return;
        case '_': Symbol(0x2011); return;
        case '-': return;  // optional hyphen
        default:
            TextByte(C);  // \{ \} \\ and unknown symbols
            return;
        }
    }
    const int Start = Pos;
    while (Pos < S.size() && Pos - Start < MaxControlWordChars && std::isalpha(static_cast<unsigned char>(S[Pos])))
        ++Pos;
    const QByteArray Word = S.mid(Start, Pos - Start);
    while (Pos < S.size() && std::isalpha(static_cast<unsigned char>(S[Pos])))
        ++Pos;  // the rest of an overlong word
    bool Negative = false;
    if (Pos < S.size() && S[Pos] == '-') {
        Negative = true;
        ++Pos;
    }
    qint64 Value = 0;
    int Digits = 0;
    while (Pos < S.size() && std::isdigit(static_cast<unsigned char>(S[Pos]))) {
        // Digits past the tenth are consumed but not added, so Value cannot overflow 64 bits;
        // 9999999999 is then clamped to 2147483647.
        if (Digits++ < MaxParameterDigits)
            Value = Value * 10 + (S[Pos] - '0');
        ++Pos;
    }
    // One space ends the control word and belongs to it; a second space is text.
    if (Pos < S.size() && S[Pos] == ' ')
        ++Pos;
    Value = std::clamp<qint64>(Negative ? -Value : Value, -0x7FFFFFFF, 0x7FFFFFFF);
    ControlWord(Word, Digits > 0, int(Value));
}

void TRtfParser::ControlWord(const QByteArray& Word, bool HasParam, int Param)
{
    // Handled before the fallback and destination checks, because the raw bytes must be stepped
    // over even in a skipped group; read as RTF, their braces would upset the nesting.
    if (Word == "bin") {
        FlushBytes();
        const int Count = std::clamp(Param, 0, int(S.size()) - Pos);
        if (Cur.Dest == TDest::Picture)
            Picture.Data += S.mid(Pos, Count).toHex();
        Pos += Count;
        return;
    }
    if (Word == "u") {
        // The parameter is a signed 16-bit number: -4051 becomes 61485, or 0xF02D.
        UnicodeChar(Param < 0 ? Param + 0x10000 : Param);
        return;
    }
    // Any other control word inside the fallback counts as one skipped character.
    if (Word != "uc" && SkipFallback())
        return;
    FlushBytes();
    const bool Star = std::exchange(StarPending, false);
    if (Cur.Dest == TDest::Skip || Destination(Word))
        return;
    // A starred word that Destination does not accept makes the rest of its group skipped, until
    // CloseGroup restores the parent's destination.
    if (Star) {
        Cur.Dest = TDest::Skip;
        return;
    }
    if (Word == "uc")
        Cur.UC = std::clamp(Param, 0, 8);
    else if (!CharacterFormat(Word, HasParam, Param) && !ParagraphFormat(Word, Param) && !DocumentFormat(Word, Param)
             && !ColorFormat(Word, Param) && !PictureFormat(Word, Param))
        SpecialCharacter(Word);
}

void TRtfParser::TextByte(char C)
{
    if (SkipFallback())
        return;
    if (Cur.Dest == TDest::Picture) {
        if (HexValue(C) >= 0)
            Picture.Data += C;
        return;
    }
    const unsigned char B = static_cast<unsigned char>(C);
    // The second byte of a double-byte character can be in the ASCII range: in code page 932, 0x83
    // followed by the letter A (0x41) is one character. So with bytes pending under such a code
    // page, ASCII bytes join them instead of being added at once.
    if (B < 0x80 && (PendingBytes.isEmpty() || !IsDoubleByteCodePage(Cur.Font.CodePage))) {
        FlushBytes();
        if (Cur.Dest == TDest::ColorTable && C == ';') {
            // An entry with no colour set is pushed as an invalid QColor, so a table that starts
            // with a semicolon keeps its later colours at the right index.
            Colors.push_back(std::exchange(ColorEntry, QColor()));
        } else if (Cur.Dest == TDest::FontTable && C == ';') {
            CommitFont();
        } else {
            AddChars(QString(QChar(B)));
        }
        return;
    }
    PendingBytes += C;
}

void TRtfParser::EscapedByte(char C)
{
    if (SkipFallback())
        return;
    if (Cur.Dest == TDest::Picture)
        return;
    PendingBytes += C;
}

void TRtfParser::Symbol(char16_t Code)
{
    if (SkipFallback())
        return;
    FlushBytes();
    AddChars(QString(QChar(Code)));
}

void TRtfParser::UnicodeChar(int Code)
{
    if (FProps.UnicodeMode == rvruNoUnicode)
        return;
    FlushBytes();
    AddChars(QString(QChar(char16_t(Code))));
    FallbackLeft = Cur.UC;
}

bool TRtfParser::SkipFallback()
{
    if (FallbackLeft <= 0)
        return false;
    --FallbackLeft;
    return true;
}

// Decodes the whole waiting run at once, so both halves of a double-byte character reach the
// decoder together.
void TRtfParser::FlushBytes()
{
    if (PendingBytes.isEmpty())
        return;
    const QByteArray Bytes = std::exchange(PendingBytes, {});
    AddChars(DecodeCodePage(Bytes, unsigned(Cur.Font.CodePage)));
}

void TRtfParser::AddChars(const QString& Text)
{
    switch (Cur.Dest) {
    case TDest::Text: break;
    case TDest::FontTable: FontEntryName += Text; return;
    case TDest::FieldInst: FieldInst += Text; return;
    case TDest::Bookmark: BookmarkName += Text; return;
    default: return;
    }
    // Text extends the last item when style, link state and tag agree. A waiting checkpoint forces
    // a new item, since it must mark the exact place where the text begins.
    if (!Para.Items.empty() && PendingCheckpoint.isEmpty()) {
        TRVItem& Last = Para.Items.back();
        if (Last.Kind == rvikText && Last.StyleNo == TextStyleNo() && Last.IsJump == Cur.IsLink
            && Last.Tag == Cur.LinkTag) {
            Last.Text += Text;
            return;
        }
    }
    AddItem(MakeItem(rvikText, Text));
}

void TRtfParser::AddItem(TRVItem Item)
{
    if (Cur.Dest != TDest::Text)
        return;
    Item.StyleNo = TextStyleNo();
    Item.IsJump = Cur.IsLink;
    Item.Tag = Cur.LinkTag;
    // Taken by the first item added after the bookmark and emptied, so no later item repeats it.
    Item.Checkpoint = std::exchange(PendingCheckpoint, {});
    Para.Items.push_back(std::move(Item));
}

void TRtfParser::EndParagraph()
{
    if (Cur.Dest != TDest::Text)
        return;
    // An empty text item carries a bookmark that has no text after it in this paragraph.
    if (!PendingCheckpoint.isEmpty())
        AddItem(MakeItem(rvikText));
    Para.ParaNo = ParaStyleNo();
    FDoc.Paragraphs.push_back(std::exchange(Para, {}));
}

// Runs at a semicolon and again when a font table group closes; resetting the number to -1 makes
// the second call harmless. A charset without a known code page uses DefaultCodePage.
void TRtfParser::CommitFont()
{
    if (FontEntryNo >= 0) {
        const int CodePage = RtfCharsetCodePage(FontEntryCharset);
        FontCodePages.insert(FontEntryNo, CodePage > 0 ? CodePage : DefaultCodePage);
        FontNames.insert(FontEntryNo, FontEntryName.trimmed());
    }
    FontEntryNo = -1;
    FontEntryCharset = -1;
    FontEntryName.clear();
}

void TRtfParser::SelectFont(int FontNo)
{
    Cur.Font.CodePage = FontCodePage(FontNo);
    Cur.Font.FontName = FontNames.value(FontNo);
}

// Needs the complete field instruction and empties it for the next field. The link state lives in
// Cur, so it ends with the group that holds the result.
void TRtfParser::StartFieldResult()
{
    const QString Target = HyperlinkTarget(FieldInst);
    FieldInst.clear();
    if (Target.isEmpty())
        return;
    QString Tag = Target;
    if (FOnReadHyperlink)
        FOnReadHyperlink(Target, Tag);
    Cur.IsLink = true;
    Cur.LinkTag = Tag;
}

void TRtfParser::FinishPicture()
{
    if (Picture.Ext.isEmpty() || Picture.Data.isEmpty())
        return;
    // 1440 twips per inch over 96 pixels per inch. A goal of 1440 at a scale of 50 gives 48
    // pixels; the 64-bit product keeps large goals from overflowing.
    constexpr int TwipsPerPixel = 15;
    TRVItem Item = MakeItem(rvikPicture);
    Item.ImageData = QByteArray::fromHex(Picture.Data);
    Item.ImageExt = Picture.Ext;
    Item.Width = int(qint64(Picture.WidthGoal) * Picture.ScaleX / 100 / TwipsPerPixel);
    Item.Height = int(qint64(Picture.HeightGoal) * Picture.ScaleY / 100 / TwipsPerPixel);
    // AddItem accepts items only for Text, so the destination is switched for this one call.
    const TDest Dest = std::exchange(Cur.Dest, TDest::Text);
    AddItem(std::move(Item));
    Cur.Dest = Dest;
}

int TRtfParser::TextStyleNo()
{
    // text comes in small pieces: most ask for the style of the one before
    if (FLastTextStyle < 0 || !(Cur.Font == FLastFont)) {
        FLastFont = Cur.Font;
        FLastTextStyle = StyleIndex(FStyle.TextStyles, Cur.Font, FProps.TextStyleMode);
    }
    return FLastTextStyle;
}

int TRtfParser::ParaStyleNo()
{
    return StyleIndex(FStyle.ParaStyles, Cur.Para, FProps.ParStyleMode);
}

int TRtfParser::FontCodePage(int FontNo) const
{
    return FontCodePages.value(FontNo, DefaultCodePage);
}

}  // namespace richtext

bool ReadRTF(const QByteArray& Source, const TRVRTFReaderProperties& Properties, TRVStyle& Style, TRVDocument& Doc,
             const TRVReadHyperlinkEvent& OnReadHyperlink)
{
    // Cleared before the check, so empty input also leaves an empty document.
    Doc.Clear();
    if (Source.isEmpty())
        return false;
    richtext::TRtfParser(Source, Properties, Style, Doc, OnReadHyperlink).Run();
    return true;
}

int RtfCharsetCodePage(int Charset)
{
    static const QHash<int, int> CodePages = {{2, 1252},   {77, 10000}, {128, 932},  {129, 949},  {130, 1361},
                                              {134, 936},  {136, 950},  {161, 1253}, {162, 1254}, {163, 1258},
                                              {177, 1255}, {178, 1256}, {186, 1257}, {204, 1251}, {222, 874},
                                              {238, 1250}, {254, 437},  {255, 850}};
    // Charsets missing from the table, 0 among them, also give 0.
    return CodePages.value(Charset, 0);
}
