/*
 * Data-driven tests of the AccountRules checks for password, e-mail and required fields, and of
 * CodeCountdown's resend timer. Each _data slot lists edge cases that the same-named slot runs one
 * row at a time. The countdown test shortens the step to 5 ms, so the whole 60-step run takes well
 * under the test timeout.
 */
#include <QSignalSpy>
#include <QtTest>

#include "ui/account/account_rules.h"
#include "ui/account/code_countdown.h"

// The field rules of the account dialogs and the resend countdown of a code button.
class TstAccountRules : public QObject {
  Q_OBJECT
 private slots:
  void password_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("expected");
    QTest::newRow("empty") << "" << int(AccountRules::PasswordEmpty);
    // The rows on either side of 8 and 12 pin the accepted length to 8 through 12 characters.
    QTest::newRow("7 characters") << "abcdefg" << int(AccountRules::PasswordInvalid);
    QTest::newRow("8 characters") << "abcdefgh" << int(AccountRules::None);
    QTest::newRow("12 characters") << "abcdefgh1234" << int(AccountRules::None);
    QTest::newRow("13 characters") << "abcdefgh12345" << int(AccountRules::PasswordInvalid);
    QTest::newRow("8 with spaces and symbols") << "a b!@#$%" << int(AccountRules::None);
    // Length is counted in characters, not bytes: eight Chinese characters pass.
    QTest::newRow("8 Chinese characters") << "密码密码密码密码" << int(AccountRules::None);
    // A line break is refused wherever it appears, even when the length is otherwise valid.
    QTest::newRow("trailing line break") << "abcdefgh\n" << int(AccountRules::PasswordInvalid);
    QTest::newRow("inner line break") << "abcd\nefgh" << int(AccountRules::PasswordInvalid);
  }
  void password() {
    QFETCH(QString, text);
    QFETCH(int, expected);
    QCOMPARE(int(AccountRules::password(text)), expected);
  }

  void email_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("form");
    QTest::addColumn<int>("expected");
    const int reg = AccountRules::Registration;
    const int ver = AccountRules::Verification;
    QTest::newRow("empty, registration") << "" << reg << int(AccountRules::EmailEmpty);
    // The form only decides which empty-field error is returned.
    QTest::newRow("empty, verification") << "" << ver << int(AccountRules::EmailAddressEmpty);
    // These rows pin the ending after the last dot to two to four letters; digits in it are
    // refused.
    QTest::newRow("one-letter ending") << "a@b.c" << reg << int(AccountRules::EmailInvalid);
    QTest::newRow("two-letter ending") << "a@b.cn" << reg << int(AccountRules::None);
    QTest::newRow("four-letter ending") << "user.name%x-y@mail.info" << ver << int(AccountRules::None);
    QTest::newRow("five-letter ending") << "a@b.email" << ver << int(AccountRules::EmailInvalid);
    QTest::newRow("subdomains") << "a_b@x.y.example.com" << reg << int(AccountRules::None);
    QTest::newRow("no at sign") << "ab.com" << reg << int(AccountRules::EmailInvalid);
    // A plus sign in the local part is refused, while a dot, a percent sign, a hyphen and an
    // underscore are accepted.
    QTest::newRow("plus sign") << "a+b@x.com" << reg << int(AccountRules::EmailInvalid);
    QTest::newRow("trailing line break") << "a@b.com\n" << reg << int(AccountRules::EmailInvalid);
    QTest::newRow("digits in ending") << "a@b.c0m" << reg << int(AccountRules::EmailInvalid);
  }
  void email() {
    QFETCH(QString, text);
    QFETCH(int, form);
    QFETCH(int, expected);
    QCOMPARE(int(AccountRules::email(text, AccountRules::EmailForm(form))), expected);
  }

  void required() {
    QCOMPARE(AccountRules::required("", AccountRules::CodeEmpty), AccountRules::CodeEmpty);
    // A single space counts as filled, so this check does not trim.
    QCOMPARE(AccountRules::required(" ", AccountRules::CodeEmpty), AccountRules::None);
  }

  // Sixty steps from 60 to 0; a second start while running does not restart it; then it may start again.
  void countdownRunsOnceToZero() {
    CodeCountdown c;
    c.setStepMs(5);
    QSignalSpy changed(&c, &CodeCountdown::changed);
    c.start();
    QVERIFY(c.running());
    QCOMPARE(c.seconds(), 60);
    // Waits until at least ten steps have passed, so the second start comes during a running
    // countdown.
    QTRY_VERIFY(c.seconds() <= 50);
    const int before = c.seconds();
    c.start();  // pressed again during the countdown
    // The value must not have gone back up, which would mean the countdown had restarted.
    QVERIFY(c.seconds() <= before);
    QTRY_VERIFY_WITH_TIMEOUT(!c.running(), 5000);
    QCOMPARE(c.seconds(), 0);
    // One notification per step (60) plus the start; the ignored start adds none.
    QCOMPARE(changed.count(), 61);
    // Once the countdown has finished, start works again and resets to 60.
    c.start();
    QVERIFY(c.running());
    QCOMPARE(c.seconds(), 60);
  }
};

QTEST_GUILESS_MAIN(TstAccountRules)
#include "tst_account_rules.moc"
