/*
 * Builds widgets from a textual component description in two passes. TLexer cuts the text into
 * tokens, TParser looks one token ahead and builds a tree of TComponentObject by recursive
 * descent, and Apply walks the tree, writing properties and creating nested controls. The whole
 * text is parsed before a widget is touched, so a syntax error changes nothing. Tokens, properties
 * and objects carry their line so that Fail can name it.
 */
#include "pressbench/layout/controls/component_text.h"

#include "pressbench/layout/controls/control_classes.h"

#include <QWidget>

#include <memory>

namespace {

struct TToken
{
    enum TKind
    {
        tkEnd,
        tkIdent,
        tkInteger,
        tkFloat,
        tkString,
        tkSymbol
    };
    TKind Kind = tkEnd;
    QString Text;
    qint64 Integer = 0;
    double Float = 0;
    int Line = 1;
};

[[noreturn]] void Fail(int Line, const QString& Reason)
{
    throw EComponentTextError(QStringLiteral("Line %1: %2").arg(Line).arg(Reason));
}

bool IdentStart(QChar C)
{
    return C.isLetter() || C == QLatin1Char('_');
}

// The dot belongs to the name, so Font.Name and Items.Strings each arrive as one token.
bool IdentPart(QChar C)
{
    return C.isLetterOrNumber() || C == QLatin1Char('_') || C == QLatin1Char('.');
}

class TLexer
{
public:
    explicit TLexer(const QString& Text) : FText(Text) {}

    // Blanks go first so that the token's line is where its text begins. At the end of the text it
    // returns tkEnd, however often it is called. A sign starts a number only with a digit or $
    // right behind it; otherwise it is a symbol.
    TToken Next()
    {
        SkipBlanks();
        TToken T;
        T.Line = FLine;
        if (FPos >= FText.size())
            return T;
        const QChar C = FText[FPos];
        if (IdentStart(C)) {
            const qsizetype Start = FPos;
            while (FPos < FText.size() && IdentPart(FText[FPos]))
                ++FPos;
            T.Kind = TToken::tkIdent;
            T.Text = FText.mid(Start, FPos - Start);
        } else if (C.isDigit() || C == QLatin1Char('$')
                   || ((C == QLatin1Char('-') || C == QLatin1Char('+')) && FPos + 1 < FText.size()
                       && (FText[FPos + 1].isDigit() || FText[FPos + 1] == QLatin1Char('$')))) {
            ReadNumber(T);
        } else if (C == QLatin1Char('\'') || C == QLatin1Char('#')) {
            ReadString(T);
        } else {
            T.Kind = TToken::tkSymbol;
            T.Text = C;
            ++FPos;
        }
        return T;
    }

    // The raw text up to the closing brace of a binary value.
    void SkipBinary()
    {
        // Expects FPos just behind the opening brace. The digits are read as characters because
        // Next would cut them up: 0A1F would come out as the number 0 and the name A1F.
        while (FPos < FText.size() && FText[FPos] != QLatin1Char('}')) {
            if (FText[FPos] == QLatin1Char('\n'))
                ++FLine;
            else if (!FText[FPos].isSpace() && !isxdigit(FText[FPos].toLatin1()))
                Fail(FLine, QStringLiteral("Invalid binary value"));
            ++FPos;
        }
        if (FPos >= FText.size())
            Fail(FLine, QStringLiteral("Unterminated binary value"));
        ++FPos;
    }

private:
    void SkipBlanks()
    {
        while (FPos < FText.size() && FText[FPos].isSpace()) {
            if (FText[FPos] == QLatin1Char('\n'))
                ++FLine;
            ++FPos;
        }
    }

    // $FF gives 255, -$10 gives -16 and 1.5e-3 a float. Digits that do not fit 64 bits, a $
    // without digits and forms such as 1.2.3 leave Ok false and raise an error.
    void ReadNumber(TToken& T)
    {
        const qsizetype Start = FPos;
        bool Negative = false;
        if (FText[FPos] == QLatin1Char('-') || FText[FPos] == QLatin1Char('+'))
            Negative = FText[FPos++] == QLatin1Char('-');
        bool Ok = false;
        if (FText[FPos] == QLatin1Char('$')) {
            const qsizetype HexStart = ++FPos;
            while (FPos < FText.size() && isxdigit(FText[FPos].toLatin1()))
                ++FPos;
            T.Integer = FText.mid(HexStart, FPos - HexStart).toLongLong(&Ok, 16);
            T.Kind = TToken::tkInteger;
        } else {
            // A sign is taken only right behind an e or E, so 1e-5 is one number while 1-2 stops
            // after the 1. The first character here is a digit, so FPos - 1 stays within the text.
            while (FPos < FText.size()
                   && (FText[FPos].isDigit() || FText[FPos] == QLatin1Char('.') || FText[FPos] == QLatin1Char('e')
                       || FText[FPos] == QLatin1Char('E')
                       || ((FText[FPos] == QLatin1Char('-') || FText[FPos] == QLatin1Char('+'))
                           && (FText[FPos - 1] == QLatin1Char('e') || FText[FPos - 1] == QLatin1Char('E')))))
                ++FPos;
            const QString Digits = FText.mid(Start, FPos - Start);
            if (Digits.contains(QLatin1Char('.')) || Digits.contains(QLatin1Char('e'), Qt::CaseInsensitive)) {
                T.Float = Digits.toDouble(&Ok);
                T.Kind = TToken::tkFloat;
                // Digits includes the sign, so the conversion has already applied it; negating
                // again below would turn -5 into 5.
                Negative = false;
            } else {
                T.Integer = Digits.toLongLong(&Ok);
                T.Kind = TToken::tkInteger;
                Negative = false;
            }
        }
        if (!Ok)
            Fail(T.Line, QStringLiteral("Invalid number %1").arg(FText.mid(Start, FPos - Start)));
        if (Negative)
            T.Integer = -T.Integer;
    }

    // Quoted parts ('' is a quote) and #nnn characters, joined; a "+" at a
    // line end continues the string on the next line.
    void ReadString(TToken& T)
    {
        T.Kind = TToken::tkString;
        // Each round adds one quoted part or one # character, joined without a gap: 'It'#39's'
        // gives It's. Anything else ends the string unless a + leads to another part.
        for (;;) {
            if (FPos < FText.size() && FText[FPos] == QLatin1Char('\'')) {
                ++FPos;
                for (;;) {
                    if (FPos >= FText.size() || FText[FPos] == QLatin1Char('\n'))
                        Fail(FLine, QStringLiteral("Unterminated string"));
                    if (FText[FPos] == QLatin1Char('\'')) {
                        if (FPos + 1 < FText.size() && FText[FPos + 1] == QLatin1Char('\'')) {
                            T.Text += QLatin1Char('\'');
                            FPos += 2;
                            continue;
                        }
                        ++FPos;
                        break;
                    }
                    T.Text += FText[FPos++];
                }
            } else if (FPos < FText.size() && FText[FPos] == QLatin1Char('#')) {
                const qsizetype Start = ++FPos;
                // A code is one UTF-16 unit: #65 gives A and #65536 is refused, so a character
                // beyond U+FFFF takes two codes, its surrogates. Six digits at most keep the
                // conversion in range.
                while (FPos < FText.size() && FText[FPos].isDigit() && FPos - Start < 6)
                    ++FPos;
                bool Ok = false;
                const uint Code = FText.mid(Start, FPos - Start).toUInt(&Ok);
                if (!Ok || Code > 0xFFFF)
                    Fail(FLine, QStringLiteral("Invalid character code"));
                T.Text += QChar(char16_t(Code));
            } else if (ContinuesOnNextLine()) {
                continue;
            } else {
                return;
            }
        }
    }

    // On success FPos is left on the quote or # of the next part, ready for another round of
    // ReadString. Otherwise position and line count both go back, since SkipBlanks may have moved
    // them, and the + is left for the next token.
    bool ContinuesOnNextLine()
    {
        qsizetype P = FPos;
        while (P < FText.size() && (FText[P] == QLatin1Char(' ') || FText[P] == QLatin1Char('\t')))
            ++P;
        if (P >= FText.size() || FText[P] != QLatin1Char('+'))
            return false;
        const qsizetype Save = FPos;
        const int SaveLine = FLine;
        FPos = P + 1;
        SkipBlanks();
        if (FPos < FText.size() && (FText[FPos] == QLatin1Char('\'') || FText[FPos] == QLatin1Char('#')))
            return true;
        FPos = Save;
        FLine = SaveLine;
        return false;
    }

    // A reference, not a copy: the string must outlive the lexer and the parser that holds it.
    const QString& FText;
    qsizetype FPos = 0;
    int FLine = 1;
};

// FTok is the token to decide on next. Each read method starts with it on the first token of its
// construct and leaves it on the first token after.
class TParser
{
public:
    explicit TParser(const QString& Text) : FLex(Text) { Advance(); }

    TComponentObject ReadRoot()
    {
        TComponentObject Root = ReadObject(1);
        if (FTok.Kind != TToken::tkEnd)
            Fail(FTok.Line, QStringLiteral("End of text expected"));
        return Root;
    }

private:
    void Advance() { FTok = FLex.Next(); }

    bool IsWord(const char* Word) const
    {
        return FTok.Kind == TToken::tkIdent && FTok.Text.compare(QLatin1String(Word), Qt::CaseInsensitive) == 0;
    }
    bool IsSymbol(char C) const { return FTok.Kind == TToken::tkSymbol && FTok.Text == QLatin1Char(C); }
    void Expect(char C)
    {
        if (!IsSymbol(C))
            Fail(FTok.Line, QStringLiteral("'%1' expected").arg(QLatin1Char(C)));
        Advance();
    }
    QString ExpectIdent(const char* What)
    {
        if (FTok.Kind != TToken::tkIdent)
            Fail(FTok.Line, QStringLiteral("%1 expected").arg(QLatin1String(What)));
        QString S = FTok.Text;
        Advance();
        return S;
    }
    bool AtObjectStart() const { return IsWord("object") || IsWord("inherited") || IsWord("inline"); }

    // Reads from object to the matching end. The depth check comes before the recursion and bounds
    // it: the root is level 1, level 32 is accepted and level 33 raises.
    TComponentObject ReadObject(int Depth)
    {
        if (Depth > MaxComponentDepth)
            Fail(FTok.Line, QStringLiteral("Objects nested deeper than %1 levels").arg(MaxComponentDepth));
        if (!AtObjectStart())
            Fail(FTok.Line, QStringLiteral("'object' expected"));
        TComponentObject O;
        O.Line = FTok.Line;
        Advance();
        // Only the next token tells the two forms apart: object Edit1: TEdit names the control,
        // object TEdit gives just the class.
        QString First = ExpectIdent("Class name");
        if (IsSymbol(':')) {
            Advance();
            O.Name = First;
            O.ClassName = ExpectIdent("Class name");
        } else {
            O.ClassName = First;
        }
        if (IsSymbol('[')) {  // the position of an inherited child
            Advance();
            if (FTok.Kind != TToken::tkInteger)
                Fail(FTok.Line, QStringLiteral("Integer expected"));
            Advance();
            Expect(']');
        }
        for (;;) {
            if (FTok.Kind == TToken::tkEnd)
                Fail(FTok.Line, QStringLiteral("'end' expected"));
            if (IsWord("end")) {
                Advance();
                return O;
            }
            if (AtObjectStart()) {
                // Properties and children may be mixed in the text. Each kind keeps its own order,
                // but how they interleave is lost.
                O.Children.push_back(ReadObject(Depth + 1));
                continue;
            }
            TComponentProperty P;
            P.Line = FTok.Line;
            P.Name = ExpectIdent("Property name");
            Expect('=');
            P.Value = ReadValue(Depth);
            O.Properties.push_back(std::move(P));
        }
    }

    TControlValue ReadValue(int Depth)
    {
        TControlValue V;
        const int Line = FTok.Line;
        switch (FTok.Kind) {
        case TToken::tkInteger:
            V.Kind = TControlValue::cvInteger;
            V.Integer = FTok.Integer;
            Advance();
            return V;
        case TToken::tkFloat:
            V.Kind = TControlValue::cvFloat;
            V.Float = FTok.Float;
            Advance();
            return V;
        case TToken::tkString:
            V.Kind = TControlValue::cvString;
            V.Text = FTok.Text;
            Advance();
            return V;
        case TToken::tkIdent:
            V.Kind = TControlValue::cvIdentifier;
            V.Text = FTok.Text;
            Advance();
            return V;
        case TToken::tkEnd: Fail(Line, QStringLiteral("Value expected"));
        default: break;
        }
        if (IsSymbol('[')) {
            V.Kind = TControlValue::cvSet;
            Advance();
            // [] gives an empty set, and a comma may stand right before the closing bracket. At
            // the end of the text ExpectIdent raises, which ends the loop.
            while (!IsSymbol(']')) {
                V.Items << ExpectIdent("Set element");
                if (IsSymbol(','))
                    Advance();
                else if (!IsSymbol(']'))
                    Fail(FTok.Line, QStringLiteral("']' expected"));
            }
            Advance();
            return V;
        }
        if (IsSymbol('(')) {
            V.Kind = TControlValue::cvList;
            Advance();
            // Entries are separated by blanks alone and kept as text, so (1 'two') gives the items
            // 1 and two.
            while (!IsSymbol(')')) {
                if (FTok.Kind == TToken::tkString || FTok.Kind == TToken::tkIdent)
                    V.Items << FTok.Text;
                else if (FTok.Kind == TToken::tkInteger)
                    V.Items << QString::number(FTok.Integer);
                else if (FTok.Kind == TToken::tkFloat)
                    V.Items << QString::number(FTok.Float);
                else
                    Fail(FTok.Line, QStringLiteral("')' expected"));
                Advance();
            }
            Advance();
            return V;
        }
        if (IsSymbol('{')) {
            // Binary data has no published property to go to here; it is
            // read over and refused when applied.
            V.Kind = TControlValue::cvList;
            // Has to run before Advance: the lexer stands right behind the opening brace, and
            // Advance then loads the token after the closing one.
            FLex.SkipBinary();
            Advance();
            V.Text = QStringLiteral("{binary}");
            return V;
        }
        if (IsSymbol('<')) {
            // A collection counts as a level because its item values recurse into ReadValue, so an
            // object on level 32 cannot hold one.
            if (Depth + 1 > MaxComponentDepth)
                Fail(Line, QStringLiteral("Objects nested deeper than %1 levels").arg(MaxComponentDepth));
            V.Kind = TControlValue::cvList;
            Advance();
            while (!IsSymbol('>')) {
                if (!IsWord("item"))
                    Fail(FTok.Line, QStringLiteral("'item' expected"));
                Advance();
                while (!IsWord("end")) {
                    if (FTok.Kind == TToken::tkEnd)
                        Fail(FTok.Line, QStringLiteral("'end' expected"));
                    ExpectIdent("Property name");
                    Expect('=');
                    // The value is checked for syntax and dropped; the collection comes back as a
                    // list without items.
                    ReadValue(Depth + 1);
                }
                Advance();
            }
            Advance();
            return V;
        }
        Fail(Line, QStringLiteral("Invalid property value"));
    }

    TLexer FLex;
    TToken FTok;
};

// "OnClick = Button1Click": methods of a form that is not there.
bool IsEventEntry(const TComponentProperty& P)
{
    // The third letter must be a capital, so OnClick = Button1Click is an event while Online =
    // True is written as a property.
    return P.Name.size() > 2 && P.Name.startsWith(QLatin1String("On")) && P.Name[2].isUpper()
           && P.Value.Kind == TControlValue::cvIdentifier;
}

// Properties are written before the children are created, so a child finds its parent already set
// up. Children belong to Target through Qt's parent link and are deleted with it.
void Apply(const TComponentObject& O, QWidget* Target)
{
    if (!O.Name.isEmpty())
        Target->setObjectName(O.Name);
    for (const TComponentProperty& P : O.Properties) {
        if (IsEventEntry(P))
            continue;
        // Errors from the property code know no line, so they are raised again with the property's
        // line. One that already names a line passes unchanged and gets no second prefix.
        try {
            WriteControlProperty(Target, P.Name, P.Value);
        } catch (const EComponentTextError&) {
            throw;
        } catch (const Exception& E) {
            Fail(P.Line, E.Message());
        }
    }
    for (const TComponentObject& Child : O.Children) {
        QWidget* W = CreateControlOfClass(Child.ClassName, Target);
        if (!W)
            Fail(Child.Line, QStringLiteral("Class %1 not found").arg(Child.ClassName));
        // CreateControlOfClass returns the widget hidden. Showing it before Apply lets Visible =
        // False in the description have the last word.
        W->setVisible(true);
        Apply(Child, W);
    }
}

}  // namespace

TComponentObject ParseComponentText(const QString& Text)
{
    // The limit counts UTF-8 bytes. The length in UTF-16 units is no larger, so testing it first
    // spares a huge text the conversion. 600000 letters é pass the first test but make 1200000
    // bytes and fail the second.
    if (Text.size() > MaxComponentTextBytes || Text.toUtf8().size() > MaxComponentTextBytes)
        Fail(1, QStringLiteral("Component description larger than %1 bytes").arg(MaxComponentTextBytes));
    return TParser(Text).ReadRoot();
}

// An existing Control must have exactly the class the text names, without regard to case; a
// derived class does not match. Parent matters only when a control is created.
QWidget* ReadControlFromText(const QString& Text, QWidget* Control, QWidget* Parent)
{
    const TComponentObject Root = ParseComponentText(Text);
    // Owns the new widget while Apply runs, so an error deletes it with the children made so far;
    // release then hands it to the caller.
    std::unique_ptr<QWidget> Created;
    if (Control) {
        if (Root.ClassName.compare(QLatin1String(Control->metaObject()->className()), Qt::CaseInsensitive) != 0)
            Fail(Root.Line, QStringLiteral("Class %1 does not match %2")
                                .arg(Root.ClassName, QLatin1String(Control->metaObject()->className())));
    } else {
        Created.reset(CreateControlOfClass(Root.ClassName, Parent));
        if (!Created)
            Fail(Root.Line, QStringLiteral("Class %1 not found").arg(Root.ClassName));
        Control = Created.get();
    }
    Apply(Root, Control);
    return Created ? Created.release() : Control;
}
