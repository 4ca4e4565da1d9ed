// Fields: symbol characters, hyperlinks and page numbers; the result of
// any other field is shown as it was stored.

#include "pressbench/dom/ht_entities.h"
#include "pressbench/office/base/link_safety.h"
#include "pressbench/office/base/symbol_fonts.h"
#include "pressbench/textformats/rtf/rtf_document.h"
#include "pressbench/textformats/rtf/rtf_processor.h"

#include <utility>

namespace {

// Accepts ASCII digits only, since the text goes straight into a character reference. An empty
// string is not a number.
bool IsDecimal(QStringView S)
{
    return !S.isEmpty() && std::all_of(S.begin(), S.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

QString EscapeAttr(const QString& S)
{
    QString R;
    EscapeHTMLText(S, -1, R);
    return R;
}

// Removes these characters inside the value as well as at its ends, so the scheme check in
// HyperlinkStartTag sees a scheme name in one piece even if a tab or line end split it.
QString StripLineControls(QString S)
{
    S.remove(u'\t');
    S.remove(u'\n');
    S.remove(u'\r');
    return S.trimmed();
}

}  // namespace

// Builds a simple reference from the first code as a fallback, then looks for a font that calls
// for something better. For SYMBOL 183 \f "Symbol" \s 10 the fallback is &#183;, Args becomes 183,
// s, 10 and FontName becomes Symbol.
QString SymbolFieldHtml(const QString& Instruction)
{
    const QString Rest = Instruction.mid(6).trimmed();
    const qsizetype Blank = Rest.indexOf(u' ');
    const QString FirstCode = Blank < 0 ? Rest : Rest.left(Blank);
    // Only a decimal code reaches the character reference.
    QString Result;
    if (IsDecimal(FirstCode))
        Result = QStringLiteral("<span style=\"font-family: Symbol\">&#") + FirstCode + QStringLiteral(";</span>");
    // Arguments: the code first, the font after a \f switch.
    QStringList Args;
    QString FontName;
    bool NextIsFont = false;
    qsizetype i = 0;
    const qsizetype N = Rest.size();
    while (i < N) {
        const QChar c = Rest.at(i);
        // Blanks and backslashes only separate, so a switch arrives below as a plain argument
        // without its backslash.
        if (c == u' ' || c == u'\\') {
            ++i;
            continue;
        }
        QString Arg;
        if (c == u'"') {
            // A quote that is never closed takes the rest of the instruction.
            const qsizetype Close = Rest.indexOf(u'"', i + 1);
            Arg = Rest.mid(i + 1, (Close < 0 ? N : Close) - i - 1);
            i = Close < 0 ? N : Close + 1;
        } else {
            const qsizetype Start = i;
            while (i < N && Rest.at(i) != u' ' && Rest.at(i) != u'\\')
                ++i;
            Arg = Rest.mid(Start, i - Start);
        }
        if (NextIsFont) {
            FontName = Arg;
            // The font switch covers one argument; whatever follows is collected as usual. An f
            // counts as the switch only once a code has been read.
            NextIsFont = false;
        } else if (Arg.compare(u"f", Qt::CaseInsensitive) == 0 && !Args.isEmpty())
            NextIsFont = true;
        else
            Args.append(Arg);
    }
    // Result may be empty here, when the first code was not decimal either.
    if (FontName.isEmpty() || Args.isEmpty() || !IsDecimal(Args.first()))
        return Result;
    bool Ok = false;
    const int Code = Args.first().toInt(&Ok);
    // Ok is false when the digits overflow an int. The range keeps the code within a single UTF-16
    // unit.
    if (!Ok || Code < 1 || Code > 65535 || !IsSymbolFontName(FontName))
        return Result;
    const bool PlainSymbol = FontName.compare(u"Symbol", Qt::CaseInsensitive) == 0
                             || FontName.compare(u"SymbolMT", Qt::CaseInsensitive) == 0;
    if (!PlainSymbol)
        return SymbolCharSpanHtml(FontName, Code);
    // Symbol fonts keep their glyphs in the private use area from 0xF000, so where the slot test
    // accepts it, code 183 is written as 61623.
    if (Code >= 32 && Code <= 255 && IsSymbolSlotBoxChar(0xF000 + Code))
        return QStringLiteral("<span style=\"font-family: Symbol\">&#") + QString::number(0xF000 + Code)
               + QStringLiteral(";</span>");
    return Result;
}

// The page counter, filled in by the paged layout.
static QString PageNumberMarkup()
{
    return QStringLiteral("<span class=\"pagenum\"></span>");
}

// Reads the arguments one by one, with Next naming the value the coming argument fills. HYPERLINK
// "a.htm" \l "top" \o "Go" gives an href of a.htm#top and a title of Go.
QString HyperlinkStartTag(const QString& Instruction)
{
    enum TNext
    {
        nUrl,
        nLocation,
        nTooltip,
        nIgnore
    };
    QString Url, Location, Tooltip;
    bool HaveUrl = false, HaveLocation = false, HaveTooltip = false;
    TNext Next = nUrl;
    const qsizetype N = Instruction.size();
    // Skips the nine letters of HYPERLINK; qMin keeps the index inside a shorter string.
    qsizetype i = qMin<qsizetype>(9, N);
    while (i < N) {
        const QChar c = Instruction.at(i);
        if (c == u' ') {
            ++i;
            continue;
        }
        // A backslash before a blank, before another backslash or at the end of the text starts no
        // switch and is left to the argument reader below.
        if (c == u'\\' && i + 1 < N && Instruction.at(i + 1) != u' ' && Instruction.at(i + 1) != u'\\') {
            const QChar S = Instruction.at(i + 1).toLower();
            // The listed switches after \o take an argument that must not be mistaken for the
            // address, so it is read and dropped. After an unknown switch the next argument can
            // still be the address.
            Next = S == u'l'                                            ? nLocation
                   : S == u'o'                                          ? nTooltip
                   : (S == u't' || S == u'#' || S == u'*' || S == u'@') ? nIgnore
                                                                        : nUrl;
            i += 2;
            continue;
        }
        QString Arg;
        if (c == u'"') {
            ++i;
            while (i < N && Instruction.at(i) != u'"') {
                // Inside quotes a backslash escapes only a backslash or a quote: C:\\docs becomes
                // C:\docs, while a single backslash before another letter is kept.
                if (Instruction.at(i) == u'\\' && i + 1 < N
                    && (Instruction.at(i + 1) == u'\\' || Instruction.at(i + 1) == u'"'))
                    ++i;
                Arg += Instruction.at(i);
                ++i;
            }
            // Steps over the closing quote. If there was none, the index ends up past N, which the
            // outer loop condition tolerates.
            ++i;
        } else {
            while (i < N && Instruction.at(i) != u' ' && Instruction.at(i) != u'"') {
                // Outside quotes a doubled backslash is a literal one, while a single one ends the
                // argument because a switch may begin there.
                if (Instruction.at(i) == u'\\') {
                    if (i + 1 < N && Instruction.at(i + 1) == u'\\') {
                        Arg += u'\\';
                        i += 2;
                        continue;
                    }
                    break;
                }
                Arg += Instruction.at(i);
                ++i;
            }
            // A lone backslash yields no argument text and moves nothing forward; without this
            // step the outer loop would never end.
            if (Arg.isEmpty() && i < N && Instruction.at(i) == u'\\')
                ++i;
        }
        switch (Next) {
        case nLocation:
            Location = Arg;
            HaveLocation = true;
            break;
        case nTooltip:
            Tooltip = Arg;
            HaveTooltip = true;
            break;
        case nIgnore: break;
        case nUrl:
            // The first address wins, whereas a repeated location or tooltip replaces the earlier
            // one.
            if (!HaveUrl) {
                Url = Arg;
                HaveUrl = true;
            }
            break;
        }
        Next = nUrl;
    }
    Url = StripLineControls(Url);
    Location = StripLineControls(Location);
    // The link loses its target but the element is still opened, because FieldInstruction marks a
    // hyperlink as open whatever tag comes back.
    if (IsScriptURLScheme(Url))
        return QStringLiteral("<a>");
    // With an empty address this leaves just #top, a link within the document.
    if (HaveLocation && !Location.isEmpty())
        Url += u'#' + Location;
    QString Tag = QStringLiteral("<a href=\"") + EscapeAttr(Url) + u'"';
    if (HaveTooltip) {
        for (QChar& c : Tooltip)
            if (c.unicode() < 32)
                c = u' ';
        Tooltip = Tooltip.trimmed();
        if (!Tooltip.isEmpty())
            Tag += QStringLiteral(" title=\"") + EscapeAttr(Tooltip) + u'"';
    }
    return Tag + u'>';
}

// Runs the group loop with its own destination and then puts the processor back where it was.
// Callers flush their text first, since Pending is cleared at the end and anything left in it
// would be lost.
void TRTFProcessor::RunNestedGroup(TRTFDestination& Into, bool EndOpenParagraph)
{
    TRTFDestination* SavedDestination = Destination;
    TRTFPara* SavedPara = OpenPara;
    const int SavedStack = Stack.Count();
    const std::size_t SavedNames = GroupNames.size();
    // Row definitions begun inside the group die with it.
    TRTFPara* const SavedRow = std::exchange(RowDefinition, nullptr);
    const bool SavedRowInProgress = RowDefinitionInProgress;
    const int SavedCellIndex = CellIndex;
    Destination = &Into;
    // With no paragraph open, text of the group cannot land in the paragraph it interrupts.
    OpenPara = nullptr;
    RunGroupLoop();
    // Must happen while Destination is still Into. A footnote asks for it so that its last
    // paragraph is finished; an instruction is read from a plain buffer and does not.
    if (EndOpenParagraph && (OpenPara || !Pending.isEmpty()))
        EndParagraph();
    RowDefinition = SavedRow;
    RowDefinitionInProgress = SavedRowInProgress;
    CellIndex = SavedCellIndex;
    // If the loop stopped with inner groups still open, their states and names are taken off until
    // both stacks have their former depth.
    while (Stack.Count() > SavedStack)
        Stack.Pop(State);
    while (GroupNames.size() > SavedNames)
        PopGroupName();
    // Comes after the popping, which replaces State.
    State->Destination = SavedDestination;
    Destination = SavedDestination;
    Pending.clear();
    OpenPara = SavedPara;
}

// Collects the instruction in a temporary plain destination and turns the kinds it knows into
// markup. For anything else nothing is added, so the stored field result is what shows.
void TRTFProcessor::FieldInstruction()
{
    Tokenizer.Next();
    FlushText();
    TRTFDestination* SavedDestination = Destination;
    auto Plain = std::make_unique<TRTFPlainDestination>(this);
    RunNestedGroup(*Plain, false);
    const QString Instruction = Plain->Buffer.trimmed();
    Plain.reset();
    // True for a field within another field's instruction, where page counters are not written.
    const bool Nested = dynamic_cast<TRTFPlainDestination*>(SavedDestination) != nullptr;
    // Plain text keeps only the field results; a tag of encapsulated HTML
    // left open takes no markup.
    if (TextOnly() || InsideRawTag)
        return;
    if (Instruction.startsWith(u"SYMBOL")) {
        FlushText();
        CurrentPara()->Text += SymbolFieldHtml(Instruction);
    } else if (Instruction.startsWith(u"HYPERLINK")) {
        FlushText();
        CurrentPara()->Text += HyperlinkStartTag(Instruction);
        HyperlinkOpen = true;
    } else if (!Nested && Instruction.startsWith(u"PAGE") && !Instruction.startsWith(u"PAGEREF")) {
        // PAGEREF shares the prefix but refers to a bookmark's page, so it is left to its stored
        // result.
        FlushText();
        CurrentPara()->Text += PageNumberMarkup();
        // Tells FieldResult to drop the stored number, which would otherwise appear next to the
        // live counter.
        PageField = true;
    } else if (!Nested && Instruction.startsWith(u"NUMPAGES")) {
        FlushText();
        CurrentPara()->Text += QStringLiteral("<span class=\"pagecount\"></span>");
        PageField = true;
    }
}

void TRTFProcessor::PageNumberWord()
{
    Destination->AddMarkup(PageNumberMarkup());
}

void TRTFProcessor::FieldResult()
{
    if (!PageField)
        return;
    // The flag covers one result only; the next field must set it again.
    PageField = false;
    SkipWholeGroup();
}

// The group is left early, so the state and the name that belong to it are taken off here, keeping
// both stacks level with the braces.
void TRTFProcessor::SkipWholeGroup()
{
    SkipGroup();
    EndGroupState();
    PopGroupName();
}
