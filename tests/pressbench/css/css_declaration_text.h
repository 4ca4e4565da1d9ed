#pragma once
// Declarations for tests made from "name: value [!important]" texts, and
// the compiled results as "name=token token ..." lines.

#include "pressbench/css/css_declaration.h"
#include "pressbench/css/css_section.h"
#include "pressbench/css/css_tokenizer.h"

#include <QString>
#include <QStringList>

namespace csstest {

// The name before the first ":" and the value's tokens without white space
// and comments; "!" followed by "important" marks the declaration important.
inline TCSSValue DeclarationFromText(const QString& Text)
{
    TCSSValue V;
    const qsizetype Colon = Text.indexOf(u':');
    V.NameToken.CType = ctIdent;
    V.NameToken.Name = Text.left(Colon < 0 ? Text.size() : Colon).trimmed();
    if (Colon < 0)
        return V;
    TCSSTokenizer Tokenizer(Text.mid(Colon + 1), true);
    bool Bang = false;
    while (Tokenizer.NextToken() || !Tokenizer.Eof) {
        const TCSSToken& T = Tokenizer.Token;
        if (T.CType == ctSpace || T.CType == ctComment || T.CType == ctUnknown)
            continue;
        if (Bang && T.CType == ctIdent && T.Name.compare(u"important", Qt::CaseInsensitive) == 0) {
            V.Important = true;
        } else if (T.CType == ctDelimiter && T.Name == u"!") {
            Bang = true;
            continue;
        } else {
            V.Tokens.push_back(T);
        }
        Bang = false;
    }
    return V;
}

inline QString TokensText(const TCSSTokens& Tokens)
{
    QStringList Parts;
    for (const TCSSToken& T : Tokens)
        Parts << T.Name;
    return Parts.join(u' ');
}

// CompileValue and, when it keeps the declaration, CompileValueInto.
inline QStringList Expand(const QString& Text, TCSSSection* Section = nullptr)
{
    TCSSValue V = DeclarationFromText(Text);
    V.Section = Section;
    QStringList Lines;
    if (!CompileValue(V, Section))
        return Lines;
    TCSSValues Output;
    TCSSSection::CompileValueInto(V, Output, Section);
    for (const TCSSValue& Out : Output)
        Lines << Out.Name + u'=' + TokensText(Out.Tokens);
    return Lines;
}

}  // namespace csstest
