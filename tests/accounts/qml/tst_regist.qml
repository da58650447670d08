import QtQuick
import QtTest
import Brevane

// Registration end to end with a code from the service; the field rules; the code button's countdown.
Item {
    width: 1400
    height: 900

    OverlayHost { id: overlay }

    AccountTestCase {
        id: tc
        host: overlay
        name: "Regist"

        function init() {
            reset()
            if (AccountSession.user.digitalId)
                signOut()
            toasts.clear()
            routes.clear()
        }

        function openRegist() {
            openDialog("regist")
            const dialog = waitFor("registModal")
            tryVerify(() => dialog.controller.digitalId.length > 0, 5000, "a digital ID is reserved")
            return dialog
        }

        function test_registerEndToEnd() {
            const dialog = openRegist()
            const id = dialog.controller.digitalId
            compare(find("registDigitalId").text, id)
            const email = Service.uniqueEmail("reg")
            typeInto("registEmail", email)
            click("registCodeSend")
            waitToast("验证码已发送")
            compare(find("registCodeSendText").text, "60s")
            verify(!find("registCodeSend").enabled)
            const code = Service.latestCode(email)
            compare(code.length, 6)
            typeInto("registCode", code)
            typeInto("registPassword", "regpass123")
            typeInto("registConfirm", "regpass124")
            const registrations = Service.requestCount("POST", "/api/register")
            click("registSubmit")
            waitToast("两次输入密码不一致")
            compare(Service.requestCount("POST", "/api/register"), registrations)

            typeInto("registConfirm", "regpass123")
            keyClick(Qt.Key_Return)
            waitGone("registModal")
            const success = waitFor("succeedModal")
            compare(success.variant, 0)
            compare(find("succeedTitle").text, "注册成功！")
            compare(find("succeedButton").text, "继续登录")
            tryVerify(() => AccountSession.user.digitalId === id, 5000, "signed in as the new account")
            compare(AccountSession.user.email, email)
            compare(Service.requestCount("POST", "/api/register"), registrations + 1)
            click("succeedButton")
            waitGone("succeedModal")
            tryVerify(() => routes.count > 0 && routes.signalArguments[routes.count - 1][0] === "/home")
        }

        // Without a reserved digital ID nothing is registered; the ID is asked for again shortly after.
        function test_missingDigitalIdIsAskedForAgain() {
            TestSupport.setActiveApi("http://127.0.0.1:9")
            openDialog("regist")
            const dialog = waitFor("registModal")
            dialog.controller.retryMs = 300
            wait(300)
            compare(dialog.controller.digitalId, "")
            TestSupport.setActiveApi(Service.base)
            typeInto("registEmail", Service.uniqueEmail("noid"))
            typeInto("registCode", "123456")
            typeInto("registPassword", "regpass123")
            typeInto("registConfirm", "regpass123")
            const registrations = Service.requestCount("POST", "/api/register")
            const reservations = Service.requestCount("GET", "/api/uuid")
            click("registSubmit")
            waitToast("未获取到数字ID，请稍后重试")
            compare(Service.requestCount("POST", "/api/register"), registrations)
            tryVerify(() => dialog.controller.digitalId.length > 0, 5000, "asked again")
            compare(Service.requestCount("GET", "/api/uuid"), reservations + 1)
            compare(find("registDigitalId").text, dialog.controller.digitalId)
        }

        function test_rules_data() {
            return [
                { tag: "password, 7 characters", field: "registPassword", text: "abcdefg", zh: "请输入正确格式的密码", en: "Password is invalid" },
                { tag: "password, 8 characters", field: "registPassword", text: "abcdefgh", zh: "", en: "" },
                { tag: "password, 12 characters", field: "registPassword", text: "abcdefgh1234", zh: "", en: "" },
                { tag: "password, 13 characters", field: "registPassword", text: "abcdefgh12345", zh: "请输入正确格式的密码", en: "Password is invalid" },
                { tag: "password, empty", field: "registConfirm", text: "", zh: "请输入密码", en: "Enter your password" },
                { tag: "e-mail, two-letter ending", field: "registEmail", text: "ab@mail.cn", zh: "", en: "" },
                { tag: "e-mail, four-letter ending", field: "registEmail", text: "ab@mail.info", zh: "", en: "" },
                { tag: "e-mail, five-letter ending", field: "registEmail", text: "ab@mail.email", zh: "请输入正确格式的邮箱", en: "Email is invalid" },
                { tag: "e-mail, one-letter ending", field: "registEmail", text: "ab@mail.c", zh: "请输入正确格式的邮箱", en: "Email is invalid" },
                { tag: "e-mail, empty", field: "registEmail", text: "", zh: "请输入邮箱", en: "Please enter email" },
                { tag: "code, empty", field: "registCode", text: "", zh: "请输入验证码", en: "Please enter verification code" }
            ]
        }
        function test_rules(row) {
            openDialog("regist")
            waitFor("registModal")
            typeInto(row.field, row.text.length ? row.text : "x")
            if (!row.text.length)
                typeInto(row.field, "")
            const error = find(row.field + "Error")
            compare(error.visible, row.zh.length > 0)
            compare(error.text, row.zh)
            LocaleProvider.setLocale("en")
            tryCompare(error, "text", row.en)
        }

        // A refused rule sends nothing; a sent code starts 60 one-second steps during which the button
        // neither sends nor restarts; afterwards it sends again.
        function test_codeButtonCountdown() {
            const dialog = openRegist()
            const sends = Service.requestCount("GET", "/api/email/code")
            typeInto("registEmail", "not-an-address")
            click("registCodeSend")
            compare(find("registEmailError").text, "请输入正确格式的邮箱")
            compare(Service.requestCount("GET", "/api/email/code"), sends)

            typeInto("registEmail", Service.uniqueEmail("count"))
            click("registCodeSend")
            waitToast("验证码已发送")
            compare(Service.requestCount("GET", "/api/email/code"), sends + 1)
            tryCompare(find("registCodeSendText"), "text", "59s", 2500)
            const countdown = dialog.controller.countdown
            countdown.stepMs = 15
            mouseClick(find("registCodeSend"))
            dialog.controller.sendCode()
            compare(Service.requestCount("GET", "/api/email/code"), sends + 1)
            tryCompare(find("registCodeSendText"), "text", "发送验证码", 5000)
            verify(find("registCodeSend").enabled)
            compare(countdown.seconds, 0)
        }
    }
}
