#include "snippetry/options/formats/pdf/xls_fixed_columns.h"

#include "platform/core/errors.h"
#include "snippetry/foundation/xml_ini.h"
#include "snippetry/foundation/xml_views.h"

#include <QFile>
#include <QRegularExpression>

#include <climits>

namespace {

const QString FixedElement = QStringLiteral("fixed");
const QString ColumnElement = QStringLiteral("column");
const QString WidthAttr = QStringLiteral("width");
// An options file holds a line per column; larger files are no layout.
constexpr qint64 MaxOptionsFileSize = 4 * 1024 * 1024;
constexpr int Letters = 26;

QString Unquoted(const QString& Word)
{
    QString Result = Word;
    if (Result.startsWith(u'"'))
        Result.remove(0, 1);
    if (Result.endsWith(u'"'))
        Result.chop(1);
    return Result;
}

}  // namespace

int ColumnNameToIndex(const QString& Text)
{
    int Result = 0;
    for (const QChar Ch : Text) {
        const char16_t Lower = Ch.toLower().unicode();
        if (Lower < u'a' || Lower > u'z' || Ch.unicode() > 0x7F)
            continue;
        const int Digit = Lower - u'a' + 1;
        Result = Result > (INT_MAX - Digit) / Letters ? INT_MAX : Result * Letters + Digit;
    }
    return Result == 0 ? -1 : Result;
}

void TXLSFixedColumns::SetOptionsFile(const QString& Value)
{
    FOptionsFile = Value;
    Clear();
    if (!Value.isEmpty())
        LoadOptionsFile();
}

void TXLSFixedColumns::LoadOptionsFile()
{
    QFile File(FOptionsFile);
    if (!File.open(QIODevice::ReadOnly) || File.size() > MaxOptionsFileSize)
        throw EFOpenError(QStringLiteral("Cannot open file \"%1\". %2").arg(FOptionsFile, File.errorString()));
    static const QRegularExpression Separators(QStringLiteral("[\\t ,;=]+"));
    const QStringList Lines = QString::fromUtf8(File.readAll()).split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
    for (const QString& Line : Lines) {
        const QStringList Words = Line.trimmed().split(Separators, Qt::SkipEmptyParts);
        if (Words.size() < 2)
            continue;
        bool Ok = false;
        const int Width = Unquoted(Words.at(1)).toInt(&Ok);
        if (!Ok)
            continue;
        const QString Name = Unquoted(Words.at(0));
        int Column = Name.toInt(&Ok);
        if (!Ok)
            Column = ColumnNameToIndex(Name);
        if (Column > 0)
            SetWidth(Column - 1, Width);
    }
}

int TXLSFixedColumns::GetWidth(int Index) const
{
    return Index >= 0 && Index < FWidths.size() ? FWidths.at(Index) : 0;
}

void TXLSFixedColumns::SetWidth(int Index, int Value)
{
    if (Index < 0 || Index >= MaxColumns)
        return;
    if (Index >= FWidths.size())
        FWidths.resize(Index + 1, 0);
    FWidths[Index] = Value;
}

void TXLSFixedColumns::SaveToIni(IXMLIni& Ini) const
{
    const IXMLNodePtr Key = Ini.GetCurrent();
    if (!Key)
        return;
    const IXMLNodePtr Fixed = Key->FindNode(FixedElement, true);
    for (const int Width : FWidths)
        Fixed->Add(ColumnElement)->SetValueInt(WidthAttr, Width);
}

void TXLSFixedColumns::LoadFromIni(IXMLIni& Ini)
{
    Clear();
    const IXMLNodePtr Key = Ini.GetCurrent();
    const IXMLNodePtr Fixed = Key ? Key->FindNode(FixedElement) : nullptr;
    if (!Fixed)
        return;
    const INodeListPtr Columns = Fixed->List(ColumnElement);
    for (const IXMLNodePtr Column : *Columns) {
        if (FWidths.size() >= MaxColumns)
            break;
        FWidths.append(Column->GetValueInt(WidthAttr));
    }
}
