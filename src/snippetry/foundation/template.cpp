#include "snippetry/foundation/template.h"

#include "platform/core/errors.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

const QString DefaultDelimiters = QStringLiteral("[]:");

// A padding width beyond any sensible counter; keeps a format such as
// "2000000000" from allocating gigabytes.
constexpr int MaxPadWidth = 1024;

std::optional<int> ReadNumber(const QString& Text)
{
    bool Ok = false;
    const int Result = Text.trimmed().toInt(&Ok);
    return Ok ? std::optional<int>(Result) : std::nullopt;
}

bool IsFileNameForbidden(QChar C, bool AllowFolders)
{
    const ushort Code = C.unicode();
    if (Code < 32)
        return true;
    switch (Code) {
    case '/':
    case '\\': return !AllowFolders;
    case '"':
    case '*':
    case ':':
    case '<':
    case '>':
    case '?':
    case '|': return true;
    default: return false;
    }
}

// Scans for the text after an opening character X up to a closing character
// Y; every further X is dropped, a Y ends the scan even before any X.
QString TextBetween(const QString& Text, QChar X, QChar Y)
{
    QString Result;
    bool Started = false;
    for (QChar C : Text) {
        if (C == X) {
            Started = true;
            continue;
        }
        if (C == Y)
            break;
        if (Started)
            Result += C;
    }
    return Result;
}

}  // namespace

QString TMacro::Get(int AValue) const
{
    const int Width = std::min(ReadNumber(Format).value_or(0), MaxPadWidth);
    // Zeros go between the sign and the digits: -5 at width 3 is "-05".
    const QString Sign = AValue < 0 ? QStringLiteral("-") : QString();
    const QString Digits = QString::number(std::abs(qint64(AValue)));
    const int Pad = Width - int(Sign.size() + Digits.size());
    return Sign + QString(std::max(Pad, 0), QLatin1Char('0')) + Digits;
}

QString TMacro::Get(const QString& AValue) const
{
    const int Dash = Format.indexOf(QLatin1Char('-'));
    if (Dash >= 0) {
        const int Length = int(AValue.size());
        const int First = std::max(ReadNumber(Format.left(Dash)).value_or(1), 1);
        const int Last = std::min(ReadNumber(Format.mid(Dash + 1)).value_or(Length), Length);
        if (First > Last)
            return QString();
        return AValue.mid(First - 1, Last - First + 1);
    }
    if (const int Count = ReadNumber(Format).value_or(0); Count >= 1)
        return AValue.left(Count);
    if (Format.isEmpty())
        return AValue;
    if (Format.size() >= 2 && Format[0] == QLatin1Char('*')) {
        const auto Pos = AValue.indexOf(Format[1]);
        return Pos < 0 ? AValue : AValue.left(Pos);
    }
    const QChar X = Format[0];
    const QChar Y = Format.size() >= 2 ? Format[1] : X;
    return TextBetween(AValue, X, Y);
}

QString TMacro::Get(TDateTime AValue) const
{
    if (!Format.isEmpty())
        return FormatDateTime(Format, AValue);
    if (std::trunc(AValue) != 0)
        return FormatDateTime(QStringLiteral("ddddd"), AValue);
    return FormatDateTime(QStringLiteral("hhnnss"), AValue);
}

bool TMacro::IsName(const QString& S) const
{
    return Name.compare(S, Qt::CaseInsensitive) == 0;
}

QString TMacro::Source() const
{
    if (Format.isEmpty())
        return QLatin1Char('[') + Name + QLatin1Char(']');
    return QLatin1Char('[') + Name + QLatin1Char(':') + Format + QLatin1Char(']');
}

TTemplate::TTemplate(const QString& Template, TTemplateOptions Options, const QString& Delimiters) : FOptions(Options)
{
    auto Delimiter = [&](int Index) {
        return Index < Delimiters.size() ? Delimiters[Index] : DefaultDelimiters[Index];
    };
    Brackets[0] = Delimiter(0);
    Brackets[1] = Delimiter(1);
    FormatDivider = Delimiter(2);
    Parse(Template);
}

TTemplate::~TTemplate() = default;

void TTemplate::Parse(const QString& Template)
{
    QString Collected;
    bool InMacro = false;
    for (QChar C : Template) {
        if (!InMacro && C == Brackets[0]) {
            if (!Collected.isEmpty())
                FTemplate.push_back({Collected, nullptr});
            Collected.clear();
            InMacro = true;
        } else if (InMacro && C == Brackets[1]) {
            AddMacro(Collected);
            Collected.clear();
            InMacro = false;
        } else {
            Collected += C;
        }
    }
    if (InMacro)
        AddMacro(Collected);
    else if (!Collected.isEmpty())
        FTemplate.push_back({Collected, nullptr});
}

void TTemplate::AddMacro(const QString& Text)
{
    if (Text.isEmpty())
        return;
    auto Macro = std::make_unique<TMacro>();
    const auto Divider = Text.indexOf(FormatDivider);
    if (Divider >= 0) {
        Macro->Name = Text.left(Divider).trimmed().toLower();
        Macro->Format = Text.mid(Divider + 1).trimmed();
    } else {
        Macro->Name = Text.trimmed();
    }
    FTemplate.push_back({Brackets[0] + Text + Brackets[1], Macro.get()});
    FMacro.push_back(std::move(Macro));
}

PMacro TTemplate::GetMacro(int Index) const
{
    if (Index < 0 || Index >= Count())
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(Index));
    return FMacro[size_t(Index)].get();
}

void TTemplate::ClearValues()
{
    for (auto& Macro : FMacro)
        Macro->Value.clear();
}

QString TTemplate::Value() const
{
    QString Result;
    for (const TPiece& Piece : FTemplate)
        Result += Piece.Macro ? Piece.Macro->Value : Piece.Text;
    if (FOptions.testFlag(toFileName)) {
        const bool AllowFolders = FOptions.testFlag(toAllowFolders);
        for (QChar& C : Result) {
            if (IsFileNameForbidden(C, AllowFolders))
                C = QLatin1Char('_');
        }
    }
    return Result;
}
