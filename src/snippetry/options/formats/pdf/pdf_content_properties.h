#pragma once
// The table of contents put in front of a combined PDF (leader lines, font,
// margins) with its cover page, and how bookmarks of a combined PDF are made.

#include "platform/core/graphics_types.h"
#include "snippetry/options/platform_font.h"

#include <QFlags>
#include <QObject>
#include <QString>

#include <array>
#include <memory>

class TPDFContentTypes
{
    Q_GADGET

public:
    enum TLineStyle
    {
        lsNone,
        lsDot,
        lsSolid
    };
    Q_ENUM(TLineStyle)
    enum TContentMargin
    {
        cmLeft,
        cmTop,
        cmRight,
        cmBottom
    };
    Q_ENUM(TContentMargin)
};

using TLineStyle = TPDFContentTypes::TLineStyle;
using TContentMargin = TPDFContentTypes::TContentMargin;
using enum TPDFContentTypes::TLineStyle;
using enum TPDFContentTypes::TContentMargin;

// The leader colour of a table of contents: silver.
inline constexpr TColor DefaultTOCLineColor = RGBToColor(192, 192, 192);

// The cover page of a table of contents. The cover file is examined once; a
// one-page copy made from a longer cover lives until the object goes.
class TPDFCoverPage : public QObject
{
    Q_OBJECT
    Q_PROPERTY(TPDFCoverPageStyle Style READ Style WRITE SetStyle)
    Q_PROPERTY(QString FilePath READ FilePath WRITE SetFilePath)
    Q_PROPERTY(QString CmdFilePath READ FilePath WRITE SetCmdFilePath STORED false)

public:
    enum TPDFCoverPageStyle
    {
        cpsNone,
        cpsFirstPage,
        cpsCustom
    };
    Q_ENUM(TPDFCoverPageStyle)

    using QObject::QObject;
    // Deletes the temporary one-page cover.
    ~TPDFCoverPage() override;

    TPDFCoverPageStyle Style() const { return FStyle; }
    void SetStyle(TPDFCoverPageStyle Value) { FStyle = Value; }
    const QString& FilePath() const { return FFilePath; }
    void SetFilePath(const QString& Value) { FFilePath = Value; }
    // Also chooses cpsCustom.
    void SetCmdFilePath(const QString& Value);

    // 0 for cpsNone, 1 for cpsFirstPage; for cpsCustom 1 when the cover file
    // is a usable PDF, else 0.
    int CoverPages();
    // The one-page cover PDF; empty when there is none. A missing file or one
    // without the extension ".pdf" clears FilePath; a missing, damaged or
    // page-less PDF gives none.
    QString CoverFile();
    // Puts the cover in front of FileName (cpsCustom with a cover file only);
    // FileName is replaced only when the merge succeeds.
    void AddCover(const QString& FileName);

private:
    TPDFCoverPageStyle FStyle = cpsNone;
    QString FFilePath;
    bool FChecked = false;
    QString FTempCover;
};

class TPDFContentProperties : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool Visible READ Visible WRITE SetVisible)
    Q_PROPERTY(TPDFContentTypes::TLineStyle LineStyle READ LineStyle WRITE SetLineStyle)
    Q_PROPERTY(int LineColor READ LineColor WRITE SetLineColor)
    Q_PROPERTY(QString CmdLineColor READ CmdLineColor WRITE SetCmdLineColor STORED false)
    Q_PROPERTY(QObject* Font READ Font)
    Q_PROPERTY(QString CmdFont READ CmdFont WRITE SetCmdFont STORED false)
    Q_PROPERTY(bool AddOddPage READ AddOddPage WRITE SetAddOddPage)
    Q_PROPERTY(QObject* Cover READ Cover)
    Q_PROPERTY(QString LeftMarginStr READ LeftMarginStr WRITE SetLeftMarginStr)
    Q_PROPERTY(QString TopMarginStr READ TopMarginStr WRITE SetTopMarginStr)
    Q_PROPERTY(QString RightMarginStr READ RightMarginStr WRITE SetRightMarginStr)
    Q_PROPERTY(QString BottomMarginStr READ BottomMarginStr WRITE SetBottomMarginStr)
    Q_PROPERTY(QString CmdMargins READ CmdMargins WRITE SetCmdMargins STORED false)
    Q_CLASSINFO("default:LineStyle", "lsDot")

public:
    explicit TPDFContentProperties(QObject* Parent = nullptr);
    ~TPDFContentProperties() override;

    bool Visible() const { return FVisible; }
    void SetVisible(bool Value) { FVisible = Value; }
    TLineStyle LineStyle() const { return FLineStyle; }
    void SetLineStyle(TLineStyle Value) { FLineStyle = Value; }
    TColor LineColor() const { return FLineColor; }
    void SetLineColor(TColor Value) { FLineColor = Value; }
    // A colour name or "#RRGGBB".
    QString CmdLineColor() const;
    void SetCmdLineColor(const QString& Value);
    TPlatformFont* Font() const { return FFont.get(); }
    // "[name,size,colour]". Writing: brackets optional; a size that is no
    // number keeps the size; the colour is "#RRGGBB", "RRGGBB" or a name
    // (an empty one gives black).
    QString CmdFont() const;
    void SetCmdFont(const QString& Value);
    bool AddOddPage() const { return FAddOddPage; }
    void SetAddOddPage(bool Value) { FAddOddPage = Value; }
    TPDFCoverPage* Cover() const { return FCover.get(); }
    // One margin in inches in the user's locale. Writing also takes "mm"
    // values (divided by 25.4), either decimal mark and drops blanks and the
    // thousand separator; raises EConvertError for a text that is no number.
    QString LeftMarginStr() const { return MarginStr(cmLeft); }
    void SetLeftMarginStr(const QString& Value) { SetMarginStr(cmLeft, Value); }
    QString TopMarginStr() const { return MarginStr(cmTop); }
    void SetTopMarginStr(const QString& Value) { SetMarginStr(cmTop, Value); }
    QString RightMarginStr() const { return MarginStr(cmRight); }
    void SetRightMarginStr(const QString& Value) { SetMarginStr(cmRight, Value); }
    QString BottomMarginStr() const { return MarginStr(cmBottom); }
    void SetBottomMarginStr(const QString& Value) { SetMarginStr(cmBottom, Value); }
    // "[l,t,r,b]" in inches, "0.00" with ".". Writing: a piece that is
    // missing or no number keeps its margin.
    QString CmdMargins() const;
    void SetCmdMargins(const QString& Value);

    double GetMarginIdx(TContentMargin Index) const { return FMargins[Index]; }
    void SetMarginIdx(TContentMargin Index, double Value) { FMargins[Index] = Value; }
    // Margins, line colour and style, font, Visible and AddOddPage (not the
    // cover).
    void Assign(const TPDFContentProperties& Source);

private:
    QString MarginStr(TContentMargin Index) const;
    void SetMarginStr(TContentMargin Index, const QString& Value);

    bool FVisible = false;
    TLineStyle FLineStyle = lsDot;
    TColor FLineColor = DefaultTOCLineColor;
    std::unique_ptr<TPlatformFont> FFont;
    bool FAddOddPage = false;
    std::unique_ptr<TPDFCoverPage> FCover;
    std::array<double, 4> FMargins{0.8, 0.8, 0.8, 0.8};
};

class TPDFBookmarkProperties : public QObject
{
    Q_OBJECT
    Q_PROPERTY(TBookmarkType BType READ BType WRITE SetBType)
    Q_PROPERTY(QString BFile READ BFile WRITE SetBFile)
    Q_PROPERTY(TFileBookmarks FileBookmarks READ FileBookmarks WRITE SetFileBookmarks)
    Q_PROPERTY(bool cmdFileBookmarkFolders READ cmdFileBookmarkFolders WRITE SetcmdFileBookmarkFolders STORED false)
    Q_PROPERTY(bool cmdFileBookmarkPDF READ cmdFileBookmarkPDF WRITE SetcmdFileBookmarkPDF STORED false)
    Q_PROPERTY(int OddPageCount READ OddPageCount WRITE SetOddPageCount)
    Q_CLASSINFO("default:BType", "btTitle")
    Q_CLASSINFO("default:FileBookmarks", "fbtFolders,fbtPDFBookmarks")

public:
    enum TBookmarkType
    {
        btNone,
        btTitle,
        btFile,
        btList
    };
    Q_ENUM(TBookmarkType)
    enum TFileBookmarkType
    {
        fbtFolders = 0x1,
        fbtPDFBookmarks = 0x2,
        fbtNoFileName = 0x4
    };
    Q_DECLARE_FLAGS(TFileBookmarks, TFileBookmarkType)
    Q_FLAG(TFileBookmarks)

    using QObject::QObject;

    TBookmarkType BType() const { return FBType; }
    void SetBType(TBookmarkType Value) { FBType = Value; }
    const QString& BFile() const { return FBFile; }
    // A non-empty name also chooses btList.
    void SetBFile(const QString& Value);
    TFileBookmarks FileBookmarks() const { return FFileBookmarks; }
    void SetFileBookmarks(TFileBookmarks Value) { FFileBookmarks = Value; }
    bool cmdFileBookmarkFolders() const { return FFileBookmarks.testFlag(fbtFolders); }
    void SetcmdFileBookmarkFolders(bool Value) { FFileBookmarks.setFlag(fbtFolders, Value); }
    bool cmdFileBookmarkPDF() const { return FFileBookmarks.testFlag(fbtPDFBookmarks); }
    void SetcmdFileBookmarkPDF(bool Value) { FFileBookmarks.setFlag(fbtPDFBookmarks, Value); }
    int OddPageCount() const { return FOddPageCount; }
    void SetOddPageCount(int Value) { FOddPageCount = Value; }

private:
    TBookmarkType FBType = btTitle;
    QString FBFile;
    TFileBookmarks FFileBookmarks = {fbtFolders, fbtPDFBookmarks};
    int FOddPageCount = 0;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(TPDFBookmarkProperties::TFileBookmarks)

using TPDFCoverPageStyle = TPDFCoverPage::TPDFCoverPageStyle;
using TBookmarkType = TPDFBookmarkProperties::TBookmarkType;
using TFileBookmarkType = TPDFBookmarkProperties::TFileBookmarkType;
using TFileBookmarks = TPDFBookmarkProperties::TFileBookmarks;
using enum TPDFCoverPage::TPDFCoverPageStyle;
using enum TPDFBookmarkProperties::TBookmarkType;
using enum TPDFBookmarkProperties::TFileBookmarkType;
