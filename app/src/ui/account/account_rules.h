#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QString>

// The field rules shared by every account dialog. A rule maps a text to an error (or to None); the dialogs
// turn the error into its message in the current language.
class AccountRules : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON

 public:
  enum Error {
    None,
    AccountEmpty,       // "请输入账号或邮箱"
    PasswordEmpty,      // "请输入密码"
    PasswordInvalid,    // "请输入正确格式的密码"
    EmailEmpty,         // "请输入邮箱" (registration)
    EmailAddressEmpty,  // "请输入邮箱地址" (forgotten password, new e-mail)
    EmailInvalid,       // "请输入正确格式的邮箱"
    CodeEmpty,          // "请输入验证码"
  };
  Q_ENUM(Error)

  // Which message an empty e-mail field shows.
  enum EmailForm { Registration, Verification };
  Q_ENUM(EmailForm)

  explicit AccountRules(QObject *parent = nullptr) : QObject(parent) {}

  static Error email(const QString &text, EmailForm form);
  static Error password(const QString &text);
  // A field that only must not be empty.
  static Error required(const QString &text, Error whenEmpty);

  Q_INVOKABLE static int emailError(const QString &text, int form) {
    return email(text, static_cast<EmailForm>(form));
  }
  Q_INVOKABLE static int passwordError(const QString &text) { return password(text); }
};
