import QtQuick
import QtTest
import Brevane

// E-mail codes and passwords: the forgotten-password flow, the code dialog's countdown, changing the
// password, and binding a new address.
Item {
    width: 1400
    height: 900

    OverlayHost { id: overlay }

    AccountTestCase {
        id: tc
        host: overlay
        name: "Passwords"

        function init() {
            reset()
            if (AccountSession.user.digitalId)
                signOut()
            TestSupport.forgetSavedAccounts()
            toasts.clear()
        }

        function test_forgottenPassword() {
            const who = Service.createAccount(Service.uniqueEmail("forget"), "oldpass01")
            // Saved with its old password, which the reset replaces.
            signIn(who.email, who.password)
            signOut()
            openDialog("login")
            waitFor("loginModal")
            click("loginForgot")
            waitFor("forgetModal")
            typeInto("forgetEmail", "nobody@x")
            click("forgetSend")
            compare(find("forgetEmailError").text, "请输入正确格式的邮箱")
            verify(find("forgetModal"))

            const sends = Service.requestCount("GET", "/api/email/code")
            typeInto("forgetEmail", who.email)
            keyClick(Qt.Key_Return)
            const verifyDialog = waitFor("verifyModal")
            compare(verifyDialog.retrieve, true)
            waitToast("验证码已发送")
            compare(Service.requestCount("GET", "/api/email/code"), sends + 1)
            const code = Service.latestCode(who.email)
            typeInto("verifyCode", code)
            waitGone("verifyModal")
            waitFor("retrievePwdModal")
            compare(find("retrieveSubmit").enabled, false)

            const resets = Service.requestCount("PUT", "/api/password")
            typeInto("retrievePassword", "newpass001")
            compare(find("retrieveSubmit").enabled, true)
            typeInto("retrieveConfirm", "newpass002")
            click("retrieveSubmit")
            waitToast("两次输入密码不一致")
            compare(Service.requestCount("PUT", "/api/password"), resets)
            typeInto("retrieveConfirm", "newpass001")
            click("retrieveSubmit")
            waitGone("retrievePwdModal")
            const success = waitFor("succeedModal")
            compare(success.variant, 1)
            compare(find("succeedTitle").text, "密码已更改！")
            compare(find("succeedButton").text, "确定")
            routes.clear()
            click("succeedButton")
            waitGone("succeedModal")
            compare(routes.count, 0)
            // The saved account now offers the new password, and it signs in.
            compare(TestSupport.savedPassword(who.digitalId), "newpass001")
            signIn(who.email, "newpass001")
        }

        // The rules show on the fields but the request still goes; the service answers.
        function test_resetSendsShortPasswords() {
            const who = Service.createAccount(Service.uniqueEmail("short"), "oldpass01")
            openDialog("retrievePwd", { email: who.email, code: "000000" })
            waitFor("retrievePwdModal")
            const resets = Service.requestCount("PUT", "/api/password")
            typeInto("retrievePassword", "abc")
            typeInto("retrieveConfirm", "abc")
            compare(find("retrievePasswordError").text, "请输入正确格式的密码")
            click("retrieveSubmit")
            tryVerify(() => Service.requestCount("PUT", "/api/password") === resets + 1)
            tryVerify(() => toasts.count === 1 && lastToast().length > 0)
            verify(find("retrievePwdModal"))
        }

        // One code request when the dialog opens; 299 after the first second; a resend asks again without
        // restarting the count; after 300 steps the bracket disappears.
        function test_verifyCountdown() {
            const who = Service.createAccount(Service.uniqueEmail("count"), "oldpass01")
            const sends = Service.requestCount("GET", "/api/email/code")
            openDialog("verify", { email: who.email, retrieve: true, bind: false })
            const dialog = waitFor("verifyModal")
            waitToast("验证码已发送")
            compare(Service.requestCount("GET", "/api/email/code"), sends + 1)
            tryCompare(find("verifyCountdown"), "visible", true, 2500)
            compare(find("verifyCountdown").text, " (299)")
            dialog.controller.stepMs = 10
            tryVerify(() => dialog.controller.seconds < 250)
            const before = dialog.controller.seconds
            toasts.clear()
            click("verifyResend")
            waitToast("验证码已发送")
            compare(Service.requestCount("GET", "/api/email/code"), sends + 2)
            verify(dialog.controller.seconds <= before)
            tryCompare(find("verifyCountdown"), "visible", false, 8000)
            compare(dialog.controller.seconds, 300)
        }

        // A refused code request closes the dialog and opens the step before, empty.
        function test_refusedCodeReturnsToTheAddress() {
            openDialog("verify", { email: "no-such-account@example.com", retrieve: true, bind: false })
            waitFor("forgetModal")
            tryVerify(() => toasts.count === 1 && lastToast().length > 0)
            waitGone("verifyModal")
            compare(find("forgetEmailInput").text, "")
        }

        function test_changePassword() {
            const who = Service.createAccount(Service.uniqueEmail("change"), "oldpass01")
            signIn(who.email, who.password)
            openDialog("account")
            waitFor("accountModal")
            click("accountRow_updatePwd")
            waitGone("accountModal")
            waitFor("updatePwdModal")
            typeInto("updatePassword", "newpass01")
            typeInto("updateConfirm", "newpass01")
            compare(find("updateSubmit").enabled, false)

            const changes = Service.requestCount("PUT", "/api/user/password")
            typeInto("updateOld", who.password)
            typeInto("updateConfirm", "newpass02")
            click("updateSubmit")
            waitToast("两次输入密码不一致")
            typeInto("updatePassword", "short")
            typeInto("updateConfirm", "short")
            click("updateSubmit")
            compare(find("updatePasswordError").text, "请输入正确格式的密码")
            compare(Service.requestCount("PUT", "/api/user/password"), changes)

            typeInto("updatePassword", "newpass01")
            typeInto("updateConfirm", "newpass01")
            click("updateSubmit")
            waitGone("updatePwdModal")
            compare(waitFor("succeedModal").variant, 1)
            compare(Service.requestCount("PUT", "/api/user/password"), changes + 1)
            tryVerify(() => TestSupport.savedPassword(who.digitalId) === "newpass01", 5000, "saved password updated")
            closeAll()
            compare(TestSupport.savedPassword(who.digitalId), "newpass01")
            signOut()
            signIn(who.digitalId, "newpass01")
        }

        // The sixth digit binds (never verifies); success shows variant 2 and the record carries the address.
        function test_bindEmail() {
            const who = Service.createAccount(Service.uniqueEmail("bind"), "oldpass01")
            signIn(who.email, who.password)
            openDialog("account")
            waitFor("accountModal")
            click("accountRow_updateEmail")
            waitFor("bindEmailModal")
            typeInto("bindEmailEmail", "")
            click("bindEmailSend")
            compare(find("bindEmailEmailError").text, "请输入邮箱地址")
            const address = Service.uniqueEmail("newaddr")
            typeInto("bindEmailEmail", address)
            click("bindEmailSend")
            const dialog = waitFor("verifyModal")
            compare(dialog.bind, true)
            waitToast("验证码已发送")
            const verifies = Service.requestCount("POST", "/api/verify_code")
            const binds = Service.requestCount("PUT", "/api/user/bindEmail")
            typeInto("verifyCode", Service.latestCode(address))
            const success = waitFor("succeedModal")
            compare(success.variant, 2)
            compare(find("succeedTitle").text, "邮箱修改成功！")
            waitGone("verifyModal")
            compare(Service.requestCount("PUT", "/api/user/bindEmail"), binds + 1)
            compare(Service.requestCount("POST", "/api/verify_code"), verifies)
            tryVerify(() => AccountSession.user.email === address, 5000, "the record carries the new address")
            compare(TestSupport.savedAccounts()[0].email, address)
        }
    }
}
