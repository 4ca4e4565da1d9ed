#pragma once
// A settings file of sections and "key=value" lines, read when opened and
// written back (UTF-8, whole file replaced) after every change. Names of
// sections and keys ignore case; lines that are neither a section header
// nor hold "=" are kept out of the model; comments start with ";".

#include <QObject>
#include <QString>
#include <QStringList>

#include <vector>

class TIniFile : public QObject
{
    Q_OBJECT

public:
    // A missing file is an empty one.
    explicit TIniFile(const QString& AFileName);

    const QString& FileName() const { return FFileName; }
    QString ReadString(const QString& Section, const QString& Ident, const QString& Default) const;
    void WriteString(const QString& Section, const QString& Ident, const QString& Value);
    int ReadInteger(const QString& Section, const QString& Ident, int Default) const;
    void WriteInteger(const QString& Section, const QString& Ident, int Value);
    bool ReadBool(const QString& Section, const QString& Ident, bool Default) const;
    void WriteBool(const QString& Section, const QString& Ident, bool Value);
    QStringList ReadSections() const;
    QStringList ReadSection(const QString& Section) const;  // the keys
    bool SectionExists(const QString& Section) const;
    bool ValueExists(const QString& Section, const QString& Ident) const;
    void EraseSection(const QString& Section);
    void DeleteKey(const QString& Section, const QString& Ident);
    void UpdateFile() const;  // raises EFCreateError

    // The model of Text (exposed for the file reader's fuzzing).
    void LoadFromText(const QString& Text);
    QString ToText() const;

private:
    struct TSection
    {
        QString Name;
        std::vector<std::pair<QString, QString>> Values;
    };
    const TSection* Find(const QString& Section) const;
    TSection& Obtain(const QString& Section);

    QString FFileName;
    std::vector<TSection> FSections;
};
