/*
 * Table-driven tests of two file filters, one that decides by a list of extensions and one that
 * decides by wildcard masks. A row holds the filter text, a file name and the expected answer; a
 * loop builds the filter from it and asks IsValidFile. Separate tests pin the regular expression
 * that FileMaskToRegEx builds from a mask list, the error raised when a mask does not compile, and
 * the behaviour with very long masks.
 */
#include "snippetry/foundation/file_filters.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct TExtCase
{
    const char* Ext;
    const char* FileName;
    bool Expected;
};

// A name is accepted when it matches one of the Filter masks and none of the Exclude masks, so an
// exclusion beats a match: "*.txt" without "a*" refuses "a.txt".
struct TMaskCase
{
    const char* Filter;
    const char* Exclude;
    const char* Name;
    bool Expected;
};

}  // namespace

TEST(FileFilters, ExtensionListDecidesByTheExtensionOfTheNamePart)
{
    // In "pdf;.DOC" the leading dot is optional and case is ignored, so "a.PDF" and "b.doc" both
    // pass. Only what follows the last dot counts: "a.pdf.bak" has the extension "bak" and fails.
    const std::vector<TExtCase> Cases = {
        {"", "a.xyz", true},
        {"", "noext", true},
        {"*", "a.xyz", true},
        {"*", "noext", true},
        {"pdf;.DOC", "a.PDF", true},
        {"pdf;.DOC", "b.doc", true},
        {"pdf;.DOC", "/some/folder/b.Doc", true},
        {"pdf;.DOC", "c.txt", false},
        {"pdf;.DOC", "noext", false},
        {"pdf;.DOC", "/x.pdf/noext", false},  // the folder's dot is not the file's
        {"pdf;.DOC", "a.pdf.bak", false},
        {"txt;;csv", "a.csv", true},
        {"txt;;csv", "a.", false},
        {"*.pdf", "a.pdf", false},  // pieces are extensions, not masks
    };
    for (const TExtCase& Case : Cases) {
        const TFileFilter Filter(QString::fromUtf8(Case.Ext));
        EXPECT_EQ(Filter.IsValidFile(QString::fromUtf8(Case.FileName)), Case.Expected)
            << Case.Ext << " / " << Case.FileName;
    }
}

TEST(FileFilters, SettingExtReplacesTheWholeSet)
{
    TFileFilter Filter(QStringLiteral("pdf"));
    EXPECT_TRUE(Filter.IsValidExt(QStringLiteral(".PDF")));
    EXPECT_FALSE(Filter.IsValidExt(QStringLiteral("pdf")));  // asked with its dot

    Filter.SetExt(QStringLiteral("doc"));
    EXPECT_EQ(Filter.Ext(), QStringLiteral("doc"));
    EXPECT_FALSE(Filter.IsValidFile(QStringLiteral("a.pdf")));
    EXPECT_TRUE(Filter.IsValidFile(QStringLiteral("a.doc")));

    Filter.SetExt(QStringLiteral("*"));
    EXPECT_TRUE(Filter.IsValidFile(QStringLiteral("a.pdf")));
    EXPECT_TRUE(Filter.IsValidFile(QStringLiteral("noext")));
}

TEST(FileFilters, CustomFilterSeesTheAnswerAndMayTurnIt)
{
    TFileFilter Filter(QStringLiteral("pdf"));
    QStringList Seen;
    // The callback runs after the extension test and gets its result in Accept by reference; what
    // it leaves there becomes the answer of IsValidFile.
    Filter.SetOnCustomFilter([&](const QString& FileName, bool& Accept) {
        // Noted before Accept is changed, so Seen shows what the extension test alone decided:
        // "drop.pdf" is logged as 1 although the final answer is false.
        Seen.append(FileName + (Accept ? QStringLiteral("=1") : QStringLiteral("=0")));
        if (FileName.startsWith(u"keep"))
            Accept = true;
        if (FileName.startsWith(u"drop"))
            Accept = false;
    });
    EXPECT_FALSE(Filter.IsValidFile(QStringLiteral("drop.pdf")));
    EXPECT_TRUE(Filter.IsValidFile(QStringLiteral("keep.txt")));
    EXPECT_TRUE(Filter.IsValidFile(QStringLiteral("other.pdf")));
    EXPECT_FALSE(Filter.IsValidFile(QStringLiteral("other.txt")));
    EXPECT_EQ(Seen, QStringList({"drop.pdf=1", "keep.txt=0", "other.pdf=1", "other.txt=0"}));
}

TEST(FileFilters, MasksMatchWholeNamesWithoutRegardToCase)
{
    // A mask with neither "*" nor a dot is taken as an extension: "doc" accepts "x.doc" but not a
    // file named "doc". With "?" it is the same: "report?" wants a dot, "report" and one more
    // character, which "x.report1" has and "x.report" lacks. Both ";" and "," separate masks, and
    // empty pieces between them are skipped.
    const std::vector<TMaskCase> Cases = {
        {"*", "~*", "report.pdf", true},
        {"*", "~*", "~report.pdf", false},
        {"*", "~*", "a~b", true},
        {"*", "~$*", "~$Budget.xlsx", false},
        {"*", "~$*", "Budget.xlsx", true},
        // A mask with "*" but no dot is a name mask; "?" alone does not make one.
        {"*;", "", "noext", true},
        {"data*", "", "data2024", true},
        {"data*", "", "x.data", false},
        {"a?c.txt", "", "abc.TXT", true},
        {"a?c.txt", "", "abbc.txt", false},
        {"a?c.txt", "", "ac.txt", false},
        {"doc", "", "x.doc", true},
        {"doc", "", "X.DOC", true},
        {"doc", "", "doc", false},
        {"*.pdf", "", "a.pdf", true},
        {"*.pdf", "", "a.pdf.bak", false},
        {"*.pdf", "", "xa.pdfx", false},
        {"*.pdf;report?", "", "x.report1", true},
        {"*.pdf;report?", "", "x.report", false},
        {"*.pdf;report?", "", "b.PDF", true},
        {"*.pdf,*.doc;;,*.txt", "", "a.doc", true},
        {"*.pdf,*.doc;;,*.txt", "", "a.txt", true},
        {"*.pdf,*.doc;;,*.txt", "", "a.rtf", false},
        // A blank after a separator belongs to the next mask.
        {"*.pdf; *.doc", "", "a.doc", false},
        {"*.pdf; *.doc", "", " a.doc", true},
        // No restriction at all.
        {"", "", "noext", true},
        {"   ", "", "noext", true},
        {"*.*", "", "noext", true},
        {"", "*.tmp", "a.TMP", false},
        {"", "*.tmp", "a.txt", true},
        {"*.txt", "a*", "a.txt", false},
        // Characters that mean something to the matcher stand for themselves.
        {"a(1).pdf", "", "a(1).pdf", true},
        {"a(1).pdf", "", "a1.pdf", false},
        {"[ab].txt", "", "[ab].txt", true},
        {"[ab].txt", "", "a.txt", false},
        {"$x^{1}|y.txt", "", "$x^{1}|y.txt", true},
        {"a\\b.txt", "", "a\\b.txt", true},
        {"*.txt", "", "x.tx", false},
        // "+" keeps its meaning as a repeat.
        {"a+.txt", "", "aaa.txt", true},
        // Dots match line ends too.
        {"*.txt", "", "line\nbreak.txt", true},
        {"a?b.txt", "", "a\nb.txt", true},
    };
    for (const TMaskCase& Case : Cases) {
        const TRegExFileFilter Filter(QString::fromUtf8(Case.Filter), QString::fromUtf8(Case.Exclude));
        EXPECT_EQ(Filter.IsValidFile(QString::fromUtf8(Case.Name)), Case.Expected)
            << Case.Filter << " / " << Case.Exclude << " / " << Case.Name;
    }
}

TEST(FileFilters, MaskListCompilesToOneAlternativePerMask)
{
    // Each mask becomes an anchored group and the groups are joined with "|"; without the anchors
    // "*.pdf" would also match "a.pdf.bak". "?" turns into ".", and the literal dot is escaped.
    EXPECT_EQ(FileMaskToRegEx(QStringLiteral("*.pdf;report?")),
              QStringLiteral("(?i)(^(.*\\.pdf)$)|(^(.*\\.report.)$)"));
    // A run of stars shrinks to a single ".*", which keeps long runs from multiplying the
    // matcher's backtracking.
    EXPECT_EQ(FileMaskToRegEx(QStringLiteral("a***b.c")), QStringLiteral("(?i)(^(a.*b\\.c)$)"));
    for (const char* NoRestriction : {"", " ", "*", "*.*"})
        EXPECT_TRUE(FileMaskToRegEx(QString::fromUtf8(NoRestriction)).isEmpty()) << NoRestriction;
}

TEST(FileFilters, InvalidMaskRaisesNamingTheMask)
{
    // Since "+" stays a repeat, a mask that begins with one leaves it nothing to repeat and the
    // pattern cannot compile.
    const std::vector<std::pair<const char*, const char*>> Cases = {
        {"+a.pdf", "+a.pdf"},
        {"*.doc;+a.pdf", "+a.pdf"},
        {"*.doc,++x.pdf", "++x.pdf"},
        {"*.doc;x.pdf+++", "x.pdf+++"},
    };
    for (const auto& [Masks, Culprit] : Cases) {
        for (const bool bAsExclude : {false, true}) {
            try {
                const QString List = QString::fromUtf8(Masks);
                const TRegExFileFilter Filter(bAsExclude ? QString() : List, bAsExclude ? List : QString());
                ADD_FAILURE() << "no error for " << Masks;
            } catch (const EFileMaskError& E) {
                // With the quotes included, the check fails if the message quotes the whole list:
                // in "*.doc;+a.pdf" the character before "+a.pdf" is ";" and not a quote.
                EXPECT_TRUE(E.Message().contains(QStringLiteral("\"%1\"").arg(QString::fromUtf8(Culprit)))) << E.what();
            }
        }
    }
}

TEST(FileFilters, ManyStarsStillMatch)
{
    const QString Stars = QString(5000, u'*');
    // After merging, these act like "*.txt" and "~*".
    const TRegExFileFilter Filter(Stars + QStringLiteral(".txt"), QStringLiteral("~") + Stars);
    EXPECT_TRUE(Filter.IsValidFile(QStringLiteral("report.txt")));
    EXPECT_FALSE(Filter.IsValidFile(QStringLiteral("report.pdf")));
    EXPECT_FALSE(Filter.IsValidFile(QStringLiteral("~report.txt")));

    // Stars between literals cannot be merged; the matcher's own limits
    // must end a hopeless search (the answer itself does not matter).
    QString Alternating;
    for (int I = 0; I < 2000; ++I)
        Alternating += QStringLiteral("*a");
    // No match exists, as the mask needs 2000 times "a" and the name has 300.
    const TRegExFileFilter Hostile(Alternating + QStringLiteral(".b"), QString());
    (void)Hostile.IsValidFile(QString(300, u'a') + QStringLiteral(".c"));
}
