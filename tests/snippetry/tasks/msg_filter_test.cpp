/*
 * Runs a table of filter settings against one fixed message and compares the verdicts. A row
 * brings a function that sets its conditions, and says whether the message has a real attachment
 * and whether it should pass. The test switches the filter on before it applies the row, so a row
 * sets just its own conditions, and the first one can switch the filter off again.
 */
#include "fake_message.h"
#include "snippetry/options/formats/pdf/msg_filter_properties.h"
#include "snippetry/tasks/msg_filter.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Sender "john doe <john@example.com>", one To recipient, an HTML body
// showing the picture "cid:logo", that picture and maybe a real attachment,
// sent 2024-05-01 12:00.
TFakeMessagePtr FilterMessage(bool RealAttachment)
{
    auto Msg = std::make_shared<TFakeMessage>();
    Msg->SenderRecipient = std::make_shared<TFakeRecipient>("john doe <john@example.com>", "john@example.com");
    Msg->AddRecipient(mrtTo, "Mary Major <mary@example.com>", "mary@example.com");
    Msg->SubjectText = "Quarterly Report";
    Msg->Bodies[mbtHTML] = "<p>See the figures</p><img src=\"cid:logo\">";
    // The last argument is the content id that "cid:logo" in the body refers to. It makes this an
    // inline picture, which the filter does not count as an attachment.
    Msg->AddAttach("logo.png", "png", "logo");
    if (RealAttachment)
        Msg->AddAttach("report.pdf", "pdf");
    // Half a day after midnight is noon; the date rows of the table depend on it.
    Msg->Dates[mdClientSubmit] = EncodeDate(2024, 5, 1) + 0.5;
    return Msg;
}

struct TFilterCase
{
    const char* Name;
    std::function<void(TMsgFilterProperties&)> Set;
    bool RealAttachment;
    bool Allowed;
};

class MsgFilter : public testing::TestWithParam<TFilterCase>
{};

TEST_P(MsgFilter, Allow)
{
    // A fresh set of properties for each row keeps conditions from leaking into the next.
    TMsgFilterProperties Props;
    Props.SetEnabled(true);
    GetParam().Set(Props);
    TMsgFilter Filter(Props);
    EXPECT_EQ(Filter.Allow(FilterMessage(GetParam().RealAttachment)), GetParam().Allowed);
}

// Text conditions look for a part of the text and ignore case: "FIGURES" is found in "See the
// figures".
const TFilterCase FilterCases[] = {
    {"DisabledAllowsAll",
     [](TMsgFilterProperties& P) {
         P.SetEnabled(false);
         P.SetSubject("nothing like it");
     },
     false, true},
    {"NoConditions", [](TMsgFilterProperties&) {}, false, true},
    {"SenderInCapitals", [](TMsgFilterProperties& P) { P.SetSender("JOHN DOE"); }, false, true},
    {"SenderMissing", [](TMsgFilterProperties& P) { P.SetSender("alice"); }, false, false},
    {"RecipientTo", [](TMsgFilterProperties& P) { P.SetRecipient("mary@"); }, false, true},
    {"SubjectPart", [](TMsgFilterProperties& P) { P.SetSubject("report"); }, false, true},
    {"BodyInHTML", [](TMsgFilterProperties& P) { P.SetBody("FIGURES"); }, false, true},
    {"BodyMissing", [](TMsgFilterProperties& P) { P.SetBody("invoice"); }, false, false},
    {"IncludeOnlyInlinePictures", [](TMsgFilterProperties& P) { P.SetAttachments(mfaInclude); }, false, false},
    {"ExcludeOnlyInlinePictures", [](TMsgFilterProperties& P) { P.SetAttachments(mfaExclude); }, false, true},
    {"IncludeRealAttachment", [](TMsgFilterProperties& P) { P.SetAttachments(mfaInclude); }, true, true},
    {"ExcludeRealAttachment", [](TMsgFilterProperties& P) { P.SetAttachments(mfaExclude); }, true, false},
    {"IncludeButBeforeFromDate",
     [](TMsgFilterProperties& P) {
         // The attachment condition holds, but noon on 1 May is before 2 May, and one failed
         // condition is enough to reject the message. Dates are compared as moments, so an end
         // date of 1 May means its midnight and shuts out that noon too.
         P.SetAttachments(mfaInclude);
         P.SetFromDate(EncodeDate(2024, 5, 2));
     },
     true, false},
    {"FromDateSameMoment", [](TMsgFilterProperties& P) { P.SetFromDate(EncodeDate(2024, 5, 1) + 0.5); }, false, true},
    {"ToDateMidnightSameDay", [](TMsgFilterProperties& P) { P.SetToDate(EncodeDate(2024, 5, 1)); }, false, false},
    {"ToDateNextDay", [](TMsgFilterProperties& P) { P.SetToDate(EncodeDate(2024, 5, 2)); }, false, true},
};

// The row names become parts of the test names, so they must be unique and made of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Table, MsgFilter, testing::ValuesIn(FilterCases),
                         [](const testing::TestParamInfo<TFilterCase>& Info) { return std::string(Info.param.Name); });

}  // namespace
