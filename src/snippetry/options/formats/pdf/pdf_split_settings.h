/*
 * Holds split options as QObjects whose values can be read and written by name through Qt's
 * property system. The classes only store: no setter checks its value or signals a change, so code
 * that uses the options has to read them again after a change.
 */
#pragma once
// Settings of three ways the PDF converter splits a document: by
// bookmarks, by barcodes and by a key word in a part of the page.

#include "platform/core/graphics_types.h"
#include "snippetry/options/property_walker.h"

#include <QObject>
#include <QString>

class TSplitBookmarks : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int Level READ Level WRITE SetLevel)
    Q_PROPERTY(QString Names READ Names WRITE SetNames)
    Q_PROPERTY(TSplitBoookmarkNameType SplitByName READ SplitByName WRITE SetSplitByName)
    Q_CLASSINFO("default:Level", "1")

public:
    enum TSplitBoookmarkNameType
    {
        sbnAll,
        sbnNames
    };
    // Registers the names of the values with the meta-object, so renaming one also changes the
    // text under which it can be looked up.
    Q_ENUM(TSplitBoookmarkNameType)

    using QObject::QObject;

    int Level() const { return FLevel; }
    void SetLevel(int Value) { FLevel = Value; }
    // Returns a reference to the member, so a later SetNames changes what the caller sees; copy it
    // to keep the old text.
    const QString& Names() const { return FNames; }
    void SetNames(const QString& Value) { FNames = Value; }
    TSplitBoookmarkNameType SplitByName() const { return FSplitByName; }
    void SetSplitByName(TSplitBoookmarkNameType Value) { FSplitByName = Value; }

private:
    // The same start value stands as text in the "default:Level" class info, so the two have to be
    // changed together.
    int FLevel = 1;
    QString FNames;
    TSplitBoookmarkNameType FSplitByName = sbnAll;
};

class TSplitBarcode : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool SkipPageWithBarcode READ SkipPageWithBarcode WRITE SetSkipPageWithBarcode)

public:
    using QObject::QObject;

    bool SkipPageWithBarcode() const { return FSkipPageWithBarcode; }
    void SetSkipPageWithBarcode(bool Value) { FSkipPageWithBarcode = Value; }

private:
    bool FSkipPageWithBarcode = false;
};

class TSplitPagePart : public QObject
{
    Q_OBJECT
    Q_PROPERTY(TPagePartWordMode WordMode READ WordMode WRITE SetWordMode)
    Q_PROPERTY(QString CompareWord READ CompareWord WRITE SetCompareWord)
    Q_PROPERTY(QString OCRInfoRectStr READ OCRInfoRectStr WRITE SetOCRInfoRectStr)

public:
    enum TPagePartWordMode
    {
        pwmChange,
        pwmAppear
    };
    Q_ENUM(TPagePartWordMode)

    using QObject::QObject;

    TPagePartWordMode WordMode() const { return FWordMode; }
    void SetWordMode(TPagePartWordMode Value) { FWordMode = Value; }
    const QString& CompareWord() const { return FCompareWord; }
    void SetCompareWord(const QString& Value) { FCompareWord = Value; }
    // The rectangle itself is no property; by name only its text form can be reached. A rectangle
    // set through SetOCRInfoRect is lost if OCRInfoRectStr is written afterwards.
    const TRect& OCRInfoRect() const { return FOCRInfoRect; }
    void SetOCRInfoRect(const TRect& Value) { FOCRInfoRect = Value; }
    QString OCRInfoRectStr() const { return RectToStr(FOCRInfoRect); }
    // The text is not read back: the rectangle becomes empty.
    void SetOCRInfoRectStr(const QString&) { FOCRInfoRect = {}; }

private:
    TPagePartWordMode FWordMode = pwmChange;
    QString FCompareWord;
    TRect FOCRInfoRect;
};
