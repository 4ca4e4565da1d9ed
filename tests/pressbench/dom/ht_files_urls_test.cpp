#include "pressbench/dom/ht_files_urls.h"

#include "platform/core/errors.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

namespace {

class HtFilesUrls : public testing::Test
{
protected:
    QString Path(const QString& Name) const { return FDir.filePath(Name); }

    QString WriteBytes(const QString& Name, const QByteArray& Bytes) const
    {
        QFile F(Path(Name));
        EXPECT_TRUE(F.open(QIODevice::WriteOnly));
        F.write(Bytes);
        return Path(Name);
    }

    QTemporaryDir FDir;
};

}  // namespace

TEST_F(HtFilesUrls, LoadTextFileDecidesTheEncodingFromTheStart)
{
    struct Case
    {
        const char* Name;
        QByteArray Bytes;
        QString Text;
    };
    const std::vector<Case> Cases = {
        {"le-bom", QByteArray("\xFF\xFEh\0i\0", 6), "hi"},
        {"be-bom", QByteArray("\xFE\xFF\0h\0i", 6), "hi"},
        {"le-no-bom", QByteArray("h\0i\0", 4), "hi"},    // ASCII first character
        {"le-odd", QByteArray("\xFF\xFEh\0x", 5), "h"},  // odd final byte ignored
        {"utf8-bom", QByteArray("\xEF\xBB\xBFh\xC3\xA9llo"), QString::fromUtf16(u"h\u00E9llo")},
        {"utf8-bad",
         QByteArray("\xEF\xBB\xBF"
                    "ab\xC3\x28"),
         ""},  // malformed: empty result
        {"plain", QByteArray("plain \xC3\xA9"), QString::fromUtf16(u"plain \u00E9")},
        {"one-byte", QByteArray("A"), "A"},
        {"empty", QByteArray(), ""},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        EXPECT_EQ(LoadTextFile(WriteBytes(C.Name, C.Bytes)), C.Text);
    }
}

TEST_F(HtFilesUrls, MissingFilesRaiseTheOpenError)
{
    EXPECT_THROW(LoadTextFile(Path("missing.txt")), EFOpenError);
    EXPECT_THROW(LoadFileAsRaw(Path("missing.txt")), EFOpenError);
    EXPECT_THROW(SaveRawToFile("x", Path("no/such/folder/x.txt")), EFCreateError);
}

TEST_F(HtFilesUrls, SavedFilesReadBack)
{
    const QString Text = QString::fromUtf16(u"caf\u00E9 \u20AC\U0001F600");
    SaveStringToFileUTF16(Text, Path("u16.txt"));
    EXPECT_TRUE(LoadFileAsRaw(Path("u16.txt")).startsWith("\xFF\xFE"));
    EXPECT_EQ(LoadFileAsRaw(Path("u16.txt")).size(), 2 + 2 * Text.size());
    EXPECT_EQ(LoadTextFile(Path("u16.txt")), Text);

    SaveAnsiToFile(Text, Path("ansi.txt"));
    EXPECT_EQ(LoadFileAsRaw(Path("ansi.txt")), Text.toUtf8());  // no mark
    EXPECT_EQ(LoadTextFile(Path("ansi.txt")), Text);

    // An existing file is replaced, not overwritten in place.
    SaveRawToFile(QByteArray(100, 'x'), Path("raw.bin"));
    SaveRawToFile(QByteArray("\x00\x01\xFF", 3), Path("raw.bin"));
    EXPECT_EQ(LoadFileAsRaw(Path("raw.bin")), QByteArray("\x00\x01\xFF", 3));
}

TEST_F(HtFilesUrls, UrlSchemes)
{
    struct Case
    {
        QString S;
        bool Scheme;
    };
    const std::vector<Case> Cases = {
        {"http://x", true},
        {"mailto:a@b", true},
        {"h+.-1:", true},
        // a drive letter counts as a scheme
        {"c:\\dir", true},
        {"a:", true},
        {"a", false},
        {":", false},
        {"1http:", false},
        {"ht tp:", false},
        {"abc", false},
        {"/x:y", false},
        {"", false},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.S.toStdString());
        EXPECT_EQ(HasURLScheme(C.S), C.Scheme);
    }
}

TEST_F(HtFilesUrls, CombineURL)
{
    struct Case
    {
        QString Base, Ref, Result;
    };
    const QString Page = "http://A/dir/page.html";
    const std::vector<Case> Cases = {
        {Page, "img/a.png", "http://A/dir/img/a.png"},
        {Page, "/x.css", "http://A/x.css"},
        {Page, "//B/y.js", "http://B/y.js"},
        {Page, "https://C/z", "https://C/z"},    // a reference with a scheme
        {Page, "//http.host/q", "http.host/q"},  // already starts with "http"
        {"https://A/b/c", "/r", "https://A/r"},
        {"http://A", "/x", "http://A/x"},  // no path in the base
        {"c:\\dir\\page.htm", "a.css", "c:\\dir\\a.css"},
        {"dir/page", "a", "dir/a"},
        {"noslash", "a.css", "a.css"},
        {"page.htm", "/x", "/x"},  // base without a scheme
        {"file:/c/page.htm", "/x", "file:/x"},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE((C.Base + " + " + C.Ref).toStdString());
        EXPECT_EQ(CombineURL(C.Base, C.Ref), C.Result);
    }
}

TEST_F(HtFilesUrls, MarkupDetection)
{
    struct Case
    {
        QString S;
        bool NotMarkup;
    };
    const std::vector<Case> Cases = {
        {QString::fromUtf16(u"\uFEFF<!DOCTYPE html>"), false},
        {"  \r\n<HTML>", false},
        {"<?xml version=\"1.0\"?>", false},
        {"<Body>", false},
        {"<head>", false},
        {"body { color: red }", true},
        {"<style>", true},
        {"<!-- comment -->", true},
        {"", true},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.S.toStdString());
        EXPECT_EQ(IsNotMarkupText(C.S), C.NotMarkup);
    }
}

TEST_F(HtFilesUrls, FormUrlEncoding)
{
    struct Case
    {
        QString Plain, Encoded;
    };
    const std::vector<Case> Cases = {
        {" &", "+%26"},
        {QString::fromUtf16(u"\u00E9"), "%c3%a9"},
        {"AZaz09-_.!*~\\()", "AZaz09-_.!*~\\()"},
        {"a/b?c=d", "a%2fb%3fc%3dd"},
        {"100%", "100%25"},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Plain.toStdString());
        EXPECT_EQ(EncodeFormURL(C.Plain), C.Encoded);
        EXPECT_EQ(DecodeFormURL(C.Encoded), C.Plain);
    }
    // Each code unit on its own: a surrogate becomes three bytes.
    EXPECT_EQ(EncodeFormURL(QString::fromUtf16(u"\U0001F600")), "%ed%a0%bd%ed%b8%80");
}

TEST_F(HtFilesUrls, FormUrlDecoding)
{
    struct Case
    {
        QString Encoded, Form, Percent;
    };
    const std::vector<Case> Cases = {
        {"%41%2b+", "A+ ", "A++"},
        {"%%", "%", "%"},
        {"a%", "a", "a"},  // a final "%" ends the output
        {"%C3%A9", QString::fromUtf16(u"\u00E9"), QString::fromUtf16(u"\u00E9")},
        {"%ff", "", ""},           // not UTF-8: empty
        {"%zz1", "%zz1", "%zz1"},  // not hexadecimal: kept as written
        {"a+b", "a b", "a+b"},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Encoded.toStdString());
        EXPECT_EQ(DecodeFormURL(C.Encoded), C.Form);
        EXPECT_EQ(DecodeURLPercent(C.Encoded), C.Percent);
    }
}
