#pragma once
// Shared by the font-file tests: font files of the system, fixtures made by
// our fontTools script, the external checkers, and sfnt bytes of a font.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <vector>

class TOTFFont;
struct TOTFTableRec;
class TOTFTable;

namespace fonttest {

inline const QString DejaVuSans = QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
inline const QString LiberationSans = QStringLiteral("/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf");
inline const QString NotoSansHebrew = QStringLiteral("/usr/share/fonts/truetype/noto/NotoSansHebrew-Regular.ttf");

struct TToolResult
{
    bool Started = false;
    int ExitCode = -1;
    QString Output;  // stdout and stderr
};

// The file's bytes; an empty array (and a test failure) when it is missing.
QByteArray ReadFile(const QString& Path);
void WriteFile(const QString& Path, const QByteArray& Bytes);
TToolResult RunTool(const QString& Program, const QStringList& Args);
// font_fixtures.py with the arguments, through /usr/bin/python3.
TToolResult RunFixtures(const QStringList& Args);
// A fixture of font_fixtures.py written into Dir (the command's arguments
// after the output path); its bytes, or empty with a test failure.
QByteArray MakeFixture(const QTemporaryDir& Dir, const QString& Command, const QStringList& Extra = {});
// A table read from the bytes (under its own tag) and a table's written bytes.
void LoadTable(TOTFTable& Table, const QByteArray& Bytes);
QByteArray SaveTable(TOTFTable& Table);
// The table directory of sfnt bytes, and the bytes of the table it places
// under Tag (empty when there is none).
std::vector<TOTFTableRec> DirectoryOf(const QByteArray& Sfnt);
QByteArray TableBytes(const QByteArray& Sfnt, quint32 Tag);
// The font written as sfnt bytes.
QByteArray SaveFont(TOTFFont& Font);
// The font of the bytes, read and written back.
QByteArray RoundTrip(const QByteArray& Bytes, int FaceIndex = -1);

}  // namespace fonttest
