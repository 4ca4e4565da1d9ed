/*
 * Reads a style sheet into a list of items that can be edited, and writes that list back as text.
 * LoadText drives the tokenizer: a rule head selects or creates the items of its selectors, and
 * the declarations that follow are applied to that whole group. Declarations the model has no
 * field for are kept as text in the item, so they come out again when the sheet is written. Text
 * produces the fixed layout and Save encodes it as Windows-1252, the code page Load decodes from.
 * Two further routines work on selector names alone, using the part around the first underscore to
 * relate items to one another.
 */
#include "snippetry/tasks/css_item_list.h"

#include "platform/charset/char_decoder.h"
#include "platform/core/safe_save.h"
#include "snippetry/foundation/css_colors.h"
#include "snippetry/options/color_names.h"

#include <QFile>
#include <QRegularExpression>

namespace {

constexpr unsigned AnsiCodePage = 1252;
const QString Indent = QStringLiteral("        ");

// Every character up to and including the space cut at both ends.
QString TrimSpaces(QStringView S)
{
    // The comparison with the space also cuts tabs, line breaks and other control characters. The
    // second loop stops at First, so a text of blanks gives an empty string.
    qsizetype First = 0;
    qsizetype Last = S.size();
    while (First < Last && S[First] <= u' ')
        ++First;
    while (Last > First && S[Last - 1] <= u' ')
        --Last;
    return S.mid(First, Last - First).toString();
}

// A font family without its surrounding double quotes, doubled ones collapsed.
QString Dequoted(const QString& Value)
{
    // The length test keeps a lone quote character from counting as both the opening and the
    // closing one.
    if (Value.size() < 2 || !Value.startsWith(u'"') || !Value.endsWith(u'"'))
        return Value;
    return Value.mid(1, Value.size() - 2).replace(QStringLiteral("\"\""), QStringLiteral("\""));
}

QString Quoted(const QString& Value)
{
    // Works on a copy because replace changes the string in place. Inner quotes are doubled, which
    // Dequoted undoes on reading: A "B" is written as "A ""B""".
    return u'"' + QString(Value).replace(QStringLiteral("\""), QStringLiteral("\"\"")) + u'"';
}

// The selector names of a rule head: split at commas and white space, text
// in double quotes kept together.
QStringList SelectorNames(const QString& Head)
{
    QStringList Names;
    QString Name;
    // Quote characters stay part of the name and merely toggle this flag. After an unclosed quote
    // the rest of the head becomes one name.
    bool Quote = false;
    for (const QChar C : Head) {
        if (C == u'"')
            Quote = !Quote;
        if (!Quote && (C == u',' || C.isSpace())) {
            // Runs of separators yield no empty names: "a, b" meets the comma with "a" collected
            // and the space with nothing. The exchange hands the name over and leaves Name empty
            // for the next one.
            if (!Name.isEmpty())
                Names.append(std::exchange(Name, {}));
            continue;
        }
        Name += C;
    }
    if (!Name.isEmpty())
        Names.append(Name);
    return Names;
}

// Windows-1252 bytes of Text; characters it lacks become "?".
QByteArray EncodeAnsi(const QString& Text)
{
    // Indexed by byte value less 0x80, so the order of the entries is the encoding itself. A 0
    // marks a position without a character.
    static const char16_t High[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
    QByteArray Bytes;
    Bytes.reserve(Text.size());
    for (const QChar C : Text) {
        const char16_t U = C.unicode();
        // ASCII and the range 0xA0 to 0xFF have the same number in Unicode and Windows-1252. The
        // rest is looked up: 0x20AC is found at index 0 and becomes byte 0x80. A character stored
        // as a surrogate pair gives two "?", one for each half.
        if (U < 0x80 || (U >= 0xA0 && U <= 0xFF)) {
            Bytes.append(char(U));
            continue;
        }
        const auto* Found = std::find(std::begin(High), std::end(High), U);
        Bytes.append(U != 0 && Found != std::end(High) ? char(0x80 + (Found - High)) : '?');
    }
    return Bytes;
}

bool SetsColor(quint8 Kind)
{
    // a name, hexadecimal or rgb() with plain numbers
    return Kind >= 1 && Kind <= 3;
}

}  // namespace

TCSSParser::TCSSParser(const QString& S) : FText(S)
{}

bool TCSSParser::Next()
{
    // A single search finds whichever delimiter comes next from FRun, the start of the item not
    // yet reported.
    static const QRegularExpression Stop(QStringLiteral("[{;}]|/\\*|<!--|-->"));
    const QRegularExpressionMatch Match = Stop.match(FText, FRun);
    if (!Match.hasMatch()) {
        // Without a further delimiter the remaining text is reported once, even when empty, and
        // FFinal makes the next call return false. For "a{x:1}" the calls give itHead "a", itLast
        // "x:1", itEmptyLast, then false.
        if (FFinal)
            return false;
        FItem = TrimSpaces(QStringView(FText).mid(FRun));
        FItemType = FItem.isEmpty() ? itEmptyLast : itLast;
        FRun = FText.size();
        FFinal = true;
        return true;
    }
    const qsizetype At = Match.capturedStart();
    const QString Delimiter = Match.captured();
    if (Delimiter == QLatin1String("/*")) {
        // The comment leaves the text; the item around it is read again.
        const qsizetype Close = FText.indexOf(QStringLiteral("*/"), At + 2);
        const qsizetype End = Close < 0 ? FText.size() : Close + 2;
        FItem = FText.mid(At, End - At);
        FItemType = itComment;
        FText.remove(At, End - At);
        return true;
    }
    FItem = TrimSpaces(QStringView(FText).mid(FRun, At - FRun));
    FRun = At + Delimiter.size();
    if (Delimiter == u'{')
        FItemType = itHead;
    else if (Delimiter == u';')
        FItemType = itSimple;
    else if (Delimiter == u'}')
        FItemType = FItem.isEmpty() ? itEmptyLast : itLast;
    else
        FItemType = itSGMLComment;
    return true;
}

void TCSSItem::ApplyDeclaration(const QString& Declaration)
{
    // The first colon separates name and value; later ones, as in a URL, belong to the value.
    const qsizetype Colon = Declaration.indexOf(u':');
    if (Colon < 0)
        throw EInvalidCSSElement(QStringLiteral("Invalid CSS element: ") + Declaration);
    const QString Name = TrimSpaces(QStringView(Declaration).left(Colon)).toLower();
    const QString Value = TrimSpaces(QStringView(Declaration).mid(Colon + 1));
    // Appends without looking for an earlier entry of the same name, so repeated declarations are
    // kept in their order, whereas the fields with a member of their own take the last value.
    const auto Other = [&] { Others.append(Name + QStringLiteral(": ") + Value); };
    const auto Is = [&](const char* Text) { return Value.compare(QLatin1String(Text), Qt::CaseInsensitive) == 0; };

    if (Name == QLatin1String("font-family")) {
        FontFace = Dequoted(Value);
    } else if (Name == QLatin1String("font-size")) {
        bool Ok = false;
        // Whole pixel sizes alone reach the field: "12px" gives 12, while "10pt" or "1.5px" goes
        // to the other declarations as text.
        const int Size = Value.endsWith(QLatin1String("px")) ? Value.chopped(2).toInt(&Ok) : 0;
        if (Ok)
            FontSize = Size;
        else
            Other();
    } else if (Name == QLatin1String("font-weight") && Is("bold")) {
        FontStyle |= fsBold;
    } else if (Name == QLatin1String("font-style") && Is("italic")) {
        FontStyle |= fsItalic;
    } else if (Name == QLatin1String("text-decoration") && Is("underline")) {
        FontStyle |= fsUnderline;
    } else if (Name == QLatin1String("color") || Name == QLatin1String("background-color")
               || Name == QLatin1String("border-color")) {
        quint8 Kind = 0;
        const TColor Color = ParseColorText(Value, Kind, NoColor, false);
        // ParseColorText reports through Kind how the value was written. Forms that SetsColor
        // rejects stay as text, and the colour field keeps its earlier value.
        if (!SetsColor(Kind))
            Other();
        else if (Name == QLatin1String("color"))
            FontColor = Color;
        else if (Name == QLatin1String("background-color"))
            Bkgnd = Color;
        else
            BorderColor = Color;
    } else if (Name == QLatin1String("text-align")) {
        Alignment = Is("right") ? taRight : (Is("center") ? taCenter : taLeft);
    } else {
        Other();
    }
}

void TCSSItem::CopyLook(const TCSSItem& Source)
{
    // Unset values are copied too, so a colour missing in Source also becomes unset here.
    FontFace = Source.FontFace;
    FontSize = Source.FontSize;
    FontStyle = Source.FontStyle;
    FontColor = Source.FontColor;
    Bkgnd = Source.Bkgnd;
    BorderColor = Source.BorderColor;
    Alignment = Source.Alignment;
}

TCSSItem& TCSSList::Add(const QString& Name)
{
    if (TCSSItem* Found = Get(Name))
        return *Found;
    // Items are held by pointer, so references returned earlier, such as those LoadText collects
    // in its group, stay valid when the vector grows.
    FItems.push_back(std::make_unique<TCSSItem>());
    FItems.back()->Style = Name;
    return *FItems.back();
}

TCSSItem* TCSSList::Get(const QString& Name) const
{
    for (const auto& Item : FItems)
        if (Item->Style.compare(Name, Qt::CaseInsensitive) == 0)
            return Item.get();
    return nullptr;
}

void TCSSList::LoadText(const QString& Text)
{
    TCSSParser Parser(Text);
    std::vector<TCSSItem*> Group;
    while (Parser.Next()) {
        switch (Parser.ItemType()) {
        case itHead:
            Group.clear();
            // A selector that already has an item gets that item back, so several rules for one
            // selector merge into one.
            for (const QString& Name : SelectorNames(Parser.Item()))
                Group.push_back(&Add(Name));
            break;
        case itSimple:
        case itLast:
            // an empty declaration (";;") says nothing
            if (Parser.Item().isEmpty())
                break;
            // A declaration without a colon raises from here; rules applied before it remain in
            // the list.
            for (TCSSItem* Item : Group)
                Item->ApplyDeclaration(Parser.Item());
            break;
        // Comments and SGML comment marks are dropped, so they do not reappear in Text.
        default: break;
        }
    }
}

void TCSSList::Load(QIODevice& Stream)
{
    LoadText(DecodeCodePage(Stream.readAll(), AnsiCodePage));
}

void TCSSList::Load(const QString& FileName)
{
    QFile File(FileName);
    if (!File.open(QIODevice::ReadOnly))
        throw EFOpenError(QStringLiteral("Cannot open file \"%1\". %2").arg(FileName, File.errorString()));
    Load(File);
}

QString TCSSList::Text() const
{
    // Indexed by TAlignment, so the order must match that enumeration: left, right, center.
    static const char* const Alignments[] = {"left", "right", "center"};
    QStringList Lines;
    for (const auto& Item : FItems) {
        Lines.append(Item->Style + QStringLiteral(" {"));
        if (!Item->FontFace.isEmpty())
            Lines.append(Indent + QStringLiteral("font-family: ") + Quoted(Item->FontFace) + u';');
        if (Item->FontSize > 0)
            Lines.append(Indent + QStringLiteral("font-size: ") + QString::number(Item->FontSize)
                         + QStringLiteral("px;"));
        if (Item->FontStyle.testFlag(TCSSItem::fsBold))
            Lines.append(Indent + QStringLiteral("font-weight: bold;"));
        if (Item->FontStyle.testFlag(TCSSItem::fsItalic))
            Lines.append(Indent + QStringLiteral("font-style: italic;"));
        if (Item->FontStyle.testFlag(TCSSItem::fsUnderline))
            Lines.append(Indent + QStringLiteral("text-decoration: underline;"));
        const std::pair<const char*, TColor> Colors[] = {
            {"color: ", Item->FontColor}, {"background-color: ", Item->Bkgnd}, {"border-color: ", Item->BorderColor}};
        for (const auto& [Name, Color] : Colors)
            if (Color != TCSSItem::NoColor)
                Lines.append(Indent + QLatin1String(Name) + ColorToColorName(Color) + u';');
        // Written for each item, whether or not the sheet read had an alignment; the default is
        // left.
        Lines.append(Indent + QStringLiteral("text-align: ") + QLatin1String(Alignments[Item->Alignment]) + u';');
        for (const QString& Other : Item->Others)
            Lines.append(Indent + Other + u';');
        Lines.append(QStringLiteral("}"));
    }
    // The join leaves the last line without an ending, so one is added. An empty list gives an
    // empty text, not a lone line break.
    return Lines.isEmpty() ? QString() : Lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

void TCSSList::Save(const QString& FileName) const
{
    SaveBytesReplacing(FileName, EncodeAnsi(Text()));
}

void TCSSList::CopyToSimilar(const TCSSItem& Source)
{
    const qsizetype Underscore = Source.Style.indexOf(u'_');
    if (Underscore < 0)
        return;
    // The tail includes the underscore: for "#from_caption" it is "_caption", which matches
    // "#to_caption". A selector without an underscore has no similar ones.
    const QString Tail = Source.Style.mid(Underscore);
    for (const auto& Item : FItems)
        if (Item.get() != &Source && Item->Style.endsWith(Tail, Qt::CaseInsensitive))
            Item->CopyLook(Source);
}

QString CSSTreeParent(const QString& Style)
{
    if (Style.endsWith(QLatin1String("_row"), Qt::CaseInsensitive))
        return QStringLiteral("#header_table");
    if (Style.endsWith(QLatin1String("_caption"), Qt::CaseInsensitive)
        || Style.endsWith(QLatin1String("_text"), Qt::CaseInsensitive))
        return Style.left(Style.indexOf(u'_') + 1) + QStringLiteral("row");
    return {};
}
