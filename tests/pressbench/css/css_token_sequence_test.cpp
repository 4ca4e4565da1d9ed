/*
 * Checks the token cursor and two functions that work on whole token lists, the declaration text
 * and the hash. Inputs come from TokenizeAll, so positions count white space and comments as
 * tokens. A cursor either walks a list owned by the caller, after Init, or its own store, after
 * InitStore.
 */
#include "pressbench/css/css_test_tokens.h"
#include "pressbench/css/css_token_sequence.h"
#include "pressbench/dom/ht_checksums.h"

#include <gtest/gtest.h>

#include <QString>

#include <memory>

TEST(CssColor, SequenceCursor)
{
    TCSSTokens Tokens = TokenizeAll("a /*c*/ f(b (c) d) e");
    TCSSTokenSequence Seq;
    Seq.Init(&Tokens);
    ASSERT_FALSE(Seq.Eof);
    EXPECT_EQ(Seq.T, &Tokens[0]);
    // The comment is passed over along with the white space around it.
    ASSERT_TRUE(Seq.NextNonSpace());
    EXPECT_EQ(Seq.T->CType, ctFunction);
    const qint32 Open = Seq.Position();
    // Three steps from the function token lead to the space after b, inside the outer parentheses.
    // The pair around c must not end the skip, which stops at the third token from the end.
    Seq.Next(3);
    Seq.SkipToCloseParen(Open);
    EXPECT_EQ(Seq.Position(), Tokens.size() - 3);
    EXPECT_FALSE(Seq.Eof);
    // The step would land one past the last token: T becomes null, while Position stays on the
    // last index.
    EXPECT_FALSE(Seq.Next(3));
    EXPECT_TRUE(Seq.Eof);
    EXPECT_EQ(Seq.T, nullptr);
    EXPECT_EQ(Seq.Position(), Tokens.size() - 1);

    // Without a closing parenthesis the cursor passes the end.
    TCSSTokens Open2 = TokenizeAll("f((x)");
    Seq.Init(&Open2);
    Seq.SkipToCloseParen(0);
    EXPECT_TRUE(Seq.Eof);

    TCSSTokenSequence Empty;
    Empty.InitStore(TCSSTokens());
    EXPECT_TRUE(Empty.Eof);
    EXPECT_EQ(Empty.T, nullptr);
    // For an empty list the last index is 0 - 1 = -1.
    EXPECT_EQ(Empty.Position(), -1);
    EXPECT_FALSE(Empty.NextNonSpace());
}

TEST(CssColor, InitStoreKeepsItsTokens)
{
    auto Copy = std::make_unique<TCSSTokenSequence>();
    TCSSTokenSequence Seq;
    {
        TCSSTokenSequence Source;
        Source.InitStore(TokenizeAll("x y"));
        ASSERT_EQ(Source.Count, 3);
        Source.Next(2);
        EXPECT_EQ(Source.T->Name, "y");
        Seq = Source;
        *Copy = TCSSTokenSequence(Source);
    }
    // The copies outlive the source and walk their own reference.
    for (TCSSTokenSequence* S : {&Seq, Copy.get()}) {
        ASSERT_NE(S->T, nullptr);
        EXPECT_EQ(S->T->Name, "y");
        // Each copy must point at its own store; a pointer taken over from Source would dangle
        // once the inner scope ends.
        EXPECT_EQ(S->FPTokens, &S->FOwnTokens);
        // Stepping back from y to x shows that the whole list was copied, not just the rest of it.
        S->Next(-2);
        EXPECT_EQ(S->T->Name, "x");
    }
}

TEST(CssColor, DeclarationText)
{
    struct TRow
    {
        QString Name;
        QString Value;
        bool Important;
        QString Expected;
    };
    // Spacing is compared exactly. A margin of three tokens, with the space between, is quoted as
    // a whole and gets two spaces, while a value that starts with a function stays unquoted.
    const std::vector<TRow> Rows = {
        {"color", "red", false, "color:red;"},
        {"color", "#fff", false, "color: #fff;"},
        {"color", "red", true, "color:red!important;"},
        {"font-family", "\"Times New Roman\"", false, "font-family:'Times New Roman';"},
        {"font-family", "\"Times New Roman\", serif", true, "font-family:'Times New Roman,  serif'!important;"},
        {"background", "url(a b.png) no-repeat", false, "background:url('a b.png')  no-repeat;"},
        {"margin", "1px 2px", false, "margin:'1px  2px';"},
        {"transform", "translate(0,-60%)", false, "transform:translate( 0, -60%);"},
        {"Width", "calc(1px+2px)", false, "Width:calc( 1px + 2px);"},
        {"x", "", false, "x:;"},
    };
    for (const TRow& Row : Rows) {
        SCOPED_TRACE(Row.Value.toStdString());
        EXPECT_EQ(CSSDeclarationText(Row.Name, TokenizeAll(Row.Value), Row.Important), Row.Expected);
    }
}

TEST(CssColor, TokensHash)
{
    // An empty list hashes to 0 and a single token to the checksum of its text.
    EXPECT_EQ(CSSTokensHash(TCSSTokens()), 0u);
    const TCSSTokens Red = TokenizeAll("red");
    EXPECT_EQ(CSSTokensHash(Red), StrCRC32(u"red"));
    // Token texts only: their order and kinds do not count.
    EXPECT_EQ(CSSTokensHash(TokenizeAll("1px solid red")), CSSTokensHash(TokenizeAll("red solid 1px")));
    EXPECT_NE(CSSTokensHash(TokenizeAll("1px solid red")), CSSTokensHash(TokenizeAll("1px solid blue")));
}
