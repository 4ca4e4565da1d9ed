#pragma once
// Highlighters that Scintilla has lexers for but QScintilla no class:
// Cython (the Python lexer with Cython's keywords added) and Visual Basic
// (Scintilla's "vb" lexer).

#include <Qsci/qscilexer.h>
#include <Qsci/qscilexerpython.h>

class TCythonLexer : public QsciLexerPython
{
    Q_OBJECT

public:
    explicit TCythonLexer(QObject* Parent = nullptr);
    const char* language() const override;
    // Set 1: the Python keywords and Cython's own.
    const char* keywords(int Set) const override;
};

class TVisualBasicLexer : public QsciLexer
{
    Q_OBJECT

public:
    // The styles of Scintilla's "vb" lexer that this class describes.
    enum
    {
        Default = 0,
        Comment = 1,
        Number = 2,
        Keyword = 3,
        String = 4,
        Preprocessor = 5,
        Operator = 6,
        Identifier = 7,
        Date = 8,
        UnclosedString = 9,
    };

    explicit TVisualBasicLexer(QObject* Parent = nullptr);
    const char* language() const override;
    const char* lexer() const override;
    // Set 1: the keywords, lower case (the lexer compares them lowered).
    const char* keywords(int Set) const override;
    bool caseSensitive() const override;
    QString description(int Style) const override;
    QColor defaultColor(int Style) const override;
    QFont defaultFont(int Style) const override;
};
