#include "snippetry/foundation/file_filters.h"

#include "snippetry/foundation/file_names.h"

#include <QList>

namespace {

constexpr QRegularExpression::PatternOptions MaskOptions = QRegularExpression::CaseInsensitiveOption
                                                           | QRegularExpression::DotMatchesEverythingOption
                                                           | QRegularExpression::DontCaptureOption;

struct TMaskPiece
{
    QString Mask;         // as written in the list
    QString Alternative;  // "(^(...)$)"
};

// Characters of a mask that stand for themselves in the expression. "+" is
// deliberately not among them: masks have always been able to use it.
bool IsEscaped(QChar Ch)
{
    return QStringView(u"$().[\\]^{|}").contains(Ch);
}

// A bare word is an extension ("pdf" means "*.pdf", "report?" "*.report?");
// a piece with "*" is a name mask as it stands, so "~*" means names that
// begin with a tilde.
QString TranslateMask(const QString& Mask)
{
    const bool bExtension = !Mask.contains(u'.') && !Mask.contains(u'*');
    const QString Piece = bExtension ? QStringLiteral("*.") + Mask : Mask;
    QString Result;
    Result.reserve(Piece.size() * 2);
    for (qsizetype I = 0; I < Piece.size(); ++I) {
        const QChar Ch = Piece[I];
        if (Ch == u'*') {
            // A run of "*" means what one does; keeping one ".*" per run spares
            // the matcher from backtracking over each of them.
            while (I + 1 < Piece.size() && Piece[I + 1] == u'*')
                ++I;
            Result += QStringLiteral(".*");
        } else if (Ch == u'?') {
            Result += u'.';
        } else {
            if (IsEscaped(Ch))
                Result += u'\\';
            Result += Ch;
        }
    }
    return QStringLiteral("(^(") + Result + QStringLiteral(")$)");
}

// Null when the list places no restriction. Pieces are split at runs of
// ";" and "," and not trimmed: a blank after a separator is part of a mask.
std::optional<QList<TMaskPiece>> SplitMasks(const QString& Masks)
{
    if (Masks == u"*" || Masks == u"*.*" || Masks.trimmed().isEmpty())
        return std::nullopt;
    QList<TMaskPiece> Pieces;
    qsizetype Start = 0;
    const auto IsSeparator = [](QChar Ch) { return Ch == u';' || Ch == u','; };
    for (qsizetype I = 0; I <= Masks.size(); ++I) {
        if (I < Masks.size() && !IsSeparator(Masks[I]))
            continue;
        if (I > Start) {
            const QString Mask = Masks.mid(Start, I - Start);
            Pieces.append({Mask, TranslateMask(Mask)});
        }
        Start = I + 1;
    }
    return Pieces;
}

QString JoinAlternatives(const QList<TMaskPiece>& Pieces)
{
    QString Result = QStringLiteral("(?i)");
    for (qsizetype I = 0; I < Pieces.size(); ++I) {
        if (I > 0)
            Result += u'|';
        Result += Pieces[I].Alternative;
    }
    return Result;
}

std::optional<QRegularExpression> CompileMasks(const QString& Masks)
{
    const std::optional<QList<TMaskPiece>> Pieces = SplitMasks(Masks);
    if (!Pieces)
        return std::nullopt;
    QRegularExpression Expression(JoinAlternatives(*Pieces), MaskOptions);
    if (Expression.isValid())
        return Expression;
    // Name the mask at fault, not the whole list.
    for (const TMaskPiece& Piece : *Pieces) {
        const QRegularExpression Single(QStringLiteral("(?i)") + Piece.Alternative, MaskOptions);
        if (!Single.isValid())
            throw EFileMaskError(QStringLiteral("Invalid file mask \"%1\": %2").arg(Piece.Mask, Single.errorString()));
    }
    throw EFileMaskError(QStringLiteral("Invalid file mask \"%1\": %2").arg(Masks, Expression.errorString()));
}

}  // namespace

TFileFilter::TFileFilter(const QString& Ext)
{
    SetExt(Ext);
}

void TFileFilter::SetExt(const QString& Value)
{
    FHash.Clear();
    FExt = Value;
    if (!Value.isEmpty() && Value != u"*")
        FHash.LoadFileMask(Value);
}

bool TFileFilter::IsValidExt(const QString& Ext) const
{
    return FHash.Count() == 0 || FHash.Exists(Ext);
}

bool TFileFilter::IsValidFile(const QString& FileName) const
{
    bool Accept = IsValidExt(ExtractFileExt(FileName));
    if (FOnCustomFilter)
        FOnCustomFilter(FileName, Accept);
    return Accept;
}

QString FileMaskToRegEx(const QString& Masks)
{
    const std::optional<QList<TMaskPiece>> Pieces = SplitMasks(Masks);
    return Pieces ? JoinAlternatives(*Pieces) : QString();
}

TRegExFileFilter::TRegExFileFilter(const QString& Filter, const QString& Exclude)
    : FFilter(CompileMasks(Filter)), FExclude(CompileMasks(Exclude))
{}

bool TRegExFileFilter::IsValidFile(const QString& FileName) const
{
    if (FFilter && !FFilter->match(FileName).hasMatch())
        return false;
    return !FExclude || !FExclude->match(FileName).hasMatch();
}
