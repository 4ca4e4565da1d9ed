/*
 * Serves text analysis from its own copy of a text, with one locale and one direction for all of
 * it. The pointers it hands out lead into that copy, which no method changes, so they hold only as
 * long as the source lives.
 */
#include "platform/directwrite/dw_text.h"

namespace {

class TDWTextSource : public IDWriteTextAnalysisSource
{
public:
    TDWTextSource(const QString& Text, const QString& Locale, DWRITE_READING_DIRECTION Direction)
        : FText(Text), FLocale(Locale), FDirection(Direction)
    {}
    HRESULT GetTextAtPosition(quint32 Position, const QChar*& Text, quint32& Length) override
    {
        // A position at or past the end yields null and length 0, still with S_OK.
        const bool Inside = Position < quint32(FText.size());
        Text = Inside ? FText.constData() + Position : nullptr;
        Length = Inside ? quint32(FText.size()) - Position : 0;
        return S_OK;
    }
    HRESULT GetTextBeforePosition(quint32 Position, const QChar*& Text, quint32& Length) override
    {
        // The end itself is allowed here: position 5 of a 5-unit text has nothing at it but 5
        // units before it.
        const bool Inside = Position > 0 && Position <= quint32(FText.size());
        Text = Inside ? FText.constData() : nullptr;
        Length = Inside ? Position : 0;
        return S_OK;
    }
    DWRITE_READING_DIRECTION GetParagraphReadingDirection() override { return FDirection; }
    HRESULT GetLocaleName(quint32 Position, quint32& Length, QString& Locale) override
    {
        // The locale holds for the rest of the text: position 2 of 5 reports 3 units.
        Length = Position < quint32(FText.size()) ? quint32(FText.size()) - Position : 0;
        Locale = FLocale;
        return S_OK;
    }
    HRESULT GetNumberSubstitution(quint32 Position, quint32& Length, bool& Substitution) override
    {
        Length = Position < quint32(FText.size()) ? quint32(FText.size()) - Position : 0;
        Substitution = false;
        return S_OK;
    }

private:
    QString FText;
    QString FLocale;
    DWRITE_READING_DIRECTION FDirection;
};

}  // namespace

TDWTextAnalysisSourceRef DWriteCreateTextSource(const QString& Text, const QString& Locale,
                                                DWRITE_READING_DIRECTION Direction)
{
    return std::make_shared<TDWTextSource>(Text, Locale, Direction);
}
