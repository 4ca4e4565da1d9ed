/*
 * Turns the field marks of a Word story into HTML and writes dates from Word's date pictures. The
 * marks 0x13, 0x14 and 0x15 push, switch and pop entries on the Fields stack: the begin mark opens
 * a span and makes it current, the separator reads the instruction gathered so far and decides
 * what the span becomes and whether the stored result is suppressed, and the end mark goes back to
 * the span's parent. The plain text filter follows the same three marks with a small stack of its
 * own.
 */
#include "pressbench/office/word/word_fields.h"

#include "pressbench/css/css_style_set.h"
#include "pressbench/css/style_indexer.h"
#include "pressbench/dom/node_model.h"
#include "pressbench/office/base/link_safety.h"
#include "pressbench/office/word/word_document.h"
#include "pressbench/office/word/word_props_css.h"
#include "pressbench/office/word/word_story.h"

#include <algorithm>

namespace {

// A date-time format being built: literal text is gathered and quoted
// once, since two quoted pieces side by side would read as a quote.
class TFormatText
{
public:
    void Literal(const QString& Text) { FLiteral += Text; }
    TFormatText& operator+=(const QString& Field)
    {
        // Gathered text has to go out first, or it would land behind the field that follows it.
        Flush();
        FOut += Field;
        return *this;
    }
    QString Result()
    {
        Flush();
        return FOut;
    }

private:
    void Flush()
    {
        // An empty literal must write nothing, since a bare pair of quotes stands for a quote sign
        // in a Qt format.
        if (FLiteral.isEmpty())
            return;
        QString Quoted = FLiteral;
        // A quote inside the text is doubled, so o'clock goes out as 'o''clock'.
        Quoted.replace(u'\'', QStringLiteral("''"));
        FOut += u'\'' + Quoted + u'\'';
        FLiteral.clear();
    }
    QString FOut;
    QString FLiteral;
};

// A Word date picture as a date-time format of the locale formatter.
QString PictureToFormat(const QString& Picture, int Hour)
{
    // Each turn of the loop handles one run of equal letters. Cases that end in continue have
    // moved i themselves, while those that break leave it to the step at the bottom, which adds
    // Run.
    TFormatText Out;
    const qsizetype N = Picture.size();
    qsizetype i = 0;
    while (i < N) {
        const QChar C = Picture[i];
        qsizetype Run = 1;
        while (i + Run < N && Picture[i + Run] == C)
            ++Run;
        const auto Repeat = [&](char16_t F, qsizetype Count) { Out += QString(Count, QChar(F)); };
        switch (C.unicode()) {
        case u'\'': {
            const qsizetype Close = Picture.indexOf(u'\'', i + 1);
            const qsizetype End = Close < 0 ? N : Close;
            Out.Literal(Picture.mid(i + 1, End - i - 1));
            i = Close < 0 ? N : Close + 1;
            continue;
        }
        case u'A':
        case u'P':
        case u'a':
        case u'p':
            // The marker is settled here from Hour and written as quoted text, in the case of its
            // first letter: "am/pm" at hour 15 gives pm. Any other A or P is literal text, one
            // letter at a time.
            if (Picture.mid(i, 5).compare(u"AM/PM", Qt::CaseInsensitive) == 0) {
                QString Marker = Hour < 12 ? QStringLiteral("AM") : QStringLiteral("PM");
                if (C == u'a' || C == u'p')
                    Marker = Marker.toLower();
                Out.Literal(Marker);
                i += 5;
            } else {
                Out.Literal(QString(C));
                ++i;
            }
            continue;
        case u'D':
        case u'd':
            // A longer run is taken four letters at a time, so five give dddd and then d. Upper
            // and lower case mean the same here, unlike M and m, which are month and minute.
            Repeat(u'd', std::min<qsizetype>(Run, 4));
            i += std::min<qsizetype>(Run, 4);
            continue;
        case u'M':
            Repeat(u'M', std::min<qsizetype>(Run, 4));
            i += std::min<qsizetype>(Run, 4);
            continue;
        case u'm': Out += Run == 1 ? QStringLiteral("m") : QStringLiteral("mm"); break;
        case u'H':
        case u'h': Out += Run == 1 ? QStringLiteral("H") : QStringLiteral("HH"); break;
        case u'Y':
        // One to three letters give the two-digit year, four or more the full one.
        case u'y': Out += Run < 4 ? QStringLiteral("yy") : QStringLiteral("yyyy"); break;
        case u's': Out += Run == 1 ? QStringLiteral("s") : QStringLiteral("ss"); break;
        case u'"': Run = 1; break;
        default:
            Out.Literal(QString(C));
            // Only one character is used up, so that a run such as "--" adds each of its
            // characters in turn.
            Run = 1;
            break;
        }
        i += Run;
    }
    return Out.Result();
}

// The address of a HYPERLINK instruction: its quoted (or bare) target,
// with a "\\l" bookmark as the fragment.
QString HyperlinkTarget(const QString& Instruction)
{
    QString Target, Bookmark;
    bool NextIsBookmark = false;
    // Starts behind "HYPERLINK ", nine letters and a space. FieldSeparator checks for that prefix
    // before it calls.
    qsizetype i = 10;
    while (i < Instruction.size()) {
        while (i < Instruction.size() && Instruction[i] == u' ')
            ++i;
        if (i >= Instruction.size())
            break;
        QString Token;
        bool Switch = false;
        // A quoted token never counts as a switch, so a quoted path that begins with a backslash
        // can still be the target. With no closing quote the token runs to the end, and i then
        // lies past it, which the loop conditions allow for.
        if (Instruction[i] == u'"') {
            const qsizetype Close = Instruction.indexOf(u'"', i + 1);
            const qsizetype End = Close < 0 ? Instruction.size() : Close;
            Token = Instruction.mid(i + 1, End - i - 1);
            i = End + 1;
        } else {
            const qsizetype Start = i;
            while (i < Instruction.size() && Instruction[i] != u' ')
                ++i;
            Token = Instruction.mid(Start, i - Start);
            Switch = Token.startsWith(u'\\');
        }
        if (Switch) {
            NextIsBookmark = Token == u"\\l";
            continue;
        }
        // The first plain token is the target, and later ones are ignored unless they directly
        // follow \l. So "a.htm" \o "tip" \l "b" gives a.htm#b, and \l "b" alone gives #b.
        if (NextIsBookmark)
            Bookmark = Token;
        else if (Target.isEmpty())
            Target = Token;
        NextIsBookmark = false;
    }
    return Bookmark.isEmpty() ? Target : Target + u'#' + Bookmark;
}

}  // namespace

QString TWordFieldTextFilter::Filter(QStringView Text)
{
    QString Out;
    Out.reserve(Text.size());
    for (const QChar C : Text) {
        switch (C.unicode()) {
        case 0x13:
            // FInInstruction equals the number of true entries in FOpen. Text is kept only at
            // zero, so the result of a field nested in another field's instruction is dropped as
            // well.
            FOpen.push_back(true);
            ++FInInstruction;
            break;
        case 0x14:
            // A second separator in the same field, or one with no field open, must not count down
            // again.
            if (!FOpen.empty() && FOpen.back()) {
                FOpen.back() = false;
                --FInInstruction;
            }
            break;
        case 0x15:
            if (!FOpen.empty()) {
                // A field without a separator is still in its instruction when it ends, so its
                // count is taken back here.
                FInInstruction -= FOpen.back() ? 1 : 0;
                FOpen.pop_back();
            }
            break;
        default:
            if (FInInstruction == 0)
                Out += C;
        }
    }
    return Out;
}

QString FormatDatePicture(const QString& Instruction, const QDateTime& Now, const QLocale& Locale)
{
    const qsizetype At = Instruction.indexOf(QStringLiteral("\\@"));
    if (At < 0) {
        const bool Time = Instruction.trimmed().startsWith(QStringLiteral("TIME"));
        return Locale.toString(Now, Time ? Locale.timeFormat(QLocale::ShortFormat)
                                         : Locale.dateFormat(QLocale::ShortFormat));
    }
    qsizetype i = At + 2;
    while (i < Instruction.size() && Instruction[i] == u' ')
        ++i;
    QString Picture;
    if (i < Instruction.size() && Instruction[i] == u'"') {
        const qsizetype Close = Instruction.indexOf(u'"', i + 1);
        // Without a closing quote the picture stays empty, and the short date format below is
        // used.
        if (Close >= 0)
            Picture = Instruction.mid(i + 1, Close - i - 1);
    } else {
        qsizetype End = i;
        // A bare picture also ends at a backslash, where the next switch begins.
        while (End < Instruction.size() && Instruction[End] != u' ' && Instruction[End] != u'\\')
            ++End;
        Picture = Instruction.mid(i, End - i);
    }
    QString Format = PictureToFormat(Picture, Now.time().hour());
    if (Format.isEmpty())
        Format = Locale.dateFormat(QLocale::ShortFormat);
    return Locale.toString(Now, Format);
}

bool IsHiddenHtmlControl(const QString& Instruction)
{
    const QString S = Instruction.trimmed().toUpper();
    return S.startsWith(QStringLiteral("HTMLCONTROL")) && S.contains(QStringLiteral("FORMS.HTML:HIDDEN"));
}

void TWordDocument::HandleSpecialChar(QChar Character, qint64 Cp, int RunIndex)
{
    if (RunIndex >= int(CharRuns.size()))
        return;
    const char16_t C = Character.unicode();
    // Hidden runs lose their pictures, drawings and breaks, but their field marks still go
    // through, as the stack of open fields would otherwise get out of step.
    if (HiddenRun && (C == 0x01 || C == 0x08 || C == 0x0B || C == 0x0C))
        return;
    switch (C) {
    case 0x01: {
        if (!RunProps)
            return;
        const TWordProperty* Location = FindSprm(*RunProps, 0x6A03);
        const TWordProperty* Data = FindSprm(*RunProps, 0x0806);
        if (!Location || (Data && SprmOperandIsOne(*Data)))
            return;
        // A hidden form control anywhere on the stack drops the picture, not only one in the
        // innermost field.
        for (const TWordField& F : Fields)
            if (F.HiddenControl)
                return;
        // An OLE object of the older files: the location names its storage.
        const TWordProperty* Ole = FindSprm(*RunProps, 0x080A);
        // If the object yields no picture, the same location is tried as an inline picture.
        if (Ole && SprmOperandIsOne(*Ole) && OleObjectPictureToHTML(SprmOperandDword(*Location)))
            return;
        InlinePictureToHTML(SprmOperandDword(*Location));
        return;
    }
    case 0x08:
        if (!TextBoxToHTML(Cp)) {
            // Looks through all open fields, since the SHAPE field need not be the innermost one.
            const bool InShapeField = std::any_of(Fields.begin(), Fields.end(), [](const TWordField& F) {
                return F.Instruction.trimmed().startsWith(QStringLiteral("SHAPE"), Qt::CaseInsensitive);
            });
            DrawnObjectToHTML(Cp, !InShapeField);
        }
        return;
    case 0x0B: AddElement(QStringLiteral("br")); return;
    case 0x0C: {
        if (CurrentSection >= int(Sections.size()))
            return;
        bool Continuous = false;
        // A mark that is the last character of a section makes no page break if the next section's
        // Bkc is below 2. With CpEnd 500 that is the mark at Cp 499.
        if (InMainStory)
            for (std::size_t i = 0; i + 1 < Sections.size(); ++i)
                if (Cp + 1 == Sections[i].CpEnd && Sections[i + 1].Bkc < 2)
                    Continuous = true;
        if (!Continuous)
            AddElement(QStringLiteral("div"))
                ->SetAttr(QStringLiteral("style"), QStringLiteral("page-break-after:always"));
        return;
    }
    case 0x13: FieldBegin(); return;
    case 0x14: FieldSeparator(); return;
    case 0x15: FieldEnd(); return;
    default: return;
    }
}

void TWordDocument::FieldBegin()
{
    TWordField Field;
    // Hidden passes down from the enclosing field, so a visible run inside a hidden field stays
    // hidden.
    Field.Hidden = HiddenRun || (!Fields.empty() && Fields.back().Hidden);
    Field.InInstruction = true;
    // The entry is pushed even when 64 fields are open, so that each end mark still pops the entry
    // of its own begin mark.
    if (int(Fields.size()) >= MaxFieldDepth) {
        Field.Overflow = true;  // writes nowhere, so it holds no node
        Fields.push_back(Field);
        return;
    }
    THtmlNode* Span = AddElement(QStringLiteral("span"));
    SetCurrent(Span);
    if (RunProps) {
        TCSSStyleSet Set;
        CharSprmsToCss(*RunProps, *this, Set);
        // Visibility is kept out of the span's style and remembered in the field. FieldSeparator
        // puts it back only where the stored result is suppressed.
        if (int i = 0; Set.Find(u"visibility", i)) {
            Field.Visibility = Set.GetValue(u"visibility");
            Set.Delete(i);
        }
        if (Set.Count() > 0 && !HiddenRun) {
            QString Class;
            StyleIndexer->IndexTextStyle(Set, Class);
            if (!Class.isEmpty())
                Span->SetAttr(QStringLiteral("class"), Class);
            // Whatever Set still holds after the indexer has run goes into the style attribute.
            const QString Rest = Set.AsString();
            if (!Rest.isEmpty())
                Span->SetAttr(QStringLiteral("style"), Rest);
        }
    }
    Field.Node = Span;
    Fields.push_back(Field);
}

void TWordDocument::FieldSeparator()
{
    if (Fields.empty())
        return;
    TWordField& Top = Fields.back();
    Top.InInstruction = false;
    // Must come before any use of Top.Node, which is null in an overflow entry.
    if (Top.Overflow || Top.Hidden) {
        if (Top.Hidden)
            Top.ResultSuppressed = true;
        return;
    }
    const QString S = Top.Instruction.trimmed();
    if (S.startsWith(QStringLiteral("HYPERLINK "))) {
        Top.Node->SetTag(QStringLiteral("a"));
        const QString Target = HyperlinkTarget(S);
        // A target with a script scheme leaves the link without an href, though its text is kept.
        if (!IsScriptURLScheme(Target))
            Top.Node->SetAttr(QStringLiteral("href"), Target);
    }
    // A page reference inside another field, such as a linked contents entry, sets the style of
    // the enclosing field's node: its own style plus a dotted line.
    if (S.startsWith(QStringLiteral("PAGEREF ")) && Fields.size() >= 2 && Fields[Fields.size() - 2].Node) {
        TWordField& Below = Fields[Fields.size() - 2];
        Below.Node->SetAttr(QStringLiteral("style"),
                            Top.Node->GetAttribute(u"style") + QStringLiteral("border-bottom: dotted gray 1px"));
    }
    if (IsHiddenHtmlControl(S)) {
        Top.ResultSuppressed = true;
        // HandleSpecialChar checks this flag to leave out the control's picture.
        Top.HiddenControl = true;
    }
    const auto AddClass = [&](const QString& Name) {
        Top.Node->SetAttr(QStringLiteral("class"), (Top.Node->GetAttribute(u"class") + u' ' + Name).trimmed());
    };
    // PAGEREF also begins with PAGE, so it is sorted out first and keeps its stored result. An
    // instruction such as "PAGE \* MERGEFORMAT" goes to the else branch.
    if (S.startsWith(QStringLiteral("PAGEREF")) || !S.startsWith(QStringLiteral("PAGE"))) {
        if (S.startsWith(QStringLiteral("NUMPAGES"))) {
            AddClass(QStringLiteral("pagecount"));
            // Holds the field's depth counted from 1, so that 0 can mean no page count is open.
            // FieldEnd compares it with the stack size to know its end mark.
            NumPagesField = int(Fields.size());
            NumPagesText.clear();
            Top.ResultSuppressed = true;
        } else if (S.startsWith(QStringLiteral("DATE")) || S.startsWith(QStringLiteral("TIME"))) {
            AddPlainText(FormatDatePicture(S, Clock(), DateLocale));
            Top.ResultSuppressed = true;
        }
    } else {
        AddClass(QStringLiteral("pagenum"));
        Top.ResultSuppressed = true;
    }
    if (Top.ResultSuppressed && !Top.HiddenControl && !Top.Visibility.isEmpty())
        Top.Node->SetAttr(QStringLiteral("style"),
                          Top.Node->GetAttribute(u"style") + QStringLiteral("visibility:") + Top.Visibility + u';');
}

void TWordDocument::FieldEnd()
{
    if (Fields.empty())
        return;
    // An overflow entry never became the current node, so there is nothing to go back to.
    if (Fields.back().Overflow) {
        Fields.pop_back();
        return;
    }
    THtmlNode* Node = Fields.back().Node;
    // Has to run before the pop, while the stack size still equals the remembered depth.
    if (NumPagesField > 0 && NumPagesField == int(Fields.size()))
        ApplyNumPages(Node);
    if (Node && Node->Parent())
        SetCurrent(Node->Parent()->AsHtmlNode());
    Fields.pop_back();
}

void TWordDocument::ApplyNumPages(THtmlNode* Element)
{
    const QString Digits = NumPagesText.trimmed();
    // Five digits at most keep toInt well within range. " 12 " gives 12, while "1,204", "0" and an
    // empty result set no attribute.
    bool AllDigits = !Digits.isEmpty() && Digits.size() <= 5;
    for (const QChar C : Digits)
        AllDigits = AllDigits && C >= u'0' && C <= u'9';
    if (AllDigits) {
        const int Value = Digits.toInt();
        if (Value >= 1 && Value <= 99999)
            Element->SetAttr(QStringLiteral("data-dud-numpages"), QString::number(Value));
    }
    // Cleared even when the text was no number, so that nothing carries over to the next page
    // count.
    NumPagesField = 0;
    NumPagesText.clear();
}
