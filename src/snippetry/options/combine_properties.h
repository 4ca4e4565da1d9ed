#pragma once
// By what the sources of an image conversion are grouped into combined
// outputs: one file, per folder, by a part of the name, by words of the name
// or at blank pages. The group belongs to an option set and keeps that set's
// CombineFiles in step with the choice.

#include <QObject>
#include <QString>

class TCustomProperties;

class TCombineTypes
{
    Q_GADGET

public:
    enum TCombineByType
    {
        byNone,
        byOneFile,
        byFolder,
        byNamePart,
        byWords,
        byBlankPage
    };
    Q_ENUM(TCombineByType)
    enum TDetectBlankMode
    {
        dbmFileSize,
        dbmAnalyse
    };
    Q_ENUM(TDetectBlankMode)
};

using TCombineByType = TCombineTypes::TCombineByType;
using TDetectBlankMode = TCombineTypes::TDetectBlankMode;
using enum TCombineTypes::TCombineByType;
using enum TCombineTypes::TDetectBlankMode;

class TCombineProperties : public QObject
{
    Q_OBJECT
    Q_PROPERTY(TCombineTypes::TCombineByType CombineBy READ CombineBy WRITE SetCombineBy)
    Q_PROPERTY(TCombineTypes::TDetectBlankMode DetectBlankMode READ DetectBlankMode WRITE SetDetectBlankMode)
    Q_PROPERTY(int BlankFileSizeLimit READ BlankFileSizeLimit WRITE SetBlankFileSizeLimit)
    Q_PROPERTY(QString NamePartIntervalStr READ NamePartIntervalStr WRITE SetNamePartIntervalStr)
    Q_PROPERTY(QString CompareWords READ CompareWords WRITE SetCompareWords)
    Q_PROPERTY(QString WordDelimiters READ WordDelimiters WRITE SetWordDelimiters)
    Q_PROPERTY(int Pages READ Pages WRITE SetPages)
    Q_CLASSINFO("default:BlankFileSizeLimit", "1000")
    Q_CLASSINFO("default:WordDelimiters", ",.; -_")

public:
    // AOwner: the option set whose CombineFiles follows CombineBy (not
    // owned; may be null).
    explicit TCombineProperties(TCustomProperties* AOwner = nullptr);

    TCustomProperties* Owner() const { return FOwner; }

    TCombineByType CombineBy() const { return FCombineBy; }
    // Also sets the owner's CombineFiles to (Value = byOneFile), through the
    // base setter.
    void SetCombineBy(TCombineByType Value);
    TDetectBlankMode DetectBlankMode() const { return FDetectBlankMode; }
    void SetDetectBlankMode(TDetectBlankMode Value) { FDetectBlankMode = Value; }
    // Bytes under which a page file counts as blank.
    int BlankFileSizeLimit() const { return FBlankFileSizeLimit; }
    void SetBlankFileSizeLimit(int Value) { FBlankFileSizeLimit = Value; }
    // "first,last" while grouping by name part and the interval is set,
    // else empty. Writing splits at "," or "-"; two non-zero numbers also
    // choose byNamePart.
    QString NamePartIntervalStr() const;
    void SetNamePartIntervalStr(const QString& Value);
    const QString& CompareWords() const { return FCompareWords; }
    void SetCompareWords(const QString& Value) { FCompareWords = Value; }
    const QString& WordDelimiters() const { return FWordDelimiters; }
    void SetWordDelimiters(const QString& Value) { FWordDelimiters = Value; }
    int Pages() const { return FPages; }
    void SetPages(int Value) { FPages = Value; }

    // First and last character position of the name part (1-based; 0 unset).
    int NamePartFirst() const { return FNamePartFirst; }
    int NamePartLast() const { return FNamePartLast; }

private:
    TCustomProperties* FOwner;
    TCombineByType FCombineBy = byNone;
    TDetectBlankMode FDetectBlankMode = dbmFileSize;
    int FBlankFileSizeLimit = 1000;
    QString FCompareWords;
    QString FWordDelimiters = QStringLiteral(",.; -_");
    int FPages = 0;
    int FNamePartFirst = 0;
    int FNamePartLast = 0;
};
