/*
 * Pairs a fixed table of locale ids with Qt's locale objects, once, when the list is constructed;
 * all later calls only read it. An index is a position in the finished list, not a table row,
 * because rows that Qt does not know are left out and those after them move up. Take indexes from
 * IndexOf or from a loop up to Count, and do not store them in place of the id.
 */
#include "platform/core/system_locales.h"

namespace {

struct TLocaleRow
{
    // The low ten bits give the language and the bits above them the regional variant: 0x0407
    // (de_DE) and 0x0C07 (de_AT) share 0x007.
    TLocaleID ID;
    const char* Name;
};

// Windows locale ids, ascending, as the system enumerates them.
constexpr TLocaleRow LocaleRows[] = {
    {0x0401, "ar_SA"}, {0x0402, "bg_BG"}, {0x0403, "ca_ES"}, {0x0404, "zh_TW"}, {0x0405, "cs_CZ"}, {0x0406, "da_DK"},
    {0x0407, "de_DE"}, {0x0408, "el_GR"}, {0x0409, "en_US"}, {0x040A, "es_ES"}, {0x040B, "fi_FI"}, {0x040C, "fr_FR"},
    {0x040D, "he_IL"}, {0x040E, "hu_HU"}, {0x040F, "is_IS"}, {0x0410, "it_IT"}, {0x0411, "ja_JP"}, {0x0412, "ko_KR"},
    {0x0413, "nl_NL"}, {0x0414, "nb_NO"}, {0x0415, "pl_PL"}, {0x0416, "pt_BR"}, {0x0418, "ro_RO"}, {0x0419, "ru_RU"},
    {0x041A, "hr_HR"}, {0x041B, "sk_SK"}, {0x041C, "sq_AL"}, {0x041D, "sv_SE"}, {0x041E, "th_TH"}, {0x041F, "tr_TR"},
    {0x0420, "ur_PK"}, {0x0421, "id_ID"}, {0x0422, "uk_UA"}, {0x0423, "be_BY"}, {0x0424, "sl_SI"}, {0x0425, "et_EE"},
    {0x0426, "lv_LV"}, {0x0427, "lt_LT"}, {0x0429, "fa_IR"}, {0x042A, "vi_VN"}, {0x042B, "hy_AM"}, {0x042C, "az_AZ"},
    {0x042D, "eu_ES"}, {0x042F, "mk_MK"}, {0x0436, "af_ZA"}, {0x0437, "ka_GE"}, {0x0438, "fo_FO"}, {0x0439, "hi_IN"},
    {0x043E, "ms_MY"}, {0x043F, "kk_KZ"}, {0x0441, "sw_KE"}, {0x0443, "uz_UZ"}, {0x0445, "bn_IN"}, {0x0449, "ta_IN"},
    {0x0456, "gl_ES"}, {0x0462, "fy_NL"}, {0x0804, "zh_CN"}, {0x0807, "de_CH"}, {0x0809, "en_GB"}, {0x080A, "es_MX"},
    {0x080C, "fr_BE"}, {0x0810, "it_CH"}, {0x0813, "nl_BE"}, {0x0814, "nn_NO"}, {0x0816, "pt_PT"}, {0x081D, "sv_FI"},
    {0x0C04, "zh_HK"}, {0x0C07, "de_AT"}, {0x0C09, "en_AU"}, {0x0C0C, "fr_CA"}, {0x1004, "zh_SG"}, {0x1007, "de_LU"},
    {0x1009, "en_CA"}, {0x100C, "fr_CH"}, {0x1407, "de_LI"}, {0x1409, "en_NZ"}, {0x140C, "fr_LU"}, {0x1809, "en_IE"},
    {0x1C09, "en_ZA"}, {0x2C0A, "es_AR"}, {0x4009, "en_IN"},
};

}  // namespace

TLanguages::TLanguages()
{
    for (const TLocaleRow& Row : LocaleRows) {
        const QLocale Locale(QString::fromLatin1(Row.Name));
        // QLocale falls back to the C locale for a name it does not know; without this test such a
        // row would be listed under a wrong name.
        if (Locale.language() != QLocale::C)
            FLocales.push_back({Row.ID, Locale});
    }
}

// An index out of range raises std::out_of_range from at(); a negative one turns into a huge
// unsigned value and is caught the same way. The two code methods below behave alike.
QString TLanguages::Name(int Index) const
{
    const QLocale& Locale = FLocales.at(std::size_t(Index)).Locale;
    return QLocale::languageToString(Locale.language()) + QLatin1String(" (")
           + QLocale::territoryToString(Locale.territory()) + QLatin1Char(')');
}

QString TLanguages::ISO639Name(int Index) const
{
    // Only the language counts here, so de_DE and de_AT both give "de"; ISO3166Name tells them
    // apart.
    return QLocale::languageToCode(FLocales.at(std::size_t(Index)).Locale.language());
}

QString TLanguages::ISO3166Name(int Index) const
{
    return QLocale::territoryToCode(FLocales.at(std::size_t(Index)).Locale.territory());
}

int TLanguages::IndexOf(TLocaleID ID) const
{
    // The ids in the table are distinct, so the first match is the only one.
    for (int I = 0; I < Count(); ++I)
        if (FLocales[std::size_t(I)].ID == ID)
            return I;
    return -1;
}

QString TLanguages::NameFromLocaleID(TLocaleID ID) const
{
    const int Index = IndexOf(ID);
    // The -1 of IndexOf must be caught before Name, which would raise on it.
    return Index < 0 ? QStringLiteral("<unknown>") : Name(Index);
}

const TLanguages& Languages()
{
    // Built on the first call; the language guarantees a single construction even when threads
    // race for it, and the const list can then be read without a lock.
    static const TLanguages Instance;
    return Instance;
}
