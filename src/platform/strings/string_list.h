#pragma once
// The platform's abstract string list: an indexed list of text lines with
// the common operations built on a few virtual slots, and a plain list over
// QStringList. Line lists of the readers derive from TStrings and keep their
// lines in their own form; script hosts expose both classes, so they are
// QObjects.

#include <QObject>
#include <QString>
#include <QStringList>

class QFile;
class QIODevice;

// Encoding the last LoadFromStream found: a byte-order mark selects UTF-8 or
// UTF-16; without one the text is read in the ANSI code page (UTF-8 here).
enum class TStringsEncoding
{
    Ansi,
    UTF8,
    UTF16LE,
    UTF16BE
};

// Items joined with ","; an item holding a blank, a control character, a
// comma or a double quote is enclosed in double quotes, inner ones doubled.
// A single empty item gives "\"\"".
QString DelimitedText(const QStringList& Items);

class TStrings : public QObject
{
    Q_OBJECT

public:
    TStrings() = default;

    // The slots a list implements. Get answers an empty string or raises
    // EListError for an index out of range, as the list documents.
    virtual QString Get(int Index) const = 0;
    virtual int GetCount() const = 0;
    virtual void Clear() = 0;
    virtual void Delete(int Index) = 0;
    virtual void Insert(int Index, const QString& S) = 0;
    // Default: Delete, then Insert.
    virtual void Put(int Index, const QString& S);
    // Replaces the lines with the text from the stream's position to its end
    // (see TStringsEncoding); lines end at CR LF, LF or CR.
    virtual void LoadFromStream(QIODevice& Stream);
    // LoadFromStream over the file; raises EFOpenError when it cannot be
    // opened.
    void LoadFromFile(const QString& FileName);
    // Text in UTF-8, the file replaced only when complete; raises
    // EFCreateError.
    void SaveToFile(const QString& FileName) const;

    int Count() const { return GetCount(); }
    QString operator[](int Index) const { return Get(Index); }
    // Insert at the end; answers the new line's index.
    int Add(const QString& S);
    void AddStrings(const TStrings& Strings);
    void AddStrings(const QStringList& Strings);
    // Clear, then AddStrings.
    void Assign(const TStrings& Strings);
    // The first line equal to S without regard to case, or -1.
    int IndexOf(const QString& S) const;

    // Every line followed by CR LF.
    QString Text() const;
    // Replaces the lines with the lines of S (CR LF, LF or CR end a line; a
    // final line end adds no empty line).
    void SetText(const QString& S);
    QStringList ToStringList() const;
    // The lines joined with ","; see the free DelimitedText.
    QString DelimitedText() const { return ::DelimitedText(ToStringList()); }
    // The lines joined with ","; an empty line or one holding a comma, a
    // blank or a double quote is enclosed in double quotes, inner ones
    // doubled. The setter splits at commas and blanks outside quotes.
    QString CommaText() const;
    void SetCommaText(const QString& S);
    // "Name=Value" lines: the name of line Index (empty without "="), the
    // value of the first line named Name without regard to case, and its
    // replacement (an empty value deletes the line, a new name is added).
    QString Names(int Index) const;
    QString Values(const QString& Name) const;
    void SetValues(const QString& Name, const QString& Value);

    TStringsEncoding Encoding() const { return FEncoding; }

protected:
    // Opens File for reading; raises EFOpenError when it cannot.
    static void OpenForRead(QFile& File);

private:
    TStringsEncoding FEncoding = TStringsEncoding::Ansi;
};

// The plain list: lines kept as QStrings. Out-of-range indexes raise
// EListError "List index out of bounds (%d)". A sorted list (letter case
// ignored) inserts each line at its place, whatever the index.
class TStringList : public TStrings
{
    Q_OBJECT

public:
    TStringList() = default;
    explicit TStringList(const QStringList& Lines) : FLines(Lines) {}

    QString Get(int Index) const override;
    int GetCount() const override { return static_cast<int>(FLines.size()); }
    void Clear() override { FLines.clear(); }
    void Delete(int Index) override;
    void Insert(int Index, const QString& S) override;
    void Put(int Index, const QString& S) override;

    void Sort();
    bool Sorted() const { return FSorted; }
    void SetSorted(bool Value);
    const QStringList& Items() const { return FLines; }

private:
    static void CheckIndex(int Index, int Limit);

    QStringList FLines;
    bool FSorted = false;
};
