/*
 * Supplies two QScintilla lexers for code editors. The Cython one is the Python lexer with a
 * longer keyword list, while the Visual Basic one names a Scintilla lexer and provides its
 * keywords, style names, colours and fonts. Styles without their own setting fall back to the
 * QsciLexer defaults.
 */
#include "platform/ui/lexers.h"

#include <QByteArray>
#include <QColor>
#include <QFont>

TCythonLexer::TCythonLexer(QObject* Parent) : QsciLexerPython(Parent)
{}

const char* TCythonLexer::language() const
{
    return "Cython";
}

const char* TCythonLexer::keywords(int Set) const
{
    if (Set != 1)
        return QsciLexerPython::keywords(Set);
    // The caller receives a bare pointer, so the joined list is static to keep its bytes alive
    // after the return. The blank that opens each literal matters: without it the last word before
    // and the first after would merge into one.
    static const QByteArray Words = QByteArray(QsciLexerPython::keywords(1))
                                    + " cdef cpdef cimport ctypedef cppclass struct union enum extern inline nogil gil"
                                      " readonly public api include fused sizeof DEF IF ELIF ELSE";
    return Words.constData();
}

TVisualBasicLexer::TVisualBasicLexer(QObject* Parent) : QsciLexer(Parent)
{}

const char* TVisualBasicLexer::language() const
{
    return "Visual Basic";
}

const char* TVisualBasicLexer::lexer() const
{
    return "vb";
}

const char* TVisualBasicLexer::keywords(int Set) const
{
    if (Set != 1)
        return nullptr;
    // The words are in lower case because Scintilla's VB lexer lowers the text before looking it
    // up. The literals join into one string, hence their leading blanks.
    return "and as boolean byref byte byval call case class const createobject currency date dim do double each"
           " else elseif empty end eqv erase error exit explicit false for function get global goto if imp in"
           " integer is let like long loop me mod new next not nothing null object on option optional or"
           " preserve private property public randomize redim rem resume select set single static step stop"
           " string sub then to true type until variant wend while with wscript xor";
}

bool TVisualBasicLexer::caseSensitive() const
{
    return false;
}

QString TVisualBasicLexer::description(int Style) const
{
    switch (Style) {
    case Default: return tr("Default");
    case Comment: return tr("Comment");
    case Number: return tr("Number");
    case Keyword: return tr("Keyword");
    case String: return tr("Double-quoted string");
    case Preprocessor: return tr("Pre-processor block");
    case Operator: return tr("Operator");
    case Identifier: return tr("Identifier");
    case Date: return tr("Date");
    case UnclosedString: return tr("Unclosed string");
    // An empty name tells QScintilla that the style number is not used, so a new style needs a
    // case here to show up in style listings.
    default: return QString();
    }
}

QColor TVisualBasicLexer::defaultColor(int Style) const
{
    switch (Style) {
    case Comment: return QColor(0x00, 0x7f, 0x00);
    case Number:
    // Dates share the colour of numbers, and unclosed strings below share that of closed ones.
    case Date: return QColor(0x00, 0x7f, 0x7f);
    case Keyword: return QColor(0x00, 0x00, 0x7f);
    case String:
    case UnclosedString: return QColor(0x7f, 0x00, 0x7f);
    case Preprocessor: return QColor(0x7f, 0x7f, 0x00);
    default: return QsciLexer::defaultColor(Style);
    }
}

QFont TVisualBasicLexer::defaultFont(int Style) const
{
    // Starts from the base font, so family and size follow the QsciLexer default and only slant or
    // weight differs.
    QFont Font = QsciLexer::defaultFont(Style);
    if (Style == Comment)
        Font.setItalic(true);
    else if (Style == Keyword || Style == Operator)
        Font.setBold(true);
    return Font;
}
