#pragma once
// Fixed column widths of the spreadsheet converter's fixed-width text: read
// from an options file of "column=width" lines, kept in the settings as
// "fixed" / "column width=..." elements.

#include <QList>
#include <QObject>
#include <QString>

class IXMLIni;

// Column letters as a 1-based column number ("A" 1, "AA" 27); characters
// other than letters are skipped; -1 without letters. Very long texts stay
// at the largest integer.
int ColumnNameToIndex(const QString& Text);

class TXLSFixedColumns : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString OptionsFile READ OptionsFile WRITE SetOptionsFile)

public:
    // Columns beyond the widest sheet are refused, so that a hostile file
    // or setting cannot make the list grow without bound.
    static constexpr int MaxColumns = 16384;

    using QObject::QObject;

    const QString& OptionsFile() const { return FOptionsFile; }
    // Clears the widths and reads them from the file; raises EFOpenError
    // when it cannot be read (the widths stay cleared).
    void SetOptionsFile(const QString& Value);

    int Count() const { return int(FWidths.size()); }
    void Clear() { FWidths.clear(); }
    // At least one width is held.
    bool GetEnabled() const { return !FWidths.isEmpty(); }
    // 0 beyond the list.
    int GetWidth(int Index) const;
    // Grows the list with zeros up to Index; an index outside
    // 0..MaxColumns-1 is ignored.
    void SetWidth(int Index, int Value);

    void SaveToIni(IXMLIni& Ini) const;
    void LoadFromIni(IXMLIni& Ini);

private:
    void LoadOptionsFile();

    QString FOptionsFile;
    QList<int> FWidths;
};
