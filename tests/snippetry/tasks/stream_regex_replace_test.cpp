#include "snippetry/tasks/stream_regex_replace.h"

#include "platform/core/errors.h"

#include <QBuffer>

#include <gtest/gtest.h>

namespace {

QByteArray Replaced(const QByteArray& Text, const TReplaceParams& Params)
{
    QBuffer In;
    In.setData(Text);
    In.open(QIODevice::ReadOnly);
    QBuffer Out;
    Out.open(QIODevice::WriteOnly);
    StreamRegExReplace(In, Out, Params);
    return Out.data();
}

TReplaceParams WithProc(const QByteArray& Pattern, TReplaceProc Proc)
{
    TReplaceParams Params;
    Params.RegExp = Pattern;
    Params.ReplaceProc = std::move(Proc);
    return Params;
}

}  // namespace

TEST(StreamRegexReplace, WithoutProcedureMatchesAreDropped)
{
    TReplaceParams Params;
    Params.RegExp = "b+";
    EXPECT_EQ(Replaced("abbcBd", Params), "acd") << "letter case ignored by default";
    Params.IgnoreCase = false;
    EXPECT_EQ(Replaced("abbcBd", Params), "acBd");
    EXPECT_EQ(Replaced("", Params), "");
}

TEST(StreamRegexReplace, ProcedureDecidesTextAndResumePosition)
{
    // unchanged ByteStart and no text: the match stays
    EXPECT_EQ(Replaced("a1b22c", WithProc("\\d+", [](TReplaceInfo&, QByteArray&) {})), "a1b22c");
    // text and a ByteStart past the match
    const auto Numbers = [](TReplaceInfo& Info, QByteArray& New) {
        New = "<" + QByteArray::number(Info.ByteStart) + "," + QByteArray::number(Info.ByteLength) + ">";
        Info.ByteStart += Info.ByteLength;
    };
    EXPECT_EQ(Replaced("a1b22c", WithProc("\\d+", Numbers)), "a<1,1>b<3,2>c");
    // a procedure that also takes the byte after the match
    const auto Greedy = [](TReplaceInfo& Info, QByteArray& New) {
        New = "#";
        Info.ByteStart += Info.ByteLength + 1;
    };
    EXPECT_EQ(Replaced("x1;y2;z3", WithProc("\\d", Greedy)), "x#y#z#");
    // empty matches do not stall the scan
    EXPECT_EQ(Replaced("ab", WithProc("x*",
                                      [](TReplaceInfo& Info, QByteArray& New) {
                                          New = "-";
                                          Info.ByteStart += Info.ByteLength;
                                      })),
              "-a-b-");
}

TEST(StreamRegexReplace, DataImageTextIsQuotedUnlessAfterAQuote)
{
    const auto Image = [](TReplaceInfo& Info, QByteArray& New) {
        New = "data:image/png;base64,AAAA";
        Info.ByteStart += Info.ByteLength;
    };
    const TReplaceParams Params = WithProc("PIC", Image);
    EXPECT_EQ(Replaced("src=PIC>", Params), "src=\"data:image/png;base64,AAAA\">");
    EXPECT_EQ(Replaced("src=\"PIC\">", Params), "src=\"data:image/png;base64,AAAA\">");
    EXPECT_EQ(Replaced("src='PIC'>", Params), "src='data:image/png;base64,AAAA'>");
    EXPECT_EQ(Replaced("PIC", Params), "\"data:image/png;base64,AAAA\"");
}

TEST(StreamRegexReplace, BytesAreMatchedOneByOne)
{
    TReplaceParams Params = WithProc("\\xe2[\\x20-\\xff]{2}", [](TReplaceInfo& Info, QByteArray& New) {
        New = "E";
        Info.ByteStart += Info.ByteLength;
    });
    EXPECT_EQ(Replaced("a\xE2\x82\xAC b \xFF", Params), "aE b \xFF");
    Params.RegExp = "(";
    EXPECT_THROW(Replaced("a", Params), Exception);
}
