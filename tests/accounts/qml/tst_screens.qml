import QtQuick
import QtTest
import Brevane

// Every account dialog in both languages, each with a field error or a running countdown, grabbed into
// build/screenshots for review.
Item {
    width: 1400
    height: 900

    Rectangle {
        anchors.fill: parent
        color: "#EEEEEE"
    }

    OverlayHost { id: overlay }

    AccountTestCase {
        id: tc
        host: overlay
        name: "Screens"

        property var a
        property var b

        function initTestCase() {
            reset()
            a = Service.createAccount(Service.uniqueEmail("shot"), "shotpass1")
            b = Service.createAccount(Service.uniqueEmail("other"), "otherpw01")
            LocaleProvider.setLocale("zh")
            TestSupport.forgetSavedAccounts()
            signIn(b.email, b.password)
            signOut()
            signIn(a.email, a.password)
        }

        function init() {
            reset()
        }

        // A sign-in error is raised from inside the dialog: its toast is drawn over the dialog.
        function test_signInErrorOverTheDialog_data() {
            return [{ tag: "zh", lang: "zh" }, { tag: "en", lang: "en" }]
        }

        function test_signInErrorOverTheDialog(row) {
            LocaleProvider.setLocale(row.lang)
            openDialog("login", { addAccount: true })
            waitFor("loginModal")
            typeInto("loginAccount", a.email)
            typeInto("loginPassword", "wrongpass1")
            click("loginSubmit")
            tryVerify(() => overlay.currentToast && overlay.currentToast.text.length > 0, 5000)
            tryCompare(overlay.currentToast, "opacity", 1, 2000)
            verify(find("loginModal"))
            screenshot("account_sign_in_error_" + row.lang)
            closeAll()
        }

        function test_dialogs_data() {
            return [{ tag: "zh", lang: "zh" }, { tag: "en", lang: "en" }]
        }

        function test_dialogs(row) {
            LocaleProvider.setLocale(row.lang)
            const l = row.lang

            openDialog("login", { addAccount: true })
            waitFor("loginModal")
            typeInto("loginAccount", "x")
            typeInto("loginAccount", "")
            typeInto("loginPassword", "secret12")
            screenshot("account_login_" + l)
            closeAll()

            openDialog("regist")
            const regist = waitFor("registModal")
            tryVerify(() => regist.controller.digitalId.length > 0)
            typeInto("registEmail", Service.uniqueEmail("shot" + l))
            click("registCodeSend")
            tryVerify(() => regist.controller.countdown.running)
            typeInto("registPassword", "short")
            typeInto("registConfirm", "short")
            screenshot("account_regist_" + l)
            closeAll()

            // The registration's "code sent" toast must not hide the accounts in the picture.
            tryVerify(() => lastToast() !== "", 5000)
            tryVerify(() => find("toast") === null, 6000)
            openDialog("switchAccount")
            waitFor("switchAccountModal")
            screenshot("account_switch_" + l)
            closeAll()

            openDialog("forget")
            waitFor("forgetModal")
            typeInto("forgetEmail", "someone@mail")
            screenshot("account_forget_" + l)
            closeAll()

            openDialog("verify", { email: Service.uniqueEmail("bindshot"), retrieve: false, bind: true })
            const verifyDialog = waitFor("verifyModal")
            tryVerify(() => verifyDialog.controller.countdownVisible, 3000)
            typeInto("verifyCode", "482")
            screenshot("account_verify_" + l)
            closeAll()

            openDialog("retrievePwd", { email: a.email, code: "000000" })
            waitFor("retrievePwdModal")
            typeInto("retrievePassword", "newpass01")
            typeInto("retrieveConfirm", "abc")
            screenshot("account_retrieve_" + l)
            closeAll()

            openDialog("updatePwd")
            waitFor("updatePwdModal")
            typeInto("updateOld", "x")
            typeInto("updateOld", "")
            typeInto("updatePassword", "newpassword123")
            screenshot("account_update_pwd_" + l)
            closeAll()

            openDialog("bindEmail")
            waitFor("bindEmailModal")
            typeInto("bindEmailEmail", "new@mail.email")
            screenshot("account_bind_email_" + l)
            closeAll()

            openDialog("account")
            waitFor("accountModal")
            screenshot("account_panel_" + l)
            closeAll()

            for (let v = 0; v < 3; ++v) {
                openDialog("succeed", { variant: v })
                waitFor("succeedModal")
                screenshot("account_succeed_" + v + "_" + l)
                closeAll()
            }
        }
    }
}
