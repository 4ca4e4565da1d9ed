/*
 * Turns sets of style properties into shared CSS classes, so that equal sets get one class name
 * and are written once. The property values are joined into a key and looked up in ByText; a new
 * key gets a new item with its declarations escaped for a style sheet. Text styles are also listed
 * by class name, which lets Delta merge two of them into a third class. WriteCSS writes the items
 * present at that moment, so it belongs after the last call that may add one.
 */
#include "pressbench/css/style_indexer.h"

#include "pressbench/css/css_declaration.h"

namespace {

// The order must agree with the rows of IndexTextStyle and with TextValues, since Delta pairs them
// by index.
constexpr QStringView TextNames[5] = {u"font-family", u"font-size", u"color", u"background-color", u"line-height"};

QStringView KeyOf(const TCSSStyleIndexerItem& Item)
{
    return Item.Key;
}

QStringView ClassOf(const TCSSStyleIndexerItem& Item)
{
    return Item.ClassName;
}

QStringView AliasOf(const TStringRec2& Rec)
{
    return Rec.Name;
}

void AddHexEscape(QString& Out, char32_t Code)
{
    // The space ends the escape. Without it a following hex digit would be read as part of the
    // code: a quote before "a" has to become "\22 a".
    Out += u'\\' + QString::number(Code, 16).toUpper() + u' ';
}

// A family name as a CSS string: quotes, backslashes, "<" and control
// characters escaped, so that it ends only where it is meant to.
void AddCSSString(QString& Out, QStringView S)
{
    Out += u'"';
    for (const QChar C : S) {
        const char16_t U = C.unicode();
        // CSS does not allow an escape for code zero, so the replacement character U+FFFD is
        // written.
        if (U == 0)
            AddHexEscape(Out, 0xFFFD);
        else if (U < 0x20 || U == 0x7F || U == u'"' || U == u'\\' || U == u'<')
            AddHexEscape(Out, U);
        else
            Out += C;
    }
    Out += u'"';
}

bool IsGenericFamily(QStringView Name)
{
    for (const QStringView Generic : {u"serif", u"sans-serif", u"monospace", u"cursive", u"fantasy", u"system-ui"})
        if (Name.compare(Generic, Qt::CaseInsensitive) == 0)
            return true;
    return IsCSSWideKeyword(Name.toString());
}

// A font-family list with every family written as a CSS string; bare
// generic families and CSS-wide keywords stay bare.
QString SafeFamilyList(QStringView List)
{
    QString Out;
    const auto AddFamily = [&Out](QStringView Family) {
        Family = Family.trimmed();
        if (Family.isEmpty())
            return;
        if (!Out.isEmpty())
            Out += u", ";
        const bool Quoted = Family.size() >= 2 && (Family.front() == u'\'' || Family.front() == u'"')
                            && Family.back() == Family.front();
        // Quoted names are handled before the generic test, so 'serif' in quotes stays a family
        // name and does not turn into the keyword.
        if (Quoted)
            AddCSSString(Out, Family.mid(1, Family.size() - 2));
        else if (IsGenericFamily(Family))
            Out += Family;
        else
            AddCSSString(Out, Family);
    };
    QChar Quote;
    qsizetype Start = 0;
    // Commas split the list only outside quotes: Arial, 'A, B', serif becomes "Arial", "A, B",
    // serif. Empty entries are dropped, and an unclosed quote makes the rest one family.
    for (qsizetype i = 0; i < List.size(); ++i) {
        const QChar C = List[i];
        if (!Quote.isNull()) {
            // Skipping the next character keeps an escaped quote from closing the string.
            if (C == u'\\')
                ++i;
            else if (C == Quote)
                Quote = QChar();
        } else if (C == u'\'' || C == u'"') {
            Quote = C;
        } else if (C == u',') {
            AddFamily(List.mid(Start, i - Start));
            Start = i + 1;
        }
    }
    AddFamily(List.mid(Start));
    return Out;
}

bool ParenthesesBalanced(QStringView S)
{
    int Depth = 0;
    for (const QChar C : S) {
        if (C == u'(')
            ++Depth;
        else if (C == u')' && --Depth < 0)
            return false;
    }
    return Depth == 0;
}

// A size, colour or line height: characters that could end the declaration
// or the rule, open a string, block or comment, or end the style element
// are written as escapes, which only ever continue the value.
QString SafeValue(QStringView S)
{
    // Parentheses are kept or escaped all together: "rgb(1,2,3)" stays as it is, while "rgb(1"
    // becomes "rgb\28 1".
    const bool KeepParentheses = ParenthesesBalanced(S);
    QString Out;
    for (qsizetype i = 0; i < S.size(); ++i) {
        const char16_t U = S[i].unicode();
        const bool Plain = (U >= u'a' && U <= u'z') || (U >= u'A' && U <= u'Z') || (U >= u'0' && U <= u'9')
                           || (U >= 0x80 && U != 0x2028 && U != 0x2029) || QStringView(u" #.%,-+_*").contains(QChar(U))
                           || (U == u'/' && (i + 1 == S.size() || S[i + 1] != u'*'))
                           || (KeepParentheses && (U == u'(' || U == u')'));
        if (Plain)
            Out += QChar(U);
        else
            AddHexEscape(Out, U == 0 ? 0xFFFD : U);
    }
    return Out;
}

QString UnquotedFamily(const QString& Family)
{
    if (Family.size() >= 2 && Family.front() == u'\'' && Family.back() == u'\'')
        return Family.mid(1, Family.size() - 2);
    return Family;
}

}  // namespace

struct TStyleIndexer::TPropertyRow
{
    QStringView Name;
    QStringView Prefix;  // "font-family: " keeps its space
    QStringView Suffix;
    bool Family;
};

// ByText and Aliases receive newly made objects, while ByClass only refers to items that ByText
// already holds.
TStyleIndexer::TStyleIndexer()
    : ByText(129, nullptr, &KeyOf, true), ByClass(129, nullptr, &ClassOf, false), Aliases(65, nullptr, &AliasOf, true)
{}

void TStyleIndexer::IndexTextStyle(TCSSStyleSet& Set, QString& ClassName)
{
    static constexpr TPropertyRow Rows[5] = {
        {u"font-family", u"font-family: ", u"!important;", true},
        {u"font-size", u"font-size:", u"!important;", false},
        {u"color", u"color:", u"!important;", false},
        {u"background-color", u"background-color:", u"!important;", false},
        {u"line-height", u"line-height:", u"!important;", false},
    };
    IndexStyle(Set, Rows, true, ClassName);
}

void TStyleIndexer::IndexSvgStyle(TCSSStyleSet& Set, QString& ClassName)
{
    static constexpr TPropertyRow Rows[5] = {
        {u"font-family", u"font-family: ", u";", true},
        {u"font-size", u"font-size:", u";", false},
        {u"fill", u"fill:", u";", false},
        {u"font-weight", u"font-weight:", u";", false},
        {u"font-style", u"font-style:", u";", false},
    };
    IndexStyle(Set, Rows, false, ClassName);
}

void TStyleIndexer::IndexStyle(TCSSStyleSet& Set, const TPropertyRow (&Rows)[5], bool TextStyle, QString& ClassName)
{
    ClassName.clear();
    QString Values[5];
    for (int i = 0; i < 5; ++i)
        Values[i] = Set.GetValue(Rows[i].Name);
    // Without its apostrophes a text family gives the same key quoted or bare, so both spellings
    // share the item of whichever came first. Family Arial with size 12px gives "Arial;12px;;;".
    QString Key = TextStyle ? UnquotedFamily(Values[0]) : Values[0];
    for (int i = 1; i < 5; ++i)
        Key += u';' + Values[i];
    // Four semicolons alone mean that all five values are empty; the class name then stays empty
    // and no item is made.
    if (Key == u";;;;")
        return;
    TCSSStyleIndexerItem* Item = ByText.GetObject(Key);
    if (!Item) {
        auto New = std::make_unique<TCSSStyleIndexerItem>();
        New->Key = Key;
        New->ClassName = NextName();
        for (int i = 0; i < 5; ++i)
            if (!Values[i].isEmpty()) {
                New->Declarations += Rows[i].Prefix;
                New->Declarations += Rows[i].Family ? SafeFamilyList(Values[i]) : SafeValue(Values[i]);
                New->Declarations += Rows[i].Suffix;
            }
        if (TextStyle) {
            New->FontFamily = Values[0];
            New->FontSize = Values[1];
            New->Color = Values[2];
            New->BackgroundColor = Values[3];
            New->LineHeight = Values[4];
        }
        Item = ByText.AddNamed(New.release());
        // Only text styles can be found by class name, so Delta answers nothing for classes from
        // IndexSvgStyle or GetClass.
        if (TextStyle)
            ByClass.AddNamed(Item);
    }
    // The class now carries these values, so they are blanked in Set, also when an existing item
    // was reused.
    for (const TPropertyRow& Row : Rows)
        Set.SetValue(Row.Name.toString(), QString());
    ClassName = Item->ClassName;
}

void TStyleIndexer::GetClass(const QString& Text, const QString& Name, QString& ClassName)
{
    TCSSStyleIndexerItem* Item = ByText.GetObject(Text);
    if (!Item) {
        auto New = std::make_unique<TCSSStyleIndexerItem>();
        New->Key = Text;
        // The text is both key and body and is stored unescaped; two texts that differ only in
        // spacing get separate classes.
        New->Declarations = Text;
        New->ClassName = Name.isEmpty() ? NextName() : Name;
        if (!Name.isEmpty())
            ++Counter;
        // When the text is already known under another class, the wanted name becomes an alias and
        // the caller gets the existing class. MapName later leads from the alias to that class.
        Item = ByText.AddNamed(New.release());
    } else if (!Name.isEmpty() && Name != Item->ClassName) {
        auto Alias = std::make_unique<TStringRec2>();
        Alias->Name = Name;
        Alias->Value = Item->ClassName;
        Aliases.AddNamed(Alias.release());
    }
    ClassName = Item->ClassName;
}

QString TStyleIndexer::MapName(const QString& Name) const
{
    const TStringRec2* Alias = Aliases.GetObject(Name);
    return Alias ? Alias->Value : Name;
}

void TStyleIndexer::GetDelta(const QString& ClassA, const QString& ClassB, QString& ClassName)
{
    Delta(ClassA, ClassB, false, ClassName);
}

void TStyleIndexer::GetDeltaOrSelf(const QString& ClassA, const QString& ClassB, QString& ClassName)
{
    // With ClassB empty or equal to ClassA there is nothing to merge. Otherwise the merge is
    // forced, and the result is still empty if either class is unknown.
    if (!ClassB.isEmpty() && ClassB != ClassA)
        Delta(ClassA, ClassB, true, ClassName);
    else
        ClassName = ClassA;
}

void TStyleIndexer::Delta(const QString& ClassA, const QString& ClassB, bool Force, QString& ClassName)
{
    // The result is cleared before the inputs are read, so ClassName must not be the same string
    // as ClassA or ClassB.
    ClassName.clear();
    if (ClassA.isEmpty() || ClassB.isEmpty() || ClassA == ClassB)
        return;
    const TCSSStyleIndexerItem* A = ByClass.GetObject(ClassA);
    const TCSSStyleIndexerItem* B = ByClass.GetObject(ClassB);
    if (!A || !B)
        return;
    const auto ValuesA = A->TextValues();
    const auto ValuesB = B->TextValues();
    bool Differs = false;
    // Only a property that both classes set to different values counts. If A sets the size and B
    // the colour, both classes can apply side by side, and GetDelta answers with an empty name.
    for (int i = 0; i < 5; ++i)
        Differs = Differs || (!ValuesA[i]->isEmpty() && !ValuesB[i]->isEmpty() && *ValuesA[i] != *ValuesB[i]);
    if (!Force && !Differs)
        return;
    TCSSStyleSet Combined;
    // B wins and A fills the gaps: Arial 12px with a B of 14px alone gives Arial 14px. Indexing
    // the result again lets equal merges share one class.
    for (int i = 0; i < 5; ++i)
        Combined.SetValue(TextNames[i].toString(), ValuesB[i]->isEmpty() ? *ValuesA[i] : *ValuesB[i]);
    IndexTextStyle(Combined, ClassName);
}

void TStyleIndexer::WriteCSS(TFastString& Builder) const
{
    int Pos = 0;
    while (const TCSSStyleIndexerItem* Item = ByText.NextObject(Pos)) {
        // "<" has no use in a class line and could end the style element
        // (a body given to GetClass, a class name); its escape reads the same.
        QString Line = u'.' + Item->ClassName + u'{' + Item->Declarations + u'}';
        Builder.Add(Line.replace(u'<', QStringLiteral("\\3C "))).Add(QStringView(u"\r\n"));
    }
}

QString TStyleIndexer::AsString() const
{
    TFastString Builder(65535);
    WriteCSS(Builder);
    return Builder.AsString();
}
