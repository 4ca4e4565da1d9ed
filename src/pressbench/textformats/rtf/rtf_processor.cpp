/*
 * Drives the tokenizer over the RTF bytes and runs one handler for each known control word, while
 * text goes to the current destination. Process starts the main loop, RunGroupLoop, which handlers
 * may enter again for a nested group. Each group that is entered saves the formatting state and
 * the group name, and both must be undone together when it closes. A handler either leaves its
 * group to the loop or reads it to the closing brace and calls EndConsumedGroup. DocumentCSS
 * builds on what the handlers have gathered, such as fonts, geometry and background, so it belongs
 * after Process.
 */
#include "pressbench/textformats/rtf/rtf_processor.h"

#include "pressbench/canvas/conversion_report.h"
#include "pressbench/dom/ht_text.h"
#include "pressbench/office/base/office_document.h"
#include "pressbench/office/base/office_exceptions.h"
#include "pressbench/office/base/symbol_fonts.h"
#include "pressbench/textformats/rtf/rtf_document.h"

#include <cmath>
#include <unordered_map>

namespace {

using THandler = void (TRTFProcessor::*)();

// A handler takes no argument, so one that serves a whole family of words has to learn from the
// processor, chiefly from Tokenizer.Token, which word it was called for.
struct TCommandRec
{
    const char16_t* Word;
    THandler Handler;
};

using TP = TRTFProcessor;

// The control words that mean something here; every other word is ignored.
const TCommandRec CommandRecs[] = {
    {u"b", &TP::CharToggle},
    {u"i", &TP::CharToggle},
    {u"caps", &TP::CharToggle},
    {u"embo", &TP::CharToggle},
    {u"dn", &TP::Subscript},
    {u"fs", &TP::FontSize},
    {u"f", &TP::FontWord},
    {u"cf", &TP::ColorWord},
    {u"highlight", &TP::ColorWord},
    {u"deff", &TP::DefaultFontWord},
    {u"deleted", &TP::IgnoreWord},
    {u"ansicpg", &TP::AnsiCodePage},
    {u"bullet", &TP::BulletWord},
    {u"emdash", &TP::SpecialChar},
    {u"endash", &TP::SpecialChar},
    {u"lquote", &TP::SpecialChar},
    {u"brdrs", &TP::BorderStyle},
    {u"brdrdot", &TP::BorderStyle},
    {u"brdrdash", &TP::BorderStyle},
    {u"brdrdashsm", &TP::BorderStyle},
    {u"brdrdashd", &TP::BorderStyle},
    {u"brdrdashdd", &TP::BorderStyle},
    {u"brdrth", &TP::BorderStyle},
    {u"brdrtbl", &TP::BorderStyle},
    {u"brdrnone", &TP::BorderStyle},
    {u"brdrnil", &TP::BorderStyle},
    {u"brdrdb", &TP::BorderStyle},
    {u"brdrw", &TP::BorderStyle},
    {u"brdrcf", &TP::BorderColor},
    {u"brdrt", &TP::BorderSide},
    {u"brdrr", &TP::BorderSide},
    {u"brdrb", &TP::BorderSide},
    {u"brdrl", &TP::BorderSide},
    {u"cbpat", &TP::ParagraphShading},
    {u"clbrdrt", &TP::BorderSide},
    {u"clbrdrr", &TP::BorderSide},
    {u"clbrdrb", &TP::BorderSide},
    {u"clbrdrl", &TP::BorderSide},
    {u"clcbpat", &TP::CellShading},
    {u"clcfpat", &TP::CellShading},
    {u"cell", &TP::CellEndWord},
    {u"nestcell", &TP::CellEndWord},
    {u"cellx", &TP::CellBoundary},
    {u"clwWidth", &TP::CellWidthWord},
    {u"clftsWidth", &TP::CellWidthWord},
    {u"clvmrg", &TP::CellWidthWord},
    {u"clvertalt", &TP::CellVerticalAlign},
    {u"clvertalc", &TP::CellVerticalAlign},
    {u"clvertalb", &TP::CellVerticalAlign},
    {u"intbl", &TP::InTableWord},
    {u"itap", &TP::TableNestingWord},
    {u"fi", &TP::FirstIndent},
    {u"ilvl", &TP::ListLevelWord},
    {u"pn", &TP::OldListWord},
    {u"pnlvlblt", &TP::OldListBullet},
    {u"fonttbl", &TP::ReadFontTable},
    {u"colortbl", &TP::ReadColorTable},
    {u"listtable", &TP::ReadListTable},
    {u"info", &TP::InfoWord},
    {u"htmltag", &TP::HtmlTagWord},
    {u"fldinst", &TP::FieldInstruction},
    {u"fldrslt", &TP::FieldResult},
    {u"chpgn", &TP::PageNumberWord},
    {u"footnote", &TP::FootnoteWord},
    {u"chftn", &TP::FootnoteMark},
    {u"background", &TP::BackgroundWord},
    {u"paperw", &TP::SetPaperSize},
    {u"paperh", &TP::SetPaperSize},
    {u"sectd", &TP::ResetSectionOnSectd},
    {u"sect", &TP::StartSection},
    {u"pgwsxn", &TP::SetSectionProp},
    {u"pghsxn", &TP::SetSectionProp},
    {u"marglsxn", &TP::SetSectionProp},
    {u"margrsxn", &TP::SetSectionProp},
    {u"margtsxn", &TP::SetSectionProp},
    {u"margbsxn", &TP::SetSectionProp},
    {u"sbkpage", &TP::SetSectionProp},
    {u"headery", &TP::SetSectionProp},
    {u"footery", &TP::SetSectionProp},
    {u"sbknone", &TP::SetSectionProp},
    {u"sbkcol", &TP::SetSectionProp},
    {u"sbkeven", &TP::SetSectionProp},
    {u"sbkodd", &TP::SetSectionProp},
    {u"cols", &TP::SetSectionProp},
    {u"colsx", &TP::SetSectionProp},
    {u"linebetcol", &TP::SetSectionProp},
    {u"header", &TP::HeaderFooterWord},
    {u"headerr", &TP::HeaderFooterWord},
    {u"headerl", &TP::HeaderFooterWord},
    {u"headerf", &TP::HeaderFooterWord},
    {u"footer", &TP::HeaderFooterWord},
    {u"footerr", &TP::HeaderFooterWord},
    {u"footerl", &TP::HeaderFooterWord},
    {u"footerf", &TP::HeaderFooterWord},
    {u"trowd", &TP::BeginRowDefinition},
    {u"row", &TP::EndRow},
    {u"nestrow", &TP::EndRow},
    {u"lastrow", &TP::SetLastRow},
    {u"trqc", &TP::SetRowAlignment},
    {u"trql", &TP::SetRowAlignment},
    {u"trqr", &TP::SetRowAlignment},
    {u"trleft", &TP::SetRowGeometry},
    {u"trgaph", &TP::SetRowGeometry},
    {u"trpaddl", &TP::SetRowGeometry},
    {u"trpaddr", &TP::SetRowGeometry},
    {u"nesttableprops", &TP::IgnoreWord},
    {u"pict", &TP::PictureWord},
    {u"shppict", &TP::ShapePictureWord},
    {u"nonshppict", &TP::SkipWholeGroup},
    {u"objattph", &TP::EmbeddedObjectPlaceholder},
    {u"shpinst", &TP::BeginShapeInstance},
    {u"shpleft", &TP::SetShapeEdge},
    {u"shptop", &TP::SetShapeEdge},
    {u"shpright", &TP::SetShapeEdge},
    {u"shpbottom", &TP::SetShapeEdge},
    {u"shpwr", &TP::SetShapeWrap},
    {u"shpbxpage", &TP::SetShapeAnchor},
    {u"shpbxmargin", &TP::SetShapeAnchor},
    {u"shpbxcolumn", &TP::SetShapeAnchor},
    {u"shpbxignore", &TP::SetShapeAnchor},
    {u"shpbypage", &TP::SetShapeAnchor},
    {u"shpbymargin", &TP::SetShapeAnchor},
    {u"shpbypara", &TP::SetShapeAnchor},
    {u"shpbyignore", &TP::SetShapeAnchor},
    {u"sp", &TP::ReadShapeProperty},
    {u"pard", &TP::ResetParagraph},
    {u"par", &TP::EndParagraphWord},
    {u"ql", &TP::SetAlignment},
    {u"qc", &TP::SetAlignment},
    {u"qr", &TP::SetAlignment},
    {u"qj", &TP::SetAlignment},
    {u"sa", &TP::SetSpacing},
    {u"sb", &TP::SetSpacing},
    {u"li", &TP::SetSpacing},
    {u"tx", &TP::AddTabStop},
    {u"tab", &TP::Tab},
    {u"line", &TP::LineBreak},
    {u"page", &TP::PageBreak},
    {u"pagebb", &TP::PageBreakBefore},
    {u"margl", &TP::SetDocumentMargin},
    {u"margr", &TP::SetDocumentMargin},
    {u"margt", &TP::SetDocumentMargin},
    {u"margb", &TP::SetDocumentMargin},
    {u"sl", &TP::SetLineSpacing},
    {u"slmult", &TP::SetLineMultiple},
    {u"plain", &TP::ResetCharacter},
    {u"ltrch", &TP::SetDirection},
    {u"rtlch", &TP::SetDirection},
    {u"strike", &TP::SetDecoration},
    {u"ul", &TP::SetDecoration},
    {u"ulnone", &TP::SetDecoration},
    {u"up", &TP::RaiseText},
    {u"sub", &TP::SetSubSuper},
    {u"super", &TP::SetSubSuper},
    {u"nosupersub", &TP::ClearSubSuper},
    {u"rquote", &TP::InsertQuote},
    {u"ldblquote", &TP::InsertQuote},
    {u"rdblquote", &TP::InsertQuote},
    {u"lang", &TP::SetLanguage},
    {u"uc", &TP::SetUnicodeSkip},
    {u"s", &TP::ApplyParagraphStyle},
    {u"cs", &TP::IgnoreWord},
    {u"stylesheet", &TP::ReadStyleSheet},
    {u"listoverridetable", &TP::ReadListOverrideTable},
    {u"ls", &TP::SetListOverride},
    {u"listtext", &TP::SkipLabelGroup},
    {u"pntext", &TP::SkipLabelGroup},
};

// Built once on first use; static initialisation is thread-safe.
const std::unordered_map<QString, THandler>& RTFControlWords()
{
    // Member pointers are not bound to an object, so all processors can share one table that is
    // never changed after it is built.
    static const std::unordered_map<QString, THandler> Table = [] {
        std::unordered_map<QString, THandler> T;
        T.reserve(511);
        // emplace does not overwrite: if a word were listed twice, its first entry would win.
        for (const TCommandRec& Rec : CommandRecs)
            T.emplace(QString::fromUtf16(Rec.Word), Rec.Handler);
        return T;
    }();
    return Table;
}

// The lookup is exact and case-sensitive, as words such as clftsWidth need. Null means that the
// word has no effect of its own.
THandler FindHandler(const QString& Word)
{
    const auto& Table = RTFControlWords();
    const auto It = Table.find(Word);
    return It == Table.end() ? nullptr : It->second;
}

}  // namespace

// Handlers that only other handlers (the style sheet) may run.
bool RTFRunControlWord(TRTFProcessor& Processor, const QString& Word)
{
    // Word serves only to find the handler, which is not given it and works on the processor and
    // its current token as they stand.
    const THandler Handler = FindHandler(Word);
    if (!Handler)
        return false;
    (Processor.*Handler)();
    return true;
}

// Picks the rule that RTFLineHeightPt applies: 0 is the font's own height, 1 exact, 2 at least, 3
// a multiple. With SlMult 0, -240 gives rule 1 and 240 rule 2; with SlMult 1, 360 gives rule 3,
// while 240 is a factor of one and so gives rule 0.
int RTFLineSpacingRule(int Sl, int SlMult)
{
    if (Sl == 0 || Sl == 1000)
        return 0;
    if (SlMult == 0)
        return Sl < 0 ? 1 : 2;
    return std::abs(Sl) == 240 ? 0 : 3;
}

// Sl is in twentieths of a point for rules 1 and 2 and in 240ths of a line for rule 3. For a font
// height of 14, rule 1 with -240 gives 12, rule 2 with 240 stays at 14, and rule 3 with 360 gives
// 21.
double RTFLineHeightPt(int Rule, int Sl, double FontLineHeight)
{
    switch (Rule) {
    case 1: return std::abs(Sl) / 20.0;
    case 2: return qMax(FontLineHeight, Sl / 20.0);
    case 3: return FontLineHeight * (std::abs(Sl) / 240.0);
    default: return FontLineHeight;
    }
}

QString FormatPt(double Points)
{
    return FloatToStrDec(2, Points) + QStringLiteral("pt");
}

// Works on 64 bits so that callers can bound a parameter before narrowing it to int: 9999999999
// becomes 400000, which is 20000 points.
qint64 ClampTwips400000(qint64 Value)
{
    return qBound(qint64(-400000), Value, qint64(400000));
}

// The destinations receive this while the processor is still being built. Members declared after
// them, such as Fonts and Colors, do not exist yet, so a destination's constructor must not touch
// them. Destination itself stays null until Process sets it.
TRTFProcessor::TRTFProcessor(const QByteArray& Bytes, TRTFDocument* ADocument)
    : Document(ADocument), Tokenizer(Bytes), State(std::make_unique<TRTFState>()),
      Main(std::make_unique<TRTFMainDestination>(this)), Info(std::make_unique<TRTFInfoDestination>(this)),
      ListLabels(std::make_unique<TRTFListDestination>(this)), RawHTML(std::make_unique<TRTFHTMLDestination>(this)),
      None(std::make_unique<TRTFNoneDestination>(this)), Shape(std::make_unique<TRTFShapeDestination>(this)),
      Notes(std::make_unique<TRTFDestination>(this))
{
    RTFControlWords();
    GroupNames.reserve(64);
    ResetSectionProps();
}

TRTFProcessor::~TRTFProcessor() = default;

bool TRTFProcessor::TextOnly() const
{
    return Document->TextOnly;
}

void TRTFProcessor::Process()
{
    Destination = Main.get();
    // Loads the first token; the loop expects a current token on entry.
    Tokenizer.Next();
    RunGroupLoop();
    // Input that ends inside open groups leaves their states on the stack. They are closed here as
    // if their braces had been read, innermost first.
    while (!GroupNames.empty() && Stack.Count() > 0) {
        EndGroupState();
        PopGroupName();
    }
}

void TRTFProcessor::RunGroupLoop()
{
    // The refused group is left on its closing brace, just as after a normal run, so the caller
    // need not tell the two apart. LoopDepth has not been raised yet and needs no undoing.
    if (LoopDepth >= MaxLoopDepth) {
        // Too deep a re-entry: the group is dropped unread.
        ReportConversionCut(
            QStringLiteral("a group nested more than %1 deep left out: nesting limit").arg(MaxLoopDepth));
        SkipToGroupEnd();
        return;
    }
    ++LoopDepth;
    // Marks the nesting at which this run began. A closing brace met at that level belongs to the
    // caller's group, not to one opened here.
    const std::size_t EntryCount = GroupNames.size();
    while (!Tokenizer.Eof) {
        TRTFToken& Token = Tokenizer.Token;
        switch (Token.Kind) {
        case rtkGroupStart: {
            Tokenizer.Next();
            bool Ignorable = false;
            // The star marks a group that may be dropped when its word is unknown. It is passed
            // before PushGroupName, so that GroupName becomes the word and not the star.
            if (Token.Kind == rtkControlSymbol && Token.Text == u"*") {
                Ignorable = true;
                Tokenizer.Next();
            }
            PushGroupName();
            const THandler Handler = Token.Kind == rtkControlWord ? FindHandler(Token.Text) : nullptr;
            if (Handler) {
                BeginGroupState();
                // Tells the two sorts of handler apart. One for a plain word, as in {\b text},
                // leaves the tokenizer in place and the loop steps on; one that consumed its group
                // already stands on the next unread token, which another step would lose.
                const qsizetype Before = Tokenizer.Position;
                (this->*Handler)();
                if (Tokenizer.Position == Before)
                    Tokenizer.Next();
            } else if (Token.Kind == rtkControlWord && Ignorable) {
                // No state was begun for this group, so only its name is taken back.
                SkipGroup();
                PopGroupName();
            } else
                BeginGroupState();
            break;
        }
        case rtkGroupEnd:
            // Returns with the brace still current for the caller to deal with. In the outermost
            // run this means that a surplus closing brace ends the reading.
            if (GroupNames.size() == EntryCount) {
                --LoopDepth;
                return;
            }
            EndGroupState();
            PopGroupName();
            Tokenizer.Next();
            break;
        case rtkText:
        case rtkEscapedText:
            Destination->AddText(Token.Text);
            Tokenizer.Next();
            break;
        case rtkControlWord: {
            if (const THandler Handler = FindHandler(Token.Text))
                (this->*Handler)();
            // Token is the tokenizer's live token, so this tests what is current after the
            // handler. The payload has to be jumped over, because raw bytes may look like braces
            // or control words.
            if (Token.Kind == rtkControlWord && Token.Text == u"bin" && Token.Param > 0) {
                qsizetype Start = 0, Count = 0;
                Tokenizer.SkipBinaryData(Start, Count);
            }
            Tokenizer.Next();
            break;
        }
        case rtkControlSymbol:
            // A backslash right before a line end counts as a line break, and a backslash with a
            // tilde as a no-break space; other symbols are passed over.
            if (Token.Text == u"\r" || Token.Text == u"\n")
                Destination->AddMarkup(QStringLiteral("<br/>"));
            else if (Token.Text == u"~")
                Destination->AddText(QString(QChar(0x00A0)));
            Tokenizer.Next();
            break;
        default: Tokenizer.Next(); break;
        }
    }
    --LoopDepth;
}

// Expects the current token to be inside the group, past its opening brace, and ends on the token
// after the closing one.
void TRTFProcessor::SkipGroup()
{
    SkipToGroupEnd();
    Tokenizer.Next();
}

void TRTFProcessor::SkipToGroupEnd()
{
    // Starts at 1 for the group already entered. In a{b}c} the inner pair takes it to 2 and back
    // to 1, and the last brace stops the loop unread. At the end of the input it stops without a
    // brace.
    int Depth = 1;
    while (!Tokenizer.Eof) {
        const TRTFToken& Token = Tokenizer.Token;
        if (Token.Kind == rtkGroupStart)
            ++Depth;
        else if (Token.Kind == rtkGroupEnd) {
            if (Depth == 1)
                break;
            --Depth;
        } else if (Token.Kind == rtkControlWord && Token.Param > 0 && Token.Text == u"bin") {
            // A payload byte equal to a brace would upset the count, so the bytes are jumped over
            // unread.
            qsizetype Start = 0, Count = 0;
            Tokenizer.SkipBinaryData(Start, Count);
        }
        Tokenizer.Next();
    }
}

void TRTFProcessor::PushGroupName()
{
    // Tested before the push, so 1024 open groups are accepted and the next one throws.
    if (int(GroupNames.size()) >= MaxGroupDepth)
        throw EHtOfficeFileCorrupted(QStringLiteral("RTF groups are nested too deeply"));
    // GroupNames holds the names of the enclosing groups and GroupName that of the innermost one,
    // so each push saves the outer name before replacing it.
    GroupNames.push_back(GroupName);
    GroupName = Tokenizer.Token.Text;
}

void TRTFProcessor::PopGroupName()
{
    if (GroupNames.empty())
        return;
    GroupName = GroupNames.back();
    GroupNames.pop_back();
}

void TRTFProcessor::SetCharStyle(const QString& Name, const QString& Value)
{
    // Pending text was read under the old value and has to go out before the change. An equal
    // value does not flush, so a repeated word does not split the run.
    if (State->CharStyle.GetValue(Name) != Value)
        FlushText();
    State->CharStyle.SetValue(Name, Value);
}

// For handlers that have read their group up to its closing brace. It undoes the BeginGroupState
// and PushGroupName of RunGroupLoop and steps past the brace; called anywhere else, it would
// swallow a different token.
void TRTFProcessor::EndConsumedGroup()
{
    EndGroupState();
    PopGroupName();
    Tokenizer.Next();
}

QString TRTFProcessor::DocumentCSS()
{
    // The page rule follows the first section when one was recorded, else the section properties
    // as they stand now.
    const TRTFSecGeom G = FirstRecorded ? FirstGeometry : SectionGeometry();
    QString CSS = QStringLiteral("@page {");
    if (G.Width > 0)
        CSS += QStringLiteral("size: ") + PageSizeCSS(float(G.Width), float(G.Height)) + QStringLiteral("; ");
    // CSS takes the margins in the order top, right, bottom, left, which is not the order of the
    // fields in TRTFSecGeom.
    CSS += QStringLiteral("margin: %1px %2px %3px %4px;}").arg(G.Top).arg(G.Right).arg(G.Bottom).arg(G.Left);
    CSS += QStringLiteral(".pageheader, .pagefooter {padding-left:%1px;padding-right:%2px;box-sizing:border-box}")
               .arg(G.Left)
               .arg(G.Right);
    CSS += QStringLiteral(".pageheader {padding-top:%1px} .pagefooter {padding-bottom:%2px}")
               .arg(G.HeaderY)
               .arg(G.FooterY);
    CSS += QStringLiteral(".docbody {");
    // Looked up with find, because indexing the map would add an empty font when the default one
    // is not in the table.
    const auto Font = Fonts.find(DefaultFont);
    if (Font != Fonts.end())
        CSS += QStringLiteral("font-family: '") + CssEscapeFontFamily(Font->second.Name, false) + u'\'';
    // The separator comes before the declaration. Without a font it leaves an empty declaration,
    // which CSS permits.
    if (!BackgroundColor.isEmpty())
        CSS += QStringLiteral(";background: ") + BackgroundColor;
    CSS += u'}';
    CSS += QStringLiteral(".pagenum:before {content:counter(page)} .pagecount:before {content:counter(pagecount)}");
    CSS += QStringLiteral(".textbox {padding: 5px 9px 5px 9px;box-sizing:border-box;}");
    CSS += QStringLiteral("p.MsoNormal, li.MsoNormal, ul.MsoNormal, div.MsoNormal{\tmargin-top:0px;\tmargin-right:0px;"
                          "\tmargin-bottom: 1.0pt; margin-left:0cm;line-height:1.07;\tfont-size:11.0pt; white-space: "
                          "pre-wrap; tab-interval:48px}");
    return CSS;
}
