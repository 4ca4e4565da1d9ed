#pragma once
// The paper of the spreadsheet converter's document outputs: a name from a
// small table of papers or "Custom" with a size in inches.

#include "snippetry/options/paper_properties.h"

#include <QObject>
#include <QString>

class TXLSPaperSize : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString Name READ Name WRITE SetName)
    Q_PROPERTY(float Width READ Width WRITE SetWidth)
    Q_PROPERTY(float Height READ Height WRITE SetHeight)
    Q_PROPERTY(TPaperProperties::TPrinterOrientation Orientation READ Orientation WRITE SetOrientation)
    Q_PROPERTY(QString Size READ Size WRITE SetSize STORED false)
    Q_PROPERTY(int WinPaperSize READ WinPaperSize STORED false)
    Q_PROPERTY(TXLSPDFPaper PaperSize READ PaperSize STORED false)
    Q_PROPERTY(uint XLSPaperSize READ XLSPaperSize STORED false)
    Q_CLASSINFO("default:Name", "A4")

public:
    // The PDF toolkit's papers this table uses.
    enum TXLSPDFPaper
    {
        Letter,
        Legal,
        A3,
        A4,
        A5,
        B5,
        Custom
    };
    Q_ENUM(TXLSPDFPaper)

    // One row of the paper table; sizes in points.
    struct TPaperRow
    {
        const char* Name;
        TXLSPDFPaper Paper;
        int WinCode;
        unsigned XLSCode;
        int Width;
        int Height;
    };
    static constexpr int PaperCount = 8;
    static const TPaperRow& PaperRow(int Index);

    explicit TXLSPaperSize(QObject* Parent = nullptr);

    const QString& Name() const { return FName; }
    void SetName(const QString& Value) { FName = Value; }
    // Inches.
    float Width() const { return FWidth; }
    void SetWidth(float Value) { FWidth = Value; }
    float Height() const { return FHeight; }
    void SetHeight(float Value) { FHeight = Value; }
    TPaperProperties::TPrinterOrientation Orientation() const { return FOrientation; }
    void SetOrientation(TPaperProperties::TPrinterOrientation Value) { FOrientation = Value; }
    // "<width>x<height>" in inches, one decimal, the user's locale; a part
    // that is no number reads as the A4 size.
    QString Size() const;
    void SetSize(const QString& Value);

    // Row of Name (case ignored, the empty name is the first row), else -1.
    static int FindPaperIndex(const QString& Name);
    // Points; "custom" from Width and Height, a table name from the table,
    // anything else A4.
    int PaperWidth() const;
    int PaperHeight() const;
    int WinPaperSize() const;
    unsigned XLSPaperSize() const;
    TXLSPDFPaper PaperSize() const;
    // "Custom <w> x <h>", "<name> <w> x <h>" (inches) or "<Unknown>".
    QString Caption() const;

private:
    bool IsCustom() const;
    // The table row of the name; null for "custom" or an unknown name.
    const TPaperRow* Row() const;

    QString FName = QStringLiteral("A4");
    float FWidth = 595.0f / 72;
    float FHeight = 842.0f / 72;
    TPaperProperties::TPrinterOrientation FOrientation = TPaperProperties::poPortrait;
};
