import QtQuick
import QtTest
import Brevane

// Signing in: the saved accounts it keeps, fills in and forgets, and the already-signed-in refusal.
Item {
    width: 1400
    height: 900

    OverlayHost { id: overlay }

    AccountTestCase {
        id: tc
        host: overlay
        name: "Login"

        property var alice
        property var bob

        function initTestCase() {
            alice = Service.createAccount(Service.uniqueEmail("alice"), "alicepw01")
            bob = Service.createAccount(Service.uniqueEmail("bob"), "bobpass02")
            verify(alice.digitalId.length > 0 && bob.digitalId.length > 0)
        }

        function init() {
            reset()
            if (AccountSession.user.digitalId)
                signOut()
            TestSupport.forgetSavedAccounts()
            toasts.clear()
        }

        function accs() { return TestSupport.savedAccounts().map(e => e.acc) }

        // A new account goes to the end; the same account typed in its other form moves to the front under
        // that form; the typed password is the account's item, and the list itself holds no password.
        function test_savedAccountsOrder() {
            signIn(alice.email, alice.password)
            compare(AccountSession.user.digitalId, alice.digitalId)
            signOut()
            signIn(bob.digitalId, bob.password)
            signOut()
            compare(accs(), [alice.email, bob.digitalId])
            signIn(alice.digitalId, alice.password)
            compare(accs(), [alice.digitalId, bob.digitalId])
            compare(TestSupport.savedAccounts()[0].email, alice.email)
            compare(TestSupport.savedPassword(alice.digitalId), alice.password)
            compare(TestSupport.savedPassword(bob.digitalId), bob.password)
            verify(TestSupport.pref("rememberAccounts").indexOf(alice.password) < 0)
            verify(TestSupport.pref("rememberAccounts").indexOf("password") < 0)
        }

        // Unticked, only the entry saved under exactly the typed text goes, with its password item.
        function test_untickRemovesOnlyTheTypedForm() {
            signIn(bob.digitalId, bob.password)
            signOut()
            signIn(bob.email, bob.password, false)
            signOut()
            compare(accs(), [bob.digitalId])
            compare(TestSupport.savedPassword(bob.digitalId), bob.password)
            signIn(bob.digitalId, bob.password, false)
            signOut()
            compare(accs(), [])
            compare(TestSupport.savedPassword(bob.digitalId), "")
        }

        function test_opensWithTheFirstSavedAccount() {
            signIn(alice.email, alice.password)
            signOut()
            openDialog("login")
            waitFor("loginModal")
            tryCompare(find("loginAccountInput"), "text", alice.email)
            tryCompare(find("loginPasswordInput"), "text", alice.password)
            compare(find("loginPasswordInput").echoMode, TextInput.Password)
            click("loginPasswordEye")
            compare(find("loginPasswordInput").echoMode, TextInput.Normal)
            closeAll()
            // "Add account" starts empty.
            openDialog("login", { addAccount: true })
            waitFor("loginModal")
            wait(100)
            compare(find("loginAccountInput").text, "")
            compare(find("loginPasswordInput").text, "")
        }

        function test_alreadySignedIn() {
            signIn(alice.email, alice.password)
            const before = Service.requestCount("POST", "/api/login")
            openDialog("login", { addAccount: true })
            waitFor("loginModal")
            typeInto("loginAccount", alice.email)
            typeInto("loginPassword", alice.password)
            keyClick(Qt.Key_Return)
            waitToast("该账号已登录")
            verify(find("loginModal"))
            typeInto("loginAccount", alice.digitalId)
            click("loginSubmit")
            tryCompare(toasts, "count", 3)
            compare(lastToast(), "该账号已登录")
            compare(Service.requestCount("POST", "/api/login"), before)
        }

        function test_wrongPasswordKeepsTheDialog() {
            openDialog("login", { addAccount: true })
            const dialog = waitFor("loginModal")
            typeInto("loginAccount", alice.email)
            typeInto("loginPassword", "wrongpass1")
            click("loginSubmit")
            tryVerify(() => toasts.count === 1 && lastToast().length > 0)
            verify(find("loginModal"))
            compare(dialog.controller.loading, false)
            compare(TestSupport.savedAccounts().length, 0)
        }

        // Emptying a field shows its rule; the button looks inactive until both hold text.
        function test_fieldRulesBothLanguages() {
            openDialog("login", { addAccount: true })
            waitFor("loginModal")
            typeInto("loginAccount", "x")
            typeInto("loginAccount", "")
            compare(find("loginAccountError").text, "请输入账号或邮箱")
            compare(find("loginSubmit").active, false)
            LocaleProvider.setLocale("en")
            tryCompare(find("loginAccountError"), "text", "Please enter account/email")
            compare(find("modalTitleText").text, "Sign In")
            compare(find("loginForgot").text, "Forgot password?")
        }
    }
}
