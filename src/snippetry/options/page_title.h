#pragma once
// Header and footer lines of paged output: a text with macros ([page],
// [date], [File Name] ...), a font, an alignment, margins and an optional
// picture, plus the page counter the macros read. An option set owns one
// TPageTitle under the name "Title", so the options appear as
// "Title.Header.Text", "Title.Footer.Font.Size" and so on.

#include "platform/core/graphics_types.h"
#include "snippetry/options/common_dialog.h"

#include <QFlags>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class QFont;
class QPainter;
class TPageTitle;
class TPageNumeration;
struct TMacro;

// Names of the enumerations and sets of the header and footer options (the
// font styles are those of common_dialog.h).
class TCommentTypes
{
    Q_GADGET

public:
    enum TCommentPosition
    {
        cpLeft,
        cpCenter,
        cpRight
    };
    Q_ENUM(TCommentPosition)
    enum TCommentTextOption
    {
        ctoWordWrap = 0x1
    };
    Q_DECLARE_FLAGS(TCommentTextOptions, TCommentTextOption)
    Q_FLAG(TCommentTextOptions)
};
Q_DECLARE_OPERATORS_FOR_FLAGS(TCommentTypes::TCommentTextOptions)

using TCommentPosition = TCommentTypes::TCommentPosition;
using TCommentTextOptions = TCommentTypes::TCommentTextOptions;
using enum TCommentTypes::TCommentPosition;
using enum TCommentTypes::TCommentTextOption;

// Two single-precision values: margins (X, Y) or a size (X wide, Y high).
struct TFloatPair
{
    float X = 0;
    float Y = 0;
};

class TCommentProperties;

// Font of a header or footer line.
class TFontProperties : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool IsSetup READ IsSetup WRITE SetIsSetup)
    Q_PROPERTY(QString Name READ Name WRITE SetName)
    Q_PROPERTY(FontStyles::TFontStyles Style READ Style WRITE SetStyle)
    Q_PROPERTY(int Size READ Size WRITE SetSize)
    Q_PROPERTY(int Color READ Color WRITE SetColor)
    Q_PROPERTY(bool PDFEmbedding READ PDFEmbedding WRITE SetPDFEmbedding)
    Q_PROPERTY(QString FontCmd READ FontCmd WRITE SetFontCmd STORED false)
    Q_CLASSINFO("default:Size", "10")

public:
    explicit TFontProperties(TCommentProperties* AOwner);

    bool IsSetup() const { return FIsSetup; }
    void SetIsSetup(bool Value) { FIsSetup = Value; }
    const QString& Name() const { return FName; }
    // Name, Size and Color set IsSetup when the value changes.
    void SetName(const QString& Value);
    TFontStyles Style() const { return FStyle; }
    void SetStyle(TFontStyles Value) { FStyle = Value; }
    int Size() const { return FSize; }
    void SetSize(int Value);
    TColor Color() const { return FColor; }
    void SetColor(TColor Value);
    bool PDFEmbedding() const { return FPDFEmbedding; }
    void SetPDFEmbedding(bool Value) { FPDFEmbedding = Value; }
    // "[name,size,colour name]". Writing takes the text with or without the
    // brackets: the first field is the name (also when empty), a second
    // field that is no integer keeps the size, an empty third keeps the
    // colour.
    QString FontCmd() const;
    void SetFontCmd(const QString& Value);

    // The font keys count while the line is a comment with a text.
    Q_INVOKABLE bool IsCmdKeyVisible(const QString& PropName);

    // Name, size, style and colour (a QFont carries no colour: it comes
    // apart, and AssignTo leaves it to the caller).
    void Assign(const TFontProperties& Source);
    void Assign(const QFont& Source, TColor SourceColor);
    void AssignTo(QFont& Target) const;

private:
    TCommentProperties* FOwner;
    bool FIsSetup = false;
    QString FName = QStringLiteral("Tahoma");
    TFontStyles FStyle;
    int FSize = 10;
    TColor FColor = 0;
    bool FPDFEmbedding = false;
};

// Picture of a header or footer line; sizes and margins in inches.
class TCommentImage : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString FileName READ FileName WRITE SetFileName)
    Q_PROPERTY(QString SizeStr READ SizeStr WRITE SetSizeStr)
    Q_PROPERTY(TCommentTypes::TCommentPosition Position READ Position WRITE SetPosition)
    Q_PROPERTY(QString MarginsStr READ MarginsStr WRITE SetMarginsStr)
    Q_PROPERTY(bool Enabled READ Enabled WRITE SetEnabled)
    Q_CLASSINFO("default:Enabled", "True")

public:
    explicit TCommentImage(TCommentProperties* AOwner);

    const QString& FileName() const { return FFileName; }
    void SetFileName(const QString& Value) { FFileName = Value; }
    // Width "," height, each "0.##" with a decimal point. Writing reads the
    // first two numbers separated by ",", ";" or "x"; one that is no number
    // keeps its value.
    QString SizeStr() const;
    void SetSizeStr(const QString& Value);
    TCommentPosition Position() const { return FPosition; }
    void SetPosition(TCommentPosition Value) { FPosition = Value; }
    // X "," Y, as SizeStr.
    QString MarginsStr() const;
    void SetMarginsStr(const QString& Value);
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool Value) { FEnabled = Value; }

    // Enabled, named and the file exists.
    bool IsImage() const;
    // The picture keys count while the line is a comment with a picture.
    Q_INVOKABLE bool IsCmdKeyVisible(const QString& PropName);

    TFloatPair Size;
    TFloatPair Margins;
    void SetMargins(float X, float Y) { Margins = {X, Y}; }

private:
    TCommentProperties* FOwner;
    QString FFileName;
    TCommentPosition FPosition = cpLeft;
    bool FEnabled = true;
};

// A header or a footer line.
class TCommentProperties : public QObject
{
    Q_OBJECT
    Q_PROPERTY(TCommentTypes::TCommentPosition Position READ Position WRITE SetPosition)
    Q_PROPERTY(QString Text READ Text WRITE SetText)
    Q_PROPERTY(TCommentTypes::TCommentTextOptions TextOptions READ TextOptions WRITE SetTextOptions)
    Q_PROPERTY(bool Visible READ Visible WRITE SetVisible)
    Q_PROPERTY(QObject* Font READ Font)
    Q_PROPERTY(bool VisibleOFF READ VisibleOFF WRITE SetVisibleOFF)
    Q_PROPERTY(QObject* Image READ Image)
    Q_PROPERTY(QString MarginsStr READ MarginsStr WRITE SetMarginsStr)
    Q_CLASSINFO("default:Visible", "True")

public:
    explicit TCommentProperties(TPageTitle* AOwner);
    ~TCommentProperties() override;

    TCommentPosition Position() const { return FPosition; }
    void SetPosition(TCommentPosition Value) { FPosition = Value; }
    const QString& Text() const { return FText; }
    // Also makes the line visible, unless VisibleOFF was ever written.
    void SetText(const QString& Value);
    TCommentTextOptions TextOptions() const { return FTextOptions; }
    void SetTextOptions(TCommentTextOptions Value) { FTextOptions = Value; }
    bool Visible() const { return FVisible; }
    void SetVisible(bool Value) { FVisible = Value; }
    TFontProperties* Font() const { return FFont.get(); }
    bool VisibleOFF() const { return !FVisible; }
    void SetVisibleOFF(bool Value);
    TCommentImage* Image() const { return FImage.get(); }
    // X "x" Y, shortest decimal texts with a decimal point. Writing: the
    // parts before and after the first "x"; without one only Y, from the
    // whole text; a part that is no number keeps its value.
    QString MarginsStr() const;
    void SetMarginsStr(const QString& Value);

    TPageTitle* Owner() const { return FOwner; }
    TPageNumeration* Numeration() const;
    const QString& LastCaption() const { return FLastCaption; }
    TFloatPair Margins;
    void SetMargins(float X, float Y) { Margins = {X, Y}; }

    // A visible non-blank text, or a usable picture.
    bool IsComment() const;
    Q_INVOKABLE bool IsCmdKeyVisible(const QString& PropName);
    // The text with its macros expanded; kept as LastCaption.
    QString Caption(int CurrentPage, int PageCount, const QString& FileName);
    // Draws Text in the comment's font, scaled from the screen's pixels per
    // inch to PixelsPerInch, at the top (IsHeader) or bottom of Bounds and
    // aligned by Position; the margins are taken in the painter's units.
    // The painter keeps the font and pen. Nothing unless IsComment.
    void PaintTo(QPainter& Canvas, int PixelsPerInch, bool IsHeader, const QString& Text, const TRect& Bounds);

private:
    QString MacroValue(TMacro& Macro, int CurrentPage, int PageCount, const QString& FileName);

    TPageTitle* FOwner;
    TCommentPosition FPosition = cpCenter;
    QString FText;
    TCommentTextOptions FTextOptions = ctoWordWrap;
    bool FVisible = true;
    bool FVisibleOff = false;
    std::unique_ptr<TFontProperties> FFont;
    std::unique_ptr<TCommentImage> FImage;
    QString FLastCaption;
};

// The page counter of the header and footer macros.
class TPageNumeration : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int Start READ Start WRITE SetStart)
    Q_PROPERTY(int Len READ Len WRITE SetLen)
    Q_PROPERTY(bool ContinuePrevDoc READ ContinuePrevDoc WRITE SetContinuePrevDoc)
    Q_PROPERTY(bool ContinuePrevSession READ ContinuePrevSession WRITE SetContinuePrevSession)
    Q_PROPERTY(int FileIndex READ FileIndex WRITE SetFileIndex STORED false)
    Q_PROPERTY(int StartFileIndex READ StartFileIndex WRITE SetStartFileIndex STORED false)
    Q_CLASSINFO("default:Start", "1")
    Q_CLASSINFO("default:Len", "1")
    Q_CLASSINFO("default:StartFileIndex", "1")

public:
    int Start() const { return FStart; }
    // Also sets the counter to Value - 1.
    void SetStart(int Value);
    // Minimum digits of the counter.
    int Len() const { return FLen; }
    void SetLen(int Value) { FLen = Value; }
    bool ContinuePrevDoc() const { return FContinuePrevDoc; }
    void SetContinuePrevDoc(bool Value) { FContinuePrevDoc = Value; }
    bool ContinuePrevSession() const { return FContinuePrevSession; }
    void SetContinuePrevSession(bool Value) { FContinuePrevSession = Value; }
    int FileIndex() const { return FFileIndex; }
    void SetFileIndex(int Value) { FFileIndex = Value; }
    int StartFileIndex() const { return FStartFileIndex; }
    void SetStartFileIndex(int Value) { FStartFileIndex = Value; }

    // The counter.
    int TotalPages() const { return FTotalPages; }
    void SetTotalPages(int Value) { FTotalPages = Value; }
    // Counts on by one with ContinuePrevDoc; otherwise the counter becomes
    // CurrentPage + Start - 1.
    void NextPage(int CurrentPage);

private:
    int FStart = 1;
    int FLen = 1;
    bool FContinuePrevDoc = false;
    bool FContinuePrevSession = false;
    int FFileIndex = 0;
    int FStartFileIndex = 1;
    int FTotalPages = 0;
};

// The macro suggestions the header and footer pages offer; converters with
// macros of their own derive from it.
class TCommentHelper
{
public:
    virtual ~TCommentHelper() = default;
    // One suggestion a line, joined with CR LF.
    virtual QString MacroList() const;
};

// Answers a macro the comment does not know by setting Macro.Value.
using TCommentMacroEvent = std::function<void(TCommentProperties* Sender, TMacro& Macro, int PageCount, int CurrentPage,
                                              const QString& FileName)>;

class TPageTitle : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QObject* Header READ Header)
    Q_PROPERTY(QObject* Footer READ Footer)
    Q_PROPERTY(QObject* Numeration READ Numeration)

public:
    // A TCommentHelper when Helper is null.
    explicit TPageTitle(std::unique_ptr<TCommentHelper> Helper = {});
    ~TPageTitle() override;

    TCommentProperties* Header() const { return FHeader.get(); }
    TCommentProperties* Footer() const { return FFooter.get(); }
    TPageNumeration* Numeration() const { return FNumeration.get(); }
    TCommentHelper& Helper() const { return *FHelper; }
    const TCommentMacroEvent& OnGetMacro() const { return FOnGetMacro; }
    void SetOnGetMacro(TCommentMacroEvent Value) { FOnGetMacro = std::move(Value); }

    // The header or the footer is a comment.
    bool IsComment() const;
    // "\r\n\tHeader: <caption>" and "\r\n\tFooter: <caption>" of the lines
    // that are comments and have been expanded.
    QString Log() const;
    QString MacroList() const { return FHelper->MacroList(); }
    // Lets the next document continue the count; true when the count is to
    // survive the session (the owner then saves its options).
    bool SaveAfterConvert();

private:
    std::unique_ptr<TPageNumeration> FNumeration;
    std::unique_ptr<TCommentProperties> FHeader;
    std::unique_ptr<TCommentProperties> FFooter;
    std::unique_ptr<TCommentHelper> FHelper;
    TCommentMacroEvent FOnGetMacro;
};
