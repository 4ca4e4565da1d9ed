#pragma once
// The %-directive text formatter: "%" [index ":"] ["-"] [width] ["." prec]
// type, where index, width and precision may be "*" (taken from the next
// argument) and type is one of d u x e f g n m s (either case); "%%" is a
// percent sign. d and u take integers; e f g n m take numbers (integers
// too); x takes integers and prints upper-case hexadecimal; s takes texts
// (and numbers, printed as d or g would). A format that does not fit its
// arguments raises EConvertError.

#include "platform/core/date_time.h"

#include <QString>
#include <QStringView>

#include <cstdint>
#include <vector>

class TFormatArg
{
public:
    enum TKind
    {
        fkInt,
        fkFloat,
        fkText
    };

    TFormatArg(int V) : FKind(fkInt), FInt(V) {}
    TFormatArg(unsigned V) : FKind(fkInt), FInt(V) {}
    TFormatArg(long V) : FKind(fkInt), FInt(V) {}
    TFormatArg(long long V) : FKind(fkInt), FInt(V) {}
    TFormatArg(unsigned long V) : FKind(fkInt), FInt(std::int64_t(V)) {}
    TFormatArg(unsigned long long V) : FKind(fkInt), FInt(std::int64_t(V)) {}
    TFormatArg(double V) : FKind(fkFloat), FFloat(V) {}
    TFormatArg(const QString& V) : FKind(fkText), FText(V) {}
    TFormatArg(QStringView V) : FKind(fkText), FText(V.toString()) {}
    TFormatArg(const char* V) : FKind(fkText), FText(QString::fromUtf8(V)) {}
    TFormatArg(QChar V) : FKind(fkText), FText(V) {}

    TKind Kind() const { return FKind; }
    std::int64_t Int() const { return FInt; }
    double Float() const { return FFloat; }
    const QString& Text() const { return FText; }

private:
    TKind FKind;
    std::int64_t FInt = 0;
    double FFloat = 0;
    QString FText;
};

using TFormatArgs = std::vector<TFormatArg>;

// n and m group thousands with the settings' separators; m prints the
// money form of the United States settings ("$1,234.50", "($1,234.50)") with
// two decimals unless a precision is given.
QString FormatText(QStringView Format, const TFormatArgs& Args, const TFormatSettings& Settings = FormatSettings());
