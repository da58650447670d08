#pragma once

#include <QHash>
#include <QJSValue>
#include <QObject>
#include <QQmlEngine>
#include <QVariantList>
#include <QVariantMap>
#include <functional>

// The one launcher of the desktop dialogs. Every dialog is a QML file under page/<feature>/ shown through
// DFModal's frame; this class decides which file, how wide, and over which barrier, and the window's overlay
// host (OverlayHost.qml) shows it. Dialogs not yet part of the build are reported on the console and skipped.
class PcModals : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON

 public:
  struct Dialog {
    QString file;          // relative to the module folder
    int width = 0;         // 0: the dialog's own implicit width
    QString barrierColor;  // "" : the frame's default (black at 60%)
  };
  using CountryCallback = std::function<void(const QVariantMap &country)>;

  static PcModals *instance();
  static PcModals *create(QQmlEngine *, QJSEngine *);

  // Adds or replaces a named dialog.
  static void registerDialog(const QString &name, const Dialog &dialog);
  static Dialog dialog(const QString &name);

  // Opens the named dialog with the given properties; false when the dialog is unknown or not in the build.
  Q_INVOKABLE bool open(const QString &name, const QVariantMap &props = {});
  // Opens any QML file through the modal frame.
  Q_INVOKABLE void show(const QString &url, int width, const QVariantMap &props = {},
                        const QString &barrierColor = QString());

  Q_INVOKABLE bool settingModal() { return open(QStringLiteral("setting")); }
  Q_INVOKABLE bool accountModal() { return open(QStringLiteral("account")); }
  Q_INVOKABLE bool vipModal() { return open(QStringLiteral("vip")); }
  Q_INVOKABLE bool paymentMethodModal(const QVariantMap &props) {
    return open(QStringLiteral("paymentMethod"), props);
  }
  Q_INVOKABLE bool vipDescriptionModal() { return open(QStringLiteral("vipDescription")); }
  // The member service agreement; other documents open the same dialog with their own title and name.
  Q_INVOKABLE bool memberServiceModal() {
    return open(QStringLiteral("memberService"),
                {{QStringLiteral("title"), tr("会员服务协议")},
                 {QStringLiteral("documentName"), QStringLiteral("member_service_content")}});
  }
  Q_INVOKABLE bool documentModal(const QString &title, const QString &documentName) {
    return open(QStringLiteral("memberService"),
                {{QStringLiteral("title"), title}, {QStringLiteral("documentName"), documentName}});
  }
  Q_INVOKABLE bool aboutUsModal() { return open(QStringLiteral("aboutUs")); }
  Q_INVOKABLE bool recommandModal() { return open(QStringLiteral("recommand")); }
  Q_INVOKABLE bool loginModal() { return open(QStringLiteral("login")); }
  // The account dialogs (page/account/). `canPop` shows the panel's back arrow.
  Q_INVOKABLE bool accountModal(bool canPop) {
    return open(QStringLiteral("account"), {{QStringLiteral("canPop"), canPop}});
  }
  Q_INVOKABLE bool loginModal(bool addAccount) {
    return open(QStringLiteral("login"), {{QStringLiteral("addAccount"), addAccount}});
  }
  Q_INVOKABLE bool registModal() { return open(QStringLiteral("regist")); }
  Q_INVOKABLE bool switchAccountModal() { return open(QStringLiteral("switchAccount")); }
  Q_INVOKABLE bool forgetModal() { return open(QStringLiteral("forget")); }
  Q_INVOKABLE bool updatePwdModal() { return open(QStringLiteral("updatePwd")); }
  Q_INVOKABLE bool bindEmailModal() { return open(QStringLiteral("bindEmail")); }
  // 0 registered, 1 password changed, 2 e-mail changed.
  Q_INVOKABLE bool succeedModal(int variant) {
    return open(QStringLiteral("succeed"), {{QStringLiteral("variant"), variant}});
  }

  // The region picker. `onSelected` (a QML function) gets the chosen country; C++ callers use the overload.
  Q_INVOKABLE void openCheckCountry(const QJSValue &onSelected, const QVariantList &countries, bool chinese,
                                    const QString &currentCode);
  void openCheckCountry(CountryCallback onSelected, const QVariantList &countries, bool chinese,
                        const QString &currentCode);
  // The picker's answer for request `token`.
  Q_INVOKABLE void countryChosen(int token, const QVariantMap &country);
  Q_INVOKABLE void countryPickerClosed(int token);

  // Index of the country whose "isoA2" is `code`, or -1.
  Q_INVOKABLE static int countryIndex(const QVariantList &countries, const QString &code);
  // Where the picker scrolls so that the current row is the third visible one.
  Q_INVOKABLE static int countryScrollOffset(int index);

  // A question from an operation (UiPort::questionAsked): a dialog registered as "question:<kind>" when
  // there is one, else the generic confirmation. The dialog answers with UiPort.answer(questionId, ...).
  Q_INVOKABLE void ask(int questionId, const QString &kind, const QVariantMap &args);

 signals:
  void modalRequested(const QString &url, int width, const QVariantMap &props, const QString &barrierColor);
  void checkCountryRequested(int token, const QVariantList &countries, bool chinese,
                             const QString &currentCode);

 private:
  explicit PcModals(QObject *parent = nullptr);
  int m_nextToken = 1;
  QHash<int, CountryCallback> m_countryCallbacks;
};
