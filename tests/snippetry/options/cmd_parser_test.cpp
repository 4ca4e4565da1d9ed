/*
 * Runs command lines through TCmdParser and compares the resulting lines, then exercises TToken,
 * the cursor class for walking through text. The parser gets its key list and command line up
 * front, and Execute() must run before Params() and UnknowParams() are read. In TToken the
 * position N counts from 1 and is L + 1 at the end. Its Skip methods move the cursor and return
 * the piece passed, the Copy methods also append to Dest, and the Prior methods go backwards. The
 * token tests are sequences, so each expectation depends on the cursor left by the one before.
 */
#include "snippetry/options/cmd_parser.h"

#include <gtest/gtest.h>

namespace {

// A key listed with a leading "-" is a switch and takes no value, so its line ends in "=". The
// others take the next argument. "-kfs:off" is listed beside "-kfs" and must match as a whole.
// "list" and "l" name a file of sources and use up a source number: after "-list files.txt" the
// next source is %2, whereas after "-c jpg" it is still %1.
const QStringList Keys = {"c", "d", "key", "-r", "-kfs", "-kfs:off", "-kfs:on", "list", "l", "o"};

struct TParseCase
{
    const char* Cmd;
    QStringList Params;
    // In the cases below this counts the sources and list keys that come before the first other
    // key matched in full: "a.pdf -l files.txt b.pdf" gives 3, "-c jpg a.pdf" gives 0. An empty
    // command line gives -1, while a lone program name gives 0.
    int UnknowParams;
};

TEST(CmdParser, CommandLinesGiveTheirLines)
{
    // A backslash before a closing quote is an ordinary character, so "C:\out dir\" keeps it and
    // still ends there. A value may begin with one dash, as in "-key -5", but "--5" arrives as 5.
    // A quoted value keeps its dashes. An empty quoted argument yields no line and uses up no
    // number.
    const std::vector<TParseCase> Cases = {
        {R"(prog.exe a.pdf "C:\out dir\" -c jpg)", {"%1=a.pdf", R"(%2=C:\out dir\)", "c=jpg"}, 2},
        {"prog.exe -c jpg a.pdf", {"c=jpg", "%1=a.pdf"}, 0},
        {"prog.exe -cjpg a.pdf", {"c=jpg", "%1=a.pdf"}, 1},  // a key found by prefix keeps counting
        {"prog.exe /c jpg a.pdf", {"c=jpg", "%1=a.pdf"}, 0},
        {"prog.exe --c jpg a.pdf", {"c=jpg", "%1=a.pdf"}, 0},
        {"prog.exe -C jpg", {"C=jpg"}, 0},                      // keys match in any case, lines keep the case typed
        {"prog.exe \u2013c jpg", {"%1=\u2013c", "%2=jpg"}, 2},  // an en dash is no key marker
        {"prog.exe -d 2019-01-02", {"d=2019-01-02"}, 0},
        {"prog.exe -key -5", {"key=-5"}, 0},
        {"prog.exe -key --5", {"key=5"}, 0},
        {"prog.exe -kfs:off", {"-kfs:off="}, 0},
        {"prog.exe a.pdf -c", {"%1=a.pdf", "c="}, 1},
        {"prog.exe -c \"my value\" a.pdf", {"c=my value", "%1=a.pdf"}, 0},
        {"prog.exe -c \"-x-\"", {"c=-x-"}, 0},
        {"prog.exe a.pdf -zzz", {"%1=a.pdf-zzz"}, 1},  // once a line exists, unknown pieces join it
        {"prog.exe /c jpg -yy", {"c=jpg-yy"}, 0},
        {"prog.exe -list files.txt b.pdf -c jpg", {"list=files.txt", "%2=b.pdf", "c=jpg"}, 2},
        {"prog.exe a.pdf -l files.txt b.pdf", {"%1=a.pdf", "l=files.txt", "%3=b.pdf"}, 3},
        {"prog.exe \"\" b.pdf", {"%1=b.pdf"}, 1},
        {"\"/opt/my app/prog\" a.pdf", {"%1=a.pdf"}, 1},
        // Absolute paths begin with "/" and stay sources.
        {"/usr/bin/prog /home/u/a.pdf -c jpg", {"%1=/home/u/a.pdf", "c=jpg"}, 1},
        {"prog /tmp /c jpg", {"%1=/tmp", "c=jpg"}, 1},
        // The blanks after a switch belong to the next argument.
        {R"(prog.exe -r -c jpg "C:\my dir\x.pdf")", {"-r=", "c=jpg", R"(%1=C:\my dir\x.pdf)"}, 0},
        {"prog.exe a.pdf -r \"b c.pdf\"", {"%1=a.pdf", "-r=", "%2=b c.pdf"}, 1},
        {"prog.exe", {}, 0},
        {"", {}, -1},
    };
    for (const TParseCase& Case : Cases) {
        // A parser holds one command line, so each case gets its own. The text is read as UTF-8
        // because one case contains an en dash.
        TCmdParser Parser(Keys, QString::fromUtf8(Case.Cmd));
        Parser.Execute();
        EXPECT_EQ(Parser.Params(), Case.Params) << Case.Cmd << "\n  got: " << Parser.Params().join(" | ").toStdString();
        EXPECT_EQ(Parser.UnknowParams(), Case.UnknowParams) << Case.Cmd;
    }
}

TEST(CmdParser, LeadingUnknownKeyRaises)
{
    // Here the unknown key comes first, so there is no earlier line for it to join, as there is in
    // "a.pdf -zzz". The message names the key without its dash.
    TCmdParser Parser(Keys, QStringLiteral("prog.exe -zzz a.pdf"));
    try {
        Parser.Execute();
        // Reached when Execute() returns normally. Without it, a missing exception would let the
        // test pass.
        ADD_FAILURE() << "no error";
    } catch (const EInvalidParam& E) {
        EXPECT_EQ(E.Message(), QStringLiteral("Unknown param zzz"));
    }
}

TEST(CmdParser, TokenSkipsAndCopies)
{
    // Positions in this text: two blanks at 1 and 2, alpha at 3 to 7, beta at 9 to 12, the tab at
    // 13 and gamma at 14 to 18. That is where the 13 below comes from.
    TToken Token(QStringLiteral("  alpha beta\tgamma"), TSysCharSet{' ', '\t'});
    EXPECT_EQ(Token.SkipBlanks(), QStringLiteral("  "));
    EXPECT_EQ(Token.CopyToken(), QStringLiteral("alpha"));
    EXPECT_EQ(Token.SkipWord(), QStringLiteral("beta"));
    EXPECT_EQ(Token.N, 13);
    EXPECT_EQ(Token.CopyBlanks(), QStringLiteral("\t"));
    // Dest holds the two copied pieces. "beta" was skipped, so it is missing between them.
    EXPECT_EQ(Token.Dest, QStringLiteral("alpha\t"));
    Token.Prior();
    EXPECT_EQ(Token.N, 13) << "back to before the last skip";
    Token.SkipToEOF();
    EXPECT_TRUE(Token.Eof());
    EXPECT_FALSE(Token.Bof());
    EXPECT_TRUE(Token.CurrentChar().isNull());
    EXPECT_EQ(Token.SkipSymbol(3), QString()) << "nothing at the end";
    EXPECT_EQ(Token.N, Token.L + 1);

    // A new source also empties Dest.
    Token.SetSource(QStringLiteral("-12.5kg"));
    EXPECT_EQ(Token.Dest, QString());
    // A sign and a decimal point belong to the number, so the walk stops at "k".
    EXPECT_EQ(Token.SkipDigit(), QStringLiteral("-12.5"));
    EXPECT_EQ(Token.SkipSymbol(1), QStringLiteral("k"));
    // Appends the given prefix and the piece skipped last to Dest, but returns the piece alone.
    EXPECT_EQ(Token.CopyLast(QStringLiteral(">")), QStringLiteral("k"));
    EXPECT_EQ(Token.Dest, QStringLiteral(">k"));
    EXPECT_EQ(Token.SkipChar(), u'g');

    Token.SetSource(QStringLiteral("- \"x y\""));
    // The quote is itself a blank here, so without the break symbol the walk could run over
    // several of them. Stopping after the first one puts the cursor on "x".
    Token.Blanks = TSysCharSet{' ', '"', '-'};
    EXPECT_EQ(Token.SkipBlanks(u'"'), QStringLiteral("- \"")) << "stops right after the break symbol";
    EXPECT_EQ(Token.SkipToken(), QStringLiteral("x"));
}

TEST(CmdParser, TokenSearches)
{
    TToken Token(QStringLiteral("one<b>Two</B>\r\nline 2\r\nlast"), TSysCharSet{' '});
    bool Found = false;
    // The flag decides whether the token is passed too. With false the cursor stops on "<", so the
    // next search for the same token finds it right there and returns just "<b>".
    EXPECT_EQ(Token.SkipToToken(QStringLiteral("<b>"), false, Found), QStringLiteral("one"));
    EXPECT_TRUE(Found);
    EXPECT_EQ(Token.CurrentChar(), u'<');
    EXPECT_EQ(Token.SkipToToken(QStringLiteral("<b>"), true), QStringLiteral("<b>"));
    // The piece returned keeps the spelling of the source, not of the search text.
    EXPECT_EQ(Token.SkipToTokenInsensitive(QStringLiteral("</b>"), true), QStringLiteral("Two</B>"));
    EXPECT_EQ(Token.CopyToEOL(), QString()) << "the line break right at the cursor";
    EXPECT_EQ(Token.SkipToEOL(), QStringLiteral("line 2"));
    EXPECT_EQ(Token.SkipToEOL(), QStringLiteral("last")) << "without a further break, the rest";
    EXPECT_TRUE(Token.Eof());

    Token.First();
    // A token that isn't found takes the whole rest and leaves the cursor at the end, so the
    // caller needs Found to tell this from a hit.
    EXPECT_EQ(Token.SkipToToken(QStringLiteral("missing"), true, Found), Token.Source());
    EXPECT_FALSE(Found);
    EXPECT_TRUE(Token.Eof());
}

TEST(CmdParser, TokenLooksBackwards)
{
    TToken Token(QStringLiteral("a<b>c<d>e"), TSysCharSet{' '});
    Token.Last();
    // The two "<" are at 2 and 6. With true the cursor lands on the token, at 6. With false it
    // lands just behind it: the search from 6 finds the one at 2 and stops at 3. A failed search
    // leaves the cursor alone.
    EXPECT_TRUE(Token.PriorToToken(QStringLiteral("<"), true));
    EXPECT_EQ(Token.N, 6);
    EXPECT_TRUE(Token.PriorToToken(QStringLiteral("<"), false));
    EXPECT_EQ(Token.N, 3) << "the token must end before the cursor";
    EXPECT_FALSE(Token.PriorToToken(QStringLiteral("x"), false));
    EXPECT_EQ(Token.N, 3);

    Token.SetSource(QStringLiteral("abc def"));
    Token.N = 7;
    // The word includes the character under the cursor, and the cursor ends just before the word:
    // on the blank at 4 for "def", and at 0, ahead of the first character, for "abc".
    EXPECT_EQ(Token.PriorToken(), QStringLiteral("def"));
    EXPECT_EQ(Token.N, 4);
    Token.N = 3;
    EXPECT_EQ(Token.PriorToken(), QStringLiteral("abc"));
    EXPECT_EQ(Token.N, 0);
}

TEST(CmdParser, TokenSkipsHtmlTags)
{
    TToken Token(QStringLiteral("  <p class=\"x\"> <b>text"), TSysCharSet{' '});
    // Blanks between and before tags are passed along with them, so the cursor stops at the first
    // real text.
    Token.SkipHTMLTags();
    EXPECT_EQ(Token.SkipToEOF(), QStringLiteral("text"));

    Token.SetSource(QStringLiteral("<open and no end"));
    Token.SkipHTMLTags();
    EXPECT_TRUE(Token.Eof()) << "an unclosed tag ends the walk";
}

}  // namespace
