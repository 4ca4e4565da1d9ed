// The built-in library: registered declarations, the entries document text
// sees, and what the routines compute.

#include "script_document_support.h"
#include "script_expression_support.h"
#include "script_run_support.h"

#include "pressbench/script/engine/name_resolution.h"
#include "pressbench/script/library/library_support.h"
#include "pressbench/script/library/node_objects.h"

#include "platform/core/date_time.h"
#include "platform/rtl/ini_file.h"
#include "platform/rtl/zip_file.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <set>

#include <zlib.h>

namespace {

// Declarations in the library's registration tables (groups 3 to 10).
const char* const Declarations[] = {
    "Abs(X: double): double",
    "ArcTan(X: Extended): Extended;",
    "Cos(X: Extended): Extended",
    "Exp(X: Extended): Extended",
    "Frac(X: Extended): Extended",
    "Ln(X: Extended): Extended",
    "Sqrt(X: Extended): Extended;",
    "Sin(X: Extended): Extended",
    "char(c: integer): char",
    "Copy(s: string; Index: integer; Count: integer = 2147483647): string",
    "Integer(v: variant): Integer",
    "Odd(X: integer): boolean",
    "Ord(c: char): integer",
    "Pi(): double",
    "Pred(x: integer): integer",
    "ParamCount()",
    "ParamStr(Index: integer): string",
    "Pos(const Substr, Str: string): integer;",
    "PosEx(const Substr, Str: string; Offset: integer): integer;",
    "Randomize()",
    "Random(ARange: integer): integer",
    "MkDir(s: string)",
    "RmDir(s: string)",
    "Round(X: double): integer",
    "Sqr(X: double): double;",
    "string(v: variant): string",
    "Succ(x: integer): integer",
    "Swap(x: integer): integer",
    "Sleep(x: integer)",
    "Tangent(X: Extended): Extended",
    "Trunc(X: double): integer",
    "UTF8Encode(s: string): ansistring",
    "UTF8Decode(s: string): string",
    "Abort()",
    "AnsiLowerCase(s: string): string",
    "AnsiSameStr(s1, s2: string): boolean",
    "AnsiSameText(s1, s2: string): boolean",
    "AnsiUpperCase(s: string): string",
    "AnsiQuotedStr(s: string): string",
    "ChangeFileExt(FileName, Extension: string): string",
    "CompareText(s1, s2: string): integer",
    "CurrentYear: integer",
    "DirectoryExists(Path: string): boolean",
    "Date(): TDateTime",
    "DateToStr(DateTime: TDateTime): string",
    "DayOfWeek(Date: TDateTime): integer",
    "DeleteFile(FileName: string): boolean",
    "DiskFree(Drive: Byte): Int64",
    "EncodeDate(Year, Month, Day: integer): TDateTime",
    "EncodeTime(Hour, Min, Sec, s100: integer): TDateTime",
    "ExtractFilePath(FileName: string): string",
    "ExtractFileName(FileName: string): string",
    "ExtractFileExt(FileName: string): string",
    "FileExists(FileName: string): boolean",
    "FileOpen(FileName: string; Mode: integer): integer",
    "FileClose(Handle: integer)",
    "ForceDirectories(Dir: string)",
    "FormatDateTime(Format: string; Value: TDateTime): string",
    "FormatFloat(Format: string; Value: extended): string",
    "FloatToStr(Value: extended): string",
    "FloatToStrF(Value: Extended; Format: integer; Precision, Digits: Integer): string",
    "IncMonth(Date: TDateTime; NumberOfMonths: Integer): TDateTime",
    "IntToStr(n: int64): string",
    "IntToStr64(n: int64): string",
    "IntToHex(Value: Integer; Digits: Integer): string;",
    "LowerCase(s: string): string",
    "Now(): TDateTime",
    "QuotedStr(s: string): string",
    "RenameFile(OldName, NewName: string): Boolean",
    "ReplaceStr(S, OldPattern, NewPattern: string): string",
    "StringReplace(S, OldPattern, NewPattern: string): string",
    "StrToInt(s: string): integer",
    "StrToIntDef(S: string; Default: Integer): Integer",
    "StrToFloat(S: string): Extended;",
    "StrToFloatDef(S: string; Default: Extended): Extended;",
    "StrToBool(s: string): boolean",
    "StrToTime(s: string): TDateTime",
    "StrToDate(s: string): TDateTime",
    "StrToDateTime(s: string): TDateTime",
    "Trim(s: string): string",
    "TrimLeft(s: string): string",
    "TrimRight(s: string): string",
    "TimetoStr(t: TDateTime): string",
    "SetCurrentDir(Dir: string): Boolean",
    "SameStr(s1, s2: string): boolean",
    "SameText(s1, s2: string): boolean",
    "UpperCase(s: string): string",
    "SplitString(const S, Delimiters: string): array of string",
    "Ceil(X: double): integer",
    "Floor(X: double): integer",
    "Power(Base, Exponent: Extended): Extended;",
    "Sign(AValue: double): integer;",
    "RoundTo(const AValue: Extended; const ADigit: integer = -2): extended",
    "SimpleRoundTo(const AValue: Extended; const ADigit: integer = -2): extended",
    "YearOf(AValue: TDateTime): Word",
    "MonthOf(AValue: TDateTime): Word",
    "WeekOf(AValue: TDateTime): Word",
    "DayOf(AValue: TDateTime): Word",
    "HourOf(AValue: TDateTime): Word",
    "MinuteOf(AValue: TDateTime): Word",
    "SecondOf(AValue: TDateTime): Word",
    "MillisecondOf(AValue: TDateTime): Word;",
    "StartOfTheYear(const AValue: TDateTime): TDateTime",
    "EndOfTheYear(const AValue: TDateTime): TDateTime",
    "StartOfTheMonth(const AValue: TDateTime): TDateTime",
    "EndOfTheMonth(const AValue: TDateTime): TDateTime",
    "StartOfTheWeek(const AValue: TDateTime): TDateTime",
    "EndOfTheWeek(const AValue: TDateTime): TDateTime",
    "DaysInYear(AValue: TDateTime): Word",
    "DaysInAYear(AYear: Word): Word",
    "DaysInMonth(AValue: TDateTime): Word",
    "DaysInAMonth(AYear, AMonth: Word): Word",
    "MonthsBetween(const ANow, AThen: TDateTime): Integer",
    "AnsiStartsWith(s, start: string): boolean",
    "StartsWith(s, start: string): boolean",
    "AnsiEndsWith(s, start: string): boolean",
    "EndsWith(s, start: string): boolean",
    "FindChar(c: char; s: string; Start: integer = 1): integer",
    "BlankString(s: hstring): boolean",
    "HtEncodeUrl(s: hstring): hstring",
    "HTMLEncode(s: hstring; NewLength : integer = -1): string",
    "HTMLEncodeAttr(s: hstring; NewLength : integer = -1): string",
    "HTMLColortoHex(Color: cardinal): string",
    "HTMLColortoStr(Color: cardinal): string",
    "CalcStrCrc32(s: string): cardinal",
    "iStrToFloat(s: string): double",
    "StrToDateFmt(s: string; format : string ='dd.mm.yyyy hh:nn:ss'): TDateTime",
    "MonthNameEn(Month: integer): string;",
    "DayNameEn(Month: integer): string;",
    "StringtoBytes(const s: string): TBytes",
    "HTMLtoText(const s: string): string",
    "Base64DecodetoBytes(const s: string): TBytes",
    ("ObjecttoXML(O: TObject; ClassProp: boolean = false; Node: THtXMLNode = nil; UpperCaseName: boolean = true): "
     "THtXMLNode"),
};

// The message of any failure Action raises (host errors pass through
// scripts unchanged); empty when it raises none.
QString AnyErrorOf(const std::function<void()>& Action)
{
    try {
        Action();
    } catch (const Exception& E) {
        // Only Exception and types derived from it become text; anything else thrown leaves this
        // function and reaches the test framework.
        return E.Message();
    }
    // A failure whose message is empty looks the same as no failure, so callers that test for
    // isEmpty rely on the raised errors carrying text.
    return {};
}

// Cuts a declaration at its first parenthesis or colon. "Abs(X: double): double" gives Abs, and
// "CurrentYear: integer", which has no parameter list, is cut at the colon and gives CurrentYear.
// With neither character indexOf returns -1, and left(-1) hands back the whole string.
QString NameOf(const QString& Declaration)
{
    const qsizetype End = Declaration.indexOf(QRegularExpression(QStringLiteral("[(:]")));
    return Declaration.left(End).trimmed();
}

// Fixture that gives each test its own temporary directory, so files made by one test cannot be
// seen by another. Tests that touch no files use it as well, to stay in the same suite.
class ScriptLibrary : public testing::Test
{
protected:
    QString Path(const char* Name) const { return Dir.filePath(QString::fromLatin1(Name)); }
    QString Quoted(const char* Name) const { return u'\'' + Path(Name) + u'\''; }
    // Replaces every %D in the script with the temporary directory before running it. The path
    // goes in without quotes of its own, so scripts write it inside a literal, as in '%D/a.txt'.
    // The engine is returned still alive so that a test can read the script's variables with
    // GetVar.
    std::unique_ptr<THtScriptParser> Run(QString Text)
    {
        Text.replace(QStringLiteral("%D"), Dir.path());
        return RunScript(Text);
    }

    // Creates the directory when the fixture is built and deletes it with its contents when the
    // fixture is destroyed, so tests need no cleanup of their own.
    QTemporaryDir Dir;
};

// Looks each function up by its bare name and then compares the whole registered text, so a
// changed parameter name, default value or even a trailing semicolon fails here. The table above
// has to be edited together with the registrations.
TEST_F(ScriptLibrary, RegistersEveryDeclaration)
{
    const THtScriptGlobal& G = THtScriptGlobal::Instance();
    for (const char* D : Declarations) {
        const QString Text = QString::fromUtf8(D);
        const TScriptFunc* F = G.FindFunction(NameOf(Text));
        // ASSERT rather than EXPECT, because F is dereferenced next; the first missing function
        // ends the test.
        ASSERT_NE(F, nullptr) << D;
        // The registered text carries a keyword that the table leaves out. It is "function" when
        // the entry has a result type and "procedure" otherwise, so MkDir is expected as
        // "procedure MkDir(s: string)". ParamCount is the exception: it is expected under
        // "procedure" whatever its result type is.
        const QString Keyword = F->ResultType != 0 && !Text.startsWith(u"ParamCount") ? QStringLiteral("function ")
                                                                                      : QStringLiteral("procedure ");
        EXPECT_EQ(F->Declaration.toStdString(), (Keyword + Text).toStdString());
    }
    // Simple types such as string and integer are looked up in the same way as real classes,
    // because they too are registered under a class name.
    for (const char* Class :
         {"TObject",     "THtConsole",      "ECustomException", "Exception",   "TBits",    "TStrings",   "TStringList",
          "TList",       "TComponent",      "TIniFile",         "TObjectList", "TZipFile", "TDirectory", "TPath",
          "TFile",       "THtScriptParser", "string",           "integer",     "single",   "double",     "THtNode",
          "THtNodeList", "THtXMLNode",      "THtmlNode",        "TCollection"})
        EXPECT_NE(G.FindClassByName(QString::fromLatin1(Class)), nullptr) << Class;
    // The enumerator class is what a for-in loop needs, so both node types must carry one
    // themselves.
    for (const char* Class : {"THtNode", "THtNodeList"})
        EXPECT_TRUE(bool(G.FindClassByName(QString::fromLatin1(Class))->EnumeratorClass)) << Class;
    // The null test comes first, so a missing free method fails the expectation instead of being
    // dereferenced.
    EXPECT_TRUE(G.fFreeMethod && G.fFreeMethod->IsDestructor);
    EXPECT_TRUE(G.StringHelper && G.IntegerHelper && G.SingleHelper && G.DoubleHelper);
}

// Checks the rule from both ends: first the Pure flag of each registered function against the
// capability table, then what an expression does when it names a forbidden entry.
TEST_F(ScriptLibrary, DocumentTextSeesOnlyPureEntries)
{
    // A fixed list kept apart from the capability table. The set lookup is case-sensitive, so a
    // name added here takes effect only if it is spelled as LibraryCapabilities spells it.
    const std::set<QString> NotPure = {"abort",       "deletefile", "directoryexists", "diskfree",
                                       "fileclose",   "fileexists", "fileopen",        "forcedirectories",
                                       "mkdir",       "paramcount", "paramstr",        "renamefile",
                                       "objecttoxml", "rmdir",      "setcurrentdir",   "sleep"};
    for (const auto& [Name, Caps] : LibraryCapabilities()) {
        const TScriptFunc* F = THtScriptGlobal::Instance().FindFunction(Name);
        if (!F)
            continue;  // a class
        // Equality, not a bit test: an entry that needs capPure together with some other
        // capability must not be flagged Pure.
        EXPECT_EQ(F->Pure, Caps == capPure) << Name.toStdString();
        // The check above only proves that flag and table agree. If the table itself marked sleep
        // as pure, both would agree and pass, and this one would fail.
        if (NotPure.count(Name)) {
            EXPECT_FALSE(F->Pure) << Name.toStdString();
        }
    }
    // A pure function works in document text, default arguments included: Count is left out, so
    // everything from the second character on is copied.
    const auto Doc = TScriptExpression::CreateAndParse(QStringLiteral("Copy('abc', 2)"));
    EXPECT_EQ(Doc->Calc().ToString(), u"bc");
    // A plain function is refused while parsing; Calc is never reached. The section call drops the
    // part of the message from " at" onwards, so the comparison does not depend on the reported
    // position.
    EXPECT_EQ(ScriptErrorOf([] {
                  TScriptExpression::CreateAndParse(QStringLiteral("FileExists('/etc/passwd')"));
              }).section(QStringLiteral(" at"), 0, 0),
              u"Function FileExists is not allowed in document expressions");
    // A class method is refused later than a plain function. Parsing happens outside the error
    // capture and has to succeed; only Calc raises, and the message names the method without its
    // class.
    const auto Cls = TScriptExpression::CreateAndParse(QStringLiteral("TFile.Exists('/etc/passwd')"));
    EXPECT_TRUE(
        ScriptErrorOf([&] { Cls->Calc(); }).startsWith(u"Function Exists is not allowed in document expressions"));
}

TEST_F(ScriptLibrary, RestrictedHostsRefuseEntriesBeyondTheirCapabilities)
{
    // The restriction is set by a free call and not on an engine, so it has to be in place before
    // the scripts below are run and has to be replaced explicitly afterwards.
    RestrictLibrary(capPure | capNative);
    // Outcomes are only collected while the restriction holds and are checked after it has been
    // replaced. The plain function and the class method must both be refused, each under its own
    // name.
    const QString File = AnyErrorOf([] { RunScript(QStringLiteral("r := FileExists('/');")); });
    const QString Helper = AnyErrorOf([] { RunScript(QStringLiteral("r := TFile.Exists('/');")); });
    // Creating and filling a string list must still work with the two capabilities left, which
    // shows that the mask does not simply block every class.
    const QString Pure =
        RunAndRead(QStringLiteral("sl := TStringList.Create; sl.Add('a'); r := sl.Count;"), QStringLiteral("r"));
    // Replaces the narrow mask before any check runs, so that it does not stay in force for code
    // executed later.
    RestrictLibrary(0xFF);
    EXPECT_TRUE(File.startsWith(u"Function FileExists is not allowed here")) << File.toStdString();
    EXPECT_TRUE(Helper.startsWith(u"Function Exists is not allowed here")) << Helper.toStdString();
    EXPECT_EQ(Pure, u"1");
}

// One row of a table-driven test. Computations and BadInputRaises read the two fields differently,
// so a row cannot be moved from one table to the other unchanged.
struct TLibCase
{
    // In Computations a bare expression, which the test wraps in an assignment to r; in
    // BadInputRaises a complete statement with its semicolon.
    const char* Expression;
    // In Computations the exact text of the result; in BadInputRaises the start of the error
    // message, where an empty string accepts any message.
    const char* Expected;
};

// Several rows fix rules that are easy to break. Round and RoundTo send a tie to the even
// neighbour, so 2.5 gives 2 and 3.5 gives 4, while SimpleRoundTo gives 3 for 2.5. Swap exchanges
// the two low bytes: $1234 becomes $3412, which is 13330. DayOfWeek counts from Sunday, so Sunday
// 7 January 2024 is 1, whereas DayNameEn(1) is Mon. WeekOf follows ISO weeks, which put 3 January
// 2021 in week 53.
TEST_F(ScriptLibrary, Computations)
{
    // Edge cases worth knowing: month 13 and day 0 have empty names; 'a,,b' splits into three
    // parts but an empty string into none; 31 January plus one month is clamped to 29 February, so
    // 2 * 100 + 29 gives 229. With an empty second argument AnsiStartsWith is False and
    // AnsiEndsWith is True. CalcStrCrc32 gives 4294967295 for empty text, where the usual CRC-32
    // gives 0. In a colour the top byte is alpha: $80 moves to the end of the text and $FF is left
    // out.
    const TLibCase Cases[] = {
        {"Copy('abc', 2)", "bc"},
        {"Copy('abc', 0, 2)", "ab"},
        {"Copy('abc', 9)", ""},
        {"Round(2.5)", "2"},
        {"Round(3.5)", "4"},
        {"RoundTo(2.5, 0)", "2"},
        {"SimpleRoundTo(2.5, 0)", "3"},
        {"RoundTo(1.2345)", "1.23"},
        {"MonthNameEn(1) + MonthNameEn(13)", "January"},
        {"DayNameEn(1) + DayNameEn(0)", "Mon"},
        {"Length(SplitString('a,,b', ','))", "3"},
        {"SplitString('a,,b', ',')[1]", ""},
        {"Length(SplitString('', ','))", "0"},
        {"CalcStrCrc32('')", "4294967295"},
        {"FormatDateTime('yyyy-mm-dd hh:nn', EncodeDate(2024, 2, 29) + EncodeTime(13, 5, 0, 0))", "2024-02-29 13:05"},
        {"FormatFloat('#,##0.00', 1234.5)", "1,234.50"},
        {"FormatFloat('0.###', 2.5)", "2.5"},
        {"IntToHex(255, 4)", "00FF"},
        {"Pos('b', 'abcb')", "2"},
        {"PosEx('b', 'abcb', 3)", "4"},
        {"AnsiQuotedStr('a\"b')", "\"a\"\"b\""},
        {"QuotedStr('it''s')", "'it''s'"},
        {"Trim('  x  ') + '|'", "x|"},
        {"Swap($1234)", "13330"},
        {"DayOfWeek(EncodeDate(2024, 1, 7))", "1"},
        {"WeekOf(EncodeDate(2021, 1, 3))", "53"},
        {"DaysInAMonth(2024, 2)", "29"},
        {"MonthOf(IncMonth(EncodeDate(2024, 1, 31), 1)) * 100 + DayOf(IncMonth(EncodeDate(2024, 1, 31), 1))", "229"},
        {"DayOf(StartOfTheWeek(EncodeDate(2024, 5, 16)))", "13"},
        {"StrToIntDef('x', 7)", "7"},
        {"AnsiStartsWith('abc', '') or not AnsiEndsWith('abc', '')", "False"},
        {"FindChar('c', 'abc', 4)", "0"},
        {"HTMLColortoStr($FF102030)", "#102030"},
        {"HTMLColortoStr($80102030)", "#10203080"},
        {"HTMLtoText('<p>a <b>b</b></p>')", "a b"},
        {"'abc'.Substring(1, 2)", "bc"},
    };
    // Each row runs as a script of its own, so no variable carries over, and the result is
    // compared as text whatever its type. The expression is streamed to identify the failing row.
    for (const TLibCase& C : Cases)
        EXPECT_EQ(RunAndRead(QStringLiteral("r := ") + QString::fromUtf8(C.Expression) + u';', QStringLiteral("r"))
                      .toStdString(),
                  C.Expected)
            << C.Expression;
}

TEST_F(ScriptLibrary, StringToBytesKeepsTheLowByte)
{
    // String indexes start at 1 and byte array indexes at 0. Character 322 is $142, whose low byte
    // is $42 or 66, so the array is 65, 66 and the sum is 65 * 1000 + 66 = 65066.
    EXPECT_EQ(
        RunAndRead(QStringLiteral("s := 'AB'; s[2] := char(322); b := StringtoBytes(s); r := b[0] * 1000 + b[1];"),
                   QStringLiteral("r")),
        u"65066");
}

TEST_F(ScriptLibrary, BadInputRaises)
{
    // The limits behind the rows: 1e20 does not fit an integer, five characters from index 2 run
    // past the end of 'abc', and 2023 has no 29 February. For that date only the fact that an
    // error is raised is fixed, not its wording.
    const TLibCase Cases[] = {
        {"r := RoundTo(1, 30);", "Invalid rounding digit 30"},
        {"r := Round(1e20);", "Invalid floating point operation"},
        {"r := 'abc'.Substring(2, 5);", "Index out of range (2)"},
        {"r := StrToInt('x');", "'x' is not a valid integer value"},
        {"r := EncodeDate(2023, 2, 29);", ""},
        {"TFile.Encrypt('x');", "Encrypt is not supported on this platform"},
    };
    for (const TLibCase& C : Cases) {
        const QString E = AnyErrorOf([&] { RunScript(QString::fromUtf8(C.Expression)); });
        // Needed besides the prefix check, because every string starts with the empty string: for
        // the EncodeDate row a script that raised nothing would otherwise pass.
        EXPECT_FALSE(E.isEmpty()) << C.Expression;
        EXPECT_TRUE(E.startsWith(QString::fromUtf8(C.Expected))) << C.Expression << ": " << E.toStdString();
    }
}

TEST_F(ScriptLibrary, CreateRenameAndDeleteFiles)
{
    // The script works through one file's life in order, so each result depends on the step before
    // it: the text is read under the new name, which shows that the rename kept the content, and
    // r4 looks for the file after its deletion.
    const auto E = Run(QStringLiteral("TFile.WriteAllText('%D/a.txt', 'hello'); r1 := FileExists('%D/a.txt');"
                                      "r2 := RenameFile('%D/a.txt', '%D/b.txt'); t := TFile.ReadAllText('%D/b.txt');"
                                      "r3 := DeleteFile('%D/b.txt'); r4 := FileExists('%D/b.txt');"
                                      "r5 := DeleteFile('%D/missing');"));
    for (const char* Name : {"r1", "r2", "r3"})
        EXPECT_TRUE(E->GetVar(QString::fromLatin1(Name)).ToBool()) << Name;
    EXPECT_FALSE(E->GetVar(QStringLiteral("r4")).ToBool());
    // Deleting a file that is not there reports False and raises nothing.
    EXPECT_FALSE(E->GetVar(QStringLiteral("r5")).ToBool());
    EXPECT_EQ(E->GetVar(QStringLiteral("t")).ToString(), u"hello");
    // Reading a missing file does raise, unlike deleting one.
    EXPECT_TRUE(AnyErrorOf([&] {
                    Run(QStringLiteral("t := TFile.ReadAllText('%D/missing');"));
                }).startsWith(u"Cannot open file"));
}

TEST_F(ScriptLibrary, DirectoryListsItsFiles)
{
    // Only the length of the unfiltered list is used, so the test does not depend on the order in
    // which files are listed. The filtered list has a single element, which makes g[0] certain.
    const auto E = Run(QStringLiteral("TDirectory.CreateDirectory('%D/sub'); TFile.WriteAllText('%D/sub/x.txt', '1');"
                                      "TFile.WriteAllText('%D/sub/y.log', '2'); f := TDirectory.GetFiles('%D/sub');"
                                      "g := TDirectory.GetFiles('%D/sub', '*.txt'); n := Length(f); m := Length(g);"
                                      "first := g[0];"));
    EXPECT_EQ(E->GetVar(QStringLiteral("n")).ToInt32(), 2);
    EXPECT_EQ(E->GetVar(QStringLiteral("m")).ToInt32(), 1);
    // Entries come back with the directory that was passed in, not as bare file names.
    EXPECT_EQ(E->GetVar(QStringLiteral("first")).ToString(), Path("sub/x.txt"));
}

TEST_F(ScriptLibrary, IniFileRoundTrip)
{
    // The writer is freed before a second engine opens the file, so the values read below have to
    // come from disk and not from an object in memory.
    Run(QStringLiteral("ini := TIniFile.Create('%D/s.ini'); ini.WriteString('Main', 'Name', 'Ann');"
                       "ini.WriteInteger('Main', 'Age', 42); ini.Free;"));
    // Section and key are found without regard to case, since 'main' and 'name' match what was
    // written as 'Main' and 'Name'. X was never written, so ReadBool returns the default, true.
    const auto E = Run(QStringLiteral("ini := TIniFile.Create('%D/s.ini'); n := ini.ReadString('main', 'name', '');"
                                      "a := ini.ReadInteger('Main', 'Age', 0); d := ini.ReadBool('Main', 'X', true);"));
    EXPECT_EQ(E->GetVar(QStringLiteral("n")).ToString(), u"Ann");
    EXPECT_EQ(E->GetVar(QStringLiteral("a")).ToInt32(), 42);
    EXPECT_TRUE(E->GetVar(QStringLiteral("d")).ToBool());
}

// A stored ZIP archive with one entry named Name holding Data.
QByteArray StoredZip(const QByteArray& Name, const QByteArray& Data)
{
    // ZIP stores numbers with the low byte first, so the bytes are written one by one instead of
    // copying memory whose order depends on the machine.
    const auto U16 = [](QByteArray& B, int V) { B.append(char(V & 0xFF)).append(char((V >> 8) & 0xFF)); };
    const auto U32 = [&](QByteArray& B, quint32 V) {
        U16(B, int(V & 0xFFFF));
        U16(B, int(V >> 16));
    };
    // The checksum covers the uncompressed data and appears in both headers. As the entry is
    // stored without compression, the compressed and uncompressed sizes are the same number, which
    // is why the size is written twice each time.
    const quint32 Crc = quint32(crc32(0, reinterpret_cast<const Bytef*>(Data.constData()), uInt(Data.size())));
    QByteArray Z;
    // The local header of the entry comes first, directly followed by its name and data.
    U32(Z, 0x04034b50);
    // Method 0 among these fields means stored; the time and date are left at zero.
    for (int V : {20, 0, 0, 0, 0})
        U16(Z, V);
    U32(Z, Crc);
    U32(Z, quint32(Data.size()));
    U32(Z, quint32(Data.size()));
    U16(Z, int(Name.size()));
    U16(Z, 0);
    Z += Name + Data;
    // Taken before the central directory is written, because the end record must state where it
    // begins. With the 14-character name and one byte of data used below, this is 30 + 14 + 1 =
    // 45.
    const int Central = int(Z.size());
    U32(Z, 0x02014b50);
    for (int V : {20, 20, 0, 0, 0, 0})
        U16(Z, V);
    U32(Z, Crc);
    U32(Z, quint32(Data.size()));
    U32(Z, quint32(Data.size()));
    for (int V : {int(Name.size()), 0, 0, 0, 0})
        U16(Z, V);
    U32(Z, 0);
    // Offset of the local header, which is zero because the entry opens the archive.
    U32(Z, 0);
    Z += Name;
    // Length of the central directory alone, measured before the end record is added: 46 + 14 = 60
    // in the same example.
    const int CentralSize = int(Z.size()) - Central;
    U32(Z, 0x06054b50);
    // The two ones are the entry counts, for this disk and in total; a second entry would have to
    // raise both.
    for (int V : {0, 0, 1, 1})
        U16(Z, V);
    U32(Z, quint32(CentralSize));
    U32(Z, quint32(Central));
    U16(Z, 0);
    return Z;
}

TEST_F(ScriptLibrary, ZipRoundTripAndTraversalRefused)
{
    // The archive is closed after writing and opened again before it is read. The entry's name is
    // given separately from the source file, so extraction has to create the dir folder below the
    // target on its own.
    const auto E =
        Run(QStringLiteral("TFile.WriteAllText('%D/in.txt', 'zipped'); z := TZipFile.Create; z.Open('%D/a.zip', 3);"
                           "z.Add('%D/in.txt', 'dir/in.txt'); z.Close; z.Open('%D/a.zip', 1); n := z.FileCount;"
                           "z.Extract('dir/in.txt', '%D/out'); z.Close; t := TFile.ReadAllText('%D/out/dir/in.txt');"));
    EXPECT_EQ(E->GetVar(QStringLiteral("n")).ToInt32(), 1);
    EXPECT_EQ(E->GetVar(QStringLiteral("t")).ToString(), u"zipped");

    // Built by hand to get an entry name that climbs out of the target directory.
    QFile Evil(Path("evil.zip"));
    ASSERT_TRUE(Evil.open(QIODevice::WriteOnly));
    Evil.write(StoredZip("../escaped.txt", "x"));
    // Closed before the script opens the archive, so that all buffered bytes are on disk.
    Evil.close();
    // The refusal has to name the entry concerned, not merely fail.
    EXPECT_TRUE(AnyErrorOf([&] {
                    Run(QStringLiteral("z := TZipFile.Create; z.Open('%D/evil.zip', 1); z.ExtractAll('%D/x');"));
                }).contains(u"../escaped.txt"));
    // Joined to the target %D/x, the entry name would lead to %D/escaped.txt, so that is the place
    // that has to stay empty.
    EXPECT_FALSE(QFile::exists(Path("escaped.txt")));
}

TEST_F(ScriptLibrary, StringListFoundThroughTheStringsEnumerator)
{
    // Assigning Text splits it at the line break into two items, and the loop visits them in
    // order.
    const auto E = RunScript(QStringLiteral("sl := TStringList.Create; sl.Text := 'x' + sLineBreak + 'y';"
                                            "s := ''; for v in sl do s := s + v; sl.Free;"));
    EXPECT_EQ(E->GetVar(QStringLiteral("s")).ToString(), u"xy");
    // The enumerator is registered on TStrings only. The loop above runs over a TStringList, so
    // the lookup has to go on to the ancestor class.
    EXPECT_TRUE(bool(THtScriptGlobal::Instance().FindClassByName(u"TStrings")->EnumeratorClass));
    EXPECT_FALSE(bool(THtScriptGlobal::Instance().FindClassByName(u"TStringList")->EnumeratorClass));
}

TEST_F(ScriptLibrary, QueryWithADocumentVariable)
{
    // Declared before the document and therefore destroyed after it.
    const TStyledDocumentUnits Units;
    const auto Doc = StyledDocument(QStringLiteral("<div id=a></div><p></p><div id=b></div>"));
    THtScriptParser E(QStringLiteral("l := $('div'); n := l.Count; s := l[0].Id + l[1].Id;"));
    // Parsing succeeds without a document; the variable is looked for only when $() is executed.
    E.Parse();
    EXPECT_TRUE(
        ScriptErrorOf([&] { E.Run(); }).startsWith(u"JQuery $() function is available only inside HTML document"));
    // The engine that has just failed is run again without a new parse, so a failed run must leave
    // the parsed script usable.
    E.SetVar(QStringLiteral("document"), ObjectToVariant(NodeObject(Doc.get())));
    E.Run();
    // The p between the two div elements is not matched, so the list holds a and b in document
    // order.
    EXPECT_EQ(E.GetVar(QStringLiteral("n")).ToInt32(), 2);
    EXPECT_EQ(E.GetVar(QStringLiteral("s")).ToString(), u"ab");
}

TEST_F(ScriptLibrary, CollectionOwnsItsItems)
{
    // Add appends, so a has index 0 and b index 1. Freeing a takes it out of the collection, which
    // moves b to index 0 and leaves a count of 1.
    const auto E = RunScript(QStringLiteral("c := TCollection.Create(nil); a := c.Add; b := c.Add; n := c.Count; "
                                            "i := c[1].Index; a.Free; j := b.Index; k := c.Count; c.Free;"));
    EXPECT_EQ(E->GetVar(QStringLiteral("n")).ToInt32(), 2);
    EXPECT_EQ(E->GetVar(QStringLiteral("i")).ToInt32(), 1);
    EXPECT_EQ(E->GetVar(QStringLiteral("j")).ToInt32(), 0);
    EXPECT_EQ(E->GetVar(QStringLiteral("k")).ToInt32(), 1);
    // The items went with their collection.
    EXPECT_FALSE(AnyErrorOf([&] { E->Evaluate(QStringLiteral("b.Index")); }).isEmpty());
    // The owner has to be of a fitting class: a live object of another class is refused with a
    // different error than a value that is no object.
    EXPECT_TRUE(AnyErrorOf([] {
                    RunScript(QStringLiteral("c := TCollection.Create(TStringList.Create);"));
                }).startsWith(u"Invalid class typecast"));
    // nil stands for no object; other numbers are no objects.
    EXPECT_TRUE(AnyErrorOf([] {
                    RunScript(QStringLiteral("c := TCollection.Create(5);"));
                }).startsWith(u"Object instance expected"));
}

TEST_F(ScriptLibrary, NestedEnginesRunScripts)
{
    // The inner engine keeps its own variables, so the outer script has to fetch x through GetVar.
    const auto E = RunScript(QStringLiteral("e := THtScriptParser.Create('x := 6 * 7;'); e.Run; r := e.GetVar('x');"));
    EXPECT_EQ(E->GetVar(QStringLiteral("r")).ToInt32(), 42);
}

}  // namespace
