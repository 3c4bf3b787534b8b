#include "core/exceptions/ExceptionHandlingService.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "backends/desktop/mail/CurlMailSender.h"
#include "tests/core/CoreTestSupport.h"
#include "tests/support/TestSmtpServer.h"

namespace exception_mail_test {

using backends::CurlMailSender;
using Corvax::Core::ExceptionHandling::ExceptionHandlingService;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::SizeIs;

constexpr const char* kPassword = "s3cret-Pa55word";
// Upper limit handed to Flush. Each call is wrapped in ASSERT_TRUE, so a mail that does not finish
// in time stops the test instead of leading to misleading checks afterwards.
constexpr std::chrono::seconds kWait{30};

// A mail server on 127.0.0.1 with a certificate of a test authority that the client trusts (or,
// for the untrusted case, a self-signed one), and a reporter that mails to it.
class ExceptionMailTest : public ::testing::Test {
  protected:
    // The certificates are made while the fixture is constructed, so their result is known here. A
    // fatal failure in SetUp keeps the test body from running.
    void SetUp() override { ASSERT_TRUE(certificates.made) << "the openssl tool is needed"; }

    // Takes the port of a server that is already listening and returns a reporter that is ready to
    // use. Tests declare the server before the reporter, so the reporter is destroyed first and
    // the server outlives it.
    std::unique_ptr<ExceptionHandlingService> Reporter(int port) {
        // The sender is given the test authority's certificate, which is what makes serverCert
        // acceptable and selfSignedCert not.
        ExceptionHandlingService::SetMailSender(
            core.engine, std::make_shared<CurlMailSender>(certificates.caCert.string()));
        auto reporter = std::make_unique<ExceptionHandlingService>();
        reporter->SetupEmail("app@example.com", "crashes@example.com", "127.0.0.1", kPassword,
                             port);
        reporter->Init(true);
        return reporter;
    }
    // Looks at the lines captured so far, so it belongs at the end of a test. EXPECT rather than
    // ASSERT lets it report more than one offending line.
    void ExpectNoLineHoldsThePassword() {
        for (const auto& line : log.lines())
            EXPECT_THAT(line.text, ::testing::Not(HasSubstr(kPassword)));
    }

    // Declared first, so the engine exists before the other members and is destroyed after them.
    core_testing::CoreEngine core;
    core_testing::TempFolder folder;
    // Built from folder.Path(), so it must stay declared after folder; members are initialised in
    // declaration order.
    testsupport::TestCertificates certificates{folder.Path()};
    core_testing::LogLines log;
};

TEST_F(ExceptionMailTest, AnExceptionIsMailedOverStartTlsWithTheLogLineAndItsStack) {
    testsupport::TestSmtpServer server(certificates.serverCert, certificates.serverKey);
    auto reporter = Reporter(server.port());
    engine::Debug::LogException(std::runtime_error("The wheel came off"));
    ASSERT_TRUE(reporter->Flush(kWait));

    const auto received = server.received();
    ASSERT_THAT(received, SizeIs(1));
    EXPECT_EQ(server.plainMailCommands(), 0) << "nothing before TLS";
    // This is the SASL PLAIN layout: an empty identity, a zero byte, the user, a zero byte, the
    // password. The length 17 is 15 characters of address plus two zero bytes; without it the
    // string would end at the leading zero. It also shows that the sender address serves as the
    // login name.
    EXPECT_EQ(received[0].authentication, std::string("\0app@example.com\0", 17) + kPassword);
    EXPECT_THAT(received[0].mailFrom, HasSubstr("<app@example.com>"));
    EXPECT_THAT(received[0].rcptTo, HasSubstr("<crashes@example.com>"));
    EXPECT_THAT(received[0].data, HasSubstr("Subject: Exception Log:Kelvan\n"));
    // The expected text has bare line feeds although the payload is built with CR LF, so the match
    // relies on the server's record holding plain line feeds.
    EXPECT_THAT(received[0].data, HasSubstr("Output:\nThe wheel came off\n\nStack:\n"));
    EXPECT_EQ(log.Count("Email Send Completed"), 1u);
    ExpectNoLineHoldsThePassword();
}

TEST_F(ExceptionMailTest, AnUntrustedCertificateSendsNothingAndTheFailureIsLogged) {
    // The self-signed certificate does not chain to the authority the client was given, so the TLS
    // handshake fails before login or any mail data.
    testsupport::TestSmtpServer server(certificates.selfSignedCert, certificates.selfSignedKey);
    auto reporter = Reporter(server.port());
    engine::Debug::LogException(std::runtime_error("boom"));
    ASSERT_TRUE(reporter->Flush(kWait));

    EXPECT_THAT(server.received(), IsEmpty());
    // Zero here rules out a fallback to unencrypted mail commands once TLS has failed.
    EXPECT_EQ(server.plainMailCommands(), 0);
    EXPECT_THAT(log.Containing("The exception mail was not sent: "), SizeIs(1));
    // The completed line is logged for a failed attempt too. It marks the end of an attempt, not a
    // delivery; the line checked above carries the failure.
    EXPECT_EQ(log.Count("Email Send Completed"), 1u);
    ExpectNoLineHoldsThePassword();
}

TEST_F(ExceptionMailTest, ABurstOfErrorsSendsNoMoreThanTheRateLimit) {
    testsupport::TestSmtpServer server(certificates.serverCert, certificates.serverKey);
    auto reporter = Reporter(server.port());
    // A clock moved by hand. It stands still during the burst, so the 100 exceptions share one
    // instant and fall into one window however slowly the test runs. The lambda captures it by
    // reference, so the later step forward is seen by the reporter.
    auto now = std::chrono::steady_clock::time_point{} + std::chrono::hours{1};
    reporter->SetClock([&now] { return now; });
    for (int i = 0; i < 100; ++i)
        engine::Debug::LogException(std::runtime_error("burst " + std::to_string(i)));
    ASSERT_TRUE(reporter->Flush(kWait));
    EXPECT_THAT(server.received(), SizeIs(ExceptionHandlingService::RATE_LIMIT_MAILS));

    // Once the window has passed, the next one goes again.
    now += ExceptionHandlingService::RATE_LIMIT_WINDOW;
    // The clock now stands exactly one window after the burst, so this also fixes the boundary: a
    // full window's distance is enough.
    engine::Debug::LogException(std::runtime_error("later"));
    ASSERT_TRUE(reporter->Flush(kWait));
    const auto received = server.received();
    // One more than the limit, not more: the exceptions refused during the burst were dropped and
    // are not sent late when the window opens.
    ASSERT_THAT(received, SizeIs(ExceptionHandlingService::RATE_LIMIT_MAILS + 1));
    EXPECT_THAT(received.back().data, HasSubstr("Output:\nlater\n"));
    ExpectNoLineHoldsThePassword();
}

TEST_F(ExceptionMailTest, OnlyExceptionsAreMailedAndOnlyWhileMailIsOn) {
    testsupport::TestSmtpServer server(certificates.serverCert, certificates.serverKey);
    auto reporter = Reporter(server.port());
    // These three go through the same log but are not exceptions, so they must not lead to mail
    // even while mail is on.
    engine::Debug::Log("a line");
    engine::Debug::LogWarning("a warning");
    engine::Debug::LogError("an error");
    reporter->SetEmailEnabled(false);
    EXPECT_FALSE(reporter->IsEmailEnabled());
    engine::Debug::LogException(std::runtime_error("while off"));
    ASSERT_TRUE(reporter->Flush(kWait));
    // Covers both the three ordinary lines and the exception logged while mail was off.
    EXPECT_THAT(server.received(), IsEmpty());

    // Still listening: turned on again, the next exception is mailed.
    reporter->SetEmailEnabled(true);
    engine::Debug::LogException(std::runtime_error("on again"));
    ASSERT_TRUE(reporter->Flush(kWait));
    // The count is 1, not 2, so the exception logged while mail was off was not kept for later.
    EXPECT_THAT(server.received(), SizeIs(1));

    // After Disable a further exception adds no mail, and Flush still returns true with nothing
    // new to send.
    reporter->Disable();
    engine::Debug::LogException(std::runtime_error("after Disable"));
    ASSERT_TRUE(reporter->Flush(kWait));
    EXPECT_THAT(server.received(), SizeIs(1));
}

TEST_F(ExceptionMailTest, WithoutMailSettingsNothingIsSentAndTheReasonIsLogged) {
    // No server is started for this test, so the evidence is the log: one line that names a
    // missing setting.
    ExceptionHandlingService::SetMailSender(core.engine, std::make_shared<CurlMailSender>());
    ExceptionHandlingService reporter;  // nothing in the settings store
    reporter.Init(true);
    engine::Debug::LogException(std::runtime_error("boom"));
    ASSERT_TRUE(reporter.Flush(kWait));
    EXPECT_THAT(log.Containing("is not set"), SizeIs(1));
}

TEST_F(ExceptionMailTest, TheMailSettingsComeFromTheSettingsStore) {
    testsupport::TestSmtpServer server(certificates.serverCert, certificates.serverKey);
    // The store is filled before Init, and SetupEmail is not called, so the recipient checked
    // below can only have come from these keys.
    core.settings->SetString(ExceptionHandlingService::SENDER_KEY, "store@example.com");
    core.settings->SetString(ExceptionHandlingService::RECEIVER_KEY, "inbox@example.com");
    core.settings->SetString(ExceptionHandlingService::HOST_KEY, "127.0.0.1");
    // As kelvan-settings writes it: text.
    core.settings->SetString(ExceptionHandlingService::PORT_KEY, std::to_string(server.port()));
    core.settings->SetString(ExceptionHandlingService::PASSWORD_KEY, kPassword);
    ExceptionHandlingService::SetMailSender(
        core.engine, std::make_shared<CurlMailSender>(certificates.caCert.string()));
    ExceptionHandlingService reporter;
    reporter.Init(true);
    engine::Debug::LogException(std::runtime_error("from the store"));
    ASSERT_TRUE(reporter.Flush(kWait));
    const auto received = server.received();
    ASSERT_THAT(received, SizeIs(1));
    EXPECT_THAT(received[0].rcptTo, HasSubstr("<inbox@example.com>"));
    ExpectNoLineHoldsThePassword();
}

TEST(CurlMailSenderTest, HeaderValuesThatCouldAddHeadersOrRecipientsAreRefused) {
    // Each value is judged by what it would do inside a header or an address. A CR or LF starts a
    // new header line such as Bcc, a ">" closes the address so that another can follow, and a zero
    // byte is refused as well. Blanks and colons are allowed, as "Exception Log:Kelvan" shows.
    struct Case {
        std::string value;
        bool safe;
    } cases[] = {{"app@example.com", true},
                 {"Exception Log:Kelvan", true},
                 {"a@example.com\r\nBcc: b@example.com", false},
                 {"a@example.com>, <b@example.com", false},
                 {std::string("a\0b", 3), false},
                 {"line\nbreak", false}};
    for (const Case& c : cases)
        EXPECT_EQ(CurlMailSender::IsSafeHeaderValue(c.value), c.safe) << c.value;
    CurlMailSender sender;
    // The line break sits in the subject while both addresses are plain. Send reports the failure
    // through its result.
    const auto result =
        sender.Send({"127.0.0.1", 25, "a@example.com", "pw"},
                    {"a@example.com", "b@example.com", "x\r\nBcc: c@example.com", "body"},
                    std::chrono::milliseconds(1000));
    EXPECT_FALSE(result.sent);
}

TEST(CurlMailSenderTest, ThePayloadEndsEveryLineWithCrLf) {
    // The body mixes three cases: "one" ends in a bare LF and gains a CR, "two" already ends in CR
    // LF and must not get a second CR, and "three" has no ending and receives one. The blank line
    // in front of it separates headers from body.
    const std::string payload =
        CurlMailSender::Payload({"a@example.com", "b@example.com", "S", "one\ntwo\r\nthree"});
    EXPECT_THAT(payload, HasSubstr("\r\n\r\none\r\ntwo\r\nthree\r\n"));
    EXPECT_THAT(payload, HasSubstr("Subject: S\r\n"));
}

}  // namespace exception_mail_test
