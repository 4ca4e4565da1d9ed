/*
 * Table-driven checks of functions that take paths, file names and URLs apart or turn them into
 * usable ones. A test fills a vector of rows with inputs and expected results and loops over it,
 * so a new case is usually a new row and no new code. The paths are plain strings, and no test
 * here creates the files it names. The expectations are those of a system whose root is "/", where
 * "C:\a" is not an absolute path.
 */
#include "snippetry/foundation/file_names.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace {

struct TPathCase
{
    QString Input;
    QString Expected;
};

// Either slash counts as a separator that is already there, but an added one is "/". The empty
// string stays empty, since a separator alone would turn "no folder" into the root.
TEST(FileRoutines, IncludeTrailingPathSeparator)
{
    const std::vector<TPathCase> Cases = {
        {"", ""},    {"a/b", "a/b/"}, {"a/b/", "a/b/"},  {"a\\b\\", "a\\b\\"},
        {"C", "C/"}, {"/", "/"},      {"/tmp", "/tmp/"}, {"C:", "C:/"},
    };
    for (const TPathCase& Case : Cases)
        EXPECT_EQ(IncludeTrailingPathSeparator(Case.Input), Case.Expected) << Case.Input.toStdString();
}

// At most one separator is removed: "a//" becomes "a/". A string that is nothing but a separator
// is kept, as "/" without it would no longer name the root; "C:/" gets no such treatment.
TEST(FileRoutines, ExcludeTrailingPathSeparator)
{
    const std::vector<TPathCase> Cases = {
        {"", ""},   {"/", "/"},        {"\\", "\\"},  {"a/", "a"},   {"a\\", "a"},
        {"a", "a"}, {"/a/b/", "/a/b"}, {"a//", "a/"}, {"C:/", "C:"},
    };
    for (const TPathCase& Case : Cases)
        EXPECT_EQ(ExcludeTrailingPathSeparator(Case.Input), Case.Expected) << Case.Input.toStdString();
}

TEST(FileRoutines, PathPieces)
{
    // In each row Folder + Name gives Path again, and Folder + BaseName gives BaseWithPath. Folder
    // keeps its closing separator and Ext its dot, while ExtLower has none.
    struct TCase
    {
        QString Path, Folder, Name, Ext, BaseName, BaseWithPath, ExtLower;
    };
    // Only a dot after the last separator starts an extension, so "/a.b/c" has none. The last dot
    // counts: "b.c.TXT" splits into "b.c" and ".TXT". A closing dot is an extension of its own,
    // "." in Ext and empty in ExtLower.
    const std::vector<TCase> Cases = {
        {"/a/b.c.TXT", "/a/", "b.c.TXT", ".TXT", "b.c", "/a/b.c", "txt"},
        {"a\\b.pdf", "a\\", "b.pdf", ".pdf", "b", "a\\b", "pdf"},
        {"b.txt", "", "b.txt", ".txt", "b", "b", "txt"},
        {"/a.b/c", "/a.b/", "c", "", "c", "/a.b/c", ""},
        {"/a/", "/a/", "", "", "", "/a/", ""},
        {"name.", "", "name.", ".", "name", "name", ""},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Path.toStdString());
        EXPECT_EQ(ExtractFolderPart(Case.Path), Case.Folder);
        EXPECT_EQ(ExtractNamePart(Case.Path), Case.Name);
        EXPECT_EQ(ExtractFileExt(Case.Path), Case.Ext);
        EXPECT_EQ(ExtractFileBaseName(Case.Path, false), Case.BaseName);
        EXPECT_EQ(ExtractFileBaseName(Case.Path, true), Case.BaseWithPath);
        EXPECT_EQ(GetFileExtLower(Case.Path), Case.ExtLower);
    }
}

TEST(FileRoutines, ForceFileExt)
{
    struct TCase
    {
        QString FileName, Ext, Expected;
    };
    // An extension is added only where there is none: "a.txt" stays as it is, and so does "a.",
    // whose lone dot already counts. The dot in "d.x/a" belongs to the folder and does not count.
    const std::vector<TCase> Cases = {
        {"a", "pdf", "a.pdf"},         {"a", ".pdf", "a.pdf"}, {"a.txt", "pdf", "a.txt"},
        {"d.x/a", "pdf", "d.x/a.pdf"}, {"a.", "pdf", "a."},
    };
    for (const TCase& Case : Cases)
        EXPECT_EQ(ForceFileExt(Case.FileName, Case.Ext), Case.Expected) << Case.FileName.toStdString();
}

TEST(FileRoutines, ExtensionTests)
{
    // Case and a leading dot in the wanted extension make no difference, but the whole extension
    // must match, and a dot in a folder name is not one.
    EXPECT_TRUE(IsFileExt("a.PDF", "pdf"));
    EXPECT_TRUE(IsFileExt("a.pdf", ".PDF"));
    EXPECT_FALSE(IsFileExt("a.pdfx", "pdf"));
    EXPECT_FALSE(IsFileExt("a", "pdf"));
    EXPECT_FALSE(IsFileExt("a.pdf/b", "pdf"));

    struct TCase
    {
        QString FileName;
        QStringList Exts;
        // Tells how the items of Exts are written. With false, the item ".doc" does not match
        // "a.doc", whereas IsFileExtIn takes items in both spellings.
        bool bWithDot;
        bool bInArray;  // FileExtInArray with bWithDot
        bool bIn;       // IsFileExtIn
    };
    // A name without extension matches an empty item, as {"pdf", ""} shows, but an empty list
    // matches nothing.
    const std::vector<TCase> Cases = {
        {"a.Doc", {".pdf", ".DOC"}, true, true, true},
        {"a.doc", {"pdf", "doc"}, false, true, true},
        {"a.doc", {".doc"}, false, false, true},
        {"a.doc", {}, true, false, false},
        {"a", {"pdf", ""}, false, true, true},
        {QString::fromUtf8("a.ÄBC"), {QString::fromUtf8("äbc")}, false, true, true},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.FileName.toStdString() + " " + Case.Exts.join(',').toStdString());
        EXPECT_EQ(FileExtInArray(Case.FileName, Case.Exts, Case.bWithDot), Case.bInArray);
        EXPECT_EQ(IsFileExtIn(Case.FileName, Case.Exts), Case.bIn);
    }
}

TEST(FileRoutines, CollapseRelativePath)
{
    // A ".." takes away the piece before it: "a/b/c/../../d" drops c, then b, and leaves "a/d".
    // With no piece left to drop it vanishes, so "../a" gives "a" and "/../x" stays below the
    // root. Only a piece that is exactly ".." counts, not "..b". Outer blanks go, and the kind of
    // slash is kept.
    const std::vector<TPathCase> Cases = {
        {"a/b/../c", "a/c"}, {"a/b/../c/", "a/c/"}, {"a\\b\\..\\c", "a\\c"}, {"a/b/c/../../d", "a/d"},
        {"../a", "a"},       {"..\\a\\", "a\\"},    {"a/b/..", "a"},         {"/a/b/..", "/a"},
        {"/a/..", "/"},      {"/../x", "/x"},       {"x/../", ""},           {"  a/b/../c  ", "a/c"},
        {"a/b/", "a/b/"},    {"a/b", "a/b"},        {"a/..b/c", "a/..b/c"},  {"/", "/"},
    };
    for (const TPathCase& Case : Cases)
        EXPECT_EQ(CollapseRelativePath(Case.Input), Case.Expected) << Case.Input.toStdString();
}

TEST(FileRoutines, ShortAndLongPathsUnchanged)
{
    // A path of 301 characters, which must come back without any prefix.
    const QString Long = "/" + QString(300, 'a');
    EXPECT_EQ(GetShortPath("/usr/share/Some Long Name.txt"), "/usr/share/Some Long Name.txt");
    EXPECT_EQ(AddLongPathPrefix(Long), Long);
    EXPECT_TRUE(IsAbsolutePath("/a"));
    EXPECT_FALSE(IsAbsolutePath("C:\\a"));
    EXPECT_FALSE(IsAbsolutePath("\\\\server\\share"));
}

TEST(FileRoutines, PrepareFileName)
{
    struct TCase
    {
        QString Name;
        TPrepareFileNameOptions Options;
        int Reserve;
        QString Expected;
    };
    const TPrepareFileNameOptions SP = pfnSharepointCompatible;
    // Each forbidden character becomes one "_", while the invisible U+200E is dropped. Closing
    // dots go in threes: six or three leave none, four leave one. Under pfnAnsiOnly the emoji, two
    // UTF-16 units, gives a single "_". The literal before "c" is split because "\x01c" would be
    // read as one longer escape.
    const std::vector<TCase> Cases = {
        {"  name \t", {}, 0, "name"},
        {"a:b*c?d\"e<f>g|h/i\\j", {}, 0, "a_b_c_d_e_f_g_h_i_j"},
        {"a\tb\x01"
         "c",
         {},
         0,
         "a_b_c"},
        {"a#b%c&d+e{f}g~h", {}, 0, "a#b%c&d+e{f}g~h"},
        {"a#b%c&d+e{f}g~h", SP, 0, "a_b_c_d_e_f_g_h"},
        {"a....b", SP, 0, "a._._b"},
        {"a....b", {}, 0, "a....b"},
        {"a...b", SP, 0, "a._.b"},
        {"a.*.b", SP, 0, "a.__b"},  // a replaced character keeps the dot run open
        {"a._.b", SP, 0, "a._.b"},  // a plain "_" closes it
        {"name......", {}, 0, "name"},
        {"name....", {}, 0, "name."},
        {"name...", {}, 0, "name"},
        {QString::fromUtf8("a\u200Eb\u200E"), {}, 0, "ab"},
        {QString::fromUtf8("Āb€"), {}, 0, QString::fromUtf8("Āb€")},
        {QString::fromUtf8("Grüße?.pdf"), pfnAnsiOnly, 0, "Gr__e_.pdf"},
        {QString::fromUtf8("a😀b"), pfnAnsiOnly, 0, "a_b"},
        {".", {}, 0, "_"},
        {"..", {}, 0, "__"},
        {"...", {}, 0, ""},
        {"", pfnTrim, 0, ""},
    };
    for (const TCase& Case : Cases)
        EXPECT_EQ(PrepareFileName(Case.Name, Case.Options, Case.Reserve), Case.Expected) << Case.Name.toStdString();
}

TEST(FileRoutines, PrepareFileNameTrim)
{
    struct TCase
    {
        QString Name;
        TPrepareFileNameOptions Options;
        int Reserve;
        QString Expected;
    };
    const QString Ext = ".pdf";
    // The limit is 255 less Reserve, or 123 less Reserve with pfnSharepointCompatible: 119 letters
    // and ".pdf" are 123, and a reserve of 3 leaves 116 letters. The cut is made before the
    // extension. In the Cyrillic row a 126th letter would make 256 bytes.
    const std::vector<TCase> Cases = {
        {QString(241, 'a') + Ext, pfnTrim, 10, QString(241, 'a') + Ext},  // 245: kept
        {QString(242, 'a') + Ext, pfnTrim, 10, QString(241, 'a') + Ext},  // 246: cut before ".pdf"
        {QString(300, 'a') + Ext, pfnTrim, 0, QString(251, 'a') + Ext},
        {QString(300, 'a') + Ext, {}, 0, QString(300, 'a') + Ext},  // no pfnTrim: no limit
        {QString(200, 'a') + Ext, pfnTrim | pfnSharepointCompatible, 0, QString(119, 'a') + Ext},
        {QString(200, 'a') + Ext, pfnTrim | pfnSharepointCompatible, 3, QString(116, 'a') + Ext},
        // the file system counts UTF-8 bytes: 125 two-byte letters + ".txt" = 254 bytes
        {QString(200, QChar(0x0436)) + ".txt", pfnTrim, 0, QString(125, QChar(0x0436)) + ".txt"},
        // an extension that leaves no room is cut like the rest
        {"a." + QString(300, 'x'), pfnTrim, 0, "a." + QString(253, 'x')},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Name.size());
        EXPECT_EQ(PrepareFileName(Case.Name, Case.Options, Case.Reserve), Case.Expected);
    }

    // A trimmed name never ends in half a surrogate pair.
    QString Emoji;
    // An emoji takes four bytes in UTF-8, so 62 of them and ".txt" make 252 bytes and a 63rd would
    // exceed 255.
    for (int I = 0; I < 200; ++I)
        Emoji += QString::fromUtf8("😀");
    const QString Trimmed = PrepareFileName(Emoji + ".txt", pfnTrim, 0);
    EXPECT_TRUE(Trimmed.endsWith(QString::fromUtf8("😀.txt")));
    EXPECT_LE(Trimmed.toUtf8().size(), 255);
}

TEST(FileRoutines, PrepareFileNameOfTenThousandCharacters)
{
    QString Name;
    for (int I = 0; I < 1000; ++I)
        Name += QStringLiteral("ab*.c....d");  // 10 000 characters
    const QString Plain = PrepareFileName(Name, {}, 0);
    // Every "*" is replaced by one character and the name ends in "d", so no closing dots go and
    // the length stays.
    EXPECT_EQ(Plain.size(), Name.size());
    EXPECT_FALSE(Plain.contains(u'*'));

    const QString Trimmed = PrepareFileName(Name, pfnTrim | pfnSharepointCompatible | pfnAnsiOnly, 5);
    // 118 is the SharePoint limit of 123 less the reserve of 5.
    EXPECT_LE(Trimmed.size(), 118);
    EXPECT_FALSE(Trimmed.contains(QStringLiteral("..")));

    // 10 000 dots lose all but one, and a lone dot is no file name
    EXPECT_EQ(PrepareFileName(QString(10000, u'.'), {}, 0), "_");
}

TEST(FileRoutines, ParseURL)
{
    struct TCase
    {
        QString URL;
        QString Host;
        quint16 Port;
        QString Path, Password, User;
    };
    // ParseURL writes only the parts it finds, so its outputs are filled beforehand with a marker.
    // An untouched output can then be told from one set to an empty string.
    const QString Unset = "<unset>";
    // Differs from 0, which is the result for a port that is present but no valid number. 70000
    // does not fit into 16 bits and must give 0, not the wrapped value 4464.
    const quint16 UnsetPort = 1;
    // The host starts after the last "@", so "a@b:p@ss@host" yields the user "a@b" and the
    // password "p@ss". A user without ":" leaves Password untouched.
    const std::vector<TCase> Cases = {
        {"http://user:pw@host:8080/path/x", "host", 8080, "/path/x", "pw", "user"},
        {"ftp://host", "host", UnsetPort, Unset, Unset, Unset},
        {"host:abc", "host", 0, Unset, Unset, Unset},
        {"host:70000", "host", 0, Unset, Unset, Unset},
        {"smtp://me@mail.example.com:25", "mail.example.com", 25, Unset, Unset, "me"},
        {"http://a@b:p@ss@host/p", "host", UnsetPort, "/p", "p@ss", "a@b"},
        {"", Unset, UnsetPort, Unset, Unset, Unset},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.URL.toStdString());
        // Set anew for each row, or a part found in one URL would pass for a result of the next.
        QString Host = Unset, Path = Unset, Password = Unset, User = Unset;
        quint16 Port = UnsetPort;
        ParseURL(Case.URL, Host, Port, Path, Password, User);
        EXPECT_EQ(Host, Case.Host);
        EXPECT_EQ(Port, Case.Port);
        EXPECT_EQ(Path, Case.Path);
        EXPECT_EQ(Password, Case.Password);
        EXPECT_EQ(User, Case.User);
    }
}

}  // namespace
