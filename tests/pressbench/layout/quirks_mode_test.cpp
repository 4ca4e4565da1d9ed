#include "pressbench/layout/document.h"
#include "pressbench/layout/quirks_mode.h"

#include "style_test_document.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <set>

TEST(QuirksMode, PrologueEdgeCases)
{
    struct TCase
    {
        const char* Name;
        const char16_t* Text;
        bool Found;
        bool Quirks;
    };
    const TCase Cases[] = {
        {"Empty", u"", false, true},
        {"NoDoctype", u"<p>text", false, true},
        {"Html5", u"<!DOCTYPE html><p>", true, false},
        {"Html5LowerCase", u"<!doctype HTML>", true, false},
        {"AfterBomCommentsAndSpace", u"\uFEFF \n<!-- a -- b --><!---->\t<!-- x --!><!doctype html>", true, false},
        {"AfterProcessingInstruction", u"<?xml version=\"1.0\"?>\n<!DOCTYPE html>", true, false},
        {"Html401Strict", u"<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\">", true, false},
        {"Html401Transitional", u"<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">", true, true},
        {"Html401TransitionalWithSystem",
         u"<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\" "
         u"\"http://www.w3.org/TR/html4/loose.dtd\">",
         true, true},
        {"XhtmlStrict",
         u"<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Strict//EN\" "
         u"\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-strict.dtd\">",
         true, false},
        {"XhtmlTransitional",
         u"<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\" "
         u"\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd\">",
         true, true},
        {"SystemOnly", u"<!DOCTYPE html SYSTEM \"about:legacy-compat\">", true, false},
        {"UnterminatedPublicId", u"<!DOCTYPE html PUBLIC \"-//W3C//DTD HTML 4.01//EN>", true, true},
        {"OtherName", u"<!DOCTYPE svg>", true, true},
        {"ElementFirst", u"<html><!DOCTYPE html>", false, true},
        {"UnterminatedComment", u"<!-- never ends <!DOCTYPE html>", false, true},
        {"UnterminatedDirective", u"<!DOCTYPE html", false, true},
        {"IbmSystemId", u"<!DOCTYPE html SYSTEM \"http://www.IBM.com/data/dtd/v11/ibmxhtml1-transitional.dtd\">", true,
         true},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        QString Doctype;
        EXPECT_EQ(FindDoctype(QStringView(C.Text), Doctype), C.Found);
        EXPECT_EQ(Doctype.isEmpty(), !C.Found);
        EXPECT_EQ(IsQuirksDocument(QStringView(C.Text)), C.Quirks);
    }
}

TEST(QuirksMode, AsciiComparisons)
{
    EXPECT_TRUE(SameTextAscii(u"DocType", u"DOCTYPE"));
    EXPECT_FALSE(SameTextAscii(u"DOCTYPE", u"DOCTYP"));
    // Only a-z fold: the Kelvin sign and dotless i are other letters.
    EXPECT_FALSE(SameTextAscii(u"\u212A", u"K"));
    EXPECT_FALSE(SameTextAscii(u"\u0131", u"I"));
    EXPECT_TRUE(StartsTextAscii(u"public", u"PUBLIC \"x\""));
    EXPECT_FALSE(StartsTextAscii(u"public", u"PUB"));
}

TEST(QuirksMode, DocumentSettings)
{
    struct TSetting
    {
        THtQuirksMode Selector;
        const char16_t* Html;
        bool LineBoxQuirks;
        bool NoDoctypeSeen;
        bool QuirksMode;
    };
    const TSetting Settings[] = {
        {qmAuto, u"<!DOCTYPE html><p>x", false, false, false},
        {qmAuto, u"<p>x", true, true, true},
        {qmAuto, u"<!DOCTYPE html PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\"><p>x", true, false, false},
        {qmQuirks, u"<!DOCTYPE html><p>x", true, true, true},
        {qmDocType, u"<p>x", false, false, false},
    };
    for (const TSetting& S : Settings) {
        auto Doc = StyledDocument(QString(), QString::fromUtf16(S.Html),
                                  [&S](THtDocument& D) { D.SetQuirksModeSelector(S.Selector); });
        const std::string Where = QString::fromUtf16(S.Html).toStdString() + " mode " + std::to_string(S.Selector);
        EXPECT_EQ(Doc->LineBoxQuirks, S.LineBoxQuirks) << Where;
        EXPECT_EQ(Doc->NoDoctypeSeen, S.NoDoctypeSeen) << Where;
        EXPECT_EQ(Doc->IsQuirksMode(), S.QuirksMode) << Where;
    }
}

namespace {

// Public identifiers of every list the decision reads, and a few that are
// in none.
const char* const PublicIds[] = {
    "+//Silmaril//dtd html Pro v0r11 19970101//EN",
    "-//AS//DTD HTML 3.0 asWedit + extensions//EN",
    "-//AdvaSoft Ltd//DTD HTML 3.0 asWedit + extensions//EN",
    "-//IETF//DTD HTML 2.0 Level 1//EN",
    "-//IETF//DTD HTML 2.0 Level 2//EN",
    "-//IETF//DTD HTML 2.0 Strict Level 1//EN",
    "-//IETF//DTD HTML 2.0 Strict Level 2//EN",
    "-//IETF//DTD HTML 2.0 Strict//EN",
    "-//IETF//DTD HTML 2.0//EN",
    "-//IETF//DTD HTML 2.1E//EN",
    "-//IETF//DTD HTML 3.0//EN",
    "-//IETF//DTD HTML 3.2 Final//EN",
    "-//IETF//DTD HTML 3.2//EN",
    "-//IETF//DTD HTML 3//EN",
    "-//IETF//DTD HTML Level 0//EN",
    "-//IETF//DTD HTML Level 1//EN",
    "-//IETF//DTD HTML Level 2//EN",
    "-//IETF//DTD HTML Level 3//EN",
    "-//IETF//DTD HTML Strict Level 0//EN",
    "-//IETF//DTD HTML Strict Level 1//EN",
    "-//IETF//DTD HTML Strict Level 2//EN",
    "-//IETF//DTD HTML Strict Level 3//EN",
    "-//IETF//DTD HTML Strict//EN",
    "-//IETF//DTD HTML//EN",
    "-//Metrius//DTD Metrius Presentational//EN",
    "-//Microsoft//DTD Internet Explorer 2.0 HTML Strict//EN",
    "-//Microsoft//DTD Internet Explorer 2.0 HTML//EN",
    "-//Microsoft//DTD Internet Explorer 2.0 Tables//EN",
    "-//Microsoft//DTD Internet Explorer 3.0 HTML Strict//EN",
    "-//Microsoft//DTD Internet Explorer 3.0 HTML//EN",
    "-//Microsoft//DTD Internet Explorer 3.0 Tables//EN",
    "-//Netscape Comm. Corp.//DTD HTML//EN",
    "-//Netscape Comm. Corp.//DTD Strict HTML//EN",
    "-//O'Reilly and Associates//DTD HTML 2.0//EN",
    "-//O'Reilly and Associates//DTD HTML Extended 1.0//EN",
    "-//O'Reilly and Associates//DTD HTML Extended Relaxed 1.0//EN",
    "-//SQ//DTD HTML 2.0 HoTMetaL + extensions//EN",
    "-//SoftQuad Software//DTD HoTMetaL PRO 6.0::19990601::extensions to HTML 4.0//EN",
    "-//SoftQuad//DTD HoTMetaL PRO 4.0::19971010::extensions to HTML 4.0//EN",
    "-//Spyglass//DTD HTML 2.0 Extended//EN",
    "-//Sun Microsystems Corp.//DTD HotJava HTML//EN",
    "-//Sun Microsystems Corp.//DTD HotJava Strict HTML//EN",
    "-//W3C//DTD HTML 3 1995-03-24//EN",
    "-//W3C//DTD HTML 3.2 Draft//EN",
    "-//W3C//DTD HTML 3.2 Final//EN",
    "-//W3C//DTD HTML 3.2//EN",
    "-//W3C//DTD HTML 3.2S Draft//EN",
    "-//W3C//DTD HTML 4.0 Frameset//EN",
    "-//W3C//DTD HTML 4.0 Transitional//EN",
    "-//W3C//DTD HTML Experimental 19960712//EN",
    "-//W3C//DTD HTML Experimental 970421//EN",
    "-//W3C//DTD W3 HTML//EN",
    "-//W3O//DTD W3 HTML 3.0//EN",
    "-//WebTechs//DTD Mozilla HTML 2.0//EN",
    "-//WebTechs//DTD Mozilla HTML//EN",
    "-//W3O//DTD W3 HTML Strict 3.0//EN//",
    "-/W3C/DTD HTML 4.0 Transitional/EN",
    "HTML",
    "-//W3C//DTD HTML 4.01 Frameset//EN",
    "-//W3C//DTD HTML 4.01 Transitional//EN",
    "-//W3C//DTD XHTML 1.0 Frameset//EN",
    "-//W3C//DTD XHTML 1.0 Transitional//EN",
    "-//W3C//DTD HTML 4.01//EN",
    "-//W3C//DTD XHTML 1.0 Strict//EN",
    "-//W3C//DTD XHTML 1.1//EN",
    "-//W3C//DTD HTML 4.0//EN",
};

// Where the raw-text scan and a full tokenizer part ways on purpose: the
// scan ignores what follows the identifiers and stops at the first ">".
const std::set<std::string> KnownDifferences = {
    "<!DOCTYPE html PUBLIC \"-//W3C//DTD HTML 4.01//EN\" junk>",
    "<!doctype HTML public '-//o'reilly and associates//dtd html 2.0//en'>",
    "<!doctype HTML public '-//o'reilly and associates//dtd html extended 1.0//en'>",
    "<!doctype HTML public '-//o'reilly and associates//dtd html extended relaxed 1.0//en'>",
};

QStringList MadeDoctypes()
{
    QStringList Texts;
    for (const char* Id : PublicIds) {
        const QString P = QString::fromLatin1(Id);
        Texts << QStringLiteral("<!DOCTYPE html PUBLIC \"%1\">").arg(P);
        Texts << QStringLiteral("<!DOCTYPE html PUBLIC \"%1\" \"http://example.com/x.dtd\">").arg(P);
        Texts << QStringLiteral("<!doctype HTML public '%1'>").arg(P.toLower());
    }
    Texts << QStringLiteral("<!DOCTYPE html>") << QStringLiteral("<!doctype html >")
          << QStringLiteral("<!DOCTYPE html SYSTEM \"about:legacy-compat\">")
          << QStringLiteral("<!DOCTYPE html SYSTEM \"http://www.ibm.com/data/dtd/v11/ibmxhtml1-transitional.dtd\">")
          << QStringLiteral("<!DOCTYPE html SYSTEM>") << QStringLiteral("<!DOCTYPE html PUBLIC>")
          << QStringLiteral("<!DOCTYPE html PUBLIC \"-//W3C//DTD HTML 4.01//EN>")
          << QStringLiteral("<!DOCTYPE html PUBLIC \"-//W3C//DTD HTML 4.01//EN\" \"unterminated>")
          << QStringLiteral("<!DOCTYPE svg>") << QStringLiteral("<!DOCTYPE>") << QStringLiteral("<!DOCTYPE htmlx>")
          << QStringLiteral("<!-- c --><!DOCTYPE html>") << QStringLiteral("<!-- c --><p>x")
          << QStringLiteral("<?pi x?><!DOCTYPE html>") << QStringLiteral("<?pi x?>\n<!-- c -->\n<!DOCTYPE html>")
          << QStringLiteral("<p><!DOCTYPE html>") << QStringLiteral("text") << QString()
          << QStringLiteral("<!DOCTYPE html PUBLIC \"-//W3C//DTD HTML 4.01//EN\" junk>")
          << QStringLiteral("<!DOCTYPE html SYSTEM \"about:legacy-compat\" junk>");
    return Texts;
}

// Compatibility modes by a conforming HTML parser: True for quirks and
// limited quirks. Empty when the oracle is unavailable.
std::vector<bool> OracleQuirks(const QStringList& Texts, QString& Error)
{
    QTemporaryDir Dir;
    QFile Input(Dir.filePath(QStringLiteral("doctypes.json")));
    if (!Input.open(QIODevice::WriteOnly))
        return {};
    Input.write(QJsonDocument(QJsonArray::fromStringList(Texts)).toJson());
    Input.close();
    const QString Script = QStringLiteral("import json, sys, html5lib\n"
                                          "for t in json.load(open(sys.argv[1], encoding='utf-8')):\n"
                                          "    p = html5lib.HTMLParser()\n"
                                          "    p.parse(t + '<p>x')\n"
                                          "    print(0 if p.compatMode == 'no quirks' else 1)\n");
    QProcess Python;
    Python.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), Script, Input.fileName()});
    if (!Python.waitForFinished(60000) || Python.exitCode() != 0) {
        Error = QString::fromUtf8(Python.readAllStandardError());
        return {};
    }
    std::vector<bool> Result;
    for (const QByteArray& Line : Python.readAllStandardOutput().split('\n'))
        if (!Line.trimmed().isEmpty())
            Result.push_back(Line.trimmed() == "1");
    return Result;
}

}  // namespace

TEST(QuirksMode, AgreesWithHtml5libOnMadeDoctypes)
{
    const QStringList Texts = MadeDoctypes();
    ASSERT_GE(Texts.size(), 200);
    QString Error;
    const std::vector<bool> Expected = OracleQuirks(Texts, Error);
    ASSERT_EQ(Expected.size(), std::size_t(Texts.size())) << "python3-html5lib: " << Error.toStdString();
    for (qsizetype i = 0; i < Texts.size(); ++i) {
        const std::string Text = Texts[i].toStdString();
        const bool Differs = IsQuirksDocument(Texts[i]) != Expected[std::size_t(i)];
        EXPECT_EQ(Differs, KnownDifferences.count(Text) > 0) << Text;
    }
}
